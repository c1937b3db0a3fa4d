/*
 * Declares the row for purchasable products and its table cache, which besides the numeric key
 * offers a lookup by product_key, done as a plain scan of the records.
 */
#pragma once
// Master records of the purchasable products.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "datastore/cache_master.h"
#include "datastore/group_index.h"
#include "datastore/master_keys.h"

// One purchasable product.
struct DBMPurchaseItem {
    int32_t product_id = 0;
    std::optional<std::string> name_key;
    std::optional<std::string> info_key;
    std::optional<std::string> product_key;
    // This and and_key are stored next to product_key but are not looked at by FindByProductKey,
    // so passing one of them finds a row only if product_key holds the same text.
    std::optional<std::string> ios_key;
    std::optional<std::string> and_key;

    int32_t ToKey() const { return product_id; }
    bool IsEqualKey(int32_t key) const { return product_id == key; }

    static constexpr auto JsonFields() {
        return std::make_tuple(JSON_FIELD(DBMPurchaseItem, product_id),
                               JSON_FIELD(DBMPurchaseItem, name_key),
                               JSON_FIELD(DBMPurchaseItem, info_key),
                               JSON_FIELD(DBMPurchaseItem, product_key),
                               JSON_FIELD(DBMPurchaseItem, ios_key),
                               JSON_FIELD(DBMPurchaseItem, and_key));
    }
};

class DBMPurchaseItemCache : public CacheMaster<int32_t, DBMPurchaseItem> {
public:
    // The first product in table order whose product_key equals the text (an
    // absent text matches an absent product_key); empty when none.
    std::optional<DBMPurchaseItem> FindByProductKey(const std::optional<std::string>& productKey) const {
        // Needed before the loop, which dereferences m_Records. A table without records thus gives
        // the same answer as an unknown key.
        if (!m_Records) return std::nullopt;
        // The comparison is between optionals, so an absent key and an empty text are different.
        // With duplicate keys the earlier row wins, which makes table order significant.
        for (const auto& r : *m_Records)
            if (r.product_key == productKey) return r;
        return std::nullopt;
    }
protected:
    std::string TableFileName() const override { return "dbm_purchase_item"; }
};
