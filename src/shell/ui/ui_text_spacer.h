#pragma once
// Extra letter spacing on a text: after every layout of the text beside it, re-lays each line's
// characters with `textSpacing` between glyphs, keeping the text's horizontal alignment. With
// Wrap a line that grows past the rectangle's width breaks, and every such break lowers the
// characters after it by one font size.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/ui/text.h"

class UITextSpacer : public engine::Component, public engine::ui::ITextMeshModifier {
public:
    enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
    enum class Align { Left = 0, Center = 1, Right = 2 };

    float textSpacing = 0.0f;
    HorizontalWrapMode horizontalWrapMode = HorizontalWrapMode::Overflow;

    static void DeclareFields(engine::FieldList& f);

    float TextSpacing() const { return textSpacing; }
    // A different value is stored and the text's layout is rebuilt.
    void SetTextSpacing(float value);
    HorizontalWrapMode horizontalOverflow() const { return horizontalWrapMode; }
    void SetHorizontalOverflow(HorizontalWrapMode mode);
    engine::ui::Graphic* graphic();
    engine::ui::Text* text();

    void ModifyTextMesh(engine::ui::Text& text, engine::TextLayout& layout) override;
    void ModifyTextSpacing(engine::ui::Text& text, engine::TextLayout& layout);
    void ModifyTextSpacingAlign(engine::ui::Text& text, engine::TextLayout& layout, Align align);
    // Start x of a line of `textWidth` in a rectangle `meshRange` wide (layout space: 0 is the
    // rectangle's left edge).
    static float CalcTextOriginX(float textWidth, float meshRange, Align align);

private:
    engine::ui::Graphic* m_refGraphic = nullptr;
    engine::ui::Text* m_refText = nullptr;
    bool m_searched = false;
};
