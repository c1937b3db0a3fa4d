#pragma once
// Lays out one stage of an area as the stage generation does: seeds the stage stream,
// draws the boss row on a boss stage, and runs the block layout. Used by the developer
// map tool, the tests and the benchmark; the generation routine does the same steps
// among its others.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "datastore/dbm_area.h"
#include "shell/xo_random.h"
#include "stage/stage_layout.h"

class StageBlockDeck;

struct StageLayoutRequest {
    DBMArea area;
    std::vector<DBMAreaEnemy> areaEnemies;  // the area's enemy rows, in table order
    int32_t stageNo = 1;
    bool isBossStage = false;
    int32_t seed = 0;  // 0: no seed (the stream stays clock-seeded)
};

class StageLayoutRun {
public:
    // A stage stream for a seed: with a seed other than 0, Srand(seed) and then ten
    // re-seedings from its own draws; with 0, the clock.
    static void SeedStageStream(XORandom& random, int32_t seed);

    // Seeds `random` and lays the stage out on a new layout (which keeps a reference to
    // `random` and `deck`). Throws StageError when the data leave nothing to lay out: a
    // boss stage of an area without a boss row, or the layout's own errors.
    static std::unique_ptr<StageLayout> Run(XORandom& random, const StageBlockDeck& deck, const StageLayoutRequest& request);

    // What the generation plans after the layout, in its order of draws: the terrain of preset
    // blocks (no draws), then each block's outer ring with its bottom places. A boss stage's
    // outer ring gets no spawn points (enemy rate 0), though it still draws for them. Run calls it.
    static void PlanOuter(StageLayout& layout, XORandom& random, const StageBlockDeck& deck, StageBlockInfo blockInfo,
                          bool isBossStage);

    // The canonical dump: a header naming the inputs, one line per block (template, size,
    // origin, markers, links with 'o' after the open ones) and the cell map.
    static std::string Dump(const StageLayout& layout, const StageLayoutRequest& request, const std::string& deckName);
    // 64-bit FNV-1a of a dump, as 16 lower-case hex digits.
    static std::string Hash(const std::string& dump);
};
