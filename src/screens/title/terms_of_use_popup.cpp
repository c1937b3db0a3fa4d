#include "screens/title/terms_of_use_popup.h"

void TermsOfUsePopup::DeclareFields(engine::FieldList& f) { UIBasePopup::DeclareFields(f); }
void TermsOfUsePopup::Start() {}
void TermsOfUsePopup::OnChangeLanguage(int) {}

ENGINE_REGISTER_COMPONENT(TermsOfUsePopup);
