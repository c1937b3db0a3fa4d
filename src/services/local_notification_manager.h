#pragma once
// Local notifications: one channel and scheduled notifications with fixed icons.
// The desktop keeps them in an in-memory registry and never shows them; nothing
// in the game schedules any.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "shell/singleton_base.h"

class LocalNotificationManager : public SingletonBase<LocalNotificationManager> {
public:
    static constexpr const char* ChannelIdNotice = "notice";
    static constexpr const char* NotifyIconSmall = "icon_small";
    static constexpr const char* NotifyIconLarge = "icon_large";
    // High importance.
    static constexpr int ChannelImportance = 4;

    struct Channel {
        std::string id;
        std::string name;
        std::string description;
        int importance = 0;
    };
    struct Notification {
        int identifier = 0;
        std::string title;
        std::string text;
        std::string smallIcon;
        std::string largeIcon;
        int64_t fireTime = 0;  // unix seconds
        int number = 0;        // the badge count
        std::string channelId;
    };

    void RegisterNoticeChannel(const std::string& title, const std::string& description);
    void RegisterChannel(const std::string& cannelId, const std::string& title, const std::string& description);
    int AddSchedule(const std::string& title, const std::string& message, int badgeCount, int elapsedTime);
    int SetAndroidNotification(const std::string& title, const std::string& message, int badgeCount,
                               int elapsedTime, const std::string& cannelId);
    // Cancels every scheduled notification, then every shown one.
    void ClearAll();
    // Cancels the notification only while it is still scheduled (not yet due).
    void ClearById(int identifier);

    // The registry.
    const std::map<std::string, Channel>& Channels() const { return m_Channels; }
    const std::vector<Notification>& Notifications() const { return m_Notifications; }
    bool IsScheduled(int identifier) const;

private:
    friend class SingletonBase<LocalNotificationManager>;
    LocalNotificationManager() = default;

    std::map<std::string, Channel> m_Channels;
    std::vector<Notification> m_Notifications;
    int m_NextId = 1;
};
