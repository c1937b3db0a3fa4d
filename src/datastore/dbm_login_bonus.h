/*
 * Declares the rows for login-bonus campaigns and for their rewards, with a table cache over each.
 * A campaign and its rewards are joined only by login_bonus_id: the caller takes the id from a
 * campaign row and passes it to FindByBonusId, which scans the reward records anew on each call.
 * No index is kept, so there is no import hook to maintain.
 */
#pragma once
// Master records of the login-bonus campaigns and their day rewards.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "datastore/cache_master.h"
#include "datastore/group_index.h"
#include "datastore/master_keys.h"

// One login-bonus campaign, offered between open_dt and close_dt (absent = unbounded).
struct DBMLoginBonus {
    int32_t login_bonus_id = 0;
    std::optional<std::string> name_key;
    // Both limits stay text as read from the table. Nothing in this row parses or compares them,
    // so a caller has to deal with the format as well as with an absent value.
    std::optional<std::string> open_dt;
    std::optional<std::string> close_dt;
    // Defaults to 0, as does next_login_bonus_id. Both are bare ids that no method of the row
    // resolves.
    int32_t prev_login_bonus_id = 0;
    int32_t next_login_bonus_id = 0;

    int32_t ToKey() const { return login_bonus_id; }
    bool IsEqualKey(int32_t key) const { return login_bonus_id == key; }

    static constexpr auto JsonFields() {
        return std::make_tuple(JSON_FIELD(DBMLoginBonus, login_bonus_id),
                               JSON_FIELD(DBMLoginBonus, name_key),
                               JSON_FIELD(DBMLoginBonus, open_dt),
                               JSON_FIELD(DBMLoginBonus, close_dt),
                               JSON_FIELD(DBMLoginBonus, prev_login_bonus_id),
                               JSON_FIELD(DBMLoginBonus, next_login_bonus_id));
    }
};

// One reward of a campaign day (login_day is 1-based).
struct DBMLoginBonusDetail {
    int32_t login_bonus_id = 0;
    int32_t login_day = 0;
    // Numbers the rewards within a day, so one day can grant several; only the three ids together
    // identify a row.
    int32_t detail_no = 0;
    int32_t item_id = 0;
    int32_t item_count = 0;
    int32_t equip_id = 0;
    int32_t equip_rarity = 0;
    int32_t coin = 0;
    int32_t vmoney = 0;

    KeyDBMLoginBonusDetail ToKey() const { return KeyDBMLoginBonusDetail{login_bonus_id, login_day, detail_no}; }
    bool IsEqualKey(const KeyDBMLoginBonusDetail& key) const {
        return login_bonus_id == key.login_bonus_id && login_day == key.login_day && detail_no == key.detail_no;
    }
    // By position, with the item first, then the equipment, then the currencies. The day is not
    // carried over, so group rows by login_day before converting them.
    RewardInfo ToRewardInfo() const { return RewardInfo{item_id, item_count, equip_id, equip_rarity, coin, vmoney}; }

    static constexpr auto JsonFields() {
        return std::make_tuple(JSON_FIELD(DBMLoginBonusDetail, login_bonus_id),
                               JSON_FIELD(DBMLoginBonusDetail, login_day),
                               JSON_FIELD(DBMLoginBonusDetail, detail_no),
                               JSON_FIELD(DBMLoginBonusDetail, item_id),
                               JSON_FIELD(DBMLoginBonusDetail, item_count),
                               JSON_FIELD(DBMLoginBonusDetail, equip_id),
                               JSON_FIELD(DBMLoginBonusDetail, equip_rarity),
                               JSON_FIELD(DBMLoginBonusDetail, coin),
                               JSON_FIELD(DBMLoginBonusDetail, vmoney));
    }
};

class DBMLoginBonusCache : public CacheMaster<int32_t, DBMLoginBonus> {
protected:
    std::string TableFileName() const override { return "dbm_login_bonus"; }
};

class DBMLoginBonusDetailCache : public CacheMaster<KeyDBMLoginBonusDetail, DBMLoginBonusDetail> {
public:
    // The campaign's rows by login_day, then detail_no; an empty list when none.
    std::vector<DBMLoginBonusDetail> FindByBonusId(int32_t bonusId) const {
        // Walks the records on each call, so keep the result rather than calling this in a loop
        // over days. The lambda may capture bonusId by reference because it is used only during
        // this call.
        return ScanRows(
            m_Records, [&](const DBMLoginBonusDetail& r) { return r.login_bonus_id == bonusId; },
            [](const DBMLoginBonusDetail& a, const DBMLoginBonusDetail& b) {
                // Rows given as day 2 no 1, day 1 no 2, day 1 no 1 come back as 1/1, 1/2, 2/1. The
                // campaign id is not compared, as the filter has already made it equal.
                return std::tie(a.login_day, a.detail_no) < std::tie(b.login_day, b.detail_no);
            });
    }
protected:
    std::string TableFileName() const override { return "dbm_login_bonus_detail"; }
};
