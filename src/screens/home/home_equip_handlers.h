#pragma once
// The home screen's answers to the equipment popups: enhancement and purge from the detail
// popup, merging, and crafting (starting a craft, choosing its material pieces, cutting its time
// with gems or an advertisement, and collecting it). Each handler changes the records through
// the models, saves once its action is complete, and asks the home screen to refresh everything
// that shows equipment, coins, gems and quests. A popup the scene lacks is skipped, and a model
// error stops its handler before the save, is logged, and leaves every popup usable.
//
// The home presenter owns one HomeEquipHandlers, fills its context and calls Bind() once; the
// object must outlive the bindings (its destructor clears the callbacks it set).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "datastore/dbt_equipment.h"
#include "engine/core/object.h"
#include "models/craft_model.h"
#include "models/equipment_model.h"
#include "screens/popups/equipment/equip_craft_list_popup.h"
#include "screens/popups/equipment/equip_craft_material_popup.h"
#include "screens/popups/equipment/equip_craft_popup.h"
#include "screens/popups/equipment/equip_detail_popup.h"
#include "screens/popups/equipment/equip_merge_popup.h"
#include "screens/popups/equipment/equip_purge_popup.h"

struct HomeEquipContext {
    engine::Handle<EquipDetailPopup> detailPopup;
    engine::Handle<EquipPurgePopup> purgePopup;
    engine::Handle<EquipMergePopup> mergePopup;
    engine::Handle<EquipCraftListPopup> craftListPopup;
    engine::Handle<EquipCraftPopup> craftPopup;
    engine::Handle<EquipCraftMaterialPopup> craftMaterialPopup;
    // Writes the user tables (DBModel::Save when left empty).
    std::function<bool()> save;
    // Refreshes the home view after records changed: equipment slots and inventory (with the
    // finished-craft badge), the home character's equipment and status, coins, gems, skill
    // prices and quest badges.
    std::function<void()> refreshHome;
    // Receives each error text (engine::DebugLogError as well when left empty).
    std::function<void(const std::string&)> logError;
};

class HomeEquipHandlers {
public:
    explicit HomeEquipHandlers(HomeEquipContext context);
    ~HomeEquipHandlers();
    HomeEquipHandlers(const HomeEquipHandlers&) = delete;
    HomeEquipHandlers& operator=(const HomeEquipHandlers&) = delete;

    // Assigns the popups' events (each popup only when present).
    void Bind();

    void OnEnhance(const DBTEquipment& equipment);
    // Opens the purge popup with the refund; the piece is purged only when it closes with Decide.
    void OnPurge(const DBTEquipment& equipment);
    // Merges the merge popup's current main and partner picks.
    void OnMerge();
    void OnSelectCraft(const CraftInfo& info);
    void OnCraft(const std::vector<int64_t>& uids, const CraftInfo& info);
    void OnSelectMaterial(int64_t uid, int32_t equipId, int32_t rarity, EquipCraftPopup::OnAnswer answer);
    void OnTimeReduction(const CraftInfo& info, EquipCraftPanel::PayType payType);
    void OnCompleteCraft(const CraftInfo& info);

    // Pieces that may fill a craft slot: owned pieces of `equipId` at `rarity` or above that are
    // not equipped and not already placed in another slot (`placed`, without the slot's own
    // piece `currentUid`).
    static std::vector<EquipInfo> CraftCandidates(int32_t equipId, int32_t rarity, int64_t currentUid,
                                                  const std::vector<int64_t>& placed);

    const HomeEquipContext& context() const { return m_Ctx; }

private:
    bool Save();
    void Refresh();
    void LogError(const std::string& where, const std::exception& e);
    void LogError(const std::string& text);
    // Finishes a running craft now, paying `gemCost` gems (0: an advertisement paid), saves and
    // refreshes.
    void ReduceCraftTime(const CraftInfo& info, int32_t gemCost);
    void RefreshCraftList();

    HomeEquipContext m_Ctx;
    bool m_Bound = false;
};
