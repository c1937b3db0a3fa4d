// Tab buttons and tab groups: the selection at start, selections by code and by tap, one tab
// reacting at a time, the group's lock, and the looks of selected and normal tabs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "shell/ui/ui_reaction_controller.h"
#include "shell/ui/ui_sound.h"
#include "shell/ui/ui_tab_button.h"
#include "shell/ui/ui_tab_group.h"
#include "ui_test_driver.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// The selected and the normal colour differ, so an image's colour tells which look a tab has.
const engine::Color kRed{1, 0, 0, 1};
const engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};

// Builds tab groups below a view controller and records what they report. The chain of controllers
// is view, group, tab: the group is a widget of the view and the controller of its tabs.
struct TabFixture : ::testing::Test {
    uidriver::UITestDriver ui;
    UIReactionController* view = nullptr;
    UITabGroup* group = nullptr;
    // Runs parallel to the group's own list. An empty entry is a null here, so index i means the
    // same tab in both.
    std::vector<UITabButton*> tabs;
    std::vector<std::string> log;  // what the tabs and the group report, in order
    // Sound numbers in the order they were played, caught by the player set in SetUp instead of
    // being heard.
    std::vector<int> sounds;

    void SetUp() override {
        ui.MakeCanvas();
        auto* rt = GameObject::Create("View", ui.canvas->transform())->AddComponent<engine::ui::RectTransform>();
        rt->SetAnchors({0, 0}, {1, 1});
        rt->SetSizeDelta({0, 0});
        view = rt->gameObject()->AddComponent<UIReactionController>();
        UISound::SetPlayer([this](int s) { sounds.push_back(s); });
    }
    // The player is set through a static call and captures this fixture, so it must be removed
    // before the fixture is gone.
    void TearDown() override { UISound::SetPlayer(nullptr); }

    // A group of tabs side by side; `selected` marks tabs selected in the layout, `empty` leaves
    // list entries empty. Everything wakes together, as a layout does.
    void Build(int count, std::vector<int> selected = {}, std::vector<int> empty = {}) {
        GameObject* g = GameObject::Create("Tabs", view->transform());
        // Kept inactive while it is put together, so no component wakes before the list, the marks
        // and the listeners are in place. The selection at start reads the first two and reports
        // to the third.
        g->SetActive(false);
        auto* grt = g->AddComponent<engine::ui::RectTransform>();
        grt->SetAnchors({0, 0}, {1, 1});
        grt->SetSizeDelta({0, 0});
        group = g->AddComponent<UITabGroup>();
        group->SetReactionController(view);
        for (int i = 0; i < count; ++i) {
            if (std::find(empty.begin(), empty.end(), i) != empty.end()) {
                group->m_TabButtons.emplace_back();
                tabs.push_back(nullptr);
                continue;
            }
            GameObject* t = GameObject::Create("Tab" + std::to_string(i), g->transform());
            auto* rt = t->AddComponent<engine::ui::RectTransform>();
            rt->SetAnchors({0, 0}, {0, 0});
            rt->SetSizeDelta({140, 80});
            // Tabs are 140 wide and 150 apart, which leaves a gap of 10, so a tap at one tab's
            // centre can't touch its neighbour.
            rt->SetAnchoredPosition({100.0f + 150.0f * i, 200});
            t->AddComponent<engine::ui::Image>();
            GameObject* cap = GameObject::Create("Caption", t->transform());
            cap->AddComponent<engine::ui::RectTransform>();
            cap->AddComponent<engine::ui::Text>();
            auto* tab = t->AddComponent<UITabButton>();
            // The tab's controller is the group and not the view. That is what lets one tab at a
            // time react within the group.
            tab->SetReactionController(group);
            tab->m_IsSelected = std::find(selected.begin(), selected.end(), i) != selected.end();
            tab->m_SelectedColor = kRed;
            tab->m_NormalColor = kGrey;
            tab->m_ButtonDownY = 8;
            // The index is captured by value, since the loop variable is gone when the event is
            // raised.
            tab->onSelect.AddListener([this, i](UIReactor*) { log.push_back("tab" + std::to_string(i) + ".select"); });
            tab->onClick.AddListener([this, i](UIReactor*) { log.push_back("tab" + std::to_string(i) + ".click"); });
            group->m_TabButtons.emplace_back(tab);
            tabs.push_back(tab);
        }
        group->onSelect.AddListener([this](UITabGroup*, int i) { log.push_back("group." + std::to_string(i)); });
        // Waking and the frame after it carry out the selection at start, so the log already holds
        // an entry when Build returns. Tests of later selections clear it first.
        g->SetActive(true);
        ui.Frames(1);
    }
    std::string Path(int i) const { return "Canvas/View/Tabs/Tab" + std::to_string(i); }
    // An empty entry counts as not selected, which keeps the result as long as the tab list.
    std::vector<bool> Selected() const {
        std::vector<bool> out;
        for (UITabButton* t : tabs) out.push_back(t && t->IsSelected());
        return out;
    }
};

}  // namespace

