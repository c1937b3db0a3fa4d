// A sprite renderer's world bounds: the sprite's quad through its object's transform.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/resources/sprite_deck_loader.h"
#include "engine/scene_render/sprite_renderer.h"

using namespace engine;

namespace {

struct SpriteBounds : ::testing::Test {
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
    // The engine is reset in the destructor body, which runs before the engine member itself is
    // destroyed. Bounds come from sprite and transform alone, so the fixture needs no display.
    ~SpriteBounds() override { engine.Reset(); }
};

TEST_F(SpriteBounds, FollowPositionScaleRotationAndParent) {
    const Sprite* white = LoadSprite("Images/sysImages/white");
    ASSERT_NE(white, nullptr);
    const float side = white->size().x;  // centred pivot
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition({1, 2, 0});
    GameObject* g = GameObject::Create("Seg", parent->transform());
    auto* s = g->AddComponent<SpriteRenderer>();
    s->SetSprite(white);
    g->transform()->SetLocalScale({2, 5, 1});
    // The child has no offset of its own, so the box is centred on the parent's (1, 2), and the
    // scale (2, 5) multiplies the sprite's side.
    Rect b = s->bounds();
    EXPECT_NEAR(b.width, 2 * side, 1e-5f);
    EXPECT_NEAR(b.height, 5 * side, 1e-5f);
    EXPECT_NEAR(b.center().x, 1, 1e-5f);
    EXPECT_NEAR(b.center().y, 2, 1e-5f);
    // A quarter turn swaps the sides of the box.
    g->transform()->SetLocalAngle(90);
    b = s->bounds();
    EXPECT_NEAR(b.width, 5 * side, 1e-4f);
    EXPECT_NEAR(b.height, 2 * side, 1e-4f);
}

TEST_F(SpriteBounds, WithoutSpriteAnEmptyBoxAtTheObject) {
    GameObject* g = GameObject::Create("Empty");
    g->transform()->SetPosition({3, 4, 0});
    // A missing sprite still gives a usable position: the box has no size but sits at the object's
    // (3, 4) and not at the world origin.
    Rect b = g->AddComponent<SpriteRenderer>()->bounds();
    EXPECT_EQ(b.width, 0);
    EXPECT_EQ(b.height, 0);
    EXPECT_EQ(b.x, 3);
    EXPECT_EQ(b.y, 4);
}

}  // namespace
