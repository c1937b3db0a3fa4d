// The enemy body: numbers from the master record at a level, the template table's checks, every
// enemy template's make-up, and the death with and without a ragdoll.
#include <gtest/gtest.h>

#include <stdexcept>

#include "enemy_arena.h"
#include "engine/animation/animator.h"
#include "play/bone_breaker.h"
#include "play/chara_animation.h"
#include "play/chara_physics.h"
#include "play/enemy_ai.h"
#include "play/enemy_template_table.h"

namespace enemy_test {
namespace {

// Checks an enemy body from setup to removal: the numbers it takes from a master record at a
// level, the parts its template must carry, the stepping of its behaviour, and its death. Bodies
// are made with MakeEnemy or from the template table, then fed a record through SetupEnemy, which
// fills life, attack, speed and reward. The death tests then hurt the body through its health
// component and watch a handle to see when the object goes.
struct StatCase {
    const char* asset;
    int32_t lv;
    int32_t life, attack;
    float moveSpeed;
    int32_t coin;
};

// Level 1 gives the record's minimum, 10 its maximum, 12 goes on past it (truncated).
const StatCase kStats[] = {
    {"enemy_slime", 1, 20, 4, 0.4f, 10},
    {"enemy_slime", 10, 200, 36, 0.8f, 50},
    {"enemy_slime", 12, 240, 43, 0.8f, 58},
    {"boss_golem", 1, 700, 15, 0.4f, 280},
    {"boss_golem", 10, 4500, 100, 0.7f, 1400},
    {"boss_golem", 12, 5344, 118, 0.7f, 1648},
    {"enemy_boar", 12, 454, 65, 1.5f, 82},
};

class EnemyBodyTest : public EnemyArena {};

// Values run on a line through levels 1 and 10. For the slime's coins at level 12 that is 10 + 40
// * 11 / 9 = 58.9, cut to 58; its life is 20 + 180 * 11 / 9 = 240. Move speed is the exception:
// the rows expect it to stay at the level 10 value, 0.8, where the line would give about 0.89.
TEST_F(EnemyBodyTest, StatsAtLevelsAreInterpolatedNotClamped) {
    for (const StatCase& c : kStats) {
        SCOPED_TRACE(std::string(c.asset) + " lv " + std::to_string(c.lv));
        EnemyAction* e = MakeEnemy(c.asset, 0);
        const DBMEnemy rec = Record(c.asset);
        e->SetupEnemy(nullptr, rec, c.lv, std::nullopt);
        EXPECT_EQ(e->enemyLv, c.lv);
        EXPECT_EQ(e->enemyInfo.enemy_id, rec.enemy_id);
        EXPECT_EQ(e->charaHealth()->Life(), c.life);
        EXPECT_EQ(e->charaHealth()->LifeMax(), c.life);
        EXPECT_EQ(e->baseAttackPow(), c.attack);
        EXPECT_FLOAT_EQ(e->moveSpeed(), c.moveSpeed);
        EXPECT_EQ(e->dropReward, RewardInfo::CreteCoinReward(c.coin));
        // Each case builds its body at the same place, so the last one is removed at once rather
        // than left standing for the next.
        DestroyImmediate(e->gameObject());
    }
}

// The optional reward takes precedence over the record's coin amount; the other setups pass
// nullopt and so get coins.
TEST_F(EnemyBodyTest, AGivenRewardReplacesTheCoins) {
    EnemyAction* e = MakeEnemy("enemy_slime", 0);
    RewardInfo item;
    item.item_id = 101;
    item.item_count = 2;
    e->SetupEnemy(nullptr, Record("enemy_slime"), 3, item);
    EXPECT_EQ(e->dropReward, item);
}

// The whole table loads, and every template is an enemy-side body with its parts.
TEST_F(EnemyBodyTest, EveryEnemyOfTheTableHasACompleteTemplate) {
    const std::vector<DBMEnemy> records = Records();
    ASSERT_EQ(records.size(), 27u);
    EnemyTemplateTable table;
    ASSERT_NO_THROW(table.Build(records));
    EXPECT_EQ(table.size(), 27u);
    for (const DBMEnemy& rec : records) {
        SCOPED_TRACE(*rec.asset_name);
        GameObject* g = Instantiate(*table.Find(rec.enemy_id), block);
        auto* e = g->GetComponent<EnemyAction>();
        ASSERT_NE(e, nullptr);
        ASSERT_NE(e->charaHealth(), nullptr);
        EXPECT_EQ(e->charaHealth()->belong(), CharaHealth::Belong::EnemySide);
        EXPECT_EQ(e->charaHealth()->TimeNoDamage, 0.0f);
        // The boss flag must agree with the id range: ids from 200 up are bosses.
        EXPECT_EQ(e->charaHealth()->IsBoss, rec.enemy_id >= 200);
        ASSERT_NE(e->charaPhysics(), nullptr);
        EXPECT_GT(e->charaPhysics()->physCollideSize().y, 0.0f);
        ASSERT_NE(e->charaAnim(), nullptr);
        ASSERT_NE(e->charaAnim()->charaAnimator(), nullptr);
        EXPECT_FALSE(e->charaAnim()->isRight);
        EXPECT_NE(e->charaCollider(), nullptr);
        // The bone breaker is optional, so its bones are checked just on the templates that have
        // one.
        if (BoneBreaker* bb = e->boneBreaker()) {
            ASSERT_NE(bb->rootBone(), nullptr);
            EXPECT_GE(bb->rootBone()->childCount(), 2) << "a ragdoll needs pieces";
        }
        DestroyImmediate(g);
    }
}

// The good slime record comes first, so one template has already loaded when the second fails.
// That makes the size check below meaningful: the slime must be dropped again too.
TEST_F(EnemyBodyTest, AnUnloadableTemplateFailsTheTableBuildWithItsPath) {
    std::vector<DBMEnemy> records{Record("enemy_slime")};
    DBMEnemy broken = Record("enemy_bat");
    broken.asset_name = "enemy_missing";
    records.push_back(broken);
    EnemyTemplateTable table;
    try {
        table.Build(records);
        FAIL() << "expected the build to fail";
    } catch (const EnemyTemplateError& ex) {
        EXPECT_NE(std::string(ex.what()).find("Prefabs/Enemies/enemy_missing"), std::string::npos) << ex.what();
    }
    EXPECT_EQ(table.size(), 0u) << "a failed build leaves no half table";

    // A record without an asset name must raise the same error type as a template that can't be
    // loaded.
    DBMEnemy nameless = Record("enemy_bat");
    nameless.asset_name.reset();
    EXPECT_THROW(table.Build({nameless}), EnemyTemplateError);
}

// Stands in for a real behaviour and logs the hooks in call order. The step check inside Action
// ties it to the 1/60 s step.
struct CountingAI : EnemyAI {
    std::vector<std::string> calls;
    int actions = 0;
    void OnSetup(EnemyAction&) override { calls.push_back("setup"); }
    void InitAI(EnemyAction&) override { calls.push_back("init"); }
    void Action(EnemyAction&, float dt) override {
        ++actions;
        EXPECT_FLOAT_EQ(dt, 1.0f / 60.0f);
    }
};

TEST_F(EnemyBodyTest, TheBehaviourIsSetUpThenInitialisedThenStepsUnlessThePlayerIsPaused) {
    SpawnPlayer(-10, /*pause=*/false);
    player->IsPause = false;
    EnemyAction* e = MakeEnemy("enemy_slime", 0);
    auto* ai = e->gameObject()->AddComponent<CountingAI>();
    // Assigned before SetupEnemy, so that the setup hook reaches this behaviour and is logged
    // first.
    e->m_EnemyAI = ai;
    e->SetupEnemy(player, Record("enemy_slime"), 1, std::nullopt);
    Frames(10);
    ASSERT_GE(ai->calls.size(), 2u);
    EXPECT_EQ(ai->calls[0], "setup");
    EXPECT_EQ(ai->calls[1], "init");
    // Ten frames give exactly ten actions, so setup and initialisation use up no frame of their
    // own.
    EXPECT_EQ(ai->actions, 10);
    player->IsPause = true;
    Frames(10);
    EXPECT_EQ(ai->actions, 10);
}

TEST_F(EnemyBodyTest, WithoutABoneBreakerTheEnemyVanishesAFifthOfASecondAfterDeath) {
    EnemyAction* e = MakeEnemy("enemy_slime", 0);
    ASSERT_EQ(e->boneBreaker(), nullptr);
    e->SetupEnemy(nullptr, Record("enemy_slime"), 1, std::nullopt);
    int dying = 0;
    e->onEnemyDying = [&](EnemyAction& who) {
        ++dying;
        EXPECT_EQ(&who, e);
    };
    Frames(2);
    // The handle turns false once the object is destroyed, whereas the raw pointer e would dangle
    // after the removal.
    Handle<GameObject> obj = e->gameObject();
    // The slime has 20 life at level 1, so 5 damage leaves 15 and must not report a death; the
    // next 100 kills it.
    e->charaHealth()->HitDamage(5);
    EXPECT_EQ(dying, 0);
    e->charaHealth()->HitDamage(100);
    EXPECT_EQ(dying, 1);
    EXPECT_FALSE(e->charaPhysics()->IsPhysics());
    e->charaHealth()->HitDamage(100);
    EXPECT_EQ(dying, 1) << "the death runs once";
    Frames(5);
    EXPECT_TRUE(obj);
    Frames(3);
    EXPECT_FALSE(obj);
}

TEST_F(EnemyBodyTest, WithABoneBreakerThePiecesLieFiveSecondsAndPausingStopsTheTimer) {
    EnemyAction* e = MakeEnemy("enemy_boar", 2, 0);
    ASSERT_NE(e->boneBreaker(), nullptr);
    e->SetupEnemy(nullptr, Record("enemy_boar"), 1, std::nullopt);
    Frames(2);
    Handle<GameObject> obj = e->gameObject();
    Transform* head = e->transform()->Find("Model/Head");
    ASSERT_NE(head, nullptr);
    // More than the 454 life a boar has even at level 12, so one hit is enough.
    e->charaHealth()->HitDamage(1000);
    EXPECT_FLOAT_EQ(e->transform()->localPosition().z, EnemyAction::DyingLocalZ);
    // Dying moves the body in depth alone; x keeps the 2 it was placed at.
    EXPECT_FLOAT_EQ(e->transform()->localPosition().x, 2.0f);
    EXPECT_NE(head->gameObject()->GetComponent<Rigidbody2D>(), nullptr) << "the head flies off";
    Run(2.0f);
    Time::SetTimeScale(0.0f);
    Run(10.0f);
    EXPECT_TRUE(obj) << "a paused game keeps the pieces";
    Time::SetTimeScale(1.0f);
    // Two seconds ran before the pause, so this reaches 4.9 s of scaled time and the next 0.2 s
    // passes the five-second mark. The ten paused seconds add nothing.
    Run(2.9f);
    EXPECT_TRUE(obj);
    Run(0.2f);
    EXPECT_FALSE(obj);
}

}  // namespace
}  // namespace enemy_test
