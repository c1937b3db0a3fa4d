/*
 * Fills one of the last eight master caches per call, chosen by load-order index and read with the
 * key the load started with.
 */
#include <stdexcept>
#include <string>

#include "datastore/db_model.h"

// The decoders of master tables 17-24 of the load order (see db_model_master.cpp).
void DBModel::ImportMasterThird(int index, const std::string& key) {
    switch (index) {
        case 17: m_DBMLootBoxDetailCache.DecryptImport(key); break;
        case 18: m_DBMPlayerLvCache.DecryptImport(key); break;
        case 19: m_DBMPurchaseItemCache.DecryptImport(key); break;
        case 20: m_DBMPresentCache.DecryptImport(key); break;
        case 21: m_DBMPresentDetailCache.DecryptImport(key); break;
        case 22: m_DBMCraftCache.DecryptImport(key); break;
        case 23: m_DBMCraftMaterialCache.DecryptImport(key); break;
        case 24: m_DBMCostTierCache.DecryptImport(key); break;
        // ImportMaster sets no upper bound, so an index of 25 or more is reported here instead of
        // being ignored.
        default: throw std::logic_error("no master table at index " + std::to_string(index));
    }
}
