/*
 * Keeps notification channels and scheduled notifications in memory. AddSchedule fills in the
 * notice channel and passes on to SetAndroidNotification, which assigns the id that IsScheduled
 * and ClearById take. Nothing removes an entry when its time comes; it merely stops counting as
 * scheduled.
 */
#include "services/local_notification_manager.h"

#include <algorithm>

#include "engine/debug_log.h"
#include "shell/time_util.h"

void LocalNotificationManager::RegisterNoticeChannel(const std::string& title, const std::string& description) {
    RegisterChannel(ChannelIdNotice, title, description);
}

void LocalNotificationManager::RegisterChannel(const std::string& cannelId, const std::string& title,
                                               const std::string& description) {
    // Registering an id again replaces the earlier channel.
    m_Channels[cannelId] = Channel{cannelId, title, description, ChannelImportance};
}

int LocalNotificationManager::AddSchedule(const std::string& title, const std::string& message, int badgeCount,
                                          int elapsedTime) {
    return SetAndroidNotification(title, message, badgeCount, elapsedTime, ChannelIdNotice);
}

// The channel id is stored without checking that such a channel was registered.
int LocalNotificationManager::SetAndroidNotification(const std::string& title, const std::string& message,
                                                     int badgeCount, int elapsedTime, const std::string& cannelId) {
    Notification n;
    // Ids start at 1 and keep rising even after ClearAll, so an old id does not come to mean a
    // newer notification.
    n.identifier = m_NextId++;
    n.title = title;
    n.text = message;
    n.smallIcon = NotifyIconSmall;
    n.largeIcon = NotifyIconLarge;
    // elapsedTime is a delay in seconds from now: 60 at time 1000 gives 1060, and the entry counts
    // as scheduled up to 1059.
    n.fireTime = TimeUtil::UnixTime() + elapsedTime;
    n.number = badgeCount;
    n.channelId = cannelId;
    m_Notifications.push_back(n);
    engine::DebugLog("[notification] scheduled #" + std::to_string(n.identifier) + " \"" + title + "\" in " +
                     std::to_string(elapsedTime) + " s on " + cannelId);
    return n.identifier;
}

bool LocalNotificationManager::IsScheduled(int identifier) const {
    const int64_t now = TimeUtil::UnixTime();
    return std::any_of(m_Notifications.begin(), m_Notifications.end(),
                       [&](const Notification& n) { return n.identifier == identifier && n.fireTime > now; });
}

void LocalNotificationManager::ClearAll() { m_Notifications.clear(); }

void LocalNotificationManager::ClearById(int identifier) {
    // An entry already due is left in the registry; ClearAll still removes it.
    if (!IsScheduled(identifier)) return;
    std::erase_if(m_Notifications, [&](const Notification& n) { return n.identifier == identifier; });
}
