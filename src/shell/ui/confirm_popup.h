#pragma once
// A message with OK and cancel shown modally over a parent view; reports which was chosen once
// it has been hidden. Any hide other than by OK reports Cancel.
#include <functional>
#include <string>

#include "engine/ui/text.h"
#include "shell/ui/ui_base_popup.h"
#include "shell/ui/ui_clickable.h"
#include "shell/ui/ui_clickable_panel.h"

class ConfirmPopup : public UIBasePopup {
public:
    enum class DoneAction : int { Cancel = 0, Ok = 1 };

    engine::Handle<engine::ui::Text> lblMesasge;
    // The two buttons (sound buttons in the layouts) and the popup's clickable area.
    engine::Handle<UIClickable> btnCancel;
    engine::Handle<UIClickable> btnOk;
    engine::Handle<UIClickablePanel> pnlPopupArea;

    static void DeclareFields(engine::FieldList& f);

    DoneAction doneAction() const { return m_DoneAction; }
    void doneAction(DoneAction value) { m_DoneAction = value; }

    void ShowConfirm(UIView* parent, const std::string& message, std::function<void(DoneAction)> onClose);

    // Binds the buttons and the area once, before the first frame.
    void Start() override;

private:
    DoneAction m_DoneAction = DoneAction::Cancel;
    bool m_Bound = false;
};
