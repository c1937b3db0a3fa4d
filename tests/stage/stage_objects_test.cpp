// Stage objects: the creator, chests opened once by the player's body only, the exit gate's
// notice and particle stop, rope and bridge lengths, and the shape merge of block templates.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/physics/physics_components.h"
#include "engine/scene_render/particle_system.h"
#include "engine/scene_render/sprite_shape_renderer.h"
#include "play/player_action.h"
#include "stage/stage_error.h"
#include "stage/stage_gate.h"
#include "stage/stage_rope_obj.h"
#include "stage/stage_terrein_util.h"
#include "stage/treasure_chest.h"

namespace {

using namespace engine;

class StageObjects : public ::testing::Test {
protected:
    // The fixed step equals the virtual clock's step, so frame counts in these tests convert
    // directly to seconds: 60 frames are one second.
    StageObjects() { Time::SetFixedDeltaTime(1.0f / 60.0f); }
    // The reset runs in the destructor body, while the engine member is still alive.
    ~StageObjects() override { engine.Reset(); }

    // The player template at (x, y) and its body's hit collider (on a child, as contacts see it).
    Collider2D* Player(float x, float y) {
        GameObject* g = Instantiate("Prefabs/Player/Player", nullptr);
        g->transform()->SetPosition({x, y, 0});
        player = g->GetComponent<PlayerAction>();
        return g->transform()->Find("HitArea")->gameObject()->GetComponent<Collider2D>();
    }

    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
    // Set by Player(), and null until a test calls it.
    PlayerAction* player = nullptr;
};

TEST_F(StageObjects, CreateStageObjPlacesTheTemplateAndRefusesAnotherKind) {
    GameObject* parent = GameObject::Create("inner");
    parent->transform()->SetPosition({5, 5, 0});
    const auto t = Template::Parse("Deco", R"({"name": "Flower", "position": [9, 9, 0.25], "scale": 3,
        "components": [{"type": "StageDecoration"}]})");
    auto* d = StageObjBase::CreateStageObj<StageDecoration>(parent->transform(), *t, {1.5f, -2});
    EXPECT_EQ(d->objType(), StageObjBase::StageObjType::Decoration);
    EXPECT_EQ(d->gameObject()->name(), "Flower");
    // x and y come from the argument and only z from the template: (9, 9, 0.25) placed at (1.5,
    // -2) gives (1.5, -2, 0.25). The position is local, so the parent's (5, 5) does not show in
    // it. The template's scale of 3 is not taken over either.
    EXPECT_EQ(d->transform()->localPosition(), (Vector3{1.5f, -2, 0.25f}));
    EXPECT_EQ(d->transform()->localScale(), (Vector3{1, 1, 1}));
    const int before = parent->transform()->childCount();
    // The template holds a StageDecoration, so asking for a chest has to throw. The child count
    // then shows that no half-made object stays under the parent.
    EXPECT_THROW(StageObjBase::CreateStageObj<TreasureChest>(parent->transform(), *t, {0, 0}), StageError);
    EXPECT_EQ(parent->transform()->childCount(), before) << "the refused object is gone";
}

TEST_F(StageObjects, AChestOpensOnceForThePlayerAndKnowsAStamp) {
    auto* chest = Instantiate("Prefabs/Stages/Common/Chest", nullptr)->GetComponent<TreasureChest>();
    chest->transform()->SetPosition({0, 0, 0});
    EXPECT_EQ(chest->dropReward().kind(), RewardInfo::Kind::None) << "no drop stored: an empty reward";
    DBMAreaDrop drop;
    drop.coin = 30;
    chest->SetDrop(drop);
    EXPECT_EQ(chest->dropReward().coin, 30);
    int opened = 0;
    bool stamped = false;
    chest->onOpenChest = [&](TreasureChest&, PlayerAction&, bool s) { ++opened, stamped = s; };

    GameObject* rock = GameObject::Create("rock");
    // The collider sits on a child, as the player's HitArea does, so the refusal comes from the
    // missing PlayerAction and not from a different object structure.
    GameObject* part = GameObject::Create("part", rock->transform());
    chest->OnTriggerEnter2D(*part->AddComponent<BoxCollider2D>());
    EXPECT_FALSE(chest->IsOpened) << "only the player opens a chest";

    // The collider's bounds are 0.5 high: the stamp line is 0.25 above the chest's feet.
    engine.Frame();
    Collider2D* body = Player(0, 0.2f);
    // The handler is called directly, so the result depends on the positions set here and not on
    // the physics step finding a contact.
    chest->OnTriggerEnter2D(*body);
    EXPECT_TRUE(chest->IsOpened);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(stamped) << "below the line";
    EXPECT_FALSE(chest->chestCollider()->enabled());
    // A direct call reaches the handler even though the collider is now disabled, so this tests
    // the chest's own guard against opening twice.
    chest->OnTriggerEnter2D(*body);
    EXPECT_EQ(opened, 1) << "a second touch does nothing";
    engine.RunFrames(2);
    EXPECT_TRUE(chest->animator()->GetCurrentAnimatorStateInfo().IsName("Open"));

    auto* high = Instantiate("Prefabs/Stages/Common/Chest", nullptr)->GetComponent<TreasureChest>();
    // stamped is still false from the first chest, so a true value at the end can only come from
    // this one.
    high->onOpenChest = [&](TreasureChest&, PlayerAction&, bool s) { stamped = s; };
    engine.Frame();
    // Moving the player's root carries the HitArea child along. Its height of 0.3 is above the
    // 0.25 line, where 0.2 was below it.
    player->transform()->SetPosition({0, 0.3f, 0});
    high->OnTriggerEnter2D(*body);
    EXPECT_TRUE(stamped);
}

