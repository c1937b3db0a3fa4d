#pragma once
// The objects of one block in the scene, made from its plan (StageBlock::m_Build): a root named
// after the block with two parts, "inner" (terrain, ropes, bridges, decorations, spawn points,
// chests, the "enter" and "exit" markers) and "outer" (the wall ring and ceiling, whose
// colliders the generation waits for). Terrain shapes are copies of the deck's shape templates
// with their points set and refreshed (their SpriteShapeCollider2D follows).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "stage/stage_block.h"
#include "stage/stage_deck_templates.h"
#include "stage/stage_spawn_point.h"
#include "stage/treasure_chest.h"

class StageBlockObject : public engine::Component {
public:
    engine::Handle<engine::GameObject> inner;
    engine::Handle<engine::GameObject> outer;
    engine::Handle<engine::GameObject> enterMarker;  // null when the block has none
    engine::Handle<engine::GameObject> exitMarker;
    std::vector<engine::Handle<StageSpawnPoint>> m_EnemySpawns;
    std::vector<engine::Handle<TreasureChest>> m_TreasureChests;
    engine::Vector2 cellSize;  // (W, H) of the block, for the wall query

    static void DeclareFields(engine::FieldList&) {}

    // Makes the block's objects under parent at localPos. Throws (StageError, RopeError,
    // TemplateError) when a template cannot serve; the caller destroys the half-made root.
    static StageBlockObject* Create(const StageBlock& block, engine::Transform* parent, engine::Vector3 localPos,
                                    const StageDeckTemplates& templates);
    // Adds the outer part's shapes and pieces of the plan (after GenerateOuter).
    void CreateOuter(const StageBlock& block, const StageDeckTemplates& templates);

    void AddEnemySpawn(StageSpawnPoint* spawn) { m_EnemySpawns.emplace_back(spawn); }
    // Removes the spawn point from the block and destroys its object.
    void RemoveEnemySpawn(StageSpawnPoint* spawn);
    void AddTreasureChest(TreasureChest* chest) { m_TreasureChests.emplace_back(chest); }

    // Spline shape objects under a part (walls, floors, background bands, outer walls).
    static engine::GameObject* AddShapeController(engine::Transform* parent, const engine::Template& shapeCon,
                                                  const std::vector<engine::Vector2>& points);

private:
    void CreatePieces(const StageBlock& block, const StageDeckTemplates& templates, bool outerPieces);
};
