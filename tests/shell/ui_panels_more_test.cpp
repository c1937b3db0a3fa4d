// Counters that roll to their number, the fill gauge, the rarity icon panel and the lockable
// scroll view, slider and toggle, on the virtual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "datastore/dbm_equipment.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/graphic.h"
#include "shell/res_manager.h"
#include "shell/ui/counting_panel.h"
#include "shell/ui/icon_panel.h"
#include "shell/ui/ui_lockable_widgets.h"
#include "ui_test_driver.h"

namespace {

using engine::GameObject;

// Places a plain rectangle without any graphic; tests that tap a box or draw in it add the Image
// themselves.
GameObject* Box(const std::string& name, engine::Transform* parent, engine::Vector2 at, engine::Vector2 size) {
    GameObject* g = GameObject::Create(name, parent);
    auto* rt = g->AddComponent<engine::ui::RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    return g;
}

struct PanelsFixture : ::testing::Test {
    uidriver::UITestDriver ui;

    void SetUp() override {
        // Tweens move only when something updates the manager, so this hook does it with both
        // clocks: the scaled delta for counts on game time and the unscaled one for fills. Without
        // it a slow value would never reach its target.
        ui.engine.hooks().tweens.Add([] {
            engine::TweenManager::Instance().Update(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
        });
        ui.MakeCanvas();
    }
    // The time scale and the tween manager are shared by the whole process. A test that stops the
    // clock or ends in the middle of a count would otherwise slow the next one down, or leave it
    // tweens whose panels are gone.
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        engine::TweenManager::Instance().KillAll();
    }

