#pragma once
// Selectable: the base of interactive widgets (interactable switch, pointer state);
// Toggle: an on/off switch; Slider: a value between a minimum and a maximum.
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    bool m_interactable = true;
    Handle<Graphic> m_targetGraphic;

    static void DeclareFields(FieldList& f);

    bool interactable() const { return m_interactable; }
    void SetInteractable(bool v) { m_interactable = v; }
    // Its own switch, the component's enabled flag and every canvas group above allow input.
    bool IsInteractable() const;
    Graphic* targetGraphic() const { return m_targetGraphic.get(); }
    void SetTargetGraphic(Graphic* g) { m_targetGraphic = g; }
    bool isPointerInside() const { return m_pointerInside; }
    bool isPointerDown() const { return m_pointerDown; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnDisable() override;

private:
    bool m_pointerInside = false;
    bool m_pointerDown = false;
};

class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool m_isOn = true;
    Handle<Graphic> m_graphic;  // the check mark, shown while on

    static void DeclareFields(FieldList& f);

    UIEvent<bool> onValueChanged;

    bool isOn() const { return m_isOn; }
    // Raises onValueChanged when the value changes (from code as from a tap).
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    Graphic* graphic() const { return m_graphic.get(); }

    void OnPointerClick(PointerEventData& e) override;
    void Awake() override;

private:
    void Set(bool value, bool notify);
};

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    float m_minValue = 0.0f;
    float m_maxValue = 1.0f;
    bool m_wholeNumbers = false;
    float m_value = 0.0f;
    Direction m_direction = Direction::LeftToRight;
    Handle<RectTransform> m_fillRect;
    Handle<RectTransform> m_handleRect;

    static void DeclareFields(FieldList& f);

    UIEvent<float> onValueChanged;

    float minValue() const { return m_minValue; }
    float maxValue() const { return m_maxValue; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return m_wholeNumbers; }
    void SetWholeNumbers(bool v);
    float value() const { return m_value; }
    // Clamped to [min, max] and rounded when whole numbers; raises onValueChanged on a change.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    Direction direction() const { return m_direction; }
    void SetDirection(Direction d) { m_direction = d; UpdateVisuals(); }
    RectTransform* fillRect() const { return m_fillRect.get(); }
    RectTransform* handleRect() const { return m_handleRect.get(); }
    void SetFillRect(RectTransform* r) { m_fillRect = r; UpdateVisuals(); }
    void SetHandleRect(RectTransform* r) { m_handleRect = r; UpdateVisuals(); }

    // Anchors the fill and the handle at the value.
    void UpdateVisuals();

    void Awake() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    void UpdateDrag(const PointerEventData& e);
    bool reverse() const { return m_direction == Direction::RightToLeft || m_direction == Direction::TopToBottom; }
    int axis() const { return (m_direction == Direction::LeftToRight || m_direction == Direction::RightToLeft) ? 0 : 1; }
};

}  // namespace engine::ui
