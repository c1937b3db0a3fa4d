// The popups of a run, loaded from the game's layouts: the result with its rewards, times and
// doubling offer; the continue offers; the retire question; the tutorial question; the skill
// choice with fewer skills than buttons. Pictures of each in every language, texts not cut off.
#include <gtest/gtest.h>

#include "datastore/db_model.h"
#include "engine/core/time.h"
#include "play/scene/play_confirm_popups.h"
#include "play/scene/result_popup.h"
#include "play/scene/skill_popup.h"
#include "screens/outgame_test_support.h"

namespace {

using outgame::Lang;

DBMArea Area() {
    DBMArea a;
    a.area_id = 2;
    a.name_key = "m_area_2";
    a.stage_max = 5;
    return a;
}

RewardInfo Item(int32_t id, int32_t count) {
    RewardInfo r;
    r.item_id = id;
    r.item_count = count;
    return r;
}

class PlayPopupsTest : public outgame::OutgameFixture {
public:
    std::string LangName(Lang lang) { return std::to_string(static_cast<int>(lang)); }
    template <class T>
    void EachLanguage(T* popup, const std::string& name, const std::function<void()>& show,
                      const std::vector<std::string>& mayBeEmpty = {"txtCount"}) {
        for (Lang lang : outgame::kLanguages) {
            SetLanguage(lang);
            popup->OnChangeLanguage(static_cast<int>(lang));
            show();
            ui.Seconds(0.5);
            ExpectTextsFit(popup->gameObject(), name + " " + LangName(lang), mayBeEmpty);
            Shot(name + "_" + LangName(lang));
            popup->Hide();
            ui.Seconds(0.5);
        }
    }
    std::vector<DBMSkill> Skills(int n) {
        std::vector<DBMSkill> out;
        for (int id = 1; static_cast<int>(out.size()) < n && id < 100; ++id)
            if (auto s = DBModel::Instance().dbMSkillCache().Find(id)) out.push_back(*s);
        return out;
    }
};

}  // namespace

TEST_F(PlayPopupsTest, ResultShowsRewardsTimesAndTheOffer) {
    auto* popup = Load<ResultPopup>("Layouts/Play/ResultPopup");
    ASSERT_NE(popup, nullptr);
    std::vector<ResultPopup::DoneAction> done;
    auto onClose = [&](ResultPopup::DoneAction a) { done.push_back(a); };

    // Retire road: nothing found, no times, no offer whatever the caller asked.
    ResultPopup::ResultInfo retire;
    retire.coin = 0;
    retire.area = Area();
    retire.stageNo = 2;
    popup->ShowResult(home, retire, onClose, true);
    ui.Seconds(0.5);
    EXPECT_TRUE(popup->lblNoTreasure->gameObject()->activeSelf());
    EXPECT_TRUE(popup->rewardPanels().empty());
    EXPECT_FALSE(popup->pnlTimeResult->IsVisible());
    EXPECT_FALSE(popup->btnAdPlay->gameObject()->activeSelf());
    EXPECT_EQ(popup->FormatClearTimeComment(), "") << "no clear result remembered";
    TapAndWait("Canvas/ResultPopup/Panel/btnOk");
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0], ResultPopup::DoneAction::None);

    // Clear: two rewards, then a second result with one replaces them.
    SetLanguage(Lang::English);
    ResultPopup::ResultInfo clear{{Item(1, 3), Item(2, 1)}, 12345, 75.25, 200.5, Area(), 2};
    popup->ShowClearResult(home, clear, onClose, true);
    ui.Seconds(0.5);
    EXPECT_EQ(popup->rewardPanels().size(), 2u);
    EXPECT_EQ(popup->txtCoin->text(), "12,345");
    EXPECT_EQ(popup->txtStageTime->text(), "01:15.250");
    EXPECT_EQ(popup->txtAreaTime->text(), "03:20.500");
    EXPECT_TRUE(popup->btnAdPlay->gameObject()->activeSelf());
    EXPECT_TRUE(popup->imgBadgeCoin->gameObject()->activeSelf());
    EXPECT_EQ(popup->FormatClearTimeComment(), "\nFlower Hills 2/5\nStage time[01:15.250]");
    TapAndWait("Canvas/ResultPopup/Panel/btnAdPlay");
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[1], ResultPopup::DoneAction::AdPlay);

    clear.rewards = {Item(1, 1)};
    popup->ShowClearResult(home, clear, onClose, false);
    ui.Seconds(0.5);
    EXPECT_EQ(popup->rewardPanels().size(), 1u) << "the first result's panels are gone";
    EXPECT_FALSE(popup->btnAdPlay->gameObject()->activeSelf());
    popup->Hide();
    ui.Seconds(0.5);

    ResultPopup::ResultInfo many{{Item(1, 3), Item(2, 1), Item(3, 2), Item(1, 9), Item(2, 4)}, 987, 75.25, 3600.0,
                                 Area(), 4};
    EachLanguage(popup, "result_popup", [&] { popup->ShowClearResult(home, many, nullptr, true); });
    EachLanguage(popup, "result_popup_retire", [&] { popup->ShowResult(home, retire, nullptr, true); });
}

