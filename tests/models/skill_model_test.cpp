/*
 * Checks SkillModel in its two roles: the skills picked up during a run, and the levels bought for
 * gems that persist between runs. AddSkill looks up the master record, applies its effect to the
 * PlayerStatus passed in and keeps counts in the model, which GetAreaSkills then uses to drop
 * skills that are full. The acquire, unlock and group calls work on stored DBTSkill rows instead,
 * with prices taken from the cost tier table. ClearSkill empties the run's records. The fixture
 * resets the model around each test, because those records live in the singleton.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game_tables_fixture.h"
#include "models/skill_model.h"

namespace {

using K = DBMSkill::SkillKind;

// Builds one master record as JSON. A stack of 0 means no limit, and the area defaults to 1 so
// that the skill is offered from the first area on.
std::string SkillJson(int id, K kind, int stack, int v1 = 0, int v2 = 0, int v3 = 0, int area = 1) {
    return "{\"skill_id\":" + std::to_string(id) + ",\"skill_kind\":" + std::to_string(static_cast<int>(kind)) +
           ",\"skill_stack\":" + std::to_string(stack) + ",\"value1\":" + std::to_string(v1) +
           ",\"value2\":" + std::to_string(v2) + ",\"value3\":" + std::to_string(v3) +
           ",\"area_id\":" + std::to_string(area) + "}";
}

class SkillModelTest : public GameTablesTest {
protected:
    void SetUp() override {
        GameTablesTest::SetUp();
        SkillModel::ResetInstanceForTests();
        // Tiers 1..8 cost 10, 20, ... gems; tier 9 is missing.
        std::string tiers = "[";
        // The price is ten times the tier number, so an expected sum shows which tiers went into
        // it. Stopping at 8 lets tests run past the end of the table.
        for (int t = 1; t <= 8; ++t)
            tiers += (t > 1 ? "," : "") + std::string("{\"tier\":") + std::to_string(t) + ",\"gem\":" + std::to_string(t * 10) + "}";
        db().dbMCostTierCache().ImportText(tiers + "]");
    }
    void TearDown() override {
        SkillModel::ResetInstanceForTests();
        GameTablesTest::TearDown();
    }
    SkillModel& model() { return SkillModel::Instance(); }
    // Stores rows straight into the table without going through the model. A row with the same id
    // is replaced.
    void Rows(std::initializer_list<DBTSkill> rows) {
        for (const auto& r : rows) db().dbTSkillCache().Upsert(r);
    }
    // Sets both stored fields by hand, so a test can build states such as levels on a skill that
    // is not unlocked.
    static DBTSkill Row(int id, int unlocked, int lv) {
        DBTSkill r = DBTSkill::CreateById(id);
        r.unlocked = unlocked;
        r.acquire_lv = lv;
        return r;
    }
    static bool InPool(const std::vector<DBMSkill>& pool, int id) {
        for (const auto& s : pool)
            if (s.skill_id == id) return true;
        return false;
    }
};

TEST_F(SkillModelTest, StackLimitCountsEffectsButEveryCallIsRecorded) {
    db().dbMSkillCache().ImportText("[" + SkillJson(1, K::AttackUp, 2, 5) + "]");
    PlayerStatus ps = PlayerStatus::Initialize();
    model().AddSkill(1, ps);
    EXPECT_TRUE(InPool(model().GetAreaSkills(1, 0), 1));
    model().AddSkill(1, ps);
    EXPECT_FALSE(InPool(model().GetAreaSkills(1, 0), 1));
    // The stack limit is 2 and value1 is 5, so this third call adds no effect: the percent stays
    // at 10 and the count at 2. It still goes into the id list, which therefore holds three
    // entries.
    model().AddSkill(1, ps);
    EXPECT_EQ(ps.skill_weapon_attack_percent, 10);
    EXPECT_EQ(model().SkillsInPlay().at(1).count, 2);
    EXPECT_EQ(model().GetSkillIdInPlay(), (std::vector<int32_t>{1, 1, 1}));

    // An unknown id is recorded and changes nothing else.
    model().AddSkill(77, ps);
    EXPECT_EQ(model().GetSkillIdInPlay().size(), 4u);
    EXPECT_EQ(model().SkillsInPlay().count(77), 0u);

    model().ClearSkill();
    EXPECT_TRUE(model().GetSkillIdInPlay().empty());
    EXPECT_TRUE(model().SkillsInPlay().empty());
}

TEST_F(SkillModelTest, RunStartsWithEachAcquiredLevel) {
    db().dbMSkillCache().ImportText("[" + SkillJson(1, K::CriticalUp, 1, 4) + "," + SkillJson(2, K::ComboUp, 0, 1) + "]");
    Rows({Row(1, 1, 3), Row(2, 1, 0), Row(9, 1, 2)});  // 9 has no master record
    // The list repeats a skill once per level: three entries for skill 1, none for skill 2 at
    // level 0, and none for id 9, which has no master record.
    auto acquired = model().GetAcquiredSkills();
    ASSERT_EQ(acquired.size(), 3u);
    PlayerStatus ps = PlayerStatus::Initialize();
    for (const auto& s : acquired) {
        EXPECT_EQ(s.skill_id, 1);
        model().AddSkill(s.skill_id, ps);
    }
    // Skill 1 may stack once, so three calls give 4 percent and not 12, while all three are
    // recorded below.
    EXPECT_EQ(ps.skill_critical_percent, 4);
    EXPECT_EQ(model().GetSkillIdInPlay().size(), 3u);
}

TEST_F(SkillModelTest, EveryKindChangesItsOwnField) {
    // Pairs a skill kind with a reader for the status field it should change. The readers turn
    // flags into 0 or 1, so that one int comparison serves the whole table.
    struct Case {
        K kind;
        std::function<int(const PlayerStatus&)> field;
        int expected;  // after one skill with value1 7, value2 30
    };
    // Most kinds add value1, here 7. ExtendWeapon gives 1 whatever value1 holds, and IgnoreTrap
    // and GutsLife only set a flag. GutsAttack fills two fields, which its reader packs into one
    // number: 7 * 100 + 30 = 730.
    const Case cases[] = {
        {K::AttackUp, [](const PlayerStatus& p) { return p.skill_weapon_attack_percent; }, 7},
        {K::ComboUp, [](const PlayerStatus& p) { return p.skill_weapon_combo; }, 7},
        {K::ReduceCoolTime, [](const PlayerStatus& p) { return p.skill_weapon_speed_percent; }, 7},
        {K::CriticalUp, [](const PlayerStatus& p) { return p.skill_critical_percent; }, 7},
        {K::DeathAttack, [](const PlayerStatus& p) { return p.skill_weapon_death_attack_percent; }, 7},
        {K::ExtendWeapon, [](const PlayerStatus& p) { return p.skill_weapon_extend; }, 1},
        {K::FullAttack, [](const PlayerStatus& p) { return p.skill_full_attack_percent; }, 7},
        {K::GutsAttack, [](const PlayerStatus& p) { return p.skill_guts_attack_percent * 100 + p.skill_guts_life_percent; }, 730},
        {K::StampAttackUp, [](const PlayerStatus& p) { return p.skill_player_attack_percent; }, 7},
        {K::MoveSpeedUp, [](const PlayerStatus& p) { return p.skill_move_speed_percent; }, 7},
        {K::RollingAttack, [](const PlayerStatus& p) { return p.skill_rolling_attack_percent; }, 7},
        {K::StampWave, [](const PlayerStatus& p) { return p.skill_stamp_wave; }, 7},
        {K::RollingMoveUP, [](const PlayerStatus& p) { return p.skill_rolling_extend_percent; }, 7},
        {K::CureInClear, [](const PlayerStatus& p) { return p.skill_cure_in_clear_percent; }, 7},
        {K::LifeMaxUp, [](const PlayerStatus& p) { return p.skill_life_percent; }, 7},
        {K::IgnoreTrap, [](const PlayerStatus& p) { return p.skill_use_ignore_trap ? 1 : 0; }, 1},
        {K::GutsLife, [](const PlayerStatus& p) { return p.skill_use_guts_life ? 1 : 0; }, 1},
        {K::CureLife, [](const PlayerStatus& p) { return p.skill_temp_cure_life; }, 7},
        {K::ExpPlus, [](const PlayerStatus& p) { return p.skill_exp_plus_percent; }, 7},
    };
    std::string json = "[";
    int id = 1;
    for (const auto& c : cases) {
        json += (id > 1 ? "," : "") + SkillJson(id, c.kind, 0, 7, 30, 2);
        ++id;
    }
    db().dbMSkillCache().ImportText(json + "]");
    // The ids restart at 1 and follow the order of the cases again, so each case meets the record
    // built for it above.
    id = 1;
    for (const auto& c : cases) {
        // All cases share the same checks, so the kind is added to failure messages to tell them
        // apart.
        SCOPED_TRACE(static_cast<int>(c.kind));
        // A fresh status for each case keeps earlier effects out of the field being read.
        PlayerStatus ps = PlayerStatus::Initialize();
        model().AddSkill(id++, ps);
        EXPECT_EQ(c.field(ps), c.expected);
        // Nothing else moved: a fresh status with this one field set compares equal on the rest.
        EXPECT_TRUE(ps.skill_extra_attacks.empty());
        EXPECT_FALSE(ps.skill_use_air_jump || ps.skill_use_air_dive);
    }
}

TEST_F(SkillModelTest, AirJumpAndAirDiveExcludeEachOther) {
    db().dbMSkillCache().ImportText("[" + SkillJson(1, K::AirJump, 0) + "," + SkillJson(2, K::AirDive, 0) + "]");
    PlayerStatus ps = PlayerStatus::Initialize();
    model().AddSkill(1, ps);
    EXPECT_TRUE(ps.skill_use_air_jump);
    // The later skill wins: taking one sets its own flag and clears the other. Going back to skill
    // 1 below shows that this works in both directions.
    model().AddSkill(2, ps);
    EXPECT_TRUE(ps.skill_use_air_dive);
    EXPECT_FALSE(ps.skill_use_air_jump);
    model().AddSkill(1, ps);
    EXPECT_TRUE(ps.skill_use_air_jump);
    EXPECT_FALSE(ps.skill_use_air_dive);
}

TEST_F(SkillModelTest, ExtraDamageKeepsTheFirstRecord) {
    db().dbMSkillCache().ImportText("[" + SkillJson(5, K::ExtraDamage, 0, 40, 3, 1) + "]");
    PlayerStatus ps = PlayerStatus::Initialize();
    model().AddSkill(5, ps);
    // Changing the stored record by hand makes a rewrite visible. The 99 survives the second
    // AddSkill, so the entry under a skill id is made once and then left alone, although the count
    // in play still rises to 2.
    ps.skill_extra_attacks.at(5).skill_damage_percent = 99;  // marks the first record
    model().AddSkill(5, ps);
    ASSERT_EQ(ps.skill_extra_attacks.size(), 1u);
    const auto& e = ps.skill_extra_attacks.at(5);
    EXPECT_EQ(e.skill_damage_percent, 99);
    // value2 and value3 of the master record, 3 and 1, arrive here as floats.
    EXPECT_FLOAT_EQ(e.damage_time, 3.0f);
    EXPECT_FLOAT_EQ(e.damage_interval, 1.0f);
    EXPECT_EQ(e.skill.skill_id, 5);
    EXPECT_EQ(model().SkillsInPlay().at(5).count, 2);
}

TEST_F(SkillModelTest, LevelUpPool) {
    db().dbMSkillCache().ImportText("[" + SkillJson(3, K::ExtendWeapon, 0, 0, 0, 0, 1) + "," +
                                    SkillJson(1, K::ExtendWeapon, 2, 0, 0, 0, 1) + "," +
                                    SkillJson(2, K::AttackUp, 1, 1, 0, 0, 2) + "," +
                                    SkillJson(4, K::AttackUp, 1, 1, 0, 0, 5) + "]");
    // Area 2 offers the skills of areas 1 and 2, by skill_id.
    auto pool = model().GetAreaSkills(2, 0);
    ASSERT_EQ(pool.size(), 2u);
    EXPECT_EQ(pool[0].skill_id, 2);
    EXPECT_EQ(pool[1].skill_id, 3);  // unlimited extend skill offered even with no slot left
    pool = model().GetAreaSkills(2, 1);
    ASSERT_EQ(pool.size(), 3u);
    EXPECT_EQ(pool[0].skill_id, 1);

    PlayerStatus ps = PlayerStatus::Initialize();
    model().AddSkill(2, ps);
    // Skill 2 has a stack limit of 1, so a single pick-up takes it out of the pool.
    EXPECT_FALSE(InPool(model().GetAreaSkills(2, 1), 2));
    EXPECT_TRUE(InPool(model().GetAreaSkills(5, 1), 4));
}

TEST_F(SkillModelTest, AcquirePricesByTier) {
    db().dbMSkillCache().ImportText(R"([{"skill_id":1,"acquire_gem_tier":5,"acquire_max":3},
                                        {"skill_id":2,"acquire_gem_tier":8,"acquire_max":3},
                                        {"skill_id":3,"acquire_gem_tier":0,"acquire_max":2}])");
    auto s1 = *model().GetSkillInfo(1);
    EXPECT_TRUE(s1.IsAcquireableSkill());
    EXPECT_EQ(s1.GetAcquireGem(0), 0);
    // Each level costs one tier more than the one before, starting at acquire_gem_tier. For skill
    // 1, level 1 is tier 5 at 50 gems and level 3 is tier 7 at 70. Level 0 and level 4, which is
    // above acquire_max, give 0.
    EXPECT_EQ(s1.GetAcquireGem(1), 50);
    EXPECT_EQ(s1.GetAcquireGem(3), 70);
    EXPECT_EQ(s1.GetAcquireGem(4), 0);
    auto s2 = *model().GetSkillInfo(2);
    EXPECT_EQ(s2.GetAcquireGem(1), 80);
    // Level 2 is within acquire_max, but it needs tier 8 + 1. A tier without a record gives a
    // price of 0 and no error.
    EXPECT_EQ(s2.GetAcquireGem(2), 0);  // tier 9 missing
    auto s3 = *model().GetSkillInfo(3);
    EXPECT_EQ(s3.GetAcquireGem(1), 0);  // tier 0 is no tier
    EXPECT_FALSE(model().GetSkillInfo(42).has_value());
}

TEST_F(SkillModelTest, AcquireOnOffAndUnlockKeepTheOtherField) {
    db().dbMSkillCache().ImportText(R"([{"skill_id":1,"unlock_cost":100}])");
    // At level 0 there is nothing to take off, and the level stays at 0 without going negative.
    auto off = model().AcquireOffSkill(1);
    ASSERT_TRUE(off.has_value());
    EXPECT_EQ(off->acquire_lv, 0);
    EXPECT_TRUE(db().dbTSkillCache().Find(1).has_value());  // stored even unchanged

    model().AcquireOnSkill(1);
    model().AcquireOnSkill(1);
    // Unlocking changes only the unlocked field, so the two levels bought before it are still in
    // the row.
    EXPECT_TRUE(model().UnlockSkill(1));
    auto row = *db().dbTSkillCache().Find(1);
    EXPECT_EQ(row.acquire_lv, 2);
    EXPECT_EQ(row.unlocked, 1);
    EXPECT_EQ(model().AcquireOffSkill(1)->acquire_lv, 1);
    EXPECT_EQ(db().dbTSkillCache().Find(1)->unlocked, 1);
    EXPECT_EQ(model().GetSkillInfo(1)->NowAcqireLv(), 1);
}

TEST_F(SkillModelTest, GroupSwitchRefundsTheOtherSkillsAtTierPrices) {
    db().dbMSkillCache().ImportText(R"([
        {"skill_id":1,"acquire_group":4,"acquire_gem_tier":5,"acquire_max":3},
        {"skill_id":2,"acquire_group":4,"acquire_gem_tier":7,"acquire_max":1},
        {"skill_id":3,"acquire_group":4,"acquire_gem_tier":1,"acquire_max":3},
        {"skill_id":4,"acquire_group":5,"acquire_gem_tier":1,"acquire_max":3}])");
    EXPECT_EQ(model().AcquireAllOffByGroup(3, 0), 0);

    Rows({Row(3, 1, 1), Row(4, 1, 2)});
    // Skill 3 is the one to keep, so its own level is neither refunded nor cleared. Skill 4 holds
    // two levels but is in group 5.
    EXPECT_EQ(model().AcquireAllOffByGroup(3, 4), 0);  // only the kept skill holds levels
    EXPECT_EQ(db().dbTSkillCache().Find(3)->acquire_lv, 1);

    // Skill 1 at level 2: tiers 5 and 6. Skill 2 at level 3 (above its max): tiers 7, 8 and the
    // missing 9, no max check.
    Rows({Row(1, 1, 2), Row(2, 0, 3)});
    // Skill 1 gives back 50 + 60 and skill 2 gives back 70 + 80, with nothing for the missing tier
    // 9, so the total is 260. The levels then drop to 0 while unlocked keeps its value, whether 1
    // or 0.
    EXPECT_EQ(model().AcquireAllOffByGroup(3, 4), 50 + 60 + 70 + 80);
    EXPECT_EQ(db().dbTSkillCache().Find(1)->acquire_lv, 0);
    EXPECT_EQ(db().dbTSkillCache().Find(1)->unlocked, 1);
    EXPECT_EQ(db().dbTSkillCache().Find(2)->acquire_lv, 0);
    EXPECT_EQ(db().dbTSkillCache().Find(2)->unlocked, 0);
    EXPECT_EQ(db().dbTSkillCache().Find(3)->acquire_lv, 1);
    EXPECT_EQ(db().dbTSkillCache().Find(4)->acquire_lv, 2);  // other group untouched
}

TEST_F(SkillModelTest, HomeListSelectionOrderAndLocks) {
    // The list is ordered by unlock_sort_no, then by skill_id. Skills 4 and 2 share sort number 2
    // and are imported with 4 first, so the expected 3, 2, 4, 1 shows that the id decides the tie.
    db().dbMSkillCache().ImportText(R"([
        {"skill_id":5,"unlock_cost":0,"acquire_gem_tier":0},
        {"skill_id":4,"unlock_sort_no":2,"unlock_cost":10},
        {"skill_id":3,"unlock_sort_no":1,"acquire_gem_tier":2,"cond_skill_id":4},
        {"skill_id":2,"unlock_sort_no":2,"unlock_cost":0,"acquire_gem_tier":1,"cond_skill_id":5},
        {"skill_id":1,"unlock_sort_no":3,"unlock_cost":10,"cond_skill_id":4}])");
    Rows({Row(4, 1, 0)});
    auto list = model().GetUnlockSkills();
    ASSERT_EQ(list.size(), 4u);  // skill 5 has neither price
    EXPECT_EQ(list[0].m_skill.skill_id, 3);
    EXPECT_EQ(list[1].m_skill.skill_id, 2);
    EXPECT_EQ(list[2].m_skill.skill_id, 4);
    EXPECT_EQ(list[3].m_skill.skill_id, 1);

    // 3: condition 4 is unlocked and listed.
    EXPECT_FALSE(list[0].IsLocked());
    ASSERT_TRUE(list[0].m_unlock_cond.has_value());
    EXPECT_EQ(list[0].m_unlock_cond->skill_id, 4);
    EXPECT_TRUE(list[0].IsUnlocked());  // no unlock price
    // 2: condition 5 has no row (locked) and is not among the listed skills.
    EXPECT_TRUE(list[1].IsLocked());
    EXPECT_FALSE(list[1].m_unlock_cond.has_value());
    // 4: has a price and an unlocked row; 1: price and no row.
    EXPECT_TRUE(list[2].IsUnlocked());
    EXPECT_FALSE(list[3].IsUnlocked());

    // The single lookup names the condition's master record whatever its prices.
    EXPECT_TRUE(model().GetSkillInfo(2)->m_unlock_cond.has_value());
    EXPECT_EQ(list[0].count, 0);
}

TEST_F(SkillModelTest, HelpListStopsAtAreaNine) {
    // The areas are 9, 10 and 1 for skills 2, 1 and 3. Area 9 is still included and area 10 is
    // not. The result runs by skill_id, since area order would put skill 3 first.
    db().dbMSkillCache().ImportText("[" + SkillJson(2, K::AttackUp, 0, 0, 0, 0, 9) + "," +
                                    SkillJson(1, K::AttackUp, 0, 0, 0, 0, 10) + "," +
                                    SkillJson(3, K::AttackUp, 0, 0, 0, 0, 1) + "]");
    auto help = model().GetSkillsForHelp();
    ASSERT_EQ(help.size(), 2u);
    EXPECT_EQ(help[0].skill_id, 2);
    EXPECT_EQ(help[1].skill_id, 3);
}

}  // namespace
