/*
 * Runs crafts as stored rows whose state goes from None to Crafting and back, with craft_ut as the
 * end time. GetEquipCrafts joins master rows, held materials and craft rows into CraftInfo
 * snapshots, which StartCraftEquipment and CraftEquipment take back, reading the craft row again
 * before they act. No timer runs: a craft is finished once the clock has reached craft_ut. The
 * counters are cached, so each method that changes a row ends with RefreshNowCraftingStats.
 */
#include "models/craft_model.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>

#include "datastore/db_model.h"
#include "models/app_model.h"
#include "models/avatar_model.h"
#include "models/equipment_model.h"
#include "models/item_model.h"
#include "models/null_reference_error.h"
#include "shell/app_time.h"

namespace {

// Gives an empty list while IsMaster does not hold, so callers can loop without a test. The return
// type is spelled out because plain auto cannot be deduced from an empty brace list.
template <class Cache>
auto MasterRows(const Cache& cache) -> decltype(cache.GetAllRecords()) {
    if (!cache.IsMaster()) return {};
    return cache.GetAllRecords();
}

constexpr int32_t Crafting = static_cast<int32_t>(DBTCraft::CraftState::Crafting);

}  // namespace

bool CraftInfo::HasAllMaterials() const {
    // True for an empty list, so a recipe without materials counts as fully supplied.
    return std::all_of(craftMats.begin(), craftMats.end(), [](const CraftMaterialInfo& m) { return m.HasCraftable(); });
}

bool CraftInfo::IsGetable() const {
    // The end second itself counts as finished: with craft_ut 1000 the piece is ready at 1000 but
    // not at 999.
    return equipCraft && equipCraft->state == Crafting && AppTime::UnixTime() >= equipCraft->craft_ut;
}

bool CraftInfo::IsCraftingNow() const { return equipCraft && equipCraft->state == Crafting; }

CraftInfo CraftInfo::CreateWithInfo(const DBMEquipment& equip, const DBMCraft& craft,
                                    const std::optional<DBMItem>& unlockItem, bool _isUnlocked) {
    // craftMats and equipCraft are left empty for the caller to fill. Until then HasAllMaterials
    // is true and IsCraftingNow false, whatever the player has.
    CraftInfo info;
    info.m_equip = equip;
    info.m_craft = craft;
    info.unlock_item = unlockItem;
    info.isUnlocked = _isUnlocked;
    return info;
}

DBTCraftCache& CraftModel::m_DBTCraftCache() const { return DBModel::Instance().dbTCraftCache(); }

void CraftModel::OnInit() {
    SingletonBase::OnInit();
    // Counts the crafts already in the table, so the getters are right before the first change.
    RefreshNowCraftingStats();
}

std::optional<DBMCraft> CraftModel::GetMasterCraft(int32_t craftId) const {
    return DBModel::Instance().dbMCraftCache().Find(craftId);
}

std::map<int32_t, DBTCraft> CraftModel::GetEquipCraftKeyValue() const {
    std::map<int32_t, DBTCraft> kv;
    for (const auto& r : m_DBTCraftCache().GetAllRecords()) kv.emplace(r.craft_id, r);
    return kv;
}

std::vector<DBMEquipment> CraftModel::GetCraftableMasterEquips() const {
    std::vector<DBMEquipment> list;
    for (const auto& e : MasterRows(DBModel::Instance().dbMEquipmentCache()))
        if (e.craft_id > 0) list.push_back(e);
    return list;
}

bool CraftModel::IsUnlocedCraft(const DBMCraft& craft, const std::map<int32_t, DBTItem>& kvItems) {
    // An unlock id of 0 means the recipe needs no unlock item. Otherwise an item row with count 0
    // still leaves it locked.
    if (craft.unlock_item_id == 0) return true;
    auto it = kvItems.find(craft.unlock_item_id);
    return it != kvItems.end() && it->second.count > 0;
}

std::vector<CraftMaterialInfo> CraftModel::GetCraftMaterials(
    int32_t craftId, const std::map<int32_t, std::array<int32_t, 6>>& kvEquipCounts,
    const std::map<int32_t, DBTItem>& kvItems) const {
    std::vector<CraftMaterialInfo> mats;
    auto rows = DBModel::Instance().dbMCraftMaterialCache().FindByEquipCraftId(craftId);
    if (!rows) return mats;
    for (const auto& row : *rows) {
        CraftMaterialInfo m;
        m.m_craft_material = row;
        // The equipment id wins when a row names both, in line with CraftMaterialInfo::kind and
        // the tests in StartCraftEquipment.
        if (row.equip_id >= 1) {
            auto it = kvEquipCounts.find(row.equip_id);
            // Only pieces of exactly the asked rarity count: for rarity 2, five pieces of rarity 3
            // give 0. The range test guards the index into the six counts; a rarity outside it
            // also gives 0.
            if (it != kvEquipCounts.end() && row.equip_rarity >= 0 && row.equip_rarity < 6)
                m.count = it->second[static_cast<size_t>(row.equip_rarity)];
        } else if (row.item_id > 0) {
            auto it = kvItems.find(row.item_id);
            if (it != kvItems.end()) m.count = it->second.count;
        }
        mats.push_back(m);
    }
    return mats;
}

