// Colliders baked from spline shapes: closed shapes collide as filled polygons (concave ones
// too), open shapes as edge chains, and every refresh of the shape rebuilds the collider.
#include <gtest/gtest.h>

#include "engine/scene_render/sprite_shape_collider.h"
#include "engine/scene_render/sprite_shape_renderer.h"
#include "engine/core/template.h"
#include "physics_component_test_support.h"

namespace {

using namespace physics_component_test;

class ShapeColliderTest : public PhysicsComponentTest {
protected:
    // Both components are added before Refresh because the refresh is what bakes the collider;
    // setting points does not. The points are local to the object, so "at" shifts the whole shape.
    GameObject* Shape(std::vector<Vector2> points, bool closed, Vector2 at = {}) {
        GameObject* g = GameObject::Create("shape");
        g->transform()->SetPosition({at.x, at.y, 0.0f});
        auto* r = g->AddComponent<SpriteShapeRenderer>();
        g->AddComponent<SpriteShapeCollider2D>();
        r->SetClosed(closed);
        r->SetPoints(std::move(points));
        r->Refresh();
        return g;
    }
};

TEST_F(ShapeColliderTest, AClosedConcaveShapeCollidesWhereItIsFilled) {
    // An L: the notch at the top right is empty.
    Shape({{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}}, true, {10, 0});
    EXPECT_NE(Physics2D::OverlapPoint({11, 1}), nullptr);
    EXPECT_NE(Physics2D::OverlapPoint({11, 3}), nullptr);
    EXPECT_NE(Physics2D::OverlapPoint({13, 1}), nullptr);
    // This is (3, 3) in the shape's own space: inside the bounding box but outside the L. A
    // collider built from the box would be hit here.
    EXPECT_EQ(Physics2D::OverlapPoint({13, 3}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({15, 1}), nullptr);
}

TEST_F(ShapeColliderTest, ARefreshRebuildsTheColliderAndTooFewPointsLeaveNone) {
    GameObject* g = Shape({}, true);
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f}), nullptr);
    auto* r = g->GetComponent<SpriteShapeRenderer>();
    r->SetPoints({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f}), nullptr) << "points alone do not rebuild";
    r->Refresh();
    EXPECT_NE(Physics2D::OverlapPoint({0.5f, 0.5f}), nullptr);
    r->SetPoints({{5, 0}, {6, 0}, {6, 1}, {5, 1}});
    r->Refresh();
    // The old place must be empty again, which shows that a refresh replaces the earlier collider
    // instead of adding a second one.
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f}), nullptr);
    EXPECT_NE(Physics2D::OverlapPoint({5.5f, 0.5f}), nullptr);
}

TEST_F(ShapeColliderTest, AnOpenShapeIsAnEdgeThatStopsARay) {
    Shape({{-1, 0}, {1, 0}}, false, {0, 2});
    // The ray runs down from y = 5 to y = -5 and meets the edge at y = 2. The edge spans x from -1
    // to 1, so the later ray at x = 3 passes it.
    const RaycastHit2D hit = Physics2D::Raycast({0, 5}, {0, -1}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point().y, 2.0f, 1e-3f);
    EXPECT_FALSE(Physics2D::Raycast({3, 5}, {0, -1}, 10.0f));
}

TEST_F(ShapeColliderTest, TemplatesNameTheColliderAndItsLayerCounts) {
    const auto t = Template::Parse("t", R"({"name": "wall", "layer": "Wall", "components": [
        {"type": "SpriteShapeRenderer", "points": [[0, 0], [2, 0], [2, 2], [0, 2]]},
        {"type": "SpriteShapeCollider2D"}]})");
    GameObject* g = Instantiate(*t);
    ASSERT_NE(g->GetComponent<SpriteShapeCollider2D>(), nullptr);
    const int wall = 1 << Layer("Wall");
    // Nothing calls Refresh here: instantiating the template has to bake the collider. The box
    // lies well inside the square without touching its sides, so an edge chain alone would not be
    // found.
    EXPECT_NE(Physics2D::OverlapBox({1, 1}, {0.5f, 0.5f}, 0.0f, wall), nullptr);
    EXPECT_EQ(Physics2D::OverlapBox({1, 1}, {0.5f, 0.5f}, 0.0f, 1 << Layer("StepFloor")), nullptr);
}

}  // namespace
