/*
 * Builds a block's scene objects from its plan in two passes. Create makes the root, both parts,
 * the inner shapes, the markers and the pieces not flagged outer; CreateOuter runs later on the
 * returned object and adds the ring shapes and the remaining pieces. Both passes share
 * CreatePieces, which the outer flag splits so that neither makes the other's pieces. Spawn points
 * and chests are also recorded as handles on the component.
 */
#include "stage/stage_block_object.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/scene_render/sprite_shape_renderer.h"
#include "stage/stage_error.h"
#include "stage/stage_rope_obj.h"

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using Piece = StagePiecePlan::Kind;
using Shape = StageShapePlan::Kind;

// Zeroes x and y and resets the scale so that the points read directly in the parent's space,
// while the template's own z is kept for its depth. A copy without a renderer is destroyed before
// the throw, so none is left under parent.
GameObject* StageBlockObject::AddShapeController(Transform* parent, const engine::Template& shapeCon,
                                                 const std::vector<Vector2>& points) {
    GameObject* g = engine::Instantiate(shapeCon, parent);
    const float z = g->transform()->localPosition().z;
    g->transform()->SetLocalPosition({0.0f, 0.0f, z});
    g->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    auto* shape = g->GetComponent<engine::SpriteShapeRenderer>();
    if (!shape) {
        engine::DestroyImmediate(g);
        throw StageError(shapeCon.path() + ": a terrain template needs a SpriteShapeRenderer");
    }
    shape->SetPoints(points);
    shape->Refresh();
    return g;
}

StageBlockObject* StageBlockObject::Create(const StageBlock& block, Transform* parent, Vector3 localPos,
                                           const StageDeckTemplates& templates) {
    GameObject* root = GameObject::Create(block.name, parent);
    root->transform()->SetLocalPosition(localPos);
    auto* obj = root->AddComponent<StageBlockObject>();
    obj->cellSize = {static_cast<float>(block.cellSize().x), static_cast<float>(block.cellSize().y)};
    obj->inner = GameObject::Create("inner", root->transform());
    obj->outer = GameObject::Create("outer", root->transform());
    try {
        Transform* in = obj->inner->transform();
        for (const StageShapePlan& s : block.m_Build.shapes) {
            // The outer kinds end up null here and wait for CreateOuter; without a terrBack
            // template the Back shapes are null too and are skipped.
            const StageDeckTemplates::TemplatePtr& t =
                s.kind == Shape::Wall ? templates.terrWall : s.kind == Shape::Floor ? templates.terrFloor
                                                           : s.kind == Shape::Back  ? templates.terrBack
                                                                                    : nullptr;
            if (t) AddShapeController(in, *t, s.points);
        }
        auto marker = [&](const char* name, const std::optional<CellPos>& cell) -> GameObject* {
            if (!cell) return nullptr;
            GameObject* m = GameObject::Create(name, in);
            const Vector2 p = block.CellCenterPoint(*cell);
            m->transform()->SetLocalPosition({p.x, p.y, 0.0f});
            return m;
        };
        obj->enterMarker = marker("enter", block.m_EnterCell);
        obj->exitMarker = marker("exit", block.m_ExitCell);
        obj->CreatePieces(block, templates, false);
    } catch (...) {
        // Both parts and whatever was made under them hang from the root, so this one call removes
        // a half-built block before the error travels on unchanged.
        engine::DestroyImmediate(root);
        throw;
    }
    return obj;
}

// Relies on terrWall being set, which StageDeckTemplates::Load ensures by throwing otherwise. Each
// call adds a new set of objects, so it belongs once after Create.
void StageBlockObject::CreateOuter(const StageBlock& block, const StageDeckTemplates& templates) {
    for (const StageShapePlan& s : block.m_Build.shapes)
        if (s.kind == Shape::OuterWall || s.kind == Shape::OuterCeil) AddShapeController(outer->transform(), *templates.terrWall, s.points);
    CreatePieces(block, templates, true);
}

void StageBlockObject::CreatePieces(const StageBlock& block, const StageDeckTemplates& templates, bool outerPieces) {
    // Pieces of both passes hang under inner; the outer part receives shapes only.
    Transform* in = inner->transform();
    for (const StagePiecePlan& p : block.m_Build.pieces) {
        if (p.outer != outerPieces) continue;
        switch (p.kind) {
            case Piece::Decoration: {
                const auto& list = templates.decorations;
                // The template list keeps null entries for missing files, so the plan's indices
                // still match: with three names and the second file missing, index 1 places
                // nothing and index 2 still gives the third.
                if (p.index >= 0 && p.index < static_cast<int32_t>(list.size()) && list[static_cast<std::size_t>(p.index)])
                    StageObjBase::CreateStageObj<StageDecoration>(in, *list[static_cast<std::size_t>(p.index)], p.pos);
                break;
            }
            case Piece::Rope:
                if (templates.rope) StageObjBase::CreateStageObj<StageRope>(in, *templates.rope, p.pos)->SetLength(p.length);
                break;
            case Piece::Bridge:
                if (templates.bridge) StageObjBase::CreateStageObj<StageBridge>(in, *templates.bridge, p.pos)->SetLength(p.length);
                break;
            case Piece::EnemySpawn:
                if (templates.enemySpawn) AddEnemySpawn(StageObjBase::CreateStageObj<StageSpawnPoint>(in, *templates.enemySpawn, p.pos));
                break;
            case Piece::TreasureChest:
                if (templates.treasureChest)
                    AddTreasureChest(StageObjBase::CreateStageObj<TreasureChest>(in, *templates.treasureChest, p.pos));
                break;
        }
    }
}

// Handles that are already empty are swept out in the same pass; a null spawn does only that sweep
// and destroys nothing.
void StageBlockObject::RemoveEnemySpawn(StageSpawnPoint* spawn) {
    m_EnemySpawns.erase(std::remove_if(m_EnemySpawns.begin(), m_EnemySpawns.end(),
                                       [&](const engine::Handle<StageSpawnPoint>& h) { return h.get() == spawn || !h; }),
                        m_EnemySpawns.end());
    if (spawn) engine::DestroyImmediate(spawn->gameObject());
}

ENGINE_REGISTER_COMPONENT(StageBlockObject);
