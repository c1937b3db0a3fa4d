/*
 * Creates the player's pieces of equipment, answers questions about them, and upgrades or removes
 * them, joining each owned row to its master record by equipment_id. Lookups hand back copies, so
 * a changed piece takes effect only when it is passed to Upsert. The upgrades run in two stages:
 * lookups and checks that can raise come first, then payments and table writes. Merge and purge
 * both end in DeleteEquip, which has the avatar release the slot before the row goes. Items and
 * coins are taken and given through ItemModel and UserModel.
 */
#include "models/equipment_model.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "datastore/db_model.h"
#include "models/avatar_model.h"
#include "models/item_model.h"
#include "models/null_reference_error.h"
#include "models/user_model.h"
#include "shell/xo_random.h"

namespace {

DBModel& db() { return DBModel::Instance(); }

// The material set of a piece's master; none when the master or the set is missing.
std::vector<DBMMaterial> MaterialSetOf(const EquipmentModel& model, const DBTEquipment& piece) {
    auto master = model.GetMasterEquipment(piece.equipment_id);
    if (!master) return {};
    // An absent set becomes an empty list, so the loops in EnhanceEquipment have nothing to check
    // or take and the upgrade costs no items.
    return model.GetMasterMaterials(master->material_id).value_or(std::vector<DBMMaterial>{});
}

}  // namespace

DBTEquipmentCache& EquipmentModel::m_DBTEquipmentCache() const { return db().dbTEquipmentCache(); }

std::optional<DBMEquipment> EquipmentModel::GetMasterEquipment(int32_t equipment_id) const {
    return db().dbMEquipmentCache().Find(equipment_id);
}

std::optional<DBMEquipCost> EquipmentModel::GetMasterEquipCost(int32_t lv) const { return db().dbMEquipCostCache().Find(lv); }

std::optional<DBMEnchant> EquipmentModel::GetMasterEnchant(int32_t enchant_id) const {
    return db().dbMEnchantCache().Find(enchant_id);
}

std::optional<std::vector<DBMMaterial>> EquipmentModel::GetMasterMaterials(int32_t material_id) const {
    return db().dbMMaterialCache().FindByMaterialId(material_id);
}

std::optional<DBTEquipment> EquipmentModel::GetEquipment(int64_t equipment_uid) const {
    return m_DBTEquipmentCache().Find(equipment_uid);
}

std::vector<DBTEquipment> EquipmentModel::GetEquipments() const { return m_DBTEquipmentCache().GetMergeEquipments(); }

std::vector<DBTEquipment> EquipmentModel::GetMergeEquipments() const { return m_DBTEquipmentCache().GetMergeEquipments(); }

std::vector<DBTEquipment> EquipmentModel::GetEquipedEquipments() const {
    std::vector<DBTEquipment> list;
    for (auto& e : m_DBTEquipmentCache().GetAllRecords())
        if (e.slot > 0) list.push_back(std::move(e));
    return list;
}

std::vector<EquipInfo> EquipmentModel::GetEquipInfos(int32_t equipmentId, int32_t rarity) const {
    std::vector<EquipInfo> list;
    auto master = GetMasterEquipment(equipmentId);
    if (!master) return list;
    for (auto& e : m_DBTEquipmentCache().GetAllRecords())
        if (e.equipment_id == equipmentId && e.rarity >= rarity) list.push_back(EquipInfo{*master, std::move(e)});
    // Every entry was built with an owned piece, so t_equip can be dereferenced here without a
    // test.
    std::stable_sort(list.begin(), list.end(), [](const EquipInfo& a, const EquipInfo& b) {
        return a.t_equip->equipment_uid < b.t_equip->equipment_uid;
    });
    return list;
}

std::map<int32_t, std::array<int32_t, 6>> EquipmentModel::GetEquipmentCountByRarityKeyValue() const {
    std::map<int32_t, std::array<int32_t, 6>> counts;
    for (const auto& e : m_DBTEquipmentCache().GetAllRecords()) {
        // The zeroed row is created at the first piece of an id and reused for later ones, so ids
        // the player owns no piece of are absent from the map instead of holding six zeros.
        auto& row = counts.try_emplace(e.equipment_id, std::array<int32_t, 6>{}).first->second;
        // A stored rarity outside 0..5 is counted nowhere rather than indexing past the array.
        if (e.rarity >= 0 && e.rarity < 6) ++row[static_cast<std::size_t>(e.rarity)];
    }
    return counts;
}

// Only weapons have a status; other types and unknown ids give none. GetEquipDefense is the
// counterpart and gives 0 for weapons.
std::optional<WeaponStatus> EquipmentModel::GetWeaponStatus(int32_t equipmentId, int32_t lv) const {
    auto m = GetMasterEquipment(equipmentId);
    if (!m || m->equipType() != DBMEquipment::EquipType::Weapon) return std::nullopt;
    return WeaponStatus{m->GetAttack(lv), m->GetSpeed(lv), m->range, m->GetCombo(lv)};
}

