/*
 * Turns pointer notices into events and runs the long press as a routine. A press sets a flag and
 * starts the wait; an up, enter or exit notice clears the flag, and the routine, which checks it
 * on each waiting frame, then finishes without raising onKeepDown.
 */
#include "shell/ui/ui_clickable.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"

void UIClickable::DeclareFields(engine::FieldList& f) {
    UIReactor::DeclareFields(f);
    f.Add("m_TargetGraphic", &UIClickable::m_TargetGraphic);
    f.Add("m_TimeKeepDown", &UIClickable::m_TimeKeepDown);
}

engine::ui::Graphic* UIClickable::targetGraphic() {
    if (engine::ui::Graphic* g = m_TargetGraphic.get()) return g;
    // One search only; after it, an empty handle gives null.
    if (!IsGraphicSearched) {
        IsGraphicSearched = true;
        m_TargetGraphic = GetComponent<engine::ui::Graphic>();
        return m_TargetGraphic.get();
    }
    return nullptr;
}

void UIClickable::EndKeepDown() {
    // The hook runs before the flag is cleared, so an override still sees IsKeepDown() as true.
    if (m_IsKeepDown) OnKeepDownEnded();
    m_IsKeepDown = false;
}

void UIClickable::OnPointerEnter(engine::ui::PointerEventData&) { EndKeepDown(); }

void UIClickable::OnPointerExit(engine::ui::PointerEventData&) {
    EndKeepDown();
    onPointerExit.Invoke(this);
}

void UIClickable::OnPointerDown(engine::ui::PointerEventData&) {
    if (!CanReaction()) return;
    onPointerDown.Invoke(this);
    m_IsKeepDown = true;
    // A quick second press would otherwise leave the earlier wait running, and it would see the
    // new press's flag and fire early.
    if (m_KeepDownRoutine) StopRoutine(m_KeepDownRoutine);
    m_KeepDownRoutine = {};
    m_KeepDownRoutine = StartRoutine(KeepDownRoutine(m_TimeKeepDown));
}

void UIClickable::OnPointerUp(engine::ui::PointerEventData&) {
    EndKeepDown();
    if (CanReaction()) onPointerUp.Invoke(this);
}

void UIClickable::OnDrop(engine::ui::PointerEventData&) {}

void UIClickable::OnPointerClick(engine::ui::PointerEventData&) { ActionClickEvent(); }

void UIClickable::ActionClickEvent() { onClick.Invoke(this); }

void UIClickable::Lock() {
    SetEnabled(false);
    SetLockedFlag(true);
}

void UIClickable::Unlock() {
    SetEnabled(true);
    SetLockedFlag(false);
}

engine::Routine UIClickable::KeepDownRoutine(float wait) {
    OnKeepDownPrepare();
    float w = wait;
    while (w > 0.0f && m_IsKeepDown) {
        // With a wait of 1.0 and 0.25 left, the progress is 0.75. A wait of 0 skips the loop, so
        // there is no division by zero.
        OnKeepDownWait(1.0f - std::clamp(w / wait, 0.0f, 1.0f));
        w -= engine::Time::unscaledDeltaTime();
        co_await engine::NextFrame{};
    }
    co_await engine::NextFrame{};
    // Checked again because the press may have ended during the extra frame.
    if (m_IsKeepDown) {
        OnKeepDownWait(1.0f);
        OnKeepDownStart();
        onKeepDown.Invoke(this);
    }
    m_KeepDownRoutine = {};
}
