/*
 * Scrolls a content rectangle behind a viewport by changing the content's anchored position.
 * Bounds are measured in the viewport's local space, and CalculateOffset() gives the correction
 * that would bring the content's edges back to the view. Dragging sets the position from the point
 * where the drag began, while LateUpdate() samples the drag speed and, once released, runs the
 * glide and the spring back. These paths and the normalized setters go through
 * SetContentPosition(), which holds disabled axes and notifies listeners.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace engine::ui {

namespace {
// Critically damped spring step; `velocity` is both read and updated, so the caller must keep it
// between frames. `e` approximates exp(-x), which keeps the step stable for long frames, and the
// floor on smoothTime avoids a division by zero.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = 0.0f;
    }
    return out;
}
float& Axis(Vector2& v, int a) { return a == 0 ? v.x : v.y; }
float AxisOf(const Vector2& v, int a) { return a == 0 ? v.x : v.y; }
}  // namespace

void ScrollRect::DeclareFields(FieldList& f) {
    f.Add("content", &ScrollRect::m_content);
    f.Add("viewport", &ScrollRect::m_viewport);
    f.Add("horizontal", &ScrollRect::m_horizontal);
    f.Add("vertical", &ScrollRect::m_vertical);
    f.Add("movementType", &ScrollRect::m_movementType);
    f.Add("elasticity", &ScrollRect::m_elasticity);
    f.Add("inertia", &ScrollRect::m_inertia);
    f.Add("decelerationRate", &ScrollRect::m_decelerationRate);
}

// Without an assigned viewport the object's own rectangle serves as the view.
RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = m_viewport.get()) return v;
    return gameObject()->GetComponent<RectTransform>();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    RectTransform* v = viewport();
    if (!v) return {};
    Rect r = v->rect();
    return {r.min(), r.max()};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    RectTransform* v = viewport();
    RectTransform* c = m_content.get();
    if (!v || !c) return {};
    // Goes from content space to canvas units and back into viewport space, so both bounds can be
    // compared directly even when the content is scaled or rotated.
    RMat m = v->LocalToCanvasMatrix().Inverse() * c->LocalToCanvasMatrix();
    Rect r = c->rect();
    RVec2 p[4] = {m.Apply({r.xMin(), r.yMin()}), m.Apply({r.xMin(), r.yMax()}), m.Apply({r.xMax(), r.yMax()}),
                  m.Apply({r.xMax(), r.yMin()})};
    Bounds b{{p[0].x, p[0].y}, {p[0].x, p[0].y}};
    for (int i = 1; i < 4; ++i) {
        b.min = {std::min(b.min.x, p[i].x), std::min(b.min.y, p[i].y)};
        b.max = {std::max(b.max.x, p[i].x), std::max(b.max.y, p[i].y)};
    }
    // Content smaller than the view counts as view-sized around its pivot, so it rests at its start.
    Bounds view = ViewBounds();
    Vector2 pivot = c->pivot();
    for (int a = 0; a < 2; ++a) {
        // A view 400 high with content 100 high leaves 300: pivot y 1 adds it all below, so the
        // content rests at the top, while pivot 0.5 adds 150 on each side.
        float diff = AxisOf(view.size(), a) - AxisOf(b.size(), a);
        if (diff > 0) {
            Axis(b.min, a) -= diff * AxisOf(pivot, a);
            Axis(b.max, a) += diff * (1.0f - AxisOf(pivot, a));
        }
    }
    return b;
}

// `delta` is a movement not yet made, so a position can be tested before it is set.
// ContentBounds() is at least as large as the view, so two opposite edges cannot both be inside it
// and one correction per axis is enough. Disabled axes get none.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) {
    Vector2 offset;
    if (m_movementType == MovementType::Unrestricted || !m_content) return offset;
    Bounds view = ViewBounds();
    Bounds content = ContentBounds();
    Vector2 mn = content.min + delta, mx = content.max + delta;
    if (m_horizontal) {
        if (mn.x > view.min.x)
            offset.x = view.min.x - mn.x;
        else if (mx.x < view.max.x)
            offset.x = view.max.x - mx.x;
    }
    if (m_vertical) {
        if (mx.y < view.max.y)
            offset.y = view.max.y - mx.y;
        else if (mn.y > view.min.y)
            offset.y = view.min.y - mn.y;
    }
    return offset;
}

// Resistance grows with the pull and the result stays below viewSize: 100 over in a view of 400
// gives (1 - 1 / 1.1375) * 400, about 48.
float ScrollRect::RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    float s = over < 0 ? -1.0f : 1.0f;
    return (1.0f - 1.0f / (std::fabs(over) * 0.55f / viewSize + 1.0f)) * viewSize * s;
}

void ScrollRect::SetContentPosition(Vector2 pos) {
    RectTransform* c = m_content.get();
    if (!c) return;
    Vector2 cur = c->anchoredPosition();
    // A disabled axis keeps its current value, so callers may pass a full position.
    if (!m_horizontal) pos.x = cur.x;
    if (!m_vertical) pos.y = cur.y;
    if (pos != cur) {
        c->SetAnchoredPosition(pos);
        // Invoked after the move, so listeners get the new normalized position, and only when the
        // position really changed.
        onValueChanged.Invoke(normalizedPosition());
    }
}

// Ends a running glide; content beyond an elastic edge still springs back.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { m_velocity = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !m_content) return;
    RectTransform* v = viewport();
    if (!v || !v->ScreenPointToLocal(e.position, m_pointerStartLocal)) return;
    // OnDrag() measures from this pair of start values, so both must belong to the same moment.
    m_contentStart = m_content->anchoredPosition();
    m_dragging = true;
    m_dragPointer = e.pointerId;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!m_dragging || e.pointerId != m_dragPointer || !isActiveAndEnabled() || !m_content) return;
    RectTransform* v = viewport();
    Vector2 local;
    if (!v || !v->ScreenPointToLocal(e.position, local)) return;
    // Computed from the start instead of adding up steps, so rounding and earlier edge corrections
    // do not accumulate: content at 20 with the pointer moved from 50 to 80 gives 50.
    Vector2 position = m_contentStart + (local - m_pointerStartLocal);
    Vector2 offset = CalculateOffset(position - m_content->anchoredPosition());
    position += offset;
    // Adding the offset has put the content exactly at the edge. Elastic movement lets it out
    // again by the damped amount: an offset of -100 in a view of 400 leaves it about 48 past the
    // edge.
    if (m_movementType == MovementType::Elastic) {
        Vector2 viewSize = ViewBounds().size();
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewSize.x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewSize.y);
    }
    SetContentPosition(position);
}

// The velocity is kept, so LateUpdate() can carry on with the glide. Other pointers cannot end the
// drag.
void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.pointerId != m_dragPointer) return;
    m_dragging = false;
    m_dragPointer = -1;
}

void ScrollRect::OnDisable() {
    m_dragging = false;
    m_velocity = {};
    // Otherwise the first drag sample after enabling could measure speed from an outdated
    // position.
    m_hasPrev = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = m_content.get();
    if (!c) return;
    float dt = Time::unscaledDeltaTime();
    // Also guards the division by dt below.
    if (dt <= 0) return;
    Vector2 offset = CalculateOffset({});
    if (!m_dragging && (offset != Vector2{} || m_velocity != Vector2{})) {
        Vector2 pos = c->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            // Decided per axis: one can spring back while the other still glides.
            if (m_movementType == MovementType::Elastic && AxisOf(offset, a) != 0) {
                float speed = AxisOf(m_velocity, a);
                Axis(pos, a) = SmoothDamp(AxisOf(pos, a), AxisOf(pos, a) + AxisOf(offset, a), speed, m_elasticity, dt);
                if (std::fabs(speed) < 1.0f) speed = 0.0f;
                Axis(m_velocity, a) = speed;
            } else if (m_inertia) {
                // Raising the rate to dt makes the decay independent of the frame rate: a rate of
                // 0.25 halves the speed in half a second. Below 1 unit per second it is cut to
                // zero, so the glide ends.
                float v = AxisOf(m_velocity, a) * std::pow(m_decelerationRate, dt);
                if (std::fabs(v) < 1.0f) v = 0.0f;
                Axis(m_velocity, a) = v;
                Axis(pos, a) += v * dt;
            } else {
                Axis(m_velocity, a) = 0.0f;
            }
        }
        if (!m_horizontal) m_velocity.x = 0;
        if (!m_vertical) m_velocity.y = 0;
        // Tests the proposed position, so clamped content never shows a frame beyond its edge.
        if (m_movementType == MovementType::Clamped) pos += CalculateOffset(pos - c->anchoredPosition());
        SetContentPosition(pos);
    }
    Vector2 now = c->anchoredPosition();
    if (m_dragging && m_inertia && m_hasPrev) {
        Vector2 fresh = (now - m_prevPosition) / dt;
        // Blending smooths out uneven pointer steps: at dt 0.02 a fifth of the fresh speed is
        // taken. Holding still before the release lets the speed fade.
        m_velocity = Vector2::Lerp(m_velocity, fresh, dt * 10.0f);
    }
    m_prevPosition = now;
    m_hasPrev = true;
}

// 0 shows the left or lower end, 1 the right or upper. Content 1000 wide in a view of 400 hides
// 600; with its left edge 150 before the view's, the result is 0.25. With nothing hidden the
// division is skipped and the answer is 0 or 1.
Vector2 ScrollRect::normalizedPosition() {
    Bounds view = ViewBounds(), content = ContentBounds();
    Vector2 out;
    for (int a = 0; a < 2; ++a) {
        float hidden = AxisOf(content.size(), a) - AxisOf(view.size(), a);
        if (hidden <= 0.001f)
            Axis(out, a) = AxisOf(view.min, a) > AxisOf(content.min, a) ? 1.0f : 0.0f;
        else
            Axis(out, a) = (AxisOf(view.min, a) - AxisOf(content.min, a)) / hidden;
    }
    return out;
}

// The axes are set one after the other, so listeners may be called twice.
void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetHorizontalNormalizedPosition(p.x);
    SetVerticalNormalizedPosition(p.y);
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) {
    RectTransform* c = m_content.get();
    if (!c) return;
    Bounds view = ViewBounds(), content = ContentBounds();
    float hidden = content.size().x - view.size().x;
    // Inverse of normalizedPosition(): with the view's left edge at -200, 600 hidden and v 0.25,
    // the content's edge belongs at -350.
    float wantMin = view.min.x - v * hidden;
    Vector2 pos = c->anchoredPosition();
    pos.x += wantMin - content.min.x;
    bool h = m_horizontal;
    // SetContentPosition() would hold a disabled axis, so it is switched on for this call; that
    // lets code position an axis the user cannot drag.
    m_horizontal = true;
    SetContentPosition(pos);
    m_horizontal = h;
}

void ScrollRect::SetVerticalNormalizedPosition(float v) {
    RectTransform* c = m_content.get();
    if (!c) return;
    Bounds view = ViewBounds(), content = ContentBounds();
    float hidden = content.size().y - view.size().y;
    float wantMin = view.min.y - v * hidden;
    Vector2 pos = c->anchoredPosition();
    // Shifts by the distance between the wanted and the present lower edge, so the content's
    // anchors and pivot need no handling here.
    pos.y += wantMin - content.min.y;
    bool vv = m_vertical;
    m_vertical = true;
    SetContentPosition(pos);
    m_vertical = vv;
}

}  // namespace engine::ui
