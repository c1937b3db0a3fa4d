// Buttons: the blink before the click on the real-time clock, one widget of a view reacting at
// a time, looks written into each button's own material copy, press looks, sounds, and the
// toggle, selection and notice variants.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "shell/ui/notice_button.h"
#include "shell/ui/select_index_button.h"
#include "shell/ui/ui_button.h"
#include "shell/ui/ui_color_picker.h"
#include "shell/ui/ui_reaction_controller.h"
#include "shell/ui/ui_sound.h"
#include "shell/ui/ui_sound_button.h"
#include "shell/ui/ui_toggle_button.h"
#include "ui_test_driver.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Builds a canvas with one view whose reaction controller the buttons share. The sound player
// installed in SetUp writes to sounds through this, so TearDown removes it before the members are
// destroyed.
struct ButtonFixture : ::testing::Test {
    uidriver::UITestDriver ui;
    UIReactionController* view = nullptr;
    std::shared_ptr<engine::Material> shared = std::make_shared<engine::Material>();
    std::vector<int> sounds;

    void SetUp() override {
        ui.MakeCanvas();
        auto* rt = GameObject::Create("View", ui.canvas->transform())->AddComponent<engine::ui::RectTransform>();
        // Anchors at both corners with no size delta stretch the view over the whole canvas, so a
        // button position measured from the view's corner is also a canvas point.
        rt->SetAnchors({0, 0}, {1, 1});
        rt->SetSizeDelta({0, 0});
        view = rt->gameObject()->AddComponent<UIReactionController>();
        // The button shader's values, shared by every button as a layout would share it.
        for (const char* v : {"_Blink", "_Enable", "_Focus", "_Close"}) shared->SetFloat(v, 0.5f);
        UISound::SetPlayer([this](int s) { sounds.push_back(s); });
    }
    void TearDown() override { UISound::SetPlayer(nullptr); }

    // A button of the view at a canvas point: an image with the shared material and a caption.
    // It wakes once `configure` has set its fields, as a button made from a layout does.
    template <class B = UISoundButton>
    B* Button(const std::string& name, Vector2 at, UIReactionController* controller,
              const std::function<void(B*)>& configure = nullptr) {
        GameObject* g = GameObject::Create(name, view->transform());
        // On an active object the button would wake inside AddComponent, before it had its
        // controller and the test's own fields.
        g->SetActive(false);
        auto* rt = g->AddComponent<engine::ui::RectTransform>();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetSizeDelta({160, 80});
        rt->SetAnchoredPosition(at);
        auto* image = g->AddComponent<engine::ui::Image>();
        image->SetMaterial(shared);
        GameObject* caption = GameObject::Create("Caption", g->transform());
        // The offset of 4 lets the press test tell a caption put back in place from one reset to
        // the origin.
        caption->AddComponent<engine::ui::RectTransform>()->SetAnchoredPosition({0, 4});
        caption->AddComponent<engine::ui::Text>();
        auto* b = g->AddComponent<B>();
        b->SetReactionController(controller);
        if (configure) configure(b);
        g->SetActive(true);
        return b;
    }
    // Reads the button's own copy, not the shared material. The pointer is not checked, so the
    // button must already have made its copy.
    static float Value(UIButton* b, const char* name) { return b->materialTemp()->GetFloat(name); }
    // Frames until `cond` holds (at most `limit`); the count taken.
    template <class F>
    int FramesUntil(F cond, int limit = 60) {
        // If the condition never holds, the result is the limit itself, so the caller's upper
        // bound fails instead of the test hanging.
        int n = 0;
        while (!cond() && n < limit) {
            ui.Frames(1);
            ++n;
        }
        return n;
    }
};

// Blank event data for clicks sent straight to a button. Such a click takes effect inside the
// call, whereas ui.Tap goes through the pointer system and takes several frames.
engine::ui::PointerEventData NoEvent() { return {}; }

}  // namespace

