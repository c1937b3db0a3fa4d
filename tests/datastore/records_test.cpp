/*
 * Checks the values that the records compute from their fields: statistics at a level, flags and
 * kinds, rewards, completion times, colours and version rules. A typical test sets a few fields,
 * calls one method and compares the result with a literal, often through a table of edge cases.
 * Tests that need a clock, a calendar or a language replace function hooks in DataPlatform. Those
 * hooks are shared state, so such tests use a fixture that restores them afterwards.
 */
#include <gtest/gtest.h>

#include "datastore/data_platform.h"
#include "datastore/quit_save_data.h"
#include "datastore/save_data.h"
#include "record_fill.h"

namespace {

// Base for tests that replace DataPlatform hooks. GoogleTest calls TearDown after a failed
// assertion too, so a fixed clock or language does not leak into later tests of the same process.
class PlatformReset : public ::testing::Test {
protected:
    void TearDown() override { DataPlatform::Reset(); }
};

// ---- statistics at a level --------------------------------------------------------------

TEST(Interpolation, EnemyAndEquipmentStatistics) {
    // Enemy values follow the line min + (max - min) * (level - 1) / 9, with max reached at level
    // 10.
    DBMEnemy enemy;
    enemy.life_min = 100;
    enemy.life_max = 1000;
    enemy.coin_min = 0;
    enemy.coin_max = 10;
    struct Case {
        int32_t lv, life;
    };
    // Levels outside 1 to 10 are extended, not clamped: level 12 gives 100 + 900 * 11 / 9 = 1200,
    // and level -1 gives 100 - 900 * 2 / 9 = -100.
    for (Case c : {Case{1, 100}, Case{5, 500}, Case{10, 1000}, Case{12, 1200}, Case{0, 0}, Case{-1, -100}}) {
        EXPECT_EQ(enemy.GetLife(c.lv), c.life) << "level " << c.lv;
    }
    EXPECT_EQ(enemy.GetCoin(4), 3);  // 3.33 truncated
    EXPECT_EQ(enemy.GetSpeed(5), 0);

    // Equipment spreads the same line over 49 steps up to level 50, so level 2 gives 10 + 490 * 1
    // / 49 = 20.
    DBMEquipment weapon;
    weapon.attack_min = 10;
    weapon.attack_max = 500;
    EXPECT_EQ(weapon.GetAttack(1), 10);
    EXPECT_EQ(weapon.GetAttack(2), 20);
    EXPECT_EQ(weapon.GetAttack(50), 500);
    EXPECT_EQ(weapon.GetSpeed(10), 1);  // never below 1
    // A falling range is allowed: min 5 at level 1 goes down to max 1 at level 50.
    weapon.speed_min = 5;
    weapon.speed_max = 1;
    EXPECT_EQ(weapon.GetSpeed(50), 1);
    EXPECT_EQ(weapon.GetSpeed(1), 5);
    // Truncation is toward zero, below zero too: -10 + 9 * 1 / 49 = -9.8 -> -9.
    weapon.defense_min = -10;
    weapon.defense_max = -1;
    EXPECT_EQ(weapon.GetDefense(2), -9);
    // Extreme values saturate instead of being undefined.
    weapon.combo_min = 0;
    // At level 1000 the line reaches INT32_MAX * 999 / 49, about twenty times what an int32_t can
    // hold.
    weapon.combo_max = INT32_MAX;
    EXPECT_EQ(weapon.GetCombo(1000), INT32_MAX);
}

TEST(AreaRecord, BossStages) {
    struct Case {
        int32_t bossStage, stageNo;
        bool boss;
    };
    // A boss appears when the stage number is a multiple of boss_stage: 10 is one of 5 but not of
    // 3, and 0 is one of 4. Zero must be caught before the remainder, because dividing by it is
    // undefined, and -2 gives no boss although 4 % -2 is 0.
    const Case cases[] = {{5, 10, true}, {0, 10, false}, {3, 10, false}, {4, 0, true}, {-2, 4, false}, {1, 7, true}};
    for (const auto& c : cases) {
        DBMArea a;
        a.boss_stage = c.bossStage;
        EXPECT_EQ(a.IsBossStage(c.stageNo), c.boss) << c.bossStage << " " << c.stageNo;
    }
    DBMArea a;
    a.area_id = 3;
    // Zero is the value that lets the weather change, the reverse of an ordinary flag.
    a.wt_conf = 0;
    a.wt_type = 6;
    EXPECT_TRUE(a.IsSkillUnlockArea());
    EXPECT_TRUE(a.UseChangeWeather());
    EXPECT_EQ(a.areaWeatherType(), DBMArea::AreaWeatherType::RedSky);
}

// The master tables store flags as integers: any non-zero value is set, negatives too,
// while the weather and daily-quest tests look for one exact value.
TEST(MasterFlags, NonZeroIntegersAreSetAndExactValuesAreExact) {
    struct Case {
        int32_t value;
        bool set, weatherChanges, daily;
    };
    // The rows tell similar tests apart: 2 separates "not zero" from "equals 1", and -1 separates
    // "not zero" from "greater than zero".
    const Case cases[] = {{0, false, true, false}, {1, true, false, true}, {2, true, false, false}, {-1, true, false, false}};
    for (const auto& c : cases) {
        DBMArea a;
        a.use_shuffle = c.value;
        a.coming_soon = c.value;
        a.hide_lock = c.value;
        a.wt_conf = c.value;
        EXPECT_EQ(a.UseSuffle(), c.set) << c.value;
        EXPECT_EQ(a.IsComingSoon(), c.set) << c.value;
        EXPECT_EQ(a.IsHideLock(), c.set) << c.value;
        EXPECT_EQ(a.UseChangeWeather(), c.weatherChanges) << c.value;

        DBMLootBox box;
        box.use_ad = c.value;
        EXPECT_EQ(box.UseAd(), c.set) << c.value;
        DBMTimeBonus bonus;
        bonus.use_ad = c.value;
        EXPECT_EQ(bonus.UseAd(), c.set) << c.value;

        DBMQuest q;
        q.quest_kind = c.value;
        // Holds for kind 1 alone among these values, so a new quest kind does not count as daily
        // by accident.
        EXPECT_EQ(q.IsDailyQuest(), c.daily) << c.value;
    }
}

TEST(EquipmentRecord, RarityLimitsAndColours) {
    // Rarities 1 to 5 allow ten levels each. Anything outside falls back to 10, so rarity 6 does
    // not give 60.
    EXPECT_EQ(DBMEquipment::RarityToMaxLevel(0), 10);
    EXPECT_EQ(DBMEquipment::RarityToMaxLevel(1), 10);
    EXPECT_EQ(DBMEquipment::RarityToMaxLevel(3), 30);
    EXPECT_EQ(DBMEquipment::RarityToMaxLevel(5), 50);
    EXPECT_EQ(DBMEquipment::RarityToMaxLevel(6), 10);
    EXPECT_EQ(DBMEquipment::RarityToMaxLevel(-1), 10);

    struct Case {
        int32_t rarity, r, g, b;
    };
    // The rows for 0, 6 and -3 share one fallback colour, which none of the rarities 1 to 5 uses.
    const Case cases[] = {{1, 160, 160, 160}, {2, 0, 180, 132}, {3, 0, 132, 180}, {4, 157, 114, 183},
                          {5, 255, 174, 44},  {0, 168, 148, 138}, {6, 168, 148, 138}, {-3, 168, 148, 138}};
    for (const auto& c : cases) {
        DataColor col = DBMEquipment::RarityToColor(c.rarity);
        // Colour channels are stored as 0 to 255 divided by 255, and the comparison allows for
        // float rounding. Alpha is compared exactly because it is a plain 1.
        EXPECT_FLOAT_EQ(col.r, static_cast<float>(c.r) / 255.0f) << c.rarity;
        EXPECT_FLOAT_EQ(col.g, static_cast<float>(c.g) / 255.0f) << c.rarity;
        EXPECT_FLOAT_EQ(col.b, static_cast<float>(c.b) / 255.0f) << c.rarity;
        EXPECT_EQ(col.a, 1.0f);
    }
}

TEST(ItemRecord, KindTests) {
    struct Case {
        int32_t kind;
        bool material, direct, exRate;
    };
    // Kind 4 takes the extra reward rate without being a material, so the two tests cannot be
    // merged. Kinds 0 and 5 lie outside the known range and answer false throughout.
    const Case cases[] = {{0, false, false, false}, {1, true, false, true}, {2, false, true, false},
                          {3, false, true, false},  {4, false, false, true}, {5, false, false, false}};
    for (const auto& c : cases) {
        DBMItem it;
        it.item_kind = c.kind;
        EXPECT_EQ(it.IsMaterial(), c.material) << c.kind;
        EXPECT_EQ(it.IsDirectConsume(), c.direct) << c.kind;
        EXPECT_EQ(it.IsApplyExRewardRate(), c.exRate) << c.kind;
    }
}

// ---- rewards ----------------------------------------------------------------------------

TEST(Rewards, KindAndGroupingKey) {
    RewardInfo r;
    r.vmoney = 5;
    r.item_id = 100;
    // With both a vmoney amount and an item id set, vmoney decides the kind.
    EXPECT_EQ(r.kind(), RewardInfo::Kind::Vmoney);
    EXPECT_EQ(r.KeyKind(), 4);
    EXPECT_EQ(RewardInfo{}.kind(), RewardInfo::Kind::None);
    // Negative amounts and ids count as absent, just like zeros.
    EXPECT_EQ((RewardInfo{-1, -1, -1, -1, -1, -1}).kind(), RewardInfo::Kind::None);
    // The key is the id times 100 plus a digit for the kind, so item 12 gives 1201 and equipment
    // 12 gives 1202 and the two never group together. The rarity 3 below does not enter the key.
    EXPECT_EQ((RewardInfo{12, 1, 0, 0, 0, 0}).KeyKind(), 1201);
    EXPECT_EQ((RewardInfo{0, 0, 12, 3, 0, 0}).KeyKind(), 1202);
    EXPECT_EQ((RewardInfo{0, 0, 12, 3, 0, 0}).kind(), RewardInfo::Kind::Equip);
    EXPECT_EQ(RewardInfo::CreteCoinReward(50).kind(), RewardInfo::Kind::Coin);
    EXPECT_EQ(RewardInfo::CreteCoinReward(50).KeyKind(), 3);
}

TEST(Rewards, MasterRowsToRewards) {
    // The filler gives the integer fields different values, so two swapped fields in the
    // conversion would show.
    auto drop = testfill::Filled<DBMAreaDrop>(0);
    EXPECT_EQ(drop.ToRewardInfo(),
              (RewardInfo{drop.item_id, drop.item_count, drop.equip_id, drop.equip_rarity, drop.coin, drop.vmoney}));
    auto quest = testfill::Filled<DBMQuest>(0);
    EXPECT_EQ(quest.ToRewardInfo().vmoney, quest.vmoney);
    DBMLootBoxDetail box;
    box.coin = 50;
    box.item_id = 2;
    // Members are listed as item id, item count, equipment id, rarity, coin, vmoney. Fields left
    // unset in the row arrive as 0.
    EXPECT_EQ(box.ToRewardInfo(), (RewardInfo{2, 0, 0, 0, 50, 0}));
    auto craft = testfill::Filled<DBMCraftMaterial>(0);
    RewardInfo cr = craft.ToRewardInfo();
    // Crafting materials carry no currency, so the last two members must be 0.
    EXPECT_EQ(cr, (RewardInfo{craft.item_id, craft.item_count, craft.equip_id, craft.equip_rarity, 0, 0}));
    // Checked while compiling: a row type that loses its conversion breaks the build instead of a
    // test run.
    static_assert(IToRewardInfo<DBMEnemyDrop> && IToRewardInfo<DBMLoginBonusDetail> &&
                  IToRewardInfo<DBMPresentDetail> && IToRewardInfo<DBMTimeBonusReward>);
    // Shows that the concept can refuse a type. Without this, one that accepted everything would
    // pass the checks above.
    static_assert(!IToRewardInfo<DBMArea>);
}

// ---- user records -----------------------------------------------------------------------

TEST(UserRecords, DerivedProperties) {
    DBTEquipment e;
    e.enchant1_id = 0;
    e.enchant2_id = 7;
    e.enchant3_id = -2;
    e.enchant5_id = 9;
    // Zero, negative and unset ids are dropped and the rest keep their slot order, so the position
    // in the result is not the slot number.
    EXPECT_EQ(e.GetEnchantIds(), (std::vector<int32_t>{7, 9}));
    for (int32_t rarity : {0, 6}) {
        e.rarity = rarity;
        EXPECT_EQ(e.MaxLevel(), 10);
    }
    e.rarity = 4;
    EXPECT_TRUE(e.CanMerge());
    // Rarity 5 is the top one, so there is nothing left to merge into.
    e.rarity = 5;
    EXPECT_FALSE(e.CanMerge());
    EXPECT_EQ(e.MaxLevel(), 50);

    DBTUser u;
    EXPECT_TRUE(u.IsNeedIdCheck());
    u.local_token = "";
    EXPECT_TRUE(u.IsNeedIdCheck());
    u.local_token = "x";
    EXPECT_FALSE(u.IsNeedIdCheck());

    DBTArea area;
    // Uses 7 rather than 1 to show that cleared does not mean one exact state.
    area.state = 7;
    EXPECT_TRUE(area.IsCleared());

    DBTAvatar avatar;
    // The property is the inverse of the stored flag: hiding the head piece stores true.
    avatar.IsEquipHeadVisible(false);
    EXPECT_TRUE(avatar.head_eq_hide);
    avatar.IsEquipHeadVisible(true);
    EXPECT_FALSE(avatar.head_eq_hide);

    DBTCraft craft = DBTCraft::CreateById(4);
    craft.IsCrafted(true);
    EXPECT_EQ(craft.crafted, 1);
    craft.IsCrafted(false);
    EXPECT_EQ(craft.crafted, 0);
    // The setter stores just 0 or 1, but the getter must accept a larger count such as 3.
    craft.crafted = 3;
    EXPECT_TRUE(craft.IsCrafted());
}

TEST(UserRecords, LoginBonusRefreshKeepsTheCountInRange) {
    DBTLoginBonus b(3, 7);
    EXPECT_EQ(b.bonus_max, 7);
    b.total = 4;
    // The count has reached bonus_max, so the round is finished. Refresh then starts a new one at
    // 0 and raises the total from 4 to 5.
    b.bonus_count = 7;
    EXPECT_TRUE(b.IsFinised());
    b.Refresh();
    EXPECT_EQ(b.total, 5);
    EXPECT_EQ(b.bonus_count, 0);
    EXPECT_EQ(b.bonus_max, 7);
    // One more would overflow a signed integer, which is undefined, so the total stays at its
    // maximum.
    b.total = INT32_MAX;
    b.Refresh();
    EXPECT_EQ(b.total, INT32_MAX);
    // A negative total is repaired to 0, not merely raised to -4.
    b.total = -5;
    b.Refresh();
    EXPECT_EQ(b.total, 0);
}

TEST(UserRecords, ClearCountsAndFactories) {
    DBTQuest q = DBTQuest::CreateById(8);
    q.quest_ut = 55;
    q.count = 3;
    q.state = 1;
    q.ClearCount();
    EXPECT_EQ(q.count, 0);
    EXPECT_EQ(q.state, 0);
    // ClearCount leaves the time stamp alone. IsToday reads it, so clearing it here would change
    // which day the row belongs to.
    EXPECT_EQ(q.quest_ut, 55);
    DBTTimeBonus t = DBTTimeBonus::CreateById(2);
    t.daily_count = 4;
    t.last_ut = 9;
    t.ClearCount();
    EXPECT_EQ(t.daily_count, 0);
    EXPECT_EQ(t.last_ut, 9);
    EXPECT_EQ(DBTAdTime::CreateByType(DBTAdTime::AdType::Reborn).ad_type, 7);
    EXPECT_EQ(DBTPurchase::CreateById(6).product_id, 6);
    EXPECT_EQ(DBTSkill::CreateById(6).acquire_lv, 0);
}

TEST_F(PlatformReset, CraftCompletesAtTheExactSecond) {
    // Freezes the clock at 1000, so the test can step one second to either side of the finish
    // time.
    DataPlatform::UnixTime = [] { return int64_t{1000}; };
    DBTCraft c = DBTCraft::CreateById(1);
    // Long past, yet not complete: without the crafting state the time is not considered.
    c.craft_ut = 1;
    EXPECT_FALSE(c.IsComplete());  // not crafting
    c.state = 1;
    c.craft_ut = 1001;
    EXPECT_FALSE(c.IsComplete());
    // A finish time equal to the current time already counts as complete.
    c.craft_ut = 1000;
    EXPECT_TRUE(c.IsComplete());
}

TEST_F(PlatformReset, TodayFollowsTheLocalDayOfTheClock) {
    // A day test that puts the day boundary at multiples of 100 seconds.
    DataPlatform::IsSameDay = [](int64_t a, int64_t b) { return a / 100 == b / 100; };
    // The clock at 250 falls in day 2, which runs from 200 to 299. So 299 counts as today although
    // it lies ahead, 199 belongs to day 1, and 200 is the first second that matches.
    DataPlatform::UnixTime = [] { return int64_t{250}; };
    DBTQuest q;
    q.quest_ut = 299;
    EXPECT_TRUE(q.IsToday());
    q.quest_ut = 199;
    EXPECT_FALSE(q.IsToday());
    DBTTimeBonus t;
    EXPECT_FALSE(t.IsToday());  // a new row's time 0
    t.last_ut = 200;
    EXPECT_TRUE(t.IsToday());
}

TEST(UserRecords, AvatarColourConversion) {
    DBTAvatarColor c(5, 140, 166);
    DataColor col = c.ToColor();
    EXPECT_FLOAT_EQ(col.g, 140.0f / 255.0f);
    EXPECT_EQ(col.a, 1.0f);
    EXPECT_EQ(c.ToColor(0.25f).a, 0.25f);
    DataColor shown{0.9f, 0.1f, 0.2f, 0.5f};
    // Given a colour instead of a number, ToColor takes over just its alpha, 0.5 here, and the
    // channels still come from the record.
    DataColor carried = c.ToColor(shown);
    EXPECT_EQ(carried.a, 0.5f);
    EXPECT_FLOAT_EQ(carried.r, 5.0f / 255.0f);
    // Tries the 256 channel values, since k / 255 * 255 can land just below k in floating point
    // and a bare truncation would then lose a step.
    for (int k = 0; k <= 255; ++k) {
        DBTAvatarColor back;
        back.SetColor(DBTAvatarColor(k, 255 - k, k).ToColor());
        ASSERT_EQ(back, DBTAvatarColor(k, 255 - k, k)) << k;
    }
    DBTAvatarColor picked;
    // Fractions are cut, not rounded: 0.999 * 255 = 254.745 becomes 254.
    picked.SetColor(DataColor{0.999f, 0.0f, 1.0f, 1.0f});
    EXPECT_EQ(picked, DBTAvatarColor(254, 0, 255));
    EXPECT_EQ(DBTAvatarColor::ColorDefHair, DBTAvatarColor(255, 255, 230));
    EXPECT_EQ(DBTAvatarColor::ColorDefEye, DBTAvatarColor(5, 140, 166));
}

// ---- settings and suspended-run records ---------------------------------------------------

TEST_F(PlatformReset, SettingsInitAndVersion) {
    // The stored language is one above the platform's number, so 2 is saved as 3.
    DataPlatform::CurrentLanguage = [] { return 2; };
    SaveData d;
    d.isAdTracking = true;
    d.isAgreeTermsOfUse = true;
    d.touVerion = 4;
    d.utLastReview = 99;
    // Init is a partial reset: the tracking choice and touVerion survive, while the terms flag and
    // the last review time are cleared.
    d.Init();
    EXPECT_EQ(d.version, "1.0.0");
    EXPECT_TRUE(d.isAdTracking);
    EXPECT_FALSE(d.isAgreeTermsOfUse);
    EXPECT_EQ(d.touVerion, 4);
    EXPECT_EQ(d.utLastReview, 0);
    EXPECT_EQ(d.systemSetting.volumeSE, 0.5f);
    EXPECT_TRUE(d.systemSetting.isGuideOn);
    EXPECT_EQ(d.systemSetting.language, 3);

    SaveData unversioned;
    unversioned.isAgreeTermsOfUse = true;
    // An empty version is treated as a new record: the call initialises it but still returns
    // false.
    EXPECT_FALSE(unversioned.CheckVersion());
    EXPECT_EQ(unversioned.version, "1.0.0");
    EXPECT_FALSE(unversioned.isAgreeTermsOfUse);

    SaveData other;
    other.version = "0.9";
    other.isAgreeTermsOfUse = true;
    // A different version also returns false, but the record is left untouched, so the caller has
    // to decide what to do with it.
    EXPECT_FALSE(other.CheckVersion());
    EXPECT_EQ(other.version, "0.9");
    EXPECT_TRUE(other.isAgreeTermsOfUse);
    EXPECT_TRUE(d.CheckVersion());
}

TEST_F(PlatformReset, SettingLanguage) {
    // The value 3 differs from the current language, so the checks below show which of the two
    // hooks is asked.
    DataPlatform::DeviceLanguage = [] { return 3; };
    SystemSetting s;
    // A stored language of 0 or below means "not chosen" and follows the device.
    EXPECT_EQ(s.AppLanguage(), 3);
    s.language = -1;
    EXPECT_EQ(s.AppLanguage(), 3);
    // The setter adds 1 and the getter takes it off again, which keeps 0 free for "not chosen".
    s.AppLanguage(1);
    EXPECT_EQ(s.language, 2);
    EXPECT_EQ(s.AppLanguage(), 1);
    // SetDefault changes the record itself and also returns its new value.
    SystemSetting copy = s.SetDefault();
    EXPECT_EQ(copy, s);
    EXPECT_EQ(s.language, 1);  // current language English + 1
}

TEST(SuspendedRun, VersionAndAccessors) {
    QuitSaveData q;
    EXPECT_FALSE(q.IsValildVersion());
    // The version must match exactly: a small step such as 1.0.1 is refused, as is the empty
    // version of a new record.
    q.version = "1.0.1";
    EXPECT_FALSE(q.IsValildVersion());
    q.version = "1.0.0";
    EXPECT_TRUE(q.IsValildVersion());
    // With an argument these accessors write to the plain fields mode and buff, which are what
    // gets saved.
    q.runMode(1);
    q.adBuff(3);
    EXPECT_EQ(q.mode, 1);
    EXPECT_EQ(q.buff, 3);
}

}  // namespace
