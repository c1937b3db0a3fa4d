#pragma once
// RectTransform: the rectangle of a user-interface object, placed by anchors in its parent's
// rectangle. Units are canvas units (the canvas is 640 wide, see canvas.h).
//
//   anchor points  Amin = parent.min + parent.size * anchorMin, Amax likewise with anchorMax
//   size           (Amax - Amin) + sizeDelta
//   local position of the pivot = Amin + (Amax - Amin) * pivot + anchoredPosition
//   own rectangle  (-pivot * size, size), in the object's local space
//
// The object's Transform local position stays the one truth that code may also move directly
// (scroll contents, button captions): when the local position changed since the rectangle last
// placed it, the anchored position is taken back from it. The layout pass (UISystem) re-places
// every rectangle before input is read and before drawing; setters re-place the object at once.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/transform.h"
#include "engine/core/vector_math.h"
#include "engine/render/render_types.h"

namespace engine::ui {

class Canvas;
class CanvasGroup;
class Graphic;
class LayoutGroup;
class ContentSizeFitter;
class RectMask;

// Nine-way alignment used by texts and layout groups: rows upper, middle, lower × left, centre, right.
enum class TextAnchor {
    UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
    MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
    LowerLeft = 6, LowerCenter = 7, LowerRight = 8,
};
// 0 left, 0.5 centre, 1 right; 0 top... returned as fractions from the lower-left corner.
Vector2 AnchorFraction(TextAnchor a);

// Conversions between the object model's affine map and the drawing layer's.
RMat ToRMat(const Transform::Affine& a);
inline RVec2 ToR(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromR(RVec2 v) { return {v.x, v.y}; }

class RectTransform : public Component {
public:
    // Serialised fields.
    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_anchoredPosition{0.0f, 0.0f};
    Vector2 m_sizeDelta{100.0f, 100.0f};

    static void DeclareFields(FieldList& f);

    Vector2 anchorMin() const { return m_anchorMin; }
    Vector2 anchorMax() const { return m_anchorMax; }
    Vector2 pivot() const { return m_pivot; }
    Vector2 sizeDelta() const { return m_sizeDelta; }
    Vector2 anchoredPosition() const;
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    // Offsets of the lower-left and upper-right corners from their anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Size along one axis (0 x, 1 y) kept against the current anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // The rectangle in the parent's local space that this one is anchored in (the canvas's
    // rectangle for children of a canvas; a zero rectangle at the origin without a parent rect).
    Rect parentRect() const;
    // The own rectangle in local space (relative to the pivot).
    Rect rect() const;
    // The own rectangle when anchored in `parent` (rect() with the parent's rectangle given).
    Rect RectIn(const Rect& parent) const;
    // Where the anchoring would put the pivot in the parent's space (without the anchored position).
    Vector2 AnchorReference(const Rect& parent) const;

    // The canvas this object draws on (the top-most Canvas among itself and its ancestors).
    Canvas* rootCanvas() const;
    // Local space -> canvas units (origin at the canvas's lower-left corner), computed now from
    // the hierarchy.
    RMat LocalToCanvasMatrix() const;
    // The bounds of the rectangle in canvas units.
    Rect canvasRect() const;
    // The four corners in canvas units: lower-left, upper-left, upper-right, lower-right.
    void GetCanvasCorners(Vector2 out[4]) const;
    // A screen point (pixels, bottom-left origin) in this rectangle's local space; false when
    // the object is on no canvas.
    bool ScreenPointToLocal(Vector2 screen, Vector2& local) const;
    bool ContainsScreenPoint(Vector2 screen) const;

    // Places the object from its anchors in `parent` (see the header comment).
    void Place(const Rect& parent);
    // Sets anchors, size and anchored position for a layout group; the object moves at the
    // next placement (the layout pass visits the children right after their group).
    void SetLayoutPlacement(Vector2 anchorMin, Vector2 anchorMax, Vector2 sizeDelta, Vector2 anchoredPosition);

    // The interface components on this object, looked up again only when its components change.
    struct Parts {
        std::vector<Graphic*> graphics;
        CanvasGroup* group = nullptr;
        LayoutGroup* layout = nullptr;
        ContentSizeFitter* fitter = nullptr;
        RectMask* mask = nullptr;
        Canvas* canvas = nullptr;
    };
    const Parts& parts() const;

private:
    mutable Parts m_parts;
    mutable std::int64_t m_partsSignature = -1;
    bool m_placed = false;
    Vector2 m_lastLocal;      // local position this rectangle last wrote
    Vector2 m_lastReference;  // anchor reference it was written against
};

// The RectTransform of an object, added when missing.
RectTransform* EnsureRectTransform(GameObject* g);

}  // namespace engine::ui
