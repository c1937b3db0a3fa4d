// The quest popup with its daily and lasting tabs, rows, badges and claim buttons; the reward
// popup that follows a claim; the quest detail popup; texts in four languages and their look.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/popups/common/popup_looks.h"
#include "screens/popups/quests/quest_detail_popup.h"
#include "screens/popups/quests/quest_get_reward_popup.h"
#include "screens/popups/quests/quest_popup.h"
#include "shell/time_util.h"
#include "shell/ui/ui_tab_button.h"
#include "guild_test_support.h"

using namespace outgame;
using namespace guild;
using Str = AppRes::Str;
using State = DBTQuest::AchieveState;

namespace {

// Row times are in seconds. This one value is both the pinned clock and the default update time of
// a quest row, so a row made without a time counts as changed today.
constexpr int64_t kNow = 1709985600;  // a fixed noon; rows of "yesterday" are a day and a half older
// 36 hours is more than a full day, so the row lands on an earlier calendar day at whatever hour
// the day begins.
constexpr int64_t kOld = kNow - 36 * 3600;
const std::string QP = "Canvas/QuestPopup/Panel/";

// Joins the master record of `id` with a player row. An empty `state` leaves `t_quest` unset,
// meaning the player has no row at all, which differs from State::None, where a row exists with
// its count. The id must be in the imported masters, as `value()` is taken unchecked.
QuestInfo Quest(int32_t id, std::optional<State> state, int64_t ut = kNow, int32_t count = 0) {
    QuestInfo q;
    q.m_quest = DBModel::Instance().dbMQuestCache().Find(id).value();
    if (state) q.t_quest = DBTQuest{id, ut, count, static_cast<int32_t>(*state)};
    return q;
}

// Reads ids in display order through the handles, so call it only while the rows are alive.
std::vector<int32_t> Ids(const std::vector<engine::Handle<QuestPanel>>& rows) {
    std::vector<int32_t> ids;
    for (const auto& r : rows) ids.push_back(r->questInfo()->m_quest.quest_id);
    return ids;
}
// The same for plain quest lists, so rows and lists can be compared with one kind of literal.
std::vector<int32_t> Ids(const std::vector<QuestInfo>& quests) {
    std::vector<int32_t> ids;
    for (const auto& q : quests) ids.push_back(q.m_quest.quest_id);
    return ids;
}

// Daily: 101 claimable, 102 in progress (3 of 5), 103 taken, 104 achieved on an earlier day (reads
// as not started), 105 never started. Lasting: 203 taken, 202 in progress from an earlier day
// (40 of 100), 201 achieved on an earlier day (still claimable), 204 claimable.
std::vector<QuestInfo> Quests() {
    // Positions matter: the claim test overwrites index 5 (201) and index 8 (204) to play the
    // presenter's answer. Insert new quests at the end or adjust those indices.
    return {Quest(101, State::Achieved, kNow, 1), Quest(102, State::None, kNow, 3), Quest(103, State::Rewarded),
            Quest(104, State::Achieved, kOld, 1), Quest(105, std::nullopt), Quest(201, State::Achieved, kOld, 10),
            Quest(202, State::None, kOld, 40), Quest(203, State::Rewarded, kOld, 30), Quest(204, State::Achieved, kNow, 200)};
}

// Each test gets a freshly loaded popup, with the guild masters imported and the clock pinned to
// `kNow`. The pinned clock is what makes "today" and "an earlier day" come out the same on any
// date the tests run.
struct QuestPopupsTest : OutgameFixture {
    QuestPopup* popup = nullptr;
    void SetUp() override {
        OutgameFixture::SetUp();
        // The clock delivers milliseconds while quest rows hold seconds, hence the factor 1000.
        TimeUtil::SetClock([] { return kNow * 1000; });
        ImportGuildMasters();
        popup = Load<QuestPopup>("Layouts/Popups/QuestPopup");
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a null
        // popup.
        ASSERT_NE(popup, nullptr);
        popup->OnChangeLanguage(0);
    }
    // The clock is static state that outlives the fixture. It is handed back after the base
    // teardown, so that teardown still runs on the fixed time and the next test does not inherit
    // it.
    void TearDown() override {
        OutgameFixture::TearDown();
        TimeUtil::SetClock({});
    }
    // The half second lets the opening finish before a test taps or reads anything. The list is
    // moved in, as the popup takes it as its value.
    void Open(std::vector<QuestInfo> quests) {
        popup->ShowModal(home, std::move(quests), nullptr);
        ui.Seconds(0.5);
    }
    // Index 0 is the daily tab, 1 the lasting one. `at()` throws on a missing tab instead of
    // reading past the list.
    UITabButton* TabAt(int i) { return popup->tabQuestKind->TabButtons().at(i).get(); }
};

}  // namespace

