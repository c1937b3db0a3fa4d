/*
 * Declares the rows for items and for material sets, with a table cache over each. An item answers
 * questions about its handling from its item_kind alone, while a material set is not a record of
 * its own but the group of rows sharing a material_id. OnAfterImport builds those groups and
 * FindByMaterialId reads them, so a lookup before the import finds nothing.
 */
#pragma once
// Master records of the items and the enhancement material sets.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "datastore/cache_master.h"
#include "datastore/group_index.h"
#include "datastore/master_keys.h"

// One item kind.
struct DBMItem {
    // A new kind is neither consumed directly nor multiplied until it is added to the predicates
    // below; CraftRecipe, for one, answers false to all three.
    enum class ItemKind : int32_t { None = 0, Material = 1, LifeCure = 2, StaminaCure = 3, LootBoxKey = 4, CraftRecipe = 5 };

    int32_t item_id = 0;
    int32_t item_kind = 0;
    std::optional<std::string> name_key;
    std::optional<std::string> icon_key;
    int32_t value = 0;

    int32_t ToKey() const { return item_id; }
    bool IsEqualKey(int32_t key) const { return item_id == key; }

    bool IsMaterial() const { return item_kind == static_cast<int32_t>(ItemKind::Material); }
    // Used up the moment it is obtained.
    bool IsDirectConsume() const {
        // These two kinds are absent from IsApplyExRewardRate, so no item is both used up at once
        // and multiplied.
        return item_kind == static_cast<int32_t>(ItemKind::LifeCure) || item_kind == static_cast<int32_t>(ItemKind::StaminaCure);
    }
    // Its count is multiplied by the extra reward rate.
    bool IsApplyExRewardRate() const {
        return item_kind == static_cast<int32_t>(ItemKind::Material) || item_kind == static_cast<int32_t>(ItemKind::LootBoxKey);
    }
    ItemKind itemKind() const { return static_cast<ItemKind>(item_kind); }

    static constexpr auto JsonFields() {
        return std::make_tuple(JSON_FIELD(DBMItem, item_id),
                               JSON_FIELD(DBMItem, item_kind),
                               JSON_FIELD(DBMItem, name_key),
                               JSON_FIELD(DBMItem, icon_key),
                               JSON_FIELD(DBMItem, value));
    }
};

// One item of an enhancement material set.
struct DBMMaterial {
    int32_t material_id = 0;
    int32_t item_id = 0;
    int32_t item_count = 0;

    // An item can appear once per set under this key: set 7 with items 101 and 102 is two rows,
    // {7, 101} and {7, 102}, and a larger need goes into item_count.
    KeyDBMMaterial ToKey() const { return KeyDBMMaterial{material_id, item_id}; }
    bool IsEqualKey(const KeyDBMMaterial& key) const {
        return material_id == key.material_id && item_id == key.item_id;
    }

    static constexpr auto JsonFields() {
        return std::make_tuple(JSON_FIELD(DBMMaterial, material_id),
                               JSON_FIELD(DBMMaterial, item_id),
                               JSON_FIELD(DBMMaterial, item_count));
    }
};

class DBMItemCache : public CacheMaster<int32_t, DBMItem> {
protected:
    std::string TableFileName() const override { return "dbm_item"; }
};

class DBMMaterialCache : public CacheMaster<KeyDBMMaterial, DBMMaterial> {
public:
    // The set's rows by item_id; empty when the set has none.
    std::optional<std::vector<DBMMaterial>> FindByMaterialId(int32_t materialId) const {
        return FindGroup(m_KVMaterials, materialId);
    }

protected:
    void OnAfterImport() override {
        // Sorts by item_id alone, since order matters only inside a set; material_id is left to
        // the second callback, which picks the group.
        m_KVMaterials = BuildGroupIndex(
            m_Records, [](const DBMMaterial& a, const DBMMaterial& b) { return a.item_id < b.item_id; },
            [](const DBMMaterial& r) { return r.material_id; });
    }
    GroupIndex<DBMMaterial> m_KVMaterials;
protected:
    std::string TableFileName() const override { return "dbm_material"; }
};
