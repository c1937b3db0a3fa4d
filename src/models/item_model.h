#pragma once
// The player's item counts and questions about the item master table. Changes
// the user tables in memory only; the caller saves.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "datastore/dbm_item.h"
#include "datastore/dbt_item.h"
#include "shell/singleton_base.h"

class ItemModel : public SingletonBase<ItemModel> {
public:
    std::optional<DBMItem> GetMasterItem(int32_t item_id) const;
    // Kind 0: every master item in table order; otherwise that kind by item_id.
    std::vector<DBMItem> GetMasterItems(int32_t itemKind) const;
    // The craft recipes by item_id.
    std::vector<DBMItem> GetMasterKeyItems() const;

    std::optional<DBTItem> GetItem(int32_t itemId) const;
    // Every user row in table order.
    std::vector<DBTItem> GetItems() const;
    std::map<int32_t, DBTItem> GetItemKeyValue() const;
    // The recipes the player holds (count 1 or more), by item_id.
    std::vector<DBTItem> GetHasKeyItems() const;
    bool HasItem(int32_t item_id, int32_t count) const;

    // Adds `count` (nothing for 0 or less); NullReferenceError "m_item not found"
    // when the item has no master record.
    void AddItem(int32_t item_id, int32_t count);
    // Takes `count`; NullReferenceError "t_item not found" (and nothing changed)
    // when the player holds fewer. A row that reaches 0 stays.
    void ConsumeItem(int32_t item_id, int32_t count);

private:
    friend class SingletonBase<ItemModel>;
    ItemModel() = default;
    // The user item table of the data store (looked up at each use, so the model
    // never holds on to a cache that was replaced).
    DBTItemCache& m_DBTItemCache() const;
};
