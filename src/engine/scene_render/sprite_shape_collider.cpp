/*
 * Turns the outline last built by the SpriteShapeRenderer on the same object into a physics shape,
 * passing the collider's own offset along with the points.
 */
#include "engine/scene_render/sprite_shape_collider.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics_collider.h"
#include "engine/physics/physics_types.h"
#include "engine/scene_render/sprite_shape_renderer.h"

namespace engine {

void SpriteShapeCollider2D::DeclareFields(FieldList& f) { Collider2D::DeclareFields(f); }

ColliderDef SpriteShapeCollider2D::LocalShape() const {
    std::vector<PhysVec2> points;
    const SpriteShapeRenderer* shape = gameObject()->GetComponent<SpriteShapeRenderer>();
    const PhysVec2 off{offset().x, offset().y};
    if (!shape) return ColliderDef::EdgeChain({}, false, off);
    const auto& pts = shape->shape().points();
    points.reserve(pts.size());
    for (const RVec2& p : pts) points.push_back({p.x, p.y});
    // A closed outline needs three points to enclose an area; with two it falls through to the
    // open chain below.
    if (shape->shape().closed() && points.size() >= 3) return ColliderDef::Polygon(std::move(points), off);
    return ColliderDef::EdgeChain(std::move(points), false, off);
}

ENGINE_REGISTER_COMPONENT(SpriteShapeCollider2D);

}  // namespace engine
