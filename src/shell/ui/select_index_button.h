#pragma once
// A sound button with a selection mark and a tag index the screens use to tell their buttons apart.
#include "shell/ui/ui_sound_button.h"

class SelectIndexButton : public UISoundButton {
public:
    engine::Handle<engine::ui::Image> imgSelect;
    int TagIndex = 0;
    bool m_IsSelected = false;

    static void DeclareFields(engine::FieldList& f);

    bool IsSelected() const { return m_IsSelected; }
    // Stores the flag and enables or disables the selection image (its component, not its object).
    void IsSelected(bool selected);

    void Start() override;
};
