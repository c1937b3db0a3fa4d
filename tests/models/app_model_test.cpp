/*
 * Tests what AppModel remembers: the server's settings, the state of the current run, and two
 * enciphered records in StoredSettings, "savedata" for the settings and "quitdata" for a suspended
 * run. Resetting the instance plays the part of a restart, after which only stored data is left.
 * The load calls bring a record into memory, and questions such as IsExistSuspendGame are answered
 * from there, so loading has to come first. The last test follows the settings on to ConfigModel
 * and its subscribers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "datastore/crypt_data.h"
#include "user_tables_fixture.h"

namespace {

using AppModelTest = ModelFixture;

TEST_F(AppModelTest, BuiltInSettingsGiveTheStartValues) {
    auto& app = AppModel::Instance();
    app.SetServerSetting(AppModel::BuiltInServerSetting());
    EXPECT_EQ(app.LimitVersion(), AppModel::AppVersion);
    EXPECT_FALSE(app.IsNeedAppUpdate());
    EXPECT_EQ(app.TermsOfUseVersion(), 1);
    EXPECT_EQ(app.StaminaRecoverCost(), 30);
    EXPECT_EQ(app.StaminaRecover(), 20);
    EXPECT_EQ(app.SecondPerStamina(), 600);
    EXPECT_EQ(app.AdInterstitialInterval(), 900);
    EXPECT_EQ(app.AdInterval(), 180);
    EXPECT_EQ(app.LootBoxInterval(), 21600);
    // An ASSERT, because the lines after it read through the optional, which is undefined when it
    // is empty.
    ASSERT_TRUE(app.LootBoxAds().has_value());
    ASSERT_EQ(app.LootBoxAds()->size(), 1u);
    // Entries are looked up by their id, here 2, not by position. The interval is given in minutes
    // and read in seconds: 1440 minutes are 86400 seconds.
    EXPECT_EQ(app.LootBoxAds()->at(2).AdInterval(), 1440 * 60);
    ASSERT_TRUE(app.TimeBonusSpans().has_value());
    EXPECT_EQ(app.TimeBonusSpans()->at(3).ts, 360);
    EXPECT_EQ(app.BuffCost(), 30);
    EXPECT_EQ(app.ContinueCost(), 30);
    EXPECT_EQ(app.AdCraftInterval(), 10800);
    EXPECT_EQ(app.CraftCostTime(), 180);
    ASSERT_TRUE(app.Presents().has_value());
    ASSERT_EQ(app.Presents()->size(), 2u);
    EXPECT_EQ((*app.Presents())[0].pid, 2020120301);
    EXPECT_EQ((*app.Presents())[1].d, "2020/12/27 23:59:59");
    EXPECT_EQ(app.ReviewSpan(), 7776000);
    EXPECT_EQ(app.ReviewAreaId(), 4);
}

TEST_F(AppModelTest, ZeroOrNegativeValuesAndAbsentListsChangeOnlyTheVersion) {
    auto& app = AppModel::Instance();
    ResAPISetting s;
    s.nv = "9.0.0";
    s.tv = 0;
    s.stc = -1;
    s.sps = 0;
    s.ad = -3;
    s.cft = 0;
    app.SetServerSetting(s);
    EXPECT_EQ(app.LimitVersion(), "9.0.0");
    EXPECT_TRUE(app.IsNeedAppUpdate());
    // The terms version is taken even when it is 0, while the costs and intervals below keep their
    // values when given zero or less.
    EXPECT_EQ(app.TermsOfUseVersion(), 0);
    EXPECT_EQ(app.StaminaRecoverCost(), 30);
    EXPECT_EQ(app.SecondPerStamina(), 600);
    // The built-in settings would make this 180. Without them the model starts at 300, and -3
    // leaves that alone.
    EXPECT_EQ(app.AdInterval(), 300);
    EXPECT_EQ(app.CraftCostTime(), 180);
    EXPECT_FALSE(app.LootBoxAds().has_value());
    EXPECT_FALSE(app.TimeBonusSpans().has_value());
    EXPECT_FALSE(app.Presents().has_value());

    // An empty list counts as present; an absent one keeps what was there.
    ResAPISetting lists;
    lists.lbs = std::vector<LootBoxAd>{};
    // Fills the lists first, so that the next call has one to empty and others to keep.
    app.SetServerSetting(AppModel::BuiltInServerSetting());
    app.SetServerSetting(lists);
    ASSERT_TRUE(app.LootBoxAds().has_value());
    EXPECT_TRUE(app.LootBoxAds()->empty());
    EXPECT_EQ(app.TimeBonusSpans()->size(), 1u);
}

TEST_F(AppModelTest, RepeatedIdKeepsTheLaterEntryAndHugeMinutesDoNotWrap) {
    auto& app = AppModel::Instance();
    ResAPISetting s;
    s.lbs = std::vector<LootBoxAd>{{5, 10}, {5, 20}};
    // In seconds this is 2400000000, above the int32_t maximum of 2147483647. A wrapped product
    // would be negative, which the last check would catch.
    s.ad = 40000000;
    app.SetServerSetting(s);
    EXPECT_EQ(app.LootBoxAds()->at(5).ad, 20);
    EXPECT_GT(app.AdInterval(), 0);
}

TEST(AppModelVersion, ComparesComponentByComponent) {
    // need is true when limit is newer than app. Components compare as numbers, so 1.10 is above
    // 1.9. When the shared components are equal, a longer limit is newer (1.2.0 against 1.2), but
    // a longer app version asks for nothing. A leading v is skipped. A limit that cannot be read,
    // such as abc, 1..2 or one with five components, gives false although 1.2.3.4.5 would be above
    // 1.0.
    struct Case {
        const char* limit;
        const char* app;
        bool need;
    } cases[] = {
        {"1.2.0", "1.1.9", true},  {"v1.2", "1.2", false},   {"1.2", "1.2.0", false},
        {"1.2.0", "1.2", true},    {"1.10", "1.9", true},    {"2.0.0.1", "2.0.0", true},
        {"1.0.0", "1.0.0", false}, {"0.9", "1.0", false},    {"abc", "1.0", false},
        {"1", "0.1", false},       {"1.2.3.4.5", "1.0", false}, {"1..2", "1.0", false},
    };
    for (const auto& c : cases) EXPECT_EQ(AppModel::IsNeedUpdate(c.limit, std::string(c.app)), c.need) << c.limit << " vs " << c.app;
    EXPECT_FALSE(AppModel::IsNeedUpdate(AppModel::AppVersion));
    EXPECT_TRUE(AppModel::IsNeedUpdate("99.0"));
}

TEST_F(AppModelTest, RunStateMovesThroughARun) {
    auto& app = AppModel::Instance();
    // Leaves a cleared area behind, so that the 0 expected after StartArea proves that a new run
    // forgets it.
    app.ClearedArea(3);
    app.StartArea(2, AppDef::AdBuff::ExpUp, AppDef::RunMode::Shuffle);
    EXPECT_EQ(app.PlayAreaId(), 2);
    EXPECT_EQ(app.PlayStageNo(), 1);
    EXPECT_EQ(app.adBuff(), AppDef::AdBuff::ExpUp);
    EXPECT_EQ(app.runMode(), AppDef::RunMode::Shuffle);
    EXPECT_EQ(app.ClearedAreaId(), 0);
    app.SetNextStage();
    app.DoneContinue();
    EXPECT_EQ(app.PlayStageNo(), 2);
    EXPECT_EQ(app.CountContinue(), 1);
    app.ClearedArea(2);
    EXPECT_EQ(app.ClearedAreaId(), 2);
    EXPECT_FALSE(app.IsResumeGame());
}

TEST_F(AppModelTest, SettingsRecordRoundTripsThroughTheStoredSettings) {
    auto& app = AppModel::Instance();
    EXPECT_FALSE(app.LoadConfig());  // nothing stored yet
    app.InitConfig();
    EXPECT_EQ(app.saveData().version, "1.0.0");
    SystemSetting setting = app.systemSetting();
    // 0.25 has an exact binary form, so it can be compared for equality after the round trip.
    setting.volumeSE = 0.25f;
    setting.language = 3;
    // The stored record must hold this flag beside the settings passed to SaveSetting, because
    // both live in the one "savedata" text.
    app.IsAdTracking(true);
    app.SaveSetting(setting);

    const std::string stored = engine::StoredSettings::Shared().GetString("savedata");
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(stored.find("volumeSE"), std::string::npos);  // enciphered, not plain
    // Deciphers the text without the model's help, which ties the stored format to RecordCrypt and
    // the application key.
    SaveData plain = RecordCrypt::Decrypt<SaveData>(AppModel::EncryptKey(), stored);
    EXPECT_EQ(plain.systemSetting.volumeSE, 0.25f);
    EXPECT_TRUE(plain.isAdTracking);

    AppModel::ResetInstanceForTests();
    auto& again = AppModel::Instance();
    EXPECT_TRUE(again.LoadConfig());
    EXPECT_EQ(again.systemSetting(), setting);
    EXPECT_TRUE(again.IsAdTracking());
}

TEST_F(AppModelTest, UnreadableOrEmptyStoredSettingsKeepTheRecord) {
    auto& app = AppModel::Instance();
    app.InitConfig();
    // A copy, so later changes to the model's record cannot change what it is compared with.
    const SaveData before = app.saveData();
    engine::StoredSettings::Shared().SetString("savedata", "not an envelope");
    EXPECT_FALSE(app.LoadConfig());
    EXPECT_EQ(app.saveData(), before);
    engine::StoredSettings::Shared().SetString("savedata", "");
    EXPECT_FALSE(app.LoadConfig());
    // Enciphered with another key.
    engine::StoredSettings::Shared().SetString(
        "savedata", RecordCrypt::Encrypt(std::string(32, 'k'), before));
    EXPECT_FALSE(app.LoadConfig());
    EXPECT_EQ(app.saveData(), before);
}

TEST_F(AppModelTest, UnversionedSettingsRecordLoadsAsDefaults) {
    // No version is set here. Such a record still loads with true, but its content is given up for
    // the defaults: the agreement becomes false and the volume 0.5 instead of 0.9.
    SaveData old;
    old.isAgreeTermsOfUse = true;
    old.systemSetting.volumeBGM = 0.9f;
    engine::StoredSettings::Shared().SetString("savedata", RecordCrypt::Encrypt(AppModel::EncryptKey(), old));
    auto& app = AppModel::Instance();
    EXPECT_TRUE(app.LoadConfig());
    EXPECT_EQ(app.saveData().version, "1.0.0");
    EXPECT_FALSE(app.saveData().isAgreeTermsOfUse);
    EXPECT_EQ(app.systemSetting().volumeBGM, 0.5f);
}

TEST_F(AppModelTest, TermsPrivacyAndReview) {
    auto& app = AppModel::Instance();
    app.InitConfig();
    app.SetServerSetting(AppModel::BuiltInServerSetting());
    EXPECT_FALSE(app.IsAgreeTermsOfUse());
    app.AgreeTermsOfUse();
    EXPECT_TRUE(app.IsAgreeTermsOfUse());
    ResAPISetting newer;
    newer.tv = 2;
    app.SetServerSetting(newer);
    EXPECT_FALSE(app.IsAgreeTermsOfUse());  // a new terms version asks again

    app.CheckedPrivacySettings();
    EXPECT_TRUE(app.IsCheckedPrivacySettings());

    // The built-in settings name area 4 for the review. Clearing 4 allows the question; clearing 3
    // does not, even when enough time has passed.
    app.ClearedArea(4);
    EXPECT_TRUE(app.IsReviewable());  // never reviewed
    app.SaveReviewed();
    EXPECT_FALSE(app.IsReviewable());
    // The limit itself counts as passed: exactly 7776000 seconds, or 90 days, after the review the
    // question may come again.
    SetNow(kNow + app.ReviewSpan());
    EXPECT_TRUE(app.IsReviewable());
    app.ClearedArea(3);
    EXPECT_FALSE(app.IsReviewable());

    AppModel::ResetInstanceForTests();
    EXPECT_TRUE(AppModel::Instance().LoadConfig());
    EXPECT_TRUE(AppModel::Instance().IsCheckedPrivacySettings());
    // The stored time is that of SaveReviewed, not the later clock set above.
    EXPECT_EQ(AppModel::Instance().saveData().utLastReview, kNow);
}

TEST_F(AppModelTest, SuspendedRunRecord) {
    auto& app = AppModel::Instance();
    EXPECT_FALSE(app.LoadQuitData());
    EXPECT_FALSE(app.IsExistSuspendGame());

    QuitSaveData q;
    // The record counts only with the version the app expects; the test after this one stores
    // 0.9.0 and is refused.
    q.version = "1.0.0";
    q.isExist = true;
    q.areaId = 2;
    q.stageNo = 3;
    q.buff = static_cast<int32_t>(AppDef::AdBuff::LifeUp);
    q.mode = 1;
    q.countContinue = 1;
    q.skills = {5, 7};
    ASSERT_TRUE(app.SaveQuitData(q));
    EXPECT_FALSE(app.IsExistSuspendGame());  // writing does not read it back
    ASSERT_TRUE(app.LoadQuitData());
    EXPECT_EQ(app.quitSaveData(), q);
    EXPECT_TRUE(app.IsExistSuspendGame());

    // Copies the loaded record into the state of the run, so area, stage, buff, mode and continues
    // must all match q.
    ASSERT_TRUE(app.ResumeArea());
    EXPECT_EQ(app.PlayAreaId(), 2);
    EXPECT_EQ(app.PlayStageNo(), 3);
    EXPECT_EQ(app.adBuff(), AppDef::AdBuff::LifeUp);
    EXPECT_EQ(app.runMode(), AppDef::RunMode::Shuffle);
    EXPECT_EQ(app.CountContinue(), 1);
    EXPECT_TRUE(app.IsResumeGame());

    // Clearing takes away the mark that a run exists but keeps its content. ResetQuitData below
    // puts the mark back, and a new instance then finds the skills 5 and 7 again.
    ASSERT_TRUE(app.ClearQuitData());
    EXPECT_FALSE(app.IsExistSuspendGame());
    // Starts a different run first, to show that a refused ResumeArea leaves the current one
    // untouched.
    app.StartArea(9, AppDef::AdBuff::None, AppDef::RunMode::Daily);
    EXPECT_FALSE(app.ResumeArea());
    EXPECT_EQ(app.PlayAreaId(), 9);
    EXPECT_FALSE(app.IsResumeGame());

    ASSERT_TRUE(app.ResetQuitData());
    AppModel::ResetInstanceForTests();
    ASSERT_TRUE(AppModel::Instance().LoadQuitData());
    EXPECT_TRUE(AppModel::Instance().IsExistSuspendGame());
    EXPECT_EQ(AppModel::Instance().quitSaveData().skills, (std::vector<int32_t>{5, 7}));
}

TEST_F(AppModelTest, SuspendedRunOfAnotherVersionLoadsButDoesNotCount) {
    QuitSaveData q;
    q.version = "0.9.0";
    q.isExist = true;
    engine::StoredSettings::Shared().SetString("quitdata", RecordCrypt::Encrypt(AppModel::EncryptKey(), q));
    auto& app = AppModel::Instance();
    EXPECT_FALSE(app.LoadQuitData());
    // The record replaces the one in memory although the load returned false, so isExist alone
    // does not tell whether there is a run to resume.
    EXPECT_EQ(app.quitSaveData().version, "0.9.0");
    EXPECT_FALSE(app.IsExistSuspendGame());
}

TEST_F(AppModelTest, ConfigModelPublishesEveryWrite) {
    auto& app = AppModel::Instance();
    app.InitConfig();
    SystemSetting s = app.systemSetting();
    s.volumeSE = 0.1f;
    app.SaveSetting(s);
    auto& config = ConfigModel::Instance();
    EXPECT_EQ(config.systemSetting(), s);

    std::vector<SystemSetting> seen;
    auto sub = config.onChangeSystemSetting().Subscribe([&](const SystemSetting& v) { seen.push_back(v); });
    config.systemSetting(s);  // the same value is still published
    SystemSetting t = s;
    t.isGuideOn = !t.isGuideOn;
    config.systemSetting(t);
    // Exactly the two writes made after Subscribe: the value already held is not sent to a new
    // subscriber.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], s);
    EXPECT_EQ(seen[1], t);
    EXPECT_EQ(app.systemSetting(), s);  // the record changes only through SaveSetting
    // The callback holds a reference to seen, so the subscription has to end before that vector
    // goes away.
    sub.Dispose();
}

}  // namespace
