#pragma once
// The two popups of a time bonus. TimeBonusPopup shows a reward just obtained (home screen and
// play scene); TimeBonusAdConfirmPopup shows a home bonus already granted and offers the same
// reward once more for a rewarded advertisement (Decide = watch). Neither grants anything: the
// caller has granted, and grants again after a watched advertisement.
#include <functional>
#include <vector>

#include "datastore/dbm_time_bonus.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "screens/popups/rewards/reward_panel.h"
#include "shell/ui/ui_base_popup.h"
#include "shell/ui/ui_sound_button.h"

class TimeBonusPopup : public UIBasePopup {
public:
    engine::Handle<UISoundButton> btnClose;
    engine::Handle<RewardPanel> pnlReward;
    engine::Handle<engine::ui::Text> txtMessage;
    // Decorative stars that twinkle while the popup shows (any number, may be none).
    std::vector<engine::Handle<engine::ui::Image>> imgStars;

    // How long one twinkle (grow and shrink back) of a star takes, on real time.
    static constexpr float TimeTwinkle = 0.8f;

    static void DeclareFields(engine::FieldList& f);

    // Shows the reward modally over `parent`; `onClose` runs once the popup has hidden.
    void ShowTimeBonus(UIView* parent, const DBMTimeBonusReward& bonusReward, std::function<void()> onClose);

    void Start() override;
    void OnChangeLanguage(int lang) override;

protected:
    void OnEndShowTransition() override;

private:
    void Bind();
    bool m_Bound = false;
    std::vector<engine::Tween> m_Twinkles;
};

class TimeBonusAdConfirmPopup : public UIBasePopup {
public:
    enum class DoneAction : int32_t { None = 0, Decide = 1 };
    using OnClose = std::function<void(TimeBonusAdConfirmPopup*, DoneAction)>;

    engine::Handle<UISoundButton> btnClose;
    engine::Handle<UISoundButton> btnAdPlay;
    engine::Handle<RewardPanel> pnlReward;      // the reward obtained
    engine::Handle<engine::ui::Text> lblMsgAdUse;
    engine::Handle<engine::ui::Text> lblMsgObtained;
    engine::Handle<RewardPanel> pnlRewardPlus;  // the reward the advertisement adds
    DoneAction doneAction = DoneAction::None;

    static void DeclareFields(engine::FieldList& f);

    void ShowAdReward(UIView* parent, const DBMTimeBonusReward& bonusReward, OnClose onClose);

    void Start() override;
    void OnChangeLanguage(int lang) override;

private:
    void Bind();
    bool m_Bound = false;
};
