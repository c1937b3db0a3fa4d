/*
 * Wires the consent popup: the two link buttons pass the popup to callbacks its owner sets, the
 * toggle decides whether the play button is usable, and play hides the popup. Start attaches the
 * listeners once, and OnChangeLanguage refills the captions.
 */
#include "screens/title/terms_of_use_popup.h"

#include "screens/popups/common/popup_looks.h"

void TermsOfUsePopup::DeclareFields(engine::FieldList& f) {
    UIBasePopup::DeclareFields(f);
    f.Add("btnTermsOfUse", &TermsOfUsePopup::btnTermsOfUse);
    f.Add("btnPrivacyPolicy", &TermsOfUsePopup::btnPrivacyPolicy);
    f.Add("tglAgreeTermsOfUse", &TermsOfUsePopup::tglAgreeTermsOfUse);
    f.Add("txtAgreeTermsOfUse", &TermsOfUsePopup::txtAgreeTermsOfUse);
    f.Add("btnPlay", &TermsOfUsePopup::btnPlay);
}

void TermsOfUsePopup::Start() {
    // A second Start would add the listeners again, and one click would then raise its callback
    // twice.
    if (m_Bound) return;
    m_Bound = true;
    if (UISoundButton* b = btnTermsOfUse.get()) b->onClick.AddListener([this](UIReactor*) {
        if (onShowTermsOfUse) onShowTermsOfUse(this);
    });
    if (UISoundButton* b = btnPrivacyPolicy.get()) b->onClick.AddListener([this](UIReactor*) {
        if (onShowPrivacyPolicy) onShowPrivacyPolicy(this);
    });
    // The player goes on only after agreeing: the play button follows the agreement switch.
    if (UIToggle* agree = tglAgreeTermsOfUse.get()) {
        agree->onValueChanged.AddListener([this](bool isOn) { popup_looks::SetUsable(btnPlay.get(), isOn); });
        // The listener above runs on later changes, so the button is set once here from the
        // toggle's present state.
        popup_looks::SetUsable(btnPlay.get(), agree->isOn());
    }
    if (UISoundButton* b = btnPlay.get()) b->onClick.AddListener([this](UIReactor*) { Hide(); });
}

void TermsOfUsePopup::OnChangeLanguage(int) {
    popup_looks::SetCaption(btnPrivacyPolicy.get(), AppRes::Str::privacy_policy);
    popup_looks::SetCaption(btnTermsOfUse.get(), AppRes::Str::terms_of_use);
    popup_looks::SetCaption(btnPlay.get(), AppRes::Str::next);
    popup_looks::SetLabel(txtAgreeTermsOfUse.get(), AppRes::Str::msg_agree_tou);
}

ENGINE_REGISTER_COMPONENT(TermsOfUsePopup);