TEST_F(ButtonFixture, ClickFiresAfterTheBlinkOnTheRealTimeClockEvenAtTimeScaleZero) {
    // At scale zero scaled time stands still, so only a blink measured in real time can end. The
    // same frame bounds must hold in both passes.
    for (float scale : {1.0f, 0.0f}) {
        engine::Time::SetTimeScale(scale);
        // Both passes put their button at the same spot, which does no harm because the click is
        // sent to the component and not through the screen.
        auto* b = Button<UIButton>(scale > 0 ? "A" : "B", {200, 300}, view);
        ui.Frames(1);
        int clicks = 0;
        bool reactingDuringClick = false;
        b->onClick.AddListener([&](UIReactor*) {
            ++clicks;
            // Sampled inside the listener, since the reaction is already over when FramesUntil
            // returns.
            reactingDuringClick = b->IsReactionNow();
        });
        auto e = NoEvent();
        b->OnPointerClick(e);
        EXPECT_EQ(clicks, 0) << "nothing before the blink";
        EXPECT_TRUE(b->IsBlinking());
        EXPECT_EQ(Value(b, "_Blink"), 1.0f);
        EXPECT_TRUE(view->IsReactionNow()) << "the blinking button holds its controller";
        const int frames = FramesUntil([&] { return clicks > 0; });
        // 0.1 s is six frames of 1/60 s, then one more frame.
        EXPECT_GE(frames, 6) << scale;
        EXPECT_LE(frames, 8) << scale;
        EXPECT_EQ(clicks, 1);
        EXPECT_TRUE(reactingDuringClick) << "the click event runs inside the reaction";
        EXPECT_FALSE(b->IsBlinking());
        EXPECT_FALSE(b->IsReactionNow());
        EXPECT_FALSE(view->IsReactionNow());
        EXPECT_EQ(Value(b, "_Blink"), 0.0f);
    }
    // The time scale belongs to the whole engine and not to the button, so the zero of the last
    // pass is put back.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(ButtonFixture, NoBlinkTimeClicksWithinTheClickHandling) {
    auto* b = Button<UIButton>("A", {200, 300}, view);
    // Without a blink there is nothing to wait for: the click event and the release of both button
    // and controller must be done when OnPointerClick returns.
    b->TimeBlink(0.0f);
    ui.Frames(1);
    int clicks = 0;
    b->onClick.AddListener([&](UIReactor*) { ++clicks; });
    auto e = NoEvent();
    b->OnPointerClick(e);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(b->IsReactionNow());
    EXPECT_FALSE(view->IsReactionNow());
}

TEST_F(ButtonFixture, WhileOneButtonBlinksAnotherOfTheViewIgnoresTapsThenReactsNormally) {
    auto* a = Button("A", {200, 300}, view);
    auto* b = Button("B", {450, 300}, view);
    b->m_SpriteButtonDown = "Images/emoji/coin";
    ui.Frames(1);
    int clicksA = 0, clicksB = 0, downsB = 0;
    a->onClick.AddListener([&](UIReactor*) { ++clicksA; });
    b->onClick.AddListener([&](UIReactor*) { ++clicksB; });
    b->onPointerDown.AddListener([&](UIReactor*) { ++downsB; });

    ui.Tap("Canvas/View/A");  // four frames: the click notice arrives on the last
    ASSERT_TRUE(a->IsBlinking());
    // Drops what A played, so any sound from here on would come from B.
    sounds.clear();
    ui.Press("Canvas/View/B");
    EXPECT_EQ(downsB, 0) << "no down while A blinks";
    EXPECT_TRUE(sounds.empty()) << "no focus sound either";
    ui.Release();
    // Ten frames let A's blink run out. They also show that the tap B ignored is dropped and not
    // kept until the view is free.
    ui.Frames(10);
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 0);
    EXPECT_TRUE(sounds.empty()) << "no click sound";

    // The view is free again, so the same gesture on B now goes through with its down notice,
    // sounds and click.
    ui.Tap("Canvas/View/B");
    ui.Frames(10);
    EXPECT_EQ(clicksB, 1);
    EXPECT_GE(downsB, 1);
    // The sound button: focus as the finger lands, the decide sound at the click.
    ASSERT_GE(sounds.size(), 2u);
    EXPECT_EQ(sounds.front(), ui_sound::Choice);
    EXPECT_EQ(sounds.back(), ui_sound::Decide);
}

