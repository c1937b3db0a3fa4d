/*
 * Switches between two places derived from the layout: Awake records the rest positions as "on",
 * and "off" is computed from them. SetSwitch stores the state and snaps the parts. A click does
 * that first, then runs the base button's click, and finally starts Slide, which replays the move
 * from the old side.
 */
#include "shell/ui/ui_toggle_button.h"

#include <algorithm>

#include "shell/time_event.h"

ENGINE_REGISTER_COMPONENT(UIToggleButton);

void UIToggleButton::DeclareFields(engine::FieldList& f) {
    UIButton::DeclareFields(f);
    f.Add("m_IsToggleOn", &UIToggleButton::m_IsToggleOn);
    f.Add("m_SoundClick", &UIToggleButton::m_SoundClick);
    f.Add("toggleSwitch", &UIToggleButton::toggleSwitch);
    f.Add("toggleSwitchBase", &UIToggleButton::toggleSwitchBase);
    f.Add("m_MoveRange", &UIToggleButton::m_MoveRange);
}

void UIToggleButton::Awake() {
    UIButton::Awake();
    // Read the parts' rest places only once a layout pass could have placed them; otherwise the
    // first pass would undo a switch set off before it.
    EnsurePlaced(toggleSwitch.get());
    EnsurePlaced(toggleSwitchBase.get());
    // Both places must be recorded before SetSwitch, which compares against them and may move the
    // parts.
    if (engine::Transform* k = toggleSwitch.get()) posSwitch = k->localPosition();
    if (engine::Transform* b = toggleSwitchBase.get()) posBase = b->localPosition();
    SetSwitch(m_IsToggleOn);
}

void UIToggleButton::SetSwitch(bool isOn) {
    engine::Transform* knob = toggleSwitch.get();
    engine::Transform* base = toggleSwitchBase.get();
    const engine::Vector3 left{-m_MoveRange, 0, 0};
    if (knob) {
        // The side is judged by the knob's position, not by m_IsToggleOn. With the "on" x at 20
        // and a range of 50, "off" puts the knob at -30. The base moves only together with a knob.
        const bool atOn = knob->localPosition() == posSwitch;
        if (isOn && !atOn) {
            knob->SetLocalPosition(posSwitch);
            if (base) base->SetLocalPosition(posBase);
        } else if (!isOn && atOn) {
            knob->SetLocalPosition(posSwitch + left);
            if (base) base->SetLocalPosition(posBase + left);
        }
    }
    m_IsToggleOn = isOn;
}

void UIToggleButton::IsOn(bool isOn) {
    if (isOn != m_IsToggleOn) SetSwitch(isOn);
}

void UIToggleButton::OnPointerClick(engine::ui::PointerEventData& eventData) {
    if (!CanReaction()) return;
    // Stops a slide still under way, so that two routines never write the same positions.
    if (m_SlideRoutine) StopRoutine(m_SlideRoutine);
    UISound::Play(m_SoundClick);
    const bool turningOn = !m_IsToggleOn;
    // Set before the base click, so whatever that click calls already reads the new state.
    SetSwitch(turningOn);
    engine::Handle<UIToggleButton> self(this);
    UIButton::OnPointerClick(eventData);
    // The base click may have destroyed this button; no routine is started on it then.
    if (!self) return;
    m_SlideRoutine = StartRoutine(Slide(turningOn));
}

engine::Routine UIToggleButton::Slide(bool turningOn) {
    const engine::Vector3 left{-m_MoveRange, 0, 0};
    // From the old state's positions towards the new state's.
    const engine::Vector3 knobStart = turningOn ? posSwitch + left : posSwitch;
    const engine::Vector3 baseStart = turningOn ? posBase + left : posBase;
    // Turning on with "on" at x 20 and range 50 starts at -30 with step +50; at f = 0.25 the knob
    // is at 7.5.
    const engine::Vector3 step = turningOn ? engine::Vector3{m_MoveRange, 0, 0} : left;
    UISound::Play(ui_sound::Select);
    // Start and step are captured by value, while the parts are looked up through their handles at
    // each step, so one that has gone is skipped.
    co_await TimeEvent::ToCountdownUnscale(SlideTime, [this, knobStart, baseStart, step](float t) {
        const float f = std::clamp(t, 0.0f, 1.0f);
        // f runs from 1 to 0: from the start towards start + step.
        if (engine::Transform* k = toggleSwitch.get()) k->SetLocalPosition(knobStart + step * (1.0f - f));
        if (engine::Transform* b = toggleSwitchBase.get()) b->SetLocalPosition(baseStart + step * (1.0f - f));
    });
    // Clearing the handle makes IsSliding false again.
    m_SlideRoutine = {};
}
