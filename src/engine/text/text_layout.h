#pragma once
// Our own text layout: UTF-8 in, positioned glyph quads out.
//
// Lines break at libunibreak's opportunities (so CJK text breaks between
// characters but not before "。" or small kana, and U+00A0 keeps words
// together), at "\n", and — when a single word is wider than the wrap width —
// inside the word. Trailing spaces don't count toward a line's width.
//
// Layout space: pixels, origin at the top-left corner of the text box, x to
// the right, y DOWN. DrawText maps it onto the world with y up.
#include <string>
#include <vector>

#include "engine/render/render_types.h"

namespace engine {

class GlyphAtlas;
class Renderer;
struct DrawParams;

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
    std::string language = "en";  // picks the face and the line-breaking rules
    int fontSize = 32;             // pixels
    float wrapWidth = 0;           // 0: no wrapping
    float boxWidth = 0;            // width aligned within (0: wrapWidth, else the widest line)
    float boxHeight = 0;           // height aligned within (0: the text's own height)
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    float lineSpacing = 1.0f;      // multiplier of the font's line advance
    RColor color = RColor::White();
};

struct GlyphQuad {
    int charIndex = 0;  // index of the character (codepoint) in the text
    int page = 0;       // atlas page
    RRect rect;         // layout space (y down)
    RRect uv;           // top-down texture coordinates on the page
    RColor color;
};

struct TextLine {
    int first = 0, end = 0;  // character range [first, end)
    float width = 0;
    float x = 0;             // left edge after alignment
    float baseline = 0;      // y of the baseline
};

struct TextLayout {
    std::u32string text;           // the decoded characters
    std::vector<GlyphQuad> quads;
    std::vector<int> charToQuad;   // per character: its quad index, -1 for none (spaces, breaks)
    std::vector<float> charX;      // per character: pen x where it starts
    std::vector<int> charLine;     // per character: its line
    std::vector<TextLine> lines;
    float width = 0;               // widest line
    float height = 0;              // top of the first line to the bottom of the last
    float top = 0;                 // y of the first line's top after vertical alignment

    int characterCount() const { return static_cast<int>(text.size()); }
};

// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(const std::string& s);

// Lays out `utf8` with `style`.
TextLayout LayoutText(GlyphAtlas& atlas, const std::string& utf8, const TextStyle& style);
TextLayout LayoutText(GlyphAtlas& atlas, const std::u32string& text, const TextStyle& style);

// The size the text takes without wrapping (preferred width, height).
RVec2 MeasureText(GlyphAtlas& atlas, const std::string& utf8, const TextStyle& style);

// Draws the quads of characters with index < visibleCount (all when negative).
// `boxTopLeft` places the layout's origin in the world; one layout pixel is one
// world unit before that transform (with y turned up). Each quad's colour is
// multiplied by params.color.
void DrawText(Renderer& r, GlyphAtlas& atlas, const TextLayout& layout, const RMat& boxTopLeft,
              const DrawParams& params, int visibleCount = -1);

}  // namespace engine
