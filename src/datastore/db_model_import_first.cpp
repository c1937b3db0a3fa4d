/*
 * Picks the cache for one load-order index and has it decrypt and import its own table with the
 * given key; an import error passes straight through to the caller.
 */
#include <stdexcept>
#include <string>

#include "datastore/db_model.h"

// The decoders of master tables 0-8 of the load order (see db_model_master.cpp).
void DBModel::ImportMasterFirst(int index, const std::string& key) {
    switch (index) {
        case 0: m_DBMQuestCache.DecryptImport(key); break;
        case 1: m_DBMLoginBonusCache.DecryptImport(key); break;
        case 2: m_DBMLoginBonusDetailCache.DecryptImport(key); break;
        case 3: m_DBMEquipmentCache.DecryptImport(key); break;
        case 4: m_DBMEquipCostCache.DecryptImport(key); break;
        case 5: m_DBMEnchantCache.DecryptImport(key); break;
        case 6: m_DBMItemCache.DecryptImport(key); break;
        case 7: m_DBMMaterialCache.DecryptImport(key); break;
        case 8: m_DBMAreaCache.DecryptImport(key); break;
        // Negative indices end here too, since ImportMaster sends everything below 9 to this
        // switch.
        default: throw std::logic_error("no master table at index " + std::to_string(index));
    }
}
