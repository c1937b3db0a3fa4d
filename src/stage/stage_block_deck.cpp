/*
 * Reads an area's deck of block templates and object names from JSON and refuses whatever does not
 * fit, with a StageError saying where. Load fetches the text and passes it to Parse, which checks
 * the top-level keys, reads the two block lists and then the optional entries. Preset blocks take
 * the longest path: their text rows become a maze plan with markers, links are added on the ring,
 * and the result must pass a reachability check before the block is accepted.
 */
#include "stage/stage_block_deck.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <set>

#include "engine/core/template.h"
#include "stage/block_planner.h"
#include "stage/maze_builder.h"
#include "stage/stage_cell_plan.h"
#include "stage/stage_error.h"

using Json = nlohmann::json;

namespace {

// Holds only the source name that starts each message; the JSON path is handed down from call to
// call, so an error reads like "file: blocks[0].cols: missing".
class DeckReader {
public:
    explicit DeckReader(std::string where) : m_Where(std::move(where)) {}

    // Since this never returns, callers can go on after a check as if it had held, without a
    // branch for the failed case.
    [[noreturn]] void Fail(const std::string& path, const std::string& what) const {
        throw StageError(m_Where + ": " + path + ": " + what);
    }

    // Refusing unknown keys makes a misspelt optional key an error instead of a silently absent
    // value.
    void CheckKeys(const Json& obj, const std::string& path, const std::set<std::string>& allowed) const {
        if (!obj.is_object()) Fail(path, "expected an object");
        for (auto it = obj.begin(); it != obj.end(); ++it)
            if (!allowed.contains(it.key())) Fail(path + "." + it.key(), "unknown key");
    }

    std::string String(const Json& obj, const std::string& key, const std::string& path) const {
        if (!obj.contains(key)) Fail(path + "." + key, "missing");
        const Json& v = obj.at(key);
        if (!v.is_string()) Fail(path + "." + key, "expected a string");
        return v.get<std::string>();
    }

    // Only a missing key counts as absent; a key present with null or another non-string value
    // still fails.
    std::optional<std::string> OptString(const Json& obj, const std::string& key, const std::string& path) const {
        if (!obj.contains(key)) return std::nullopt;
        return String(obj, key, path);
    }

    int32_t Int(const Json& obj, const std::string& key, const std::string& path) const {
        if (!obj.contains(key)) Fail(path + "." + key, "missing");
        const Json& v = obj.at(key);
        if (!v.is_number_integer()) Fail(path + "." + key, "expected an integer");
        // The value is read in 64 bits so that the range check comes before the narrowing:
        // 4000000000 is reported instead of wrapping to a negative number.
        const int64_t value = v.get<int64_t>();
        if (value < INT32_MIN || value > INT32_MAX) Fail(path + "." + key, "out of range");
        return static_cast<int32_t>(value);
    }

    StageBlock Block(const Json& obj, const std::string& path) const {
        CheckKeys(obj, path, {"name", "type", "cols", "rows", "cells", "links"});
        StageBlock block;
        block.name = String(obj, "name", path);
        if (block.name.empty()) Fail(path + ".name", "empty");
        const std::string type = String(obj, "type", path);
        if (type == "generated") block.blockType = StageBlock::BlockType::Generater;
        else if (type == "preset") block.blockType = StageBlock::BlockType::Presetting;
        else Fail(path + ".type", "expected \"generated\" or \"preset\"");
        block.m_BlockCols = Int(obj, "cols", path);
        block.m_BlockRows = Int(obj, "rows", path);
        // Both sizes are read again so that the message can name the key at fault. The check has
        // to come before PresetCells, which derives its row count and grid size from them.
        for (const char* key : {"cols", "rows"}) {
            const int32_t v = Int(obj, key, path);
            if (v < 1 || v > StageBlock::MaxSize) Fail(path + "." + key, "expected 1 to 3");
        }
        if (block.blockType == StageBlock::BlockType::Generater) {
            if (obj.contains("cells") || obj.contains("links")) Fail(path, "a generated block draws its own cells and links");
            return block;
        }
        PresetCells(block, obj, path);
        return block;
    }

