// The spawn point: the drop roll on the shared stream, creation and placement of the enemy, the
// SpawnInfinity kind, and the death report.
#include <gtest/gtest.h>

#include <optional>

#include "enemy_arena.h"
#include "play/enemy_spawn.h"
#include "stage/stage_error.h"

namespace enemy_test {
namespace {

// Checks how a spawn point turns a record and a drop list into a placed enemy, and how that
// enemy's death travels back. PickDorpReward tries the rows in order against the shared random
// stream and returns the winner or nothing; with nothing, the enemy keeps its record's coins.
// SetEnemy uses that roll, creates the enemy beside the point and keeps it in enemyList until it
// dies. The roll is tested by itself first, over many draws, then through the spawn point.
DBMEnemyDrop Row(int32_t rate, int32_t item) {
    DBMEnemyDrop r;
    r.enemy_id = 101;
    r.drop_rate = rate;
    r.item_id = item;
    r.item_count = 1;
    return r;
}

// Shares depend on row order, since a later row gets a turn only when the earlier ones lost. Two
// rows of 50 give 50, then half of the remaining 50 = 25, and leave 25 for no win.
struct RollCase {
    const char* name;
    std::vector<DBMEnemyDrop> rows;
    // Expected share of wins per row (in row order) and of no win, in percent.
    std::vector<double> shares;
    double none;
};

TEST(EnemyDropRollTest, RatesWinInTheirShareOfRollsOnTheSeededSharedStream) {
    const RollCase cases[] = {
        {"always", {Row(100, 1)}, {100}, 0},
        {"above 100 also always", {Row(150, 1), Row(100, 2)}, {100, 0}, 0},
        {"never", {Row(0, 1)}, {0}, 100},
        {"never then always", {Row(0, 1), Row(100, 2)}, {0, 100}, 0},
        {"two halves", {Row(50, 1), Row(50, 2)}, {50, 25}, 25},
        {"no rows", {}, {}, 100},
    };
    constexpr int kRolls = 20000;
    for (const RollCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Seeding per case makes the counts repeatable and independent of the cases before it.
        XORandom::s_Rand().Srand(12345);
        std::vector<int> wins(c.rows.size(), 0);
        int none = 0;
        for (int i = 0; i < kRolls; ++i) {
            const std::optional<RewardInfo> got = EnemySpawn::PickDorpReward(c.rows);
            if (!got) {
                ++none;
                continue;
            }
            // Wins are matched back to rows by item id, so the rows of one case need different
            // ids.
            for (size_t r = 0; r < c.rows.size(); ++r)
                if (got->item_id == c.rows[r].item_id) {
                    ++wins[r];
                    break;
                }
        }
        for (size_t r = 0; r < c.rows.size(); ++r)
            EXPECT_NEAR(100.0 * wins[r] / kRolls, c.shares[r], 1.5) << "row " << r;
        // With 20000 rolls the standard deviation of a 50 percent share is about 0.35 points, so
        // 1.5 leaves ample room for chance yet still tells 25 from 50.
        EXPECT_NEAR(100.0 * none / kRolls, c.none, 1.5);
    }
    // The same seed replays the same rolls: the draws come from the shared stream only.
    const std::vector<DBMEnemyDrop> rows{Row(50, 1), Row(50, 2)};
    std::vector<int> first, second;
    XORandom::s_Rand().Srand(99);
    // A roll without a win is stored as the default reward's item id, so misses take part in the
    // comparison as well.
    for (int i = 0; i < 50; ++i) first.push_back(EnemySpawn::PickDorpReward(rows).value_or(RewardInfo{}).item_id);
    XORandom::s_Rand().Srand(99);
    for (int i = 0; i < 50; ++i) second.push_back(EnemySpawn::PickDorpReward(rows).value_or(RewardInfo{}).item_id);
    EXPECT_EQ(first, second);
}

class EnemySpawnTest : public EnemyArena {
protected:
    EnemySpawn* MakeSpawn(float x, float y, EnemySpawn::SpawnType type = EnemySpawn::SpawnType::SpawnCount) {
        GameObject* g = GameObject::Create("Spawn", block);
        // The depth of 0.5 differs from the template's 0, which lets a test see whether the enemy
        // wrongly took its depth from the spawn point.
        g->transform()->SetLocalPosition({x, y, 0.5f});
        auto* s = g->AddComponent<EnemySpawn>();
        s->m_SpawnType = type;
        return s;
    }
};

TEST_F(EnemySpawnTest, ACountSpawnPointCreatesItsEnemyBesideItselfAndPassesItsDeathOn) {
    // Moving the block off the origin separates local from world positions: the point at local (3,
    // 2) lies at world (13, 5), and the enemy must match it in local terms.
    block->SetPosition({10, 3, 0});
    SpawnPlayer(0);
    EnemySpawn* spawn = MakeSpawn(3, 2);
    std::vector<CharaCore*> dead;
    // Runs inside the HitDamage call below, while the enemy is still listed; by the time that call
    // returns the list must be empty.
    spawn->onEnemyDying = [&](CharaCore& c) {
        dead.push_back(&c);
        EXPECT_EQ(spawn->enemyList().size(), 1u) << "the stage hears of the death before the list drops it";
    };
    const std::vector<DBMEnemyDrop> none;
    CharaCore* made = spawn->SetEnemy(player, "Prefabs/Enemies/enemy_mushroom", Record("enemy_mushroom"), 4, &none);
    auto* enemy = dynamic_cast<EnemyAction*>(made);
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->transform()->parent(), block);
    const Vector3 p = enemy->transform()->localPosition();
    EXPECT_FLOAT_EQ(p.x, 3);
    EXPECT_FLOAT_EQ(p.y, 2);
    EXPECT_FLOAT_EQ(p.z, 0) << "the template's own depth";
    ASSERT_EQ(spawn->enemyList().size(), 1u);
    EXPECT_EQ(spawn->enemyList()[0].get(), enemy);
    EXPECT_EQ(enemy->enemyLv, 4);
    EXPECT_EQ(enemy->charaHealth()->Life(), Record("enemy_mushroom").GetLife(4));
    EXPECT_EQ(enemy->dropReward, RewardInfo::CreteCoinReward(Record("enemy_mushroom").GetCoin(4)))
        << "an empty drop list gives the coins";
    EXPECT_EQ(enemy->player(), player);

