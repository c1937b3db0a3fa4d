/*
 * Supplies the stage tests with real area records and block decks, and measures the mazes built
 * from them. Area and AreaEnemies load the tables themselves, so tests can call them in any order.
 * The loaded flag and the deck map are function-local statics, shared by the tests of one process.
 * CountOpen and a CountReachable walk begun on an odd row look at the same rows, so their results
 * can be compared.
 */
#include "stage_test_support.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "datastore/db_model.h"
#include "models/area_stage_model.h"
#include "models/enemy_model.h"

namespace fs = std::filesystem;

namespace stage_test {

namespace {
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}
}  // namespace

void LoadAreaTables() {
    static bool loaded = false;
    if (loaded) return;
    const fs::path dir = fs::path(BLOCKRUN_ASSETS_DIR) / "Database" / "master_src";
    DBModel& db = DBModel::Instance();
    db.dbMAreaCache().ImportText(ReadText(dir / "dbm_area.json"));
    db.dbMAreaEnemyCache().ImportText(ReadText(dir / "dbm_area_enemy.json"));
    db.dbMAreaDropCache().ImportText(ReadText(dir / "dbm_area_drop.json"));
    db.dbMEnemyCache().ImportText(ReadText(dir / "dbm_enemy.json"));
    db.dbMEnemyDropCache().ImportText(ReadText(dir / "dbm_enemy_drop.json"));
    // Set only after the last import, so a load that throws partway is tried again on the next
    // call.
    loaded = true;
}

std::optional<DBMArea> Area(int32_t areaId) {
    LoadAreaTables();
    return AreaStageModel::Instance().GetMasterArea(areaId);
}

std::vector<DBMAreaEnemy> AreaEnemies(int32_t areaId) {
    LoadAreaTables();
    // An area without records gives an empty list, so callers can loop without a check.
    return EnemyModel::Instance().GetMasterAreaEnemies(areaId).value_or(std::vector<DBMAreaEnemy>{});
}

const StageBlockDeck& ShippedDeck(const std::string& assetName) {
    static std::map<std::string, StageBlockDeck> decks;
    auto it = decks.find(assetName);
    // Map entries never move, so references handed out earlier stay valid when further decks are
    // added.
    if (it == decks.end()) it = decks.emplace(assetName, StageBlockDeck::Load("Prefabs/Stages/" + assetName)).first;
    return it->second;
}

StageBlock Generated(const std::string& name, int32_t cols, int32_t rows) {
    StageBlock block;
    block.name = name;
    block.blockType = StageBlock::BlockType::Generater;
    block.m_BlockCols = cols;
    block.m_BlockRows = rows;
    return block;
}

int32_t CountOpen(const Maze& maze) {
    int32_t n = 0;
    // Cells lie on odd rows and the even rows between hold the floors: 7 rows give rows 1, 3 and
    // 5.
    for (int32_t r = 1; r < maze.Rows() - 1; r += 2)
        for (int32_t c = 1; c < maze.Cols() - 1; ++c)
            if (!maze.cell(r, c).isClose) ++n;
    return n;
}

int32_t CountReachable(const Maze& maze, CellPos from) {
    std::vector<uint8_t> seen(static_cast<std::size_t>(maze.Rows() * maze.Cols()), 0);
    auto idx = [&](int32_t r, int32_t c) { return static_cast<std::size_t>(r * maze.Cols() + c); };
    std::deque<CellPos> queue{from};
    // Marked when queued, not when taken out, so a cell reached from two sides is counted once.
    seen[idx(from.y, from.x)] = 1;
    int32_t count = 0;
    while (!queue.empty()) {
        const CellPos p = queue.front();
        queue.pop_front();
        ++count;
        // Sideways to an open neighbour; up or down through an open floor segment.
        const CellPos next[4] = {{p.x - 1, p.y}, {p.x + 1, p.y}, {p.x, p.y - 2}, {p.x, p.y + 2}};
        for (int i = 0; i < 4; ++i) {
            const CellPos n = next[i];
            // The range check comes first because a step of two rows can leave the grid before
            // cell() is asked.
            if (!maze.IsInnerCell(n.y, n.x) || maze.cell(n.y, n.x).isClose || seen[idx(n.y, n.x)]) continue;
            // Entries 2 and 3 are the vertical moves; from row 3 to row 5 the floor between is row
            // 4.
            if (i >= 2 && maze.cell((p.y + n.y) / 2, p.x).isClose) continue;
            seen[idx(n.y, n.x)] = 1;
            queue.push_back(n);
        }
    }
    return count;
}

std::string MazeText(const Maze& maze) {
    std::string text;
    for (int32_t r = 0; r < maze.Rows(); ++r) {
        for (int32_t c = 0; c < maze.Cols(); ++c) {
            const MazeCell& cell = maze.cell(r, c);
            // The first match wins, so a gate that is also a dead end prints as 'G'.
            text.push_back(cell.isGatePoint ? 'G' : cell.isEndPoint ? 'd' : cell.isClose ? '#' : '.');
        }
        text.push_back('\n');
    }
    return text;
}

}  // namespace stage_test
