// Reaction control: one widget of a controller reacts at a time, locks spread from controllers
// to their widgets, clickables raise their pointer events and the long press.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "shell/ui/ui_clickable.h"
#include "shell/ui/ui_reaction_controller.h"
#include "ui_test_driver.h"

namespace {

using engine::GameObject;
using engine::Vector2;

// A reactor whose reaction the test starts and ends by hand.
class ProbeReactor : public UIReactor {
public:
    using UIReactor::EndReaction;
    using UIReactor::StartReaction;
    // Sets only the flag and leaves the component enabled, so a refusal in the locked state comes
    // from the flag itself and not from a disabled component.
    void Lock() override { SetLockedFlag(true); }
    void Unlock() override { SetLockedFlag(false); }
};

// A clickable that records its long-press hooks and exposes the reaction calls.
class ProbeClickable : public UIClickable {
public:
    using UIClickable::EndReaction;
    using UIClickable::StartReaction;
    // Hooks are kept in call order so that tests can compare the whole sequence. The wait progress
    // goes into its own list, since a single press reports it many times.
    std::vector<std::string> hooks;
    std::vector<float> progress;

protected:
    void OnKeepDownPrepare() override { hooks.push_back("prepare"); }
    void OnKeepDownWait(float t) override { progress.push_back(t); }
    void OnKeepDownStart() override { hooks.push_back("start"); }
    void OnKeepDownEnded() override { hooks.push_back("ended"); }
};

// Watch hands out listeners that capture this object's address, so a Counts must neither move nor
// die while the watched clickable can still raise events.
struct Counts {
    int click = 0, down = 0, up = 0, exit = 0, keep = 0;
    void Watch(UIClickable* c) {
        c->onClick.AddListener([this](UIReactor*) { ++click; });
        c->onPointerDown.AddListener([this](UIReactor*) { ++down; });
        c->onPointerUp.AddListener([this](UIReactor*) { ++up; });
        c->onPointerExit.AddListener([this](UIReactor*) { ++exit; });
        c->onKeepDown.AddListener([this](UIReactor*) { ++keep; });
    }
};

// Builds a canvas with one controller, the view, on it. Widgets hang below the view in the
// hierarchy, while the controller they answer to is passed separately and may be another one or
// null.
struct ReactionFixture : ::testing::Test {
    uidriver::UITestDriver ui;
    UIReactionController* view = nullptr;

    void SetUp() override {
        ui.MakeCanvas();
        auto* rt = GameObject::Create("View", ui.canvas->transform())->AddComponent<engine::ui::RectTransform>();
        // Anchors from corner to corner with no size delta make the view exactly as large as the
        // canvas, so positions given inside the view are canvas positions too.
        rt->SetAnchors({0, 0}, {1, 1});
        rt->SetSizeDelta({0, 0});
        view = rt->gameObject()->AddComponent<UIReactionController>();
    }

