/*
 * Declares the rows for loot boxes and for their possible contents, with a table cache over each.
 * Contents are reached through an index by loot_box_id that OnAfterImport builds from the records,
 * so FindByLootboxId depends on the import having finished. No draw is made here: the rates are
 * only stored and used for sorting, and a content turns into a reward through ToRewardInfo.
 */
#pragma once
// Master records of the loot boxes and their contents.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "datastore/cache_master.h"
#include "datastore/group_index.h"
#include "datastore/master_keys.h"

// One loot box of the shop.
struct DBMLootBox {
    // How an opening is paid.
    enum class DrawType : int32_t { ViewAd = 0, UseGem = 1, UseKeyItem = 2 };

    int32_t loot_box_id = 0;
    std::optional<std::string> name_key;
    std::optional<std::string> info_key;
    // A flag held as a number; UseAd treats any value other than 0 as set, negative ones included.
    int32_t use_ad = 0;
    // Independent of use_ad: a row can carry both a price and the flag, and nothing here gives one
    // precedence.
    int32_t need_vmoney = 0;
    std::optional<std::string> icon_key;
    std::optional<std::string> asset_name;

    int32_t ToKey() const { return loot_box_id; }
    bool IsEqualKey(int32_t key) const { return loot_box_id == key; }
    bool UseAd() const { return use_ad != 0; }

    static constexpr auto JsonFields() {
        return std::make_tuple(JSON_FIELD(DBMLootBox, loot_box_id),
                               JSON_FIELD(DBMLootBox, name_key),
                               JSON_FIELD(DBMLootBox, info_key),
                               JSON_FIELD(DBMLootBox, use_ad),
                               JSON_FIELD(DBMLootBox, need_vmoney),
                               JSON_FIELD(DBMLootBox, icon_key),
                               JSON_FIELD(DBMLootBox, asset_name));
    }
};

// One possible content of a loot box; there is no gem column.
struct DBMLootBoxDetail {
    int32_t loot_box_id = 0;
    int32_t detail_no = 0;
    int32_t box_rate = 0;
    int32_t item_id = 0;
    int32_t item_count = 0;
    int32_t equip_id = 0;
    int32_t equip_rarity = 0;
    int32_t coin = 0;

    // The key leaves out box_rate, so rates can be retuned without changing which row is which.
    KeyDBMLootBoxDetail ToKey() const { return KeyDBMLootBoxDetail{loot_box_id, detail_no}; }
    bool IsEqualKey(const KeyDBMLootBoxDetail& key) const {
        return loot_box_id == key.loot_box_id && detail_no == key.detail_no;
    }
    // The last argument is a literal 0 for vmoney, because this row has no such column. If one is
    // added, it has to be passed here too, or the reward would go on reporting none.
    RewardInfo ToRewardInfo() const { return RewardInfo{item_id, item_count, equip_id, equip_rarity, coin, 0}; }

    static constexpr auto JsonFields() {
        return std::make_tuple(JSON_FIELD(DBMLootBoxDetail, loot_box_id),
                               JSON_FIELD(DBMLootBoxDetail, detail_no),
                               JSON_FIELD(DBMLootBoxDetail, box_rate),
                               JSON_FIELD(DBMLootBoxDetail, item_id),
                               JSON_FIELD(DBMLootBoxDetail, item_count),
                               JSON_FIELD(DBMLootBoxDetail, equip_id),
                               JSON_FIELD(DBMLootBoxDetail, equip_rarity),
                               JSON_FIELD(DBMLootBoxDetail, coin));
    }
};

class DBMLootBoxCache : public CacheMaster<int32_t, DBMLootBox> {
protected:
    // Written without an underscore inside "lootbox", unlike the class and column names; the text
    // must match the table, not the C++ spelling.
    std::string TableFileName() const override { return "dbm_lootbox"; }
};

class DBMLootBoxDetailCache : public CacheMaster<KeyDBMLootBoxDetail, DBMLootBoxDetail> {
public:
    // The box's rows by box_rate, then detail_no; empty when none.
    std::optional<std::vector<DBMLootBoxDetail>> FindByLootboxId(int32_t lootBoxId) const { return FindGroup(m_KVLootBoxDetails, lootBoxId); }

protected:
    void OnAfterImport() override {
        // Lowest box_rate first, with detail_no settling ties: rates 50, 5 and 5 on details 1, 3
        // and 2 come out as details 2, 3, 1. Code that walks the list and adds up rates depends on
        // this order staying the same.
        m_KVLootBoxDetails = BuildGroupIndex(
            m_Records, [](const DBMLootBoxDetail& a, const DBMLootBoxDetail& b) { return std::tie(a.loot_box_id, a.box_rate, a.detail_no) < std::tie(b.loot_box_id, b.box_rate, b.detail_no); },
            [](const DBMLootBoxDetail& r) { return r.loot_box_id; });
    }
    GroupIndex<DBMLootBoxDetail> m_KVLootBoxDetails;
protected:
    std::string TableFileName() const override { return "dbm_lootbox_detail"; }
};
