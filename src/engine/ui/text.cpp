/*
 * Lays out labels and draws them as glyph quads from one shared atlas. Setters only mark the
 * layout dirty; layout() rebuilds it on the next request, so several changes in a row cost one
 * rebuild. A rebuild strips the colour tags, lays out the remaining characters, tints and
 * truncates the quads, then hands them to the mesh modifiers. Draw and the character queries read
 * that cached result, while the preferred sizes run a layout of their own. The default language is
 * shared state, and a generation counter tells the texts when it has changed.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "engine/text/font_library.h"
#include "engine/text/glyph_atlas.h"

namespace engine::ui {

namespace {
std::string& DefaultLanguage() {
    static std::string lang = "en";
    return lang;
}
// Grows with each change of the default language. A text starts with -1 and compares its stored
// number in layout(), so no list of live texts is needed.
int& LanguageGeneration() {
    static int g = 0;
    return g;
}
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
// Ignores ASCII case in s only, so lit must be given in lower case. A string that ends before lit
// does is no match.
bool StartsWith(const std::u32string& s, std::size_t at, const char* lit) {
    for (std::size_t k = 0; lit[k]; ++k) {
        if (at + k >= s.size()) return false;
        char32_t c = s[at + k];
        char32_t l = static_cast<unsigned char>(lit[k]);
        if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
        if (c != l) return false;
    }
    return true;
}
}  // namespace

// One pair of matching quotes is stripped first. On failure out is left untouched.
bool ParseColorName(const std::string& in, RColor& out) {
    std::string s = in;
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) s = s.substr(1, s.size() - 2);
    if (!s.empty() && s[0] == '#') {
        if (s.size() != 7 && s.size() != 9) return false;
        // Alpha starts at 255 because the six-digit form does not set it.
        int v[4] = {255, 255, 255, 255};
        // Each round reads two digits: "#FF8000" has size 7, so i runs 0 to 2 and gives 255, 128,
        // 0 with alpha 255; nine characters allow a fourth round for alpha.
        for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
            int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
            if (hi < 0 || lo < 0) return false;
            v[i] = hi * 16 + lo;
        }
        out = {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
        return true;
    }
    static const struct {
        const char* name;
        RColor c;
    } names[] = {
        {"black", {0, 0, 0, 1}},          {"white", {1, 1, 1, 1}},           {"red", {1, 0, 0, 1}},
        {"green", {0, 128 / 255.0f, 0, 1}}, {"lime", {0, 1, 0, 1}},           {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 1, 0, 1}},         {"cyan", {0, 1, 1, 1}},            {"aqua", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},        {"grey", {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}},
        {"gray", {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}},
        {"orange", {1, 165 / 255.0f, 0, 1}}, {"purple", {128 / 255.0f, 0, 128 / 255.0f, 1}},
        {"brown", {165 / 255.0f, 42 / 255.0f, 42 / 255.0f, 1}},
    };
    std::string lower = s;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& n : names)
        if (lower == n.name) {
            out = n.c;
            return true;
        }
    return false;
}

// Keeps text, hasColor and colors the same length, one entry per character shown.
// "a<color=red>b</color>" yields "ab" with only the second character coloured. The stack lets an
// inner tag give way to the outer colour when it closes; a tag left open colours the text to its
// end.
RichText ParseRichText(const std::string& utf8) {
    std::u32string in = DecodeUtf8(utf8);
    RichText out;
    out.text.reserve(in.size());
    std::vector<RColor> stack;
    for (std::size_t i = 0; i < in.size();) {
        if (in[i] == '<') {
            if (StartsWith(in, i, "<color=")) {
                std::size_t close = in.find(U'>', i);
                if (close != std::u32string::npos) {
                    std::string value;
                    // Skips the 7 characters of "<color=". Non-ASCII characters become '?', so
                    // they cannot be cut down to a byte that happens to spell a valid colour.
                    for (std::size_t k = i + 7; k < close; ++k) value.push_back(in[k] < 128 ? static_cast<char>(in[k]) : '?');
                    RColor c;
                    if (ParseColorName(value, c)) {
                        stack.push_back(c);
                        i = close + 1;
                        continue;
                    }
                }
            } else if (StartsWith(in, i, "</color>") && !stack.empty()) {
                stack.pop_back();
                i += 8;
                continue;
            }
        }
        // A tag that was not accepted also lands here: its '<' is kept and scanning goes on with
        // the next character.
        out.text.push_back(in[i]);
        out.hasColor.push_back(!stack.empty());
        out.colors.push_back(stack.empty() ? RColor::White() : stack.back());
        ++i;
    }
    return out;
}

GlyphAtlas& SharedGlyphAtlas() {
    static std::unique_ptr<FontLibrary> fonts = std::make_unique<FontLibrary>();
    // The atlas is built on the font library, so it is declared second: statics are destroyed in
    // reverse order, and the library outlives it.
    static std::unique_ptr<GlyphAtlas> atlas = std::make_unique<GlyphAtlas>(*fonts);
    return *atlas;
}

void Text::DeclareFields(FieldList& f) {
    Graphic::DeclareFields(f);
    f.Add("text", &Text::m_text);
    f.Add("fontSize", &Text::m_fontSize);
    f.Add("alignment", &Text::m_alignment);
    f.Add("horizontalOverflow", &Text::m_horizontalOverflow);
    f.Add("verticalOverflow", &Text::m_verticalOverflow);
    f.Add("lineSpacing", &Text::m_lineSpacing);
    f.Add("richText", &Text::m_richText);
    f.Add("language", &Text::m_language);
}

void Text::SetDefaultLanguage(const std::string& language) {
    if (DefaultLanguage() == language) return;
    DefaultLanguage() = language;
    ++LanguageGeneration();
}
const std::string& Text::defaultLanguage() { return DefaultLanguage(); }

void Text::SetText(const std::string& t) {
    if (t == m_text) return;
    m_text = t;
    m_dirty = true;
}
void Text::SetFontSize(int s) { if (s != m_fontSize) { m_fontSize = s; m_dirty = true; } }
void Text::SetAlignment(TextAnchor a) { if (a != m_alignment) { m_alignment = a; m_dirty = true; } }
void Text::SetHorizontalOverflow(HorizontalWrap w) { if (w != m_horizontalOverflow) { m_horizontalOverflow = w; m_dirty = true; } }
void Text::SetVerticalOverflow(VerticalWrap w) { if (w != m_verticalOverflow) { m_verticalOverflow = w; m_dirty = true; } }
void Text::SetLineSpacing(float s) { if (s != m_lineSpacing) { m_lineSpacing = s; m_dirty = true; } }
void Text::SetSupportRichText(bool v) { if (v != m_richText) { m_richText = v; m_dirty = true; } }
void Text::SetLanguage(const std::string& language) { if (language != m_language) { m_language = language; m_dirty = true; } }

TextStyle Text::style(float boxWidth, float boxHeight) const {
    TextStyle s;
    s.language = m_language.empty() ? DefaultLanguage() : m_language;
    s.fontSize = std::max(1, m_fontSize);
    // A wrap width of 0 means no wrapping, so a wrapped box is kept at 1 or more; otherwise an
    // empty rectangle would switch wrapping off.
    s.wrapWidth = m_horizontalOverflow == HorizontalWrap::Wrap ? std::max(boxWidth, 1.0f) : 0.0f;
    s.boxWidth = boxWidth;
    s.boxHeight = boxHeight;
    // The anchor value counts row by row, three columns each: 5 gives 5 % 3 = 2, right, and 5 / 3
    // = 1, middle.
    int a = static_cast<int>(m_alignment);
    s.hAlign = a % 3 == 0 ? HAlign::Left : a % 3 == 1 ? HAlign::Center : HAlign::Right;
    s.vAlign = a / 3 == 0 ? VAlign::Top : a / 3 == 1 ? VAlign::Middle : VAlign::Bottom;
    s.lineSpacing = m_lineSpacing;
    s.color = RColor::White();
    return s;
}

void Text::Rebuild(float w, float h) {
    GlyphAtlas& atlas = SharedGlyphAtlas();
    TextStyle st = style(w, h);
    RichText rich;
    if (m_richText) {
        rich = ParseRichText(m_text);
    } else {
        rich.text = DecodeUtf8(m_text);
    }
    m_layout = LayoutText(atlas, rich.text, st);
    // Tag colours ride on the quads; untagged quads stay white and take the text's colour when drawn.
    for (GlyphQuad& q : m_layout.quads) {
        // Without rich text hasColor is empty, so the size check leaves the quads untagged.
        bool tagged = q.charIndex < static_cast<int>(rich.hasColor.size()) && rich.hasColor[q.charIndex];
        q.color = tagged ? rich.colors[q.charIndex] : RColor{1, 1, 1, -1};  // a = -1 marks "untagged"
    }
    // Lines outside the rectangle's height are cut when truncating.
    const FontMetrics fm = atlas.Metrics(FontLibrary::FaceIndexFor(st.language), st.fontSize);
    const float advance = fm.lineSkip * st.lineSpacing;
    m_fitted = m_layout.characterCount();
    bool cut = false;
    for (int li = 0; li < static_cast<int>(m_layout.lines.size()); ++li) {
        float top = m_layout.top + li * advance;
        // Half a pixel of tolerance keeps rounding from cutting a line. With h = 100, line height
        // 30 and tops at 0, 40 and 80, the third line ends at 110 and is cut, so m_fitted becomes
        // its first character. This is worked out in overflow mode too.
        bool fits = top >= -0.5f && top + fm.height <= h + 0.5f;
        if (!fits && !cut) {
            cut = true;
            m_fitted = m_layout.lines[li].first;
        }
    }
    if (cut && m_verticalOverflow == VerticalWrap::Truncate) {
        std::vector<GlyphQuad> kept;
        for (const GlyphQuad& q : m_layout.quads) {
            int li = m_layout.charLine[q.charIndex];
            float top = m_layout.top + li * advance;
            if (top >= -0.5f && top + fm.height <= h + 0.5f) kept.push_back(q);
        }
        m_layout.quads = std::move(kept);
        // The old indices pointed into the unfiltered list. Characters of cut lines stay at -1,
        // and the others get their new position.
        std::fill(m_layout.charToQuad.begin(), m_layout.charToQuad.end(), -1);
        for (int i = 0; i < static_cast<int>(m_layout.quads.size()); ++i) m_layout.charToQuad[m_layout.quads[i].charIndex] = i;
    }
    // Modifiers run after truncation, so they see the kept quads only. They should work on the
    // layout passed in: the dirty flag is cleared after this loop, and a call to layout() from
    // inside it can start another rebuild.
    for (int i = 0; i < gameObject()->componentCount(); ++i)
        if (auto* mod = dynamic_cast<ITextMeshModifier*>(gameObject()->GetComponentAt(i)))
            if (gameObject()->GetComponentAt(i)->enabled()) mod->ModifyTextMesh(*this, m_layout);
    m_layoutW = w;
    m_layoutH = h;
    m_dirty = false;
}

const TextLayout& Text::layout() {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    if (m_dirty || r.width != m_layoutW || r.height != m_layoutH || m_languageGeneration != LanguageGeneration()) {
        m_languageGeneration = LanguageGeneration();
        Rebuild(r.width, r.height);
    }
    return m_layout;
}

int Text::CharacterQuad(int charIndex) {
    const TextLayout& L = layout();
    if (charIndex < 0 || charIndex >= static_cast<int>(L.charToQuad.size())) return -1;
    return L.charToQuad[charIndex];
}

// With xMin = -100 and yMax = 50, the layout point (10, 20) becomes (-90, 30).
Vector2 Text::LayoutToLocal(Vector2 p) {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    return {r.xMin() + p.x, r.yMax() - p.y};
}

int Text::characterCount() { return layout().characterCount(); }

int Text::fittedCharacterCount() {
    // Brings m_fitted up to date before it is read.
    layout();
    return m_fitted;
}

// Measures with a separate layout, so the cached one and its quads stay as they are. Mesh
// modifiers are not applied to this width.
float Text::preferredWidth() {
    TextStyle st = style(0, 0);
    st.wrapWidth = 0;
    std::u32string plain = m_richText ? ParseRichText(m_text).text : DecodeUtf8(m_text);
    return LayoutText(SharedGlyphAtlas(), plain, st).width;
}

float Text::preferredHeight() {
    RectTransform* rt = rectTransform();
    float w = rt ? rt->rect().width : 0.0f;
    TextStyle st = style(w, 0);
    std::u32string plain = m_richText ? ParseRichText(m_text).text : DecodeUtf8(m_text);
    return LayoutText(SharedGlyphAtlas(), plain, st).height;
}

void Text::Draw(const GraphicDrawContext& ctx) {
    if (m_text.empty()) return;
    const TextLayout& L = layout();
    GlyphAtlas& atlas = SharedGlyphAtlas();
    DrawParams p;
    // Flips y first and then moves the origin to the rectangle's top-left corner, the same mapping
    // as LayoutToLocal.
    p.transform = ctx.toScreen * RMat::Translate(ctx.rect.xMin(), ctx.rect.yMax()) * RMat::Scale(1, -1);
    const RColor base{m_color.r, m_color.g, m_color.b, m_color.a};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    for (const GlyphQuad& q : L.quads) {
        // The limit is applied while drawing, so revealing text step by step needs no new layout.
        if (m_visibleCharacters >= 0 && q.charIndex >= m_visibleCharacters) continue;
        // A tagged quad uses its own alpha instead of the text's; the context's alpha then fades
        // both kinds.
        RColor c = q.color.a < 0 ? base : q.color;
        c.a *= ctx.alpha;
        if (c.a <= 0) continue;
        const RRect& a = q.rect;
        RVec2 pos[4] = {{a.x, a.yMax()}, {a.xMax(), a.yMax()}, {a.xMax(), a.y}, {a.x, a.y}};
        RVec2 uv[4] = {{q.uv.x, q.uv.yMax()}, {q.uv.xMax(), q.uv.yMax()}, {q.uv.xMax(), q.uv.y}, {q.uv.x, q.uv.y}};
        RColor cs[4] = {c, c, c, c};
        ctx.renderer->DrawTriangles(atlas.page(q.page), pos, uv, cs, 4, idx, 6, p, /*uvTopDown=*/true);
    }
}

}  // namespace engine::ui