TEST_F(PlayPopupsTest, AClearPlaysTheEffectsOneAfterAnotherAndARetireNone) {
    auto* popup = Load<ResultPopup>("Layouts/Play/ResultPopup");
    ASSERT_NE(popup, nullptr);
    ResultPopup::ResultInfo retire;
    retire.area = Area();
    retire.stageNo = 2;
    popup->ShowResult(home, retire, nullptr, false);
    ui.Seconds(0.1);
    ASSERT_EQ(popup->m_Effects.size(), 3u) << "the layout's three bursts";
    auto playing = [&] {
        std::vector<bool> out;
        for (auto& e : popup->m_Effects) out.push_back(e && e->gameObject()->activeInHierarchy() && e->IsPlaying());
        return out;
    };
    EXPECT_EQ(playing(), (std::vector<bool>{false, false, false})) << "a retire plays nothing";
    popup->Hide();
    ui.Seconds(0.5);

    // The game is stopped while a result shows: the bursts run on real time.
    engine::Time::SetTimeScale(0.0f);
    ResultPopup::ResultInfo clear{{Item(1, 3)}, 120, 75.25, 200.5, Area(), 2};
    popup->ShowClearResult(home, clear, nullptr, true);
    EXPECT_EQ(playing(), (std::vector<bool>{true, false, false})) << "the first at once";
    ui.Seconds(0.22);
    EXPECT_EQ(playing(), (std::vector<bool>{true, true, false}));
    ui.Seconds(0.22);
    EXPECT_EQ(playing(), (std::vector<bool>{true, true, true}));
    Shot("result_popup_effects");
    // The pieces fly out and fade.
    ResultEffect* first = popup->m_Effects[0].get();
    EXPECT_GT(first->elapsed(), 0.4f);
    ui.Seconds(1.0);
    EXPECT_EQ(playing(), (std::vector<bool>{false, false, false})) << "each burst ends by itself";

    // A result shown while the bursts run stops them.
    popup->Hide();
    ui.Seconds(0.5);
    popup->ShowClearResult(home, clear, nullptr, true);
    ui.Seconds(0.1);
    popup->ShowResult(home, retire, nullptr, false);
    EXPECT_EQ(playing(), (std::vector<bool>{false, false, false}));
    ui.Seconds(0.5);
    EXPECT_EQ(playing(), (std::vector<bool>{false, false, false})) << "the stopped sequence starts no more";
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(PlayPopupsTest, ContinueOffersKeepTheirMessageAcrossLanguages) {
    auto* popup = Load<ContinuePopup>("Layouts/Play/ContinuePopup");
    ASSERT_NE(popup, nullptr);
    std::vector<ContinuePopup::DoneAction> done;
    SetLanguage(Lang::English);
    popup->ShowGemContinue(home, 30, [&](ContinuePopup::DoneAction a) { done.push_back(a); });
    ui.Seconds(0.5);
    EXPECT_EQ(popup->btnGemUse->caption()->text(), "×30");
    EXPECT_FALSE(popup->btnAdPlay->gameObject()->activeSelf());
    SetLanguage(Lang::Japanese);
    popup->OnChangeLanguage(static_cast<int>(Lang::Japanese));
    EXPECT_EQ(popup->lblMessage->text(), AppRes::ToText(AppRes::Str::msg_continue_gem));
    EXPECT_EQ(popup->btnGemUse->caption()->text(), "×30");
    TapAndWait("Canvas/ContinuePopup/Panel/btnGemUse");
    popup->ShowAdContinue(home, [&](ContinuePopup::DoneAction a) { done.push_back(a); });
    ui.Seconds(0.5);
    popup->OnChangeLanguage(static_cast<int>(Lang::Japanese));
    EXPECT_EQ(popup->lblMessage->text(), AppRes::ToText(AppRes::Str::msg_continue_ad));
    EXPECT_FALSE(popup->btnGemUse->gameObject()->activeSelf());
    TapAndWait("Canvas/ContinuePopup/Panel/btnClose");
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[0], ContinuePopup::DoneAction::Decide);
    EXPECT_EQ(done[1], ContinuePopup::DoneAction::None);

    EachLanguage(popup, "continue_ad", [&] { popup->ShowAdContinue(home, nullptr); }, {"lblHint"});
    EachLanguage(popup, "continue_gem", [&] { popup->ShowGemContinue(home, 30, nullptr); }, {"lblHint"});
}

