#pragma once
// A collider baked from the SpriteShapeRenderer on the same object: a closed shape becomes a
// polygon (split into convex pieces by the physics layer), an open shape an edge chain along
// its polyline. The collider follows the shape: every SpriteShapeRenderer::Refresh rebuilds it
// from the points just drawn, so terrain built in code collides as soon as its points are set.
// Without a shape renderer, or with too few points, the collider has no fixture (queries do not
// find it) until a refresh gives it one.
//
// Template use: { "type": "SpriteShapeCollider2D" } next to { "type": "SpriteShapeRenderer" }.
#include "engine/physics/physics_components.h"

namespace engine {

class SpriteShapeRenderer;

class SpriteShapeCollider2D : public Collider2D {
public:
    static void DeclareFields(FieldList& f);
    // Rebuilds the collider from the shape renderer's current outline.
    void Bake() { ShapeChanged(); }

protected:
    ColliderDef LocalShape() const override;
};

}  // namespace engine