DBTCraft CraftModel::GetPreparedCraft(int32_t craftId) const {
    if (auto row = m_DBTCraftCache().Find(craftId)) return *row;
    // A recipe without a row gets a fresh one, which is not stored until the caller upserts it.
    return DBTCraft::CreateById(craftId);
}

int32_t CraftModel::CraftState(const CraftInfo& craft) { return craft.equipCraft ? craft.equipCraft->state : 0; }

int64_t CraftModel::CraftUt(const CraftInfo& craft) {
    // The end time matters only while the craft runs. Other recipes all give 0, so they tie in the
    // sort and the unlocked state decides.
    return craft.equipCraft && craft.equipCraft->state == Crafting ? craft.equipCraft->craft_ut : 0;
}

std::vector<CraftInfo> CraftModel::GetEquipCrafts() const {
    // The three maps are read once before the loop, so one list is built from one reading of
    // crafts, pieces and items.
    const auto crafts = GetEquipCraftKeyValue();
    const auto equipCounts = EquipmentModel::Instance().GetEquipmentCountByRarityKeyValue();
    const auto items = ItemModel::Instance().GetItemKeyValue();

    std::vector<CraftInfo> list;
    for (const auto& equip : GetCraftableMasterEquips()) {
        auto craft = GetMasterCraft(equip.craft_id);
        if (!craft) continue;
        std::optional<DBMItem> unlockItem;
        if (craft->unlock_item_id > 0) unlockItem = ItemModel::Instance().GetMasterItem(craft->unlock_item_id);
        CraftInfo info = CraftInfo::CreateWithInfo(equip, *craft, unlockItem, IsUnlocedCraft(*craft, items));
        info.craftMats = GetCraftMaterials(craft->craft_id, equipCounts, items);
        if (auto it = crafts.find(craft->craft_id); it != crafts.end()) info.equipCraft = it->second;
        list.push_back(std::move(info));
    }
    std::stable_sort(list.begin(), list.end(), [](const CraftInfo& a, const CraftInfo& b) {
        if (CraftState(a) != CraftState(b)) return CraftState(a) > CraftState(b);
        if (CraftUt(a) != CraftUt(b)) return CraftUt(a) < CraftUt(b);
        if (a.isUnlocked != b.isUnlocked) return a.isUnlocked;
        return a.m_equip.equipment_id < b.m_equip.equipment_id;
    });
    return list;
}

void CraftModel::StartCraftEquipment(const std::vector<int64_t>& euids, const CraftInfo& craftInfo) {
    DBTCraft row = GetPreparedCraft(craftInfo.m_craft.craft_id);
    // A craft in progress is refused here, before any material could be used up for it a second
    // time.
    if (row.state != static_cast<int32_t>(DBTCraft::CraftState::None)) throw std::runtime_error("can't craft");
    auto craft = GetMasterCraft(craftInfo.m_craft.craft_id);
    if (!craft) throw NullReferenceError("craft not found");

    auto& equipModel = EquipmentModel::Instance();
    std::vector<DBTEquipment> pieces;
    std::set<int64_t> seen;
    for (int64_t uid : euids) {
        auto piece = equipModel.GetEquipment(uid);
        // A piece named twice can only be used up once.
        if (!piece || !seen.insert(uid).second) throw NullReferenceError("equip not found");
        pieces.push_back(*piece);
    }
    // A worn piece can only be taken off when the avatar exists; this raises before anything changes.
    if (std::any_of(pieces.begin(), pieces.end(), [](const DBTEquipment& e) { return e.slot > 0; }))
        AvatarModel::Instance().GetAvatar();

    // Every item material must be held (rows of one item added up) before anything is used up.
    auto& items = ItemModel::Instance();
    // Sums per item, in 64 bits so that adding cannot overflow the 32-bit range. Two rows asking
    // for 3 and 4 of an item with 6 held would each pass alone, but the sum of 7 is refused.
    std::map<int32_t, int64_t> needs;
    for (const auto& mat : craftInfo.craftMats) {
        const auto& m = mat.m_craft_material;
        if (m.equip_id <= 0 && m.item_id > 0) needs[m.item_id] += m.item_count;
    }
    for (const auto& [itemId, need] : needs) {
        auto held = items.GetItem(itemId);
        if (!held || held->count < need) throw NullReferenceError("t_item not found");
    }

    // Changes start here. The loop below picks item rows with the same condition as the check
    // above; if the two differed, an item could be consumed without having been checked.
    for (const auto& piece : pieces) equipModel.DeleteEquip(piece);
    for (const auto& mat : craftInfo.craftMats) {
        const auto& m = mat.m_craft_material;
        if (m.equip_id <= 0 && m.item_id > 0) items.ConsumeItem(m.item_id, m.item_count);
    }
    // craft_time is in minutes: 90 adds 5400 seconds. Widening before the multiplication keeps
    // long times from overflowing.
    row.craft_ut = AppTime::UnixTime() + int64_t{craft->craft_time} * 60;
    row.state = Crafting;
    m_DBTCraftCache().Upsert(row);
    RefreshNowCraftingStats();
}

