#pragma once
// ScrollRect: drags its content inside a viewport, with inertia after the finger lifts and
// elastic (or clamped) ends. The viewport (the scroll view's own rectangle unless set) usually
// carries a RectMask so the content is clipped to it. Time runs unscaled, so lists scroll while
// the game is paused.
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    Handle<RectTransform> m_content;
    Handle<RectTransform> m_viewport;
    bool m_horizontal = false;
    bool m_vertical = true;
    MovementType m_movementType = MovementType::Elastic;
    float m_elasticity = 0.1f;      // seconds the elastic return takes, roughly
    bool m_inertia = true;
    float m_decelerationRate = 0.135f;  // velocity kept per second

    static void DeclareFields(FieldList& f);

    UIEvent<Vector2> onValueChanged;  // the normalized position after every move

    RectTransform* content() const { return m_content.get(); }
    void SetContent(RectTransform* c) { m_content = c; }
    RectTransform* viewport() const;
    void SetViewport(RectTransform* v) { m_viewport = v; }
    bool horizontal() const { return m_horizontal; }
    bool vertical() const { return m_vertical; }
    void SetHorizontal(bool v) { m_horizontal = v; }
    void SetVertical(bool v) { m_vertical = v; }
    MovementType movementType() const { return m_movementType; }
    void SetMovementType(MovementType m) { m_movementType = m; }
    bool inertia() const { return m_inertia; }
    void SetInertia(bool v) { m_inertia = v; }
    float decelerationRate() const { return m_decelerationRate; }
    void SetDecelerationRate(float v) { m_decelerationRate = v; }
    float elasticity() const { return m_elasticity; }
    void SetElasticity(float v) { m_elasticity = v; }

    Vector2 velocity() const { return m_velocity; }
    void SetVelocity(Vector2 v) { m_velocity = v; }
    void StopMovement() { m_velocity = {}; }
    bool dragging() const { return m_dragging; }

    // 0..1 per axis: x 0 = content's left edge at the viewport's left; y 0 = bottom shown, 1 = top.
    Vector2 normalizedPosition();
    void SetNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() { return normalizedPosition().x; }
    float verticalNormalizedPosition() { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float v);
    void SetVerticalNormalizedPosition(float v);

    // How far the content lies beyond the viewport's edges (zero when within).
    Vector2 CalculateOffset(Vector2 delta);

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Bounds {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
    };
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;
    void SetContentPosition(Vector2 anchored);
    static float RubberDelta(float overStretching, float viewSize);

    Vector2 m_velocity;
    bool m_dragging = false;
    int m_dragPointer = -1;
    Vector2 m_pointerStartLocal;
    Vector2 m_contentStart;
    Vector2 m_prevPosition;
    bool m_hasPrev = false;
};

}  // namespace engine::ui
