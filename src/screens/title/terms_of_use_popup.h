#pragma once
// The terms-of-use popup of the title scene: links to the terms and the privacy policy, the
// agreement toggle and the play button. The title holds it hidden. The play button can be used
// only while the agreement toggle is on, and closes the popup.
#include "engine/core/component_registry.h"
#include "engine/ui/text.h"
#include "shell/ui/ui_base_popup.h"
#include "shell/ui/ui_lockable_widgets.h"
#include "shell/ui/ui_sound_button.h"

class TermsOfUsePopup : public UIBasePopup {
public:
    engine::Handle<UISoundButton> btnTermsOfUse;
    engine::Handle<UISoundButton> btnPrivacyPolicy;
    engine::Handle<UIToggle> tglAgreeTermsOfUse;
    engine::Handle<engine::ui::Text> txtAgreeTermsOfUse;
    engine::Handle<UISoundButton> btnPlay;

    // Raised with the popup when the matching link button is clicked.
    OnViewEvent onShowPrivacyPolicy;
    OnViewEvent onShowTermsOfUse;

    static void DeclareFields(engine::FieldList& f);

    void Start() override;
    void OnChangeLanguage(int lang) override;

private:
    bool m_Bound = false;
};
