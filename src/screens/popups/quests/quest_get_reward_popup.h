#pragma once
// Shows what was just claimed on the quest popup: one reward icon per claimed quest and the
// "received" message. Its close button is its only way out.
#include <functional>
#include <vector>

#include "engine/ui/text.h"
#include "models/quest_model.h"
#include "screens/popups/rewards/reward_panel.h"
#include "shell/ui/ui_base_popup.h"
#include "shell/ui/ui_lockable_widgets.h"
#include "shell/ui/ui_sound_button.h"

class QuestGetRewardPopup : public UIBasePopup {
public:
    engine::Handle<UISoundButton> btnClose;
    engine::Handle<RewardPanel> pnlRewardBase;
    engine::Handle<UIScrollRect> scrRewards;
    engine::Handle<engine::ui::Text> txtMessage;

    static void DeclareFields(engine::FieldList& f);

    // Shows the rewards of `quests` (or of one quest) modally over `parent`; `close` receives the
    // popup once it has hidden.
    void ShowReward(UIView* parent, const std::vector<QuestInfo>& quests, OnViewEvent close);
    void ShowReward(UIView* parent, const QuestInfo& quest, OnViewEvent close);

    const std::vector<engine::Handle<RewardPanel>>& rewardPanels() const { return m_RewardPanelList; }

    void Start() override;
    void OnChangeLanguage(int lang) override;

protected:
    void OnPrepare(const std::any& param, const std::type_info& type) override;

private:
    void Bind();

    std::vector<engine::Handle<RewardPanel>> m_RewardPanelList;
    bool m_Bound = false;
};
