/*
 * Turns a reward into an icon, a count and, for some items, a badge. SetReward tests the kinds in
 * a fixed order and returns at the first match, so one panel shows one kind. Each branch sets the
 * icon before fitting its size and writing the count. The badge goes through a virtual method that
 * does nothing in the plain panel and switches an image in the badge panel.
 */
#include "screens/popups/rewards/reward_panel.h"

#include "datastore/dbm_equipment.h"
#include "engine/core/game_object.h"
#include "models/equipment_model.h"
#include "models/item_model.h"
#include "shell/app_res.h"
#include "shell/res_manager.h"

void RewardPanel::DeclareFields(engine::FieldList& f) {
    IconPanel::DeclareFields(f);
    f.Add("txtCount", &RewardPanel::txtCount);
}

std::string RewardPanel::CountToLabel(int32_t count) {
    if (count <= 1) return "";
    return AppRes::ToFormat(AppRes::Str::x_num, count);
}

void RewardPanel::SetCount(const std::string& text) {
    if (engine::ui::Text* t = txtCount.get()) t->SetText(text);
}

// Takes the size from the sprite, so it must come after SetIconInfo; an image without a sprite
// keeps its size.
void RewardPanel::FitIcon(bool isNativeSize) {
    if (!isNativeSize) return;
    if (engine::ui::Image* img = icon(); img && img->sprite()) img->SetNativeSize();
}

void RewardPanel::SetReward(const RewardInfo& reward, bool isNativeSize, bool showBadge) {
    constexpr int32_t rarityNone = static_cast<int32_t>(DBMEquipment::Rarity::None);
    // Cleared before any early return, so a refilled panel does not keep the last reward's mark.
    SetBadge(false);
    // The order decides for mixed rewards: one with 50 gems and 100 coins shows just the gems.
    if (reward.vmoney > 0) {
        SetIconInfo(ResManager::Instance().GetGemIcon(), rarityNone);
        FitIcon(isNativeSize);
        SetCount(CountToLabel(reward.vmoney));
        return;
    }
    if (reward.item_id > 0) {
        const std::optional<DBMItem> item = ItemModel::Instance().GetMasterItem(reward.item_id);
        if (!item) return;
        SetIconInfo(ResManager::Instance().GetItemIcon(item->icon_key.value_or("")), rarityNone);
        FitIcon(isNativeSize);
        SetCount(CountToLabel(reward.item_count));
        SetBadge(showBadge && item->IsApplyExRewardRate());
        return;
    }
    if (reward.equip_id > 0) {
        const std::optional<DBMEquipment> equip = EquipmentModel::Instance().GetMasterEquipment(reward.equip_id);
        if (!equip) return;
        // The rarity comes from the reward itself, not from the master record that gives the icon.
        SetIconInfo(ResManager::Instance().GetEqupIcon(equip->icon_key.value_or("")), reward.equip_rarity);
        FitIcon(isNativeSize);
        // Equipment has no count, and an earlier reward may have left one in the text.
        SetCount("");
        return;
    }
    if (reward.coin > 0) {
        SetIconInfo(ResManager::Instance().GetCoinIcon(), rarityNone);
        FitIcon(isNativeSize);
        SetCount(CountToLabel(reward.coin));
        return;
    }
    IsVisible(false);
}

void BadgeRewardPanel::DeclareFields(engine::FieldList& f) {
    RewardPanel::DeclareFields(f);
    f.Add("m_BadgeIcon", &BadgeRewardPanel::m_BadgeIcon);
}

void BadgeRewardPanel::SetBadge(bool visible) {
    if (engine::ui::Image* badge = m_BadgeIcon.get()) badge->gameObject()->SetActive(visible);
}

ENGINE_REGISTER_COMPONENT(RewardPanel);
ENGINE_REGISTER_COMPONENT(BadgeRewardPanel);
