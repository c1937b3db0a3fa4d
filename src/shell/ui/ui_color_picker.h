#pragma once
// Colour widgets: a picker button that reads the screen's colour under the finger once the
// frame has been drawn, and a selectable colour swatch.
#include <functional>

#include "engine/core/vector_math.h"
#include "shell/ui/ui_button.h"

class UIColorPicker : public UIButton {
public:
    // Reads the drawn screen's colour at a screen point (bottom-left origin). The game installs
    // its renderer's pixel reader; until then the picker reads black.
    using ScreenReader = std::function<engine::Color(engine::Vector2 screenPoint)>;
    static void SetScreenReader(ScreenReader reader);

    static void DeclareFields(engine::FieldList& f);

    engine::Color PickColor() const { return m_PickColor; }

    void Start() override;
    void OnPointerDown(engine::ui::PointerEventData& eventData) override;

private:
    engine::Routine ReadPixel();
    engine::Color m_PickColor{0, 0, 0, 1};
};

class UIColorPanel : public UIClickable {
public:
    engine::Handle<engine::ui::Image> m_ImageColor;
    engine::Handle<engine::ui::Image> m_ImageSelected;

    static void DeclareFields(engine::FieldList& f);

    engine::ui::Image* imageColor() const { return m_ImageColor.get(); }
    engine::Color color() const;
    void color(engine::Color c);
    bool IsSelected() const { return m_IsSelected; }
    // Stores the flag and shows or hides the selection image's object.
    void IsSelected(bool selected);

private:
    bool m_IsSelected = false;
};