    // Works for any panel with a txtValue, so counters and gauges share it. The text is linked by
    // hand after AddComponent, and a gauge made here still has no fill image.
    template <class P>
    P* MakeCounter(const std::string& name) {
        GameObject* g = Box(name, ui.canvas->transform(), {320, 568}, {300, 60});
        P* panel = g->AddComponent<P>();
        GameObject* label = Box("Value", g->transform(), {150, 30}, {300, 60});
        panel->txtValue = label->AddComponent<engine::ui::Text>();
        return panel;
    }
    std::string Shown(CountingPanel* panel) const { return panel->txtValue->text(); }
};

// ---- CountingPanel -----------------------------------------------------------------------

TEST_F(PanelsFixture, QuickValuesAreClampedToTheMaximumAndGrouped) {
    // Each row gives the call, the text shown and the value stored. With a maximum above zero the
    // value is held within 0 to max, so 150 over 100 is stored as 100. With 0 or -1 as maximum the
    // value is neither clamped nor followed by a maximum in the text.
    struct Case { int value; int max; const char* text; int stored; };
    const Case cases[] = {
        {150, 100, "100 / 100", 100},
        {-5, 100, "0 / 100", 0},
        {-5, 0, "-5", -5},  // no maximum: not clamped
        {1234567, 2000000, "1,234,567 / 2,000,000", 1234567},
        {1234567, -1, "1,234,567", 1234567},
        {999, 0, "999", 999},
    };
    CountingPanel* panel = MakeCounter<CountingPanel>("Coins");
    for (const Case& c : cases) {
        panel->SetValueMax(c.value, c.max, true);
        EXPECT_EQ(Shown(panel), c.text) << c.value << " over " << c.max;
        EXPECT_EQ(panel->gaugeValue(), c.stored) << c.value << " over " << c.max;
        EXPECT_EQ(panel->gaugeMax(), c.max);
    }
    EXPECT_EQ(engine::TweenManager::Instance().ActiveCount(), 0u) << "quick values start no count";
}

TEST_F(PanelsFixture, ASlowValueCountsOnGameTimeAndWaitsWhileItStandsStill) {
    CountingPanel* panel = MakeCounter<CountingPanel>("Coins");
    // A quick 30 first gives the slow count a distance to cover, and a shown number that differs
    // from the stored one.
    panel->SetValue(30, true);
    panel->SetValue(0, false);
    EXPECT_EQ(panel->gaugeValue(), 0) << "stored at once";
    EXPECT_EQ(Shown(panel), "30") << "the screen catches up later";

    engine::Time::SetTimeScale(0.0f);
    ui.Seconds(1.0);
    EXPECT_EQ(Shown(panel), "30") << "no count while game time stands still";

    engine::Time::SetTimeScale(1.0f);
    ui.Seconds(0.25);
    // Quadratic ease-out: three quarters of the way after half the time.
    const int half = std::stoi(Shown(panel));
    // Counting from 30 down to 0 with three quarters done leaves 30 * 0.25 = 7.5. The bounds are
    // wide enough for rounding and for where the frames fall.
    EXPECT_GT(half, 3);
    EXPECT_LT(half, 12);
    // Together with the quarter second before, 0.55 s of game time has passed, just over the half
    // second a count takes.
    ui.Seconds(0.3);
    EXPECT_EQ(Shown(panel), "0");
    EXPECT_EQ(engine::TweenManager::Instance().ActiveCount(), 0u);
}

TEST_F(PanelsFixture, ASecondCountStartsFromTheStoredValueAndBothRunOut) {
    CountingPanel* panel = MakeCounter<CountingPanel>("Coins");
    panel->SetValueMax(0, 1000, true);
    panel->SetValue(100, false);
    ui.Frames(3);
    // The text reads like "12 / 1,000", so the part before the first space is the running number.
    // It stays at or below 200 in this test, so no thousands separator can cut the conversion
    // short.
    const int firstStep = std::stoi(Shown(panel).substr(0, Shown(panel).find(' ')));
    EXPECT_LT(firstStep, 100);
    panel->SetValue(200, false);
    EXPECT_EQ(engine::TweenManager::Instance().ActiveCount(), 2u) << "the running count is not stopped";
    ui.Frames(2);
    // Both counts write the text; the later one, written last, starts at the stored 100.
    const int overlap = std::stoi(Shown(panel).substr(0, Shown(panel).find(' ')));
    EXPECT_GE(overlap, 100);
    // Longer than a whole count, so both tweens end. The later one also finishes last, which is
    // why its 200 is what remains on screen.
    ui.Seconds(0.6);
    EXPECT_EQ(Shown(panel), "200 / 1,000");
    EXPECT_EQ(engine::TweenManager::Instance().ActiveCount(), 0u);
}

TEST_F(PanelsFixture, ACounterWithoutItsTextStillStoresAndSurvivesTheTextGoing) {
    GameObject* g = Box("Bare", ui.canvas->transform(), {320, 568}, {300, 60});
    auto* bare = g->AddComponent<GaugePanel>();
    // Clamping does not depend on the text: 7 over 5 is stored as 5. The value is asked for
    // slowly, yet with neither text nor fill image linked there is nothing to animate, so no tween
    // may start.
    bare->SetValueMax(7, 5, false);
    EXPECT_EQ(bare->gaugeValue(), 5);
    // The same name reads and writes: without an argument it tells whether the text is showing,
    // with a bool it shows or hides it.
    EXPECT_FALSE(bare->IsVisibleText());
    bare->IsVisibleText(true);  // nothing to show, nothing happens
    EXPECT_EQ(engine::TweenManager::Instance().ActiveCount(), 0u);

    CountingPanel* panel = MakeCounter<CountingPanel>("Coins");
    EXPECT_TRUE(panel->IsVisibleText());
    panel->IsVisibleText(false);
    EXPECT_FALSE(panel->IsVisibleText());
    panel->IsVisibleText(true);

    panel->SetValue(50, false);
    ui.Frames(3);
    // The text is destroyed in the middle of a count. The tween has to end by itself instead of
    // writing to a dead object, and the stored 50 stays because it was set when the count began.
    engine::Destroy(panel->txtValue->gameObject());
    ui.Seconds(0.6);  // the count ends with its text
    EXPECT_EQ(engine::TweenManager::Instance().ActiveCount(), 0u);
    EXPECT_EQ(panel->gaugeValue(), 50);

    panel->gaugeValue(9);  // only the stored value
    EXPECT_EQ(panel->gaugeValue(), 9);
}

// ---- GaugePanel --------------------------------------------------------------------------

struct GaugeFixture : PanelsFixture {
    GaugePanel* gauge = nullptr;
    engine::ui::Image* fill = nullptr;
    void SetUp() override {
        // The base set-up has to come first, since MakeCounter needs the canvas it creates.
        PanelsFixture::SetUp();
        gauge = MakeCounter<GaugePanel>("Life");
        fill = Box("Fill", gauge->transform(), {150, 30}, {300, 20})->AddComponent<engine::ui::Image>();
        // The fill amount affects drawing only for an image of the Filled type.
        fill->SetType(engine::ui::Image::Type::Filled);
        gauge->imgGauge = fill;
    }
};

TEST_F(GaugeFixture, QuickFillIsTheStoredFractionAndNoMaximumLeavesItAlone) {
    // The 0.7 is a marker. With a maximum of 0 there is no fraction to compute, so the gauge must
    // leave the image as it was and update only the text.
    fill->SetFillAmount(0.7f);
    gauge->SetValueMax(5, 0, true);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.7f);
    EXPECT_EQ(Shown(gauge), "5");

