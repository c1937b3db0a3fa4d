// The confirm popup's outcome, the clickable panel's gate and the guard's sibling moves.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/time.h"
#include "engine/ui/graphic.h"
#include "shell/ui/common_panels.h"
#include "shell/ui/confirm_popup.h"
#include "shell/ui/ui_base_view.h"
#include "ui_test_driver.h"

namespace {

using engine::GameObject;

// Both anchors sit at the same corner of the parent, so the size delta is the box's full size and
// the parent's size adds nothing to it. The Image gives the box a graphic that a tap can land on.
GameObject* Box(const std::string& name, engine::Transform* parent, engine::Vector2 at, engine::Vector2 size) {
    GameObject* g = GameObject::Create(name, parent);
    auto* rt = g->AddComponent<engine::ui::RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    g->AddComponent<engine::ui::Image>();
    return g;
}

// Builds a parent view and a popup by hand instead of from a layout. The popup's area and both
// buttons share the popup's own reaction controller, so locking that one controller is enough to
// make the area refuse taps.
struct PanelFixture : ::testing::Test {
    uidriver::UITestDriver ui;
    UIBaseView* home = nullptr;
    ConfirmPopup* popup = nullptr;

    void SetUp() override {
        ui.MakeCanvas();
        GameObject* h = Box("Home", ui.canvas->transform(), {320, 568}, {640, 1136});
        h->AddComponent<UIReactionController>();
        home = h->AddComponent<UIBaseView>();

        GameObject* p = Box("Confirm", ui.canvas->transform(), {320, 568}, {640, 1136});
        p->AddComponent<engine::ui::CanvasGroup>();
        auto* controller = p->AddComponent<UIReactionController>();
        GameObject* area = Box("Area", p->transform(), {320, 568}, {500, 400});
        auto* areaPanel = area->AddComponent<UIClickablePanel>();
        areaPanel->SetReactionController(controller);
        GameObject* label = GameObject::Create("Message", area->transform());
        auto* text = label->AddComponent<engine::ui::Text>();
        auto* ok = Box("Ok", area->transform(), {400, 100}, {150, 80})->AddComponent<UIClickable>();
        auto* cancel = Box("Cancel", area->transform(), {100, 100}, {150, 80})->AddComponent<UIClickable>();
        ok->SetReactionController(controller);
        cancel->SetReactionController(controller);
        popup = p->AddComponent<ConfirmPopup>();
        popup->lblMesasge = text;
        popup->btnOk = ok;
        popup->btnCancel = cancel;
        popup->pnlPopupArea = areaPanel;
        // The popup starts inactive, so a test sees it only once ShowConfirm has brought it up.
        p->SetActive(false);

        home->Show();
        // Gives Home's own show transition time to run, so that it is not still under way when a
        // test opens the popup over it.
        ui.Seconds(0.25);
    }
};

// One popup serves every case in turn, so each pass also checks that it can be shown again after
// closing and that the Ok of the first pass does not leak into the Cancel of the next. A tap on
// the area itself, beside the buttons, counts as Cancel.
TEST_F(PanelFixture, ConfirmPopupReportsTheChoiceAfterItHasClosed) {
    struct Case { const char* tap; ConfirmPopup::DoneAction expected; };
    for (Case c : {Case{"Canvas/Confirm/Area/Ok", ConfirmPopup::DoneAction::Ok},
                   Case{"Canvas/Confirm/Area/Cancel", ConfirmPopup::DoneAction::Cancel},
                   Case{"Canvas/Confirm/Area", ConfirmPopup::DoneAction::Cancel}}) {
        // An empty optional means the callback has not run yet, which no value of DoneAction could
        // express.
        std::optional<ConfirmPopup::DoneAction> result;
        popup->ShowConfirm(home, "Sell it?", [&](ConfirmPopup::DoneAction a) {
            EXPECT_FALSE(home->IsLocked()) << "the parent is free before the answer";
            result = a;
        });
        EXPECT_EQ(ui.Text("Canvas/Confirm/Area/Message"), "Sell it?");
        EXPECT_TRUE(home->IsLocked());
        // The show transition has to be over before the tap, and the same wait after the tap
        // covers the hide transition.
        ui.Seconds(0.25);
        ui.Tap(c.tap);
        EXPECT_FALSE(result.has_value()) << "reported only after the hide transition";
        ui.Seconds(0.25);
        ASSERT_TRUE(result.has_value()) << c.tap;
        EXPECT_EQ(*result, c.expected) << c.tap;
        EXPECT_FALSE(ui.IsVisible("Canvas/Confirm"));
    }

    // Hidden by its owner after an earlier Ok: reports Cancel.
    std::optional<ConfirmPopup::DoneAction> result;
    popup->ShowConfirm(home, "Again?", [&](ConfirmPopup::DoneAction a) { result = a; });
    ui.Seconds(0.25);
    popup->Hide();
    ui.Seconds(0.25);
    EXPECT_EQ(result, ConfirmPopup::DoneAction::Cancel);

    // Without a close callback it closes silently.
    popup->ShowConfirm(home, "Quiet", nullptr);
    ui.Seconds(0.25);
    ui.Tap("Canvas/Confirm/Area/Ok");
    ui.Seconds(0.25);
    EXPECT_FALSE(ui.IsVisible("Canvas/Confirm"));
    // Freeing the parent must not hang on the callback: with nullptr passed, Home would otherwise
    // stay locked for good.
    EXPECT_FALSE(home->IsLocked());
}

TEST_F(PanelFixture, ClickablePanelAsksItsControllerButNeverReacts) {
    popup->ShowConfirm(home, "x", nullptr);
    ui.Seconds(0.25);
    auto* area = ui.Get("Canvas/Confirm/Area").GetComponent<UIClickablePanel>();
    int clicks = 0;
    // This listener is added beside whatever the popup attached to the same panel, since a tap on
    // the area is also how the popup gets cancelled.
    area->onClick.AddListener([&](UIClickablePanel*) { ++clicks; });
    auto* controller = popup->GetComponent<UIReactionController>();
    // This is the controller SetUp handed to the area, so locking it here is what the panel meets
    // when it asks.
    controller->Lock();
    ui.Tap("Canvas/Confirm/Area");
    EXPECT_EQ(clicks, 0) << "a locked controller refuses";
    controller->Unlock();
    ui.Tap("Canvas/Confirm/Area");
    EXPECT_GE(clicks, 1);
    EXPECT_FALSE(controller->IsReactionNow()) << "the panel starts no reaction";
}

TEST(CommonPanels, GuardBringsChosenSiblingsInFrontAndScrollResetsKeepOtherAxes) {
    uidriver::UITestDriver ui;
    ui.MakeCanvas();
    GameObject* a = Box("A", ui.canvas->transform(), {100, 100}, {50, 50});
    GameObject* b = Box("B", ui.canvas->transform(), {200, 100}, {50, 50});
    GameObject* g = Box("Guard", ui.canvas->transform(), {320, 568}, {640, 1136});
    // Starting at the back gives ShowFront something to do: the order Guard, A, B becomes A, B,
    // Guard, which puts the guard at index 2.
    g->transform()->SetAsFirstSibling();
    auto* guard = g->AddComponent<GuardPanel>();
    g->SetActive(false);
    guard->ShowFront();
    EXPECT_TRUE(guard->IsVisible());
    EXPECT_EQ(g->transform()->GetSiblingIndex(), 2);
    // From A, B, Guard the call moves A to the end, giving B, Guard, A. Later siblings are drawn
    // on top, so the guard now covers B while A stays in front of it.
    guard->SetFrontThis(a->transform());
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 2);
    EXPECT_EQ(g->transform()->GetSiblingIndex(), 1);
    EXPECT_EQ(b->transform()->GetSiblingIndex(), 0);
    // Null is an accepted argument; the check is only that the call returns.
    guard->SetFrontThis(nullptr);