    // Turns a preset block's cell rows into its maze plan, markers and links.
    void PresetCells(StageBlock& block, const Json& obj, const std::string& path) const {
        if (!obj.contains("cells")) Fail(path + ".cells", "missing");
        const Json& rows = obj.at("cells");
        // A block of 2 cols and 1 row has 11 x 5 inner cells, so it needs five strings of 11
        // characters.
        const CellPos inner = block.innerCellSize();
        if (!rows.is_array() || static_cast<int32_t>(rows.size()) != inner.y)
            Fail(path + ".cells", "expected " + std::to_string(inner.y) + " rows");
        // The grid has two rows for each cell row plus one: odd rows hold the cells, and even rows
        // the edges above and below them. Columns are not doubled, only widened by the ring on
        // both sides. A 1 x 1 block gets 11 rows and 7 columns.
        Maze maze = MazeBuilder::CreateCloseMaze(2 * inner.y + 1, inner.x + 2);
        for (int32_t y = 0; y < inner.y; ++y) {
            const std::string rowPath = path + ".cells[" + std::to_string(y) + "]";
            const Json& row = rows.at(static_cast<std::size_t>(y));
            if (!row.is_string()) Fail(rowPath, "expected a string");
            const std::string text = row.get<std::string>();
            // The length is counted in bytes, so a character outside ASCII counts more than once.
            if (static_cast<int32_t>(text.size()) != inner.x)
                Fail(rowPath, "expected " + std::to_string(inner.x) + " characters");
            for (int32_t x = 0; x < inner.x; ++x) {
                // Markers are kept in block cells, ring included, hence the shift by one from the
                // text position.
                const CellPos cell{x + 1, y + 1};
                const int32_t gridRow = 2 * y + 1;
                // At text row 1, column 3, '#' closes grid cell (row 3, column 4) itself, while
                // '_' closes row 4, the edge beneath it. Enter and exit markers may appear once
                // each, spawns and chests any number of times.
                switch (text[static_cast<std::size_t>(x)]) {
                    case '.': break;
                    case '#': maze.cell(gridRow, x + 1).isClose = true; break;
                    case '_': maze.cell(gridRow + 1, x + 1).isClose = true; break;
                    case 'E':
                        if (block.m_EnterCell) Fail(rowPath, "a second enter marker");
                        block.m_EnterCell = cell;
                        break;
                    case 'X':
                        if (block.m_ExitCell) Fail(rowPath, "a second exit marker");
                        block.m_ExitCell = cell;
                        break;
                    case 'S': block.m_SpawnCells.push_back(cell); break;
                    case 'C': block.m_ChestCells.push_back(cell); break;
                    default: Fail(rowPath, std::string("unknown cell '") + text[static_cast<std::size_t>(x)] + "'");
                }
            }
        }
        if (!block.m_EnterCell) Fail(path + ".cells", "no enter marker 'E'");
        if (!block.m_ExitCell) Fail(path + ".cells", "no exit marker 'X'");
        // The enter cell already counts the ring, so its grid row is 2y - 1: an 'E' in text row 2
        // has y 3 and lands in grid row 5, the same row the loop above used. Both markers must be
        // known to exist before this line reads one.
        maze.matrixGate = CellPos{block.m_EnterCell->x, 2 * block.m_EnterCell->y - 1};
        maze.cell(maze.matrixGate.y, maze.matrixGate.x).isGatePoint = true;

        if (obj.contains("links")) {
            const Json& links = obj.at("links");
            if (!links.is_array()) Fail(path + ".links", "expected an array");
            const CellPos size = block.cellSize();
            for (std::size_t i = 0; i < links.size(); ++i) {
                const std::string linkPath = path + ".links[" + std::to_string(i) + "]";
                CheckKeys(links[i], linkPath, {"place", "at"});
                const std::string place = String(links[i], "place", linkPath);
                const int32_t at = Int(links[i], "at", linkPath);
                // The ring cell is the opening itself, and the inside cell is the inner cell it
                // leads to. In a 1 x 1 block of 7 x 7 cells, "right" at 3 gives ring (6, 3) and
                // inside (5, 3).
                BlockLink::LinkPlace lp;
                CellPos ring;
                CellPos inside;
                if (place == "top") lp = BlockLink::LinkPlace::Top, ring = {at, 0}, inside = {at, 1};
                else if (place == "bottom") lp = BlockLink::LinkPlace::Bottom, ring = {at, size.y - 1}, inside = {at, size.y - 2};
                else if (place == "left") lp = BlockLink::LinkPlace::Left, ring = {0, at}, inside = {1, at};
                else if (place == "right") lp = BlockLink::LinkPlace::Right, ring = {size.x - 1, at}, inside = {size.x - 2, at};
                else Fail(linkPath + ".place", "expected top, left, bottom or right");
                const bool horizontal = lp == BlockLink::LinkPlace::Top || lp == BlockLink::LinkPlace::Bottom;
                const int32_t limit = horizontal ? size.x - 2 : size.y - 2;
                // Corners belong to no side, so a 1 x 1 block accepts 1 to 5. This must precede
                // the maze lookup below, which uses the position as a grid index.
                if (at < 1 || at > limit) Fail(linkPath + ".at", "off the side (1 to " + std::to_string(limit) + ")");
                if (maze.cell(2 * inside.y - 1, inside.x).isClose) Fail(linkPath, "in front of a wall");
                // The last term steps one cell from the inside cell out to the ring; y is
                // subtracted the other way round because cell rows grow downwards and points grow
                // upwards. A top link moves by (0, 1), a right link by (1, 0).
                const engine::Vector3 pos =
                    BlockPlanner::InnerRowColToPoint(maze, 2 * inside.y - 1, inside.x) + engine::Vector3{0.5f, -0.5f, 0.0f} +
                    engine::Vector3{static_cast<float>(ring.x - inside.x), static_cast<float>(inside.y - ring.y), 0.0f};
                // The row goes in before the column here, the reverse of CellPos.
                block.AddLink(BlockLink::CreateClose(pos, lp, ring.y, ring.x));
            }
        } else {
            // Leaving out "links" lets the planner derive them from the maze. An empty array is
            // different: it adds none, and the block is then refused below.
            BlockPlanner::SetBlockLinks(block, maze);
        }
        if (block.CountAllLink() == 0) Fail(path, "the block has no link");
        // The plan must be in the block before the copy below is made, as the reachability check
        // works on that copy. The local maze is spent after this.
        block.m_Maze = std::move(maze);
        std::vector<std::unique_ptr<StageBlock>> alone;
        alone.push_back(std::make_unique<StageBlock>(block));
        if (!StageCellPlan::FromBlocks(alone).IsExitReachable()) Fail(path + ".cells", "the exit cannot be reached from the enter marker");
    }

