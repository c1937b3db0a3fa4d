#pragma once
// The stamina offer that opens when a run is started without enough stamina: a recovery for a
// rewarded advertisement or, when none may play and the gems suffice, for gems. It reports
// Decide or None in `doneAction`; the caller pays and recovers.
#include <cstdint>
#include <functional>

#include "engine/ui/text.h"
#include "shell/ui/ui_base_popup.h"
#include "shell/ui/ui_sound_button.h"

class StaminaPopup : public UIBasePopup {
public:
    enum class DoneAction : int32_t { None = 0, Decide = 1 };

    engine::Handle<engine::ui::Text> lblCaption;
    engine::Handle<engine::ui::Text> lblMesage;
    engine::Handle<UISoundButton> btnAdPlay;
    engine::Handle<UISoundButton> btnGemUse;
    engine::Handle<UISoundButton> btnClose;
    DoneAction doneAction = DoneAction::None;

    static void DeclareFields(engine::FieldList& f);

    // The advertisement is offered when it may play or when the gems are short of `cost`
    // (then disabled); otherwise the gem button priced at `cost`. `onClose` receives the popup.
    void ShowCureStamina(UIView* parent, bool canAdPlay, int64_t gem, int32_t cost, OnViewEvent onClose);

    void Start() override;
    void OnChangeLanguage(int lang) override;

private:
    void Bind();
    bool m_Bound = false;
};
