#pragma once
// A panel with the popup transitions and a lock of its own: locked while it shows and hides,
// unlocked once shown and once hidden. Under an inactive parent (where no routine runs) both
// end at once.
#include "engine/core/routine.h"
#include "engine/core/vector_math.h"
#include "shell/ui/i_ui_locker.h"
#include "shell/ui/popup_transition.h"
#include "shell/ui/ui_panel.h"
#include "shell/ui/ui_reaction_controller.h"

class UIPopupPanel : public UIAlphaPanel, public IUILocker {
public:
    static constexpr float TimeTransition = 0.2f;
    static inline const engine::Vector3 scaleZero{0.0f, 0.0f, 0.0f};

    engine::Handle<UIReactionController> m_ReactionController;
    float m_WaitShowTransition = TimeTransition;
    float m_WaitHideTransition = TimeTransition;

    static void DeclareFields(engine::FieldList& f);

    UIReactionController* reactionController();
    engine::Vector3 scaleBackup() const { return m_ScaleBackup; }

    void Show() override;
    // Always runs its transition, also with a length of 0 or less, and ends hidden and unlocked.
    void Hide() override;

    bool IsLocked() const final { return m_IsLocked; }
    void Lock() final;
    void Unlock() final;

    // Records the rest scale; overrides call the base.
    void Awake() override;

private:
    void ApplyLook(const popup_transition::Look& look);
    engine::Routine ShowRoutine();
    engine::Routine HideRoutine();

    engine::RoutineHandle m_ShowRoutine;
    engine::RoutineHandle m_HideRoutine;
    engine::Vector3 m_ScaleBackup{1.0f, 1.0f, 1.0f};
    bool m_IsLocked = false;
};
