// Laying out the largest stage: the block budget of 12 (areas 11 and 12, deck_sky) on a
// normal stage, and that area's boss stage; a new seed per iteration, the deck loaded once.
// Also the seeding of the stage stream and the dump of a laid-out stage on their own.
#include <benchmark/benchmark.h>

#include <string>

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

}  // namespace

BENCHMARK_MAIN();
