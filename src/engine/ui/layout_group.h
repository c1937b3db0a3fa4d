#pragma once
// Layout groups place their active children (objects with a RectTransform) inside their own
// rectangle, less the padding: stacked vertically, horizontally or in a grid. Inactive
// children are skipped. A child's size is its own rectangle's size unless the group controls
// that axis (then the preferred size of the child along the stacking axis, the available room
// across it). Children are anchored at the group's upper-left corner.
// ContentSizeFitter sizes its own object to its preferred size (a group's content plus padding).
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/vector_math.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

class LayoutGroup : public Component {
public:
    int m_paddingLeft = 0, m_paddingRight = 0, m_paddingTop = 0, m_paddingBottom = 0;
    TextAnchor m_childAlignment = TextAnchor::UpperLeft;

    static void DeclareFields(FieldList& f);

    void SetPadding(int left, int right, int top, int bottom) {
        m_paddingLeft = left; m_paddingRight = right; m_paddingTop = top; m_paddingBottom = bottom;
    }
    TextAnchor childAlignment() const { return m_childAlignment; }
    void SetChildAlignment(TextAnchor a) { m_childAlignment = a; }

    // Places the children now (the layout pass calls it before visiting them).
    virtual void SetLayout() = 0;
    // The size the group wants: padding plus its children's extent.
    virtual Vector2 PreferredSize() = 0;

protected:
    // Active children with a RectTransform, in sibling order.
    std::vector<RectTransform*> LayoutChildren() const;
    // Puts a child's rectangle at (x, y) from the group's upper-left corner (y down), sized `size`.
    void PlaceChild(RectTransform* child, Vector2 topLeft, Vector2 size) const;
    Rect m_placingRect;  // the group's rectangle while it places its children
};

// Preferred size of an object for layouts: a layout group's, else the largest of its graphics'
// preferred sizes, else its rectangle's size (per axis).
Vector2 PreferredSizeOf(RectTransform* rt);
// The same with the object's rectangle already known.
Vector2 PreferredSizeOf(RectTransform* rt, const Rect& rect);

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float m_spacing = 0.0f;
    bool m_childControlWidth = false;
    bool m_childControlHeight = false;

    static void DeclareFields(FieldList& f);
    float spacing() const { return m_spacing; }
    void SetSpacing(float s) { m_spacing = s; }
    void SetChildControl(bool width, bool height) { m_childControlWidth = width; m_childControlHeight = height; }

    void SetLayout() override;
    Vector2 PreferredSize() override;

protected:
    virtual int mainAxis() const = 0;  // 0 horizontal, 1 vertical

private:
    Vector2 ChildSize(RectTransform* child, Vector2 inner, const Rect& own) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
protected:
    int mainAxis() const override { return 0; }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
protected:
    int mainAxis() const override { return 1; }
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Vector2 m_cellSize{100.0f, 100.0f};
    Vector2 m_spacing{0.0f, 0.0f};
    Corner m_startCorner = Corner::UpperLeft;
    Axis m_startAxis = Axis::Horizontal;
    Constraint m_constraint = Constraint::Flexible;
    int m_constraintCount = 2;

    static void DeclareFields(FieldList& f);

    void SetCellSize(Vector2 s) { m_cellSize = s; }
    void SetSpacing(Vector2 s) { m_spacing = s; }
    void SetConstraint(Constraint c, int count) { m_constraint = c; m_constraintCount = count < 1 ? 1 : count; }
    void SetStartCorner(Corner c) { m_startCorner = c; }
    void SetStartAxis(Axis a) { m_startAxis = a; }

    void SetLayout() override;
    Vector2 PreferredSize() override;

private:
    // Columns and rows for `count` children in a rectangle `inner` wide/high.
    void GridShape(int count, Vector2 inner, int& cols, int& rows) const;
};

class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained = 0, PreferredSize = 2 };
    FitMode m_horizontalFit = FitMode::Unconstrained;
    FitMode m_verticalFit = FitMode::Unconstrained;

    static void DeclareFields(FieldList& f);
    void SetFit(FitMode horizontal, FitMode vertical) { m_horizontalFit = horizontal; m_verticalFit = vertical; }

    // Sizes the object now (the layout pass calls it before placing the object).
    void Fit();
};

}  // namespace engine::ui
