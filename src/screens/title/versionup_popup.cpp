/*
 * Adds the store button's listener once and rewrites both texts on each language change; a click
 * only raises onOpenStorePage, so its owner opens the store.
 */
#include "screens/title/versionup_popup.h"

#include "screens/popups/common/popup_looks.h"

void VersionupPopup::DeclareFields(engine::FieldList& f) {
    UIBasePopup::DeclareFields(f);
    f.Add("btnOpenStore", &VersionupPopup::btnOpenStore);
    f.Add("lblMessage", &VersionupPopup::lblMessage);
}

void VersionupPopup::Start() {
    // A second pass would add a second listener and raise onOpenStorePage twice per click.
    if (m_Bound) return;
    m_Bound = true;
    if (UISoundButton* b = btnOpenStore.get()) b->onClick.AddListener([this](UIReactor*) {
        if (onOpenStorePage) onOpenStorePage(this);
    });
}

void VersionupPopup::OnChangeLanguage(int) {
    popup_looks::SetLabel(lblMessage.get(), AppRes::Str::msg_need_update);
    popup_looks::SetCaption(btnOpenStore.get(), AppRes::Str::open_store);
}

ENGINE_REGISTER_COMPONENT(VersionupPopup);
