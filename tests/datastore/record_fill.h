#pragma once
// Test helpers: every record type of the data store, and a filler that gives
// each field of a record a distinct non-default value through its field list.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "datastore/dbm_area.h"
#include "datastore/dbm_craft.h"
#include "datastore/dbm_enemy.h"
#include "datastore/dbm_equipment.h"
#include "datastore/dbm_item.h"
#include "datastore/dbm_login_bonus.h"
#include "datastore/dbm_loot_box.h"
#include "datastore/dbm_player_lv.h"
#include "datastore/dbm_present.h"
#include "datastore/dbm_purchase_item.h"
#include "datastore/dbm_quest.h"
#include "datastore/dbm_skill.h"
#include "datastore/dbm_time_bonus.h"
#include "datastore/dbt_ad_time.h"
#include "datastore/dbt_area.h"
#include "datastore/dbt_avatar.h"
#include "datastore/dbt_craft.h"
#include "datastore/dbt_equipment.h"
#include "datastore/dbt_item.h"
#include "datastore/dbt_login_bonus.h"
#include "datastore/dbt_loot_box.h"
#include "datastore/dbt_present.h"
#include "datastore/dbt_purchase.h"
#include "datastore/dbt_quest.h"
#include "datastore/dbt_skill.h"
#include "datastore/dbt_time_bonus.h"
#include "datastore/dbt_user.h"

namespace testfill {

template <class T>
void FillValue(T& v, int& n);

template <class T>
void FillRecord(T& rec, int& n) {
    static constexpr auto fields = T::JsonFields();
    std::apply([&](const auto&... f) { (FillValue(rec.*(f.ptr), n), ...); }, fields);
}

template <class T>
void FillValue(T& v, int& n) {
    ++n;
    if constexpr (std::is_same_v<T, bool>) {
        v = (n % 2) == 1;
        if (!v) v = true;
    } else if constexpr (std::is_same_v<T, int64_t>) {
        // Beyond the exact range of a double, so lossy number handling shows.
        v = 9007199254740993LL + n;
    } else if constexpr (std::is_integral_v<T>) {
        v = static_cast<T>(n * 7 - 3);
    } else if constexpr (std::is_floating_point_v<T>) {
        v = static_cast<T>(n) + static_cast<T>(0.25);
    } else if constexpr (std::is_same_v<T, std::optional<std::string>> || std::is_same_v<T, std::string>) {
        v = "t\"" + std::to_string(n) + "\\\xE3\x81\x82\n";
    } else if constexpr (jsoncodec::Record<T>) {
        FillRecord(v, n);
    } else {
        static_assert(sizeof(T) == 0, "no filler");
    }
}

template <class T>
T Filled(int seed) {
    T rec{};
    int n = seed;
    FillRecord(rec, n);
    // A stored craft row holds crafted 0 or 1: the writable IsCrafted member
    // written after it stores 1 for any positive count.
    if constexpr (std::is_same_v<T, DBTCraft>) rec.crafted = 1;
    return rec;
}

}  // namespace testfill