TEST_F(ButtonFixture, LooksGoToTheButtonsOwnMaterialCopyWhichIsGivenBackOnDestruction) {
    auto* a = Button<UIButton>("A", {200, 300}, view);
    auto* b = Button<UIButton>("B", {450, 300}, view);
    ui.Frames(1);
    auto* imageA = a->GetComponent<engine::ui::Image>();
    ASSERT_NE(a->materialTemp(), nullptr);
    // The image itself now draws with the button's copy. Two buttons on one shared material get
    // separate copies, so a look written to A cannot show on B.
    EXPECT_NE(imageA->sharedMaterial(), shared);
    EXPECT_NE(a->materialTemp(), b->materialTemp());
    // Enabled, not focused, not a close button, not blinking: each written as 1 or 0.
    EXPECT_EQ(Value(a, "_Enable"), 1.0f);
    EXPECT_EQ(Value(a, "_Focus"), 0.0f);
    EXPECT_EQ(Value(a, "_Close"), 0.0f);

    // The new look must be in the material as soon as the setter returns; no frame runs before the
    // check.
    a->IsInteractable(false);
    EXPECT_EQ(Value(a, "_Enable"), 0.0f);
    EXPECT_EQ(Value(b, "_Enable"), 1.0f);
    EXPECT_EQ(shared->GetFloat("_Enable"), 0.5f) << "the shared material is untouched";
    // Not interactable is a different state from disabled: the component stays on, and it is
    // CanReaction that turns the tap down.
    EXPECT_TRUE(a->enabled()) << "still receives pointer notices";
    EXPECT_FALSE(a->CanReaction());
    int clicks = 0;
    a->onClick.AddListener([&](UIReactor*) { ++clicks; });
    ui.Tap("Canvas/View/A");
    ui.Frames(10);
    EXPECT_EQ(clicks, 0);

    a->IsCloseFunction(true);
    EXPECT_EQ(Value(a, "_Close"), 1.0f);
    a->IsInteractable(true);
    EXPECT_EQ(Value(a, "_Enable"), 1.0f);
    EXPECT_EQ(Value(a, "_Close"), 1.0f) << "a redraw re-applies every look";

    // A material without the button's values is left alone.
    auto plain = std::make_shared<engine::Material>();
    // Button() would hand out the shared material with its four values, so this one is put
    // together by hand around a bare material.
    GameObject* g = GameObject::Create("C", view->transform());
    g->AddComponent<engine::ui::Image>()->SetMaterial(plain);
    auto* c = g->AddComponent<UIButton>();
    c->IsInteractable(false);
    // SetFloat can add a value to a bare material, as SetUp relies on, so the button has to look
    // for _Enable before writing it.
    EXPECT_FALSE(c->materialTemp()->HasFloat("_Enable"));

    // Only the button component is destroyed. The image lives on and must draw with the shared
    // material again, not with the copy of a button that is gone.
    engine::DestroyImmediate(a);
    EXPECT_EQ(imageA->sharedMaterial(), shared);
}

TEST_F(ButtonFixture, PressMovesCaptionAndIconOnlyWithAPressedSprite) {
    // A press offset without a pressed sprite: the offset alone must have no effect.
    auto* plain = Button<UIButton>("A", {200, 300}, view, [](UIButton* b) { b->m_ButtonDownY = 6; });
    engine::ui::Image* icon = nullptr;
    // The icon, both sprites and the offset are set before the button wakes, so the resting look
    // it goes back to already includes them.
    auto* pressed = Button<UIButton>("B", {450, 300}, view, [&](UIButton* b) {
        GameObject* iconObj = GameObject::Create("Icon", b->transform());
        iconObj->AddComponent<engine::ui::RectTransform>()->SetAnchoredPosition({-30, 0});
        icon = iconObj->AddComponent<engine::ui::Image>();
        b->m_Icon = icon;
        b->m_SpriteButtonDown = "Images/emoji/coin";
        b->m_ButtonDownY = 6;
        b->template GetComponent<engine::ui::Image>()->SetSpriteByPath("Images/emoji/gem");
    });
    ui.Frames(1);
    // The resting look has to be stored before the first press, because the release returns the
    // sprite and the positions to it.
    EXPECT_TRUE(pressed->IsBackuped());

    ui.Press("Canvas/View/A");
    EXPECT_EQ(plain->caption()->transform()->localPosition(), (Vector3{0, 4, 0}));
    ui.Release();
    ui.Frames(10);

    auto* image = pressed->GetComponent<engine::ui::Image>();
    ui.Press("Canvas/View/B");
    EXPECT_EQ(image->sprite()->sprite.name, "coin");
    // Each part moves down by m_ButtonDownY from its own resting place: the caption from 4 to 4 -
    // 6 = -2, the icon from 0 to -6. The horizontal position stays as it was.
    EXPECT_EQ(pressed->caption()->transform()->localPosition(), (Vector3{0, -2, 0}));
    EXPECT_EQ(icon->transform()->localPosition(), (Vector3{-30, -6, 0}));
    ui.Release();
    EXPECT_EQ(image->sprite()->sprite.name, "gem");
    // The parts return to their own stored positions, 4 and 0, and not to a common one.
    EXPECT_EQ(pressed->caption()->transform()->localPosition(), (Vector3{0, 4, 0}));
    EXPECT_EQ(icon->transform()->localPosition(), (Vector3{-30, 0, 0}));
}

