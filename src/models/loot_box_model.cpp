/*
 * Joins the master loot boxes with the player's key items and advertisement stamps into one entry
 * per box, and draws a box's content by weight. UpsertAdTime stores the moment of an opening; the
 * next GetLootBoxInfos reads that row back beside the interval that applies, and RestAdTime turns
 * the two into seconds left. Rows live in the DBModel caches, so an entry built before a stamp
 * does not show it.
 */
#include "models/loot_box_model.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "datastore/db_model.h"
#include "models/app_model.h"
#include "shell/app_time.h"
#include "shell/xo_random.h"

namespace {

template <class Cache>
auto MasterRows(const Cache& cache) -> decltype(cache.GetAllRecords()) {
    // While the cache does not report itself as master, callers get an empty list and simply loop
    // over nothing.
    if (!cache.IsMaster()) return {};
    return cache.GetAllRecords();
}

}  // namespace

int32_t LootBoxInfo::RestAdTime() const {
    if (!t_lootbox || t_lootbox->last_ad_ut == 0) return 0;
    // Stamped at 1000 with an interval of 300, the rest is 200 at time 1100; at 1400 it is -100,
    // which the clamp turns into 0.
    const int64_t rest = t_lootbox->last_ad_ut + adInterval - AppTime::UnixTime();
    return static_cast<int32_t>(std::clamp<int64_t>(rest, 0, INT32_MAX));
}

DBTLootBoxCache& LootBoxModel::m_DBTLootBoxCache() const { return DBModel::Instance().dbTLootBoxCache(); }
DBMLootBoxDetailCache& LootBoxModel::m_DBMLootBoxDetaiCache() const {
    return DBModel::Instance().dbMLootBoxDetailCache();
}

void LootBoxModel::OnInit() {
    SingletonBase::OnInit();
}

std::optional<DBMLootBox> LootBoxModel::GetMasterLootBox(int32_t boxId) const {
    return DBModel::Instance().dbMLootBoxCache().Find(boxId);
}

std::vector<DBMLootBox> LootBoxModel::GetMasterLootBoxes() const {
    auto boxes = MasterRows(DBModel::Instance().dbMLootBoxCache());
    std::stable_sort(boxes.begin(), boxes.end(),
                     [](const DBMLootBox& a, const DBMLootBox& b) { return a.loot_box_id < b.loot_box_id; });
    return boxes;
}

std::map<int32_t, DBTLootBox> LootBoxModel::GetLootBoxKeyValue() const {
    std::map<int32_t, DBTLootBox> kv;
    for (const auto& r : m_DBTLootBoxCache().GetAllRecords()) kv.emplace(r.loot_box_id, r);
    return kv;
}

DBTLootBox LootBoxModel::GetPreparedLootBox(int32_t lootBoxId) const {
    if (auto row = m_DBTLootBoxCache().Find(lootBoxId)) return *row;
    // No row is written here; a box never opened for an advertisement gets its first row from the
    // Upsert in UpsertAdTime.
    return DBTLootBox(lootBoxId);
}

std::vector<LootBoxInfo> LootBoxModel::GetLootBoxInfos() const {
    DBModel& db = DBModel::Instance();
    std::map<int32_t, DBMItem> keyItems;  // by the box id in the item's value
    for (const auto& item : MasterRows(db.dbMItemCache())) {
        if (item.itemKind() != DBMItem::ItemKind::LootBoxKey) continue;
        // emplace refuses a second item with the same value, which is how a duplicate key is
        // noticed.
        if (!keyItems.emplace(item.value, item).second)
            throw std::runtime_error("two key items open loot box " + std::to_string(item.value));
    }
    std::map<int32_t, DBTItem> userItems;
    for (const auto& r : db.dbTItemCache().GetAllRecords()) userItems.emplace(r.item_id, r);
    const auto boxRows = GetLootBoxKeyValue();
    const AppModel& app = AppModel::Instance();
    const auto& lootBoxAds = app.LootBoxAds();

    std::vector<LootBoxInfo> list;
    for (const auto& box : GetMasterLootBoxes()) {
        LootBoxInfo info;
        info.lootBox = box;
        if (auto k = keyItems.find(box.loot_box_id); k != keyItems.end()) {
            info.keyItem = k->second;
            if (auto u = userItems.find(k->second.item_id); u != userItems.end()) info.userItem = u->second;
        }
        if (auto t = boxRows.find(box.loot_box_id); t != boxRows.end()) info.t_lootbox = t->second;
        // The common interval goes in first and a setting for this very box then replaces it, so a
        // box without its own setting keeps the common one.
        info.adInterval = app.LootBoxInterval();
        if (lootBoxAds) {
            if (auto a = lootBoxAds->find(box.loot_box_id); a != lootBoxAds->end()) info.adInterval = a->second.AdInterval();
        }
        list.push_back(std::move(info));
    }
    return list;
}

std::optional<DBMLootBoxDetail> LootBoxModel::DrawLootBox(int32_t lootBoxId) const {
    auto rows = m_DBMLootBoxDetaiCache().FindByLootboxId(lootBoxId);
    if (!rows || rows->empty()) return std::nullopt;
    // Summed in 64 bits, so large rates cannot overflow before the clamp brings the total back to
    // the 32 bits passed to RandRange.
    int64_t sum = 0;
    for (const auto& r : *rows) sum += int64_t{r.box_rate} * RateScale;
    const int32_t total = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
    // Range gives 0 without advancing the stream when total < 1.
    int64_t r = XORandom::RandRange(0, total);
    // Each row passed over takes its weight off r. Rates 1 and 2 weigh 100 and 200: r = 150 passes
    // the first row, leaves 50 and takes the second.
    for (const auto& row : *rows) {
        const int64_t w = int64_t{row.box_rate} * RateScale;
        if (r <= w) return row;
        r -= w;
    }
    return std::nullopt;
}

void LootBoxModel::UpsertAdTime(int32_t lootBoxId) {
    // Starting from the stored row keeps its other columns as they were; only the stamp changes.
    DBTLootBox row = GetPreparedLootBox(lootBoxId);
    row.last_ad_ut = AppTime::UnixTime();
    m_DBTLootBoxCache().Upsert(row);
}
