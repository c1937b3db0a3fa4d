/*
 * Lists the rewards of claimed quests as copies of a template panel. ShowReward passes the quests
 * through ShowModal as its parameter, and preparation rebuilds the rows from it, scrolls to the
 * top and sets the texts.
 */
#include "screens/popups/quests/quest_get_reward_popup.h"

#include "screens/popups/common/popup_looks.h"
#include "screens/popups/common/template_rows.h"
#include "shell/ui/common_panels.h"

void QuestGetRewardPopup::DeclareFields(engine::FieldList& f) {
    UIBasePopup::DeclareFields(f);
    f.Add("btnClose", &QuestGetRewardPopup::btnClose);
    f.Add("pnlRewardBase", &QuestGetRewardPopup::pnlRewardBase);
    f.Add("scrRewards", &QuestGetRewardPopup::scrRewards);
    f.Add("txtMessage", &QuestGetRewardPopup::txtMessage);
}

void QuestGetRewardPopup::Start() { Bind(); }

// Called from every entry point, since a showing may come before Start; the flag makes the
// listener and the hiding of the template happen once.
void QuestGetRewardPopup::Bind() {
    if (m_Bound) return;
    m_Bound = true;
    if (UISoundButton* b = btnClose.get()) b->onClick.AddListener([this](UIReactor*) { Hide(); });
    template_rows::HideTemplate(pnlRewardBase.get());
}

void QuestGetRewardPopup::ShowReward(UIView* parent, const std::vector<QuestInfo>& quests, OnViewEvent close) {
    Bind();
    ShowModal(parent, quests, std::move(close));
}

void QuestGetRewardPopup::ShowReward(UIView* parent, const QuestInfo& quest, OnViewEvent close) {
    // Wrapped in a vector because OnPrepare builds rows for that exact parameter type and no
    // other.
    ShowReward(parent, std::vector<QuestInfo>{quest}, std::move(close));
}

void QuestGetRewardPopup::OnPrepare(const std::any& param, const std::type_info& type) {
    Bind();
    // Old rows go first, so a second showing does not add to the first; a parameter of another
    // type leaves the list empty.
    template_rows::DestroyRows(m_RewardPanelList);
    if (type == typeid(std::vector<QuestInfo>)) {
        RewardPanel* base = pnlRewardBase.get();
        for (const QuestInfo& quest : std::any_cast<const std::vector<QuestInfo>&>(param)) {
            if (!base) break;
            // Stacked by the layout group: no need to move each copy to the template's place.
            RewardPanel* panel = engine::Instantiate(*base, base->transform()->parent());
            panel->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
            panel->SetReward(quest.m_quest.ToRewardInfo(), true, false);
            // The template was hidden in Bind, so its copy is switched on here, once its reward is
            // set.
            panel->gameObject()->SetActive(true);
            m_RewardPanelList.emplace_back(panel);
        }
    }
    ScrollRectExtensions::ToScrollTop(scrRewards.get());
    OnChangeLanguage(0);
}

void QuestGetRewardPopup::OnChangeLanguage(int) {
    popup_looks::SetLabel(txtMessage.get(), AppRes::Str::msg_get_quest);
    popup_looks::SetCaption(btnClose.get(), AppRes::Str::ok);
}

ENGINE_REGISTER_COMPONENT(QuestGetRewardPopup);
