/*
 * Sends events through KPILogModel and reads back the file that DesktopAnalytics appends to, one
 * JSON object a line. The fixture sets the clock, so whole lines can be compared, time included.
 * The opt-out setting is changed between events to show that it takes effect at once.
 */
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/desktop_analytics.h"
#include "services/kpi_log_model.h"
#include "services_fixture.h"
#include "temp_data_dir.h"

namespace {
class AnalyticsTest : public ServicesFixture {
protected:
    // Parses into ordered_json, which keeps the fields in file order, so dump() can be compared
    // with the exact text. A broken line throws and fails the test.
    std::vector<nlohmann::ordered_json> Lines() const {
        std::vector<nlohmann::ordered_json> out;
        std::ifstream in(DesktopAnalytics::FilePath());
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::ordered_json::parse(line));
        return out;
    }
    TempDataDir dir;
};
}  // namespace

TEST_F(AnalyticsTest, EventsAreAppendedAsJsonLinesWithTheirValueTypes) {
    KPILogModel::LogEventStage(12, 4, 1);
    SetNow(kStart + 7);
    KPILogModel::LogEventRewardAd(5);
    KPILogModel::LogEventReview(3);

    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].dump(), R"({"time":1700000000,"event":"clear_stage","params":{"area":12,"stage":"12-4","mode":1}})");
    EXPECT_TRUE(lines[0]["params"]["area"].is_number_integer());
    EXPECT_TRUE(lines[0]["params"]["stage"].is_string());
    EXPECT_EQ(lines[1].dump(), R"({"time":1700000007,"event":"reward_ad","params":{"rewardType":5}})");
    EXPECT_EQ(lines[2]["event"], "app_revew");
    EXPECT_EQ(lines[2]["params"]["review"], 3);
}

TEST_F(AnalyticsTest, StageTextJoinsAreaAndStageInPlainDecimal) {
    KPILogModel::LogEventStage(3, 2, 0);
    KPILogModel::LogEventStage(105, 10, 0);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["params"]["stage"], "3-2");
    EXPECT_EQ(lines[1]["params"]["stage"], "105-10");
}

TEST_F(AnalyticsTest, OptedOutEventsAreHandedOverButNotRecorded) {
    EXPECT_FALSE(KPILogModel::IsPlayerOptedOut());
    KPILogModel::LogEventRewardAd(1);
    Set(DesktopAnalytics::OptOutKey, "true");
    EXPECT_TRUE(KPILogModel::IsPlayerOptedOut());
    // The count rises even for an opted-out event, so it shows that the event was handed over and
    // then left out of the file.
    const int before = DesktopAnalytics::ReceivedCount();
    KPILogModel::LogEventRewardAd(2);
    EXPECT_EQ(DesktopAnalytics::ReceivedCount(), before + 1);
    Set(DesktopAnalytics::OptOutKey, "false");
    KPILogModel::LogEventRewardAd(3);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["params"]["rewardType"], 1);
    EXPECT_EQ(lines[1]["params"]["rewardType"], 3);
}

TEST_F(AnalyticsTest, AnUnwritableFileIsIgnored) {
    // Opening a folder for writing fails, even for a user with full rights, and logging must
    // swallow that.
    std::filesystem::create_directory(DesktopAnalytics::FilePath());  // a folder in the file's place
    EXPECT_NO_THROW(KPILogModel::LogEventStage(1, 1, 0));
}