TEST_F(PlayPopupsTest, RetireAndTutorialQuestionsReportTheirChoice) {
    auto* retire = Load<RetireConfirmPopup>("Layouts/Play/RetireConfirmPopup");
    auto* tutorial = Load<TutorialConfirmPopup>("Layouts/Play/TutorialConfirmPopup");
    ASSERT_NE(retire, nullptr);
    ASSERT_NE(tutorial, nullptr);
    struct Case {
        const char* button;
        RetireConfirmPopup::DoneAction expected;
    };
    for (const Case& c : {Case{"btnRetire", RetireConfirmPopup::DoneAction::Retire},
                          Case{"btnSuspend", RetireConfirmPopup::DoneAction::Suspend},
                          Case{"btnClose", RetireConfirmPopup::DoneAction::None}}) {
        std::optional<RetireConfirmPopup::DoneAction> got;
        retire->ShowConfirm(home, [&](RetireConfirmPopup::DoneAction a) { got = a; });
        ui.Seconds(0.5);
        EXPECT_TRUE(home->IsLocked()) << "modal over its parent";
        TapAndWait(std::string("Canvas/RetireConfirmPopup/Panel/") + c.button);
        ASSERT_TRUE(got.has_value()) << c.button;
        EXPECT_EQ(*got, c.expected) << c.button;
        EXPECT_FALSE(home->IsLocked());
    }
    std::optional<TutorialConfirmPopup::DoneAction> got;
    tutorial->ShowConfirm(home, "msg_choose_skill", [&](TutorialConfirmPopup::DoneAction a) { got = a; });
    ui.Seconds(0.5);
    TapAndWait("Canvas/TutorialConfirmPopup/Panel/btnSkip");
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, TutorialConfirmPopup::DoneAction::Skip);

    EachLanguage(retire, "retire_confirm", [&] { retire->ShowConfirm(home, nullptr); });
    EachLanguage(tutorial, "tutorial_confirm",
                 [&] { tutorial->ShowConfirm(home, "msg_suspend_play", nullptr); });
}

TEST_F(PlayPopupsTest, SkillChoiceShowsWhatThereIs) {
    auto* popup = Load<SkillPopup>("Layouts/Play/SkillPopup");
    ASSERT_NE(popup, nullptr);
    SetLanguage(Lang::English);

    // Five offered: three shown, all different, one of them chosen.
    const std::vector<DBMSkill> five = Skills(5);
    ASSERT_EQ(five.size(), 5u);
    std::optional<DBMSkill> chosen;
    bool closed = false;
    popup->ShowSkillSelect(home, five, [&](std::optional<DBMSkill> s) {
        closed = true;
        chosen = s;
    });
    ui.Seconds(0.5);
    ASSERT_TRUE(popup->m_Skill1 && popup->m_Skill2 && popup->m_Skill3);
    EXPECT_NE(popup->m_Skill1->skill_id, popup->m_Skill2->skill_id);
    EXPECT_NE(popup->m_Skill2->skill_id, popup->m_Skill3->skill_id);
    const int32_t second = popup->m_Skill2->skill_id;
    // The information toggles off and back on without closing.
    ASSERT_TRUE(popup->btnSkillInfo);
    TapAndWait("Canvas/SkillPopup/Panel/btnSkillInfo");
    EXPECT_FALSE(popup->IsVisibleInfo);
    EXPECT_FALSE(popup->pnlSkillInfoCenter->IsVisible());
    TapAndWait("Canvas/SkillPopup/Panel/btnSkillInfo");
    EXPECT_TRUE(popup->IsVisibleInfo);
    EXPECT_TRUE(popup->pnlSkillInfoCenter->IsVisible());
    EXPECT_FALSE(closed);
    TapAndWait("Canvas/SkillPopup/Panel/btnSkill2");
    ASSERT_TRUE(closed);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->skill_id, second);

    // Two offered: two buttons, the third slot empty and hidden.
    closed = false;
    popup->ShowSkillSelect(home, Skills(2), [&](std::optional<DBMSkill> s) {
        closed = true;
        chosen = s;
    });
    ui.Seconds(0.5);
    EXPECT_TRUE(popup->btnSkill1->gameObject()->activeSelf());
    EXPECT_TRUE(popup->btnSkill2->gameObject()->activeSelf());
    EXPECT_FALSE(popup->btnSkill3->gameObject()->activeSelf());
    EXPECT_FALSE(popup->m_Skill3.has_value());
    EXPECT_FALSE(popup->pnlSkillInfoRight->IsVisible());
    TapAndWait("Canvas/SkillPopup/Panel/btnSkill1");
    EXPECT_TRUE(closed);
    EXPECT_TRUE(chosen.has_value());

    // None offered: the popup does not open, the caller hears no skill at once.
    closed = false;
    popup->ShowSkillSelect(home, {}, [&](std::optional<DBMSkill> s) {
        closed = true;
        chosen = s;
    });
    EXPECT_TRUE(closed);
    EXPECT_FALSE(chosen.has_value());
    EXPECT_FALSE(popup->IsVisible());
    EXPECT_FALSE(home->IsLocked());

    EachLanguage(popup, "skill_popup", [&] { popup->ShowSkillSelect(home, five, nullptr); });
}
