/*
 * Start connects the buttons and then hides the two template rows. Only the close button has an
 * effect, as the other handlers are empty.
 */
#include "screens/popups/debug/debug_popup.h"

#include "screens/popups/common/template_rows.h"

void DebugPopup::DeclareFields(engine::FieldList& f) {
    // Registers the base popup's fields as well; without this call they would be missing from the
    // field list.
    UIBasePopup::DeclareFields(f);
    f.Add("btnClose", &DebugPopup::btnClose);
    f.Add("txtCoin", &DebugPopup::txtCoin);
    f.Add("btnAddCoin", &DebugPopup::btnAddCoin);
    f.Add("btnSubCoin", &DebugPopup::btnSubCoin);
    f.Add("txtGem", &DebugPopup::txtGem);
    f.Add("btnAddGem", &DebugPopup::btnAddGem);
    f.Add("btnSubGem", &DebugPopup::btnSubGem);
    f.Add("scrEquip", &DebugPopup::scrEquip);
    f.Add("btnEquipBase", &DebugPopup::btnEquipBase);
    f.Add("scrItem", &DebugPopup::scrItem);
    f.Add("btnItemBase", &DebugPopup::btnItemBase);
    f.Add("btnAreaUnlock", &DebugPopup::btnAreaUnlock);
}

void DebugPopup::Start() {
    SetupEvent();
    // The templates are hidden rather than destroyed, so rows can still be copied from them.
    template_rows::HideTemplate(btnEquipBase.get());
    template_rows::HideTemplate(btnItemBase.get());
}

// Meant to run once per popup, from Start: a second call would add every listener again and one
// click would run its handler twice. A button missing from the layout is skipped.
void DebugPopup::SetupEvent() {
    if (UISoundButton* b = btnClose.get()) b->onClick.AddListener([this](UIReactor*) { Hide(); });
    if (UISoundButton* b = btnAddCoin.get()) b->onClick.AddListener([this](UIReactor*) { OnClickAddCoin(); });
    if (UISoundButton* b = btnSubCoin.get()) b->onClick.AddListener([this](UIReactor*) { OnClickSubCoin(); });
    if (UISoundButton* b = btnAddGem.get()) b->onClick.AddListener([this](UIReactor*) { OnClickAddGem(); });
    if (UISoundButton* b = btnSubGem.get()) b->onClick.AddListener([this](UIReactor*) { OnClickSubGem(); });
    if (UISoundButton* b = btnAreaUnlock.get()) b->onClick.AddListener([this](UIReactor*) { OnClickAreaUnlock(); });
}

ENGINE_REGISTER_COMPONENT(DebugPopup);