int32_t EquipmentModel::GetEquipDefense(int32_t equipmentId, int32_t lv) const {
    auto m = GetMasterEquipment(equipmentId);
    if (!m || m->equipType() == DBMEquipment::EquipType::Weapon) return 0;
    return m->GetDefense(lv);
}

DBMEquipment::EquipType EquipmentModel::GetEquipType(const DBTEquipment& equipment) const {
    auto m = GetMasterEquipment(equipment.equipment_id);
    return m ? m->equipType() : DBMEquipment::EquipType::None;
}

DBMEquipment::EquipType EquipmentModel::GetEquipType(int64_t equipment_uid) const {
    auto e = GetEquipment(equipment_uid);
    return e ? GetEquipType(*e) : DBMEquipment::EquipType::None;
}

// Writes the piece's own row only and leaves the avatar record alone; an unknown id changes
// nothing.
void EquipmentModel::SetEquipSlot(int64_t equipment_uid, DBTEquipment::EquipSlot slot) {
    auto e = GetEquipment(equipment_uid);
    if (!e) return;
    e->slot = static_cast<int32_t>(slot);
    m_DBTEquipmentCache().Upsert(*e);
}

int32_t EquipmentModel::RandEnchantId(const std::vector<DBMEnchant>& pool) {
    if (pool.empty()) return 0;
    // The pool size is passed as the upper bound, so this relies on RandRange leaving that bound
    // out: with 3 enchants the index must be 0, 1 or 2.
    const int32_t index = XORandom::RandRange(0, static_cast<int32_t>(pool.size()));
    return pool[static_cast<std::size_t>(index)].enchant_id;
}

DBTEquipment EquipmentModel::AddEquip(int32_t equip_id, int32_t rarity) {
    auto master = GetMasterEquipment(equip_id);
    if (!master) throw NullReferenceError("m_equipment not found");
    std::vector<DBMEnchant> pool;
    // A nonzero enchant_kind draws from all enchants of that kind. With kind 0 the pool holds just
    // the master's own enchant_id, so every opened slot gets that same enchant.
    if (master->enchant_kind != 0) {
        pool = db().dbMEnchantCache().FindByKind(master->enchant_kind);
    } else {
        auto one = GetMasterEnchant(master->enchant_id);
        if (!one) throw NullReferenceError("m_enchant not found");
        pool.push_back(*one);
    }
    DBTEquipment e;
    // The id is taken only after the master and enchant lookups have succeeded, so a call that
    // raises there uses up no id.
    e.equipment_uid = m_DBTEquipmentCache().nextKey();
    e.equipment_id = equip_id;
    e.rarity = rarity < 0 ? master->base_rarity : rarity;
    e.lv = 1;
    e.slot = static_cast<int32_t>(DBTEquipment::EquipSlot::None);
    int32_t* slots[] = {&e.enchant1_id, &e.enchant2_id, &e.enchant3_id, &e.enchant4_id, &e.enchant5_id};
    // Rarity decides how many slots are filled: rarity 3 fills slots 1 to 3 and rarity 0 fills
    // none. Each slot draws separately from the full pool, so one enchant can appear more than
    // once.
    for (int k = 1; k <= 5; ++k)
        if (k <= e.rarity) *slots[k - 1] = RandEnchantId(pool);
    m_DBTEquipmentCache().Upsert(e);
    return e;
}

void EquipmentModel::CheckRemovable(const DBTEquipment& equipment) {
    if (equipment.slot > 0) AvatarModel::Instance().GetAvatar();
}

void EquipmentModel::DeleteEquip(const DBTEquipment& equipment) {
    // Callers that pay or upgrade first run this check themselves as well, before their own
    // writes; it is repeated here because DeleteEquip can also be called directly.
    CheckRemovable(equipment);
    if (equipment.slot > 0) AvatarModel::Instance().UnsetEquipment(equipment.equipSlot());
    m_DBTEquipmentCache().Delete(equipment);
}

DBTEquipment EquipmentModel::EnhanceEquipment(int64_t equipment_uid) {
    auto piece = GetEquipment(equipment_uid);
    if (!piece) throw NullReferenceError("target equip not found");
    const std::vector<DBMMaterial> materials = MaterialSetOf(*this, *piece);
    auto& items = ItemModel::Instance();
    // Every item of the set must be held before any is taken.
    for (const auto& m : materials)
        if (!items.HasItem(m.item_id, m.item_count)) throw NullReferenceError("t_item not found");
    // The cost row is chosen by the level before the upgrade, so going from level 4 to 5 pays the
    // cost of level 4. CalcPurgeRefund counts levels the same way.
    auto cost = GetMasterEquipCost(piece->lv);
    // A missing cost row or a cost below 1 means no coins are taken, and the user record is then
    // not needed either.
    const bool payCoins = cost && cost->cost >= 1;
    if (payCoins) UserModel::Instance().GetUser();  // raises before anything changes when there is no user

    for (const auto& m : materials) items.ConsumeItem(m.item_id, m.item_count);
    if (payCoins) UserModel::Instance().ConsumeCoin(cost->cost);
    if (piece->lv < piece->MaxLevel()) ++piece->lv;
    m_DBTEquipmentCache().Upsert(*piece);
    return *piece;
}

