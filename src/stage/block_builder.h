#pragma once
// The block builders: fill a generated block right after the layout creates it (the inner
// builder: stick-fall maze, terrain shapes, holes with ropes, bridges, gate markers,
// decorations, enemy spawn points, chests, links), and give every block its outer wall ring
// after the layout (walls and ceiling left open at open links, with extra decorations and spawn
// points on the closed bottom links). Everything here works on the block's plan
// (StageBlock::m_Build); the objects are made from it by StageBlockObject. Every draw comes from
// the stage stream handed in, in a fixed order, so the same stream state rebuilds the same block.
//
// Coordinates: the block's local space, centred on the block, one world unit per cell, y up.
#include <cstdint>
#include <vector>

#include "engine/core/vector_math.h"
#include "shell/xo_random.h"
#include "stage/maze.h"
#include "stage/stage_block.h"
#include "stage/stage_block_info.h"

class StageBlockDeck;

class BlockBuilder {
public:
    static constexpr engine::Vector2 WallCenter{0.5f, -0.5f};
    static constexpr engine::Vector2 FloorCenter{0.5f, -1.0f};
    static constexpr engine::Vector2 InnerOffset{0.5f, -0.5f};
    static constexpr engine::Vector2 ChestOffset{0.0f, 0.02f};
    static constexpr engine::Vector2 LeftRopeOffset{-0.5f, 0.375f};
    static constexpr engine::Vector2 RightRopeOffset{0.5f, 0.375f};
    static constexpr engine::Vector2 BridgeOffset{-0.5f, 0.477f};
    static constexpr float HalfWallSize = 0.5f;
    static constexpr float FloorAdjustWallY = 0.15f;
    static constexpr float WallAdjustBottomY = 0.65f;
    static constexpr int32_t DecorateLayoutRate = 40;
    static constexpr float RopeLength = 1.5f;
    static constexpr float BridgeLength = 1.0f;
    static constexpr float BridgeEdgeGap = 0.05f;
    static constexpr int32_t BridgeConvertRate = 30;

    // --- inner builder (generated blocks; the layout's filler) ---
    static void GenerateInner(StageBlock& block, XORandom& random, const StageBlockDeck& deck, const StageBlockInfo& info);
    // Terrain of a preset block from its template's cells: walls, floors and background bands,
    // its spawn and chest cells as pieces. Draws nothing.
    static void GeneratePresetInner(StageBlock& block, const StageBlockDeck& deck);

    static void GenerateInnerWall(Maze& maze, StageBlock& block);
    static std::vector<MazeCell> PrepareGroundGimmicks(Maze& maze, XORandom& random, const StageBlockDeck& deck);
    static void GenerateInnerFloor(const Maze& maze, StageBlock& block);
    static void SetupGroundGimmicks(const Maze& maze, const std::vector<MazeCell>& gimmickCells, StageBlock& block);
    static std::vector<MazeCell> GetGroundInnerCell(const Maze& maze);
    static void GenerateInnerBack(Maze& maze, StageBlock& block);

    static engine::Vector2 InnerRowColToPoint(const Maze& maze, int32_t row, int32_t col);
    static bool IsNeedRope(const Maze& maze, int32_t row, int32_t targetCol);
    static bool IsMakableBridge(const Maze& maze, int32_t row, int32_t col);
    static bool IsInnerCell(const Maze& maze, int32_t row, int32_t col) { return maze.IsInnerCell(row, col); }
    static bool IsSpaceInInner(const Maze& maze, int32_t row, int32_t col) {
        return maze.IsInnerCell(row, col) && !maze.cell(row, col).isClose;
    }
    // Contour walk of a wall region (or of a background band with `back`), appending corners.
    static void BuildInnerCellWall(Maze& maze, int32_t row, int32_t col, int32_t dir, std::vector<engine::Vector2>& points);
    static void BuildInnerCellBack(Maze& maze, int32_t row, int32_t col, int32_t dir, std::vector<engine::Vector2>& points);
    // Drops every point whose neighbours (wrapping) share its x or its y, then moves the rest.
    static std::vector<engine::Vector2> RemoveStraightPoints(const std::vector<engine::Vector2>& points, engine::Vector2 offset);

    // --- outer builder (every block, after the layout) ---
    static void GenerateOuter(StageBlock& block, XORandom& random, const StageBlockDeck& deck, const StageBlockInfo& info);
    static void CloseMazeOuterConcave(Maze& maze);
    static void CloseMazeOuterCeil(Maze& maze);
    static void SetMazeLinks(Maze& maze, const std::vector<BlockLink>& links);
    static engine::Vector2 OuterRowColToPoint(const Maze& maze, int32_t row, int32_t col);
    static bool IsOuterCell(const Maze& maze, int32_t row, int32_t col) {
        return maze.IsInsideCell(row, col) && (row == 0 || col == 0 || row == maze.Rows() - 1 || col == maze.Cols() - 1);
    }
    static bool IsSpaceInOuter(const Maze& maze, int32_t row, int32_t col) {
        return !maze.IsInsideCell(row, col) || !maze.cell(row, col).isClose;
    }
    static void BuildOuterCellWall(Maze& maze, int32_t row, int32_t col, int32_t dir, std::vector<engine::Vector2>& points);
    // The outer wall grid of a block with its links opened, as GenerateOuter plans it (for tests).
    static Maze OuterGrid(const StageBlock& block, bool withCeiling);
};