void CraftModel::CompleteCraftTime(int32_t craftId) {
    DBTCraft row = GetPreparedCraft(craftId);
    if (row.state != Crafting) throw std::runtime_error("not crafting");
    const int64_t now = AppTime::UnixTime();
    // A craft that is already finished keeps its end time.
    if (now < row.craft_ut) {
        // Puts the end one second into the past, so IsGetable and CraftEquipment accept it at
        // once. The state stays Crafting until the piece is collected, and no gems are charged
        // here.
        row.craft_ut = now - 1;
        m_DBTCraftCache().Upsert(row);
    }
    RefreshNowCraftingStats();
}

DBTEquipment CraftModel::CraftEquipment(const CraftInfo& craftInfo) {
    DBTCraft row = GetPreparedCraft(craftInfo.m_craft.craft_id);
    if (row.state != Crafting) throw std::runtime_error("not crafting");
    if (AppTime::UnixTime() < row.craft_ut) throw std::runtime_error("not crafting:" + std::to_string(row.craft_ut));
    if (!GetMasterCraft(craftInfo.m_craft.craft_id)) throw NullReferenceError("craft not found");
    // The new piece first: it raises before changing anything when the equipment cannot be made,
    // so a failed collection leaves the craft ready to collect.
    DBTEquipment piece = EquipmentModel::Instance().AddEquip(craftInfo.m_equip.equipment_id, -1);
    // The crafted mark outlasts the return to None, which lets the same recipe be started again.
    row.crafted = 1;
    row.state = static_cast<int32_t>(DBTCraft::CraftState::None);
    m_DBTCraftCache().Upsert(row);
    RefreshNowCraftingStats();
    return piece;
}

int32_t CraftModel::CalcGemCost(int64_t craft_ut) {
    const int64_t now = AppTime::UnixTime();
    if (now >= craft_ut) return 0;
    // At least 1, so that a setting of 0 cannot cause a division by zero.
    const int64_t perGem = std::max<int64_t>(1, AppModel::Instance().CraftCostTime());
    // Rounds down but never below one gem: at 600 seconds per gem, 1500 seconds left cost 2 and
    // 100 seconds cost 1.
    const int64_t gems = std::max<int64_t>(1, (craft_ut - now) / perGem);
    return static_cast<int32_t>(std::min<int64_t>(gems, INT32_MAX));
}

bool CraftModel::IsExistCrafted() const {
    if (m_CountCrafted > 0) return true;
    // The cached count dates from the last refresh, so the clock is also compared with the next
    // end time to notice a craft that finished since. 0 means none was pending and must be
    // excluded, because any current time would pass the comparison.
    return m_NextCraftUt != 0 && AppTime::UnixTime() >= m_NextCraftUt;
}

// Finished crafts stay in the crafting count until collected. At time 1000, running rows ending at
// 900, 1200 and 1500 give 3 crafting, 1 crafted and 1200 as the next end.
void CraftModel::RefreshNowCraftingStats() {
    const int64_t now = AppTime::UnixTime();
    int32_t crafting = 0, crafted = 0;
    int64_t next = 0;
    for (const auto& row : m_DBTCraftCache().GetAllRecords()) {
        if (row.state != Crafting) continue;
        ++crafting;
        if (row.craft_ut <= now) {
            ++crafted;
        } else if (next == 0 || row.craft_ut < next) {
            next = row.craft_ut;
        }
    }
    m_CountCrafting = crafting;
    m_CountCrafted = crafted;
    m_NextCraftUt = next;
}
