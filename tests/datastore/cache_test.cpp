/*
 * Exercises the in-memory record caches through their public calls: master tables imported from
 * JSON, the group lookups and scans over them, and the keyed tables that are changed row by row,
 * exported and loaded again. Each test builds its own caches, feeds them a short JSON table or a
 * few records, and compares the ids that come back, so both content and order are pinned. Group
 * lookups hand back an optional list while scans hand back a plain list, which decides how a miss
 * is asserted. Input rows are mostly out of order, so a lookup that forgot to sort would fail.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "record_fill.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Collects one int32_t member of every row in row order, so one comparison checks both which rows
// came back and their sequence. A 64-bit member such as equipment_uid does not fit the pointer
// type, so the equipment tests gather their ids by hand.
template <class R>
std::vector<int32_t> Ids(const std::vector<R>& rows, int32_t R::*field) {
    std::vector<int32_t> out;
    for (const auto& r : rows) out.push_back(r.*field);
    return out;
}

// ---- master caches --------------------------------------------------------------------

TEST(CacheMaster, NeverImported) {
    DBMAreaCache c;
    // Before the first import the count and the optional reads answer as if the table were empty,
    // while HasRecord and GetAllRecords throw std::logic_error. That keeps a table that was not
    // imported distinguishable from one that has no rows.
    EXPECT_FALSE(c.IsMaster());
    EXPECT_EQ(c.RecordCount(), 0);
    EXPECT_FALSE(c.Find(1).has_value());
    EXPECT_FALSE(c.GetFirst().has_value());
    EXPECT_THROW(c.HasRecord(1), std::logic_error);
    EXPECT_THROW(c.GetAllRecords(), std::logic_error);
}

TEST(CacheMaster, EmptyArrayIsAnImportedEmptyTable) {
    DBMAreaCache c;
    // An empty array counts as a successful import, so the two calls that throw on a fresh cache
    // now return false and an empty list.
    c.ImportText("[]");
    EXPECT_TRUE(c.IsMaster());
    EXPECT_EQ(c.RecordCount(), 0);
    EXPECT_FALSE(c.GetFirst().has_value());
    EXPECT_FALSE(c.HasRecord(1));
    EXPECT_TRUE(c.GetAllRecords().empty());
}

TEST(CacheMaster, KeepsFileOrderAndFindsByKey) {
    DBMAreaCache c;
    // The ids are neither ascending nor descending, so a cache that sorted its rows by key would
    // fail the order check. The last row omits stage_max, which the import must accept.
    c.ImportText(R"([{"area_id":5,"stage_max":3},{"area_id":2,"stage_max":8},{"area_id":9}])");
    EXPECT_EQ(Ids(c.GetAllRecords(), &DBMArea::area_id), (std::vector<int32_t>{5, 2, 9}));
    EXPECT_EQ(c.GetFirst()->area_id, 5);
    ASSERT_TRUE(c.Find(2));
    EXPECT_EQ(c.Find(2)->stage_max, 8);
    EXPECT_TRUE(c.HasRecord(9));
    EXPECT_FALSE(c.HasRecord(3));
    EXPECT_FALSE(c.Find(3));
}

TEST(CacheMaster, ReadsHandOutCopies) {
    DBMAreaCache c;
    c.ImportText(R"([{"area_id":5,"stage_max":3},{"area_id":2}])");
    auto a = c.Find(5);
    // Writes through the returned optional must not reach the cache: stage_max stays 3 inside. The
    // same holds below for reordering and editing the list from GetAllRecords.
    a->stage_max = 99;
    EXPECT_EQ(c.Find(5)->stage_max, 3);
    auto all = c.GetAllRecords();
    std::reverse(all.begin(), all.end());
    all[0].area_id = 77;
    EXPECT_EQ(Ids(c.GetAllRecords(), &DBMArea::area_id), (std::vector<int32_t>{5, 2}));
}

TEST(CacheMaster, CompositeKeyMatchesOnlyWhenEveryPartMatches) {
    DBMAreaDropCache c;
    c.ImportText(R"([{"area_id":1,"detail_no":3,"coin":5}])");
    // The stored key is area 1, detail 3. {1, 2} agrees only in the first part, and {3, 1} has the
    // right numbers in swapped places, so neither may match.
    EXPECT_FALSE(c.Find(KeyDBMAreaDrop{1, 2}));
    EXPECT_FALSE(c.HasRecord(KeyDBMAreaDrop{3, 1}));
    ASSERT_TRUE(c.Find(KeyDBMAreaDrop{1, 3}));
    EXPECT_EQ(c.Find(KeyDBMAreaDrop{1, 3})->coin, 5);
}

TEST(CacheMaster, SecondImportReplacesTheWholeTable) {
    DBMAreaCache c;
    c.ImportText(R"([{"area_id":1},{"area_id":2}])");
    // Key 1 is in both tables and key 2 only in the first. A merge would keep 2, and a stale
    // lookup would return key 1 without its stamina of 4.
    c.ImportText(R"([{"area_id":3},{"area_id":1,"stamina":4}])");
    EXPECT_EQ(Ids(c.GetAllRecords(), &DBMArea::area_id), (std::vector<int32_t>{3, 1}));
    EXPECT_FALSE(c.HasRecord(2));
    EXPECT_EQ(c.Find(1)->stamina, 4);
}

TEST(CacheMaster, FailedImportKeepsTheFormerTable) {
    DBMAreaEnemyCache c;
    c.ImportText(R"([{"area_id":1,"enemy_id":1},{"area_id":1,"enemy_id":2}])");
    // A repeated key, a null document and an array cut off before its closing bracket: each must
    // make the import throw.
    const char* bad[] = {
        R"([{"area_id":4,"enemy_id":1},{"area_id":4,"enemy_id":1}])",  // repeated key
        "null",
        R"([{"area_id":4,"enemy_id":1})",
    };
    for (const char* json : bad) {
        SCOPED_TRACE(json);
        EXPECT_ANY_THROW(c.ImportText(json));
        // After each failure the rows, the key lookup and the area index must all still describe
        // the first table. Area 4 occurs only in the refused texts, so finding it would mean a
        // half-applied import.
        EXPECT_EQ(c.RecordCount(), 2);
        EXPECT_TRUE(c.HasRecord(KeyDBMAreaEnemy{1, 2}));
        EXPECT_FALSE(c.HasRecord(KeyDBMAreaEnemy{4, 1}));
        ASSERT_TRUE(c.FindByAreaId(1));
        EXPECT_EQ(c.FindByAreaId(1)->size(), 2u);
        EXPECT_FALSE(c.FindByAreaId(4));
    }
    // With no former table to fall back on, a failed import leaves the cache in its not-imported
    // state. A repeated key is reported as CacheImportError in particular.
    DBMAreaCache fresh;
    EXPECT_THROW(fresh.ImportText(R"([{"area_id":1},{"area_id":1}])"), CacheImportError);
    EXPECT_FALSE(fresh.IsMaster());
}

TEST(CacheMaster, BytesImportMatchesTextImport) {
    DBMAreaCache c;
    // The newline after the closing bracket must not make the import fail.
    c.ImportBytes(Bytes("[{\"area_id\":8}]\n"));
    EXPECT_TRUE(c.HasRecord(8));
}

// ---- group indexes and scans ------------------------------------------------------------

TEST(MasterGroups, AreaDropsByRateThenDetail) {
    DBMAreaDropCache c;
    c.ImportText(R"([{"area_id":2,"detail_no":1,"drop_rate":50},{"area_id":1,"detail_no":4,"drop_rate":10},
                     {"area_id":2,"detail_no":3,"drop_rate":20},{"area_id":2,"detail_no":2,"drop_rate":20}])");
    // Lower rates come first and detail_no breaks ties: details 3 and 2 both have rate 20 and come
    // out as 2, 3, then detail 1 with rate 50.
    EXPECT_EQ(Ids(*c.FindByAreaId(2), &DBMAreaDrop::detail_no), (std::vector<int32_t>{2, 3, 1}));
    EXPECT_EQ(c.FindByAreaId(1)->size(), 1u);
    EXPECT_FALSE(c.FindByAreaId(3));
    // Clearing the caller's list must leave the group in the cache at three rows.
    auto mine = *c.FindByAreaId(2);
    mine.clear();
    EXPECT_EQ(c.FindByAreaId(2)->size(), 3u);
}

TEST(MasterGroups, AreaEnemiesByRateThenEnemy) {
    DBMAreaEnemyCache c;
    c.ImportText(R"([{"area_id":1,"enemy_id":9,"enemy_rate":5},{"area_id":1,"enemy_id":3,"enemy_rate":5},
                     {"area_id":1,"enemy_id":4,"enemy_rate":1}])");
    // Enemy 4 leads with rate 1. Enemies 9 and 3 tie at rate 5, so the smaller id goes first
    // although the table lists 9 before 3.
    EXPECT_EQ(Ids(*c.FindByAreaId(1), &DBMAreaEnemy::enemy_id), (std::vector<int32_t>{4, 3, 9}));
}

TEST(MasterGroups, EnemyDropsByLevelWithLevelFilter) {
    DBMEnemyDropCache c;
    c.ImportText(R"([{"enemy_id":7,"detail_no":1,"lv":5},{"enemy_id":7,"detail_no":2,"lv":3},
                     {"enemy_id":7,"detail_no":3,"lv":0},{"enemy_id":7,"detail_no":4,"lv":2},
                     {"enemy_id":8,"detail_no":1,"lv":9}])");
    // A level of 3 keeps the rows with lv up to and including 3, so 0, 2 and 3 stay and 5 is
    // dropped.
    EXPECT_EQ(Ids(*c.FindByEnemyAndLv(7, 3), &DBMEnemyDrop::lv), (std::vector<int32_t>{0, 2, 3}));
    // Level 0 switches the filter off instead of keeping only the lv 0 row, so all four rows of
    // enemy 7 return.
    EXPECT_EQ(Ids(*c.FindByEnemyAndLv(7, 0), &DBMEnemyDrop::lv), (std::vector<int32_t>{0, 2, 3, 5}));
    // Enemy 8 has a group, but its only row needs level 9, so the result is a present, empty list.
    // Enemy 6 has no rows at all and gives an empty optional, so callers must tell the two apart.
    ASSERT_TRUE(c.FindByEnemyAndLv(8, 1));
    EXPECT_TRUE(c.FindByEnemyAndLv(8, 1)->empty());
    EXPECT_FALSE(c.FindByEnemyAndLv(6, 1));
}

TEST(MasterGroups, MaterialsByItemKeepingTableOrderForTies) {
    DBMMaterialCache c;
    c.ImportText(R"([{"material_id":1,"item_id":30,"item_count":1},{"material_id":1,"item_id":10,"item_count":2},
                     {"material_id":2,"item_id":10,"item_count":3}])");
    // Item 30 stands first in the table, yet the group is ordered by item_id, so 10 precedes it.
    EXPECT_EQ(Ids(*c.FindByMaterialId(1), &DBMMaterial::item_id), (std::vector<int32_t>{10, 30}));
    EXPECT_EQ((*c.FindByMaterialId(2))[0].item_count, 3);
}

TEST(MasterGroups, EnchantmentsByKind) {
    DBMEnchantCache c;
    // This lookup returns an empty list on a cache without an import; it does not throw.
    EXPECT_TRUE(c.FindByKind(0).empty());
    c.ImportText(R"([{"enchant_id":3,"enchant_kind":1},{"enchant_id":1,"enchant_kind":3},{"enchant_id":2,"enchant_kind":1}])");
    // Kind 0 means every kind, and the rows keep table order 3, 1, 2 with no sorting by id.
    EXPECT_EQ(Ids(c.FindByKind(0), &DBMEnchant::enchant_id), (std::vector<int32_t>{3, 1, 2}));
    EXPECT_EQ(Ids(c.FindByKind(1), &DBMEnchant::enchant_id), (std::vector<int32_t>{3, 2}));
    EXPECT_TRUE(c.FindByKind(2).empty());
}

TEST(MasterGroups, QuestsDailyFirstThenById) {
    DBMQuestCache c;
    c.ImportText(R"([{"quest_id":5,"quest_kind":2,"quest_type":2},{"quest_id":9,"quest_kind":1,"quest_type":2},
                     {"quest_id":3,"quest_kind":1,"quest_type":2},{"quest_id":4,"quest_kind":1,"quest_type":1}])");
    // quest_kind sorts before quest_id: quests 3 and 9 of kind 1 come ahead of quest 5 of kind 2,
    // although 5 is smaller than 9. Quest 4 has another type and stays out.
    EXPECT_EQ(Ids(*c.FindByQuestType(2), &DBMQuest::quest_id), (std::vector<int32_t>{3, 9, 5}));
    EXPECT_FALSE(c.FindByQuestType(3));
}

TEST(MasterGroups, LootBoxContentsByWeightThenDetail) {
    DBMLootBoxDetailCache c;
    c.ImportText(R"([{"loot_box_id":1,"detail_no":1,"box_rate":30},{"loot_box_id":1,"detail_no":2,"box_rate":10},
                     {"loot_box_id":1,"detail_no":3,"box_rate":30}])");
    // Rate 10 puts detail 2 first; details 1 and 3 share rate 30 and follow by number.
    EXPECT_EQ(Ids(*c.FindByLootboxId(1), &DBMLootBoxDetail::detail_no), (std::vector<int32_t>{2, 1, 3}));
    EXPECT_FALSE(c.FindByLootboxId(2));
}

TEST(MasterGroups, DetailTablesByDetailNumber) {
    DBMPresentDetailCache p;
    p.ImportText(R"([{"present_id":1,"detail_no":2},{"present_id":1,"detail_no":1}])");
    // The present, time bonus and craft material tables follow one rule, ascending detail_no, and
    // each is given its rows in reverse.
    EXPECT_EQ(Ids(*p.FindByPresentId(1), &DBMPresentDetail::detail_no), (std::vector<int32_t>{1, 2}));
    DBMTimeBonusRewardCache t;
    t.ImportText(R"([{"time_bonus_id":4,"detail_no":3},{"time_bonus_id":4,"detail_no":1}])");
    EXPECT_EQ(Ids(*t.FindByBonusId(4), &DBMTimeBonusReward::detail_no), (std::vector<int32_t>{1, 3}));
    EXPECT_FALSE(t.FindByBonusId(5));
    DBMCraftMaterialCache m;
    m.ImportText(R"([{"craft_id":2,"detail_no":9},{"craft_id":2,"detail_no":4}])");
    EXPECT_EQ(Ids(*m.FindByEquipCraftId(2), &DBMCraftMaterial::detail_no), (std::vector<int32_t>{4, 9}));
    EXPECT_FALSE(m.FindByEquipCraftId(1));
}

TEST(MasterScans, LoginBonusDaysInOrder) {
    DBMLoginBonusDetailCache c;
    EXPECT_TRUE(c.FindByBonusId(1).empty());
    c.ImportText(R"([{"login_bonus_id":1,"login_day":3,"detail_no":1},{"login_bonus_id":1,"login_day":1,"detail_no":2},
                     {"login_bonus_id":2,"login_day":1,"detail_no":1},{"login_bonus_id":1,"login_day":2,"detail_no":1},
                     {"login_bonus_id":1,"login_day":1,"detail_no":1}])");
    // Rows sort by login_day, then detail_no. As (day, detail) pairs the result is (1,1), (1,2),
    // (2,1), (3,1), which the two comparisons below check one member at a time; the row of bonus 2
    // is left out.
    auto rows = c.FindByBonusId(1);
    EXPECT_EQ(Ids(rows, &DBMLoginBonusDetail::login_day), (std::vector<int32_t>{1, 1, 2, 3}));
    EXPECT_EQ(Ids(rows, &DBMLoginBonusDetail::detail_no), (std::vector<int32_t>{1, 2, 1, 1}));
    // A scan reports an unknown id with an empty list, not an empty optional.
    EXPECT_TRUE(c.FindByBonusId(9).empty());
}

TEST(MasterScans, SkillsAvailableUpToAnArea) {
    DBMSkillCache c;
    c.ImportText(R"([{"skill_id":4,"area_id":3},{"skill_id":2,"area_id":0},{"skill_id":3,"area_id":4},
                     {"skill_id":1,"area_id":-1}])");
    // Keeps skills whose area_id is at most 3, so 0 and -1 qualify as well and area 4 does not.
    // The result is sorted by skill_id.
    EXPECT_EQ(Ids(c.FindAreaAvailable(3), &DBMSkill::skill_id), (std::vector<int32_t>{1, 2, 4}));
    EXPECT_TRUE(c.FindAreaAvailable(-5).empty());
}

TEST(MasterScans, TimeBonusesOfOneKindZeroNotSpecial) {
    DBMTimeBonusCache c;
    c.ImportText(R"([{"time_bonus_id":5,"time_bonus_kind":2},{"time_bonus_id":3,"time_bonus_kind":0},
                     {"time_bonus_id":1,"time_bonus_kind":2}])");
    EXPECT_EQ(Ids(c.FindByKind(2), &DBMTimeBonus::time_bonus_id), (std::vector<int32_t>{1, 5}));
    // Here 0 is an ordinary kind that matches only its own row, unlike the enchantment lookup
    // where 0 selects everything.
    EXPECT_EQ(Ids(c.FindByKind(0), &DBMTimeBonus::time_bonus_id), (std::vector<int32_t>{3}));
}

TEST(MasterScans, ProductByKeyFirstMatchExactCase) {
    DBMPurchaseItemCache c;
    EXPECT_FALSE(c.FindByProductKey(std::string("a")));
    c.ImportText(R"([{"product_id":1,"product_key":"gem.a"},{"product_id":2},{"product_id":3,"product_key":"gem.a"}])");
    // Products 1 and 3 share the key, and the earlier row in the table wins.
    EXPECT_EQ(c.FindByProductKey(std::string("gem.a"))->product_id, 1);
    EXPECT_FALSE(c.FindByProductKey(std::string("GEM.A")));
    // An absent key is a value that can be searched for: it finds product 2, the row without a
    // product_key.
    EXPECT_EQ(c.FindByProductKey(std::nullopt)->product_id, 2);
}

// ---- user tables ------------------------------------------------------------------------

TEST(CacheTable, UpsertAddsThenReplacesInPlace) {
    DBTItemCache c;
    EXPECT_FALSE(c.IsMaster());
    DBTItem item(1, 5);
    c.Upsert(item);
    c.Upsert(DBTItem(2, 1));
    item.count = 8;
    // The second Upsert of key 1 overwrites its row where it stands; moving it behind key 2 would
    // break the order check below.
    c.Upsert(item);
    EXPECT_EQ(c.RecordCount(), 2);
    EXPECT_EQ(Ids(c.GetAllRecords(), &DBTItem::item_id), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(c.Find(1)->count, 8);
    item.count = 100;  // the caller's copy
    EXPECT_EQ(c.Find(1)->count, 8);
    EXPECT_FALSE(c.IsMaster());
}

TEST(CacheTable, RefusedChanges) {
    DBTItemCache c;
    // On an empty table Delete, Set and SetOnlyUnique all report false. Unlike Upsert, neither Set
    // nor SetOnlyUnique adds a record that is missing.
    EXPECT_FALSE(c.Delete(DBTItem(1, 0)));
    EXPECT_FALSE(c.Set(DBTItem(1, 0)));
    EXPECT_FALSE(c.SetOnlyUnique(DBTItem(1, 0)));
    c.Upsert(DBTItem(1, 1));
    EXPECT_FALSE(c.Delete(DBTItem(2, 1)));
    EXPECT_FALSE(c.Set(DBTItem(2, 1)));
    EXPECT_TRUE(c.Set(DBTItem(1, 4)));
    EXPECT_EQ(c.Find(1)->count, 4);
    EXPECT_TRUE(c.SetOnlyUnique(DBTItem(9, 9)));  // replaces the one record whatever its key
    EXPECT_EQ(Ids(c.GetAllRecords(), &DBTItem::item_id), (std::vector<int32_t>{9}));
    c.Upsert(DBTItem(3, 3));
    // SetOnlyUnique works only when exactly one record exists. With 9 and 3 in the table it
    // refuses and both stay.
    EXPECT_FALSE(c.SetOnlyUnique(DBTItem(4, 4)));
    EXPECT_EQ(c.RecordCount(), 2);
    EXPECT_TRUE(c.Delete(DBTItem(9, 12345)));  // only the key counts
    EXPECT_EQ(c.RecordCount(), 1);
    c.Drop();
    EXPECT_EQ(c.RecordCount(), 0);
    EXPECT_FALSE(c.GetFirst());
}

TEST(CacheTable, NewKeysTakeThePlaceOfTheMostRecentlyRemoved) {
    DBTItemCache c;
    for (int id = 1; id <= 5; ++id) c.Upsert(DBTItem(id, 0));
    c.Delete(DBTItem(2, 0));
    c.Delete(DBTItem(4, 0));
    c.Upsert(DBTItem(10, 0));  // into 4's place
    c.Upsert(DBTItem(11, 0));  // into 2's place
    c.Upsert(DBTItem(12, 0));  // at the end
    // Freed places are reused last in, first out, so after a Delete the row order no longer
    // follows the order of insertion.
    EXPECT_EQ(Ids(c.GetAllRecords(), &DBTItem::item_id), (std::vector<int32_t>{1, 11, 3, 10, 5, 12}));
    EXPECT_EQ(c.GetFirst()->item_id, 1);
    // Export must write the rows in the same order as GetAllRecords, or a reload would rearrange
    // them.
    auto exportedIds = Ids(*JsonParser::DecodeList<DBTItem>(c.Export()), &DBTItem::item_id);
    EXPECT_EQ(exportedIds, (std::vector<int32_t>{1, 11, 3, 10, 5, 12}));
}

TEST(CacheTable, ExportThenLoadRestoresRecordsAndOrder) {
    DBTQuestCache a;
    for (int id : {5, 1, 3}) {
        DBTQuest q = DBTQuest::CreateById(id);
        q.count = id * 2;
        q.quest_ut = 1600000000LL + id;
        a.Upsert(q);
    }
    DBTQuestCache b;
    b.Load(a.Export());
    EXPECT_TRUE(b.IsLoaded());
    // Comparing the exported bytes covers every exported field and the row order together.
    EXPECT_EQ(b.Export(), a.Export());
    EXPECT_EQ(Ids(b.GetAllRecords(), &DBTQuest::quest_id), (std::vector<int32_t>{5, 1, 3}));
}

TEST(CacheTable, LoadRules) {
    DBTItemCache c;
    c.Upsert(DBTItem(1, 1));
    // Loading nothing is no error: the rows stay and the table still does not count as loaded.
    c.Load(std::nullopt);
    EXPECT_FALSE(c.IsLoaded());
    EXPECT_EQ(c.RecordCount(), 1);
    // A null document, a repeated key, a cut-off array and a lone object where an array is
    // expected.
    const char* bad[] = {"null", R"([{"item_id":2},{"item_id":2}])", R"([{"item_id":2})", R"({"item_id":2})"};
    for (const char* json : bad) {
        SCOPED_TRACE(json);
        EXPECT_ANY_THROW(c.Load(Bytes(json)));
        EXPECT_EQ(Ids(c.GetAllRecords(), &DBTItem::item_id), (std::vector<int32_t>{1}));
        EXPECT_FALSE(c.IsLoaded());
    }
    // An empty array is a valid load, so it sets IsLoaded and removes the existing row.
    c.Load(Bytes("[]"));
    EXPECT_TRUE(c.IsLoaded());
    EXPECT_EQ(c.RecordCount(), 0);
}

TEST(CacheTable, DeepCopiedUserRowIsIndependent) {
    DBTUser u;
    u.user_id = 1;
    u.nickname = "player1";
    u.local_token = "tok";
    DBTUser copy = u.DeepCopy();
    // Both an edit in place and a reset on the copy must leave the source row as it was.
    copy.nickname->append("x");
    copy.local_token.reset();
    EXPECT_EQ(u.nickname, "player1");
    EXPECT_EQ(u.local_token, "tok");
    DBTUserCache c;
    c.Upsert(u);
    // Upsert keeps its own record, so later edits to the caller's row do not show in the cache.
    u.nickname = "changed";
    EXPECT_EQ(c.GetFirst()->nickname, "player1");
}

TEST(EquipmentTable, CounterIssuesUniqueIds) {
    DBTEquipmentCache c;
    EXPECT_EQ(c.nextKey(), 1);
    EXPECT_EQ(c.nextKey(), 2);
    // The stored number is the last id issued, not the next one: after loading 41, nextKey gives
    // 42, and nowKey reads 42 without advancing.
    c.Load(41, Bytes(R"([{"equipment_uid":40},{"equipment_uid":12}])"));
    EXPECT_EQ(c.nextKey(), 42);
    EXPECT_EQ(c.nowKey(), 42);
    // A counter stored below the ids already in the table is raised to the largest one.
    c.Load(3, Bytes(R"([{"equipment_uid":7},{"equipment_uid":50}])"));
    EXPECT_EQ(c.nowKey(), 50);
    EXPECT_EQ(c.nextKey(), 51);
}

TEST(EquipmentTable, MergeListByIdThenRarityDescending) {
    DBTEquipmentCache c;
    auto add = [&](int64_t uid, int32_t id, int32_t rarity) {
        DBTEquipment e;
        e.equipment_uid = uid;
        e.equipment_id = id;
        e.rarity = rarity;
        c.Upsert(e);
    };
    add(1, 3, 1);
    add(2, 1, 2);
    add(3, 1, 4);
    add(4, 1, 2);
    auto list = c.GetMergeEquipments();
    std::vector<int64_t> uids;
    for (const auto& e : list) uids.push_back(e.equipment_uid);
    // equipment_id 1 comes before 3. Within it rarity 4 leads, and uids 2 and 4, equal in id and
    // rarity, come out as 2, 4.
    EXPECT_EQ(uids, (std::vector<int64_t>{3, 2, 4, 1}));
}

TEST(EquipmentTable, ReplacementTakesTheDeletedPlaceInExport) {
    DBTEquipmentCache c;
    for (int64_t uid = 1; uid <= 3; ++uid) {
        DBTEquipment e;
        e.equipment_uid = uid;
        c.Upsert(e);
    }
    // Only the uid is filled in, as Delete finds the row by its key.
    DBTEquipment gone;
    gone.equipment_uid = 2;
    EXPECT_TRUE(c.Delete(gone));
    DBTEquipment fresh;
    // nextKey gives at least 1, so the new uid is at least 11 and cannot collide with rows 1 to 3.
    fresh.equipment_uid = c.nextKey() + 10;
    c.Upsert(fresh);
    auto list = *JsonParser::DecodeList<DBTEquipment>(c.Export());
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].equipment_uid, fresh.equipment_uid);
}

}  // namespace