    enemy->charaHealth()->HitDamage(100000);
    ASSERT_EQ(dead.size(), 1u);
    EXPECT_EQ(dead[0], enemy);
    EXPECT_TRUE(spawn->enemyList().empty());
}

TEST_F(EnemySpawnTest, TheRolledDropBecomesTheEnemysReward) {
    EnemySpawn* spawn = MakeSpawn(0, 0);
    // A rate of 100 wins on any draw, so this test needs no seed.
    const std::vector<DBMEnemyDrop> rows{Row(100, 201)};
    auto* enemy = dynamic_cast<EnemyAction*>(
        spawn->SetEnemy(nullptr, "Prefabs/Enemies/enemy_slime", Record("enemy_slime"), 1, &rows));
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->dropReward.item_id, 201);
    // Null stands for having no drop list and must end in the same coins as an empty one: 10 for a
    // slime at level 1.
    auto* coins = dynamic_cast<EnemyAction*>(
        MakeSpawn(2, 0)->SetEnemy(nullptr, "Prefabs/Enemies/enemy_slime", Record("enemy_slime"), 1, nullptr));
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->dropReward, RewardInfo::CreteCoinReward(10)) << "no drop list gives the coins";
}

TEST_F(EnemySpawnTest, AnInfinitySpawnPointCreatesNothing) {
    EnemySpawn* spawn = MakeSpawn(0, 0, EnemySpawn::SpawnType::SpawnInfinity);
    // Counted after MakeSpawn, because the spawn point is itself a child of the block.
    const int before = block->childCount();
    EXPECT_EQ(spawn->SetEnemy(nullptr, "Prefabs/Enemies/enemy_slime", Record("enemy_slime"), 1, nullptr), nullptr);
    EXPECT_EQ(block->childCount(), before);
    EXPECT_TRUE(spawn->enemyList().empty());
    EXPECT_EQ(spawn->enemyLv(), 1) << "what it was given is kept";
}

TEST_F(EnemySpawnTest, AMissingOrWrongTemplateThrowsWithItsPath) {
    EnemySpawn* spawn = MakeSpawn(0, 0);
    try {
        spawn->SetEnemy(nullptr, "Prefabs/Enemies/enemy_none", Record("enemy_slime"), 1, nullptr);
        FAIL();
    } catch (const std::exception& ex) {
        EXPECT_NE(std::string(ex.what()).find("Prefabs/Enemies/enemy_none"), std::string::npos) << ex.what();
    }
    // This template does exist, as a pick-up, so the failure comes from its not being an enemy.
    // Neither failed call may leave an entry in the list.
    EXPECT_THROW(spawn->SetEnemy(nullptr, "Prefabs/Items/drop_sack", Record("enemy_slime"), 1, nullptr), StageError);
    EXPECT_TRUE(spawn->enemyList().empty());
}

}  // namespace
}  // namespace enemy_test
