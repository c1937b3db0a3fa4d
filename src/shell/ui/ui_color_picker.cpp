/*
 * Samples a screen colour after a press through a reader function shared by all pickers, and keeps
 * a swatch whose colour lives in its image rather than in a field of its own.
 */
#include "shell/ui/ui_color_picker.h"

#include "engine/core/game_object.h"
#include "engine/core/input.h"

ENGINE_REGISTER_COMPONENT(UIColorPicker);
ENGINE_REGISTER_COMPONENT(UIColorPanel);

namespace {
UIColorPicker::ScreenReader& Reader() {
    // Created on first use, so a reader can be installed at any point of start-up.
    static UIColorPicker::ScreenReader reader;
    return reader;
}
}  // namespace

void UIColorPicker::SetScreenReader(ScreenReader reader) { Reader() = std::move(reader); }

void UIColorPicker::DeclareFields(engine::FieldList& f) { UIButton::DeclareFields(f); }

void UIColorPicker::Start() { UIButton::Start(); }

void UIColorPicker::OnPointerDown(engine::ui::PointerEventData& eventData) {
    // The base raises onPointerDown before the colour is read, so its listeners still see the
    // previous PickColor().
    UIButton::OnPointerDown(eventData);
    StartRoutine(ReadPixel());
}

engine::Routine UIColorPicker::ReadPixel() {
    co_await engine::WaitEndOfFrame{};
    // The position is taken at the end of the frame, not from the press event.
    const engine::Vector3 p = engine::Input::mousePosition();
    m_PickColor = Reader() ? Reader()({p.x, p.y}) : engine::Color{0, 0, 0, 1};
}

void UIColorPanel::DeclareFields(engine::FieldList& f) {
    UIClickable::DeclareFields(f);
    f.Add("m_ImageColor", &UIColorPanel::m_ImageColor);
    f.Add("m_ImageSelected", &UIColorPanel::m_ImageSelected);
}

engine::Color UIColorPanel::color() const {
    engine::ui::Image* image = m_ImageColor.get();
    // Without an image the swatch reports white, and setting a colour has no effect.
    return image ? image->color() : engine::Color::white();
}

void UIColorPanel::color(engine::Color c) {
    if (engine::ui::Image* image = m_ImageColor.get()) image->SetColor(c);
}

void UIColorPanel::IsSelected(bool selected) {
    m_IsSelected = selected;
    if (engine::ui::Image* image = m_ImageSelected.get()) image->gameObject()->SetActive(selected);
}
