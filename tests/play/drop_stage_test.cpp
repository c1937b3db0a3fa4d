// The stage's reward drops: how coins split into pick-ups, life cures and sacks, where they
// appear; and a whole stage: every enemy killed, every drop collected, the coins collected equal
// to the coins dropped, nothing collected twice.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "enemy_arena.h"
#include "models/enemy_model.h"
#include "play/enemy_spawn.h"
#include "play/enemy_template_table.h"
#include "stage/stage_reward_drop.h"

namespace enemy_test {
namespace {

// Checks how rewards turn into pick-ups, first one DropReward call at a time and then over a whole
// stage. The fixture owns a StageRewardDrop and a dropper transform that marks where drops appear,
// and the pick-ups are expected under the same parent as the dropper. In the stage test, killing
// an enemy fires its dying callback, which makes the drops and books what was dropped. The player
// then visits each drop, and the arena's tally of collections must match those books.
class DropStageTest : public EnemyArena {
protected:
    DropStageTest() {
        drops = GameObject::Create("Stage")->AddComponent<StageRewardDrop>();
        dropper = GameObject::Create("Dropper", block)->transform();
        // The depth of 7 is deliberately not 0, so a pick-up that copied the dropper's z instead
        // of keeping its template's would be noticed.
        dropper->SetLocalPosition({2.5f, 1.5f, 7.0f});
    }
    static std::map<std::string, int> CountByTemplate(const std::vector<DropItem*>& made) {
        std::map<std::string, int> n;
        for (DropItem* d : made) ++n[d->gameObject()->name()];
        return n;
    }
    StageRewardDrop* drops = nullptr;
    Transform* dropper = nullptr;
};

TEST_F(DropStageTest, CoinsSplitIntoLargeAndSmallCoins) {
    struct Case {
        int32_t coin;
        int large, small, smallValue, total;
    };
    // Whole hundreds become large coins, and each full ten of the rest gives one small coin. For
    // 23 that is two small coins sharing 23, or 11.5 each, expected as 12, hence a total of 24.
    // For 199 the rest of 99 gives nine coins of exactly 11.
    const Case cases[] = {
        {250, 2, 5, 10, 250},
        {105, 1, 0, 0, 100},  // the 5 are not dropped
        {23, 0, 2, 12, 24},   // one more than the reward
        {7, 0, 0, 0, 0},      // nothing at all
        {199, 1, 9, 11, 199},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coin);
        const StageRewardDrop::CoinSplit s = StageRewardDrop::SplitCoins(c.coin);
        EXPECT_EQ(s.largeCount, c.large);
        EXPECT_EQ(s.smallCount, c.small);
        // Without small coins their value has no meaning, so the 0 in those rows is not compared.
        if (c.small) {
            EXPECT_EQ(s.smallValue, c.smallValue);
        }
        EXPECT_EQ(s.total(), c.total);

        // The same amount now goes through the real drop, which has to agree with the split. For 7
        // the list is empty, the loop below does not run and the total stays 0.
        const std::vector<DropItem*> made = drops->DropReward(*dropper, RewardInfo::CreteCoinReward(c.coin));
        ASSERT_EQ(made.size(), static_cast<size_t>(c.large + c.small));
        int total = 0;
        for (DropItem* d : made) {
            EXPECT_EQ(d->itemType, DropItem::ItemType::Coin);
            EXPECT_EQ(d->rewardInfo.kind(), RewardInfo::Kind::Coin);
            total += d->rewardInfo.coin;
            const bool large = d->gameObject()->name() == "drop_coin_l";
            EXPECT_EQ(d->rewardInfo.coin, large ? 100 : c.smallValue);
            EXPECT_EQ(d->transform()->parent(), block);
            EXPECT_FLOAT_EQ(d->transform()->localPosition().x, 2.5f);
            EXPECT_FLOAT_EQ(d->transform()->localPosition().y, 1.5f);
            EXPECT_FLOAT_EQ(d->transform()->localPosition().z, 0.0f) << "the template's own depth";
            DestroyImmediate(d->gameObject());
        }
        EXPECT_EQ(total, c.total);
    }
}

// A cure's value differs by item, 30 for id 201 and 60 for 202, while a sack's value stays 0
// because its content is in the reward itself.
TEST_F(DropStageTest, ListedLifeCuresBecomeTheirPickUpAndEverythingElseASack) {
    RewardInfo small;
    small.item_id = 201;
    small.item_count = 1;
    RewardInfo large = small;
    large.item_id = 202;
    RewardInfo material;
    material.item_id = 101;
    material.item_count = 2;
    RewardInfo equip;
    equip.equip_id = 1301;
    RewardInfo gems;
    gems.vmoney = 5;

    struct Case {
        const char* name;
        RewardInfo reward;
        std::string want;
        DropItem::ItemType type;
        int32_t value;
    };
    const Case cases[] = {
        {"small potion", small, "drop_potion_s", DropItem::ItemType::LifeCure, 30},
        {"large potion", large, "drop_potion_l", DropItem::ItemType::LifeCure, 60},
        {"material", material, "drop_sack", DropItem::ItemType::Treasure, 0},
        {"equipment", equip, "drop_sack", DropItem::ItemType::Treasure, 0},
        {"gems", gems, "drop_sack", DropItem::ItemType::Treasure, 0},
        {"empty reward", RewardInfo{}, "drop_sack", DropItem::ItemType::Treasure, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<DropItem*> made = drops->DropReward(*dropper, c.reward);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->gameObject()->name(), c.want);
        EXPECT_EQ(made[0]->itemType, c.type);
        EXPECT_EQ(made[0]->itemValue, c.value);
        EXPECT_EQ(made[0]->rewardInfo, c.reward) << "a sack carries the whole reward";
        DestroyImmediate(made[0]->gameObject());
    }
    // A listed id whose master record is not a life cure, or one not listed, is a sack.
    drops->m_LifeCureItemIds = {101, 202};
    EXPECT_EQ(drops->DropReward(*dropper, material)[0]->gameObject()->name(), "drop_sack");
    EXPECT_EQ(drops->DropReward(*dropper, small)[0]->gameObject()->name(), "drop_sack");
    EXPECT_EQ(drops->DropReward(*dropper, large)[0]->gameObject()->name(), "drop_potion_l");
}

TEST_F(DropStageTest, AMissingPickUpTemplateNamesItsPath) {
    drops->dropSackBase = "Prefabs/Items/drop_none";
    try {
        // An empty reward becomes a sack, so this call needs the template path replaced above.
        // FAIL is reached only if nothing was thrown.
        drops->DropReward(*dropper, RewardInfo{});
        FAIL();
    } catch (const std::exception& ex) {
        EXPECT_NE(std::string(ex.what()).find("Prefabs/Items/drop_none"), std::string::npos) << ex.what();
    }
}

// A stage with one spawn point per enemy of the table, each enemy at a level of its areas, the
// drops rolled from the real drop rows. Every enemy is killed, the player then visits every drop.
TEST_F(DropStageTest, KillEveryEnemyAndCollectEveryDrop) {
    // The spawn points start at x 0 and go right, so at -10 the player is away from all of them
    // while the enemies die.
    SpawnPlayer(-10);
    drops->m_Player = player;
    const std::vector<DBMEnemy> records = Records();
    EnemyTemplateTable table;
    table.Build(records);

    std::vector<DropItem*> dropped;
    // Rewarded and dropped coins are summed apart, because splitting can lose or add a few.
    int64_t coinsDropped = 0;
    int64_t coinsRewarded = 0;
    std::vector<RewardInfo> itemsDropped;
    std::vector<EnemyAction*> enemies;
    std::set<EnemyAction*> died;
    for (size_t i = 0; i < records.size(); ++i) {
        const DBMEnemy& rec = records[i];
        GameObject* g = GameObject::Create("Spawn", block);
        g->transform()->SetLocalPosition({3.0f * static_cast<float>(i), 0, 0});
        auto* spawn = g->AddComponent<EnemySpawn>();
        // The callback captures the test's locals by reference and runs inside HitDamage, so the
        // books are complete as soon as the killing loop ends.
        spawn->onEnemyDying = [&](CharaCore& c) {
            auto& e = static_cast<EnemyAction&>(c);
            EXPECT_TRUE(died.insert(&e).second) << "one death per enemy";
            if (e.dropReward.kind() == RewardInfo::Kind::Coin) {
                coinsRewarded += e.dropReward.coin;
            }
            for (DropItem* d : drops->DropEnemyKillReward(e)) {
                dropped.push_back(d);
                if (d->itemType == DropItem::ItemType::Coin) coinsDropped += d->rewardInfo.coin;
                if (d->itemType == DropItem::ItemType::Treasure) itemsDropped.push_back(d->rewardInfo);
            }
        };
        // Levels cycle from 1 to 12: index 0 gives 1, index 11 gives 12 and index 12 starts again
        // at 1.
        const int32_t lv = 1 + static_cast<int32_t>(i % 12);
        // An enemy may have no drop rows at this level, in which case a null pointer is passed.
        // The pointer refers to this local, which ends with the loop pass.
        const auto rows = EnemyModel::Instance().GetMasterEnemyDrop(rec.enemy_id, lv);
        CharaCore* made = spawn->SetEnemy(player, table.Find(rec.enemy_id)->path(), rec, lv, rows ? &*rows : nullptr);
        ASSERT_NE(made, nullptr);
        enemies.push_back(static_cast<EnemyAction*>(made));
    }
    Run(0.5f);
    // Damage equal to the remaining life kills in one hit. No frame runs before the count below,
    // so each death has to be reported at once.
    for (EnemyAction* e : enemies) e->charaHealth()->HitDamage(e->charaHealth()->Life());
    EXPECT_EQ(died.size(), records.size());
    ASSERT_FALSE(dropped.empty());
    EXPECT_GT(coinsDropped, 0);
    // Rounding adds less than one coin per small coin, and a reward has at most nine of those, so
    // 9 per enemy is an upper limit. There is no matching lower limit because a rest below ten is
    // dropped from the sum.
    EXPECT_LE(coinsDropped, coinsRewarded + 9 * static_cast<int64_t>(records.size()));

    // Handles run parallel to the raw pointers and turn false once the object is destroyed, which
    // a raw pointer cannot show.
    std::vector<Handle<GameObject>> dropObjects;
    for (DropItem* d : dropped) dropObjects.emplace_back(d->gameObject());
    // Long enough for both delays to pass, the coin's 0.5 s and the longer one of a life cure.
    Run(1.0f);
    // Visit every drop still lying about until all are collected.
    for (int round = 0; round < 3; ++round) {
        for (size_t i = 0; i < dropped.size(); ++i) {
            // The handle is tested first, since the pointer may be read only while the object
            // exists.
            if (!dropObjects[i] || dropped[i]->IsObtained) continue;
            const Vector3 at = dropped[i]->transform()->position();
            // The player is put 0.2 below the drop but never under the floor: a drop at 1.0 gives
            // 0.8, one at 0.1 gives 0.
            MovePlayer(at.x, std::max(0.0f, at.y - 0.2f));
            for (int f = 0; f < 90 && !dropped[i]->IsObtained; ++f) Frame();
        }
    }
    for (size_t i = 0; i < dropped.size(); ++i) {
        // Collected pick-ups vanish after five seconds, so the visits have to end before the first
        // one collected is gone.
        ASSERT_TRUE(dropObjects[i]);
        EXPECT_TRUE(dropped[i]->IsObtained) << dropped[i]->gameObject()->name() << " #" << i;
    }
    // This count covers all kinds; life cures appear in neither the coin sum nor the loot compared
    // below.
    EXPECT_EQ(tally->got.size(), dropped.size());
    for (const auto& [item, n] : tally->times) EXPECT_EQ(n, 1) << "collected twice";
    EXPECT_EQ(tally->coins, coinsDropped);
    EXPECT_EQ(tally->loot.size(), itemsDropped.size());
    // Six seconds outlast the five that a collected pick-up remains, and the removal must not add
    // another collection.
    Run(6.0f);
    for (const auto& h : dropObjects) EXPECT_FALSE(h) << "collected pick-ups are removed";
    EXPECT_EQ(tally->got.size(), dropped.size());
}

}  // namespace
}  // namespace enemy_test
