#pragma once
// An on/off switch: a click flips the state at once, plays its sound, blinks like every button
// and then raises onClick (whose listeners read IsOn); the knob and its base slide to the new
// side over 0.1 s of unscaled time. The layout's positions are the "on" positions; "off" lies
// m_MoveRange to the left.
#include "engine/core/transform.h"
#include "shell/ui/ui_button.h"
#include "shell/ui/ui_sound.h"

class UIToggleButton : public UIButton {
public:
    static constexpr float SlideTime = 0.1f;

    bool m_IsToggleOn = true;
    int m_SoundClick = ui_sound::Select;
    engine::Handle<engine::Transform> toggleSwitch;
    engine::Handle<engine::Transform> toggleSwitchBase;
    float m_MoveRange = 50.0f;

    static void DeclareFields(engine::FieldList& f);

    bool IsOn() const { return m_IsToggleOn; }
    // Moves the switch to the state without sound or animation (nothing when it is the state).
    void IsOn(bool isOn);
    bool IsSliding() const { return static_cast<bool>(m_SlideRoutine); }

    void Awake() override;
    void OnPointerClick(engine::ui::PointerEventData& eventData) override;

private:
    void SetSwitch(bool isOn);
    engine::Routine Slide(bool turningOn);

    engine::Vector3 posSwitch;
    engine::Vector3 posBase;
    engine::RoutineHandle m_SlideRoutine;
};