TEST_F(TabFixture, StartSelectsTheFirstMarkedTabOrElseTheFirstTab) {
    struct Case {
        int count;
        std::vector<int> marked, empty;
        int expected;
    };
    const std::vector<Case> cases = {
        {3, {}, {}, 0},
        {3, {}, {0}, 1},      // empty entries are skipped
        {3, {2}, {}, 2},
        {4, {1, 3}, {}, 1},   // the first marked tab wins
    };
    for (const Case& c : cases) {
        // Build appends to the tabs, so leftovers of the previous case would shift every index.
        // The log is cleared before Build and not after it, because the entry made at start is
        // what this test compares.
        tabs.clear();
        log.clear();
        // Removes the previous case's group, so one object named "Tabs" exists at a time. On the
        // first pass there is none yet.
        if (group) engine::DestroyImmediate(group->gameObject());
        Build(c.count, c.marked, c.empty);
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(group->SelectedTabIndex(), c.expected);
        EXPECT_EQ(group->lastReactor(), tabs[c.expected]);
        for (int i = 0; i < c.count; ++i) EXPECT_EQ(Selected()[i], i == c.expected) << i;
        // The chosen tab's own onSelect is raised; the group's is not.
        EXPECT_EQ(log, std::vector<std::string>{"tab" + std::to_string(c.expected) + ".select"});
    }
}