TEST_F(QuestPopupsTest, LayoutsBindEveryFieldToTheObjectOfItsName) {
    auto* reward = Load<QuestGetRewardPopup>("Layouts/Popups/QuestGetRewardPopup");
    auto* detail = Load<QuestDetailPopup>("Layouts/Popups/QuestDetailPopup");
    ExpectFieldsNamed(popup);
    ExpectFieldsNamed(popup->pnlQuestBase.get());
    ExpectFieldsNamed(reward);
    ExpectFieldsNamed(detail);
    // The explicit list type is needed because the three pointers have different classes and would
    // not deduce to a common one.
    for (UIBasePopup* p : std::initializer_list<UIBasePopup*>{popup, reward, detail}) {
        EXPECT_FALSE(p->gameObject()->activeSelf());
        EXPECT_EQ(p->reactionController(), p->GetComponent<UIReactionController>());
    }
    ASSERT_EQ(popup->tabQuestKind->TabButtons().size(), 2u);
    EXPECT_NE(dynamic_cast<NoticeTabButton*>(TabAt(1)), nullptr);
}

TEST_F(QuestPopupsTest, RowsComeClaimableFirstThenInProgressThenTakenWithTheirGaugesAndButtons) {
    Open(Quests());
    // Three groups per tab: claimable, in progress, taken. 104 is stored as achieved but on an
    // earlier day, so it sorts with the quests in progress, while the lasting 201 with the same
    // old date stays among the claimable. Inside a group the ids ascend.
    EXPECT_EQ(Ids(popup->dailyPanels()), (std::vector<int32_t>{101, 102, 104, 105, 103}));
    EXPECT_EQ(Ids(popup->achievementPanels()), (std::vector<int32_t>{201, 204, 202, 203}));
    EXPECT_EQ(popup->selectQuestKind(), QuestPopup::QuestKind::Daily);
    // Rows of both tabs are built on opening; the tab only switches which of them are active.
    for (const auto& r : popup->dailyPanels()) EXPECT_TRUE(r->gameObject()->activeSelf());
    for (const auto& r : popup->achievementPanels()) EXPECT_FALSE(r->gameObject()->activeSelf());

    struct Expect { int32_t id; bool claimShown, claimUsable, gauge; int32_t value, max; };
    // Paired with the rows by index, so the entries must follow the display order checked above. A
    // taken quest keeps its claim button, but disabled (103, 203). The old date resets 104 to 0
    // although its row stores 1, whereas 202 keeps its 40.
    const Expect expects[] = {
        {101, true, true, false, 0, 0},  {102, false, false, true, 3, 5}, {104, false, false, true, 0, 1},
        {105, false, false, true, 0, 30 /* unused */}, {103, true, false, false, 0, 0},
        {201, true, true, false, 0, 0},  {204, true, true, false, 0, 0},  {202, false, false, true, 40, 100},
        {203, true, false, false, 0, 0},
    };
    // Five daily rows followed by four lasting ones, matching the nine expectations.
    std::vector<engine::Handle<QuestPanel>> rows = popup->dailyPanels();
    rows.insert(rows.end(), popup->achievementPanels().begin(), popup->achievementPanels().end());
    for (size_t i = 0; i < rows.size(); ++i) {
        const Expect& e = expects[i];
        QuestPanel* row = rows[i].get();
        SCOPED_TRACE(e.id);
        EXPECT_EQ(row->questInfo()->m_quest.quest_id, e.id);
        EXPECT_EQ(row->btnGetReward->gameObject()->activeSelf(), e.claimShown);
        if (e.claimShown) { EXPECT_EQ(row->btnGetReward->IsInteractable(), e.claimUsable); }
        EXPECT_EQ(row->pnlProgress->IsVisible(), e.gauge);
        if (e.gauge) {
            EXPECT_EQ(row->pnlProgress->gaugeValue(), e.value);
            // The maximum comes from the master's condition count, so this comparison follows the
            // imported data.
            EXPECT_EQ(row->pnlProgress->gaugeMax(), row->questInfo()->m_quest.cond_count);
        }
        EXPECT_EQ(row->txtQuestName->text(), AppText::GetStrNoBreak(*row->questInfo()->m_quest.name_key));
        EXPECT_TRUE(row->pnlReward->IsVisible());
    }
    EXPECT_TRUE(popup->IsBadgeShown(QuestPopup::QuestKind::Daily));
    EXPECT_TRUE(popup->IsBadgeShown(QuestPopup::QuestKind::Achievement));
    EXPECT_TRUE(popup->btnGetRewardAll->IsInteractable());
    EXPECT_EQ(Ids(popup->GetReceivableQuestList(QuestPopup::QuestKind::Daily)), (std::vector<int32_t>{101}))
        << "a daily quest achieved on an earlier day is not claimable today";
    // The first argument is the daily badge, the second the lasting one. The call sets them
    // directly: 101 is still claimable, yet the daily badge goes out.
    popup->SetBadge(false, true);
    EXPECT_FALSE(popup->IsBadgeShown(QuestPopup::QuestKind::Daily));
    EXPECT_TRUE(popup->IsBadgeShown(QuestPopup::QuestKind::Achievement));
}

