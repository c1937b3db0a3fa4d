#pragma once
// Small panels the screens place in their layouts: a guard that covers the widgets behind it,
// the play view's touch-guide arrow, a caption with a value, and the scroll view resets.
#include "engine/core/transform.h"
#include "engine/core/vector_math.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "shell/ui/ui_clickable_panel.h"
#include "shell/ui/ui_panel.h"

// Covers the widgets behind it and catches their clicks; chosen widgets can be brought in front.
class GuardPanel : public UIClickablePanel {
public:
    static void DeclareFields(engine::FieldList& f) { UIClickablePanel::DeclareFields(f); }
    // Shows the guard and draws it over its siblings.
    void ShowFront();
    // Gives `tftarget` the guard's sibling place: a sibling that stood before the guard is then
    // drawn in front of it and stays clickable.
    void SetFrontThis(engine::Transform* tftarget);
};

// The left or right touch-guide arrow.
class GuidePanel : public UIPanel {
public:
    static constexpr float GuidePositionX = 100.0f;
    static inline const engine::Vector3 ScaleLeft{1.0f, 1.0f, 1.0f};
    static inline const engine::Vector3 ScaleRight{-1.0f, 1.0f, 1.0f};

    engine::Handle<engine::Transform> m_TransIcon;

    static void DeclareFields(engine::FieldList& f) { f.Add("m_TransIcon", &GuidePanel::m_TransIcon); }

    engine::Transform* transIcon() const { return m_TransIcon.get(); }
    void SetLeft();
    void SetRight();
};

class CaptionValuePanel : public UIPanel {
public:
    engine::Handle<engine::ui::Text> m_Caption;
    engine::Handle<engine::ui::Text> m_ValueText;

    static void DeclareFields(engine::FieldList& f) {
        f.Add("m_Caption", &CaptionValuePanel::m_Caption);
        f.Add("m_ValueText", &CaptionValuePanel::m_ValueText);
    }

    engine::ui::Text* caption() const { return m_Caption.get(); }
    engine::ui::Text* valueText() const { return m_ValueText.get(); }
};

// Puts a scroll view's content back to its top, its left or both, keeping the other coordinates;
// the scroll view's own velocity is left as it is. A missing scroll view or content is skipped.
class ScrollRectExtensions {
public:
    static void ToScrollTop(engine::ui::ScrollRect* scrollRect);
    static void ToScrollLeft(engine::ui::ScrollRect* scrollRect);
    static void ToScrollLeftTop(engine::ui::ScrollRect* scrollRect);
};