TEST_F(TabFixture, SelectionsByCodeAndTheirRefusals) {
    Build(3);
    log.clear();
    // The second argument tells a tab's own action (true) from a selection by code (false). They
    // differ on the tab that is already selected: the action is refused, the code call goes
    // through.
    EXPECT_FALSE(group->SelectTab(0, true)) << "a tab action on the selected tab";
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(group->SelectTab(0, false)) << "by code it is selected again";
    // Just the group reports. The tab was selected already, so its own onSelect stays silent.
    EXPECT_EQ(log, std::vector<std::string>{"group.0"});
    log.clear();
    // With three tabs the valid indices are 0 to 2, so 3 is the first one past the end.
    for (int bad : {3, -1, 100}) EXPECT_FALSE(group->SelectTab(bad, false)) << bad;
    EXPECT_FALSE(group->SelectTab(nullptr));
    // A real tab button that was never put into the group's list; the group looks it up there and
    // refuses it like a null.
    auto* stranger = GameObject::Create("Stranger")->AddComponent<UITabButton>();
    EXPECT_FALSE(group->SelectTab(stranger)) << "not in the list";
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Selected(), (std::vector<bool>{true, false, false}));

    EXPECT_TRUE(group->SelectTab(2, true));
    EXPECT_EQ(log, (std::vector<std::string>{"tab2.select", "group.2"}));
    EXPECT_EQ(Selected(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(group->SelectedTabIndex(), 2);
    // Clears the looks of the tabs but not the group's index, so the two may disagree afterwards.
    group->UnSelectTabs();
    EXPECT_EQ(Selected(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(group->SelectedTabIndex(), 2) << "the record stays";
}

TEST_F(TabFixture, AnEmptyEntryIsNeverSelected) {
    Build(3, {}, {1});
    log.clear();
    // The entry is refused both by code and as a tab action, and tab 0 stays selected.
    EXPECT_FALSE(group->SelectTab(1, false));
    EXPECT_FALSE(group->SelectTab(1, true));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(group->SelectedTabIndex(), 0);
    EXPECT_TRUE(group->SelectTab(2, false));
    EXPECT_EQ(group->SelectedTabIndex(), 2);
}

TEST_F(TabFixture, TapSelectsAfterTheBlinkWhileOtherTabsWait) {
    Build(3);
    log.clear();
    sounds.clear();
    ui.Press(Path(1));
    // The group took tab 1 at the down: tab 0 already looks normal, tab 1 not yet selected.
    EXPECT_EQ(Selected(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(group->SelectedTabIndex(), 1);
    EXPECT_TRUE(tabs[1]->IsTabBlinking());
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.front(), ui_sound::Select);
    ui.Release();
    // The release and this tap take three frames after the down, while the blink needs at least
    // five, so the tap falls inside it.
    ui.Tap(Path(2));  // during the blink: ignored
    // Ten frames are more than the blink's upper limit of eight.
    ui.Frames(10);
    // Nothing of tab 2 is in the log: its tap was dropped and not queued for later. The click of
    // tab 1 comes first, then its own select, then the group's.
    EXPECT_EQ(log, (std::vector<std::string>{"tab1.click", "tab1.select", "group.1"}));
    EXPECT_EQ(Selected(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(tabs[1]->GetComponent<engine::ui::Image>()->color(), kRed);
    EXPECT_EQ(tabs[0]->GetComponent<engine::ui::Image>()->color(), kGrey);

    // The open page's tab does nothing when tapped: no sound, no event.
    log.clear();
    sounds.clear();
    ui.Tap(Path(1));
    ui.Frames(10);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(sounds.empty());

    // After the blink, another tab reacts normally.
    ui.Tap(Path(2));
    ui.Frames(10);
    EXPECT_EQ(log, (std::vector<std::string>{"tab2.click", "tab2.select", "group.2"}));
}

TEST_F(TabFixture, BlinkRunsOnUnscaledTimeAndAZeroBlinkSelectsAtTheDown) {
    Build(2);
    engine::Time::SetTimeScale(0.0f);
    log.clear();
    engine::ui::PointerEventData e;
    // Only a down is sent, with no up. The click that ends the loop below is therefore raised by
    // the end of the blink, not by lifting a finger.
    tabs[1]->OnPointerDown(e);
    EXPECT_TRUE(log.empty());
    int frames = 0;
    while (log.empty() && frames < 30) {
        ui.Frames(1);
        ++frames;
    }
    EXPECT_GE(frames, 5);
    EXPECT_LE(frames, 8);
    engine::Time::SetTimeScale(1.0f);

    log.clear();
    // With no blink time the whole chain runs inside OnPointerDown: no frame passes before the log
    // is read, and the group is free again on return.
    tabs[0]->TimeBlink(0.0f);
    tabs[0]->OnPointerDown(e);
    EXPECT_EQ(log, (std::vector<std::string>{"tab0.click", "tab0.select", "group.0"}));
    EXPECT_FALSE(group->IsReactionNow());
}

TEST_F(TabFixture, ALockedGroupIgnoresTapsWhileItsTabsStayEnabled) {
    Build(3);
    view->Lock();  // the view locks its widgets; the group locks itself, not its tabs
    EXPECT_TRUE(group->IsLocked());
    EXPECT_TRUE(tabs[1]->enabled());
    EXPECT_FALSE(tabs[1]->IsLocked());
    log.clear();
    // The tab itself is enabled and unlocked; it is refused because the group, its controller, is
    // locked.
    ui.Tap(Path(1));
    ui.Frames(10);
    EXPECT_TRUE(log.empty());
    view->Unlock();
    ui.Tap(Path(1));
    ui.Frames(10);
    EXPECT_EQ(group->SelectedTabIndex(), 1);

    // Locking tab by tab leaves only the target free.
    EXPECT_EQ(group->UnlockTargetButton(2), tabs[2]);
    EXPECT_TRUE(tabs[0]->IsLocked());
    EXPECT_TRUE(tabs[1]->IsLocked());
    EXPECT_FALSE(tabs[2]->IsLocked());
    EXPECT_EQ(group->UnlockTargetButton(3), nullptr);
    // Passing false unlocks the tabs that UnlockTargetButton locked.
    group->SetLockTabButtons(false);
    EXPECT_FALSE(tabs[0]->IsLocked());
}

TEST_F(TabFixture, ATabHiddenDuringItsBlinkFreesTheGroup) {
    Build(3);
    engine::ui::PointerEventData e;
    tabs[1]->OnPointerDown(e);
    ASSERT_TRUE(group->IsReactionNow());
    // Hiding the tab cuts its blink short, so the end of the blink can't release the group. The
    // release has to come from the hiding itself, and it is checked before any frame runs.
    tabs[1]->gameObject()->SetActive(false);
    EXPECT_FALSE(group->IsReactionNow());
    ui.Frames(10);
    log.clear();
    // Tab 2 can react only if tab 1 left nothing behind that keeps the group busy.
    tabs[2]->OnPointerDown(e);
    ui.Frames(10);
    EXPECT_EQ(log, (std::vector<std::string>{"tab2.click", "tab2.select", "group.2"}));
}

TEST_F(TabFixture, CaptionSitsLowerOnTheSelectedTab) {
    Build(2, {0});
    // A tab selected in the layout has its caption at the origin, the down offset higher when not.
    auto* cap0 = tabs[0]->caption();
    auto* cap1 = tabs[1]->caption();
    EXPECT_EQ(cap0->transform()->localPosition(), (Vector3{0, 0, 0}));
    EXPECT_EQ(cap1->transform()->localPosition(), (Vector3{0, 0, 0})) << "a normal tab at its layout place";
    // One call moves both captions by the down offset of 8, each from its own place in the layout:
    // tab 0 loses the selection and rises from 0 to 8, tab 1 gains it and sinks from 0 to -8.
    group->SelectTab(1, false);
    EXPECT_EQ(cap0->transform()->localPosition(), (Vector3{0, 8, 0}));
    EXPECT_EQ(cap1->transform()->localPosition(), (Vector3{0, -8, 0}));
}
