// Layouts of every area of the game (1 to 11), every stage number, normal and boss, over
// 208 seeds (negative ones and the extremes included): blocks overlap only on shared
// edges, each block joins the one before through one matched pair of open links, the exit
// stands apart from the entrance and can be reached over open cells, and the layout ends
// within its budget of steps.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "stage/stage_cell_plan.h"
#include "stage/stage_layout_run.h"
#include "stage_test_support.h"

namespace {

// The loop gives 2 x 100 seeds and the list 8 more, 208 in all. The largest product, 100 x 104729,
// stays far inside 32 bits.
std::vector<int32_t> Seeds() {
    std::vector<int32_t> seeds;
    for (int32_t i = 1; i <= 100; ++i) {
        seeds.push_back(i * 7919);
        seeds.push_back(-i * 104729);
    }
    for (int32_t s : {INT32_MIN, INT32_MIN + 1, INT32_MAX, INT32_MAX - 1, -1, 1, 2, -2}) seeds.push_back(s);
    return seeds;
}

struct Rect {
    CellPos min, max;  // inclusive
};
Rect Full(const StageBlock& b) { return {b.worldCellOrigin(), b.worldCellOrigin() + b.cellSize() - CellPos{1, 1}}; }
// Full without its outer ring of cells. A 10 x 8 block at (4, 4) has Full (4, 4) to (13, 11) and
// Inner (5, 5) to (12, 10).
Rect Inner(const StageBlock& b) { return {b.worldCellOrigin() + CellPos{1, 1}, b.worldCellOrigin() + b.cellSize() - CellPos{2, 2}}; }
// The bounds are inclusive, so rectangles that share a single cell already overlap.
bool Overlap(const Rect& a, const Rect& b) {
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
}

std::vector<const BlockLink*> OpenLinks(const StageBlock& b) {
    std::vector<const BlockLink*> open;
    for (auto place : {BlockLink::LinkPlace::Top, BlockLink::LinkPlace::Left, BlockLink::LinkPlace::Bottom,
                       BlockLink::LinkPlace::Right})
        for (const BlockLink& l : b.Links(place))
            if (l.isOpen) open.push_back(&l);
    return open;
}

// What is wrong with a layout; empty when nothing.
std::string Check(const StageLayout& layout, const StageLayoutRequest& request, std::size_t steps) {
    const auto& blocks = layout.blocks();
    // This check comes first because the later ones read the front and back blocks.
    if (blocks.empty()) return "no block";
    if (request.isBossStage && blocks.size() != 1) return "a boss stage of more than one block";
    if (!request.isBossStage) {
        if (blocks.size() < 2) return "a normal stage of one block";
        // If each step spends at least 1 of the budget, block_size steps use it up. The extra one
        // is the closing call that returns false, which the caller counts as well.
        if (steps > static_cast<std::size_t>(request.area.block_size) + 1) return "more steps than the budget allows";
        int32_t spent = 0;
        for (const auto& b : blocks) spent += b->blockArea();
        // Only the last block may go past the budget. With a budget of 10, areas 4, 5, 6 pass,
        // since 9 was spent before the last; areas 4, 6, 1 fail, since 10 was already spent.
        if (spent - blocks.back()->blockArea() >= request.area.block_size) return "a block placed after the budget was spent";
    }
    const StageBlock& first = *blocks.front();
    if (first.worldCellOrigin() != StageLayout::BottomCenterOrigin(first.cellSize())) return "first block off the bottom centre";
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Rect r = Full(*blocks[i]);
        if (r.min.x < 0 || r.min.y < 0 || r.max.x > 127 || r.max.y > 127) return "block " + std::to_string(i) + " off the map";
        // The first block may reach column or row 127, but later ones must end at 126 or before.
        if (i > 0 && (r.max.x >= 127 || r.max.y >= 127)) return "block " + std::to_string(i) + " on the map's last column or row";
        // Both orders of a pair are tried, because Inner against Full is not symmetric. Sharing an
        // outer row or column is allowed; reaching into the other's inside is not.
        for (std::size_t j = 0; j < blocks.size(); ++j)
            if (i != j && Overlap(Inner(*blocks[i]), Full(*blocks[j])))
                return "blocks " + std::to_string(i) + " and " + std::to_string(j) + " overlap beyond their edges";
    }
    std::size_t openTotal = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const auto open = OpenLinks(*blocks[i]);
        openTotal += open.size();
        if (blocks.size() > 1 && open.empty()) return "block " + std::to_string(i) + " is not joined";
        if (i == 0) continue;
        // A pair is two open links on opposite sides that fall on the same world cell. Zero means
        // the blocks are not joined, and more than one means an extra opening.
        int pairs = 0;
        for (const BlockLink* a : OpenLinks(*blocks[i - 1]))
            for (const BlockLink* b : open)
                if (a->place == BlockLink::Opposite(b->place) &&
                    blocks[i - 1]->ToWorldCell(a->matrix) == blocks[i]->ToWorldCell(b->matrix))
                    ++pairs;
        if (pairs != 1) return "block " + std::to_string(i) + " joins the one before through " + std::to_string(pairs) + " pairs";
    }
    // n blocks in a chain have n - 1 joins with two open links each, so 5 blocks have 8. Together
    // with the pair check this rules out openings to nowhere; a single boss block must have none.
    if (openTotal != 2 * (blocks.size() - 1)) return "open links that join nothing";
    const StageCellPlan plan = StageCellPlan::FromBlocks(blocks);
    if (!plan.enter() || !plan.exit()) return "no entrance or no exit";
    if (*plan.enter() == *plan.exit()) return "the exit stands on the entrance";
    if (!plan.IsExitReachable()) return "the exit cannot be reached";
    return {};
}

}  // namespace