TEST_F(QuestPopupsTest, ClaimsReportTheirQuestsAndDisableWhatWasPressedUntilTheRebuild) {
    std::vector<std::string> log;
    // The log entry also records the sender: "one" only if the view passed is the quest popup
    // itself, "?" otherwise.
    popup->onGetReward = [&](UIView* v, QuestInfo q) { log.push_back((v == popup ? "one " : "? ") + std::to_string(q.m_quest.quest_id)); };
    popup->onGetRewardAll = [&](UIView*, std::vector<QuestInfo> qs) {
        std::string s = "all";
        for (int32_t id : Ids(qs)) s += " " + std::to_string(id);
        log.push_back(s);
    };
    std::string hint;
    engine::Vector3 hintAt;
    popup->onShowQuestHint = [&](const std::string& text, engine::Vector3 p) { hint = text; hintAt = p; };
    Open(Quests());

    // This raw pointer is valid only until RefreshList replaces the rows, so all checks on it come
    // before that call.
    QuestPanel* first = popup->dailyPanels()[0].get();
    // The callback here only logs and nobody rebuilds the list, so the button stays as the press
    // left it.
    TapObjectAndWait(first->btnGetReward->gameObject());
    EXPECT_FALSE(first->btnGetReward->IsInteractable()) << "stays disabled while the grant runs";
    TapObjectAndWait(first->btnQuestDetail->gameObject());
    EXPECT_EQ(hint, AppText::GetStr(*first->questInfo()->m_quest.info_key));
    // The hint points at the button: its centre in canvas space, where the balloon is placed.
    auto* hintButton = first->btnQuestDetail->GetComponent<engine::ui::RectTransform>();
    EXPECT_EQ(hintAt, popup_looks::CanvasCentre(first->btnQuestDetail.get()));
    // Goes back from canvas to screen coordinates, which shows that the hint position is in canvas
    // space and inside the button's rectangle.
    EXPECT_TRUE(hintButton->ContainsScreenPoint(hintButton->rootCanvas()->CanvasToScreen({hintAt.x, hintAt.y})));

    // The lasting tab: its rows show, the view goes to the top, claim-all covers that tab only.
    TapObjectAndWait(TabAt(1)->gameObject());
    EXPECT_EQ(popup->selectQuestKind(), QuestPopup::QuestKind::Achievement);
    for (const auto& r : popup->dailyPanels()) EXPECT_FALSE(r->gameObject()->activeSelf());
    for (const auto& r : popup->achievementPanels()) EXPECT_TRUE(r->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(popup->scrQuest->content()->transform()->localPosition().y, 0.0f);
    TapAndWait(QP + "btnGetRewardAll");
    // Comparing the whole log proves one call per tap. 101 is missing from the second entry
    // because it belongs to the other tab, 202 and 203 because they are not claimable.
    EXPECT_EQ(log, (std::vector<std::string>{"one 101", "all 201 204"}));
    EXPECT_FALSE(popup->btnGetRewardAll->IsInteractable());
    EXPECT_FALSE(popup->achievementPanels()[0]->btnGetReward->IsInteractable());
    EXPECT_FALSE(popup->achievementPanels()[1]->btnGetReward->IsInteractable());

    // The presenter grants and rebuilds: the tab and the view stay, nothing left to claim there.
    std::vector<QuestInfo> after = Quests();
    // The claimed quests return as rewarded with today's time; everything else, 101 included, is
    // unchanged.
    after[5] = Quest(201, State::Rewarded, kNow, 10);
    after[8] = Quest(204, State::Rewarded, kNow, 200);
    // A copy of the handles, since the popup's own list is replaced by the refresh. A handle reads
    // false once its row is destroyed, and the frame below gives the destruction time to take
    // effect.
    const auto oldRows = popup->achievementPanels();
    popup->RefreshList(after);
    ui.Frames(1);
    for (const auto& r : oldRows) EXPECT_FALSE(r);
    EXPECT_EQ(popup->selectQuestKind(), QuestPopup::QuestKind::Achievement);
    // With 201 and 204 now taken, the quest in progress moves to the front and the three taken
    // ones follow by id.
    EXPECT_EQ(Ids(popup->achievementPanels()), (std::vector<int32_t>{202, 201, 203, 204}));
    for (const auto& r : popup->achievementPanels()) EXPECT_TRUE(r->gameObject()->activeSelf());
    for (const auto& r : popup->dailyPanels()) EXPECT_FALSE(r->gameObject()->activeSelf());
    EXPECT_FALSE(popup->btnGetRewardAll->IsInteractable()) << "nothing claimable on this tab";
    TapObjectAndWait(TabAt(0)->gameObject());
    EXPECT_TRUE(popup->btnGetRewardAll->IsInteractable()) << "quest 101 is still claimable on the daily tab";
}

TEST_F(QuestPopupsTest, OpeningWithoutAListShowsNoRowsOnTheDailyTab) {
    Open(Quests());
    // Leaving on the lasting tab before each hide makes the return to the daily tab visible at the
    // end: an opening resets the tab, unlike RefreshList, which keeps it.
    TapObjectAndWait(TabAt(1)->gameObject());
    popup->Hide();
    ui.Seconds(0.5);
    // This call passes a parent and a close callback but no value; the rows of the previous
    // opening must not survive it.
    popup->ShowModal(home, nullptr);
    ui.Seconds(0.5);
    EXPECT_TRUE(popup->dailyPanels().empty()) << "shown without a value";
    TapObjectAndWait(TabAt(1)->gameObject());
    popup->Hide();
    ui.Seconds(0.5);
    // An int is not a quest list, so it counts as no list and leaves both tabs empty.
    popup->ShowModal(home, 7, nullptr);
    ui.Seconds(0.5);
    EXPECT_TRUE(popup->dailyPanels().empty());
    EXPECT_TRUE(popup->achievementPanels().empty());
    EXPECT_EQ(popup->selectQuestKind(), QuestPopup::QuestKind::Daily);
    EXPECT_EQ(popup->tabQuestKind->SelectedTabIndex(), 0);
    EXPECT_FALSE(popup->btnGetRewardAll->IsInteractable());
    TapAndWait(QP + "btnClose");
    EXPECT_FALSE(home->IsLocked());
}

TEST_F(QuestPopupsTest, RewardPopupShowsOneIconPerQuestAndClosesToItsCallback) {
    auto* reward = Load<QuestGetRewardPopup>("Layouts/Popups/QuestGetRewardPopup");
    Open(Quests());
    int closed = 0;
    // Adds 1 only if the sender is the reward popup and its parent is already unlocked, otherwise
    // 100. A total of 1 therefore proves a single call at the right moment; a second call would
    // give at least 2.
    reward->ShowReward(popup, {Quest(101, State::Rewarded), Quest(106, State::Rewarded), Quest(104, State::Rewarded)},
                       [&](UIView* v) { closed += (v == reward && !popup->IsLocked()) ? 1 : 100; });
    ui.Seconds(0.5);
    EXPECT_TRUE(popup->IsLocked());
    ASSERT_EQ(reward->rewardPanels().size(), 3u);
    EXPECT_EQ(SpriteOf(reward->rewardPanels()[0]->icon()), "coin");
    EXPECT_EQ(reward->rewardPanels()[0]->txtCount->text(), "×100");
    EXPECT_EQ(SpriteOf(reward->rewardPanels()[1]->icon()), "gem");
    EXPECT_EQ(reward->txtMessage->text(), AppRes::ToText(Str::msg_get_quest));
    TapAndWait("Canvas/QuestGetRewardPopup/Panel/btnClose");
    EXPECT_EQ(closed, 1);

    // Copied before the next showing, which destroys these panels and builds new ones.
    const auto old = reward->rewardPanels();
    // A single quest can be passed without a list, and the callback may be null.
    reward->ShowReward(popup, Quest(204, State::Rewarded), nullptr);
    ui.Seconds(0.5);
    for (const auto& p : old) EXPECT_FALSE(p);
    ASSERT_EQ(reward->rewardPanels().size(), 1u);
    EXPECT_EQ(reward->rewardPanels()[0]->txtCount->text(), "×50");
    TapAndWait("Canvas/QuestGetRewardPopup/Panel/btnClose");
    EXPECT_FALSE(popup->IsLocked());
}

TEST_F(QuestPopupsTest, DetailPopupShowsTheQuestItWasGivenAndKeepsItForOtherValues) {
    auto* detail = Load<QuestDetailPopup>("Layouts/Popups/QuestDetailPopup");
    const DBMQuest q = DBModel::Instance().dbMQuestCache().Find(202).value();
    detail->ShowModal(home, std::optional<DBMQuest>(q), nullptr);
    ui.Seconds(0.5);
    EXPECT_EQ(detail->lblQuestName->text(), AppText::GetStrNoBreak(*q.name_key));
    EXPECT_EQ(detail->txtDetail->text(), AppText::GetStr(*q.info_key));
    TapAndWait("Canvas/QuestDetailPopup/Panel/btnClose");
    // A value of another type is ignored and the earlier quest stays, in contrast to the quest
    // popup, which empties its rows in that case.
    detail->ShowModal(home, 5, nullptr);
    ui.Seconds(0.5);
    EXPECT_EQ(detail->quest()->quest_id, 202);
    TapAndWait("Canvas/QuestDetailPopup/Panel/btnClose");
    EXPECT_FALSE(home->IsLocked());
}

TEST_F(QuestPopupsTest, TextsFollowTheLanguageFitAndArePicturedInFourLanguages) {
    auto* reward = Load<QuestGetRewardPopup>("Layouts/Popups/QuestGetRewardPopup");
    auto* detail = Load<QuestDetailPopup>("Layouts/Popups/QuestDetailPopup");
    const DBMQuest q = DBModel::Instance().dbMQuestCache().Find(223).value();
    for (Lang lang : kLanguages) {
        SetLanguage(lang);
        const std::string name = AppRes::LanguageName(lang);
        SCOPED_TRACE(name);
        // SetLanguage switches the text source, and this call tells the popup. The order matters,
        // as the popup reads its new texts while handling the call.
        popup->OnChangeLanguage(static_cast<int>(lang));
        Open(Quests());
        EXPECT_EQ(TabAt(0)->caption()->text(), AppRes::ToText(Str::daily_quest));
        EXPECT_EQ(TabAt(1)->caption()->text(), AppRes::ToText(Str::achievement_quest));
        EXPECT_EQ(popup->btnGetRewardAll->caption()->text(), AppRes::ToText(Str::do_getall));
        EXPECT_EQ(popup->dailyPanels()[0]->btnGetReward->caption()->text(), AppRes::ToText(Str::do_get));
        // Waiting keeps the picture from catching a half-filled gauge.
        ui.Seconds(0.6);  // the gauges count up
        ExpectTextsFit(popup->gameObject(), "quest daily " + name);
        Shot("quest_daily_" + name);
        TapObjectAndWait(TabAt(1)->gameObject());
        ui.Seconds(0.6);
        ExpectTextsFit(popup->gameObject(), "quest lasting " + name);
        Shot("quest_lasting_" + name);

        reward->OnChangeLanguage(static_cast<int>(lang));
        reward->ShowReward(popup, {Quest(101, State::Rewarded), Quest(210, State::Rewarded), Quest(220, State::Rewarded),
                                   Quest(204, State::Rewarded)}, nullptr);
        ui.Seconds(0.5);
        ExpectTextsFit(reward->gameObject(), "quest reward " + name);
        Shot("quest_reward_" + name);
        // The reward popup was opened over the quest popup, so it is hidden first. Both must be
        // gone before the detail popup opens over `home`.
        reward->Hide();
        popup->Hide();
        ui.Seconds(0.5);

        detail->ShowModal(home, std::optional<DBMQuest>(q), nullptr);
        ui.Seconds(0.5);
        ExpectTextsFit(detail->gameObject(), "quest detail " + name);
        Shot("quest_detail_" + name);
        detail->Hide();
        ui.Seconds(0.5);
    }
}
