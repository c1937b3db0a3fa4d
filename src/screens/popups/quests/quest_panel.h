#pragma once
// One quest row of the quest popup: its name, reward, progress gauge while unachieved, a claim
// button once achieved (disabled once taken) and a detail button that asks for the quest's hint.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/vector_math.h"
#include "engine/ui/text.h"
#include "models/quest_model.h"
#include "screens/popups/rewards/reward_panel.h"
#include "shell/ui/counting_panel.h"
#include "shell/ui/i_locale.h"
#include "shell/ui/ui_panel.h"
#include "shell/ui/ui_sound_button.h"

class QuestPanel : public UIAlphaPanel, public ILocale {
public:
    using OnGetReward = std::function<void(const QuestInfo&)>;
    using OnShowHint = std::function<void(const std::string&, engine::Vector3)>;

    engine::Handle<engine::ui::Text> txtQuestName;
    engine::Handle<RewardPanel> pnlReward;
    engine::Handle<UISoundButton> btnGetReward;
    engine::Handle<UISoundButton> btnQuestDetail;
    engine::Handle<GaugePanel> pnlProgress;

    OnGetReward onClickGetReward;
    OnShowHint onClickShowHint;

    static void DeclareFields(engine::FieldList& f);

    void SetQuestInfo(const QuestInfo& questInfo, OnGetReward onGetReward, OnShowHint onShowHint);
    // Claim-all was pressed: a claimable row's claim button stops reacting.
    void SetGetRewardAllState();

    const std::optional<QuestInfo>& questInfo() const { return m_QuestInfo; }
    // The progress the gauge counts to: the stored count, except a daily row of another day (0).
    static int32_t ProgressOf(const QuestInfo& quest);

    void Start() override;
    void OnChangeLanguage(int lang) override;

private:
    void Bind();
    void SetName();

    std::optional<QuestInfo> m_QuestInfo;
    bool m_Bound = false;
};
