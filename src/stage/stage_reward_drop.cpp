/*
 * Turns a reward into pick-ups placed as siblings of whatever dropped them. DropReward takes one
 * of three paths: coins go through SplitCoins, a life-cure match gives a single pick-up, and the
 * rest goes into one sack. AddDropItem builds the object on each path, and its caller then sets
 * the contents.
 */
#include "stage/stage_reward_drop.h"

#include <cmath>

#include "datastore/dbm_item.h"
#include "engine/core/template.h"
#include "models/item_model.h"
#include "play/drop_item.h"
#include "play/enemy_action.h"
#include "play/player_action.h"

ENGINE_REGISTER_COMPONENT(StageRewardDrop);

void StageRewardDrop::DeclareFields(engine::FieldList& f) {
    f.Add("dropCoinBase", &StageRewardDrop::dropCoinBase);
    f.Add("dropCoinLBase", &StageRewardDrop::dropCoinLBase);
    f.Add("dropSackBase", &StageRewardDrop::dropSackBase);
    f.Add("m_LifeCureItemIds", &StageRewardDrop::m_LifeCureItemIds);
    f.Add("dropLifeCureBase", &StageRewardDrop::dropLifeCureBase);
    f.Add("m_Player", &StageRewardDrop::m_Player);
}

StageRewardDrop::CoinSplit StageRewardDrop::SplitCoins(int32_t coin) {
    CoinSplit s;
    if (coin <= 0) return s;
    s.largeCount = coin / DropItem::LargeCoin;
    const int32_t rest = coin % DropItem::LargeCoin;
    const int32_t tens = rest / DropItem::SmallCoin;
    if (tens >= 1) {
        s.smallCount = tens;
        // For 247 coins there are 2 large and 4 small; the 7 units left are shared as ceil(7 / 4)
        // = 2, so each small coin is worth 12 and the total is 248. Rounding up means a drop can
        // exceed the reward slightly.
        const float share = std::ceil(static_cast<float>(rest % DropItem::SmallCoin) / static_cast<float>(tens));
        s.smallValue = DropItem::SmallCoin + static_cast<int32_t>(share);
    }
    return s;
}

std::vector<DropItem*> StageRewardDrop::DropEnemyKillReward(EnemyAction& enemy) {
    return DropReward(*enemy.transform(), enemy.dropReward);
}

std::vector<DropItem*> StageRewardDrop::DropReward(engine::Transform& tfDrop, const RewardInfo& reward) {
    std::vector<DropItem*> made;
    PlayerAction* player = m_Player.get();
    if (reward.kind() == RewardInfo::Kind::Coin) {
        const CoinSplit split = SplitCoins(reward.coin);
        for (int32_t i = 0; i < split.largeCount; ++i) {
            DropItem* d = AddDropItem(tfDrop, dropCoinLBase);
            d->SetDropCoin(DropItem::LargeCoin, player);
            made.push_back(d);
        }
        for (int32_t i = 0; i < split.smallCount; ++i) {
            DropItem* d = AddDropItem(tfDrop, dropCoinBase);
            d->SetDropCoin(split.smallValue, player);
            made.push_back(d);
        }
        return made;
    }
    // Null covers both an unlisted item and a listed one whose master row does not fit, so such a
    // reward still drops as a sack.
    if (DropItem* cure = AddDroItemCheckLifeCure(tfDrop, reward)) {
        made.push_back(cure);
        return made;
    }
    DropItem* sack = AddDropItem(tfDrop, dropSackBase);
    sack->SetDropInfo(reward, player);
    made.push_back(sack);
    return made;
}

DropItem* StageRewardDrop::AddDropItem(engine::Transform& tfDrop, const std::string& templatePath) {
    auto tmpl = engine::Template::Load(templatePath);
    // Sharing the dropper's parent makes its local x and y valid for the pick-up, and keeps the
    // pick-up from being a child of the dropper.
    engine::GameObject* g = engine::Instantiate(*tmpl, tfDrop.parent());
    DropItem* item = g->GetComponent<DropItem>();
    if (!item) {
        engine::DestroyImmediate(g);
        throw engine::TemplateError(templatePath + ": the pick-up template has no DropItem on its root");
    }
    const engine::Vector3 at = tfDrop.localPosition();
    const float z = g->transform()->localPosition().z;
    g->transform()->SetLocalPosition({at.x, at.y, z});
    g->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    return item;
}

DropItem* StageRewardDrop::AddDroItemCheckLifeCure(engine::Transform& tfDrop, const RewardInfo& reward) {
    if (reward.kind() != RewardInfo::Kind::Item || m_LifeCureItemIds.empty() || dropLifeCureBase.empty()) return nullptr;
    // The two lists are paired by index, so the shorter one sets the end; an id without a template
    // is treated as unlisted.
    for (size_t i = 0; i < m_LifeCureItemIds.size() && i < dropLifeCureBase.size(); ++i) {
        if (m_LifeCureItemIds[i] != reward.item_id) continue;
        const std::optional<DBMItem> master = ItemModel::Instance().GetMasterItem(reward.item_id);
        // The first matching id decides: if its master row is missing or of another kind, later
        // entries are not tried.
        if (!master || master->itemKind() != DBMItem::ItemKind::LifeCure) return nullptr;
        DropItem* d = AddDropItem(tfDrop, dropLifeCureBase[i]);
        d->SetDropInfoLifeCure(reward, master->value, m_Player.get());
        return d;
    }
    return nullptr;
}