    gauge->SetValueMax(1, 3, true);
    EXPECT_EQ(fill->fillAmount(), 0.33333334f);
    EXPECT_EQ(Shown(gauge), "1 / 3");

    gauge->SetValueMax(9, 3, true);  // clamped first
    EXPECT_EQ(fill->fillAmount(), 1.0f);
    // SetValue keeps the maximum of 3 set before, so -4 is raised to 0 and the fill becomes 0 / 3.
    gauge->SetValue(-4, true);
    EXPECT_EQ(fill->fillAmount(), 0.0f);
}

TEST_F(GaugeFixture, ASlowFillRunsOnUnscaledTimeWhileTheNumberWaits) {
    gauge->SetValueMax(0, 100, true);
    engine::Time::SetTimeScale(0.0f);
    gauge->SetValue(100, false);
    ui.Seconds(0.1);
    // Exponential ease-out: 1 - 2^(-10 t / 0.5) of the way; about 0.75 after a fifth of the time.
    EXPECT_NEAR(fill->fillAmount(), 0.75f, 0.06f);
    ui.Seconds(0.45);
    // At t = 0.5 the curve itself gives only 1 - 2^-10, about 0.999, so the exact comparison holds
    // only if the tween writes its target at the end.
    EXPECT_EQ(fill->fillAmount(), 1.0f) << "exactly the target at the end";
    EXPECT_EQ(Shown(gauge), "0 / 100") << "the number waits for game time";

    engine::Time::SetTimeScale(1.0f);
    // No game time passed while the scale was 0, so the number still has its whole half second
    // ahead although the fill is done.
    ui.Seconds(0.55);
    EXPECT_EQ(Shown(gauge), "100 / 100");
    EXPECT_EQ(engine::TweenManager::Instance().ActiveCount(), 0u);
}

// ---- IconPanel ---------------------------------------------------------------------------

struct IconFixture : PanelsFixture {
    IconPanel* panel = nullptr;
    engine::ui::Image* bg = nullptr;
    engine::ui::Image* img = nullptr;
    engine::ui::Image* badge = nullptr;
    void SetUp() override {
        PanelsFixture::SetUp();
        GameObject* g = Box("Icon", ui.canvas->transform(), {320, 568}, {120, 120});
        // Unlike the icon and the badge below, the background is not assigned to any field of the
        // panel.
        bg = g->AddComponent<engine::ui::Image>();  // found on the panel's own object
        panel = g->AddComponent<IconPanel>();
        img = Box("Img", g->transform(), {60, 60}, {100, 100})->AddComponent<engine::ui::Image>();
        badge = Box("Badge", g->transform(), {20, 20}, {30, 30})->AddComponent<engine::ui::Image>();
        panel->m_ImgIcon = img;
        panel->imgRarity = badge;
    }
};

// The data layer has its own colour type, so its colours are copied channel by channel before they
// are compared with the engine's.
engine::Color AsColor(const DataColor& c) { return {c.r, c.g, c.b, c.a}; }
void ExpectColor(engine::Color got, engine::Color want, const std::string& what) {
    EXPECT_FLOAT_EQ(got.r, want.r) << what;
    EXPECT_FLOAT_EQ(got.g, want.g) << what;
    EXPECT_FLOAT_EQ(got.b, want.b) << what;
    EXPECT_FLOAT_EQ(got.a, want.a) << what;
}

