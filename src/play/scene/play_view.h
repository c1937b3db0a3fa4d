#pragma once
// The play scene's full-screen view: the head-up display over the running stage (life and
// experience gauges with the level, coin and chest counters, boss gauge, the run's skill icons,
// the minimap frame, the arrow toward the exit, the touch guide and the tutorial hint panel) and
// the pause menu that rotates in when the pause button is released. It reports the player's
// choices through its events and is filled by the presenter through its setters; each setter
// does nothing for a widget the layout left out.
#include <cstdint>
#include <optional>
#include <string>

#include "datastore/dbm_area.h"
#include "datastore/save_data.h"
#include "engine/core/transform.h"
#include "engine/core/vector_math.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "play/player_action.h"
#include "shell/ui/chest_panel.h"
#include "shell/ui/common_panels.h"
#include "shell/ui/counting_panel.h"
#include "shell/ui/ui_base_view.h"
#include "shell/ui/ui_panel.h"
#include "shell/ui/ui_sound_button.h"

class TutorialPanel;
class TutorialEvent;

class PlayView : public UIBaseView {
public:
    static constexpr const char* FormatStageCaption = "- {0} - ";
    static constexpr const char* FormatStages = "{0} {1}/{2}";
    static constexpr const char* LvFormat = "Lv.{0}";
    // Within this distance (world units) of the exit the arrow is hidden.
    static constexpr float DistNaveOn = 2.0f;
    static inline const engine::Vector3 Right90{0.0f, 0.0f, 90.0f};
    // Seconds the menu takes to rotate in or out (real time).
    static constexpr float TimeMenuRotate = 0.4f;

    engine::Handle<UISoundButton> btnPause;
    engine::Handle<engine::Transform> tfMenu;
    engine::Handle<engine::ui::Text> txtPause;
    engine::Handle<engine::ui::Text> txtAreaStage;
    engine::Handle<UISoundButton> btnShare;
    engine::Handle<UISoundButton> btnConfig;
    engine::Handle<UISoundButton> btnHelp;
    engine::Handle<UISoundButton> btnExit;
    engine::Handle<UISoundButton> btnBack;
    engine::Handle<UISoundButton> btnDebug;
    engine::Handle<engine::Transform> guide;
    engine::Handle<GuidePanel> pnlGuideJump;
    engine::Handle<GuidePanel> pnlGuideTurn;
    engine::Handle<GuidePanel> pnlGuideWallJump;
    engine::Handle<GuidePanel> pnlGuideDown;
    engine::Handle<GuidePanel> pnlGuideRoll;
    engine::Handle<GuidePanel> pnlGuideDownFlip;
    engine::Handle<engine::Transform> guideMouse;
    engine::Handle<engine::Transform> guidePhone;
    engine::Handle<engine::Transform> guideNavi;
    engine::Handle<TutorialPanel> pnlTutorial;
    engine::Handle<GaugePanel> pnlPlayerLife;
    engine::Handle<GaugePanel> pnlPlayerExp;
    engine::Handle<engine::ui::Text> txtLv;
    engine::Handle<GaugePanel> pnlBossLife;
    engine::Handle<ChestPanel> pnlChest;
    engine::Handle<CountingPanel> pnlCoins;
    engine::Handle<UIPanel> pnlSkills;
    engine::Handle<engine::ui::Image> imgSkillBase;
    engine::Handle<UIPanel> pnlMinimap;

    OnViewEvent onPauseEnter;
    OnViewEvent onPauseExit;
    OnViewEvent onShowConfig;
    OnViewEvent onShowHelp;
    OnViewEvent onExit;
    OnViewEvent onShare;

    static void DeclareFields(engine::FieldList& f);

    // The caption of an area and stage: empty without an area; the area's name alone when it
    // has fewer than two stages; else "name stage/stage_max"; either put into `formatCaption`.
    static std::string FormatAreaStage(const std::optional<DBMArea>& area, int32_t stageNo,
                                       const std::string& formatCaption);
    static std::string FormatAreaStageShort(const std::optional<DBMArea>& area, int32_t stageNo);

    void SetAreaInfo(const std::optional<DBMArea>& area, int32_t stageNo);
    void SetAreaStageText(const std::optional<DBMArea>& area, int32_t stageNo);
    int32_t StageNo() const { return m_StageNo; }
    const std::optional<DBMArea>& area() const { return m_Area; }

    void InitPlayerInfo(int32_t life, int32_t lifeMax, int32_t lv, int32_t nowExp, int32_t nextExp);
    void SetPlayerLife(int32_t life);
    void SetPlayerExp(int32_t exp);
    void SetBossLife(int32_t life);
    void SetCoinCount(int32_t count);
    void SetDropItemChest(int32_t count);
    void InitBossLife(int32_t lifeMax);
    void SetBossDamage(int32_t damage);
    void AddSkill(const std::string& skillKey);
    int SkillIconCount() const { return m_SkillIcons; }
    void SetGoalNavi(engine::Vector3 direction, float distance);
    void SetGuideState(PlayerAction::MoveAction moveAction, bool isRight, bool isHangRope);
    void SetGuideVisible(bool visible);
    void SetSystemSetting(const SystemSetting& setting);
    void SetTutorial(TutorialEvent* tutorialEvent, bool isRight);
    void UnsetTutorial();
    // Opens the pause menu (nothing while the view is locked).
    void EnterPause();
    // The menu is open or turning (opened and not yet closed again).
    bool IsMenuOpen() const { return m_MenuOpen; }

    void Start() override;
    void OnChangeLanguage(int lang) override;
    void OnDestroy() override;

private:
    void Bind();
    void CloseMenu();
    void SetPauseInfoVisible(bool visible);
    void RotateMenu(engine::Vector3 to, std::function<void()> onComplete);

    std::optional<DBMArea> m_Area;
    int32_t m_StageNo = 0;
    int m_SkillIcons = 0;
    bool m_Bound = false;
    bool m_MenuOpen = false;
    engine::Sequence m_MenuSequence;
};
