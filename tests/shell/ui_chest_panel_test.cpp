// The chest counter: its triggers reach the chest's animator, the opposite trigger is cleared so
// a stale one cannot fire later, and a missing animator is tolerated.
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/animator.h"
#include "engine/core/template.h"
#include "engine/ui/graphic.h"
#include "shell/ui/chest_panel.h"
#include "ui_test_driver.h"

namespace {

using engine::Animator;
using engine::GameObject;

// The ChestPanel entry refers to the children by name: animChest is filled from "Icon" and
// txtValue from "Value". Renaming a child without its reference breaks the link, which SetUp
// catches for the animator with its non-null assert.
const char* kChestLayout = R"({"name": "ChestCounter", "components": [
        {"type": "RectTransform"}, {"type": "CanvasGroup"},
        {"type": "ChestPanel", "animChest": "Icon", "txtValue": "Value"}],
    "children": [
        {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"},
            {"type": "Animator", "controller": "Animations/chest_counter"}]},
        {"name": "Value", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]})";

struct ChestPanelTest : ::testing::Test {
    uidriver::UITestDriver ui;
    ChestPanel* panel = nullptr;
    Animator* anim = nullptr;

    void SetUp() override {
        ui.MakeCanvas();
        GameObject* g = engine::Instantiate(*engine::Template::Parse("Tests/chest_counter", kChestLayout),
                                            ui.canvas->transform());
        panel = g->GetComponent<ChestPanel>();
        ASSERT_NE(panel, nullptr);
        anim = panel->animChest.get();
        ASSERT_NE(anim, nullptr);
        // The tests read the state and sprite at once, so the animator gets a frame to settle in
        // its starting state first.
        ui.Frames(1);
    }
    // Finds the image by its path on each call and turns a null sprite into an empty name, so an
    // icon without a picture fails the comparison instead of crashing the test.
    std::string Sprite() const {
        auto* s = uidriver::UITestDriver::Get("Canvas/ChestCounter/Icon").GetComponent<engine::ui::Image>()->sprite();
        return s ? s->sprite.name : "";
    }
    bool Open() const { return anim->GetCurrentAnimatorStateInfo().IsName("Open"); }
};

TEST_F(ChestPanelTest, OpensAndClosesTheChestThroughItsAnimator) {
    EXPECT_EQ(ChestPanel::TriggerOpen, Animator::StringToHash("ToOpen"));
    EXPECT_EQ(ChestPanel::TriggerClose, Animator::StringToHash("ToClose"));
    EXPECT_FALSE(Open());
    EXPECT_EQ(Sprite(), "lootbox_silver");

    panel->ToOpen();
    // The trigger has to be read before a frame runs, because the transition consumes it during
    // that frame.
    EXPECT_TRUE(anim->IsTriggerSet(ChestPanel::TriggerOpen));
    ui.Frames(1);
    EXPECT_TRUE(Open());
    EXPECT_EQ(Sprite(), "lootbox_gold");
    EXPECT_FALSE(anim->IsTriggerSet(ChestPanel::TriggerOpen)) << "taken by the transition";

    panel->ToClose();
    ui.Frames(1);
    EXPECT_FALSE(Open());
    EXPECT_EQ(Sprite(), "lootbox_silver");

    // Each call clears the other trigger: a close asked for while already closed does not shut
    // the chest again right after the next open.
    panel->ToClose();
    ui.Frames(1);
    EXPECT_TRUE(anim->IsTriggerSet(ChestPanel::TriggerClose)) << "nothing in Close takes it";
    panel->ToOpen();
    EXPECT_FALSE(anim->IsTriggerSet(ChestPanel::TriggerClose));
    // Three frames rather than one leave room for a stale close to fire after the open transition,
    // if it had survived.
    ui.Frames(3);
    EXPECT_TRUE(Open());

    // Both requests fall within one frame, so the last one wins: the close erases the pending open
    // before the animator sees it.
    panel->ToOpen();
    panel->ToClose();
    EXPECT_FALSE(anim->IsTriggerSet(ChestPanel::TriggerOpen));
    EXPECT_TRUE(anim->IsTriggerSet(ChestPanel::TriggerClose));
    ui.Frames(1);
    EXPECT_FALSE(Open());

    // The counter itself is the counting panel's.
    panel->SetValueMax(3, 5, true);
    EXPECT_EQ(ui.Text("Canvas/ChestCounter/Value"), "3 / 5");
}

TEST_F(ChestPanelTest, WithoutAnAnimatorNothingHappens) {
    GameObject* bare = GameObject::Create("Bare", ui.canvas->transform());
    auto* none = bare->AddComponent<ChestPanel>();
    EXPECT_NO_THROW(none->ToOpen());
    EXPECT_NO_THROW(none->ToClose());

    // The other way to have no animator: the linked one is destroyed at once, with no frame in
    // between for the panel to notice.
    engine::DestroyImmediate(anim->gameObject());
    EXPECT_NO_THROW(panel->ToOpen());
    EXPECT_NO_THROW(panel->ToClose());
}

}  // namespace
