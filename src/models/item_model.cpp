/*
 * Reads and changes the player's item counts and filters the item master table. AddItem and
 * ConsumeItem are the two writers; both read a row, compute the new count and store it with
 * Upsert. A row used up to 0 is kept, so having a row does not mean holding the item, and
 * questions about possession must look at the count.
 */
#include "models/item_model.h"

#include <algorithm>

#include "datastore/db_model.h"
#include "models/null_reference_error.h"

namespace {

DBMItemCache& MasterItems() { return DBModel::Instance().dbMItemCache(); }

// Every master item, or none when the table was never imported.
std::vector<DBMItem> AllMasterItems() {
    if (!MasterItems().IsMaster()) return {};
    return MasterItems().GetAllRecords();
}

void SortById(std::vector<DBMItem>& list) {
    std::stable_sort(list.begin(), list.end(), [](const DBMItem& a, const DBMItem& b) { return a.item_id < b.item_id; });
}

}  // namespace

DBTItemCache& ItemModel::m_DBTItemCache() const { return DBModel::Instance().dbTItemCache(); }

std::optional<DBMItem> ItemModel::GetMasterItem(int32_t item_id) const { return MasterItems().Find(item_id); }

std::vector<DBMItem> ItemModel::GetMasterItems(int32_t itemKind) const {
    std::vector<DBMItem> all = AllMasterItems();
    // Kind 0 returns before the sort, which is why the full list keeps table order while a
    // filtered one is ordered by id.
    if (itemKind == 0) return all;
    std::vector<DBMItem> list;
    for (auto& r : all)
        if (r.item_kind == itemKind) list.push_back(std::move(r));
    SortById(list);
    return list;
}

std::vector<DBMItem> ItemModel::GetMasterKeyItems() const {
    return GetMasterItems(static_cast<int32_t>(DBMItem::ItemKind::CraftRecipe));
}

std::optional<DBTItem> ItemModel::GetItem(int32_t itemId) const { return m_DBTItemCache().Find(itemId); }

std::vector<DBTItem> ItemModel::GetItems() const { return m_DBTItemCache().GetAllRecords(); }

std::map<int32_t, DBTItem> ItemModel::GetItemKeyValue() const {
    std::map<int32_t, DBTItem> map;
    // Keyed by item id; emplace keeps the first row if an id were to occur twice.
    for (auto& r : GetItems()) map.emplace(r.item_id, r);
    return map;
}

std::vector<DBTItem> ItemModel::GetHasKeyItems() const {
    std::vector<DBTItem> list;
    for (auto& r : GetItems()) {
        // Rows emptied by ConsumeItem are still in the table and must be passed over.
        if (r.count < 1) continue;
        auto m = GetMasterItem(r.item_id);
        if (m && m->itemKind() == DBMItem::ItemKind::CraftRecipe) list.push_back(r);
    }
    std::stable_sort(list.begin(), list.end(), [](const DBTItem& a, const DBTItem& b) { return a.item_id < b.item_id; });
    return list;
}

// Without a row the answer is false even for a count of 0.
bool ItemModel::HasItem(int32_t item_id, int32_t count) const {
    auto r = GetItem(item_id);
    return r && r->count >= count;
}

void ItemModel::AddItem(int32_t item_id, int32_t count) {
    // Tested before the master lookup, so adding 0 of an unknown item does nothing and does not
    // raise.
    if (count <= 0) return;
    if (!GetMasterItem(item_id)) throw NullReferenceError("m_item not found");
    // The first gain of an item starts from a fresh row with count 0.
    DBTItem row = GetItem(item_id).value_or(DBTItem(item_id, 0));
    // Counts are 32-bit; a sum beyond that keeps the largest count.
    const int64_t sum = int64_t{row.count} + count;
    row.count = sum > 2147483647 ? 2147483647 : static_cast<int32_t>(sum);
    m_DBTItemCache().Upsert(row);
}

void ItemModel::ConsumeItem(int32_t item_id, int32_t count) {
    auto row = GetItem(item_id);
    // This test precedes the one for counts of 0 or less, so taking 0 of an item that has no row
    // still raises.
    if (!row || row->count < count) throw NullReferenceError("t_item not found");
    // A negative count would add items; taking nothing is the sound reading.
    if (count <= 0) return;
    // Cannot go below 0, since the count taken is positive here and no larger than the count held.
    row->count -= count;
    m_DBTItemCache().Upsert(*row);
}
