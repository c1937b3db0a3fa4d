#pragma once
// Text: a label laid out by the engine's text layout inside its rectangle.
//
// Rich text: "<color=#RRGGBB>", "<color=#RRGGBBAA>" and named colours ("<color=red>") up to
// "</color>" colour the characters between (tags nest). Anything else in angle brackets is
// shown as written. Characters are counted in the text with its tags removed.
#include <string>
#include <vector>

#include "engine/text/text_layout.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {
class GlyphAtlas;
}

namespace engine::ui {

class Text;

// Components beside a text that change its glyph quads after every layout (letter spacing,
// inline icons). Called in component order.
class ITextMeshModifier {
public:
    virtual ~ITextMeshModifier() = default;
    virtual void ModifyTextMesh(Text& text, TextLayout& layout) = 0;
};

struct RichText {
    std::u32string text;            // characters without the tags
    std::vector<RColor> colors;     // per character: its tag colour (valid where hasColor)
    std::vector<bool> hasColor;
};
// Splits rich text into characters and colour spans. Unknown or unbalanced tags stay as text.
RichText ParseRichText(const std::string& utf8);
// "#RRGGBB", "#RRGGBBAA" or a colour name; false when it is neither.
bool ParseColorName(const std::string& s, RColor& out);

// The glyph atlas all texts share (fonts found on first use).
GlyphAtlas& SharedGlyphAtlas();

class Text : public Graphic {
public:
    enum class HorizontalWrap { Wrap = 0, Overflow = 1 };
    enum class VerticalWrap { Truncate = 0, Overflow = 1 };

    std::string m_text;
    int m_fontSize = 28;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    HorizontalWrap m_horizontalOverflow = HorizontalWrap::Wrap;
    VerticalWrap m_verticalOverflow = VerticalWrap::Truncate;
    float m_lineSpacing = 1.0f;
    bool m_richText = true;
    std::string m_language;  // empty: the default language

    static void DeclareFields(FieldList& f);
    // The language texts use when their own is empty ("en", "ja", "zh-Hans", ...).
    static void SetDefaultLanguage(const std::string& language);
    static const std::string& defaultLanguage();

    const std::string& text() const { return m_text; }
    void SetText(const std::string& t);
    int fontSize() const { return m_fontSize; }
    void SetFontSize(int s);
    TextAnchor alignment() const { return m_alignment; }
    void SetAlignment(TextAnchor a);
    HorizontalWrap horizontalOverflow() const { return m_horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrap w);
    VerticalWrap verticalOverflow() const { return m_verticalOverflow; }
    void SetVerticalOverflow(VerticalWrap w);
    float lineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float s);
    bool supportRichText() const { return m_richText; }
    void SetSupportRichText(bool v);
    void SetLanguage(const std::string& language);

    // How many characters show (-1: all). Counts characters of the text without tags.
    int visibleCharacters() const { return m_visibleCharacters; }
    void SetVisibleCharacters(int n) { m_visibleCharacters = n; }

    // The layout for the current rectangle (rebuilt when the text, its style or the rectangle's
    // size changed; mesh modifiers applied). Quads are in layout space: pixels from the
    // rectangle's top-left corner, y down. A quad's colour is its rich-text colour; quads with a
    // negative alpha have none and draw in the text's colour.
    const TextLayout& layout();
    // The quad index of a character, -1 for none (spaces, line breaks, out of range).
    int CharacterQuad(int charIndex);
    // Number of characters (without tags).
    int characterCount();
    // Characters whose lines fit in the rectangle's height.
    int fittedCharacterCount();
    // A point of layout space (y down from the rectangle's top-left) in the text's local space.
    Vector2 LayoutToLocal(Vector2 layoutPoint);
    // Marks the layout for rebuilding (mesh modifiers call it when their settings change).
    void SetMeshDirty() { m_dirty = true; }

    // Width without wrapping, and height when wrapped at the rectangle's width.
    float preferredWidth() override;
    float preferredHeight() override;

    TextStyle style(float boxWidth, float boxHeight) const;
    void Draw(const GraphicDrawContext& ctx) override;

private:
    void Rebuild(float w, float h);
    TextLayout m_layout;
    bool m_dirty = true;
    float m_layoutW = -1, m_layoutH = -1;
    int m_fitted = 0;
    int m_visibleCharacters = -1;
    int m_languageGeneration = -1;
};

}  // namespace engine::ui
