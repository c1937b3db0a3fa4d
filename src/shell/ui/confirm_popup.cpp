/*
 * Each button or area handler writes its answer to m_DoneAction and then hides the popup. The
 * closure given to ShowModal reads that member when the popup closes and passes it to the caller,
 * so the answer must be stored before Hide is called.
 */
#include "shell/ui/confirm_popup.h"

void ConfirmPopup::DeclareFields(engine::FieldList& f) {
    UIBasePopup::DeclareFields(f);
    f.Add("lblMesasge", &ConfirmPopup::lblMesasge);
    f.Add("btnCancel", &ConfirmPopup::btnCancel);
    f.Add("btnOk", &ConfirmPopup::btnOk);
    f.Add("pnlPopupArea", &ConfirmPopup::pnlPopupArea);
}

void ConfirmPopup::Start() {
    // A second Start would add every listener again.
    if (m_Bound) return;
    m_Bound = true;
    if (UIClickable* cancel = btnCancel.get()) cancel->onClick.AddListener([this](UIReactor*) {
        m_DoneAction = DoneAction::Cancel;
        Hide();
    });
    if (UIClickablePanel* area = pnlPopupArea.get()) area->onClick.AddListener([this](UIClickablePanel*) {
        m_DoneAction = DoneAction::Cancel;
        Hide();
    });
    if (UIClickable* ok = btnOk.get()) ok->onClick.AddListener([this](UIReactor*) {
        m_DoneAction = DoneAction::Ok;
        Hide();
    });
}

void ConfirmPopup::ShowConfirm(UIView* parent, const std::string& message, std::function<void(DoneAction)> onClose) {
    // Reset for each showing, so an Ok left from the previous one is not reported when the popup
    // is hidden without a button.
    m_DoneAction = DoneAction::Cancel;
    if (engine::ui::Text* label = lblMesasge.get()) label->SetText(message);
    ShowModal(parent, [this, onClose = std::move(onClose)](UIView*) {
        if (onClose) onClose(m_DoneAction);
    });
}
