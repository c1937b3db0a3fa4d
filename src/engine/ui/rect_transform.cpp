/*
 * Works out where a rectangle sits inside its parent and maps it to canvas units and screen
 * points. Sizes are computed on demand: rect() climbs through parentRect() until a root canvas or
 * a missing parent rectangle ends the chain. Place() writes the Transform and records the local
 * position and anchor reference it used; anchoredPosition() compares against that record to notice
 * direct moves. Setters that can shift the pivot end in SetAnchoredPosition(), which drops the
 * record, places the object again and marks the UI dirty.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

// Splits the value into column (i % 3) and row (i / 3): MiddleRight is 5, so column 2 and row 1
// give (1, 0.5). Rows count downwards while y grows upwards, hence the falling fy table. Values
// outside 0 to 8 fall back to the upper-left corner, (0, 1).
Vector2 AnchorFraction(TextAnchor a) {
    int i = static_cast<int>(a);
    if (i < 0 || i > 8) i = 0;
    const float fx[3] = {0.0f, 0.5f, 1.0f};
    const float fy[3] = {1.0f, 0.5f, 0.0f};
    return {fx[i % 3], fy[i / 3]};
}

RMat ToRMat(const Transform::Affine& m) {
    RMat r;
    r.a = m.m00;
    r.b = m.m10;
    r.c = m.m01;
    r.d = m.m11;
    r.tx = m.tx;
    r.ty = m.ty;
    return r;
}

void RectTransform::DeclareFields(FieldList& f) {
    f.Add("anchorMin", &RectTransform::m_anchorMin);
    f.Add("anchorMax", &RectTransform::m_anchorMax);
    f.Add("pivot", &RectTransform::m_pivot);
    f.Add("anchoredPosition", &RectTransform::m_anchoredPosition);
    f.Add("sizeDelta", &RectTransform::m_sizeDelta);
}

namespace {
// The walk goes on past the first hit, so the canvas nearest the root wins; null when there is
// none.
Canvas* RootCanvasOf(const GameObject* g) {
    Canvas* found = nullptr;
    for (const GameObject* cur = g; cur;
         cur = cur->transform()->parent() ? cur->transform()->parent()->gameObject() : nullptr) {
        if (Canvas* c = cur->GetComponent<Canvas>()) found = c;
    }
    return found;
}
Vector2 Local2(const Transform* t) { return Vector2(t->localPosition()); }
}  // namespace

const RectTransform::Parts& RectTransform::parts() const {
    // Instance ids only grow, so a removed-and-replaced component changes the sum.
    const GameObject* g = gameObject();
    const int n = g->componentCount();
    std::int64_t signature = n;
    // Weighting each id by its position makes a reorder change the sum too: ids 5 and 9 give 2 + 5
    // + 18 = 25, swapped 2 + 9 + 10 = 21.
    for (int i = 0; i < n; ++i) signature += g->GetComponentAt(i)->GetInstanceID() * (i + 1);
    if (signature == m_partsSignature) return m_parts;
    m_partsSignature = signature;
    m_parts = Parts{};
    for (int i = 1; i < n; ++i) {
        Component* c = g->GetComponentAt(i);
        if (auto* gr = dynamic_cast<Graphic*>(c)) {
            m_parts.graphics.push_back(gr);
        } else if (auto* cg = dynamic_cast<CanvasGroup*>(c)) {
            // Graphics are all collected, but of the other kinds the first in component order is
            // kept.
            if (!m_parts.group) m_parts.group = cg;
        } else if (auto* lg = dynamic_cast<LayoutGroup*>(c)) {
            if (!m_parts.layout) m_parts.layout = lg;
        } else if (auto* f = dynamic_cast<ContentSizeFitter*>(c)) {
            if (!m_parts.fitter) m_parts.fitter = f;
        } else if (auto* m = dynamic_cast<RectMask*>(c)) {
            if (!m_parts.mask) m_parts.mask = m;
        } else if (auto* cv = dynamic_cast<Canvas*>(c)) {
            if (!m_parts.canvas) m_parts.canvas = cv;
        }
    }
    return m_parts;
}

void RectTransform::SetLayoutPlacement(Vector2 anchorMin, Vector2 anchorMax, Vector2 sizeDelta, Vector2 anchoredPosition) {
    m_anchorMin = anchorMin;
    m_anchorMax = anchorMax;
    m_sizeDelta = sizeDelta;
    m_anchoredPosition = anchoredPosition;
    m_placed = false;  // the layout's place wins over a moved local position
}

// A direct move shows here before the next placement: written at local 30 against reference 10,
// then moved to 45, the result is 45 - 10 = 35. The stored field stays as it was until Place()
// takes the move over.
Vector2 RectTransform::anchoredPosition() const {
    if (m_placed) {
        Vector2 local = Local2(transform());
        if (local != m_lastLocal) return local - m_lastReference;
    }
    return m_anchoredPosition;
}

// With a parent from -320 to 320, anchors 0 and 1 and pivot 0.25, the reference is -320 + 640 *
// 0.25 = -160.
Vector2 RectTransform::AnchorReference(const Rect& parent) const {
    Vector2 amin = parent.min() + parent.size() * m_anchorMin;
    Vector2 amax = parent.min() + parent.size() * m_anchorMax;
    return amin + (amax - amin) * m_pivot;
}

Rect RectTransform::parentRect() const {
    Transform* p = transform()->parent();
    if (!p) return {};
    GameObject* pg = p->gameObject();
    if (auto* prt = pg->GetComponent<RectTransform>()) return prt->rect();
    if (Canvas* c = pg->GetComponent<Canvas>(); c && c->isRootCanvas()) {
        Vector2 s = c->size();
        return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
    }
    return {};
}

Rect RectTransform::rect() const {
    // A root canvas takes its size from the Canvas, centred on the origin; its own anchors and
    // size delta play no part.
    if (Canvas* c = parts().canvas; c && c->isRootCanvas()) {
        Vector2 s = c->size();
        return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
    }
    return RectIn(parentRect());
}

Rect RectTransform::RectIn(const Rect& parent) const {
    Vector2 span = parent.size() * (m_anchorMax - m_anchorMin);
    Vector2 size = span + m_sizeDelta;
    return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

void RectTransform::Place(const Rect& parent) {
    if (m_placed) {
        Vector2 local = Local2(transform());
        // Must run before the new position is computed, or the write below would undo a move made
        // directly on the Transform.
        if (local != m_lastLocal) m_anchoredPosition = local - m_lastReference;
    }
    if (Canvas* c = parts().canvas; c && c->isRootCanvas()) return;
    Vector2 ref = AnchorReference(parent);
    Vector2 local = ref + m_anchoredPosition;
    Vector3 lp = transform()->localPosition();
    // z is carried over because anchoring decides x and y alone.
    if (!m_placed || lp.x != local.x || lp.y != local.y) transform()->SetLocalPosition({local.x, local.y, lp.z});
    m_lastLocal = local;
    m_lastReference = ref;
    m_placed = true;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    m_anchoredPosition = v;
    m_placed = false;  // the value given wins over a moved local position
    Place(parentRect());
    UISystem::MarkDirty();
}

void RectTransform::SetAnchorMin(Vector2 v) { SetAnchors(v, m_anchorMax); }
void RectTransform::SetAnchorMax(Vector2 v) { SetAnchors(m_anchorMin, v); }

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    // Read before SetAnchoredPosition() clears m_placed, while a direct move can still be
    // recovered. The offset is kept, so the object itself shifts when its reference does.
    Vector2 keep = anchoredPosition();
    m_anchorMin = min;
    m_anchorMax = max;
    SetAnchoredPosition(keep);
}

void RectTransform::SetPivot(Vector2 v) {
    Vector2 keep = anchoredPosition();
    m_pivot = v;
    SetAnchoredPosition(keep);
}

// The pivot's local position does not depend on the size, so the object needs no placement here;
// children anchored in it may.
void RectTransform::SetSizeDelta(Vector2 v) {
    m_sizeDelta = v;
    UISystem::MarkDirty();
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - m_sizeDelta * m_pivot; }
Vector2 RectTransform::offsetMax() const { return anchoredPosition() + m_sizeDelta * (Vector2::one() - m_pivot); }

// Moves one corner and keeps the opposite one. With pivot 0.5, size delta 100 and position 0 the
// offsets are -50 and 50; setting the minimum to -30 is a change of 20, so the size delta becomes
// 80, the position 10, and the maximum stays 10 + 40 = 50.
void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 change = v - offsetMin();
    Vector2 pos = anchoredPosition();
    m_sizeDelta -= change;
    SetAnchoredPosition(pos + change * (Vector2::one() - m_pivot));
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 change = v - offsetMax();
    Vector2 pos = anchoredPosition();
    m_sizeDelta += change;
    SetAnchoredPosition(pos + change * m_pivot);
}

// Removes the part of the size that the anchors already supply: 600 wanted across a 640 span
// stores -40. Any axis other than 0 counts as y.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Rect parent = parentRect();
    Vector2 span = parent.size() * (m_anchorMax - m_anchorMin);
    if (axis == 0)
        m_sizeDelta.x = size - span.x;
    else
        m_sizeDelta.y = size - span.y;
    UISystem::MarkDirty();
}

Canvas* RectTransform::rootCanvas() const { return RootCanvasOf(gameObject()); }

RMat RectTransform::LocalToCanvasMatrix() const {
    Canvas* canvas = rootCanvas();
    RMat m = RMat::Identity();
    const Transform* stop = canvas ? canvas->transform() : nullptr;
    // Each ancestor multiplies from the left, so the object's own matrix applies first. The
    // canvas's own transform is left out; without a canvas the walk runs to the root.
    for (const Transform* t = transform(); t && t != stop; t = t->parent()) m = ToRMat(t->LocalMatrix()) * m;
    if (canvas) {
        Vector2 s = canvas->size();
        // The canvas rectangle is centred on its origin, so half its size moves the origin to the
        // lower-left corner.
        m = RMat::Translate(s.x * 0.5f, s.y * 0.5f) * m;
    }
    return m;
}

void RectTransform::GetCanvasCorners(Vector2 out[4]) const {
    RMat m = LocalToCanvasMatrix();
    Rect r = rect();
    out[0] = FromR(m.Apply({r.xMin(), r.yMin()}));
    out[1] = FromR(m.Apply({r.xMin(), r.yMax()}));
    out[2] = FromR(m.Apply({r.xMax(), r.yMax()}));
    out[3] = FromR(m.Apply({r.xMax(), r.yMin()}));
}

// Takes the extremes of all four corners, since a rotated or mirrored rectangle can have any
// corner outermost.
Rect RectTransform::canvasRect() const {
    Vector2 c[4];
    GetCanvasCorners(c);
    float x0 = c[0].x, y0 = c[0].y, x1 = c[0].x, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        y0 = std::min(y0, c[i].y);
        x1 = std::max(x1, c[i].x);
        y1 = std::max(y1, c[i].y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

bool RectTransform::ScreenPointToLocal(Vector2 screen, Vector2& local) const {
    Canvas* canvas = rootCanvas();
    // `local` is left untouched on this path, so callers must test the result first.
    if (!canvas) return false;
    Vector2 c = canvas->ScreenToCanvas(screen);
    local = FromR(LocalToCanvasMatrix().Inverse().Apply(ToR(c)));
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    Vector2 local;
    return ScreenPointToLocal(screen, local) && rect().Contains(local);
}

RectTransform* EnsureRectTransform(GameObject* g) {
    if (!g) return nullptr;
    if (auto* rt = g->GetComponent<RectTransform>()) return rt;
    return g->AddComponent<RectTransform>();
}

}  // namespace engine::ui
