#include "screens/title/versionup_popup.h"

void VersionupPopup::DeclareFields(engine::FieldList& f) { UIBasePopup::DeclareFields(f); }
void VersionupPopup::Start() {}
void VersionupPopup::OnChangeLanguage(int) {}

ENGINE_REGISTER_COMPONENT(VersionupPopup);