TEST_F(ButtonFixture, LockingDuringTheBlinkStillFiresTheClickButDeactivatingReleasesTheController) {
    auto* a = Button("A", {200, 300}, view);
    auto* b = Button("B", {450, 300}, view);
    ui.Frames(1);
    int clicksA = 0, clicksB = 0;
    a->onClick.AddListener([&](UIReactor*) { ++clicksA; });
    b->onClick.AddListener([&](UIReactor*) { ++clicksB; });
    auto e = NoEvent();

    a->OnPointerClick(e);
    view->Lock();
    // Only the view was locked; the button reports the lock through its controller.
    EXPECT_TRUE(a->IsLocked());
    ui.Frames(10);
    EXPECT_EQ(clicksA, 1) << "a lock does not stop the blink";
    view->Unlock();

    // Deactivated mid-blink: no click, and the view's other widgets may react again.
    a->OnPointerClick(e);
    ASSERT_TRUE(view->IsReactionNow());
    // No frame runs before the checks below, so deactivating must itself end the blink, free the
    // controller and undo the scale. A controller left held would keep the view's other buttons
    // from reacting.
    a->gameObject()->SetActive(false);
    EXPECT_FALSE(a->IsBlinking());
    EXPECT_FALSE(view->IsReactionNow());
    EXPECT_EQ(a->transform()->localScale(), (Vector3{1, 1, 1})) << "the wobble is undone";
    ui.Frames(10);
    // The interrupted click is lost for good: the count is still that of the first click.
    EXPECT_EQ(clicksA, 1);
    b->OnPointerClick(e);
    ui.Frames(10);
    EXPECT_EQ(clicksB, 1);
    // Shown again, the button reacts as before.
    a->gameObject()->SetActive(true);
    a->OnPointerClick(e);
    ui.Frames(10);
    EXPECT_EQ(clicksA, 2);
}

TEST_F(ButtonFixture, WithoutControllerASecondClickRestartsTheBlinkForOneClickEvent) {
    // With no controller and no refusal by the button itself, a second click is accepted while the
    // first still blinks.
    auto* a = Button("A", {200, 300}, nullptr);
    ui.Frames(1);
    int clicks = 0;
    a->onClick.AddListener([&](UIReactor*) { ++clicks; });
    auto e = NoEvent();
    a->OnPointerClick(e);
    // A blink takes six to eight frames. The first would fire by frame 8, but the click at frame 3
    // replaces it, so nothing has fired after 3 + 5 frames. The second fires between frames 9 and
    // 11, inside the last five.
    ui.Frames(3);
    a->OnPointerClick(e);
    ui.Frames(5);
    EXPECT_EQ(clicks, 0) << "the second blink runs in full";
    ui.Frames(5);
    EXPECT_EQ(clicks, 1);
    // The decide sound belongs to the click and not to the click event, so there are two sounds
    // for one event.
    EXPECT_EQ(sounds, (std::vector<int>{ui_sound::Decide, ui_sound::Decide}));
}