TEST(StageProperties, EveryAreaStageAndSeedGivesASoundLayout) {
    const std::vector<int32_t> seeds = Seeds();
    ASSERT_GE(seeds.size(), 200u);
    int layouts = 0;
    for (int32_t areaId = 1; areaId <= 11; ++areaId) {
        const auto area = stage_test::Area(areaId);
        ASSERT_TRUE(area) << areaId;
        const StageBlockDeck& deck = stage_test::ShippedDeck(*area->asset_name);
        StageLayoutRequest request;
        request.area = *area;
        request.areaEnemies = stage_test::AreaEnemies(areaId);
        for (int32_t stageNo = 1; stageNo <= area->stage_max; ++stageNo) {
            for (bool boss : {false, true}) {
                request.stageNo = stageNo;
                request.isBossStage = boss;
                // The stage offset is added as unsigned so that it wraps: INT32_MAX on stage 2
                // becomes -2147483618, where signed addition would be undefined behaviour.
                for (int32_t base : seeds) {
                    // Each stage number gets seeds of its own; the layout itself does not read it.
                    request.seed = static_cast<int32_t>(static_cast<uint32_t>(base) + static_cast<uint32_t>(stageNo - 1) * 31u);
                    if (request.seed == 0) request.seed = 1;
                    XORandom random;
                    std::unique_ptr<StageLayout> layout;
                    std::size_t steps = 0;
                    if (boss) {
                        // A boss stage is run whole; steps stays 0, and Check does not read it for
                        // boss stages.
                        layout = StageLayoutRun::Run(random, deck, request);
                    } else {
                        // The stream is seeded before the layout begins, so that its draws follow
                        // from the seed alone. The loop below is capped at 64 steps, which turns
                        // an endless layout into a failure.
                        StageLayoutRun::SeedStageStream(random, request.seed);
                        layout = std::make_unique<StageLayout>(random, deck);
                        layout->BeginLayoutBlocks(area->block_size, {area->enemy_rate, area->treasure_rate, 0});
                        while (layout->StepLayout()) ASSERT_LE(++steps, 64u);
                        // Counts the final call, the one that returned false.
                        ++steps;
                    }
                    const std::string problem = Check(*layout, request, steps);
                    // The first bad layout stops the test, and its dump is printed with the seed's
                    // request so that it can be laid out again.
                    ASSERT_TRUE(problem.empty()) << problem << "\n" << StageLayoutRun::Dump(*layout, request, deck.name);
                    ++layouts;
                }
            }
        }
    }
    // Each stage number adds 2 x 208 = 416 layouts, so at least 49 stage numbers over the 11 areas
    // are needed. This catches tables so short that the loops would hardly run.
    EXPECT_GT(layouts, 20000);
}

TEST(StageProperties, TheSteppedLayoutAndTheWholeRunAgree) {
    // The property test steps the layout itself; the run used by the tool must give the same.
    const auto area = stage_test::Area(11);
    ASSERT_TRUE(area);
    const StageBlockDeck& deck = stage_test::ShippedDeck(*area->asset_name);
    StageLayoutRequest request;
    request.area = *area;
    request.seed = -424242;
    XORandom a;
    const auto run = StageLayoutRun::Run(a, deck, request);
    // A second generator with the same seed: sharing one would let the first run's draws shift the
    // second's.
    XORandom b;
    StageLayoutRun::SeedStageStream(b, request.seed);
    StageLayout stepped(b, deck);
    stepped.BeginLayoutBlocks(area->block_size, {area->enemy_rate, area->treasure_rate, 0});
    while (stepped.StepLayout()) {
    }
    // This has to follow the last step and use the same generator, so that its draws continue the
    // stream where the layout left it. The property test above leaves this stage out.
    StageLayoutRun::PlanOuter(stepped, b, deck, {area->enemy_rate, area->treasure_rate, 0}, false);
    // Both dumps get the same request and deck name, so a difference can only come from the
    // layouts.
    EXPECT_EQ(StageLayoutRun::Dump(*run, request, "d"), StageLayoutRun::Dump(stepped, request, "d"));
}
