/*
 * Drives the head-up display: gauges and counters, the goal arrow, the control guides, tutorial
 * hints and the pause menu. Start binds the buttons and sets the unpaused state; after that the
 * setters write straight to the panels, and presses leave through the callback members. EnterPause
 * and CloseMenu lock the view, RotateMenu turns the menu, and the completion step unlocks it
 * again. Handles are checked before use, so a layout without some widget merely loses that part.
 */
#include "play/scene/play_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/format/format.h"
#include "engine/tween/tween_manager.h"
#include "models/app_model.h"
#include "play/scene/play_event.h"
#include "play/scene/tutorial_panel.h"
#include "shell/app_res.h"
#include "shell/app_text.h"
#include "shell/res_manager.h"

namespace {

// Both overloads skip null, so callers can pass what an empty handle returns.
void SetActive(engine::Transform* t, bool active) {
    if (t) t->gameObject()->SetActive(active);
}

template <class T>
void SetActive(T* c, bool active) {
    if (c) c->gameObject()->SetActive(active);
}

}  // namespace

void PlayView::DeclareFields(engine::FieldList& f) {
    UIBaseView::DeclareFields(f);
    f.Add("btnPause", &PlayView::btnPause);
    f.Add("tfMenu", &PlayView::tfMenu);
    f.Add("txtPause", &PlayView::txtPause);
    f.Add("txtAreaStage", &PlayView::txtAreaStage);
    f.Add("btnShare", &PlayView::btnShare);
    f.Add("btnConfig", &PlayView::btnConfig);
    f.Add("btnHelp", &PlayView::btnHelp);
    f.Add("btnExit", &PlayView::btnExit);
    f.Add("btnBack", &PlayView::btnBack);
    f.Add("btnDebug", &PlayView::btnDebug);
    f.Add("guide", &PlayView::guide);
    f.Add("pnlGuideJump", &PlayView::pnlGuideJump);
    f.Add("pnlGuideTurn", &PlayView::pnlGuideTurn);
    f.Add("pnlGuideWallJump", &PlayView::pnlGuideWallJump);
    f.Add("pnlGuideDown", &PlayView::pnlGuideDown);
    f.Add("pnlGuideRoll", &PlayView::pnlGuideRoll);
    f.Add("pnlGuideDownFlip", &PlayView::pnlGuideDownFlip);
    f.Add("guideMouse", &PlayView::guideMouse);
    f.Add("guidePhone", &PlayView::guidePhone);
    f.Add("guideNavi", &PlayView::guideNavi);
    f.Add("pnlTutorial", &PlayView::pnlTutorial);
    f.Add("pnlPlayerLife", &PlayView::pnlPlayerLife);
    f.Add("pnlPlayerExp", &PlayView::pnlPlayerExp);
    f.Add("txtLv", &PlayView::txtLv);
    f.Add("pnlBossLife", &PlayView::pnlBossLife);
    f.Add("pnlChest", &PlayView::pnlChest);
    f.Add("pnlCoins", &PlayView::pnlCoins);
    f.Add("pnlSkills", &PlayView::pnlSkills);
    f.Add("imgSkillBase", &PlayView::imgSkillBase);
    f.Add("pnlMinimap", &PlayView::pnlMinimap);
}

// Works in two steps: for an area with at least two stages FormatStages joins name, stage number
// and stage count, then the result goes into formatCaption. Stage 3 of 5 shows both numbers, while
// a stage_max of 1 leaves the name alone. No area gives an empty string.
std::string PlayView::FormatAreaStage(const std::optional<DBMArea>& area, int32_t stageNo,
                                      const std::string& formatCaption) {
    if (!area) return {};
    const std::string name = AppText::GetStr(area->name_key.value_or(""));
    if (area->stage_max < 2) return engine::fmt::Format(formatCaption, name);
    return engine::fmt::Format(formatCaption, engine::fmt::Format(FormatStages, name, stageNo, area->stage_max));
}

std::string PlayView::FormatAreaStageShort(const std::optional<DBMArea>& area, int32_t stageNo) {
    return FormatAreaStage(area, stageNo, "{0}");
}

void PlayView::SetAreaInfo(const std::optional<DBMArea>& area, int32_t stageNo) {
    // Kept so that OnChangeLanguage can rebuild the caption in the new language.
    m_Area = area;
    m_StageNo = stageNo;
    SetAreaStageText(area, stageNo);
}

