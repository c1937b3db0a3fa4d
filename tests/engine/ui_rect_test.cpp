// Rectangles placed by anchors and pivots, and layout groups placing their children.
#include "ui_test_support.h"

#include "engine/ui/layout_group.h"

using namespace uitest;

namespace {

// Compares the four fields separately with a 0.01 tolerance, since anchor and scale arithmetic in
// floats need not land on exact values. The checks are non-fatal, so one wrong field does not hide
// the others, and the label tells which case or stage failed.
void ExpectRect(const engine::Rect& a, const engine::Rect& e, const std::string& what) {
    EXPECT_NEAR(a.x, e.x, 0.01f) << what;
    EXPECT_NEAR(a.y, e.y, 0.01f) << what;
    EXPECT_NEAR(a.width, e.width, 0.01f) << what;
    EXPECT_NEAR(a.height, e.height, 0.01f) << what;
}

// One row of the placement table. Expected y is y0 + yPerH * h and expected height is h0 + hPerH *
// h; x and width are plain numbers because the canvas stays 640 wide in both runs.
struct AnchorCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, pos, size;
    // Expected canvas rectangle as a function of the canvas height h.
    float x, y0, yPerH, w, h0, hPerH;
};

}  // namespace

using UIRect = UIFixture;

TEST_F(UIRect, AnchorsAndPivotsOnBothScreenShapes) {
    // Two rows traced: "centre" has its anchor at (320, h/2) and a middle pivot, so the 100 x 50
    // box starts at 320 - 50 = 270 and h/2 - 25. "stretch all" spans the whole canvas and its size
    // is added to that span, giving 640 - 40 = 600 by h - 100 with margins of 20 and 50.
    const AnchorCase cases[] = {
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, 270, -25, 0.5f, 100, 50, 0},
        {"centre pivot corner", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 20}, {100, 50}, 330, 20, 0.5f, 100, 50, 0},
        {"top left", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50}, 10, -70, 1.0f, 100, 50, 0},
        {"bottom right", {1, 0}, {1, 0}, {1, 0}, {-10, 30}, {100, 50}, 530, 30, 0, 100, 50, 0},
        {"stretch all", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -100}, 20, 50, 0, 600, -100, 1.0f},
        {"top band", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 80}, 0, -90, 1.0f, 640, 80, 0},
        {"bottom half", {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, 0, 0, 0, 640, 0, 0.5f},
    };
    // Two heights are needed to tell a constant offset from one that grows with the screen; at a
    // single height a wrong split between y0 and yPerH could still give the right sum.
    for (float screenH : {1136.0f, 1386.0f}) {
        UISystem::SetScreenSize(640, screenH);
        // At a screen width of 640 one canvas unit is one pixel, so the canvas height equals the
        // screen height.
        EXPECT_FLOAT_EQ(canvas->size().y, screenH);
        for (const AnchorCase& c : cases) {
            RectTransform* rt = Rect(c.name, nullptr, c.anchorMin, c.anchorMax, c.pivot, c.pos, c.size);
            UISystem::UpdateLayout();
            engine::Rect expected{c.x, c.y0 + c.yPerH * screenH, c.w, c.h0 + c.hPerH * screenH};
            ExpectRect(rt->canvasRect(), expected, std::string(c.name) + " @" + std::to_string(screenH));
            // Removed at once so that the next case, and the same name at the second height,
            // starts on a canvas without earlier rectangles.
            DestroyImmediate(rt->gameObject());
        }
    }
}

TEST_F(UIRect, CanvasScalesScreenPixelsToItsReferenceWidth) {
    // The scale comes from the width alone: 1080 / 640 = 1.6875. The height follows as 2340 /
    // 1.6875 = 1386.667, and the screen centre (540, 1170) maps to (320, 693.333).
    UISystem::SetScreenSize(1080, 2340);
    EXPECT_NEAR(canvas->size().y, 1386.667f, 0.01f);
    EXPECT_NEAR(canvas->scaleFactor(), 1.6875f, 1e-5f);
    Vector2 c = canvas->ScreenToCanvas({540, 1170});
    EXPECT_NEAR(c.x, 320, 0.01f);
    EXPECT_NEAR(c.y, 693.333f, 0.01f);
    RectTransform* rt = Rect("box", nullptr, {0, 0}, {0, 0}, {0, 0}, {100, 200}, {50, 50});
    // The box's lower-left corner (100, 200) lies at screen pixel (168.75, 337.5). One pixel
    // inside it must hit and one pixel left of it must miss, which fails if the point is not
    // converted by the scale factor.
    EXPECT_TRUE(rt->ContainsScreenPoint({100 * 1.6875f + 1, 200 * 1.6875f + 1}));
    EXPECT_FALSE(rt->ContainsScreenPoint({100 * 1.6875f - 1, 200 * 1.6875f + 1}));
}

