// Hit testing and pointer events: order of hits, clicks against drags, enter and exit,
// scroll views, toggles and sliders.
#include "ui_test_support.h"

#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"

using namespace uitest;

using UIHit = UIFixture;

TEST_F(UIHit, TopMostTargetWinsAndSkippedTargetsPassThrough) {
    const Vector2 at{320, 568};
    Box("back", nullptr, at, {200, 200});
    Image* front = Box("front", nullptr, at, {100, 100});
    Image* ghost = Box("ghost", nullptr, at, {100, 100});
    ghost->SetRaycastTarget(false);
    EXPECT_EQ(Names(UISystem::Raycast(at)), (std::vector<std::string>{"front", "back"}));

    // A child draws over its parent, so it is hit first; a later sibling beats both.
    Child("inner", front->transform(), {0, 0}, {20, 20});
    EXPECT_EQ(Names(UISystem::Raycast(at)), (std::vector<std::string>{"inner", "front", "back"}));
    Image* cover = Box("cover", nullptr, at, {10, 10});
    EXPECT_EQ(TopName(at), "cover");
    cover->SetEnabled(false);  // a disabled graphic is no target
    EXPECT_EQ(TopName(at), "inner");

    // A group that does not block raycasts lets the touch through to what lies under it.
    auto* group = front->gameObject()->AddComponent<CanvasGroup>();
    group->SetBlocksRaycasts(false);
    EXPECT_EQ(Names(UISystem::Raycast(at)), (std::vector<std::string>{"back"}));
    group->SetBlocksRaycasts(true);

    // Inactive objects are not hit.
    front->gameObject()->SetActive(false);
    EXPECT_EQ(Names(UISystem::Raycast(at)), (std::vector<std::string>{"back"}));
    EXPECT_TRUE(UISystem::IsPointerOverUI(at));
    EXPECT_FALSE(UISystem::IsPointerOverUI({5, 5}));
}

TEST_F(UIHit, MasksCutHitsOutsideTheirRectangle) {
    // The viewport spans x 50..150; its item is much wider.
    Image* viewport = Box("viewport", nullptr, {100, 300}, {100, 100});
    viewport->gameObject()->AddComponent<RectMask>();
    viewport->SetRaycastTarget(false);
    Child("item", viewport->transform(), {0, 0}, {300, 100});
    EXPECT_EQ(TopName({140, 300}), "item");  // inside the mask
    EXPECT_EQ(TopName({170, 300}), "");      // on the item, outside the mask
    // A nested mask (x 90..190) intersects with the outer one.
    Image* inner = Child("innerMask", viewport->transform(), {40, 0}, {100, 100});
    inner->gameObject()->AddComponent<RectMask>();
    inner->SetRaycastTarget(false);
    Child("deep", inner->transform(), {0, 0}, {300, 100});
    EXPECT_EQ(TopName({80, 300}), "item");  // left of the inner mask
    EXPECT_EQ(TopName({120, 300}), "deep");
    EXPECT_EQ(TopName({170, 300}), "");     // inside the inner mask, outside the outer one
}

TEST_F(UIHit, HigherCanvasSortingOrderIsOnTop) {
    const Vector2 at{320, 568};
    auto* overlay = GameObject::Create("Overlay")->AddComponent<Canvas>();
    overlay->SetSortingOrder(10);
    Box("popup", overlay->transform(), at, {100, 100});
    auto* under = GameObject::Create("Under")->AddComponent<Canvas>();
    under->SetSortingOrder(-5);
    Box("world", under->transform(), at, {100, 100});
    Box("hud", nullptr, at, {100, 100});
    EXPECT_EQ(Names(UISystem::Raycast(at)), (std::vector<std::string>{"popup", "hud", "world"}));
}

