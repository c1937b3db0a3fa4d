#pragma once
// What the block builders decided for one block, before any object exists: terrain shapes
// (point lists in the block's local space, one world unit per cell, centred on the block) and
// the stage objects to place (kind, point, rope or bridge length, decoration index). The
// generation turns the plan into objects (stage_block_object.h); the dump and the tests read it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/vector_math.h"

struct StageShapePlan {
    enum class Kind : int32_t { Wall = 0, Floor = 1, Back = 2, OuterWall = 3, OuterCeil = 4 };
    Kind kind = Kind::Wall;
    std::vector<engine::Vector2> points;
    bool closed() const { return kind != Kind::Floor; }
};

struct StagePiecePlan {
    enum class Kind : int32_t { Decoration = 0, Rope = 1, Bridge = 2, EnemySpawn = 3, TreasureChest = 4 };
    Kind kind = Kind::Decoration;
    engine::Vector2 pos;
    float length = 0.0f;    // ropes and bridges
    int32_t index = 0;      // decorations: index in the deck's list
    bool outer = false;     // placed by the outer builder (on the bottom wall)
};

struct StageBlockBuild {
    std::vector<StageShapePlan> shapes;
    std::vector<StagePiecePlan> pieces;
    bool innerBuilt = false;
    bool outerBuilt = false;

    int32_t Count(StagePiecePlan::Kind kind) const {
        int32_t n = 0;
        for (const auto& p : pieces) n += p.kind == kind;
        return n;
    }
    int32_t Count(StageShapePlan::Kind kind) const {
        int32_t n = 0;
        for (const auto& s : shapes) n += s.kind == kind;
        return n;
    }
    // One line per shape and piece, points with three decimals: the canonical text of the plan.
    std::string Dump() const;
};