    auto* guide = Box("Guide", ui.canvas->transform(), {0, 0}, {50, 50})->AddComponent<GuidePanel>();
    GameObject* arrow = GameObject::Create("Arrow", guide->transform());
    guide->m_TransIcon = arrow->transform();
    // The starting x of 7 is neither of the two target values, so SetRight must really write 100,
    // while y = 30 and z = 2 have to come through untouched.
    guide->transform()->SetLocalPosition({7, 30, 2});
    guide->SetRight();
    EXPECT_EQ(guide->transform()->localPosition(), (engine::Vector3{100, 30, 2}));
    EXPECT_EQ(arrow->transform()->localScale(), GuidePanel::ScaleRight);
    guide->SetLeft();
    EXPECT_EQ(guide->transform()->localPosition(), (engine::Vector3{-100, 30, 2}));
    EXPECT_EQ(arrow->transform()->localScale(), GuidePanel::ScaleLeft);

    GameObject* view = Box("Scroll", ui.canvas->transform(), {320, 568}, {300, 300});
    GameObject* content = Box("Content", view->transform(), {0, 0}, {300, 900});
    auto* scroll = view->AddComponent<engine::ui::ScrollRect>();
    scroll->m_content = content->GetComponent<engine::ui::RectTransform>();
    struct Case { void (*fn)(engine::ui::ScrollRect*); engine::Vector3 expected; };
    for (Case c : {Case{&ScrollRectExtensions::ToScrollTop, {40, 0, 3}}, Case{&ScrollRectExtensions::ToScrollLeft, {0, 50, 3}},
                   Case{&ScrollRectExtensions::ToScrollLeftTop, {0, 0, 3}}}) {
        // The position is put back on every pass because the previous helper moved it. No axis
        // starts at zero, so a reset axis cannot be mistaken for a kept one: ToScrollTop turns
        // (40, 50, 3) into (40, 0, 3).
        content->transform()->SetLocalPosition({40, 50, 3});
        c.fn(scroll);
        EXPECT_EQ(content->transform()->localPosition(), c.expected);
    }
    // A null scroll view must be tolerated as well.
    ScrollRectExtensions::ToScrollTop(nullptr);
}

}  // namespace