TEST_F(IconFixture, RarityColoursTheBackgroundAndPicksTheBadge) {
    const engine::Sprite* coin = ResManager::Instance().GetCoinIcon();
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(panel->bgRarity(), bg);
    // The list runs past both ends of the badge range, 1 to 5. One panel takes all the values in
    // order, so rarity 6 also checks that the badge shown for 5 is switched off again.
    for (int rarity : {-1, 0, 1, 2, 3, 4, 5, 6}) {
        const std::string what = "rarity " + std::to_string(rarity);
        panel->SetIconInfo(coin, rarity);
        ExpectColor(bg->color(), AsColor(DBMEquipment::RarityToColor(rarity)), what);
        const bool hasBadge = rarity >= 1 && rarity <= 5;
        EXPECT_EQ(badge->enabled(), hasBadge) << what;
        if (hasBadge) {
            ASSERT_NE(badge->sprite(), nullptr) << what;
            EXPECT_EQ(badge->sprite()->sprite.name, "rarity" + std::to_string(rarity));
        }
        EXPECT_TRUE(img->enabled()) << what;
        ASSERT_NE(img->sprite(), nullptr);
        EXPECT_EQ(img->sprite()->sprite.name, "coin");
    }
    ExpectColor(AsColor(DBMEquipment::RarityToColor(0)), AsColor(DBMEquipment::ColorRarityNone), "none");
}

TEST_F(IconFixture, ClearingHidesBadgeAndIconAndAnEmptySpriteStillShowsTheIcon) {
    // Starts from a panel with colour, badge and icon all set, so that clearing has something to
    // undo.
    panel->SetIconInfo(ResManager::Instance().GetCoinIcon(), 5);
    panel->ClearIconInfo();
    ExpectColor(bg->color(), AsColor(DBMEquipment::ColorRarityNone), "cleared");
    EXPECT_FALSE(badge->enabled());
    EXPECT_FALSE(img->enabled());
    EXPECT_EQ(img->sprite(), nullptr);

    // A null sprite is not the same as clearing: the icon image is switched on again without a
    // picture, and the badge follows the rarity as usual.
    panel->SetIconInfo(nullptr, 2);
    EXPECT_TRUE(img->enabled());
    EXPECT_EQ(img->sprite(), nullptr);
    EXPECT_TRUE(badge->enabled());

    panel->SetCustomColor(engine::Color{0.1f, 0.2f, 0.3f, 0.4f});
    ExpectColor(bg->color(), {0.1f, 0.2f, 0.3f, 0.4f}, "custom");
}

// The box has no Image of its own and no field is linked, so each call finds nothing to work on
// and must return without touching a null image.
TEST_F(PanelsFixture, AnIconPanelWithoutImagesSkipsEveryStep) {
    auto* panel = Box("Empty", ui.canvas->transform(), {0, 0}, {10, 10})->AddComponent<IconPanel>();
    EXPECT_EQ(panel->bgRarity(), nullptr);
    panel->SetIconInfo(ResManager::Instance().GetCoinIcon(), 3);
    panel->ClearIconInfo();
    panel->SetCustomColor(engine::Color::red());
    EXPECT_EQ(panel->icon(), nullptr);
}

// ---- Lockable wrappers -------------------------------------------------------------------

