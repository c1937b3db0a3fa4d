#pragma once
// Base of every popup: its show fades it in and pops its scale down from 1.1 times its rest
// scale; its hide swells it a little, shrinks it and fades it out. The popup's object carries a
// CanvasGroup for the fade.
#include "engine/core/vector_math.h"
#include "engine/ui/canvas.h"
#include "shell/ui/i_locale.h"
#include "shell/ui/ui_view.h"

class UIBasePopup : public UIView, public ILocale {
public:
    static constexpr float TimeFadePopup = 0.4f;
    static inline const engine::Vector3 scaleZero{0.0f, 0.0f, 0.0f};

    engine::Handle<engine::ui::CanvasGroup> m_CanvasGroup;

    static void DeclareFields(engine::FieldList& f);

    // The stored group, else the one on this object (kept once found); null when none.
    engine::ui::CanvasGroup* canvasGroup();
    // The rest scale, recorded when the popup is created.
    engine::Vector3 scaleBackup() const { return m_ScaleBackup; }

    // Records the rest scale; overrides call the base.
    void Awake() override;

    void OnChangeLanguage(int /*lang*/) override {}

protected:
    // Runs at the end of the show (on the last two frames of a timed show).
    virtual void OnEndShowTransition() {}
    void OnShowTransition(float t) override;
    void OnHideTransition(float t) override;

private:
    engine::Vector3 m_ScaleBackup{1.0f, 1.0f, 1.0f};
};
