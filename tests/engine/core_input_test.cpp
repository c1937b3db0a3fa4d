// Touch injection, the mouse as one finger, and the physics layer names.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/layer_names.h"

using namespace engine;

namespace {
// Each test gets its own fixture object, and so a new engine that is current while the body runs.
// Injected events are queued, and engine.Frame() turns them into the state that Input reports.
class CoreInput : public ::testing::Test {
protected:
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
};
}  // namespace

TEST_F(CoreInput, TouchPhasesAdvanceFrameByFrame) {
    Input::InjectTouch(10, 20, TouchPhase::Began);
    EXPECT_EQ(Input::touchCount(), 0);  // injected events show from the next frame
    engine.Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(10, 20));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(1));

    // No event arrives for this frame, so the finger stays down as Stationary and the button-down
    // edge, which lasts one frame, is gone.
    engine.Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));

    Input::InjectTouch(12, 20, TouchPhase::Moved);
    Input::InjectTouch(15, 24, TouchPhase::Moved);  // merged into one move
    engine.Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(15, 24));
    // The delta is measured from the position shown last frame, (10, 20), and not from the
    // intermediate (12, 20), which would give (3, 4).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5, 4));
    EXPECT_EQ(Input::mousePosition(), Vector3(15, 24, 0));

    // A lifted touch remains listed for one frame as Ended, with the button already reading as up.
    // It leaves the list on the frame after, and index 0 then throws.
    Input::InjectTouch(15, 24, TouchPhase::Ended);
    engine.Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    engine.Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

TEST_F(CoreInput, TapIsDownOneFrameAndUpTheNext) {
    // One call supplies both the press and the lift, but they show on separate frames, so code
    // that polls once per frame sees each of them.
    Input::InjectTap(100, 200);
    engine.Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    engine.Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    engine.Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(CoreInput, MouseActsAsOneFingerAndFingersAreSeparate) {
    Input::InjectMouseMove(5, 5);  // hovering: no touch
    engine.Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    Input::InjectMouseButton(0, true, 30, 40);
    // The last argument is the finger id. The mouse reports as finger 0, so 7 keeps this touch
    // apart from it.
    Input::InjectTouch(1, 1, TouchPhase::Began, 7);
    engine.Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 7);
    Input::InjectMouseMove(35, 40);
    Input::InjectMouseButton(0, false, 35, 45);
    engine.Frame();
    // A move and a lift within one frame show as one Ended carrying the whole movement.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(35, 45));
    // Movement since the last frame, (35, 45) minus (30, 40), including the part that came with
    // the button release.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5, 5));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    engine.Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    // The index passed to GetTouch is a place in the current list, not a finger id: once the mouse
    // touch is gone, finger 7 moves from index 1 to index 0.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
}

TEST(CoreLayers, ProjectLayersArePreRegistered) {
    struct Slot {
        int layer;
        const char* name;
    };
    const Slot slots[] = {{0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"},
                          {8, "CharaWalk"}, {9, "CharaJump"}, {10, "CharaFall"}, {11, "Wall"}, {12, "StepFloor"},
                          {13, "Rope"}, {14, "CharaHit"}, {15, "CharaRopeHang"}, {16, "CharaRopeJump"},
                          {17, "AttackHit"}, {18, "PickUp"}};
    // Both directions of the mapping are checked, and the streamed name tells which row failed.
    for (const Slot& s : slots) {
        EXPECT_EQ(LayerNames::NameToLayer(s.name), s.layer) << s.name;
        EXPECT_EQ(LayerNames::LayerToName(s.layer), s.name);
    }
    EXPECT_EQ(LayerNames::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerNames::NameToLayer(""), -1);
    EXPECT_EQ(LayerNames::LayerToName(3), "");
    EXPECT_EQ(LayerNames::LayerToName(40), "");
    // A mask has one bit per layer number: 2048 for 11 plus 4096 for 12 gives 6144. The unknown
    // name adds no bit, although NameToLayer returns -1 for it.
    EXPECT_EQ(LayerNames::GetMask("Wall", "StepFloor", "Nope"), (1 << 11) | (1 << 12));
    // Layer numbers run from 0 to 31. Looking up a number beyond that is tolerated, as with 40
    // above, but naming one throws.
    EXPECT_THROW(LayerNames::SetLayerName(32, "x"), std::out_of_range);
}
