/*
 * Defines recipe rows and their material rows, linked by craft_id, with a cache for each. Recipes
 * are keyed by craft_id alone, while a material also needs its detail_no. When the material cache
 * has imported its rows, OnAfterImport groups them by recipe, and FindByEquipCraftId answers from
 * that index.
 */
#pragma once
// Master records of the crafting recipes and their materials.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "datastore/cache_master.h"
#include "datastore/group_index.h"
#include "datastore/master_keys.h"

// One crafting recipe; craft_time is in minutes.
struct DBMCraft {
    int32_t craft_id = 0;
    int32_t unlock_item_id = 0;
    int32_t craft_time = 0;

    int32_t ToKey() const { return craft_id; }
    bool IsEqualKey(int32_t key) const { return craft_id == key; }

    static constexpr auto JsonFields() {
        return std::make_tuple(JSON_FIELD(DBMCraft, craft_id),
                               JSON_FIELD(DBMCraft, unlock_item_id),
                               JSON_FIELD(DBMCraft, craft_time));
    }
};

// One material of a recipe: a piece of equipment at a rarity, or a count of an item.
struct DBMCraftMaterial {
    int32_t craft_id = 0;
    int32_t detail_no = 0;
    int32_t equip_id = 0;
    int32_t equip_rarity = 0;
    int32_t item_id = 0;
    int32_t item_count = 0;

    // detail_no tells the materials of one recipe apart, so it has to be unique within a craft_id
    // but may repeat across recipes.
    KeyDBMCraftMaterial ToKey() const { return KeyDBMCraftMaterial{craft_id, detail_no}; }
    bool IsEqualKey(const KeyDBMCraftMaterial& key) const {
        return craft_id == key.craft_id && detail_no == key.detail_no;
    }
    // Lets a material be handled as a RewardInfo. The two closing zeros stand where DBMAreaDrop
    // passes coin and vmoney, which a material does not have.
    RewardInfo ToRewardInfo() const { return RewardInfo{item_id, item_count, equip_id, equip_rarity, 0, 0}; }

    static constexpr auto JsonFields() {
        return std::make_tuple(JSON_FIELD(DBMCraftMaterial, craft_id),
                               JSON_FIELD(DBMCraftMaterial, detail_no),
                               JSON_FIELD(DBMCraftMaterial, equip_id),
                               JSON_FIELD(DBMCraftMaterial, equip_rarity),
                               JSON_FIELD(DBMCraftMaterial, item_id),
                               JSON_FIELD(DBMCraftMaterial, item_count));
    }
};

class DBMCraftCache : public CacheMaster<int32_t, DBMCraft> {
protected:
    std::string TableFileName() const override { return "dbm_craft"; }
};

class DBMCraftMaterialCache : public CacheMaster<KeyDBMCraftMaterial, DBMCraftMaterial> {
public:
    // The recipe's material rows by detail_no; empty when none.
    std::optional<std::vector<DBMCraftMaterial>> FindByEquipCraftId(int32_t craftId) const { return FindGroup(m_KVEquipCrafts, craftId); }

protected:
    void OnAfterImport() override {
        // Sorts by recipe, then detail_no, and groups on the recipe: rows (2, 1), (1, 2), (1, 1)
        // become group 1 with details 1 and 2, and group 2 with detail 1. The comparator must keep
        // craft_id first to match the grouping key.
        m_KVEquipCrafts = BuildGroupIndex(
            m_Records, [](const DBMCraftMaterial& a, const DBMCraftMaterial& b) { return std::tie(a.craft_id, a.detail_no) < std::tie(b.craft_id, b.detail_no); },
            [](const DBMCraftMaterial& r) { return r.craft_id; });
    }
    GroupIndex<DBMCraftMaterial> m_KVEquipCrafts;
protected:
    std::string TableFileName() const override { return "dbm_craft_material"; }
};
