#pragma once
// The credits page: a caption, the credits text and a close button. No code opens it; it is
// reached only through bindings made in a scene.
#include "engine/ui/text.h"
#include "shell/ui/ui_base_popup.h"
#include "shell/ui/ui_button.h"

class CreditPopup : public UIBasePopup {
public:
    engine::Handle<UIButton> btnClose;
    engine::Handle<engine::ui::Text> lblCaption;  // may be absent
    engine::Handle<engine::ui::Text> lblCredits;  // may be absent

    static void DeclareFields(engine::FieldList& f);

    void Start() override;
    void OnChangeLanguage(int lang) override;

private:
    bool m_Bound = false;
};