    std::vector<StageBlock> Blocks(const Json& root, const std::string& key, bool boss) const {
        if (!root.contains(key)) Fail(key, "missing");
        const Json& list = root.at(key);
        if (!list.is_array()) Fail(key, "expected an array");
        // An empty list is refused, so a deck that loads has at least one block and one boss
        // block.
        if (list.empty()) Fail(key, "empty");
        std::vector<StageBlock> result;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string path = key + "[" + std::to_string(i) + "]";
            result.push_back(Block(list[i], path));
            // A generated block puts both markers on its one gate: a boss stage of one such
            // block would have its exit on the entrance.
            if (boss && result.back().blockType != StageBlock::BlockType::Presetting)
                Fail(path + ".type", "a boss block must be preset, with its exit apart from its entrance");
        }
        return result;
    }

private:
    std::string m_Where;
};

}  // namespace

StageBlockDeck StageBlockDeck::Load(const std::string& resourcePath) {
    const std::string file = resourcePath + "/" + DeckFileName;
    std::string text;
    try {
        text = engine::LoadTemplateText(file);
    } catch (const std::exception& ex) {
        // Loading failures are turned into StageError, so callers see the same type for an
        // unreadable deck as for a malformed one.
        throw StageError(std::string("deck ") + resourcePath + ": " + ex.what());
    }
    StageBlockDeck deck = Parse(file, text);
    // Parse names the deck after the file it was given for its messages; the name callers see is
    // the resource path without the file name.
    deck.name = resourcePath;
    return deck;
}

StageBlockDeck StageBlockDeck::Parse(const std::string& where, const std::string& text) {
    DeckReader reader(where);
    Json root;
    try {
        root = Json::parse(text);
    } catch (const std::exception& ex) {
        throw StageError(where + ": not JSON: " + ex.what());
    }
    // This also makes sure the root is an object before the lookups by key below.
    reader.CheckKeys(root, "$",
                     {"blocks", "bossBlocks", "weather", "background", "decorations", "rope", "bridge", "enemySpawn",
                      "treasureChest", "terrWall", "terrFloor", "terrBack"});
    StageBlockDeck deck;
    deck.name = where;
    deck.blocks = reader.Blocks(root, "blocks", false);
    deck.bossBlocks = reader.Blocks(root, "bossBlocks", true);
    deck.weather = reader.OptString(root, "weather", "$");
    deck.background = reader.OptString(root, "background", "$");
    if (root.contains("decorations")) {
        const Json& list = root.at("decorations");
        if (!list.is_array()) reader.Fail("decorations", "expected an array");
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!list[i].is_string()) reader.Fail("decorations[" + std::to_string(i) + "]", "expected a string");
            deck.decorations.push_back(list[i].get<std::string>());
        }
    }
    deck.rope = reader.OptString(root, "rope", "$");
    deck.bridge = reader.OptString(root, "bridge", "$");
    deck.enemySpawn = reader.OptString(root, "enemySpawn", "$");
    deck.treasureChest = reader.OptString(root, "treasureChest", "$");
    deck.terrWall = reader.OptString(root, "terrWall", "$");
    deck.terrFloor = reader.OptString(root, "terrFloor", "$");
    deck.terrBack = reader.OptString(root, "terrBack", "$");
    return deck;
}

// Names are not checked for duplicates on loading, and the first match wins. The pointer aims into
// this deck's list, so it lasts only as long as the deck and that list stay unchanged.
const StageBlock* StageBlockDeck::FindBossBlock(const std::string& blockName) const {
    for (const StageBlock& block : bossBlocks)
        if (block.name == blockName) return &block;
    return nullptr;
}
