/*
 * Checks what the notification manager stores for a channel and a schedule, and which entries can
 * be cancelled, against an application clock that the tests move by hand. The manager is one
 * shared instance, so it is reset before and after each test.
 */
#include "services/local_notification_manager.h"
#include "services_fixture.h"

namespace {
class NotificationTest : public ServicesFixture {
protected:
    // The base goes first, so the clock already stands at kStart when the manager is reset;
    // TearDown runs in the opposite order.
    void SetUp() override {
        ServicesFixture::SetUp();
        LocalNotificationManager::ResetInstanceForTests();
    }
    void TearDown() override {
        LocalNotificationManager::ResetInstanceForTests();
        ServicesFixture::TearDown();
    }
    LocalNotificationManager& m() { return LocalNotificationManager::Instance(); }
};
}  // namespace

TEST_F(NotificationTest, ScheduleOnTheNoticeChannelWithFixedIcons) {
    m().RegisterNoticeChannel("Stamina", "Stamina is full");
    ASSERT_EQ(m().Channels().count("notice"), 1u);
    EXPECT_EQ(m().Channels().at("notice").name, "Stamina");
    EXPECT_EQ(m().Channels().at("notice").importance, 4);

    const int a = m().AddSchedule("Full", "Come back", 2, 600);
    const int b = m().AddSchedule("Full", "Again", 1, 60);
    EXPECT_NE(a, b);
    ASSERT_EQ(m().Notifications().size(), 2u);
    const auto& n = m().Notifications()[0];
    EXPECT_EQ(n.identifier, a);
    EXPECT_EQ(n.text, "Come back");
    EXPECT_EQ(n.smallIcon, "icon_small");
    EXPECT_EQ(n.largeIcon, "icon_large");
    // The last argument of AddSchedule is a delay in seconds from now: 1700000000 + 600 =
    // 1700000600.
    EXPECT_EQ(n.fireTime, kStart + 600);
    EXPECT_EQ(n.number, 2);
    EXPECT_EQ(n.channelId, "notice");
}

TEST_F(NotificationTest, ClearByIdCancelsOnlyWhatIsStillScheduled) {
    const int soon = m().AddSchedule("a", "a", 0, 60);
    const int later = m().AddSchedule("b", "b", 0, 600);
    SetNow(kStart + 120);  // the first one has fired
    m().ClearById(soon);
    m().ClearById(later);
    // At kStart + 120 the 60-second entry is past its time and stays listed, while the other still
    // had 480 seconds to go and is removed.
    ASSERT_EQ(m().Notifications().size(), 1u);
    EXPECT_EQ(m().Notifications()[0].identifier, soon);
    m().ClearAll();
    EXPECT_TRUE(m().Notifications().empty());
}
