/*
 * Declares the rows for presents and for their contents, with a table cache over each. The present
 * row holds only its kind and text key; what it gives is spread over detail rows that share its
 * present_id. OnAfterImport groups those rows into an index, and FindByPresentId answers from that
 * index alone, so it has nothing to return before the import.
 */
#pragma once
// Master records of the presents and their contents.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "datastore/cache_master.h"
#include "datastore/group_index.h"
#include "datastore/master_keys.h"

// One present.
struct DBMPresent {
    enum class PresentKind : int32_t { None = 0, Distributing = 1 };

    int32_t present_id = 0;
    int32_t present_kind = 0;
    std::optional<std::string> info_key;

    int32_t ToKey() const { return present_id; }
    bool IsEqualKey(int32_t key) const { return present_id == key; }
    // Casts without checking, so a kind other than 0 or 1 yields an enum value that equals neither
    // name.
    PresentKind presentKind() const { return static_cast<PresentKind>(present_kind); }

    static constexpr auto JsonFields() {
        return std::make_tuple(JSON_FIELD(DBMPresent, present_id),
                               JSON_FIELD(DBMPresent, present_kind),
                               JSON_FIELD(DBMPresent, info_key));
    }
};

// One content of a present.
struct DBMPresentDetail {
    int32_t present_id = 0;
    int32_t detail_no = 0;
    int32_t item_id = 0;
    int32_t item_count = 0;
    int32_t equip_id = 0;
    int32_t equip_rarity = 0;
    int32_t coin = 0;
    int32_t vmoney = 0;

    // Detail numbers need to be unique only within one present: {3, 1} and {4, 1} are different
    // rows.
    KeyDBMPresentDetail ToKey() const { return KeyDBMPresentDetail{present_id, detail_no}; }
    bool IsEqualKey(const KeyDBMPresentDetail& key) const {
        return present_id == key.present_id && detail_no == key.detail_no;
    }
    // Converts one row only; a present with three details gives three RewardInfo values, which the
    // caller hands out or merges. Arguments go by position and share one type, so the compiler
    // would not notice a swap.
    RewardInfo ToRewardInfo() const { return RewardInfo{item_id, item_count, equip_id, equip_rarity, coin, vmoney}; }

    static constexpr auto JsonFields() {
        return std::make_tuple(JSON_FIELD(DBMPresentDetail, present_id),
                               JSON_FIELD(DBMPresentDetail, detail_no),
                               JSON_FIELD(DBMPresentDetail, item_id),
                               JSON_FIELD(DBMPresentDetail, item_count),
                               JSON_FIELD(DBMPresentDetail, equip_id),
                               JSON_FIELD(DBMPresentDetail, equip_rarity),
                               JSON_FIELD(DBMPresentDetail, coin),
                               JSON_FIELD(DBMPresentDetail, vmoney));
    }
};

class DBMPresentCache : public CacheMaster<int32_t, DBMPresent> {
protected:
    std::string TableFileName() const override { return "dbm_present"; }
};

class DBMPresentDetailCache : public CacheMaster<KeyDBMPresentDetail, DBMPresentDetail> {
public:
    // The present's rows by detail_no; empty when none.
    std::optional<std::vector<DBMPresentDetail>> FindByPresentId(int32_t presentId) const { return FindGroup(m_KVPresentDetails, presentId); }

protected:
    void OnAfterImport() override {
        // The index is replaced as a whole, so a present missing from the new records also
        // vanishes from lookups. With present_id compared first, rows of one present lie together
        // and detail_no decides inside the group.
        m_KVPresentDetails = BuildGroupIndex(
            m_Records, [](const DBMPresentDetail& a, const DBMPresentDetail& b) { return std::tie(a.present_id, a.detail_no) < std::tie(b.present_id, b.detail_no); },
            [](const DBMPresentDetail& r) { return r.present_id; });
    }
    GroupIndex<DBMPresentDetail> m_KVPresentDetails;
protected:
    std::string TableFileName() const override { return "dbm_present_detail"; }
};
