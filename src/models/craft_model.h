#pragma once
// Equipment crafting: recipes unlocked by holding a recipe item, crafts that use
// up equipment pieces and item materials and run for the recipe's time, early
// finishing for gems or an advertisement, and the collection of the new piece.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "datastore/dbm_craft.h"
#include "datastore/dbm_equipment.h"
#include "datastore/dbm_item.h"
#include "datastore/dbt_craft.h"
#include "datastore/dbt_equipment.h"
#include "datastore/dbt_item.h"
#include "shell/singleton_base.h"

// One material of a recipe with how many of it the player has.
struct CraftMaterialInfo {
    enum class Kind : int32_t { None = 0, Item = 1, Equip = 2 };

    DBMCraftMaterial m_craft_material;
    int32_t count = 0;

    Kind kind() const {
        if (m_craft_material.equip_id > 0) return Kind::Equip;
        if (m_craft_material.item_id > 0) return Kind::Item;
        return Kind::None;
    }
    bool HasCraftable() const {
        switch (kind()) {
            case Kind::Equip: return count >= 1;
            case Kind::Item: return count >= m_craft_material.item_count;
            default: return false;
        }
    }
};

// One recipe as the craft list shows it.
struct CraftInfo {
    DBMEquipment m_equip;
    DBMCraft m_craft;
    std::optional<DBMItem> unlock_item;
    bool isUnlocked = false;
    std::vector<CraftMaterialInfo> craftMats;
    std::optional<DBTCraft> equipCraft;

    bool IsCrafted() const { return equipCraft && equipCraft->crafted > 0; }
    bool CanCraftable() const { return isUnlocked; }
    bool HasAllMaterials() const;
    // A running craft whose time is up.
    bool IsGetable() const;
    bool IsCraftingNow() const;

    static CraftInfo CreateWithInfo(const DBMEquipment& equip, const DBMCraft& craft,
                                    const std::optional<DBMItem>& unlockItem, bool _isUnlocked);
};

class CraftModel : public SingletonBase<CraftModel> {
public:
    // One entry per craftable equipment: running crafts first (soonest on top),
    // then unlocked before locked, then by equipment id.
    std::vector<CraftInfo> GetEquipCrafts() const;
    // Uses up the pieces `euids` and the item materials, and starts the recipe's
    // timer. Checks everything first: on an error nothing has changed.
    void StartCraftEquipment(const std::vector<int64_t>& euids, const CraftInfo& craftInfo);
    // Makes a running craft finish now.
    void CompleteCraftTime(int32_t craftId);
    // Collects a finished craft and returns the new piece.
    DBTEquipment CraftEquipment(const CraftInfo& craftInfo);
    // Gems to finish now a craft that ends at craft_ut.
    static int32_t CalcGemCost(int64_t craft_ut);
    // Some craft is ready to collect.
    bool IsExistCrafted() const;

    int64_t NextCraftUt() const { return m_NextCraftUt; }
    int32_t CountCrafted() const { return m_CountCrafted; }
    int32_t CountCrafting() const { return m_CountCrafting; }

protected:
    void OnInit() override;

private:
    friend class SingletonBase<CraftModel>;
    CraftModel() = default;

    void RefreshNowCraftingStats();
    std::optional<DBMCraft> GetMasterCraft(int32_t craftId) const;
    std::vector<CraftMaterialInfo> GetCraftMaterials(int32_t craftId,
                                                     const std::map<int32_t, std::array<int32_t, 6>>& kvEquipCounts,
                                                     const std::map<int32_t, DBTItem>& kvItems) const;
    std::map<int32_t, DBTCraft> GetEquipCraftKeyValue() const;
    std::vector<DBMEquipment> GetCraftableMasterEquips() const;
    static bool IsUnlocedCraft(const DBMCraft& craft, const std::map<int32_t, DBTItem>& kvItems);
    DBTCraft GetPreparedCraft(int32_t craftId) const;
    static int32_t CraftState(const CraftInfo& craft);
    static int64_t CraftUt(const CraftInfo& craft);

    DBTCraftCache& m_DBTCraftCache() const;
    int64_t m_NextCraftUt = 0;
    int32_t m_CountCrafted = 0;
    int32_t m_CountCrafting = 0;
};
