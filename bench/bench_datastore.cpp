// Decoding speed of a table of about 200 KB: the user equipment table (as the
// save file loads it) and the enemy master table (as the start-up imports it).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "datastore/dbm_enemy.h"
#include "datastore/dbt_equipment.h"
#include "datastore/json_parser.h"

namespace {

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
        if (uid % 64 == 0) {
            bytes = cache.Export();
            if (bytes.size() >= targetBytes) return bytes;
        }
    }
}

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
    cache.Load(0, EquipmentTable(200 * 1024));
    for (auto _ : state) {
        auto bytes = cache.Export();
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_ExportEquipmentTable200KB)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