TEST_F(UIHit, TapClicksButADragNeverDoes) {
    AddEventSystem();
    Image* button = Box("button", nullptr, {320, 568}, {200, 100});
    auto* counter = button->gameObject()->AddComponent<ClickCounter>();
    Box("other", nullptr, {320, 200}, {200, 100});

    Tap(320, 568);
    EXPECT_EQ(counter->downs, 1);
    EXPECT_EQ(counter->ups, 1);
    EXPECT_EQ(counter->clicks, 1);

    // A small wobble under the threshold is still a tap.
    Finger(320, 568, TouchPhase::Began);
    Finger(325, 570, TouchPhase::Moved);
    Finger(325, 570, TouchPhase::Ended);
    EXPECT_EQ(counter->clicks, 2);

    // Lifting over another object is no click.
    Finger(320, 568, TouchPhase::Began);
    Finger(320, 200, TouchPhase::Moved);
    Finger(320, 200, TouchPhase::Ended);
    EXPECT_EQ(counter->clicks, 2);
    EXPECT_EQ(counter->ups, 3);

    // A canceled touch is no click either.
    Finger(320, 568, TouchPhase::Began);
    Finger(320, 568, TouchPhase::Canceled);
    EXPECT_EQ(counter->clicks, 2);
    EXPECT_EQ(counter->ups, 4);

    // A drag on an object that handles drags: begin/drag/end, drop where it ends, no click.
    auto* rec = button->gameObject()->AddComponent<Recorder>();
    Finger(320, 568, TouchPhase::Began);
    Finger(340, 568, TouchPhase::Moved);
    Finger(350, 568, TouchPhase::Moved);
    Finger(350, 568, TouchPhase::Ended);
    EXPECT_EQ(rec->events, (std::vector<std::string>{"enter", "down", "begin", "drag", "drag", "up", "drop", "end", "exit"}));
    EXPECT_EQ(counter->clicks, 2);
}

TEST_F(UIHit, EnterAndExitFollowTheFingerAcrossObjects) {
    AddEventSystem();
    std::vector<std::string> log;
    RectTransform* panel = Rect("P", nullptr, {0, 0}, {0, 0}, {0.5f, 0.5f}, {320, 568}, {400, 200});
    panel->gameObject()->AddComponent<Recorder>(&log);
    Image* a = Child("A", panel->transform(), {-100, 0}, {150, 150});
    Image* b = Child("B", panel->transform(), {100, 0}, {150, 150});
    a->gameObject()->AddComponent<Recorder>(&log);
    b->gameObject()->AddComponent<Recorder>(&log);

    Finger(220, 568, TouchPhase::Began);
    EXPECT_EQ(log, (std::vector<std::string>{"A:enter", "P:enter", "A:down"}));
    log.clear();
    Finger(420, 568, TouchPhase::Moved);  // past the threshold: A handles drags, so it drags
    EXPECT_EQ(log, (std::vector<std::string>{"A:exit", "B:enter", "A:begin", "A:drag"}));
    log.clear();
    Finger(420, 568, TouchPhase::Ended);
    EXPECT_EQ(log, (std::vector<std::string>{"A:up", "B:drop", "A:end", "B:exit", "P:exit"}));
}

TEST_F(UIHit, DisabledHandlersAreSkippedAndFingersAreTrackedApart) {
    AddEventSystem();
    Image* panel = Box("panel", nullptr, {320, 568}, {400, 400});
    auto* panelCounter = panel->gameObject()->AddComponent<ClickCounter>();
    Image* button = Child("button", panel->transform(), {-100, 0}, {100, 100});
    auto* buttonCounter = button->gameObject()->AddComponent<ClickCounter>();
    Image* other = Child("other", panel->transform(), {100, 0}, {100, 100});
    auto* otherCounter = other->gameObject()->AddComponent<ClickCounter>();

    buttonCounter->SetEnabled(false);  // a disabled handler gets nothing; its parent takes the tap
    Tap(220, 568);
    EXPECT_EQ(buttonCounter->downs + buttonCounter->clicks, 0);
    EXPECT_EQ(panelCounter->clicks, 1);
    buttonCounter->SetEnabled(true);

    // Two fingers down on two buttons, lifted one after the other: one click each.
    Input::InjectTouch(220, 568, TouchPhase::Began, 1);
    Input::InjectTouch(420, 568, TouchPhase::Began, 2);
    engine.Frame();
    EXPECT_EQ(buttonCounter->downs, 1);
    EXPECT_EQ(otherCounter->downs, 1);
    Input::InjectTouch(420, 568, TouchPhase::Ended, 2);
    engine.Frame();
    EXPECT_EQ(otherCounter->clicks, 1);
    EXPECT_EQ(buttonCounter->clicks, 0);
    Input::InjectTouch(220, 568, TouchPhase::Ended, 1);
    engine.Frame();
    EXPECT_EQ(buttonCounter->clicks, 1);
    EXPECT_EQ(panelCounter->clicks, 1);
}

namespace {
// Notes, in its Update, whether the press it sees in Input has already reached the recorder.
class PressProbe : public Component {
public:
    explicit PressProbe(Recorder* recorder) : m_recorder(recorder) {}
    std::vector<std::string> seenInUpdate;
    void Update() override {
        if (Input::touchCount() == 0) return;
        seenInUpdate.push_back(std::to_string(static_cast<int>(Input::GetTouch(0).phase)) + ":" +
                               std::to_string(m_recorder->events.size()));
    }

private:
    Recorder* m_recorder;
};
}  // namespace

