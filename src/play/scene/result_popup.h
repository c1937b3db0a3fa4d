#pragma once
// The result of a stage or a run: the stage's pick-ups as reward panels (or a no-treasures
// note), its coins, and after a stage clear the stage and area times with the offer to double
// the rewards for an advertisement. OK closes with None, the advertisement button with AdPlay.
// A stage clear also plays the popup's effects, one after another 0.2 s apart.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "datastore/dbm_area.h"
#include "datastore/reward_info.h"
#include "engine/core/routine.h"
#include "engine/ui/graphic.h"
#include "play/scene/result_effect.h"
#include "engine/ui/text.h"
#include "screens/popups/rewards/reward_panel.h"
#include "shell/ui/ui_base_popup.h"
#include "shell/ui/ui_lockable_widgets.h"
#include "shell/ui/ui_panel.h"
#include "shell/ui/ui_sound_button.h"

class ResultPopup : public UIBasePopup {
public:
    enum class DoneAction : int32_t { None = 0, AdPlay = 1 };

    struct ResultInfo {
        std::vector<RewardInfo> rewards;
        int32_t coin = 0;
        double stageTime = 0.0;
        double areaTime = 0.0;
        std::optional<DBMArea> area;
        int32_t stageNo = 0;
    };

    engine::Handle<engine::ui::Text> lblMessage;
    engine::Handle<UIScrollRect> scrTreasure;
    engine::Handle<RewardPanel> pnlRewardBase;
    engine::Handle<engine::ui::Text> lblNoTreasure;
    engine::Handle<engine::ui::Text> txtCoin;
    engine::Handle<UISoundButton> btnOk;
    engine::Handle<UISoundButton> btnAdPlay;
    engine::Handle<engine::ui::Text> lblMsgAdUse;
    engine::Handle<engine::ui::Image> imgBadgeCoin;
    engine::Handle<engine::ui::Text> lblAreaStage;
    engine::Handle<engine::ui::Text> txtCapStageTime;
    engine::Handle<engine::ui::Text> txtCapAreaTime;
    engine::Handle<engine::ui::Text> txtStageTime;
    engine::Handle<engine::ui::Text> txtAreaTime;
    engine::Handle<UIAlphaPanel> pnlTimeResult;
    std::vector<engine::Handle<ResultEffect>> m_Effects;  // may be empty
    DoneAction doneAction = DoneAction::None;
    static constexpr float DelayEffect = 0.2f;

    using OnDone = std::function<void(DoneAction)>;

    static void DeclareFields(engine::FieldList& f);

    // Fills and shows the popup modally over `parent`. Without a stage time no times and no
    // advertisement offer are shown, whatever `canShowBtnAdPlay` says.
    void ShowResult(UIView* parent, const ResultInfo& info, OnDone onClose, bool canShowBtnAdPlay);
    // As ShowResult, and remembers `info` for the share comment.
    void ShowClearResult(UIView* parent, const ResultInfo& info, OnDone onClose, bool canShowBtnAdPlay);
    // A line break, the short area caption, a line break, the stage-time caption and "[time]";
    // empty without a remembered clear result with a stage time.
    std::string FormatClearTimeComment() const;
    // The clear-time text of `seconds` (minutes, seconds, milliseconds).
    static std::string FormatClearTime(double seconds);

    const std::vector<engine::Handle<RewardPanel>>& rewardPanels() const { return m_RewardPanelList; }
    // Deactivates and stops every effect.
    void StopAllEffects();

    void Start() override;
    void OnChangeLanguage(int lang) override;

private:
    void Bind();
    engine::Routine PlayEffects();

    std::vector<engine::Handle<RewardPanel>> m_RewardPanelList;
    std::optional<ResultInfo> m_ResultInfo;
    bool m_Bound = false;
    engine::RoutineHandle m_EffectsRoutine;
};