void PlayView::SetAreaStageText(const std::optional<DBMArea>& area, int32_t stageNo) {
    if (engine::ui::Text* t = txtAreaStage.get()) t->SetText(FormatAreaStage(area, stageNo, FormatStageCaption));
}

void PlayView::InitPlayerInfo(int32_t life, int32_t lifeMax, int32_t lv, int32_t nowExp, int32_t nextExp) {
    if (GaugePanel* g = pnlPlayerLife.get()) g->SetValueMax(life, lifeMax, true);
    if (GaugePanel* g = pnlPlayerExp.get()) {
        // A nextExp of 0 hides the gauge, which is then given 0 of 1 so that its maximum is not
        // zero.
        if (nextExp != 0) g->SetValueMax(nowExp, nextExp, false);
        else g->SetValueMax(0, 1, false);
        g->IsVisible(nextExp != 0);
    }
    if (engine::ui::Text* t = txtLv.get()) t->SetText(engine::fmt::Format(LvFormat, lv));
}

void PlayView::SetPlayerLife(int32_t life) {
    if (GaugePanel* g = pnlPlayerLife.get()) g->SetValue(life, false);
}
void PlayView::SetPlayerExp(int32_t exp) {
    if (GaugePanel* g = pnlPlayerExp.get()) g->SetValue(exp, false);
}
void PlayView::SetBossLife(int32_t life) {
    if (GaugePanel* g = pnlBossLife.get()) g->SetValue(life, false);
}
void PlayView::SetCoinCount(int32_t count) {
    if (CountingPanel* c = pnlCoins.get()) c->SetValue(count, count == 0);
}
void PlayView::SetDropItemChest(int32_t count) {
    if (ChestPanel* c = pnlChest.get()) c->SetValue(count, count == 0);
}

// A positive lifeMax shows a full boss gauge; 0 or less hides it. The gauge is settled first
// because the map depends on it: the map is shown only if the boss gauge is not.
void PlayView::InitBossLife(int32_t lifeMax) {
    GaugePanel* boss = pnlBossLife.get();
    if (boss) {
        if (lifeMax > 0) boss->SetValueMax(lifeMax, lifeMax, true);
        boss->IsVisible(lifeMax > 0);
    }
    if (UIPanel* map = pnlMinimap.get()) map->IsVisible(!(boss && boss->IsVisible()));
}

void PlayView::SetBossDamage(int32_t damage) {
    GaugePanel* boss = pnlBossLife.get();
    if (!boss) return;
    // Subtracted in 64 bits so that extreme values cannot overflow, then held between 0 and the
    // maximum: 30 left and 50 damage give -20, which becomes 0. The inner max keeps the upper
    // bound from falling below 0, which std::clamp does not allow.
    const int64_t value = static_cast<int64_t>(boss->gaugeValue()) - damage;
    boss->SetValue(static_cast<int32_t>(std::clamp<int64_t>(value, 0, std::max(0, boss->gaugeMax()))), false);
}

// Start switches imgSkillBase off, and it serves here as the pattern: each copy goes under the
// same parent and has to be switched on itself. If no icon is found for the key, the copied
// picture stays.
void PlayView::AddSkill(const std::string& skillKey) {
    engine::ui::Image* base = imgSkillBase.get();
    if (!base) return;
    engine::Transform* source = base->transform();
    engine::ui::Image* icon = engine::Instantiate(*base, source->parent());
    icon->transform()->SetLocalPosition(source->localPosition());
    icon->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    icon->gameObject()->SetActive(true);
    if (const engine::Sprite* sprite = ResManager::Instance().GetSkillIcon(skillKey)) icon->SetSprite(*sprite);
    ++m_SkillIcons;
}

void PlayView::SetGoalNavi(engine::Vector3 direction, float distance) {
    engine::Transform* navi = guideNavi.get();
    if (!navi) return;
    const bool on = distance > DistNaveOn;
    navi->gameObject()->SetActive(on);
    if (!on) return;
    // Degrees counterclockwise from the positive x axis: direction (0, 1) gives 90 and (-1, 0)
    // gives 180. The length of the vector does not matter.
    const float angle = std::atan2(direction.y, direction.x) * 180.0f / 3.14159265358979f;
    navi->SetLocalEulerAngles({0.0f, 0.0f, angle});
}