TEST_F(UIHit, ATouchFromTheInputHookReachesHandlersOnItsOwnFrame) {
    // The window runner injects the frame's touches from the input hook, as here.
    AddEventSystem();
    Image* button = Box("button", nullptr, {320, 568}, {200, 100});
    auto* recorder = button->gameObject()->AddComponent<Recorder>();
    auto* probe = button->gameObject()->AddComponent<PressProbe>(recorder);
    TouchPhase pending = TouchPhase::Stationary;
    engine.hooks().input.Add([&] {
        if (pending != TouchPhase::Stationary) Input::InjectTouch(320, 568, pending, 0);
        pending = TouchPhase::Stationary;
    });
    engine.Frame();

    pending = TouchPhase::Began;
    engine.Frame();
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"enter", "down"}));
    pending = TouchPhase::Ended;
    engine.Frame();
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));
    // Update sees each phase with its events already delivered: Began after enter + down,
    // Ended after the whole release.
    EXPECT_EQ(probe->seenInUpdate, (std::vector<std::string>{"0:2", "3:5"}));
    engine.RunFrames(3);
    EXPECT_EQ(recorder->events.size(), 5u) << "each touch state is handled once";
}

TEST_F(UIHit, DestroyedPressTargetIsForgotten) {
    AddEventSystem();
    Image* button = Box("button", nullptr, {320, 568}, {200, 100});
    button->gameObject()->AddComponent<ClickCounter>();
    Finger(320, 568, TouchPhase::Began);
    Destroy(button->gameObject());
    engine.Frame();
    Finger(320, 568, TouchPhase::Ended);  // must not reach the freed object
    SUCCEED();
}

// ---- scroll views ----

namespace {
struct ScrollSetup {
    ScrollRect* scroll;
    RectTransform* content;
    ClickCounter* button;
};

ScrollSetup MakeList(UIFixture& f) {
    // A 300 x 400 viewport centred on the canvas, with a 1000 tall content anchored at its top.
    Image* view = f.Box("view", nullptr, {320, 568}, {300, 400});
    view->gameObject()->AddComponent<RectMask>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    RectTransform* content = f.Rect("content", view->transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1000});
    scroll->SetContent(content);
    // A button in the content's top row.
    RectTransform* row = f.Rect("row", content->transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100});
    row->gameObject()->AddComponent<Image>();
    auto* button = row->gameObject()->AddComponent<ClickCounter>();
    return {scroll, content, button};
}
}  // namespace

TEST_F(UIHit, ScrollDragDoesNotTapTheButtonUnderIt) {
    AddEventSystem();
    ScrollSetup s = MakeList(*this);
    // Top row lies at canvas y 768 - 100 .. 768.
    Tap(320, 720);
    EXPECT_EQ(s.button->clicks, 1);

    Finger(320, 720, TouchPhase::Began);
    for (int i = 1; i <= 10; ++i) Finger(320, 720 + i * 15.0f, TouchPhase::Moved);
    Finger(320, 870, TouchPhase::Ended);
    EXPECT_EQ(s.button->clicks, 1);
    EXPECT_EQ(s.button->downs, 2);
    EXPECT_EQ(s.button->ups, 2);  // the press is let go when the drag starts
    EXPECT_GT(s.content->anchoredPosition().y, 100.0f);
}

TEST_F(UIHit, ScrollInertiaSettlesWithinTheEnds) {
    AddEventSystem();
    ScrollSetup s = MakeList(*this);
    // A quick flick upwards: one move per frame.
    Input::InjectTouch(320, 500, TouchPhase::Began, 0);
    engine.Frame();
    for (int i = 1; i <= 6; ++i) {
        Input::InjectTouch(320, 500 + i * 40.0f, TouchPhase::Moved, 0);
        engine.Frame();
    }
    Input::InjectTouch(320, 740, TouchPhase::Ended, 0);
    engine.Frame();
    float atRelease = s.content->anchoredPosition().y;
    EXPECT_GT(s.scroll->velocity().y, 0.0f);
    engine.RunFrames(5);
    EXPECT_GT(s.content->anchoredPosition().y, atRelease);  // keeps gliding
    engine.RunFrames(600);
    float rest = s.content->anchoredPosition().y;
    EXPECT_EQ(s.scroll->velocity(), (Vector2{0, 0}));
    EXPECT_GE(rest, 0.0f);
    EXPECT_LE(rest, 600.0f + 0.5f);
    engine.RunFrames(10);
    EXPECT_EQ(s.content->anchoredPosition().y, rest);  // settled

    // Flung far past the end: the elastic end brings it back to the last page.
    s.scroll->SetVelocity({0, 20000});
    engine.RunFrames(600);
    EXPECT_NEAR(s.content->anchoredPosition().y, 600.0f, 0.5f);

    // Pulled down past the top: springs back to the top.
    Finger(320, 700, TouchPhase::Began);
    Finger(320, 400, TouchPhase::Moved);
    Finger(320, 100, TouchPhase::Moved);
    Finger(320, 100, TouchPhase::Ended);
    engine.RunFrames(600);
    EXPECT_NEAR(s.content->anchoredPosition().y, 0.0f, 0.5f);
    EXPECT_NEAR(s.scroll->verticalNormalizedPosition(), 1.0f, 1e-3f);
}

