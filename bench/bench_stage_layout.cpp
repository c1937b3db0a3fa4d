// Laying out the largest stage: the block budget of 12 (areas 11 and 12, deck_sky) on a
// normal stage, and that area's boss stage; a new seed per iteration, the deck loaded once.
// Also the seeding of the stage stream and the dump of a laid-out stage on their own, and the
// whole generation of the play scene's stage (layout, builders, objects, colliders, gates and
// tables) for the same stages, timed on the thread's CPU clock over the routine's own steps
// (the frames it waits are left out), with the memory a generated stage holds.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>

#include <memory>
#include <string>

#include "datastore/db_model.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "models/area_stage_model.h"
#include "stage/play_stage.h"

#include "stage/stage_block_deck.h"
#include "stage/stage_layout_run.h"

namespace {

StageLayoutRequest LargestStage(bool boss) {
    StageLayoutRequest request;
    request.area.area_id = 11;
    request.area.block_size = 12;
    request.area.enemy_rate = 16;
    request.area.treasure_rate = 25;
    request.area.asset_name = "deck_sky";
    DBMAreaEnemy lord;
    lord.area_id = 11;
    lord.enemy_id = 211;
    lord.boss_group = 1;
    lord.boss_stage = "boss_sky";
    request.areaEnemies = {lord};
    request.stageNo = boss ? 5 : 4;
    request.isBossStage = boss;
    return request;
}

const StageBlockDeck& SkyDeck() {
    static const StageBlockDeck deck = StageBlockDeck::Load("Prefabs/Stages/deck_sky");
    return deck;
}

void BM_LayoutLargestStage(benchmark::State& state) {
    const StageBlockDeck& deck = SkyDeck();
    StageLayoutRequest request = LargestStage(false);
    int32_t seed = 1;
    std::size_t blocks = 0;
    for (auto _ : state) {
        request.seed = seed++;
        XORandom random;
        const auto layout = StageLayoutRun::Run(random, deck, request);
        blocks += layout->blocks().size();
        benchmark::DoNotOptimize(layout.get());
    }
    state.counters["blocks"] = benchmark::Counter(static_cast<double>(blocks), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LayoutLargestStage)->Unit(benchmark::kMicrosecond);

void BM_LayoutLargestBossStage(benchmark::State& state) {
    const StageBlockDeck& deck = SkyDeck();
    StageLayoutRequest request = LargestStage(true);
    int32_t seed = 1;
    for (auto _ : state) {
        request.seed = seed++;
        XORandom random;
        const auto layout = StageLayoutRun::Run(random, deck, request);
        benchmark::DoNotOptimize(layout.get());
    }
}
BENCHMARK(BM_LayoutLargestBossStage)->Unit(benchmark::kMicrosecond);

void BM_DumpLargestStage(benchmark::State& state) {
    const StageBlockDeck& deck = SkyDeck();
    StageLayoutRequest request = LargestStage(false);
    request.seed = 12345;
    XORandom random;
    const auto layout = StageLayoutRun::Run(random, deck, request);
    for (auto _ : state) {
        const std::string dump = StageLayoutRun::Dump(*layout, request, "deck_sky");
        benchmark::DoNotOptimize(dump.data());
    }
}
BENCHMARK(BM_DumpLargestStage)->Unit(benchmark::kMicrosecond);

void LoadTables() {
    static bool loaded = false;
    if (loaded) return;
    DBModel& db = DBModel::Instance();
    db.dbMAreaCache().ImportText(engine::LoadTemplateText("Database/master_src/dbm_area"));
    db.dbMAreaEnemyCache().ImportText(engine::LoadTemplateText("Database/master_src/dbm_area_enemy"));
    db.dbMAreaDropCache().ImportText(engine::LoadTemplateText("Database/master_src/dbm_area_drop"));
    db.dbMEnemyCache().ImportText(engine::LoadTemplateText("Database/master_src/dbm_enemy"));
    db.dbMEnemyDropCache().ImportText(engine::LoadTemplateText("Database/master_src/dbm_enemy_drop"));
    loaded = true;
}

struct StageWorld {
    StageWorld() {
        engine::Time::SetFixedDeltaTime(1.0f / 60.0f);
        LoadTables();
        root = engine::GameObject::Create("Stage");
        stage = root->AddComponent<PlayStage>();
        stage->offset = engine::GameObject::Create("offset", root->transform());
        stage->enterGate = engine::Instantiate("Prefabs/Stages/Common/EnterGate", root->transform())->GetComponent<StageEnterGate>();
        stage->exitGate = engine::Instantiate("Prefabs/Stages/Common/ExitGate", root->transform())->GetComponent<StageExitGate>();
    }
    ~StageWorld() { engine.Reset(); }
    void Generate(const DBMArea& area, int32_t stageNo, bool boss, int32_t seed) {
        engine::RoutineHandle h = stage->StartRoutine(stage->GenerateStage(nullptr, area, stageNo, boss, seed));
        for (int i = 0; i < 2000 && h.IsRunning(); ++i) engine.Frame();
    }
    engine::Engine engine{std::make_unique<engine::VirtualClock>(1.0 / 60.0)};
    engine::GameObject* root = nullptr;
    PlayStage* stage = nullptr;
};

// Area 11: the block budget of 12 (deck_sky), stage 4 normal and stage 5 boss.
void BM_GenerateLargestStage(benchmark::State& state) {
    const bool boss = state.range(0) != 0;
    StageWorld world;
    const DBMArea area = *AreaStageModel::Instance().GetMasterArea(11);
    world.Generate(area, 4, boss, 7);  // the deck and templates load at the first stage
    int32_t seed = 1;
    std::size_t blocks = 0, objects = 0;
    for (auto _ : state) {
        world.Generate(area, boss ? 5 : 4, boss, seed++);
        if (!world.stage->lastError().empty()) state.SkipWithError(world.stage->lastError().c_str());
        state.SetIterationTime(world.stage->lastGenerateCpuSeconds());
        blocks += world.stage->blockObjects().size();
        for (const auto& b : world.stage->blockObjects())
            objects += b->inner->transform()->childCount() + b->outer->transform()->childCount();
    }
    state.counters["blocks"] = benchmark::Counter(static_cast<double>(blocks), benchmark::Counter::kAvgIterations);
    state.counters["objects"] = benchmark::Counter(static_cast<double>(objects), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GenerateLargestStage)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });

// The heap a generated stage holds: allocated bytes with the stage built minus with it released.
void BM_GeneratedStageMemory(benchmark::State& state) {
    StageWorld world;
    const DBMArea area = *AreaStageModel::Instance().GetMasterArea(11);
    world.Generate(area, 4, false, 7);
    double held = 0;
    int32_t seed = 100;
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        world.Generate(area, 4, false, seed++);
        const std::size_t after = mallinfo2().uordblks;
        held += static_cast<double>(after) - static_cast<double>(before);
        // Releases this stage (the next generation does it too) so each round starts alike.
        world.Generate(DBMArea{}, 1, false, 1);
    }
    state.counters["bytes_held"] = benchmark::Counter(held, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GeneratedStageMemory)->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
