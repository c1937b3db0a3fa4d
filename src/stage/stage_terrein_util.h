#pragma once
// A piece of block templates that merges two spline shapes into one when it starts: the sub
// shape's outline is taken into the main shape at the first pair of points they share (less
// than 0.1 apart), and the sub shape's object is switched off.
#include <utility>

#include "engine/core/object.h"
#include "engine/scene_render/sprite_shape_renderer.h"

class StageTerreinUtil : public engine::Component {
public:
    engine::Handle<engine::SpriteShapeRenderer> m_ShapeMain;
    engine::Handle<engine::SpriteShapeRenderer> m_ShapeSub;

    static void DeclareFields(engine::FieldList& f);
    void Start() override;

    // Inserts the sub outline into the main one from the shared point on (every sub point but
    // the one before it), then refreshes the main shape. Nothing when either is null.
    static void MergeShape(engine::SpriteShapeRenderer* mspline, const engine::SpriteShapeRenderer* sspline);
    // The first (main index, sub index) whose points are less than 0.1 apart; (0, 0) for none.
    static std::pair<int, int> GetInsertIndex(const engine::SpriteShapeRenderer& mspline,
                                              const engine::SpriteShapeRenderer& sspline);
};