    // A clickable box of the view (an image for the hit test) at a canvas point.
    ProbeClickable* Clickable(const std::string& name, Vector2 at, UIReactionController* controller) {
        GameObject* g = GameObject::Create(name, view->transform());
        auto* rt = g->AddComponent<engine::ui::RectTransform>();
        // Both anchors sit on the view's (0, 0) corner, so the anchored position counts from
        // there. The boxes are 120 wide and tests place them 200 apart, so a tap meets just one of
        // them.
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetSizeDelta({120, 80});
        rt->SetAnchoredPosition(at);
        g->AddComponent<engine::ui::Image>();
        auto* c = g->AddComponent<ProbeClickable>();
        // Set before the caller runs a frame, because a widget registers with its controller no
        // later than its first frame.
        c->SetReactionController(controller);
        return c;
    }
    // Has neither a rectangle nor an image, so the driver can't tap it. Tests drive it through
    // StartReaction and EndReaction.
    ProbeReactor* Reactor(const std::string& name, UIReactionController* controller) {
        auto* r = GameObject::Create(name, view->transform())->AddComponent<ProbeReactor>();
        r->SetReactionController(controller);
        return r;
    }
};

TEST_F(ReactionFixture, OneReactorOfAControllerReactsAtATime) {
    ProbeReactor* a = Reactor("A", view);
    ProbeReactor* b = Reactor("B", view);
    ui.Frames(1);  // registration before the first frame

    EXPECT_TRUE(a->StartReaction());
    EXPECT_TRUE(view->IsReactionNow());
    EXPECT_FALSE(b->CanReaction());
    EXPECT_FALSE(b->StartReaction());
    EXPECT_FALSE(b->IsReactionNow());
    EXPECT_FALSE(a->StartReaction()) << "the controller is busy with a itself";
    EXPECT_TRUE(a->IsReactionNow()) << "a refused start leaves the running reaction alone";

    a->EndReaction();
    EXPECT_FALSE(view->IsReactionNow());
    EXPECT_EQ(view->lastReactor(), a) << "the last reactor is kept after its reaction ends";
    // Ending the reaction of a was enough to free the controller. The record of the last reactor
    // moves at the next successful start, not at the end.
    EXPECT_TRUE(b->StartReaction());
    EXPECT_EQ(view->lastReactor(), b);
    EXPECT_FALSE(a->CanReaction());

    // A destroyed reacting widget no longer keeps its controller busy.
    engine::DestroyImmediate(b->gameObject());
    EXPECT_FALSE(view->IsReactionNow());
    EXPECT_TRUE(a->StartReaction());
}

// With no controller the answer depends on the widget's own state: enabled, interactable and not
// locked.
TEST_F(ReactionFixture, ReactorWithoutControllerDecidesAlone) {
    ProbeReactor* r = Reactor("Solo", nullptr);
    EXPECT_TRUE(r->StartReaction());
    EXPECT_TRUE(r->StartReaction()) << "no controller: may start again while reacting";

    struct Case { const char* what; bool enabled, interactable, locked; };
    // Each case breaks exactly one of the three conditions, so every one of them must be able to
    // refuse a start by itself.
    for (Case c : {Case{"disabled", false, true, false}, Case{"not interactable", true, false, false},
                   Case{"locked", true, true, true}}) {
        // The reaction started above still runs when the first case begins. Without ending it,
        // IsReactionNow would stay true and the last check of the case would fail.
        r->EndReaction();
        r->SetEnabled(c.enabled);
        r->interactable(c.interactable);
        c.locked ? r->Lock() : r->Unlock();
        EXPECT_FALSE(r->CanReaction()) << c.what;
        EXPECT_FALSE(r->StartReaction()) << c.what;
        EXPECT_FALSE(r->IsReactionNow()) << c.what;
        r->SetEnabled(true);
        r->interactable(true);
        r->Unlock();
    }
    EXPECT_TRUE(r->StartReaction());
}

TEST_F(ReactionFixture, LockingAControllerLocksEveryRegisteredWidgetAndNestedControllers) {
    ProbeClickable* a = Clickable("A", {100, 100}, view);
    ProbeClickable* b = Clickable("B", {300, 100}, view);
    // The inner controller is a widget of the view and has widgets of its own, so a lock on the
    // view has to travel two levels.
    auto* inner = GameObject::Create("Inner", view->transform())->AddComponent<UIReactionController>();
    inner->SetReactionController(view);
    // This box sits directly below the view in the hierarchy but answers to the inner controller.
    // Locks follow the controller, not the parent object.
    ProbeClickable* c = Clickable("C", {500, 100}, inner);
    ui.Frames(1);
    // The three are a, b and the inner controller; c is registered with the inner one and is not
    // counted here.
    EXPECT_EQ(view->lockerCount(), 3);

    b->Lock();  // locked on its own before the view
    view->Lock();
    for (ProbeClickable* w : {a, b, c}) {
        EXPECT_TRUE(w->IsLocked());
        EXPECT_FALSE(w->enabled()) << "a locked clickable is switched off";
        EXPECT_FALSE(w->StartReaction());
    }
    EXPECT_TRUE(view->IsLocked());
    EXPECT_TRUE(inner->IsLocked());
    EXPECT_TRUE(view->enabled()) << "the controller's own component stays on";

    // Locks are not counted: b was locked twice, by itself and by the view, and this one call
    // frees it.
    view->Unlock();
    for (ProbeClickable* w : {a, b, c}) {
        EXPECT_FALSE(w->IsLocked());
        EXPECT_TRUE(w->enabled());
    }
    EXPECT_TRUE(c->StartReaction());
}

TEST_F(ReactionFixture, RegistrationHappensBeforeTheFirstFrameOnlyAndEndsWithDestruction) {
    ProbeClickable* early = Clickable("Early", {100, 100}, view);
    ui.Frames(1);
    // Without a controller this widget's first frame passes with nothing to register with.
    ProbeClickable* late = Clickable("Late", {300, 100}, nullptr);
    ui.Frames(1);
    late->SetReactionController(view);  // after its first frame: not registered
    EXPECT_EQ(view->lockerCount(), 1);
    // The lock reaches registered widgets, so the late one keeps its own flag clear. It is still
    // refused because CanReaction also asks the controller.
    view->Lock();
    EXPECT_TRUE(early->IsLocked());
    EXPECT_FALSE(late->IsLocked());
    EXPECT_FALSE(late->CanReaction()) << "but its controller's lock still refuses it";
    view->Unlock();

    // Destroying a widget takes it off the controller's list at once, without a frame in between.
    engine::DestroyImmediate(early->gameObject());
    EXPECT_EQ(view->lockerCount(), 0);
    view->Lock();  // nothing dangling is called
    EXPECT_TRUE(view->IsLocked());
}

TEST_F(ReactionFixture, ClickablesRaiseTheirEventsFromRealTaps) {
    ProbeClickable* a = Clickable("A", {100, 100}, view);
    Counts n;
    n.Watch(a);
    ui.Frames(1);

    // A tap is one frame of pressing and one of lifting. The exit is counted too, although the
    // finger never slides off the widget.
    ui.Tap("Canvas/View/A");
    EXPECT_EQ(n.down, 1);
    EXPECT_EQ(n.up, 1);
    EXPECT_EQ(n.click, 1);
    EXPECT_EQ(n.exit, 1);

    // Not interactable: down and up are refused, click and exit still come through.
    a->interactable(false);
    ui.Tap("Canvas/View/A");
    EXPECT_EQ(n.down, 1);
    EXPECT_EQ(n.up, 1);
    EXPECT_EQ(n.click, 2);
    EXPECT_EQ(n.exit, 2);

    // The base clickable raises its click while its controller is busy with another widget.
    a->interactable(true);
    ProbeReactor* other = Reactor("Other", view);
    ui.Frames(1);
    ASSERT_TRUE(other->StartReaction());
    ui.Tap("Canvas/View/A");
    EXPECT_EQ(n.down, 1) << "the busy controller refuses the down";
    EXPECT_EQ(n.click, 3);
    other->EndReaction();

    // Locked: the widget is off and hears nothing.
    view->Lock();
    ui.Tap("Canvas/View/A");
    // The click and exit counts stand at 3 from the three taps before, so any event heard while
    // locked would show as a 4.
    EXPECT_EQ(n.click, 3);
    EXPECT_EQ(n.exit, 3);
    view->Unlock();
    ui.Tap("Canvas/View/A");
    EXPECT_EQ(n.click, 4);
    // Four clicks but two downs: the taps on the non-interactable widget and under the busy
    // controller raised a click without a down.
    EXPECT_EQ(n.down, 2);
}

TEST_F(ReactionFixture, LongPressFiresOnceAfterItsTimeOnUnscaledFrames) {
    ProbeClickable* a = Clickable("A", {100, 100}, view);
    Counts n;
    n.Watch(a);
    ui.Frames(1);
    engine::Time::SetTimeScale(0);  // the long press does not slow down with the game's time

    ui.Press("Canvas/View/A");  // the down arrives on the frame of the press
    EXPECT_TRUE(a->IsKeepDown());
    int frames = 0;  // frames after the one that took the down
    // The limit of 200 frames ends the loop if the event never comes; the range checks below then
    // fail instead of the test hanging.
    while (n.keep == 0 && frames < 200) {
        ui.Frames(1);
        ++frames;
    }
    // One frame is 1/60 s, so 60 frames make up the one second that the press takes by default.
    EXPECT_GE(frames, 60) << "not before the second has run out";
    EXPECT_LE(frames, 62) << "one frame after it has run out (a frame more for rounding)";
    // Two more seconds with the finger still down are twice the press time, so a repeating long
    // press would be counted again.
    ui.Seconds(2);
    EXPECT_EQ(n.keep, 1) << "only once";
    ASSERT_FALSE(a->progress.empty());
    EXPECT_FLOAT_EQ(a->progress.front(), 0.0f);
    EXPECT_FLOAT_EQ(a->progress.back(), 1.0f);
    for (std::size_t i = 1; i < a->progress.size(); ++i) EXPECT_GE(a->progress[i], a->progress[i - 1]);
    // The end hook is missing here because the finger is still down; it follows on the release.
    EXPECT_EQ(a->hooks, (std::vector<std::string>{"prepare", "start"}));
    ui.Release();
    EXPECT_EQ(a->hooks.back(), "ended");

    // Released early: nothing fires, the end hook runs.
    a->hooks.clear();
    ui.Press("Canvas/View/A");
    // Half a second is 30 of the 60 frames needed. The 1.5 s after the release carry the clock
    // well past the moment the press would have fired.
    ui.Seconds(0.5);
    ui.Release();
    ui.Seconds(1.5);
    EXPECT_EQ(n.keep, 1);
    EXPECT_EQ(a->hooks, (std::vector<std::string>{"prepare", "ended"}));
    // The scale is set through a static call and not on the fixture, so the test puts it back
    // itself.
    engine::Time::SetTimeScale(1);
}

TEST_F(ReactionFixture, ASecondDownRestartsTheLongPress) {
    ProbeClickable* a = Clickable("A", {100, 100}, view);
    Counts n;
    n.Watch(a);
    a->TimeKeepDown(0.5f);
    ui.Frames(1);
    // A default event is enough here: calling the handler directly skips the hit test and allows a
    // second down with no up between.
    engine::ui::PointerEventData e;
    a->OnPointerDown(e);
    ui.Seconds(0.4);
    a->OnPointerDown(e);  // the time starts again
    ui.Seconds(0.4);
    // 0.8 s have passed since the first down, more than the 0.5 s needed, but just 0.4 s since the
    // second. The next 0.2 s bring that to 0.6 s and the press fires.
    EXPECT_EQ(n.keep, 0);
    ui.Seconds(0.2);
    EXPECT_EQ(n.keep, 1);
    EXPECT_EQ(n.down, 2);
}

TEST_F(ReactionFixture, TargetGraphicIsFoundOnceOnTheWidgetsObject) {
    ProbeClickable* a = Clickable("A", {100, 100}, view);
    EXPECT_EQ(a->targetGraphic(), a->GetComponent<engine::ui::Graphic>());
    ProbeReactor* r = Reactor("Bare", view);
    auto* bare = r->gameObject()->AddComponent<ProbeClickable>();
    // This call matters beyond its result: it uses up the single search, and the empty answer is
    // kept even after an Image is added.
    EXPECT_EQ(bare->targetGraphic(), nullptr);
    r->gameObject()->AddComponent<engine::ui::Image>();
    EXPECT_EQ(bare->targetGraphic(), nullptr) << "searched once only";
}

}  // namespace
