// Views, popups and panels: transitions on the unscaled clock, locks during them and under
// modal popups, close callbacks, and the popup's fade and scale.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/graphic.h"
#include "shell/ui/ui_base_popup.h"
#include "shell/ui/ui_base_view.h"
#include "shell/ui/ui_clickable.h"
#include "shell/ui/ui_popup_panel.h"
#include "ui_test_driver.h"

namespace {

using engine::GameObject;

// Stands in for a real view and only records what UIBaseView calls on it. The tests read the log
// for the order of the hooks and the two lists for the progress of each transition. Its transition
// hooks draw nothing, so locks and visibility are checked apart from any fade.
class ProbeView : public UIBaseView {
public:
    std::vector<std::string> log;
    // One value is stored per transition step. The values count down the share still to run: a
    // show starts just below 1 and both directions finish on exactly 0.
    std::vector<float> shows, hides;
    // Stays -1 until an int arrives through the typed show, so a test can tell "no parameter" from
    // a real one.
    int param = -1;

protected:
    void OnPrepare() override { log.push_back("prepare"); }
    void OnPrepare(const std::any& p, const std::type_info& type) override {
        // The type is compared first because any_cast throws std::bad_any_cast on a mismatch. A
        // parameter of another type leaves param alone but is still logged.
        if (type == typeid(int)) param = std::any_cast<int>(p);
        log.push_back("prepare(param)");
    }
    void OnShowTransition(float t) override { shows.push_back(t); }
    void OnHideTransition(float t) override { hides.push_back(t); }
    void OnUnlockModal() override { log.push_back("unlockModal"); }
};

// Overrides the end hook alone, so the fade and scale steps measured below are those of
// UIBasePopup itself.
class ProbePopup : public UIBasePopup {
public:
    int endShows = 0;

protected:
    void OnEndShowTransition() override { ++endShows; }
};

struct ViewFixture : ::testing::Test {
    uidriver::UITestDriver ui;

    void SetUp() override {
        ui.MakeCanvas();
        // A scale of 0 freezes everything that follows scaled time, so a transition that finishes
        // in these tests can only have used the unscaled clock.
        engine::Time::SetTimeScale(0);  // transitions run on unscaled time
    }
    // The time scale is static and outlives the fixture. GoogleTest calls TearDown after a failed
    // assertion too, so later tests do not inherit a frozen clock.
    void TearDown() override { engine::Time::SetTimeScale(1); }