TEST_F(ButtonFixture, SoundButtonWobblesWhileBlinkingAndRestoresItsScale) {
    auto* a = Button("A", {200, 300}, view);
    // With a resting scale other than 1, a button that simply reset its scale to 1 afterwards
    // would fail.
    a->transform()->SetLocalScale({2, 2, 1});
    ui.Frames(1);
    auto e = NoEvent();
    a->OnPointerClick(e);
    ui.Frames(2);
    const Vector3 mid = a->transform()->localScale();
    // Opposite swings of width and height cancel out in their sum, so a sum above the resting 2 +
    // 2 = 4 shows the enlargement alone; 1.1 times gives about 4.4.
    EXPECT_GT(mid.x + mid.y, 4.0f) << "enlarged about 1.1 times";
    EXPECT_NE(mid.x, mid.y) << "width and height in opposite phase";
    ui.Frames(10);
    EXPECT_EQ(a->transform()->localScale(), (Vector3{2, 2, 1}));
}

TEST_F(ButtonFixture, ToggleFlipsAtTheClickSlidesAndReturnsWhenClickedTwice) {
    engine::Transform* knob = nullptr;
    engine::Transform* base = nullptr;
    auto* t = Button<UIToggleButton>("Toggle", {300, 600}, view, [&](UIToggleButton* b) {
        // Knob and base are placed in their "on" positions before the button wakes, and the
        // positions for "off" follow from these.
        knob = GameObject::Create("Knob", b->transform())->transform();
        base = GameObject::Create("Base", b->transform())->transform();
        knob->SetLocalPosition({25, 0, 0});
        base->SetLocalPosition({10, 0, 0});
        b->toggleSwitch = knob;
        b->toggleSwitchBase = base;
    });
    ui.Frames(1);
    ASSERT_TRUE(t->IsOn());

    t->IsOn(true);  // the current state moves nothing
    EXPECT_EQ(knob->localPosition(), (Vector3{25, 0, 0}));
    t->IsOn(false);
    EXPECT_EQ(knob->localPosition(), (Vector3{-25, 0, 0}));
    // Both parts travel the same 50 units: the knob mirrors from 25 to -25 and the base goes from
    // 10 to 10 - 50 = -40, so their distance of 15 is kept.
    EXPECT_EQ(base->localPosition(), (Vector3{-40, 0, 0}));
    t->IsOn(true);

    // The listener runs after the blink, while the state flips at the click itself, so it hears
    // the new state: false for the first click.
    std::vector<bool> heard;
    t->onClick.AddListener([&](UIReactor*) { heard.push_back(t->IsOn()); });
    auto e = NoEvent();
    t->OnPointerClick(e);
    EXPECT_FALSE(t->IsOn()) << "the state changes at the click";
    // The slide may already have taken a step within the call, so the position is bounded and not
    // compared exactly.
    EXPECT_LE(knob->localPosition().x, 25.0f);
    EXPECT_GT(knob->localPosition().x, 0.0f) << "the slide starts at the old side";
    ui.Frames(3);
    EXPECT_LT(knob->localPosition().x, 25.0f);
    EXPECT_GT(knob->localPosition().x, -25.0f);
    ui.Frames(10);
    EXPECT_EQ(heard, std::vector<bool>{false});
    EXPECT_NEAR(knob->localPosition().x, -25.0f, 1e-4f);
    EXPECT_NEAR(base->localPosition().x, -40.0f, 1e-4f);
    EXPECT_FALSE(t->IsSliding());

    // Twice quickly (the second while the first slides): back where it was, sliding back.
    sounds.clear();
    // Without a blink each click is finished when the call returns, so the second is not turned
    // away by a reaction still running and only interrupts the slide.
    t->TimeBlink(0.0f);
    t->OnPointerClick(e);
    ui.Frames(2);
    t->OnPointerClick(e);
    // The toggle was off, the first click turned it on and this one turns it off again, which
    // gives the last two entries of heard.
    EXPECT_FALSE(t->IsOn());
    EXPECT_TRUE(t->IsSliding()) << "the slide restarts from the on side";
    EXPECT_LT(knob->localPosition().x, 25.0f);
    ui.Frames(10);
    EXPECT_NEAR(knob->localPosition().x, -25.0f, 1e-4f);
    EXPECT_NEAR(base->localPosition().x, -40.0f, 1e-4f);
    // Two clicks with two sounds each make the four entries.
    EXPECT_EQ(sounds, (std::vector<int>(4, ui_sound::Select))) << "click and slide sound for each";
    EXPECT_EQ(heard, (std::vector<bool>{false, true, false}));
}