TEST_F(UIRect, ChildrenFollowTheirParentsRectangle) {
    RectTransform* panel = Rect("panel", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40});
    RectTransform* corner = Rect("corner", panel->transform(), {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {30, 30});
    UISystem::UpdateLayout();
    // The panel is inset 20 on each side, so its top-right corner is (620, 1116). The child's own
    // top-right pivot sits 5 inside that, and subtracting its size of 30 gives (585, 1081).
    ExpectRect(corner->canvasRect(), {640 - 20 - 5 - 30, 1136 - 20 - 5 - 30, 30, 30}, "before");
    // The parent grows: after the layout pass the child keeps its anchored offset from the corner.
    panel->SetSizeDelta({-100, -40});
    UISystem::UpdateLayout();
    // The panel is now 540 wide and still centred, so its right edge moves from 620 to 590 and the
    // child's x from 585 to 555; y is unchanged.
    ExpectRect(corner->canvasRect(), {640 - 50 - 5 - 30, 1136 - 20 - 5 - 30, 30, 30}, "after");
    EXPECT_EQ(corner->anchoredPosition(), (Vector2{-5, -5}));
    // Scale and rotation of a parent carry into the canvas rectangle.
    panel->transform()->SetLocalScale({0.5f, 0.5f, 1});
    UISystem::UpdateLayout();
    engine::Rect r = corner->canvasRect();
    EXPECT_NEAR(r.width, 15, 0.01f);
    // Scaling works about the panel's pivot at x = 320. The child's right edge was 270 - 5 = 265
    // from there, so at half scale it lands at 320 + 132.5 = 452.5.
    EXPECT_NEAR(r.xMax(), 320 + (270 - 5) * 0.5f, 0.01f);
}

TEST_F(UIRect, MovingTheLocalPositionMovesTheAnchoredPosition) {
    RectTransform* rt = Rect("row", nullptr, {0, 1}, {0, 1}, {0, 1}, {10, -10}, {100, 40});
    UISystem::UpdateLayout();
    Vector3 lp = rt->transform()->localPosition();
    // Local position is measured from the parent's centre pivot, while anchored position is
    // measured from the anchor. The canvas's top-left corner is (-320, 568) from its centre, so an
    // anchored (10, -10) reads as (-310, 558).
    EXPECT_NEAR(lp.x, -320 + 10, 0.01f);
    EXPECT_NEAR(lp.y, 568 - 10, 0.01f);
    rt->transform()->SetLocalPosition({lp.x, lp.y - 100, lp.z});
    // Checked before a layout pass runs: the anchored position must already reflect the move, from
    // -10 to -110.
    EXPECT_EQ(rt->anchoredPosition(), (Vector2{10, -110}));
    // The pass keeps the code's move, and a new screen shape keeps it relative to the anchor.
    UISystem::SetScreenSize(640, 1386);
    UISystem::UpdateLayout();
    EXPECT_EQ(rt->anchoredPosition(), (Vector2{10, -110}));
    ExpectRect(rt->canvasRect(), {10, 1386 - 110 - 40, 100, 40}, "after resize");
}

TEST_F(UIRect, OffsetsAndSizeWithAnchors) {
    // The off-centre pivot is deliberate input: offsets describe the rectangle's edges, so the
    // setters have to give the same edges whatever the pivot is.
    RectTransform* rt = Rect("fill", nullptr, {0, 0}, {1, 1}, {0.25f, 0.75f}, {0, 0}, {0, 0});
    rt->SetOffsetMin({20, 30});
    rt->SetOffsetMax({-10, -40});
    UISystem::UpdateLayout();
    ExpectRect(rt->canvasRect(), {20, 30, 610, 1136 - 70}, "offsets");
    // Read after both setters have run, which shows that setting the upper offset leaves the lower
    // one in place.
    EXPECT_NEAR(rt->offsetMin().x, 20, 1e-3f);
    EXPECT_NEAR(rt->offsetMax().y, -40, 1e-3f);
    // Axis 0 is the width. The anchors still span 640, so a width of 300 needs a size delta of
    // -340 rather than 300.
    rt->SetSizeWithCurrentAnchors(0, 300);
    EXPECT_NEAR(rt->rect().width, 300, 1e-3f);
}

// ---- layout groups ----

namespace {
// The centre anchors and zero position are only starting values, because the parent's layout group
// places the row during the layout pass.
RectTransform* Row(UIFixture& f, const std::string& name, Transform* parent, Vector2 size, bool active = true) {
    RectTransform* rt = f.Rect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    rt->gameObject()->SetActive(active);
    return rt;
}
}  // namespace

