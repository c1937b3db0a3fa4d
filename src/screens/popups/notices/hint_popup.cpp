/*
 * Shows a text balloon at a point of the interface and hides it on a tap. A showing converts the
 * point to popup coordinates, places balloon and arrow, sets the text, grows the panel and then
 * opens modally. The panel's size from before the growth is kept and put back on close, ahead of
 * the caller's callback.
 */
#include "screens/popups/notices/hint_popup.h"

#include <algorithm>

#include "engine/ui/canvas.h"
#include "shell/ui/text_extentions.h"

void HintPopup::DeclareFields(engine::FieldList& f) {
    UIBasePopup::DeclareFields(f);
    f.Add("rtAction", &HintPopup::rtAction);
    f.Add("imgHintPanel", &HintPopup::imgHintPanel);
    f.Add("imgHintArrow", &HintPopup::imgHintArrow);
    f.Add("lblMesasge", &HintPopup::lblMesasge);
    f.Add("pnlPopupArea", &HintPopup::pnlPopupArea);
    f.Add("uiCanvas", &HintPopup::uiCanvas);
}

// ShowHint calls this too, so the tap listener exists even when a hint is shown before the engine
// starts the component; the flag stops a second listener.
void HintPopup::Start() {
    if (m_Setup) return;
    m_Setup = true;
    OnFirstActive();
}

void HintPopup::SetupEvent() {
    if (UIClickablePanel* p = pnlPopupArea.get()) p->onClick.AddListener([this](UIClickablePanel*) { Hide(); });
}

// Converts canvas to screen, then screen to the local space of uiCanvas, or of the popup itself
// when that is unset. Without a root canvas the point's x and y come back unconverted.
engine::Vector3 HintPopup::GetUIPos(engine::Vector3 point) const {
    engine::ui::RectTransform* area = uiCanvas.get();
    if (!area) area = GetComponent<engine::ui::RectTransform>();
    engine::ui::Canvas* canvas = area ? area->rootCanvas() : nullptr;
    if (!canvas) return {point.x, point.y, 0};
    engine::Vector2 local;
    area->ScreenPointToLocal(canvas->CanvasToScreen({point.x, point.y}), local);
    return {local.x, local.y, 0};
}

void HintPopup::ShowHint(UIView* parent, engine::Vector3 point, const std::string& text, std::function<void()> close) {
    ShowHint(parent, point, {0, 0, 0}, text, std::move(close));
}

void HintPopup::ShowHint(UIView* parent, engine::Vector3 point, engine::Vector3 offset, const std::string& text,
                         std::function<void()> close) {
    Start();
    LayoutFukidasi(GetUIPos(point), offset);
    if (engine::ui::Text* t = lblMesasge.get()) t->SetText(text);
    m_Close = std::move(close);
    engine::ui::RectTransform* panel = imgHintPanel ? imgHintPanel->GetComponent<engine::ui::RectTransform>() : nullptr;
    // Read before GrowToFit, because the close handler restores this size; a long hint would
    // otherwise leave the panel tall for the next one.
    if (panel) m_PanelSize = panel->sizeDelta();
    GrowToFit();
    ShowModal(parent, [this, panel = engine::Handle<engine::ui::RectTransform>(panel)](UIView*) {
        if (panel) panel->SetSizeDelta(m_PanelSize);
        // Moved out and cleared before the call, so a callback that shows another hint can store
        // its own m_Close.
        auto cb = std::move(m_Close);
        m_Close = nullptr;
        if (cb) cb();
    });
}

void HintPopup::GrowToFit() {
    engine::ui::Text* label = lblMesasge.get();
    engine::ui::RectTransform* panel = imgHintPanel ? imgHintPanel->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!label || !panel) return;
    auto* self = GetComponent<engine::ui::RectTransform>();
    // Never taller than the popup itself.
    const float limit = self ? self->rect().height : 1e9f;
    for (int step = 0; step < MaxGrowSteps && !TextExtentions::CanShowTextWithinRange(*label); ++step) {
        engine::Vector2 size = panel->sizeDelta();
        const float before = panel->rect().height;
        // With font size 30, limit 150 and height 100, the panel grows to 130 and stops, as 160
        // would pass the limit.
        if (before + label->fontSize() > limit) break;
        size.y += static_cast<float>(label->fontSize());
        panel->SetSizeDelta(size);
        label->SetMeshDirty();
    }
}

void HintPopup::LayoutFukidasi(engine::Vector3 anchor, engine::Vector3 offset) {
    auto* self = GetComponent<engine::ui::RectTransform>();
    engine::ui::RectTransform* action = rtAction.get();
    if (!self || !action) return;
    const engine::Rect own = self->rect();
    const float halfW = own.width / 2, halfH = own.height / 2;
    const engine::Rect box = action->rect();
    const float aw = box.width, ah = box.height, halfA = aw / 2;
    const engine::Vector3 target{anchor.x + offset.x, anchor.y + offset.y, action->transform()->localPosition().z + offset.z};
    if (imgHintArrow) imgHintArrow->gameObject()->SetActive(true);

    float x = target.x;
    // Here x is the balloon's centre. With halfW 200, halfA 100 and target.x 150, the right side
    // would reach 250, so x becomes 200 - 12 - 100 = 88.
    const float edge = std::max(0.0f, std::min(EdgeMarginX, halfW - halfA));
    if (target.x + halfA > halfW - edge) x = halfW - edge - halfA;
    if (x - halfA < edge - halfW) x = halfA + edge - halfW;

    if (engine::ui::Image* arrow = imgHintArrow.get()) {
        if (auto* art = arrow->GetComponent<engine::ui::RectTransform>()) {
            const float lo = ArrowMarginX - halfA, hi = halfA - ArrowMarginX;
            // Uses the anchor without the offset, so the arrow stays on the control: anchor 150
            // and x 88 give 62. The min and max keep the bounds ordered, as std::clamp requires,
            // for a balloon narrower than 20.
            const float ax = std::clamp(anchor.x - x, std::min(lo, hi), std::max(lo, hi));
            art->SetAnchoredPosition({ax, art->anchoredPosition().y});
        }
    }
    float y = target.y;
    // Here y is the balloon's bottom edge. With halfH 400, ah 120 and y 300 the top would be 420,
    // so y drops to 280 and the arrow is hidden.
    if (target.y + ah > halfH) {
        if (imgHintArrow) imgHintArrow->gameObject()->SetActive(false);
        y = halfH - ah;
    }
    action->SetAnchoredPosition({x, y});
    action->transform()->SetLocalPosition({x, y, target.z});
}

ENGINE_REGISTER_COMPONENT(HintPopup);