TEST_F(UIHit, ClampedScrollNeverLeavesItsEnds) {
    AddEventSystem();
    ScrollSetup s = MakeList(*this);
    s.scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    Finger(320, 500, TouchPhase::Began);
    Finger(320, 300, TouchPhase::Moved);
    EXPECT_EQ(s.content->anchoredPosition().y, 0.0f);
    Finger(320, 300, TouchPhase::Ended);
    s.scroll->SetVelocity({0, 50000});
    engine.RunFrames(120);
    EXPECT_NEAR(s.content->anchoredPosition().y, 600.0f, 1e-3f);
    s.scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(s.content->anchoredPosition().y, 300.0f, 1e-3f);
}

// ---- toggles and sliders ----

TEST_F(UIHit, ToggleReportsChangesFromCodeAndFromTaps) {
    AddEventSystem();
    Image* box = Box("toggle", nullptr, {320, 568}, {80, 80});
    Image* check = Child("check", box->transform(), {0, 0}, {40, 40});
    check->SetRaycastTarget(false);
    auto* toggle = box->gameObject()->AddComponent<Toggle>();
    toggle->m_graphic = check;
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool v) { seen.push_back(v); });

    toggle->SetIsOn(false);
    toggle->SetIsOn(false);  // no change, no event
    EXPECT_EQ(seen, (std::vector<bool>{false}));
    EXPECT_FALSE(check->enabled());
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_TRUE(check->enabled());

    Tap(320, 568);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(seen, (std::vector<bool>{false, false}));

    toggle->SetInteractable(false);
    Tap(320, 568);
    toggle->SetInteractable(true);
    box->gameObject()->AddComponent<CanvasGroup>()->SetInteractable(false);
    Tap(320, 568);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(UIHit, SliderValueFromCodeAndFromThePointer) {
    AddEventSystem();
    // A 200 wide track from x 220 to 420, with a fill and a handle area.
    Image* track = Box("track", nullptr, {320, 568}, {200, 20});
    RectTransform* fill = Rect("fill", track->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    RectTransform* handle = Rect("handle", track->transform(), {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {20, 0});
    auto* slider = track->gameObject()->AddComponent<Slider>();
    slider->SetMinValue(0);
    slider->SetMaxValue(10);
    slider->SetFillRect(fill);
    slider->SetHandleRect(handle);
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

    const struct {
        float set, expect;
        bool whole;
    } cases[] = {{2.5f, 2.5f, false}, {-3, 0, false}, {99, 10, false}, {3.4f, 3, true}, {3.6f, 4, true}};
    for (const auto& c : cases) {
        slider->SetWholeNumbers(c.whole);
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.expect) << c.set;
    }
    EXPECT_EQ(seen, (std::vector<float>{2.5f, 0, 10, 3, 4}));
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.4f);
    UISystem::UpdateLayout();
    EXPECT_NEAR(handle->canvasRect().center().x, 220 + 80, 0.01f);

    slider->SetWholeNumbers(false);
    Finger(270, 568, TouchPhase::Began);  // a quarter along the track
    EXPECT_NEAR(slider->value(), 2.5f, 1e-3f);
    Finger(370, 568, TouchPhase::Moved);
    EXPECT_NEAR(slider->value(), 7.5f, 1e-3f);
    Finger(500, 568, TouchPhase::Moved);  // past the end clamps
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    Finger(500, 568, TouchPhase::Ended);

    slider->SetDirection(Slider::Direction::RightToLeft);
    Finger(270, 568, TouchPhase::Began);
    Finger(270, 568, TouchPhase::Ended);
    EXPECT_NEAR(slider->value(), 7.5f, 1e-3f);
    EXPECT_NEAR(fill->anchorMin().x, 0.25f, 1e-3f);
}
