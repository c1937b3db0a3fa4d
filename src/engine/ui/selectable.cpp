/*
 * Turns pointer events into the state of interactive widgets. The base keeps the pressed and
 * hovered flags and decides whether input counts; the toggle and the slider ask it before a click,
 * press or drag may change them. Their setters meet in a private Set, which drops a repeated
 * value, stores a new one, refreshes the visuals and only then raises onValueChanged, so a
 * listener already reads the new state. Awake brings the visuals in line with values written
 * straight into the fields.
 */
#include "engine/ui/selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace engine::ui {

// ---- Selectable ----

void Selectable::DeclareFields(FieldList& f) {
    f.Add("interactable", &Selectable::m_interactable);
    f.Add("targetGraphic", &Selectable::m_targetGraphic);
}

bool Selectable::IsInteractable() const {
    return m_interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) m_pointerDown = true;
}
// Does not ask IsInteractable: a press must still end when the widget was switched off while held.
void Selectable::OnPointerUp(PointerEventData&) { m_pointerDown = false; }
void Selectable::OnPointerEnter(PointerEventData&) { m_pointerInside = true; }
void Selectable::OnPointerExit(PointerEventData&) { m_pointerInside = false; }
// Clears both flags so a widget disabled in mid-press does not come back pressed or hovered.
void Selectable::OnDisable() {
    m_pointerDown = false;
    m_pointerInside = false;
}

// ---- Toggle ----

void Toggle::DeclareFields(FieldList& f) {
    Selectable::DeclareFields(f);
    f.Add("isOn", &Toggle::m_isOn);
    f.Add("graphic", &Toggle::m_graphic);
}

void Toggle::Awake() {
    EnsureRectTransform(gameObject());
    // Set would return early here, the value being unchanged, so the mark is synced directly and
    // no event is raised.
    if (Graphic* g = m_graphic.get()) g->SetEnabled(m_isOn);
}

void Toggle::SetIsOn(bool value) { Set(value, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::Set(bool value, bool notify) {
    if (value == m_isOn) return;
    m_isOn = value;
    if (Graphic* g = m_graphic.get()) g->SetEnabled(m_isOn);
    if (notify) onValueChanged.Invoke(m_isOn);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!m_isOn);
}

// ---- Slider ----

void Slider::DeclareFields(FieldList& f) {
    Selectable::DeclareFields(f);
    f.Add("minValue", &Slider::m_minValue);
    f.Add("maxValue", &Slider::m_maxValue);
    f.Add("wholeNumbers", &Slider::m_wholeNumbers);
    f.Add("value", &Slider::m_value);
    f.Add("direction", &Slider::m_direction);
    f.Add("fillRect", &Slider::m_fillRect);
    f.Add("handleRect", &Slider::m_handleRect);
}

void Slider::Awake() {
    EnsureRectTransform(gameObject());
    m_value = ClampValue(m_value);
    UpdateVisuals();
}

float Slider::ClampValue(float v) const {
    float lo = std::min(m_minValue, m_maxValue), hi = std::max(m_minValue, m_maxValue);
    v = std::clamp(v, lo, hi);
    if (m_wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetMinValue(float v) {
    m_minValue = m_wholeNumbers ? std::round(v) : v;
    Set(m_value, true);
    UpdateVisuals();
}
void Slider::SetMaxValue(float v) {
    m_maxValue = m_wholeNumbers ? std::round(v) : v;
    Set(m_value, true);
    // Set returns early when the value survives the new range, but its share of the range has
    // still moved: 5 in 0..10 sits at 0.5, and at 0.25 once the maximum is 20.
    UpdateVisuals();
}
void Slider::SetWholeNumbers(bool v) {
    m_wholeNumbers = v;
    Set(m_value, true);
    UpdateVisuals();
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    float next = ClampValue(v);
    if (next == m_value) return;
    m_value = next;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(m_value);
}

// Also works when the minimum exceeds the maximum: from 10 to 0, a value of 2 gives (2 - 10) / (0
// - 10) = 0.8. Equal ends give 0 instead of dividing by zero.
float Slider::normalizedValue() const {
    if (m_maxValue == m_minValue) return 0.0f;
    return std::clamp((m_value - m_minValue) / (m_maxValue - m_minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) { SetValue(m_minValue + (m_maxValue - m_minValue) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    int ax = axis();
    if (RectTransform* fill = m_fillRect.get()) {
        Vector2 mn{0, 0}, mx{1, 1};
        // At t = 0.25 the fill's x anchors are 0..0.25 left to right, and 0.75..1 right to left.
        if (reverse()) {
            (ax == 0 ? mn.x : mn.y) = 1.0f - t;
        } else {
            (ax == 0 ? mx.x : mx.y) = t;
        }
        fill->SetAnchors(mn, mx);
    }
    if (RectTransform* handle = m_handleRect.get()) {
        Vector2 mn{0, 0}, mx{1, 1};
        float at = reverse() ? 1.0f - t : t;
        (ax == 0 ? mn.x : mn.y) = at;
        (ax == 0 ? mx.x : mx.y) = at;
        handle->SetAnchors(mn, mx);
    }
}

void Slider::UpdateDrag(const PointerEventData& e) {
    // Anchors are fractions of the parent's rectangle, so the pointer is measured in the parent of
    // the handle, or of the fill without a handle; the slider's own rectangle is the fallback.
    RectTransform* ref = m_handleRect.get() ? m_handleRect.get() : m_fillRect.get();
    RectTransform* area = nullptr;
    if (ref && ref->transform()->parent()) area = ref->transform()->parent()->gameObject()->GetComponent<RectTransform>();
    if (!area) area = gameObject()->GetComponent<RectTransform>();
    if (!area) return;
    Vector2 local;
    if (!area->ScreenPointToLocal(e.position, local)) return;
    Rect r = area->rect();
    int ax = axis();
    float size = ax == 0 ? r.width : r.height;
    if (size <= 0) return;
    // With r.x = -100 and a width of 200, a pointer at local x 50 gives 0.75, or 0.25 when
    // reversed. Points beyond the ends are clamped in SetNormalizedValue.
    float t = ((ax == 0 ? local.x - r.x : local.y - r.y)) / size;
    if (reverse()) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) UpdateDrag(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) UpdateDrag(e);
}

}  // namespace engine::ui
