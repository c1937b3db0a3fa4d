#pragma once
#include <string>

#include "engine/ui/text.h"
#include "shell/ui/ui_panel.h"

// A counter along the top of the home screen (coins, gems, stamina).
class UserStatePanel : public UIAlphaPanel {
public:
    engine::Handle<engine::ui::Text> txtState;

    static void DeclareFields(engine::FieldList& f);
    void SetState(const std::string& text);
};