TEST_F(PanelsFixture, LockedWrappersAreSwitchedOffAndUnlockingRestoresThem) {
    GameObject* view = Box("View", ui.canvas->transform(), {320, 568}, {640, 1136});
    auto* controller = view->AddComponent<UIReactionController>();
    auto* scroll = Box("List", view->transform(), {320, 600}, {400, 400})->AddComponent<UIScrollRect>();
    auto* vbar = Box("VBar", view->transform(), {530, 600}, {20, 400})->AddComponent<engine::ui::Slider>();
    auto* hbar = Box("HBar", view->transform(), {320, 390}, {400, 20})->AddComponent<engine::ui::Slider>();
    scroll->m_VerticalScrollbar = vbar;
    scroll->m_HorizontalScrollbar = hbar;
    scroll->m_ReactionController = controller;
    auto* slider = Box("Volume", view->transform(), {320, 300}, {300, 40})->AddComponent<UISlider>();
    auto* toggle = Box("Vibe", view->transform(), {320, 200}, {80, 80})->AddComponent<UIToggle>();
    auto* dropdown = Box("Pick", view->transform(), {320, 900}, {300, 60})->AddComponent<UIDropDown>();
    auto* field = Box("Name", view->transform(), {320, 1000}, {300, 60})->AddComponent<UIInputField>();
    dropdown->m_ReactionController = controller;
    field->m_ReactionController = controller;
    ui.Frames(2);
    EXPECT_EQ(scroll->reactionController(), controller);
    EXPECT_EQ(dropdown->reactionController(), controller);
    EXPECT_EQ(field->reactionController(), controller);

    // Both arrays hold the same objects in the same order, once as lockers and once as components,
    // so index i means one widget in both. A wrapper added here has to go into each array and into
    // kWrappers.
    IUILocker* lockers[] = {scroll, slider, toggle, dropdown, field};
    engine::Component* components[] = {scroll, slider, toggle, dropdown, field};
    constexpr int kWrappers = 5;
    for (int i = 0; i < kWrappers; ++i) {
        EXPECT_FALSE(lockers[i]->IsLocked());
        lockers[i]->Lock();
        EXPECT_TRUE(lockers[i]->IsLocked());
        EXPECT_FALSE(components[i]->enabled());
    }
    EXPECT_FALSE(slider->IsInteractable());
    EXPECT_FALSE(toggle->IsInteractable());
    // The scroll view takes its two linked bars along when it is locked, although nobody locked
    // them directly.
    EXPECT_FALSE(vbar->enabled());
    EXPECT_FALSE(hbar->enabled());

    // Whatever is set on a bar during the lock is not remembered; the unlock below has to switch
    // it on regardless.
    hbar->SetEnabled(false);
    for (int i = 0; i < kWrappers; ++i) {
        lockers[i]->Unlock();
        EXPECT_FALSE(lockers[i]->IsLocked());
        EXPECT_TRUE(components[i]->enabled());
    }
    EXPECT_TRUE(vbar->enabled());
    EXPECT_TRUE(hbar->enabled()) << "unlocking leaves both scroll bars on";
    EXPECT_TRUE(slider->IsInteractable());

    // They are not registered with the view's controller: locking the view leaves them alone.
    controller->Lock();
    EXPECT_FALSE(scroll->IsLocked());
    EXPECT_FALSE(toggle->IsLocked());
    EXPECT_TRUE(toggle->enabled());
    EXPECT_FALSE(dropdown->IsLocked());
    EXPECT_TRUE(field->enabled());
    controller->Unlock();
}

TEST_F(PanelsFixture, ALockedDropDownOrTextFieldLetsGoOfItsListOrEditAndIgnoresTaps) {
    // A drop-down with a one-item list template under it, made inactive until its parts are set.
    GameObject* pick = Box("Pick", ui.canvas->transform(), {320, 800}, {300, 60});
    pick->SetActive(false);
    pick->AddComponent<engine::ui::Image>();
    auto* caption = Box("Label", pick->transform(), {150, 30}, {300, 60})->AddComponent<engine::ui::Text>();
    GameObject* tpl = Box("Template", pick->transform(), {150, -120}, {300, 240});
    tpl->AddComponent<engine::ui::Image>();
    GameObject* item = Box("Item", tpl->transform(), {150, 200}, {300, 80});
    item->AddComponent<engine::ui::Image>();
    item->AddComponent<engine::ui::Toggle>();
    auto* itemLabel = Box("ItemLabel", item->transform(), {150, 40}, {300, 80})->AddComponent<engine::ui::Text>();
    auto* dropdown = pick->AddComponent<UIDropDown>();
    dropdown->m_template = tpl->GetComponent<engine::ui::RectTransform>();
    dropdown->m_captionText = caption;
    dropdown->m_itemText = itemLabel;
    dropdown->m_options = {"Low", "High"};
    pick->SetActive(true);

    GameObject* nameBox = Box("Name", ui.canvas->transform(), {320, 300}, {300, 60});
    nameBox->AddComponent<engine::ui::Image>();
    auto* field = nameBox->AddComponent<UIInputField>();
    // Collects every end-of-edit event, so the comparison further down also proves that locking
    // reports the edit exactly once.
    std::vector<std::string> ends;
    field->onEndEdit.AddListener([&](std::string s) { ends.push_back(s); });
    ui.Frames(1);
    // Nothing has been picked yet: the caption takes the first option by itself once the drop-down
    // has woken.
    EXPECT_EQ(caption->text(), "Low");

    ui.Tap("Canvas/Pick");
    ASSERT_TRUE(dropdown->IsExpanded());
    dropdown->Lock();
    EXPECT_FALSE(dropdown->IsExpanded()) << "locking closes the open list";
    // The tap is repeated after Unlock and opens the list there, which shows that it was the lock
    // that stopped this one and not a tap that missed.
    ui.Tap("Canvas/Pick");
    EXPECT_FALSE(dropdown->IsExpanded());
    dropdown->Unlock();
    ui.Tap("Canvas/Pick");
    EXPECT_TRUE(dropdown->IsExpanded());
    // Closes the list again so that it is not in the way of the taps on the text field.
    dropdown->Hide();

    ui.Tap("Canvas/Name");
    ASSERT_TRUE(field->isFocused());
    engine::Input::InjectText("Ann");
    // The injected text reaches the focused field when a frame runs, so without this one the lock
    // would end the edit before "Ann" had been typed.
    ui.Frames(1);
    field->Lock();
    EXPECT_FALSE(field->isFocused()) << "locking ends the edit";
    EXPECT_EQ(ends, (std::vector<std::string>{"Ann"}));
    ui.Tap("Canvas/Name");
    // Typing is tried as well as tapping: the field has no focus, so the "x" must not be added to
    // "Ann".
    engine::Input::InjectText("x");
    ui.Frames(1);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(field->text(), "Ann");
    field->Unlock();
    ui.Tap("Canvas/Name");
    EXPECT_TRUE(field->isFocused());
    // Ends the edit that the last tap began, so the test does not finish with a field still
    // holding the focus.
    field->DeactivateInputField();
}