TEST_F(StageObjects, TheExitGateTellsEveryEntryAndStopsItsParticleASecondLater) {
    auto* gate = Instantiate("Prefabs/Stages/Common/ExitGate", nullptr)->GetComponent<StageExitGate>();
    GameObject* p = GameObject::Create("glow", gate->transform());
    // The particle is assigned before the first frame, because the gate starts it when the gate
    // itself starts.
    gate->gateParticle = p->AddComponent<ParticleSystem>();
    engine.Frame();
    EXPECT_TRUE(gate->gateParticle->isPlaying()) << "started with the gate";
    int entries = 0;
    gate->onExitPlayer = [&](PlayerAction&) { ++entries; };
    GameObject* rock = GameObject::Create("rock");
    gate->OnTriggerEnter2D(*GameObject::Create("r", rock->transform())->AddComponent<BoxCollider2D>());
    EXPECT_EQ(entries, 0);
    Collider2D* body = Player(0, 0);
    gate->OnTriggerEnter2D(*body);
    // Unlike the chest, the gate has no once-only guard: two touches give two notices.
    gate->OnTriggerEnter2D(*body);
    EXPECT_EQ(entries, 2);
    // 30 frames are half a second, so the particle still plays. The 40 after them bring the total
    // to 70 frames, about 1.17 seconds, past the one-second delay.
    engine.RunFrames(30);
    EXPECT_TRUE(gate->gateParticle->isPlaying());
    engine.RunFrames(40);
    EXPECT_FALSE(gate->gateParticle->isPlaying());
}

TEST_F(StageObjects, RopesHangDownAndBridgesSpanRightFromTheirPoint) {
    auto* rope = Instantiate("Prefabs/Stages/Common/StageRope", nullptr)->GetComponent<StageRope>();
    rope->SetLength(1.5f);
    // An assertion and not an expectation, since the next line reads index 1.
    ASSERT_EQ(rope->rope()->nodes.size(), 2u);
    EXPECT_EQ(rope->rope()->nodes[1], (Vector3{0, -1.5f, rope->rope()->nodes[0].z}));
    EXPECT_EQ(rope->rope()->LastSegmentConnectionAnchor, (Vector2{0, -1.5f}));
    EXPECT_FALSE(rope->rope()->ropeNodes().empty());
    auto* bridge = Instantiate("Prefabs/Stages/Common/StageBridge", nullptr)->GetComponent<StageBridge>();
    bridge->SetLength(0.95f);
    EXPECT_EQ(bridge->rope()->nodes[1], (Vector3{0.95f, 0, bridge->rope()->nodes[0].z}));
    EXPECT_EQ(bridge->objType(), StageObjBase::StageObjType::Bridge);
    // A component added by hand lacks the rope that the template brings, and SetLength reports
    // that by throwing.
    auto* bare = GameObject::Create("bare")->AddComponent<StageRope>();
    EXPECT_THROW(bare->SetLength(1), RopeError);
}

TEST_F(StageObjects, MergingTakesTheSubOutlineInAtTheSharedPoint) {
    GameObject* g = GameObject::Create("m");
    auto* main = g->AddComponent<SpriteShapeRenderer>();
    auto* sub = GameObject::Create("s")->AddComponent<SpriteShapeRenderer>();
    main->SetPoints({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    sub->SetPoints({{5, 5}, {2.05f, 2}, {3, 3}, {2, 3}});
    // The pair is the index in main, then the index in sub. Main's (2, 2) and sub's (2.05, 2) lie
    // 0.05 apart and still count as the shared point, so the match has a tolerance.
    EXPECT_EQ(StageTerreinUtil::GetInsertIndex(*main, *sub), (std::pair<int, int>{2, 1}));
    StageTerreinUtil::MergeShape(main, sub);
    // Sub's points go in before main's index 2, starting at sub's index 1. One fewer than sub
    // holds is taken, so (5, 5), the point just before the shared one, is left out: 4 + 3 gives 7
    // points.
    const std::vector<Vector2> merged{{0, 0}, {2, 0}, {2.05f, 2}, {3, 3}, {2, 3}, {2, 2}, {0, 2}};
    EXPECT_EQ(main->points(), merged);
    // Without a shared point the sub outline goes in at the start.
    main->SetPoints({{0, 0}, {1, 0}, {1, 1}});
    // With no match both indices act as 0: sub's first two points go in front of main's three, and
    // its last, (8, 8), is dropped.
    sub->SetPoints({{7, 7}, {8, 7}, {8, 8}});
    StageTerreinUtil::MergeShape(main, sub);
    EXPECT_EQ(main->points(), (std::vector<Vector2>{{7, 7}, {8, 7}, {0, 0}, {1, 0}, {1, 1}}));
    // A null main must be tolerated; the test passes here if the call simply returns.
    StageTerreinUtil::MergeShape(nullptr, sub);
}

}  // namespace
