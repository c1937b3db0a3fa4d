#pragma once
// Base of the full-screen views: transitions that draw nothing of their own, and the language
// change notice.
#include "shell/ui/i_locale.h"
#include "shell/ui/ui_view.h"

class UIBaseView : public UIView, public ILocale {
public:
    static constexpr float TimeFadeView = 0.4f;

    static void DeclareFields(engine::FieldList& f) { UIView::DeclareFields(f); }

    void OnChangeLanguage(int /*lang*/) override {}
};