// Each branch sets the visibility of all six guide panels, so nothing is left over from the
// previous state, whatever order the states come in.
void PlayView::SetGuideState(PlayerAction::MoveAction moveAction, bool isRight, bool isHangRope) {
    auto place = [](GuidePanel* p, bool right) {
        if (!p) return;
        if (right) p->SetRight();
        else p->SetLeft();
    };
    auto show = [](GuidePanel* p, bool visible) {
        if (p) p->IsVisible(visible);
    };
    using MA = PlayerAction::MoveAction;
    if (moveAction == MA::Drift) {
        show(pnlGuideDown.get(), false);
        show(pnlGuideDownFlip.get(), false);
        show(pnlGuideWallJump.get(), false);
        show(pnlGuideTurn.get(), false);
        // Jump and roll take opposite sides: with isRight true, jump is on the left and roll on
        // the right.
        place(pnlGuideJump.get(), !isRight);
        place(pnlGuideRoll.get(), isRight);
        show(pnlGuideRoll.get(), true);
        show(pnlGuideJump.get(), true);
    } else if (moveAction == MA::Hang) {
        show(pnlGuideJump.get(), false);
        show(pnlGuideTurn.get(), false);
        show(pnlGuideRoll.get(), false);
        // The two downward guides share a side and isHangRope picks which of them shows; the wall
        // jump guide takes the other side.
        place(pnlGuideDown.get(), isRight);
        place(pnlGuideDownFlip.get(), isRight);
        place(pnlGuideWallJump.get(), !isRight);
        show(pnlGuideDownFlip.get(), isHangRope);
        show(pnlGuideDown.get(), !isHangRope);
        show(pnlGuideWallJump.get(), true);
    } else {
        show(pnlGuideDown.get(), false);
        show(pnlGuideDownFlip.get(), false);
        show(pnlGuideWallJump.get(), false);
        show(pnlGuideRoll.get(), false);
        // Jump is on the isRight side here, the opposite of its place while drifting.
        place(pnlGuideJump.get(), isRight);
        place(pnlGuideTurn.get(), !isRight);
        show(pnlGuideJump.get(), true);
        show(pnlGuideTurn.get(), true);
    }
    // An open hint is turned as well; a hidden one gets its side from SetTutorial when it is next
    // shown.
    if (TutorialPanel* t = pnlTutorial.get(); t && t->IsVisible()) t->SetFlip(isRight);
}

void PlayView::SetGuideVisible(bool visible) { SetActive(guide.get(), visible); }

void PlayView::SetSystemSetting(const SystemSetting& setting) { SetActive(guide.get(), setting.isGuideOn); }

void PlayView::SetTutorial(TutorialEvent* tutorialEvent, bool isRight) {
    TutorialPanel* panel = pnlTutorial.get();
    if (!panel) return;
    // TutorialEvent reports both entering and leaving, and IsShowImage is false on leaving, so the
    // same call then closes the panel. A null event closes it too.
    if (tutorialEvent && tutorialEvent->IsShowImage) {
        panel->SetTutorialHint(*tutorialEvent, isRight);
        panel->IsVisible(true);
    } else {
        panel->IsVisible(false);
    }
}

void PlayView::UnsetTutorial() {
    if (TutorialPanel* panel = pnlTutorial.get()) panel->IsVisible(false);
}

void PlayView::Start() {
    Bind();
    if (engine::Transform* menu = tfMenu.get()) {
        // Right90 is the closed pose, from which EnterPause turns the menu to zero.
        menu->SetLocalEulerAngles(Right90);
        menu->gameObject()->SetActive(false);
    }
    m_MenuOpen = false;
    SetPauseInfoVisible(false);
    UnsetTutorial();
    if (UISoundButton* debug = btnDebug.get()) {
        debug->gameObject()->SetActive(true);
        engine::Destroy(debug->gameObject());
    }
    SetActive(guideMouse.get(), false);
    SetActive(guidePhone.get(), true);
    SetActive(guide.get(), AppModel::Instance().systemSetting().isGuideOn);
    SetActive(imgSkillBase.get(), false);
}