TEST_F(PanelsFixture, ALockedToggleIgnoresTapsUntilUnlocked) {
    GameObject* g = Box("Vibe", ui.canvas->transform(), {320, 568}, {120, 120});
    // The toggle needs a graphic on its object for the taps to hit.
    g->AddComponent<engine::ui::Image>();
    auto* toggle = g->AddComponent<UIToggle>();
    ui.Frames(2);
    // A fresh toggle is on, so the first tap turns it off.
    ASSERT_TRUE(toggle->isOn());
    ui.Tap("Canvas/Vibe");
    EXPECT_FALSE(toggle->isOn()) << "a tap flips it";
    toggle->Lock();
    ui.Tap("Canvas/Vibe");
    EXPECT_FALSE(toggle->isOn()) << "locked: the tap is ignored";
    EXPECT_TRUE(uidriver::UITestDriver::IsLocked("Canvas/Vibe"));
    toggle->Unlock();
    // One tap has to bring the toggle from off to on. Had the locked tap been kept and replayed,
    // two flips would have left it off.
    ui.Tap("Canvas/Vibe");
    EXPECT_TRUE(toggle->isOn());
}

// Layouts name component types and fields as strings, as the chest counter's layout does, so a
// type or field that is not registered would only show up when a layout uses it. One linked field
// per type stands for its registration.
TEST_F(PanelsFixture, TheNewPanelsAreKnownToLayoutsByName) {
    struct Case { const char* type; const char* field; };
    for (Case c : {Case{"CountingPanel", "txtValue"}, Case{"GaugePanel", "imgGauge"}, Case{"IconPanel", "imgRarity"},
                   Case{"UIScrollRect", "m_VerticalScrollbar"}, Case{"UISlider", "m_ReactionController"},
                   Case{"UIToggle", "m_ReactionController"}, Case{"UIDropDown", "m_ReactionController"},
                   Case{"UIInputField", "m_ReactionController"}}) {
        const engine::ComponentType* type = engine::ComponentRegistry::Find(c.type);
        // Must be an ASSERT, since the next line goes through the pointer.
        ASSERT_NE(type, nullptr) << c.type;
        EXPECT_NE(type->FindField(c.field), nullptr) << c.type << "." << c.field;
    }
    // The wrappers keep the engine widget's own fields.
    EXPECT_NE(engine::ComponentRegistry::Find("UISlider")->FindField("maxValue"), nullptr);
    EXPECT_NE(engine::ComponentRegistry::Find("UIDropDown")->FindField("options"), nullptr);
    EXPECT_NE(engine::ComponentRegistry::Find("UIInputField")->FindField("characterLimit"), nullptr);
}

}  // namespace
