/*
 * Turns an index from 9 to 16 into a DecryptImport call on the matching cache, which is filled in
 * place using the key handed down by ImportMaster.
 */
#include <stdexcept>
#include <string>

#include "datastore/db_model.h"

// The decoders of master tables 9-16 of the load order (see db_model_master.cpp).
void DBModel::ImportMasterSecond(int index, const std::string& key) {
    switch (index) {
        case 9: m_DBMAreaEnemyCache.DecryptImport(key); break;
        case 10: m_DBMAreaDropCache.DecryptImport(key); break;
        case 11: m_DBMEnemyCache.DecryptImport(key); break;
        case 12: m_DBMEnemyDropCache.DecryptImport(key); break;
        case 13: m_DBMSkillCache.DecryptImport(key); break;
        case 14: m_DBMTimeBonusCache.DecryptImport(key); break;
        case 15: m_DBMTimeBonusRewardCache.DecryptImport(key); break;
        case 16: m_DBMLootBoxCache.DecryptImport(key); break;
        // Reached when the bounds in ImportMaster and the cases above no longer agree.
        default: throw std::logic_error("no master table at index " + std::to_string(index));
    }
}
