#pragma once
// A speech balloon that explains a control: placed above a point of the interface, kept inside
// the screen, grown until its text fits (within a bound) and closed by a tap anywhere.
#include <functional>
#include <string>

#include "engine/core/vector_math.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "shell/ui/ui_base_popup.h"
#include "shell/ui/ui_clickable_panel.h"

class HintPopup : public UIBasePopup {
public:
    // The distance kept between the arrow and either side edge of the balloon.
    static constexpr float ArrowMarginX = 10.0f;
    // Room kept between the balloon and the left and right screen edges.
    static constexpr float EdgeMarginX = 12.0f;
    // The balloon grows one font size at a time at most this many times; a text that still
    // does not fit (an unbreakable word wider than the balloon) is shown cut off.
    static constexpr int MaxGrowSteps = 24;

    engine::Handle<engine::ui::RectTransform> rtAction;
    engine::Handle<engine::ui::Image> imgHintPanel;
    engine::Handle<engine::ui::Image> imgHintArrow;
    engine::Handle<engine::ui::Text> lblMesasge;
    engine::Handle<UIClickablePanel> pnlPopupArea;
    engine::Handle<engine::ui::RectTransform> uiCanvas;

    static void DeclareFields(engine::FieldList& f);

    // `point` is a position in the interface's canvas space (the centre of the control being
    // explained); `offset` shifts the balloon in the popup's local units.
    void ShowHint(UIView* parent, engine::Vector3 point, const std::string& text, std::function<void()> close);
    void ShowHint(UIView* parent, engine::Vector3 point, engine::Vector3 offset, const std::string& text,
                  std::function<void()> close);

    // Places the balloon at `anchor` (popup-local) moved by `offset`, inside the popup.
    void LayoutFukidasi(engine::Vector3 anchor, engine::Vector3 offset);
    // `point` (canvas space) in the popup's local coordinates, z 0.
    engine::Vector3 GetUIPos(engine::Vector3 point) const;

    void Start() override;

protected:
    virtual void OnFirstActive() { SetupEvent(); }
    virtual void SetupEvent();

private:
    void GrowToFit();

    bool m_Setup = false;
    engine::Vector2 m_PanelSize{};
    std::function<void()> m_Close;
};
