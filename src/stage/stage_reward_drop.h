#pragma once
// The stage's reward drops: when an enemy dies or a chest opens, the reward becomes pick-ups
// lying where the dropper was. Coins split into large coins (100 each) and small coins (10 plus
// an even share of the units), a listed life-cure item becomes its own pick-up, anything else
// one sack carrying the whole reward. The stage's scene object carries this component with the
// pick-up templates.
#include <cstdint>
#include <string>
#include <vector>

#include "datastore/reward_info.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

class DropItem;
class EnemyAction;
class PlayerAction;

class StageRewardDrop : public engine::Component {
public:
    // Template paths of the pick-ups.
    std::string dropCoinBase = "Prefabs/Items/drop_coin_s";
    std::string dropCoinLBase = "Prefabs/Items/drop_coin_l";
    std::string dropSackBase = "Prefabs/Items/drop_sack";
    std::vector<int32_t> m_LifeCureItemIds{201, 202};
    // One life-cure template per id, at the same index.
    std::vector<std::string> dropLifeCureBase{"Prefabs/Items/drop_potion_s", "Prefabs/Items/drop_potion_l"};
    engine::Handle<PlayerAction> m_Player;

    static void DeclareFields(engine::FieldList& f);

    // One large coin per hundred, then n = tens small coins each worth 10 + ceil(units / n);
    // a remainder below ten with no ten beside it is not dropped.
    struct CoinSplit {
        int32_t largeCount = 0;
        int32_t smallCount = 0;
        int32_t smallValue = 0;
        int32_t total() const { return largeCount * 100 + smallCount * smallValue; }
    };
    static CoinSplit SplitCoins(int32_t coin);

    std::vector<DropItem*> DropEnemyKillReward(EnemyAction& enemy);
    std::vector<DropItem*> DropReward(engine::Transform& tfDrop, const RewardInfo& reward);
    // Instantiates the pick-up beside the dropper: under its parent, at its local x and y and the
    // template's own depth, scale one. Throws engine::TemplateError when the template is missing
    // or its root carries no DropItem.
    DropItem* AddDropItem(engine::Transform& tfDrop, const std::string& templatePath);
    // The life-cure pick-up made for a listed life-cure item, or null.
    DropItem* AddDroItemCheckLifeCure(engine::Transform& tfDrop, const RewardInfo& reward);
};
