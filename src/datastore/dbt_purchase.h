/*
 * Keeps one row per product, keyed by product_id, so a product has a single state and time rather
 * than a list of purchases.
 */
#pragma once
// Purchase rows.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "datastore/cache_table.h"

// One purchase.
struct DBTPurchase {
    enum class State : int32_t { None = 0, Purchased = 1 };

    int32_t product_id = 0;
    int32_t purchase_stat = 0;
    int64_t purchase_ut = 0;

    int32_t ToKey() const { return product_id; }
    bool IsEqualKey(int32_t key) const { return product_id == key; }
    DBTPurchase DeepCopy() const { return *this; }
    // The new row has state 0 and time 0, so IsPurchesed gives false until purchase_stat is set to
    // 1.
    static DBTPurchase CreateById(int32_t productId) {
        DBTPurchase p;
        p.product_id = productId;
        return p;
    }
    // Compares with exactly 1, the value of State::Purchased; any other number, including a larger
    // one, counts as not purchased.
    bool IsPurchesed() const { return purchase_stat == 1; }

    static constexpr auto JsonFields() {
        return std::make_tuple(JSON_FIELD(DBTPurchase, product_id),
                               JSON_FIELD(DBTPurchase, purchase_stat),
                               JSON_FIELD(DBTPurchase, purchase_ut));
    }
    static constexpr auto JsonProperties() {
        return std::make_tuple(JSON_PROPERTY(DBTPurchase, IsPurchesed));
    }
};

class DBTPurchaseCache : public CacheTable<int32_t, DBTPurchase> {
protected:
    std::string TableFileName() const override { return "dbt_purchase"; }
};
