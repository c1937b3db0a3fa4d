#pragma once
// Base of every full-screen view and popup. A view is locked through its reaction controller
// during its show and hide transitions (counted on unscaled time, so pauses do not slow them)
// and while a modal popup covers it; it reports the player's actions to its presenter through
// OnViewEvent callbacks and calls its close callback once it has been hidden.
//
// Show and Hide: the later call wins (a show cancels a running hide and the reverse), so a view
// always ends shown and usable, or hidden. While a parent object is inactive no routine can run:
// both then finish at once (a show unlocks at once, a hide deactivates at once). A parent
// covered by several modal popups stays locked until the last of them has closed.
#include <any>
#include <functional>
#include <typeinfo>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/routine.h"
#include "shell/ui/i_ui_locker.h"
#include "shell/ui/ui_reaction_controller.h"

class UIView : public engine::Component, public IUILocker {
public:
    using OnViewEvent = std::function<void(UIView* sender)>;
    template <class T>
    using OnViewEventT = std::function<void(UIView* sender, T param)>;

    static constexpr float TimeTransition = 0.2f;

    // Serialised.
    engine::Handle<UIReactionController> m_ReactionController;
    float m_WaitShowTransition = TimeTransition;
    float m_WaitHideTransition = TimeTransition;

    static void DeclareFields(engine::FieldList& f);

    // The stored controller, else one on the view's own object (kept once found).
    UIReactionController* reactionController();

    void Show(OnViewEvent onClose = nullptr);
    // The view hears OnPrepare(param, typeid(T)) in place of OnPrepare().
    template <class T>
    void Show(T param, OnViewEvent onClose) {
        BeginShow(std::move(onClose));
        OnPrepare(std::any(std::move(param)), typeid(T));
        StartShowRoutine();
    }
    // Locks `parent` (may be null) until this view has been hidden, then shows.
    void ShowModal(UIView* parent, OnViewEvent onClose = nullptr);
    template <class T>
    void ShowModal(UIView* parent, T param, OnViewEvent onClose) {
        HoldParent(parent);
        Show(std::move(param), std::move(onClose));
    }
    // Hides with the hide transition (at once when its length is 0 or less).
    void Hide();

    bool IsLocked() const override { return m_IsLocked; }
    void Lock() override;
    void Unlock() override;
    // Whether popups shown modally over this view still hold it locked.
    bool IsModalHeld() const { return m_ModalHolds > 0; }

    // The object is active; writing it places the view at once (no transition, lock or callback).
    bool IsVisible() const;
    void IsVisible(bool visible);

    bool IsFadeInNow() const { return m_ShowRoutine.IsRunning(); }
    bool IsFadeOutNow() const { return m_HideRoutine.IsRunning(); }
    float WaitShowTransition() const { return m_WaitShowTransition; }
    float WaitHideTransition() const { return m_WaitHideTransition; }

    OnViewEvent onViewClose;
    // Raised whenever any view moves to the top or the bottom of its siblings.
    static inline OnViewEvent onChangeSibiling;
    // The view the current modal show holds locked, or null.
    UIView* parentView() const { return m_ParentView.get(); }

    void OnDestroy() override;

protected:
    // Hooks: before the show (plain or with its parameter), each frame of the transitions with
    // the fraction still to run, and on a parent once its last modal child has closed.
    virtual void OnUnlockModal() {}
    virtual void OnPrepare() {}
    virtual void OnPrepare(const std::any& /*param*/, const std::type_info& /*type*/) {}
    virtual void OnShowTransition(float /*t*/) {}
    virtual void OnHideTransition(float /*t*/) {}

private:
    void BeginShow(OnViewEvent onClose);
    void StartShowRoutine();
    void HoldParent(UIView* parent);
    // Drops one modal hold; true when that was the last and the view was unlocked.
    bool ReleaseModal();
    void OnEndShow();
    void OnEndHide();
    engine::Routine ShowRoutine();
    engine::Routine HideRoutine();

    engine::RoutineHandle m_ShowRoutine;
    engine::RoutineHandle m_HideRoutine;
    engine::Handle<UIView> m_ParentView;
    int m_ModalHolds = 0;
    bool m_IsLocked = false;
};
