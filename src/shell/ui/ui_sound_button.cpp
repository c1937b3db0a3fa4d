/*
 * Adds click and focus sounds to the button and a wobble that scales width and height in opposite
 * directions around 1.1 times the size saved by StartBlink.
 */
#include "shell/ui/ui_sound_button.h"

#include <cmath>

#include "engine/core/transform.h"

ENGINE_REGISTER_COMPONENT(UISoundButton);

void UISoundButton::DeclareFields(engine::FieldList& f) {
    UIButton::DeclareFields(f);
    f.Add("m_SoundClick", &UISoundButton::m_SoundClick);
    f.Add("m_SoundFocus", &UISoundButton::m_SoundFocus);
}

void UISoundButton::OnPointerClick(engine::ui::PointerEventData& eventData) {
    // Asked before the base handler, since a reaction begun there would make CanReaction false.
    if (CanReaction()) UISound::Play(m_SoundClick);
    UIButton::OnPointerClick(eventData);
}

void UISoundButton::ChangeFocus(bool focus) {
    UIButton::ChangeFocus(focus);
    if (focus) UISound::Play(m_SoundFocus);
}

void UISoundButton::StartBlink() {
    const engine::Vector3 s = transform()->localScale();
    sizeBackup = {s.x, s.y};
    sizeBlink = sizeBackup;
    blinkFrame = 0.0f;
}

void UISoundButton::UpdateBlink() {
    blinkFrame += 0.6f;  // radians per frame
    const float a = 0.1f * std::sin(blinkFrame);
    // Both factors stay between 1.0 and 1.2. On the first update the sine of 0.6 is about 0.565,
    // so width is about 1.044 and height 1.156 times the saved size.
    sizeBlink = {sizeBackup.x * (1.1f - a), sizeBackup.y * (1.1f + a)};
    const engine::Vector3 s = transform()->localScale();
    transform()->SetLocalScale({sizeBlink.x, sizeBlink.y, s.z});
}

void UISoundButton::EndBlink() {
    const engine::Vector3 s = transform()->localScale();
    transform()->SetLocalScale({sizeBackup.x, sizeBackup.y, s.z});
}
