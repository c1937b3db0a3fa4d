/*
 * Turns a request into a finished StageLayout and renders that layout as comparable text. Run
 * seeds the stream before anything draws from it and then hands it to the layout, so the same
 * non-zero seed, deck and request repeat the same draws. Dump reads the result without drawing,
 * and Hash condenses the text for quick comparison.
 */
#include "stage/stage_layout_run.h"

#include <cstdio>
#include <sstream>

#include "stage/stage_block_deck.h"
#include "stage/stage_cell_plan.h"
#include "stage/stage_error.h"

void StageLayoutRun::SeedStageStream(XORandom& random, int32_t seed) {
    random.Srand();
    if (seed == 0) return;
    // A negative seed wraps to a large unsigned one, -1 to 4294967295. The ten re-seedings are
    // part of what a seed means: another count would lead to different stages.
    random.Srand(static_cast<uint32_t>(seed));
    for (int i = 0; i < 10; ++i) random.Srand(static_cast<uint32_t>(random.Range(0, 2147483647)));
}

std::unique_ptr<StageLayout> StageLayoutRun::Run(XORandom& random, const StageBlockDeck& deck,
                                                 const StageLayoutRequest& request) {
    SeedStageStream(random, request.seed);
    auto layout = std::make_unique<StageLayout>(random, deck);
    StageBlockInfo info{request.area.enemy_rate, request.area.treasure_rate, 0};
    if (request.isBossStage) {
        std::vector<const DBMAreaEnemy*> bosses;
        for (const DBMAreaEnemy& e : request.areaEnemies)
            if (e.boss_group >= 1) bosses.push_back(&e);
        if (bosses.empty())
            throw StageError("stage layout: area " + std::to_string(request.area.area_id) + " has no boss row");
        // Drawn before the layout draws anything, and also when there is a single boss row;
        // skipping the call in that case could shift the later draws.
        const int32_t e = random.Range(0, static_cast<int32_t>(bosses.size()));
        layout->LayoutBossBlock(*bosses[static_cast<std::size_t>(e)], info);
    } else {
        layout->LayoutBlocks(request.area.block_size, info);
    }
    return layout;
}

std::string StageLayoutRun::Dump(const StageLayout& layout, const StageLayoutRequest& request, const std::string& deckName) {
    std::ostringstream out;
    out << "stage area=" << request.area.area_id << " stage=" << request.stageNo << " boss=" << (request.isBossStage ? 1 : 0)
        << " seed=" << request.seed << " deck=" << deckName << " budget=" << request.area.block_size << "\n";
    out << "blocks " << layout.blocks().size() << "\n";
    auto cell = [](std::optional<CellPos> c) {
        return c ? std::to_string(c->x) + "," + std::to_string(c->y) : std::string("-");
    };
    int index = 0;
    for (const auto& block : layout.blocks()) {
        out << "block " << index++ << " " << block->name << " "
            << (block->blockType == StageBlock::BlockType::Generater ? "generated" : "preset") << " "
            << block->blockCols() << "x" << block->blockRows() << " origin=" << block->worldCellOrigin().x << ","
            << block->worldCellOrigin().y << " enter=" << cell(block->enterCell()) << " exit=" << cell(block->exitCell())
            << "\n";
        for (auto place : {BlockLink::LinkPlace::Top, BlockLink::LinkPlace::Left, BlockLink::LinkPlace::Bottom,
                           BlockLink::LinkPlace::Right}) {
            out << "  " << BlockLink::PlaceName(place) << ":";
            for (const BlockLink& link : block->Links(place)) {
                // Top and bottom links are told apart by column, left and right ones by row; an
                // open top link at matrix.x 2 prints as 2o.
                const bool horizontal = place == BlockLink::LinkPlace::Top || place == BlockLink::LinkPlace::Bottom;
                out << " " << (horizontal ? link.matrix.x : link.matrix.y) << (link.isOpen ? "o" : "");
            }
            out << "\n";
        }
        out << block->m_Build.Dump();
    }
    // The plan is built from the placed blocks and not from layout.map(), so cells reserved there
    // beforehand do not reach it.
    const StageCellPlan plan = StageCellPlan::FromBlocks(layout.blocks());
    out << "map " << plan.minCell().x << "," << plan.minCell().y << " " << plan.maxCell().x << "," << plan.maxCell().y
        << "\n";
    out << plan.MapText();
    return out.str();
}

std::string StageLayoutRun::Hash(const std::string& dump) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : dump) {
        // The unsigned char keeps bytes above 127 from sign-extending into the high bits, and the
        // product wraps modulo 2^64 as FNV needs. An empty dump yields cbf29ce484222325.
        h ^= c;
        h *= 1099511628211ull;
    }
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}