DBTEquipment EquipmentModel::MergeEquipments(int64_t main_uid, int64_t sub_uid) {
    auto main = GetEquipment(main_uid);
    if (!main) throw NullReferenceError("main equip not found");
    auto sub = GetEquipment(sub_uid);
    if (!sub) throw NullReferenceError("sub equip not found");
    // Merging a piece into itself would delete the piece it just upgraded.
    if (main_uid == sub_uid) throw std::invalid_argument("main and sub equip are the same");
    if (!main->CanMerge()) throw std::runtime_error("rarity is max");
    // The sub piece may be worn, so its avatar dependency is tested before the main piece is
    // stored; otherwise a failure in DeleteEquip would leave the main upgraded and the sub still
    // owned.
    CheckRemovable(*sub);

    main->rarity += 1;
    // The raised rarity also names the slot to fill: a main piece going from 2 to 3 receives the
    // drawn enchant in enchant3_id.
    const int32_t r = main->rarity;
    const std::vector<int32_t> ids = sub->GetEnchantIds();
    // Stays 0 when the sub has no enchants, and the main piece then gains the rarity while its
    // slots keep their values.
    int32_t drawn = 0;
    if (!ids.empty()) drawn = ids[static_cast<std::size_t>(XORandom::RandRange(0, static_cast<int32_t>(ids.size())))];
    if (drawn > 0) {
        switch (r) {
            case 2: main->enchant2_id = drawn; break;
            case 3: main->enchant3_id = drawn; break;
            case 4: main->enchant4_id = drawn; break;
            case 5: main->enchant5_id = drawn; break;
            default: break;
        }
    }
    m_DBTEquipmentCache().Upsert(*main);
    DeleteEquip(*sub);
    return *main;
}

int32_t EquipmentModel::CalcRefundCost(int32_t cost) {
    // Rounding up happens for each cost separately: 10 gives 2.5 and so 3, while 100 gives exactly
    // 25.
    return static_cast<int32_t>(std::ceil(static_cast<float>(cost) * RateRefundCost));
}

PurgeRefund EquipmentModel::CalcPurgeRefund(int64_t equipment_uid) const {
    PurgeRefund refund;
    refund.SetDefault();
    auto piece = GetEquipment(equipment_uid);
    if (!piece) return refund;
    // Set before the master lookup, so PurgeEquipment can tell an unknown id (no piece) from a
    // piece without a master, which it removes for 0 coins and no items.
    refund.equipment = piece;
    auto master = GetMasterEquipment(piece->equipment_id);
    if (!master) return refund;
    // The number of enhancements behind the current level, as pieces start at level 1. At level 4,
    // n is 3, and a set asking for 2 of an item gives back 6.
    const int32_t n = piece->lv - 1;
    int64_t coins = master->sell_coin;
    if (n >= 1) {
        for (const auto& m : GetMasterMaterials(master->material_id).value_or(std::vector<DBMMaterial>{}))
            refund.purge_materials.emplace_back(m.item_id, m.item_count * n);
        // Adds the refund of each level passed. With sell_coin 100 and costs 10, 10 and 50 for
        // levels 1 to 3, the total is 100 + 3 + 3 + 13 = 119; a level without a cost row adds
        // nothing.
        for (int32_t level = 1; level <= n; ++level)
            if (auto cost = GetMasterEquipCost(level)) coins += CalcRefundCost(cost->cost);
    }
    // The sum is kept in 64 bits and capped here, because adding many levels could pass the 32-bit
    // range of sell_coin.
    refund.sell_coin = coins > 2147483647 ? 2147483647 : static_cast<int32_t>(coins);
    return refund;
}

void EquipmentModel::PurgeEquipment(int64_t equipment_uid) {
    const PurgeRefund refund = CalcPurgeRefund(equipment_uid);
    if (!refund.equipment) return;
    // Check everything the payment needs before paying anything.
    UserModel::Instance().GetUser();
    auto& items = ItemModel::Instance();
    // Mirrors AddItem, which ignores counts of 0 or less and raises for an item without a master;
    // finding that out after AddCoin would leave a half-paid purge.
    for (const auto& ri : refund.purge_materials)
        if (ri.item_count > 0 && !items.GetMasterItem(ri.item_id)) throw NullReferenceError("m_item not found");
    CheckRemovable(*refund.equipment);

    UserModel::Instance().AddCoin(refund.sell_coin);
    for (const auto& ri : refund.purge_materials) items.AddItem(ri.item_id, ri.item_count);
    // The piece is removed last, using the copy held in the refund, whose slot value tells
    // DeleteEquip whether the avatar must let go of it.
    DeleteEquip(*refund.equipment);
}
