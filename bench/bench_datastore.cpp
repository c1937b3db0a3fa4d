// Decoding speed of a table of about 200 KB: the user equipment table (as the
// save file loads it) and the enemy master table (as the start-up imports it).
// The start-up import of all 25 shipped master tables (budget 10 ms in total),
// and the save and load of a full user database (budget 3 ms each).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "datastore/db_model.h"
#include "datastore/dbm_enemy.h"
#include "datastore/dbt_equipment.h"
#include "datastore/json_parser.h"
#include "models/app_model.h"

namespace {

// Grows one cache row by row and returns the first export that reaches targetBytes. The differing
// moduli vary the columns independently: uid 64 gives equipment_id 1064, rarity 5, lv 15, enchants
// 2, 13 and 12, and slot 1.
std::vector<uint8_t> EquipmentTable(size_t targetBytes) {
    DBTEquipmentCache cache;
    std::vector<uint8_t> bytes;
    for (int64_t uid = 1;; ++uid) {
        DBTEquipment e;
        e.equipment_uid = uid;
        e.equipment_id = static_cast<int32_t>(1000 + uid % 97);
        e.rarity = static_cast<int32_t>(1 + uid % 5);
        e.lv = static_cast<int32_t>(1 + uid % 50);
        e.enchant1_id = static_cast<int32_t>(uid % 31);
        e.enchant2_id = static_cast<int32_t>(uid % 17);
        e.enchant3_id = static_cast<int32_t>(uid % 13);
        e.slot = static_cast<int32_t>(uid % 7);
        cache.Upsert(e);
        // Exporting after every row would encode the growing table again and again, so the size is
        // tested only at multiples of 64 rows. The result may therefore overshoot the target by up
        // to 64 rows.
        if (uid % 64 == 0) {
            bytes = cache.Export();
            if (bytes.size() >= targetBytes) return bytes;
        }
    }
}

// Encodes plain rows straight from a vector, with no cache involved, into the text form that
// ImportText takes. Row 64, for example, has asset_name Enemy24, life 640 to 6400, attack 64 to
// 576 and exp 14; the minimum stays below the maximum in each pair.
std::string EnemyTable(size_t targetBytes) {
    std::vector<DBMEnemy> rows;
    std::string text;
    for (int32_t id = 1;; ++id) {
        DBMEnemy e;
        e.enemy_id = id;
        e.name_key = "enemy_name_" + std::to_string(id);
        e.asset_name = "Enemy" + std::to_string(id % 40);
        e.life_min = 10 * id;
        e.life_max = 100 * id;
        e.attack_min = id;
        e.attack_max = 9 * id;
        e.speed_min = 10;
        e.speed_max = 40;
        e.coin_min = 1;
        e.coin_max = 20;
        e.exp = id % 50;
        rows.push_back(e);
        if (id % 64 == 0) {
            text = JsonParser::Encode(rows);
            if (text.size() >= targetBytes) return text;
        }
    }
}

// Times the parser alone, with the input built before the loop. Set against
// BM_LoadEquipmentCache200KB, which reads the same bytes, it shows what the cache adds to the
// decoding.
void BM_DecodeEquipmentTable200KB(benchmark::State& state) {
    const auto bytes = EquipmentTable(200 * 1024);
    for (auto _ : state) {
        auto list = JsonParser::DecodeList<DBTEquipment>(bytes);
        benchmark::DoNotOptimize(list);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeEquipmentTable200KB)->Unit(benchmark::kMillisecond);

void BM_LoadEquipmentCache200KB(benchmark::State& state) {
    const auto bytes = EquipmentTable(200 * 1024);
    // One cache serves the whole loop, so from the second iteration on, Load runs on a cache that
    // already holds these rows.
    DBTEquipmentCache cache;
    for (auto _ : state) {
        cache.Load(0, bytes);
        benchmark::DoNotOptimize(cache.RecordCount());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_LoadEquipmentCache200KB)->Unit(benchmark::kMillisecond);

void BM_ImportEnemyTable200KB(benchmark::State& state) {
    const auto text = EnemyTable(200 * 1024);
    // Reused like the equipment cache above: only the first import meets an empty cache.
    DBMEnemyCache cache;
    for (auto _ : state) {
        cache.ImportText(text);
        benchmark::DoNotOptimize(cache.RecordCount());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ImportEnemyTable200KB)->Unit(benchmark::kMillisecond);

void BM_ExportEquipmentTable200KB(benchmark::State& state) {
    DBTEquipmentCache cache;
    // Loading happens outside the loop, so the timing covers Export alone.
    cache.Load(0, EquipmentTable(200 * 1024));
    for (auto _ : state) {
        auto bytes = cache.Export();
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_ExportEquipmentTable200KB)->Unit(benchmark::kMillisecond);

// The 25 packed master tables of the build, read from the resource store,
// deciphered with the application key and imported with their group indexes.
void BM_ImportAllMasterTables(benchmark::State& state) {
    int64_t rows = 0;
    for (auto _ : state) {
        // A new model per iteration makes the load start from nothing each time; its construction
        // and destruction are part of the measured time.
        DBModel db;
        db.StepMasterLoadingToEnd();
        if (!db.IsLoadMasters()) state.SkipWithError("the master load did not finish");
        // Two tables stand in for all of them: the sum is zero only when both are empty. The value
        // from the last iteration is checked after the loop, so a run without data reports an
        // error instead of a very short time.
        rows = db.dbMEquipmentCache().RecordCount() + db.dbMAreaDropCache().RecordCount();
        benchmark::DoNotOptimize(rows);
    }
    if (rows == 0) state.SkipWithError("no packed master tables (build the master_tables target)");
}
BENCHMARK(BM_ImportAllMasterTables)->Unit(benchmark::kMillisecond);

// A user database as a long-played game holds it: 300 pieces of equipment,
// 100 items and rows in every other table.
void FillUserDatabase(DBModel& db) {
    DBTUser user;
    user.user_id = 1;
    user.local_token = "0123456789abcdef0123456789abcdef";
    user.nickname = "player";
    user.free_gem = 1234;
    user.coin = 987654;
    db.dbTUserCache().Upsert(user);
    for (int i = 0; i < 300; ++i) {
        DBTEquipment e;
        // The key comes from the cache being filled, so it is taken before the Upsert of the same
        // row. The 300 rows need distinct keys, or the count checked in BM_LoadUserDatabase would
        // not be met.
        e.equipment_uid = db.dbTEquipmentCache().nextKey();
        e.equipment_id = 1301 + i % 30;
        e.rarity = 1 + i % 5;
        e.lv = 1 + i % 50;
        // The three enchant columns draw from separate ranges: 1 to 6, 11 to 16 and 21 to 23.
        e.enchant1_id = 1 + i % 6;
        e.enchant2_id = 11 + i % 6;
        e.enchant3_id = 21 + i % 3;
        // The first six rows take slots 1 to 6, one each; the other 294 hold 0.
        e.slot = i < 6 ? i + 1 : 0;
        db.dbTEquipmentCache().Upsert(e);
    }
    for (int i = 0; i < 100; ++i) {
        DBTItem it;
        it.item_id = 101 + i;
        it.count = 10 + i;
        db.dbTItemCache().Upsert(it);
    }
    for (int i = 1; i <= 3; ++i) {
        DBTLoginBonus lb;
        lb.login_bonus_id = i;
        lb.bonus_count = 4;
        db.dbTLoginBonusCache().Upsert(lb);
    }
    DBTAvatar avatar;
    avatar.avatar_id = 1;
    db.dbTAvatarCache().Upsert(avatar);
    for (int i = 1; i <= 12; ++i) {
        DBTArea a;
        a.area_id = i;
        a.stage_no = 5;
        db.dbTAreaCache().Upsert(a);
    }
    for (int i = 0; i < 33; ++i) {
        DBTQuest q;
        // The ids form two runs: i from 0 to 5 gives 101 to 106, and i from 6 to 32 gives 201 to
        // 227.
        q.quest_id = i < 6 ? 101 + i : 201 + (i - 6);
        q.count = i;
        // A literal rather than the current time, so the rows are the same in every run.
        q.quest_ut = 1790000000;
        db.dbTQuestCache().Upsert(q);
    }
    for (int i = 1; i <= 4; ++i) {
        DBTAdTime ad;
        ad.ad_type = i;
        ad.last_ut = 1790000000;
        db.dbTAdTimeCache().Upsert(ad);
    }
    for (int i : {1, 3}) {
        DBTTimeBonus tb;
        tb.time_bonus_id = i;
        tb.last_ut = 1790000000;
        db.dbTTimeBonusCache().Upsert(tb);
    }
    DBTPurchase purchase;
    purchase.product_id = 1;
    db.dbTPurchaseCache().Upsert(purchase);
    for (int i : {2020120301, 2020121001}) {
        DBTPresent pr;
        pr.present_id = i;
        db.dbTPresentCache().Upsert(pr);
    }
    for (int i = 1; i <= 2; ++i) {
        DBTLootBox lb;
        lb.loot_box_id = i;
        db.dbTLootBoxCache().Upsert(lb);
    }
    for (int i = 1; i <= 8; ++i) {
        DBTCraft c;
        c.craft_id = i;
        db.dbTCraftCache().Upsert(c);
    }
    for (int i = 1; i <= 25; ++i) {
        DBTSkill sk;
        sk.skill_id = i;
        db.dbTSkillCache().Upsert(sk);
    }
}

// A scratch data directory for the save benchmarks, removed at exit.
struct ScratchDataDirectory {
    // Must run before a model saves or loads, because the data directory is set through a static
    // call and the save benchmark finds its file through AppModel::DataPath().
    ScratchDataDirectory() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "bench-datastore-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, hence the writable buffer; on success
        // tmpl holds the name of the directory just created.
        if (::mkdtemp(tmpl.data())) path = tmpl;
        AppModel::SetDataDirectory(path);
    }
    ~ScratchDataDirectory() {
        // The error_code overload reports a failed removal without throwing; an exception leaving
        // a destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

void BM_SaveUserDatabase(benchmark::State& state) {
    // Declared before the model so that it is destroyed after it, and the directory outlasts the
    // model that saves there.
    ScratchDataDirectory dir;
    DBModel db;
    FillUserDatabase(db);
    for (auto _ : state) {
        if (!db.Save()) state.SkipWithError("the save failed");
    }
    // Read once after the loop, from the file the saves have written, so the size query is not
    // timed.
    state.counters["file_bytes"] =
        static_cast<double>(std::filesystem::file_size(AppModel::DataPath() + DBModel::LocalDBName));
}
BENCHMARK(BM_SaveUserDatabase)->Unit(benchmark::kMillisecond);

void BM_LoadUserDatabase(benchmark::State& state) {
    ScratchDataDirectory dir;
    {
        // The inner block destroys the source model before the timed one is created, so the rows
        // can reach db only through the saved file.
        DBModel source;
        FillUserDatabase(source);
        if (!source.Save()) state.SkipWithError("the save failed");
    }
    DBModel db;
    for (auto _ : state) {
        if (!db.Load(true)) state.SkipWithError("the load failed");
    }
    // 300 is the number of equipment rows FillUserDatabase inserts; change the two together.
    if (db.dbTEquipmentCache().RecordCount() != 300) state.SkipWithError("the load lost equipment");
}
BENCHMARK(BM_LoadUserDatabase)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
