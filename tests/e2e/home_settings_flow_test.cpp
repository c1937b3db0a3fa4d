// The settings popup through the real executable, headless: the two volumes, the guide switch and
// the text language set by taps are stored when the popup closes and come back after a restart:
// a second run opens the popup and closes it untouched, which stores what the game restored, and
// the record still holds the first run's values.
#include <gtest/gtest.h>

#include "e2e/run_blockrun.h"
#include "e2e/saved_game.h"
#include "shell/app_res.h"

using namespace e2e;

namespace {

constexpr int TabY = 1076;
constexpr int MenuTabFromGuild = 522;
constexpr int SettingsX = 320, SettingsY = 610;  // the menu page's settings button
constexpr int CloseX = 590, CloseY = 100;        // the settings popup's close button
constexpr int SoundLowX = 320, SoundY = 228;     // a point of the sound slider left of its middle
constexpr int MusicHighX = 560, MusicY = 318;    // a point of the music slider right of its middle
constexpr int GuideX = 520, GuideY = 408;
constexpr int JapaneseX = 450, JapaneseY = 593;

}  // namespace

TEST(HomeSettingsFlow, VolumesGuideAndLanguageSurviveARestart) {
    TempDir dir;
    FirstStart(dir.path());
    // Nothing is stored until the settings popup closes; the game runs on the defaults (volumes
    // 0.5, the guide on, the device's language).
    ASSERT_FALSE(ReadSettingsRecord(dir.path()));

    const int open = HomeReady + 60, edit = open + 60;
    const RunResult first = RunBlockrun({"--headless", "--data-dir", dir.path(), "--frames", std::to_string(edit + 200),
                                         "--tap", Tap(320, 568, TitleTap), "--tap", Tap(MenuTabFromGuild, TabY, HomeReady),
                                         "--tap", Tap(SettingsX, SettingsY, open),
                                         "--tap", Tap(SoundLowX, SoundY, edit),
                                         "--tap", Tap(MusicHighX, MusicY, edit + 30),
                                         "--tap", Tap(GuideX, GuideY, edit + 60),
                                         "--tap", Tap(JapaneseX, JapaneseY, edit + 90),
                                         "--tap", Tap(CloseX, CloseY, edit + 140)});
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const std::optional<SaveData> stored = ReadSettingsRecord(dir.path());
    ASSERT_TRUE(stored);
    const SystemSetting set = stored->systemSetting;
    EXPECT_LT(set.volumeSE, 0.45f);
    EXPECT_GT(set.volumeBGM, 0.55f);
    EXPECT_FALSE(set.isGuideOn);
    EXPECT_EQ(set.language, static_cast<int32_t>(AppRes::Language::Japanese) + 1);

    // Restarted: opened and closed again without a change, the record is unchanged.
    const RunResult second = RunBlockrun({"--headless", "--data-dir", dir.path(), "--frames", std::to_string(open + 160),
                                          "--tap", Tap(320, 568, TitleTap), "--tap", Tap(MenuTabFromGuild, TabY, HomeReady),
                                          "--tap", Tap(SettingsX, SettingsY, open),
                                          "--tap", Tap(CloseX, CloseY, open + 80)});
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_NE(second.output.find("home: tab 4"), std::string::npos) << second.output;
    const std::optional<SaveData> again = ReadSettingsRecord(dir.path());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->systemSetting, set);
}
