/*
 * Arranges a container's children in a row, a column or a grid, and reports the size the container
 * would like to have. SetLayout measures the active children, finds the start point from padding
 * and alignment, and passes each child to PlaceChild as a top-left corner measured rightwards and
 * downwards from the container's upper left. PreferredSize works out a size without moving
 * anything. PreferredSizeOf asks an object's layout before its graphics, so sizes build up through
 * nested groups, and ContentSizeFitter applies the result to its own rectangle.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

void LayoutGroup::DeclareFields(FieldList& f) {
    f.Add("paddingLeft", &LayoutGroup::m_paddingLeft);
    f.Add("paddingRight", &LayoutGroup::m_paddingRight);
    f.Add("paddingTop", &LayoutGroup::m_paddingTop);
    f.Add("paddingBottom", &LayoutGroup::m_paddingBottom);
    f.Add("childAlignment", &LayoutGroup::m_childAlignment);
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) {
        GameObject* g = t->GetChild(i)->gameObject();
        // Inactive children take no slot, so showing or hiding one shifts those after it.
        if (!g->activeSelf()) continue;
        if (auto* rt = g->GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

void LayoutGroup::PlaceChild(RectTransform* child, Vector2 topLeft, Vector2 size) const {
    Vector2 pivot = child->pivot();
    // Anchors the child to the parent's upper left and turns the downward offset into an upward
    // pivot position: corner (10, 20), size 100 x 40 and a central pivot give (60, -40).
    child->SetLayoutPlacement({0.0f, 1.0f}, {0.0f, 1.0f}, size,
                              {topLeft.x + size.x * pivot.x, -(topLeft.y + size.y * (1.0f - pivot.y))});
    // Outside the layout pass the child moves now; inside it, the pass places it next.
    child->Place(m_placingRect);
}

Vector2 PreferredSizeOf(RectTransform* rt) { return PreferredSizeOf(rt, rt->rect()); }

Vector2 PreferredSizeOf(RectTransform* rt, const Rect& r) {
    const RectTransform::Parts& parts = rt->parts();
    // An enabled layout decides alone; graphics on the same object aren't consulted.
    if (parts.layout && parts.layout->enabled()) return parts.layout->PreferredSize();
    // Negative means no preference, so each axis falls back to r separately; a preference of 0 is
    // kept.
    float w = -1, h = -1;
    for (Graphic* gr : parts.graphics) {
        if (!gr->enabled()) continue;
        w = std::max(w, gr->preferredWidth());
        h = std::max(h, gr->preferredHeight());
    }
    return {w >= 0 ? w : r.width, h >= 0 ? h : r.height};
}

// ---- horizontal and vertical ----

void HorizontalOrVerticalLayoutGroup::DeclareFields(FieldList& f) {
    LayoutGroup::DeclareFields(f);
    f.Add("spacing", &HorizontalOrVerticalLayoutGroup::m_spacing);
    f.Add("childControlWidth", &HorizontalOrVerticalLayoutGroup::m_childControlWidth);
    f.Add("childControlHeight", &HorizontalOrVerticalLayoutGroup::m_childControlHeight);
}

Vector2 HorizontalOrVerticalLayoutGroup::ChildSize(RectTransform* child, Vector2 inner, const Rect& own) const {
    // The child keeps this size on an axis that isn't controlled.
    Rect childRect = child->RectIn(own);
    Vector2 size = childRect.size();
    const int main = mainAxis();
    bool controlMain = main == 0 ? m_childControlWidth : m_childControlHeight;
    bool controlCross = main == 0 ? m_childControlHeight : m_childControlWidth;
    if (controlMain) {
        Vector2 pref = PreferredSizeOf(child, childRect);
        (main == 0 ? size.x : size.y) = main == 0 ? pref.x : pref.y;
    }
    // On the cross axis, control means filling the space between the paddings, not taking the
    // preferred size.
    if (controlCross) (main == 0 ? size.y : size.x) = main == 0 ? inner.y : inner.x;
    return size;
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    auto* own = gameObject()->GetComponent<RectTransform>();
    if (!own) return;
    Rect r = own->rect();
    // PlaceChild places against this rectangle, so it must be set before the loop below.
    m_placingRect = r;
    Vector2 inner{r.width - m_paddingLeft - m_paddingRight, r.height - m_paddingTop - m_paddingBottom};
    auto children = LayoutChildren();
    std::vector<Vector2> sizes;
    sizes.reserve(children.size());
    float total = 0;
    const int main = mainAxis();
    // All sizes are needed before the first placement, as their total decides where the line
    // starts.
    for (RectTransform* c : children) {
        sizes.push_back(ChildSize(c, inner, r));
        total += main == 0 ? sizes.back().x : sizes.back().y;
    }
    // n children have n - 1 gaps. The test matters because size() - 1 would wrap round for an
    // empty list.
    if (!children.empty()) total += m_spacing * static_cast<float>(children.size() - 1);
    Vector2 f = AnchorFraction(m_childAlignment);  // x: 0 left..1 right; y: 1 upper..0 lower
    // Two 50-wide children with spacing 20 total 120; with an inner width of 280, left padding 10
    // and f.x 0.5, the first starts at 10 + 80 = 90 and the second at 160. A total wider than
    // inner makes the difference negative, so a centred line spills over both ends.
    float pos = main == 0 ? m_paddingLeft + (inner.x - total) * f.x : m_paddingTop + (inner.y - total) * (1.0f - f.y);
    for (std::size_t i = 0; i < children.size(); ++i) {
        Vector2 s = sizes[i];
        Vector2 topLeft;
        if (main == 0) {
            topLeft = {pos, m_paddingTop + (inner.y - s.y) * (1.0f - f.y)};
            pos += s.x + m_spacing;
        } else {
            topLeft = {m_paddingLeft + (inner.x - s.x) * f.x, pos};
            pos += s.y + m_spacing;
        }
        PlaceChild(children[i], topLeft, s);
    }
}

Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize() {
    auto* own = gameObject()->GetComponent<RectTransform>();
    Rect r = own ? own->rect() : Rect{};
    Vector2 inner{r.width - m_paddingLeft - m_paddingRight, r.height - m_paddingTop - m_paddingBottom};
    auto children = LayoutChildren();
    const int main = mainAxis();
    float sum = 0, cross = 0;
    for (RectTransform* c : children) {
        bool controlMain = main == 0 ? m_childControlWidth : m_childControlHeight;
        Rect cr = c->RectIn(r);
        // With the main axis controlled, the preferred size supplies both sides here, the cross
        // one included.
        Vector2 s = controlMain ? PreferredSizeOf(c, cr) : cr.size();
        sum += main == 0 ? s.x : s.y;
        cross = std::max(cross, main == 0 ? s.y : s.x);
    }
    if (!children.empty()) sum += m_spacing * static_cast<float>(children.size() - 1);
    (void)inner;
    float padMain = main == 0 ? m_paddingLeft + m_paddingRight : m_paddingTop + m_paddingBottom;
    float padCross = main == 0 ? m_paddingTop + m_paddingBottom : m_paddingLeft + m_paddingRight;
    return main == 0 ? Vector2{sum + padMain, cross + padCross} : Vector2{cross + padCross, sum + padMain};
}

// ---- grid ----

void GridLayoutGroup::DeclareFields(FieldList& f) {
    LayoutGroup::DeclareFields(f);
    f.Add("cellSize", &GridLayoutGroup::m_cellSize);
    f.Add("spacing", &GridLayoutGroup::m_spacing);
    f.Add("startCorner", &GridLayoutGroup::m_startCorner);
    f.Add("startAxis", &GridLayoutGroup::m_startAxis);
    f.Add("constraint", &GridLayoutGroup::m_constraint);
    f.Add("constraintCount", &GridLayoutGroup::m_constraintCount);
}

void GridLayoutGroup::GridShape(int count, Vector2 inner, int& cols, int& rows) const {
    // At least 1, since it is used as a divisor.
    int k = std::max(1, m_constraintCount);
    cols = rows = 1;
    if (count <= 0) return;
    if (m_constraint == Constraint::FixedColumnCount) {
        cols = k;
        // Rounds up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
        rows = (count + cols - 1) / cols;
    } else if (m_constraint == Constraint::FixedRowCount) {
        rows = k;
        cols = (count + rows - 1) / rows;
    } else {
        // n columns need n cells and n - 1 gaps, so one extra gap makes the division even: (320 +
        // 10) / (100 + 10) = 3. The 0.001 keeps an exact fit from rounding down to one column
        // fewer.
        cols = std::max(1, static_cast<int>(std::floor((inner.x + m_spacing.x + 0.001f) / (m_cellSize.x + m_spacing.x))));
        rows = (count + cols - 1) / cols;
        // A vertical start axis takes the rows from the height and derives the columns from them.
        if (m_startAxis == Axis::Vertical) {
            rows = std::max(1, static_cast<int>(std::floor((inner.y + m_spacing.y + 0.001f) / (m_cellSize.y + m_spacing.y))));
            cols = (count + rows - 1) / rows;
        }
    }
}

void GridLayoutGroup::SetLayout() {
    auto* own = gameObject()->GetComponent<RectTransform>();
    if (!own) return;
    Rect r = own->rect();
    m_placingRect = r;
    Vector2 inner{r.width - m_paddingLeft - m_paddingRight, r.height - m_paddingTop - m_paddingBottom};
    auto children = LayoutChildren();
    const int n = static_cast<int>(children.size());
    int cols, rows;
    GridShape(n, inner, cols, rows);
    // Alignment works on the cells in use: 2 children in a row-first grid of 4 columns are centred
    // as 2, not 4.
    int usedCols = m_startAxis == Axis::Horizontal ? std::min(cols, n) : (n + rows - 1) / std::max(rows, 1);
    int usedRows = m_startAxis == Axis::Horizontal ? (n + cols - 1) / std::max(cols, 1) : std::min(rows, n);
    usedCols = std::max(usedCols, 1);
    usedRows = std::max(usedRows, 1);
    Vector2 required{usedCols * m_cellSize.x + (usedCols - 1) * m_spacing.x, usedRows * m_cellSize.y + (usedRows - 1) * m_spacing.y};
    Vector2 f = AnchorFraction(m_childAlignment);
    Vector2 start{m_paddingLeft + (inner.x - required.x) * f.x, m_paddingTop + (inner.y - required.y) * (1.0f - f.y)};
    for (int i = 0; i < n; ++i) {
        int col, row;
        // With 3 columns, child 4 lands in column 1 of row 1, both counted from 0.
        if (m_startAxis == Axis::Horizontal) {
            col = i % cols;
            row = i / cols;
        } else {
            row = i % rows;
            col = i / rows;
        }
        // Mirrored within the used cells, so a partly filled last line still begins at the chosen
        // corner.
        if (m_startCorner == Corner::UpperRight || m_startCorner == Corner::LowerRight) col = usedCols - 1 - col;
        if (m_startCorner == Corner::LowerLeft || m_startCorner == Corner::LowerRight) row = usedRows - 1 - row;
        PlaceChild(children[i], {start.x + col * (m_cellSize.x + m_spacing.x), start.y + row * (m_cellSize.y + m_spacing.y)},
                   m_cellSize);
    }
}

Vector2 GridLayoutGroup::PreferredSize() {
    auto* own = gameObject()->GetComponent<RectTransform>();
    Rect r = own ? own->rect() : Rect{};
    Vector2 inner{r.width - m_paddingLeft - m_paddingRight, r.height - m_paddingTop - m_paddingBottom};
    const int n = static_cast<int>(LayoutChildren().size());
    int cols, rows;
    // Without a fixed count the shape comes from the present rectangle, so the answer can change
    // when that is resized.
    GridShape(n, inner, cols, rows);
    int usedCols = std::max(1, m_startAxis == Axis::Horizontal ? std::min(cols, n) : cols);
    int usedRows = std::max(1, m_startAxis == Axis::Horizontal ? rows : std::min(rows, n));
    // An empty grid asks for its padding alone.
    if (n == 0) usedCols = usedRows = 0;
    float w = usedCols > 0 ? usedCols * m_cellSize.x + (usedCols - 1) * m_spacing.x : 0.0f;
    float h = usedRows > 0 ? usedRows * m_cellSize.y + (usedRows - 1) * m_spacing.y : 0.0f;
    return {w + m_paddingLeft + m_paddingRight, h + m_paddingTop + m_paddingBottom};
}

// ---- fitter ----

void ContentSizeFitter::DeclareFields(FieldList& f) {
    f.Add("horizontalFit", &ContentSizeFitter::m_horizontalFit);
    f.Add("verticalFit", &ContentSizeFitter::m_verticalFit);
}

void ContentSizeFitter::Fit() {
    auto* rt = gameObject()->GetComponent<RectTransform>();
    if (!rt) return;
    if (m_horizontalFit == FitMode::Unconstrained && m_verticalFit == FitMode::Unconstrained) return;
    // Measured once before either side is set, so fitting the width doesn't alter the height used
    // next. When nothing states a preference, the current size comes back and is set again.
    Vector2 pref = PreferredSizeOf(rt);
    if (m_horizontalFit == FitMode::PreferredSize) rt->SetSizeWithCurrentAnchors(0, pref.x);
    if (m_verticalFit == FitMode::PreferredSize) rt->SetSizeWithCurrentAnchors(1, pref.y);
}

}  // namespace engine::ui
