/*
 * Fills one quest row and passes its taps on to callbacks. SetQuestInfo keeps a copy of the quest,
 * which the button listeners, the name and the claim-all step read later, and chooses between
 * gauge and claim button by the quest's state.
 */
#include "screens/popups/quests/quest_panel.h"

#include "screens/popups/common/popup_looks.h"
#include "shell/app_text.h"

void QuestPanel::DeclareFields(engine::FieldList& f) {
    UIAlphaPanel::DeclareFields(f);
    f.Add("txtQuestName", &QuestPanel::txtQuestName);
    f.Add("pnlReward", &QuestPanel::pnlReward);
    f.Add("btnGetReward", &QuestPanel::btnGetReward);
    f.Add("btnQuestDetail", &QuestPanel::btnQuestDetail);
    f.Add("pnlProgress", &QuestPanel::pnlProgress);
}

void QuestPanel::Start() { Bind(); }

void QuestPanel::Bind() {
    if (m_Bound) return;
    m_Bound = true;
    if (UISoundButton* b = btnGetReward.get()) b->onClick.AddListener([this](UIReactor*) {
        // Checked before the button is disabled, so a row without a handler or quest stays as it
        // was. Disabling before the callback keeps a second tap from claiming again.
        if (!onClickGetReward || !m_QuestInfo) return;
        popup_looks::SetUsable(btnGetReward.get(), false);
        btnGetReward->Redraw();
        onClickGetReward(*m_QuestInfo);
    });
    if (UISoundButton* b = btnQuestDetail.get()) b->onClick.AddListener([this](UIReactor*) {
        if (!m_QuestInfo || !onClickShowHint) return;
        onClickShowHint(AppText::GetStr(m_QuestInfo->m_quest.info_key.value_or("")), popup_looks::CanvasCentre(btnQuestDetail.get()));
    });
}

// A count of 3 stored on an earlier day gives 0 for a daily quest but 3 for any other; a quest
// without a stored row gives 0.
int32_t QuestPanel::ProgressOf(const QuestInfo& quest) {
    if (!quest.t_quest) return 0;
    if (quest.t_quest->IsToday() || !quest.m_quest.IsDailyQuest()) return quest.t_quest->count;
    return 0;
}

void QuestPanel::SetQuestInfo(const QuestInfo& questInfo, OnGetReward onGetReward, OnShowHint onShowHint) {
    Bind();
    m_QuestInfo = questInfo;
    SetName();
    if (RewardPanel* reward = pnlReward.get()) reward->SetReward(questInfo.m_quest.ToRewardInfo(), true, false);
    if (UISoundButton* b = btnGetReward.get()) b->SetEnabled(true);
    if (UISoundButton* b = btnQuestDetail.get()) b->SetEnabled(true);
    onClickGetReward = std::move(onGetReward);
    onClickShowHint = std::move(onShowHint);

    // Unachieved shows the gauge and no button, Achieved shows a usable button, and any other
    // state shows a disabled button. The gauge gets its values just when it is visible.
    const DBTQuest::AchieveState state = questInfo.achieveStateNow();
    if (UISoundButton* b = btnGetReward.get()) {
        b->gameObject()->SetActive(state != DBTQuest::AchieveState::None);
        popup_looks::SetUsable(b, state == DBTQuest::AchieveState::Achieved);
    }
    if (GaugePanel* gauge = pnlProgress.get()) {
        const bool showGauge = state == DBTQuest::AchieveState::None;
        gauge->IsVisible(showGauge);
        if (showGauge) gauge->SetValueMax(ProgressOf(questInfo), questInfo.m_quest.cond_count, false);
    }
}

void QuestPanel::SetGetRewardAllState() {
    // Other rows need no change: their button is already hidden or disabled by SetQuestInfo.
    if (!m_QuestInfo || !m_QuestInfo->CanGetReward()) return;
    if (UISoundButton* b = btnGetReward.get()) {
        popup_looks::SetUsable(b, false);
        b->Redraw();
    }
}

void QuestPanel::SetName() {
    // The popup's template row receives language changes without ever being given a quest, so this
    // check is needed.
    if (!m_QuestInfo) return;
    if (engine::ui::Text* t = txtQuestName.get()) t->SetText(AppText::GetStrNoBreak(m_QuestInfo->m_quest.name_key.value_or("")));
}

void QuestPanel::OnChangeLanguage(int) {
    popup_looks::SetCaption(btnGetReward.get(), AppRes::Str::do_get);
    SetName();
}

ENGINE_REGISTER_COMPONENT(QuestPanel);
