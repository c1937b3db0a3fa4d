#pragma once
// A button with sounds (the focus sound when a finger lands on it, the click sound when it is
// clicked) and a squash-and-stretch wobble while it blinks.
#include "engine/core/vector_math.h"
#include "shell/ui/ui_button.h"
#include "shell/ui/ui_sound.h"

class UISoundButton : public UIButton {
public:
    int m_SoundClick = ui_sound::Decide;
    int m_SoundFocus = ui_sound::Choice;

    static void DeclareFields(engine::FieldList& f);

    void OnPointerClick(engine::ui::PointerEventData& eventData) override;
    void ChangeFocus(bool focus) override;

protected:
    void StartBlink() override;
    void UpdateBlink() override;
    void EndBlink() override;

    engine::Vector2 sizeBackup{1, 1};
    engine::Vector2 sizeBlink{1, 1};
    float blinkFrame = 0.0f;
};