void PlayView::Bind() {
    if (m_Bound) return;
    m_Bound = true;
    if (UISoundButton* b = btnPause.get()) {
        // Pause reacts to the release of the pointer, and EnterPause ignores it while the view is
        // locked.
        b->onPointerUp.AddListener([this](UIReactor*) { EnterPause(); });
        b->gameObject()->SetActive(true);
    }
    if (UISoundButton* b = btnConfig.get())
        b->onClick.AddListener([this](UIReactor*) {
            // The callback is looked up at press time, so it can be assigned after the button was
            // bound.
            if (onShowConfig) onShowConfig(this);
        });
    if (UISoundButton* b = btnHelp.get())
        b->onClick.AddListener([this](UIReactor*) {
            if (onShowHelp) onShowHelp(this);
        });
    if (UISoundButton* b = btnExit.get())
        b->onClick.AddListener([this](UIReactor*) {
            if (onExit) onExit(this);
        });
    if (UISoundButton* b = btnBack.get()) b->onClick.AddListener([this](UIReactor*) { CloseMenu(); });
    if (UISoundButton* b = btnDebug.get()) b->onClick.AddListener([](UIReactor*) {});
}

void PlayView::RotateMenu(engine::Vector3 to, std::function<void()> onComplete) {
    engine::Transform* menu = tfMenu.get();
    // Stops a turn still under way, so that two sequences do not write the angle at once.
    m_MenuSequence.Kill();
    if (!menu) {
        // With no menu to turn, the completion must still run because it unlocks the view.
        if (onComplete) onComplete();
        return;
    }
    // The tween lambdas outlive this call, so they hold handles that can be tested, not raw
    // pointers.
    engine::Handle<engine::Transform> hMenu = menu;
    engine::Handle<PlayView> self = this;
    engine::TweenManager& tm = engine::TweenManager::Instance();
    m_MenuSequence = tm.NewSequence();
    m_MenuSequence.Append(tm.To<float>([hMenu] { return hMenu ? hMenu->localEulerAngles().z : 0.0f; },
                                       [hMenu](float z) {
                                           if (hMenu) hMenu->SetLocalEulerAngles({0.0f, 0.0f, z});
                                       },
                                       to.z, TimeMenuRotate)
                              .SetEase(engine::Ease::InOutBack));
    // The link gives the sequence a check that the view still exists; the completion callbacks
    // capture a raw this.
    m_MenuSequence.SetUpdate(true)
        .SetLink([self] { return static_cast<bool>(self); })
        .OnComplete(std::move(onComplete));
}

void PlayView::EnterPause() {
    if (IsLocked()) return;
    Lock();
    m_MenuOpen = true;
    // Reported before the menu turns, so the pause does not wait for the animation.
    if (onPauseEnter) onPauseEnter(this);
    SetActive(tfMenu.get(), true);
    SetActive(btnPause.get(), false);
    RotateMenu({0.0f, 0.0f, 0.0f}, [this] {
        SetPauseInfoVisible(true);
        Unlock();
    });
}

void PlayView::CloseMenu() {
    Lock();
    SetPauseInfoVisible(false);
    // The pause button comes back only after the turn, when the menu itself is switched off.
    RotateMenu(Right90, [this] {
        SetActive(btnPause.get(), true);
        SetActive(tfMenu.get(), false);
        m_MenuOpen = false;
        Unlock();
        // Called last, so the listener finds the menu closed and the view unlocked.
        if (onPauseExit) onPauseExit(this);
    });
}

void PlayView::SetPauseInfoVisible(bool visible) {
    SetActive(txtPause.get(), visible);
    SetActive(txtAreaStage.get(), visible);
    if (UIPanel* skills = pnlSkills.get()) skills->IsVisible(visible);
    // The map gives way to the pause information and returns afterwards only if the boss gauge is
    // not showing, the same rule as in InitBossLife.
    if (UIPanel* map = pnlMinimap.get()) {
        if (visible) map->IsVisible(false);
        else map->IsVisible(!(pnlBossLife && pnlBossLife->IsVisible()));
    }
}

void PlayView::OnChangeLanguage(int) {
    if (engine::ui::Text* t = txtPause.get()) t->SetText(AppRes::ToText(AppRes::Str::pause));
    SetAreaStageText(m_Area, m_StageNo);
}

void PlayView::OnDestroy() {
    // The sequence's completion uses this view, so it is stopped before the base class tears down.
    m_MenuSequence.Kill();
    UIBaseView::OnDestroy();
}

ENGINE_REGISTER_COMPONENT(PlayView);