TEST_F(ButtonFixture, SelectionMarkAndNoticeBadge) {
    auto* s = Button<SelectIndexButton>("S", {200, 300}, view);
    auto* mark = GameObject::Create("Mark", s->transform())->AddComponent<engine::ui::Image>();
    s->imgSelect = mark;
    // Sets the field directly, without the setter, and after the button has woken. The mark is
    // also switched off by hand, so only the button can have turned it on by the end of the first
    // frame.
    s->m_IsSelected = true;
    mark->SetEnabled(false);
    ui.Frames(1);
    EXPECT_TRUE(mark->enabled()) << "applied before the first frame";
    s->IsSelected(false);
    EXPECT_FALSE(mark->enabled());
    EXPECT_TRUE(mark->gameObject()->activeSelf()) << "the component, not the object";

    auto* n = Button<NoticeButton>("N", {450, 300}, view);
    EXPECT_FALSE(n->IsNoticeVisible());
    n->ShowNoticeIcon();  // no badge: ignored
    EXPECT_FALSE(n->IsNoticeVisible());
    auto* badge = GameObject::Create("Badge", n->transform())->AddComponent<engine::ui::Image>();
    n->m_NoticeIcon = badge;
    // Visibility follows the badge's own object: an active badge counts as shown as soon as it is
    // assigned, without a call to ShowNoticeIcon.
    EXPECT_TRUE(n->IsNoticeVisible());
    n->HideNoticeIcon();
    // Here the whole object is switched off, unlike the selection mark above, where only the image
    // component is.
    EXPECT_FALSE(badge->gameObject()->activeSelf());
    EXPECT_FALSE(n->IsNoticeVisible());
}

TEST_F(ButtonFixture, ColourPickerReadsTheDrawnScreenUnderTheFingerAndSwatchesSelect) {
    std::vector<Vector2> asked;
    // A fixed answer takes the place of real pixels, and its parts are exact in binary, so the
    // colours can be compared for equality. The reader also notes each point it was asked for.
    UIColorPicker::SetScreenReader([&](Vector2 p) {
        asked.push_back(p);
        return engine::Color{0.25f, 0.5f, 0.75f, 1};
    });
    auto* picker = Button<UIColorPicker>("Picker", {320, 500}, view);
    ui.Frames(1);
    ui.Press("Canvas/View/Picker");
    ui.Release();
    ASSERT_FALSE(asked.empty()) << "read once the frame was drawn";
    EXPECT_EQ(picker->PickColor(), (engine::Color{0.25f, 0.5f, 0.75f, 1}));
    // The reader is set on the class, not on this picker, and holds a reference to a local vector,
    // so it must be removed before the test returns.
    UIColorPicker::SetScreenReader(nullptr);

    GameObject* g = GameObject::Create("Swatch", view->transform());
    auto* panel = g->AddComponent<UIColorPanel>();
    auto* swatch = GameObject::Create("Color", g->transform())->AddComponent<engine::ui::Image>();
    auto* mark = GameObject::Create("Mark", g->transform())->AddComponent<engine::ui::Image>();
    // The images are assigned after the panel was added and no frame runs afterwards, so the
    // setters below must act on them at once.
    panel->m_ImageColor = swatch;
    panel->m_ImageSelected = mark;
    EXPECT_FLOAT_EQ(panel->TimeKeepDown(), 1.0f);
    EXPECT_TRUE(panel->interactable());
    panel->color(engine::Color{1, 0, 0, 1});
    EXPECT_EQ(swatch->color(), (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(panel->color(), (engine::Color{1, 0, 0, 1}));
    panel->IsSelected(false);
    EXPECT_FALSE(mark->gameObject()->activeSelf());
    panel->IsSelected(true);
    // The panel shows and hides the mark's object, where SelectIndexButton leaves the object
    // active and switches its image.
    EXPECT_TRUE(mark->gameObject()->activeSelf());
}

TEST_F(ButtonFixture, AClickSentToAHiddenButtonDoesNotHoldItsController) {
    auto* a = Button("A", {200, 300}, view);
    ui.Frames(1);
    a->gameObject()->SetActive(false);
    auto e = NoEvent();
    // A hidden button gets no frames in which to finish a blink. If it took the controller here,
    // nothing would give it back and the rest of the view would stay blocked.
    a->OnPointerClick(e);
    EXPECT_FALSE(a->IsBlinking());
    EXPECT_FALSE(view->IsReactionNow());
}
