/*
 * Places a guard among its siblings, a guide arrow at either side and scroll content at its edges.
 * The guard relies on sibling order, later ones being drawn in front, so call ShowFront first and
 * SetFrontThis afterwards for the widgets to keep reachable.
 */
#include "shell/ui/common_panels.h"

#include "engine/ui/rect_transform.h"

void GuardPanel::ShowFront() {
    Show();
    transform()->SetAsLastSibling();
}

void GuardPanel::SetFrontThis(engine::Transform* tftarget) {
    // With the guard last at index 4 and the target at 1, the target takes 4 and the guard slides
    // to 3.
    if (tftarget) tftarget->SetSiblingIndex(transform()->GetSiblingIndex());
}

void GuidePanel::SetLeft() {
    engine::Vector3 p = transform()->localPosition();
    // Only x changes. A missing icon skips just the mirroring, not the move.
    transform()->SetLocalPosition({-GuidePositionX, p.y, p.z});
    if (engine::Transform* icon = transIcon()) icon->SetLocalScale(ScaleLeft);
}

void GuidePanel::SetRight() {
    engine::Vector3 p = transform()->localPosition();
    transform()->SetLocalPosition({GuidePositionX, p.y, p.z});
    if (engine::Transform* icon = transIcon()) icon->SetLocalScale(ScaleRight);
}

namespace {
void MoveContent(engine::ui::ScrollRect* scrollRect, bool left, bool top) {
    if (!scrollRect || !scrollRect->content()) return;
    engine::Transform* content = scrollRect->content()->transform();
    engine::Vector3 p = content->localPosition();
    // An axis whose flag is false keeps its scrolled position.
    if (left) p.x = 0.0f;
    if (top) p.y = 0.0f;
    content->SetLocalPosition(p);
}
}  // namespace

void ScrollRectExtensions::ToScrollTop(engine::ui::ScrollRect* scrollRect) { MoveContent(scrollRect, false, true); }
void ScrollRectExtensions::ToScrollLeft(engine::ui::ScrollRect* scrollRect) { MoveContent(scrollRect, true, false); }
void ScrollRectExtensions::ToScrollLeftTop(engine::ui::ScrollRect* scrollRect) { MoveContent(scrollRect, true, true); }
