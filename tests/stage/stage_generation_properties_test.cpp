// The whole generation over every area of the game (1 to 11), every stage number, normal and
// boss, over the property sweep's seeds: each stage finishes within its frame limit without a
// failure, no spawn point stands within 3.0 of the entrance (normal stages), chests stand only
// on dead ends of their block's maze, the outer walls and ceiling are open exactly at the open
// links, and the objects made are the plan the map tool dumps. One test per area, stage number
// and flag, so the runner spreads them.
//
// Seeds: 208 by default (the extremes of the 32-bit range and 200 spread over it); 24 in a
// sanitizer build, where every generation costs some 30 times as much; any other count through
// BLOCKRUN_STAGE_SWEEP_SEEDS (scripts/stage_sweep.sh runs 10,000).
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "stage/block_builder.h"
#include "stage/stage_layout_run.h"
#include "stage_scene.h"

namespace {

#ifdef BLOCKRUN_SANITIZED
constexpr int kDefaultSweepSeeds = 24;
#else
constexpr int kDefaultSweepSeeds = 208;
#endif

// The sweep's seed count: BLOCKRUN_STAGE_SWEEP_SEEDS when set (0 when it is not a count from 1
// to 1,000,000), else the build's default.
int SweepSeedCount() {
    const char* env = std::getenv("BLOCKRUN_STAGE_SWEEP_SEEDS");
    if (!env || !*env) return kDefaultSweepSeeds;
    char* end = nullptr;
    const long n = std::strtol(env, &end, 10);
    return *end == '\0' && n >= 1 && n <= 1000000 ? static_cast<int>(n) : 0;
}

// The first `count` seeds: the extremes of the 32-bit range and the numbers next to 0, then, in
// pairs, multiples of 7919 and negative multiples of 104729 (wrapping past the range).
std::vector<int32_t> Seeds(int count) {
    std::vector<int32_t> seeds;
    for (int32_t s : {INT32_MIN, INT32_MIN + 1, INT32_MAX, INT32_MAX - 1, -1, 1, 2, -2})
        if (static_cast<int>(seeds.size()) < count) seeds.push_back(s);
    for (uint32_t i = 1; static_cast<int>(seeds.size()) < count; ++i) {
        seeds.push_back(static_cast<int32_t>(i * 7919u));
        if (static_cast<int>(seeds.size()) < count) seeds.push_back(static_cast<int32_t>(0u - i * 104729u));
    }
    return seeds;
}

bool InsidePolygon(const std::vector<engine::Vector2>& poly, engine::Vector2 p) {
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const engine::Vector2 a = poly[i], b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

// What is wrong with the ring of one block's plan; empty when nothing. A ring cell is walled
// when its centre lies inside one of the block's outer shapes; it must be open exactly when an
// open link stands on it.
std::string CheckRing(const StageBlock& block) {
    const CellPos size = block.cellSize();
    std::vector<bool> openLink(static_cast<std::size_t>(size.x * size.y), false);
    for (auto place : {BlockLink::LinkPlace::Top, BlockLink::LinkPlace::Left, BlockLink::LinkPlace::Bottom, BlockLink::LinkPlace::Right})
        for (const BlockLink& l : block.Links(place))
            if (l.isOpen) openLink[static_cast<std::size_t>(l.matrix.y * size.x + l.matrix.x)] = true;
    for (int32_t y = 0; y < size.y; ++y)
        for (int32_t x = 0; x < size.x; ++x) {
            if (x != 0 && y != 0 && x != size.x - 1 && y != size.y - 1) continue;
            const engine::Vector2 c = block.CellCenterPoint({x, y});
            bool walled = false;
            for (const StageShapePlan& s : block.m_Build.shapes)
                if ((s.kind == StageShapePlan::Kind::OuterWall || s.kind == StageShapePlan::Kind::OuterCeil) && InsidePolygon(s.points, c))
                    walled = true;
            const bool open = openLink[static_cast<std::size_t>(y * size.x + x)];
            if (walled == open)
                return "ring cell " + std::to_string(x) + "," + std::to_string(y) + (open ? " walled at an open link" : " open without a link");
        }
    return {};
}

// Chests of generated blocks stand on dead ends of the maze (the ground point of the cell).
std::string CheckChests(const StageBlock& block) {
    if (block.blockType != StageBlock::BlockType::Generater) return {};
    const CellPos size = block.cellSize();
    for (const StagePiecePlan& p : block.m_Build.pieces) {
        if (p.kind != StagePiecePlan::Kind::TreasureChest) continue;
        const engine::Vector2 g = p.pos - BlockBuilder::ChestOffset;
        const int32_t x = static_cast<int32_t>(std::lround(g.x + static_cast<float>(size.x) / 2.0f - 0.5f));
        const int32_t y = static_cast<int32_t>(std::lround(static_cast<float>(size.y) / 2.0f - g.y - 1.0f));
        if (!block.m_Maze || !block.m_Maze->IsInnerCell(2 * y - 1, x) || !block.m_Maze->cell(2 * y - 1, x).isEndPoint)
            return "a chest off a dead end at cell " + std::to_string(x) + "," + std::to_string(y);
    }
    return {};
}

class StageGeneration : public ::testing::TestWithParam<std::tuple<int32_t, int32_t, bool>> {};

// Every area of the game's table 1 to 11, each of its stage numbers, normal and boss.
std::vector<std::tuple<int32_t, int32_t, bool>> Cases() {
    std::vector<std::tuple<int32_t, int32_t, bool>> cases;
    for (int32_t areaId = 1; areaId <= 11; ++areaId) {
        const auto area = stage_test::Area(areaId);
        const int32_t stages = area ? area->stage_max : 1;
        for (int32_t stageNo = 1; stageNo <= stages; ++stageNo)
            for (bool boss : {false, true}) cases.emplace_back(areaId, stageNo, boss);
    }
    return cases;
}

TEST_P(StageGeneration, EveryStageAndSeedIsBuiltSoundly) {
    const auto [areaId, stageNo, boss] = GetParam();
    const auto area = stage_test::Area(areaId);
    ASSERT_TRUE(area);
    const int count = SweepSeedCount();
    ASSERT_GT(count, 0) << "BLOCKRUN_STAGE_SWEEP_SEEDS must be a count from 1 to 1000000";
    stage_test::StageScene scene;
    int built = 0, chests = 0, spawns = 0;
    {
        for (int32_t base : Seeds(count)) {
            int32_t seed = static_cast<int32_t>(static_cast<uint32_t>(base) + static_cast<uint32_t>(stageNo - 1) * 31u);
            if (seed == 0) seed = 1;
            SCOPED_TRACE("area " + std::to_string(areaId) + " stage " + std::to_string(stageNo) + " seed " + std::to_string(seed) +
                         (boss ? " boss" : ""));
            const int frames = scene.Generate(*area, stageNo, boss, seed);
            ASSERT_TRUE(scene.failures.empty()) << scene.failures.front();
            ASSERT_FALSE(scene.stage->IsStartup());
            const auto& layout = *scene.stage->layout();
            // Layout steps, one frame per block, the collider wait and the gate frames.
            ASSERT_LE(frames, static_cast<int>(layout.blocks().size()) * (2 + PlayStage::ColliderWaitFrameLimit) + 8);
            for (const auto& block : layout.blocks()) {
                const std::string ring = CheckRing(*block);
                ASSERT_TRUE(ring.empty()) << block->name << ": " << ring;
                const std::string chest = CheckChests(*block);
                ASSERT_TRUE(chest.empty()) << block->name << ": " << chest;
            }
            const auto& objects = scene.stage->blockObjects();
            ASSERT_EQ(objects.size(), layout.blocks().size());
            if (!boss && objects.front()->enterMarker) {
                const engine::Vector3 enter = objects.front()->enterMarker->transform()->position();
                for (const auto& s : objects.front()->m_EnemySpawns)
                    ASSERT_FALSE(PlayStage::IsInsideRangeXY(s->transform()->position(), enter, PlayStage::ClearingRange));
            }
            for (const auto& o : objects) {
                chests += static_cast<int>(o->m_TreasureChests.size());
                spawns += static_cast<int>(o->m_EnemySpawns.size());
            }
            ++built;
        }
    }
    EXPECT_EQ(built, count);
    // Over a couple of dozen seeds every normal stage has chests and spawn points somewhere.
    if (!boss && count >= 24) {
        EXPECT_GT(chests, 0) << "no chest in any of the seeds";
        EXPECT_GT(spawns, 0) << "no spawn point in any of the seeds";
    }
}

INSTANTIATE_TEST_SUITE_P(Areas, StageGeneration, ::testing::ValuesIn(Cases()), [](const auto& info) {
    return "Area" + std::to_string(std::get<0>(info.param)) + "Stage" + std::to_string(std::get<1>(info.param)) +
           (std::get<2>(info.param) ? "Boss" : "Normal");
});

TEST(StageGenerationDeterminism, TheSameInputsBuildTheSameObjectsAndTheToolDumpsTheGamesPlan) {
    struct Case {
        int32_t area, stage;
        bool boss;
        int32_t seed;
    };
    for (const Case& c : {Case{1, 1, false, 1}, Case{4, 3, false, -77}, Case{11, 7, false, 2147483647},
                          Case{6, 5, true, INT32_MIN}, Case{9, 2, false, 4242}}) {
        SCOPED_TRACE(std::to_string(c.area) + "/" + std::to_string(c.stage) + "/" + std::to_string(c.seed));
        std::string dumps[2];
        std::string plans[2];
        StageLayoutRequest request;
        request.area = *stage_test::Area(c.area);
        request.areaEnemies = stage_test::AreaEnemies(c.area);
        request.stageNo = c.stage;
        request.isBossStage = c.boss;
        request.seed = c.seed;
        for (std::string& d : dumps) {
            stage_test::StageScene scene;
            scene.Generate(request.area, c.stage, c.boss, c.seed);
            ASSERT_TRUE(scene.failures.empty());
            d = stage_test::DumpStageObjects(*scene.stage);
            plans[&d - dumps] = StageLayoutRun::Dump(*scene.stage->layout(), request, "d");
        }
        EXPECT_EQ(dumps[0], dumps[1]);
        EXPECT_EQ(plans[0], plans[1]);
        XORandom random;
        const auto toolLayout = StageLayoutRun::Run(random, stage_test::ShippedDeck(*request.area.asset_name), request);
        EXPECT_EQ(StageLayoutRun::Dump(*toolLayout, request, "d"), plans[0]);
    }
}

}  // namespace