TEST_F(UIRect, VerticalGroupStacksActiveChildrenWithPaddingSpacingAndAlignment) {
    // A 200 x 500 list at the canvas's top-left corner.
    RectTransform* list = Rect("list", nullptr, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {200, 500});
    auto* group = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom.
    group->SetPadding(10, 10, 20, 0);
    group->SetSpacing(5);
    group->SetChildAlignment(TextAnchor::UpperCenter);
    RectTransform* a = Row(*this, "a", list->transform(), {100, 50});
    RectTransform* hidden = Row(*this, "hidden", list->transform(), {100, 60}, false);
    RectTransform* b = Row(*this, "b", list->transform(), {120, 70});
    UISystem::UpdateLayout();
    const float top = 1136;
    // Horizontally the padded width is 180, so a 100-wide row starts at 10 + 40 = 50 and the
    // 120-wide one at 10 + 30 = 40. Vertically b begins 20 + 50 + 5 = 75 below the top, with
    // neither height nor spacing counted for the inactive row.
    ExpectRect(a->canvasRect(), {50, top - 20 - 50, 100, 50}, "a");
    ExpectRect(b->canvasRect(), {40, top - 75 - 70, 120, 70}, "b skips the inactive row");
    // Activating the hidden row pushes b down.
    hidden->gameObject()->SetActive(true);
    UISystem::UpdateLayout();
    ExpectRect(hidden->canvasRect(), {50, top - 75 - 60, 100, 60}, "hidden now shown");
    ExpectRect(b->canvasRect(), {40, top - 140 - 70, 120, 70}, "b after");
    // Lower alignment puts the block at the bottom of the padded area.
    group->SetChildAlignment(TextAnchor::LowerRight);
    UISystem::UpdateLayout();
    // The bottom padding is 0, so the last row rests on the list's lower edge, and its right edge
    // stops 10 short of 200.
    ExpectRect(b->canvasRect(), {200 - 10 - 120, top - 500, 120, 70}, "lower right");
}

TEST_F(UIRect, HorizontalGroupCanControlChildHeights) {
    RectTransform* bar = Rect("bar", nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {400, 80});
    auto* group = bar->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->SetPadding(4, 4, 6, 6);
    group->SetSpacing(8);
    group->SetChildAlignment(TextAnchor::MiddleLeft);
    // Width stays with the children while the group sets their height: 80 - 6 - 6 = 68 replaces
    // the 10 they were created with.
    group->SetChildControl(false, true);
    RectTransform* a = Row(*this, "a", bar->transform(), {50, 10});
    RectTransform* b = Row(*this, "b", bar->transform(), {70, 10});
    UISystem::UpdateLayout();
    ExpectRect(a->canvasRect(), {4, 6, 50, 68}, "a");
    ExpectRect(b->canvasRect(), {62, 6, 70, 68}, "b");
    // The preferred height counts the 68 that the group assigned, not the children's original 10,
    // so it is read after the layout pass.
    EXPECT_EQ(group->PreferredSize(), (Vector2{4 + 50 + 8 + 70 + 4, 6 + 68 + 6}));
}

TEST_F(UIRect, GridFillsRowsByConstraintAndCorner) {
    RectTransform* grid = Rect("grid", nullptr, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {400, 400});
    auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
    g->SetCellSize({100, 50});
    g->SetSpacing({10, 5});
    g->SetPadding(5, 0, 5, 0);
    g->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount, 3);
    std::vector<RectTransform*> cells;
    // The 1 x 1 size does not survive, since the grid gives its children the cell size. The third
    // cell is inactive and takes no slot, which moves c3 into the third column.
    for (int i = 0; i < 6; ++i) cells.push_back(Row(*this, "c" + std::to_string(i), grid->transform(), {1, 1}, i != 2));
    UISystem::UpdateLayout();
    // Five active cells: c0 c1 c3 / c4 c5.
    const float top = 1136 - 5;
    ExpectRect(cells[0]->canvasRect(), {5, top - 50, 100, 50}, "c0");
    // Columns repeat every 100 + 10, so the third starts at 5 + 220; rows repeat every 50 + 5,
    // which puts the second row's lower edge at 105 below the padding.
    ExpectRect(cells[3]->canvasRect(), {5 + 220, top - 50, 100, 50}, "c3 third column");
    ExpectRect(cells[4]->canvasRect(), {5, top - 105, 100, 50}, "c4 second row");
    EXPECT_EQ(g->PreferredSize(), (Vector2{5 + 320, 5 + 105}));
    g->SetStartCorner(GridLayoutGroup::Corner::UpperRight);
    UISystem::UpdateLayout();
    // Only the filling direction changes. The three-column block keeps its place at the left, so
    // c0 goes to x = 225 and not to the right edge of the 400-wide grid.
    ExpectRect(cells[0]->canvasRect(), {5 + 220, top - 50, 100, 50}, "c0 from the right");
}

TEST_F(UIRect, ContentSizeFitterSizesAVerticalListToItsRows) {
    RectTransform* content = Rect("content", nullptr, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 10});
    auto* group = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->SetPadding(0, 0, 10, 10);
    group->SetSpacing(4);
    content->gameObject()->AddComponent<ContentSizeFitter>()->SetFit(ContentSizeFitter::FitMode::Unconstrained,
                                                                       ContentSizeFitter::FitMode::PreferredSize);
    for (int i = 0; i < 5; ++i) Row(*this, "row" + std::to_string(i), content->transform(), {600, 100});
    UISystem::UpdateLayout();
    EXPECT_NEAR(content->rect().height, 10 + 5 * 100 + 4 * 4 + 10, 1e-3f);
    EXPECT_NEAR(content->rect().width, 640, 1e-3f);  // horizontal stays stretched
    // The top pivot makes the fitted height of 536 grow downwards from the canvas's top edge,
    // replacing the initial height of 10.
    ExpectRect(content->canvasRect(), {0, 1136 - 536, 640, 536}, "content");
}
