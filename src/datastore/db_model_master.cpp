/*
 * Runs the master load as a small state machine: MoveNext turns its step number into at most two
 * table indices and sends them through ImportMaster to the decoders. The coroutine calls it once
 * per frame, while StepMasterLoadingToEnd loops without yielding. The load order is written out
 * both in VisitMaster and in the import switches, and the two must agree for a failure to name the
 * right table.
 */
#include <stdexcept>
#include <string>

#include "datastore/db_model.h"
#include "models/app_model.h"

// Loading the master tables: the order, the steps of the load, and the dispatch to the
// three files that hold the tables' decoders (db_model_import_*.cpp).

namespace {

constexpr int kMasterTableCount = 25;
// Together with YieldCount this must cover the whole table count: 13 steps of 2 give 26 slots for
// 25 tables, so step 12 starts at index 24 and imports one.
constexpr int kTablesPerStep = 2;

}  // namespace

template <class Visit>
void DBModel::VisitMaster(int index, Visit&& visit) {
    switch (index) {
        case 0: visit(m_DBMQuestCache); break;
        case 1: visit(m_DBMLoginBonusCache); break;
        case 2: visit(m_DBMLoginBonusDetailCache); break;
        case 3: visit(m_DBMEquipmentCache); break;
        case 4: visit(m_DBMEquipCostCache); break;
        case 5: visit(m_DBMEnchantCache); break;
        case 6: visit(m_DBMItemCache); break;
        case 7: visit(m_DBMMaterialCache); break;
        case 8: visit(m_DBMAreaCache); break;
        case 9: visit(m_DBMAreaEnemyCache); break;
        case 10: visit(m_DBMAreaDropCache); break;
        case 11: visit(m_DBMEnemyCache); break;
        case 12: visit(m_DBMEnemyDropCache); break;
        case 13: visit(m_DBMSkillCache); break;
        case 14: visit(m_DBMTimeBonusCache); break;
        case 15: visit(m_DBMTimeBonusRewardCache); break;
        case 16: visit(m_DBMLootBoxCache); break;
        case 17: visit(m_DBMLootBoxDetailCache); break;
        case 18: visit(m_DBMPlayerLvCache); break;
        case 19: visit(m_DBMPurchaseItemCache); break;
        case 20: visit(m_DBMPresentCache); break;
        case 21: visit(m_DBMPresentDetailCache); break;
        case 22: visit(m_DBMCraftCache); break;
        case 23: visit(m_DBMCraftMaterialCache); break;
        case 24: visit(m_DBMCostTierCache); break;
        default: throw std::logic_error("no master table at index " + std::to_string(index));
    }
}

void DBModel::ImportMaster(int index, const std::string& key) {
    // The bounds 9 and 17 must match the case ranges of the three switches: 8 goes to the first, 9
    // to the second, 17 to the third.
    if (index < 9) ImportMasterFirst(index, key);
    else if (index < 17) ImportMasterSecond(index, key);
    else ImportMasterThird(index, key);
}

std::string DBModel::MasterResourceName(int index) {
    std::string name;
    // The caches have different types, so the lambda must be generic.
    VisitMaster(index, [&name](auto& cache) { name = cache.EncryptedResourcePath(); });
    return name;
}

bool DBModel::MasterLoading::MoveNext() {
    if (m_Ended) return false;
    if (m_Step == 0) {
        if (m_Owner->m_IsLoadMasters) {
            m_Ended = true;
            return false;
        }
        // Read once: every step uses the key the load started with.
        m_Key = AppModel::EncryptKey();
    }
    if (m_Step == YieldCount) {
        m_Owner->m_IsLoadMasters = true;
        m_Key.clear();
        m_Ended = true;
        return false;
    }
    const int first = m_Step * kTablesPerStep;
    ++m_Step;
    // Declared outside the try so that the handler knows which table failed: in step 5 first is
    // 10, and a throw from the second import leaves index at 11.
    int index = first;
    try {
        for (; index < first + kTablesPerStep && index < kMasterTableCount; ++index) m_Owner->ImportMaster(index, m_Key);
    } catch (...) {
        // A table that cannot be read ends the load; it cannot be resumed.
        m_FailedResource = m_Owner->MasterResourceName(index);
        m_Key.clear();
        m_Ended = true;
        throw;
    }
    return true;
}

engine::Routine DBModel::WaitForMasterLoading(std::string* failedResource) {
    MasterLoading loading(*this);
    for (;;) {
        bool more = false;
        try {
            more = loading.MoveNext();
        } catch (...) {
            // Copied before the rethrow, because loading is destroyed once the exception leaves
            // the coroutine body.
            if (failedResource) *failedResource = loading.FailedResource();
            throw;
        }
        if (!more) break;
        co_await engine::NextFrame{};
    }
}

void DBModel::StepMasterLoadingToEnd() {
    MasterLoading loading(*this);
    while (loading.MoveNext()) {
    }
}

