#pragma once
// Small helpers shared by the title and out-game popups: a button caption set from a text key,
// a label set from a text key, a switch that also dims the widget while it cannot be used, and
// the canvas-space centre of a control (where the hint balloon points).
// Each helper does nothing for a widget the layout left out.
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "shell/app_res.h"
#include "shell/ui/ui_button.h"

namespace popup_looks {

// Group opacity of a widget that cannot be used (when its object carries a CanvasGroup).
constexpr float DisabledAlpha = 0.45f;

inline void SetLabel(engine::ui::Text* label, AppRes::Str key) {
    if (label) label->SetText(AppRes::ToText(key));
}

inline void SetCaption(UIButton* button, AppRes::Str key) {
    if (!button) return;
    if (engine::ui::Text* caption = button->caption()) caption->SetText(AppRes::ToText(key));
}

// Makes the button usable or not; its CanvasGroup, when it has one, fades it while unusable,
// since a button's own disabled look needs a material the plain layouts do not give it.
inline void SetUsable(UIButton* button, bool usable) {
    if (!button) return;
    button->IsInteractable(usable);
    if (auto* group = button->GetComponent<engine::ui::CanvasGroup>()) group->SetAlpha(usable ? 1.0f : DisabledAlpha);
}

// The centre of a control in the interface's canvas space, z 0 (the point HintPopup::ShowHint
// takes); the origin when the control has no rectangle.
inline engine::Vector3 CanvasCentre(const engine::Component* control) {
    const auto* rt = control ? control->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!rt) return {0, 0, 0};
    const engine::Vector2 c = rt->canvasRect().center();
    return {c.x, c.y, 0};
}

}  // namespace popup_looks
