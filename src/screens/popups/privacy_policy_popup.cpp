/*
 * Stores the given setting before the popup is shown modally, so m_Setting already holds it while
 * the popup opens, and hides the popup on close.
 */
#include "screens/popups/privacy_policy_popup.h"

void PrivacyPolicyPopup::DeclareFields(engine::FieldList& f) { UIBasePopup::DeclareFields(f); }
void PrivacyPolicyPopup::Start() {}
void PrivacyPolicyPopup::OnChangeLanguage(int) {}
void PrivacyPolicyPopup::ShowSetting(UIView* parent, PrivacySetting setting, bool, bool, OnClose) {
    m_Setting = setting;
    ShowModal(parent);
}
void PrivacyPolicyPopup::OnClickClose() { Hide(); }
void PrivacyPolicyPopup::OnPrepare() {}

ENGINE_REGISTER_COMPONENT(PrivacyPolicyPopup);
