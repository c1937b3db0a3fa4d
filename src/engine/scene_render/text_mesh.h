#pragma once
// Text in the world, laid out by the engine's text layout with the render
// system's glyph atlas. One text pixel (at `fontSize`) is `characterSize` world
// units; `anchor` says which point of the text's box sits at the object's
// position; `alignment` aligns the lines within the box. The layout is cached
// and redone only when the text or its style changes.
#include <string>

#include "engine/text/text_layout.h"
#include "engine/scene_render/renderer_component.h"

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class TextAlignment { Left, Center, Right };

class TextMesh : public RendererComponent {
public:
    std::string m_text;
    int m_fontSize = 32;             // pixels of the glyphs
    float m_characterSize = 0.01f;   // world units per text pixel
    TextAnchor m_anchor = TextAnchor::MiddleCenter;
    TextAlignment m_alignment = TextAlignment::Center;
    float m_lineSpacing = 1.0f;
    Color m_color = Color::white();
    std::string m_language = "en";   // picks the face and the line-breaking rules

    static void DeclareFields(FieldList& f) {
        RendererComponent::DeclareFields(f);
        f.Add("text", &TextMesh::m_text);
        f.Add("fontSize", &TextMesh::m_fontSize);
        f.Add("characterSize", &TextMesh::m_characterSize);
        f.Add("anchor", &TextMesh::m_anchor);
        f.Add("alignment", &TextMesh::m_alignment);
        f.Add("lineSpacing", &TextMesh::m_lineSpacing);
        f.Add("color", &TextMesh::m_color);
        f.Add("language", &TextMesh::m_language);
    }

    const std::string& text() const { return m_text; }
    void SetText(const std::string& t) { m_text = t; }
    int fontSize() const { return m_fontSize; }
    void SetFontSize(int s) { m_fontSize = s; }
    float characterSize() const { return m_characterSize; }
    void SetCharacterSize(float s) { m_characterSize = s; }
    TextAnchor anchor() const { return m_anchor; }
    void SetAnchor(TextAnchor a) { m_anchor = a; }
    TextAlignment alignment() const { return m_alignment; }
    void SetAlignment(TextAlignment a) { m_alignment = a; }
    Color color() const { return m_color; }
    void SetColor(const Color& c) { m_color = c; }
    const std::string& language() const { return m_language; }
    void SetLanguage(const std::string& l) { m_language = l; }

    // The current layout (laid out now when the text or style changed).
    const TextLayout& layout();
    // Size of the text's box in world units.
    Vector2 size();

    void Render(Renderer& renderer, const DrawParams& base) override;

private:
    TextStyle Style() const;
    TextLayout m_layout;
    bool m_laidOut = false;
    std::string m_layoutText;
    TextStyle m_layoutStyle;
};

}  // namespace engine
