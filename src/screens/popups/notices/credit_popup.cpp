/*
 * Shows a caption and the credits text, both set in OnChangeLanguage, with a close button that
 * hides the popup.
 */
#include "screens/popups/notices/credit_popup.h"

#include "screens/popups/common/popup_looks.h"

void CreditPopup::DeclareFields(engine::FieldList& f) {
    UIBasePopup::DeclareFields(f);
    f.Add("btnClose", &CreditPopup::btnClose);
    f.Add("lblCaption", &CreditPopup::lblCaption);
    f.Add("lblCredits", &CreditPopup::lblCredits);
}

void CreditPopup::Start() {
    // A repeated Start must not add a second close listener, or one click would call Hide twice.
    if (m_Bound) return;
    m_Bound = true;
    if (UIButton* b = btnClose.get()) b->onClick.AddListener([this](UIReactor*) { Hide(); });
}

void CreditPopup::OnChangeLanguage(int) {
    popup_looks::SetLabel(lblCaption.get(), AppRes::Str::caption_credits);
    popup_looks::SetLabel(lblCredits.get(), AppRes::Str::msg_credits);
}

ENGINE_REGISTER_COMPONENT(CreditPopup);
