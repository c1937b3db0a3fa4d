#pragma once
// Tells the player that a newer version must be installed, with a button to the store page.
#include "engine/core/component_registry.h"
#include "engine/ui/text.h"
#include "shell/ui/ui_base_popup.h"
#include "shell/ui/ui_sound_button.h"

class VersionupPopup : public UIBasePopup {
public:
    engine::Handle<UISoundButton> btnOpenStore;
    engine::Handle<engine::ui::Text> lblMessage;

    // Raised with the popup when the store button is clicked.
    OnViewEvent onOpenStorePage;

    static void DeclareFields(engine::FieldList& f);

    void Start() override;
    void OnChangeLanguage(int lang) override;

private:
    bool m_Bound = false;
};
