#pragma once
// The result of a loot box draw: an animated chest opens, a few coins burst out of it and the
// drawn reward rises into view with its name and description (equipment only); then the close
// button appears. The popup only shows; the reward was granted and paid for before it opens.
#include <functional>
#include <vector>

#include "datastore/reward_info.h"
#include "engine/animation/animator.h"
#include "engine/core/vector_math.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "screens/popups/rewards/reward_panel.h"
#include "shell/ui/ui_base_popup.h"
#include "shell/ui/ui_panel.h"
#include "shell/ui/ui_sound_button.h"

// The chest object: its animator answers the triggers "ToIdle" and "ToOpen"
// (assets/Animations/loot_box_chest.json).
class LootBoxChest : public engine::Component {
public:
    static constexpr int TriggerIdle = engine::Animator::StringToHash("ToIdle");
    static constexpr int TriggerOpen = engine::Animator::StringToHash("ToOpen");

    void ToIdle() { ChangeState(TriggerIdle); }
    void ToOpen() { ChangeState(TriggerOpen); }
    int LastTrigger() const { return m_LastTrigger; }

private:
    void ChangeState(int trigger);
    engine::Animator* animator();

    engine::Handle<engine::Animator> m_Animator;
    int m_LastTrigger = TriggerIdle;
};

class LootBoxRewardPanel : public UIPanel {
public:
    engine::Handle<engine::ui::Text> txtName;
    engine::Handle<engine::ui::Text> txtInfo;
    static void DeclareFields(engine::FieldList& f);
    void SetTexts(const std::string& name, const std::string& info);
};

class LootBoxPopup : public UIBasePopup {
public:
    static constexpr float TimeStart = 0.8f;
    static constexpr float TimeOpenBox = 0.9f;
    static constexpr float TimeResultShow = 1.0f;
    // How long the coins take to fly out of the opened chest and fade.
    static constexpr float TimeCoinBurst = 0.7f;

    engine::Handle<UISoundButton> btnClose;
    engine::Handle<RewardPanel> pnlReward;
    engine::Handle<LootBoxRewardPanel> pnlRewardInfo;
    engine::Handle<UIAlphaPanel> pnlResult;
    engine::Handle<LootBoxChest> m_lootBoxChest;
    // Coins that burst out of the chest as it opens (any number; each flies to where the layout
    // puts it, starting from the chest's centre).
    std::vector<engine::Handle<engine::ui::Image>> imgCoins;

    engine::Vector3 m_PosRewardFrom{0, -100, 0};
    engine::Vector3 m_PosRewardTo{0, 200, 0};

    static void DeclareFields(engine::FieldList& f);

    void ShowDrawResult(UIView* parent, const RewardInfo& reward, std::function<void()> onClose);
    LootBoxChest* lootBoxChest() const { return m_lootBoxChest.get(); }
    const RewardInfo& reward() const { return m_Reward; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

protected:
    void OnPrepare() override;
    void OnEndShowTransition() override;

private:
    void Bind();
    void BurstCoins();

    RewardInfo m_Reward;
    std::vector<engine::Vector3> m_CoinTargets;
    engine::Sequence m_Seq;
    bool m_Bound = false;
};