    // A full-screen object with a reaction controller, a view component and one button-like
    // clickable in its middle.
    template <class V>
    V* MakeView(const std::string& name, bool active = false) {
        // The parent is the canvas, which gives the driver paths of the form Canvas/<name>/Button.
        GameObject* g = GameObject::Create(name, ui.canvas->transform());
        auto* rt = g->AddComponent<engine::ui::RectTransform>();
        // Anchors in opposite corners with a size delta of zero stretch the view over its whole
        // parent.
        rt->SetAnchors({0, 0}, {1, 1});
        rt->SetSizeDelta({0, 0});
        g->AddComponent<engine::ui::CanvasGroup>();
        auto* controller = g->AddComponent<UIReactionController>();
        V* view = g->AddComponent<V>();
        GameObject* b = GameObject::Create("Button", g->transform());
        b->AddComponent<engine::ui::RectTransform>()->SetSizeDelta({200, 100});
        b->AddComponent<engine::ui::Image>();
        // The button answers to the view's own controller. This link is what lets a locked view
        // refuse a tap, and the tests rely on it to check locks through real input.
        b->AddComponent<UIClickable>()->SetReactionController(controller);
        // Set last, once the components and the button are in place. With the default the view
        // starts hidden and Show has to bring it up.
        g->SetActive(active);
        return view;
    }
    // Only for views built by MakeView: it relies on a child named Button and does not check for
    // null.
    static UIClickable* ButtonOf(UIView* v) {
        return v->transform()->Find("Button")->gameObject()->GetComponent<UIClickable>();
    }
};

TEST_F(ViewFixture, ShowLocksTheViewUntilItsTransitionHasRunOnUnscaledTime) {
    ProbeView* view = MakeView<ProbeView>("Home");
    int downs = 0;
    // Listens for the press rather than the click, so a refused tap is told apart from one that
    // was accepted but never completed.
    ButtonOf(view)->onPointerDown.AddListener([&](UIReactor*) { ++downs; });
    view->Show();
    ui.Seconds(0.25);  // the view's widgets join its controller on their first frame
    // Both records are emptied so that front() and the log below describe the second show alone.
    view->shows.clear();
    view->log.clear();

    view->Show();  // showing a shown view restarts its transition and locks it again
    EXPECT_TRUE(view->IsVisible());
    EXPECT_TRUE(view->IsLocked());
    EXPECT_TRUE(view->IsFadeInNow());
    EXPECT_TRUE(ui.IsLocked("Canvas/Home/Button"));
    EXPECT_EQ(view->log, (std::vector<std::string>{"prepare"}));
    ui.Tap("Canvas/Home/Button");  // 4 frames, well inside 0.2 s
    EXPECT_EQ(downs, 0);

    // The tap has already used 4/60 = 0.067 s, so this wait carries the clock to about 0.267 s,
    // past the end of the 0.2 s transition.
    ui.Seconds(0.2);
    EXPECT_FALSE(view->IsLocked());
    EXPECT_FALSE(view->IsFadeInNow());
    EXPECT_FALSE(ui.IsLocked("Canvas/Home/Button"));
    ui.Tap("Canvas/Home/Button");
    EXPECT_EQ(downs, 1);

    // Fatal on purpose: front() and back() are undefined on an empty vector, and a single step
    // could not show both a start and an end.
    ASSERT_GE(view->shows.size(), 2u);
    EXPECT_LT(view->shows.front(), 1.0f);
    // One frame of 1/60 s out of 0.2 s leaves 1 - 1/12 = 0.917, which lies between the two bounds.
    EXPECT_GT(view->shows.front(), 0.9f);
    // Compared exactly, since the last step has to land on 0 and not on the remainder of an uneven
    // frame.
    EXPECT_EQ(view->shows.back(), 0.0f);
    for (float t : view->shows) EXPECT_GE(t, 0.0f);

    // A show before the view's first frame is locked all the same: its widgets, not yet
    // registered, are refused through the locked controller.
    ProbeView* fresh = MakeView<ProbeView>("Fresh");
    int freshDowns = 0;
    ButtonOf(fresh)->onPointerDown.AddListener([&](UIReactor*) { ++freshDowns; });
    fresh->Show();
    ui.Tap("Canvas/Fresh/Button");
    EXPECT_EQ(freshDowns, 0);
    ui.Seconds(0.2);
    ui.Tap("Canvas/Fresh/Button");
    EXPECT_EQ(freshDowns, 1);
}

TEST_F(ViewFixture, HideRunsItsTransitionThenClosesAndMovesTheViewBelowItsSiblings) {
    ProbeView* other = MakeView<ProbeView>("Other", true);
    ProbeView* view = MakeView<ProbeView>("Home");
    std::vector<std::string> sibling;
    // The hook is static and captures a local vector by reference, so it must be cleared before
    // this test returns.
    UIView::onChangeSibiling = [&](UIView* v) { sibling.push_back(v->name()); };
    int closed = 0;
    view->Show([&](UIView* sender) {
        EXPECT_EQ(sender, view);
        EXPECT_FALSE(sender->IsVisible());
        ++closed;
    });
    EXPECT_EQ(view->transform()->GetSiblingIndex(), 1) << "shown above its siblings";
    ui.Seconds(0.25);

    view->Hide();
    EXPECT_TRUE(view->IsLocked());
    EXPECT_TRUE(view->IsFadeOutNow());
    // Half of the hide has run here, and the 0.15 s further down brings the total to 0.25 s. The
    // close must fall between the two checks.
    ui.Seconds(0.1);
    EXPECT_TRUE(view->IsVisible());
    EXPECT_EQ(closed, 0);
    ui.Seconds(0.15);
    EXPECT_FALSE(view->IsVisible());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(view->transform()->GetSiblingIndex(), 0);
    EXPECT_TRUE(view->IsLocked()) << "a timed hide leaves the view locked until its next show";
    EXPECT_EQ(view->hides.back(), 0.0f);
    // One entry comes from the show that raised the view and one from the finished hide that
    // lowered it.
    EXPECT_EQ(sibling, (std::vector<std::string>{"Home", "Home"}));
    UIView::onChangeSibiling = nullptr;

    // A hide length of 0: closed before Hide returns, without a lock.
    other->m_WaitHideTransition = 0;
    int otherClosed = 0;
    other->Show([&](UIView*) { ++otherClosed; });
    // Lets the show finish and release its own lock, so that the unlocked state checked after Hide
    // says something about the hide.
    ui.Seconds(0.25);
    other->Hide();
    EXPECT_EQ(otherClosed, 1);
    EXPECT_FALSE(other->IsVisible());
    EXPECT_FALSE(other->IsLocked());
}

TEST_F(ViewFixture, ModalPopupsKeepTheirParentLockedUntilTheLastHasClosed) {
    ProbeView* home = MakeView<ProbeView>("Home");
    ProbePopup* first = MakeView<ProbePopup>("First");
    ProbePopup* second = MakeView<ProbePopup>("Second");
    home->Show();
    ui.Seconds(0.25);
    ASSERT_FALSE(home->IsLocked());

    // Starts as true so that a close callback that never runs also fails the check below.
    bool lockedAtClose = true;
    first->ShowModal(home, [&](UIView*) { lockedAtClose = home->IsLocked(); });
    EXPECT_TRUE(home->IsLocked());
    EXPECT_EQ(first->parentView(), home);
    ui.Seconds(0.25);
    EXPECT_TRUE(home->IsLocked()) << "the popup's own show does not unlock its parent";
    first->Hide();
    ui.Seconds(0.25);
    EXPECT_FALSE(lockedAtClose) << "the parent is unlocked before the close callback";
    EXPECT_FALSE(home->IsLocked());
    EXPECT_EQ(home->log.back(), "unlockModal");
    EXPECT_EQ(first->parentView(), nullptr);

    // Two popups over one parent: closing the first leaves the parent locked.
    first->ShowModal(home);
    second->ShowModal(home);
    ui.Seconds(0.25);
    // The popup opened first is closed first, so the parent's lock cannot simply follow whichever
    // popup closes.
    first->Hide();
    ui.Seconds(0.25);
    EXPECT_TRUE(home->IsLocked());
    int clicks = 0;
    ButtonOf(home)->onClick.AddListener([&](UIReactor*) { ++clicks; });
    second->Hide();
    ui.Seconds(0.25);
    EXPECT_FALSE(home->IsLocked());
    ui.Tap("Canvas/Home/Button");
    EXPECT_EQ(clicks, 1);

    // A close callback that opens the next modal popup locks the parent again at once.
    first->ShowModal(home, [&](UIView*) { second->ShowModal(home); });
    ui.Seconds(0.25);
    first->Hide();
    ui.Seconds(0.25);
    EXPECT_TRUE(home->IsLocked());
    second->Hide();
    ui.Seconds(0.25);
    EXPECT_FALSE(home->IsLocked());

    // A popup destroyed while open gives its parent back.
    first->ShowModal(home);
    ui.Seconds(0.25);
    // No frame runs between the destruction and the check, so the parent has to be released by the
    // destruction itself and not by a hide routine.
    engine::DestroyImmediate(first->gameObject());
    EXPECT_FALSE(home->IsLocked());
}

TEST_F(ViewFixture, HidingAHiddenViewOrShowingDuringAHideLeavesItUsable) {
    ProbeView* view = MakeView<ProbeView>("Home");
    int closed = 0;
    view->Show([&](UIView*) { ++closed; });
    ui.Seconds(0.25);
    view->Hide();
    ui.Seconds(0.25);
    ASSERT_EQ(closed, 1);

    view->Hide();  // already hidden
    EXPECT_FALSE(view->IsFadeOutNow());
    ui.Seconds(0.25);
    EXPECT_EQ(closed, 1) << "no second close";
    view->Show();
    ui.Seconds(0.25);
    EXPECT_FALSE(view->IsLocked());
    EXPECT_FALSE(view->IsFadeInNow());

    // Shown again in the middle of its hide: the later show wins.
    int closedLater = 0;
    view->Hide();
    ui.Seconds(0.1);
    view->Show([&](UIView*) { ++closedLater; });
    // Long enough for both the 0.1 s left of the interrupted hide and the whole new show. A hide
    // that was still alive would close the view in this time and raise closedLater.
    ui.Seconds(0.5);
    EXPECT_TRUE(view->IsVisible());
    EXPECT_FALSE(view->IsLocked());
    EXPECT_FALSE(view->IsFadeInNow());
    EXPECT_FALSE(view->IsFadeOutNow());
    EXPECT_EQ(closedLater, 0);
    int clicks = 0;
    ButtonOf(view)->onClick.AddListener([&](UIReactor*) { ++clicks; });
    ui.Tap("Canvas/Home/Button");
    EXPECT_EQ(clicks, 1);

    // Hidden in the middle of its show: it ends hidden, not unlocked under the hide.
    view->Show([&](UIView*) { ++closedLater; });
    ui.Seconds(0.05);
    view->Hide();
    // The clock is now 0.22 s after the show began but only 0.17 s into the hide. A show routine
    // left running would have unlocked the view at 0.2 s, while the hide must still hold the lock.
    ui.Seconds(0.17);
    EXPECT_TRUE(view->IsLocked());
    ui.Seconds(0.1);
    EXPECT_FALSE(view->IsVisible());
    EXPECT_EQ(closedLater, 1);
}

TEST_F(ViewFixture, TypedShowHandsTheParameterToThePreparation) {
    ProbeView* view = MakeView<ProbeView>("Home");
    view->Show(42, nullptr);
    // Checked without running a frame: the preparation happens inside Show. The log also proves
    // that the typed hook replaces the plain one instead of following it.
    EXPECT_EQ(view->param, 42);
    EXPECT_EQ(view->log, (std::vector<std::string>{"prepare(param)"}));
}

TEST_F(ViewFixture, PopupFadesAndPopsItsScale) {
    ProbePopup* popup = MakeView<ProbePopup>("Popup");
    popup->transform()->SetLocalScale({2, 2, 1});
    popup->m_WaitShowTransition = 1.0f;  // 60 frames: easy fractions
    popup->m_WaitHideTransition = 1.0f;
    // The rest scale is recorded at creation: re-create it with the scale in place.
    GameObject* g = popup->gameObject();
    // Destroys the component only. The object, its scale of 2 and its CanvasGroup remain for the
    // new popup.
    engine::DestroyImmediate(popup);
    g->SetActive(true);
    popup = g->AddComponent<ProbePopup>();
    g->SetActive(false);
    // The new component does not carry over the lengths set on the destroyed one, so they are
    // given again.
    popup->m_WaitShowTransition = popup->m_WaitHideTransition = 1.0f;
    ASSERT_FLOAT_EQ(popup->scaleBackup().x, 2.0f);
    auto* group = g->GetComponent<engine::ui::CanvasGroup>();

    // Seconds since the transition began, with the x scale and alpha expected then. The rest scale
    // is 2, so 2.2 means 1.1 times rest and 2.1 means 1.05 times.
    struct Sample { float elapsed, scale, alpha; };
    popup->Show();
    float elapsed = 1.0f / 60.0f;  // the start frame counts
    for (Sample s : {Sample{0.25f, 2.2f, 0.25f}, Sample{0.5f, 2.2f, 0.5f}, Sample{0.75f, 2.1f, 0.75f}}) {
        // Waits only for the difference to the previous sample. The first wait is 0.25 - 1/60 s,
        // or 14 frames, which with the start frame makes 15 of 60.
        ui.Seconds(s.elapsed - elapsed);
        elapsed = s.elapsed;
        EXPECT_NEAR(popup->transform()->localScale().x, s.scale, 0.01f) << "show at " << s.elapsed;
        // Alpha moves by 1/60 = 0.017 per frame, so this tolerance allows for about one frame of
        // drift.
        EXPECT_NEAR(group->alpha(), s.alpha, 0.02f) << "show at " << s.elapsed;
    }
    ui.Seconds(0.5);
    EXPECT_NEAR(popup->transform()->localScale().x, 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    EXPECT_EQ(popup->endShows, 2) << "the end hook runs on the last two frames";

    popup->Hide();
    elapsed = 1.0f / 60.0f;
    // The hide swells to 1.1 times rest by its middle and then drops below rest: 1.98 is 0.99
    // times and 1.76 is 0.88 times. The sample at 0.55 sits just behind the middle to catch that
    // quick change.
    for (Sample s : {Sample{0.25f, 2.1f, 0.75f}, Sample{0.5f, 2.2f, 0.5f}, Sample{0.55f, 1.98f, 0.45f},
                     Sample{0.8f, 1.76f, 0.2f}}) {
        ui.Seconds(s.elapsed - elapsed);
        elapsed = s.elapsed;
        EXPECT_NEAR(popup->transform()->localScale().x, s.scale, 0.01f) << "hide at " << s.elapsed;
        EXPECT_NEAR(group->alpha(), s.alpha, 0.02f) << "hide at " << s.elapsed;
    }
}

TEST_F(ViewFixture, PopupPanelEndsHiddenAndUnlockedEvenWithoutAHideTime) {
    GameObject* g = GameObject::Create("Panel", ui.canvas->transform());
    g->AddComponent<engine::ui::RectTransform>();
    g->AddComponent<engine::ui::CanvasGroup>();
    auto* panel = g->AddComponent<UIPopupPanel>();
    panel->Show();
    EXPECT_TRUE(panel->IsLocked());
    ui.Seconds(0.25);
    EXPECT_FALSE(panel->IsLocked());
    EXPECT_FLOAT_EQ(panel->alpha(), 1.0f);

    panel->m_WaitHideTransition = 0;
    panel->Hide();
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_FALSE(panel->IsLocked());

    panel->Show();
    ui.Seconds(0.25);
    // A length is set again so that the same panel also takes the timed path, which locks during
    // the hide and must release at its end.
    panel->m_WaitHideTransition = 0.2f;
    panel->Hide();
    EXPECT_TRUE(panel->IsLocked());
    ui.Seconds(0.25);
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_FALSE(panel->IsLocked()) << "a panel, unlike a view, is unlocked once hidden";
}

TEST_F(ViewFixture, PopupPanelUnderAnInactiveParentShowsAndHidesAtOnce) {
    GameObject* screen = GameObject::Create("Screen", ui.canvas->transform());
    GameObject* g = GameObject::Create("Panel", screen->transform());
    g->AddComponent<engine::ui::RectTransform>();
    g->AddComponent<engine::ui::CanvasGroup>();
    auto* panel = g->AddComponent<UIPopupPanel>();
    screen->SetActive(false);
    panel->Show();
    // Visibility follows the panel's own state, not that of its parents, so it is true although
    // nothing is on screen.
    EXPECT_TRUE(panel->IsVisible());
    EXPECT_FALSE(panel->IsLocked());
    // The end state of the show is applied directly. Otherwise the panel would appear half faded
    // or scaled once its parent becomes active.
    EXPECT_FLOAT_EQ(panel->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(panel->transform()->localScale().x, 1.0f);
    panel->Hide();
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_FALSE(panel->IsLocked());
}

}  // namespace

TEST_F(ViewFixture, AViewShownUnderAnInactiveScreenIsShownAndUnlockedAtOnce) {
    GameObject* screen = GameObject::Create("Screen", ui.canvas->transform());
    ProbeView* view = MakeView<ProbeView>("Home");
    view->transform()->SetParent(screen->transform(), false);
    screen->SetActive(false);
    view->Show();
    EXPECT_TRUE(view->IsVisible());
    EXPECT_FALSE(view->IsLocked()) << "no routine can run here, so none may be needed to unlock";
    EXPECT_FALSE(view->IsFadeInNow());
    // A single step with 0 puts the view into its final state without any frames in between.
    EXPECT_EQ(view->shows, std::vector<float>{0.0f});
    EXPECT_EQ(view->log, std::vector<std::string>{"prepare"});

    // Shown over a modal hold, it stays locked until the popup closes, as after a transition.
    ProbeView* popup = MakeView<ProbeView>("Popup", false);
    popup->transform()->SetParent(screen->transform(), false);
    // A plain view serves as the popup here, so the modal hold does not depend on UIBasePopup.
    popup->ShowModal(view);
    EXPECT_TRUE(view->IsLocked());
    EXPECT_FALSE(popup->IsLocked());
    view->Show();
    EXPECT_TRUE(view->IsLocked());
    popup->Hide();
    EXPECT_FALSE(view->IsLocked());

    // Activating the screen must not start a leftover transition that locks the view again; the
    // tap below would then be refused.
    screen->SetActive(true);
    ui.Seconds(0.1);
    int clicks = 0;
    ButtonOf(view)->onClick.AddListener([&](UIReactor*) { ++clicks; });
    ui.Tap("Canvas/Screen/Home/Button");
    ui.Seconds(0.5);
    EXPECT_EQ(clicks, 1);
}

namespace {
// A show transition whose step number `failAt` (0: the first) throws.
class FailingView : public UIBaseView {
public:
    int failAt = 0;
    // Counts every call, including the one that throws.
    int steps = 0;

protected:
    void OnShowTransition(float) override {
        // The count rises before the throw, so failAt = 3 lets three steps pass and ends with
        // steps at 4. A routine that went on after the failure would push it higher.
        if (steps++ == failAt) throw std::runtime_error("transition failed");
    }
};
}  // namespace

TEST_F(ViewFixture, AShowWhoseTransitionFailsLeavesTheViewLockedOnWhicheverFrameItFails) {
    for (int failAt : {0, 3}) {
        SCOPED_TRACE(failAt);
        // Views from earlier rounds stay under the canvas, so each round needs a name of its own.
        FailingView* view = MakeView<FailingView>("Failing" + std::to_string(failAt));
        view->failAt = failAt;
        bool thrown = false;
        try {
            view->Show();
            // Show and the frames share one try block because the failure may surface from either.
            // Thirty frames are 0.5 s, well past the transition.
            for (int i = 0; i < 30; ++i) ui.engine.Frame();
        } catch (const std::runtime_error&) {
            thrown = true;
        }
        EXPECT_TRUE(thrown);
        EXPECT_EQ(view->steps, failAt + 1) << "the transition ends at its failure";
        ui.Seconds(0.5);
        EXPECT_TRUE(view->IsLocked()) << "a failed show does not unlock";
        EXPECT_FALSE(view->IsFadeInNow());
    }
}
