/*
 * Turns a UTF-8 string into positioned quads and sends them to the renderer. LayoutText decodes
 * the text, fetches a glyph per codepoint from the atlas, marks break opportunities, cuts the text
 * into lines, then aligns the lines and walks a pen along them. The resulting TextLayout holds
 * page numbers and texture coordinates, so DrawText must be given the atlas that the layout was
 * made with. MeasureText runs the same path with wrapping and box sizes turned off.
 */
#include "engine/text/text_layout.h"

#include <linebreak.h>

#include <algorithm>
#include <mutex>

#include "engine/render/renderer.h"
#include "engine/text/glyph_atlas.h"

namespace engine {

// The lead byte gives the length and the top bits, and each continuation byte adds six more: E3 81
// 82 becomes 0x3, 0xC1, then U+3042.
std::u32string DecodeUtf8(const std::string& s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0, n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        int len;
        if (c < 0x80) { cp = c; len = 1; }
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; len = 2; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; len = 3; }
        else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; len = 4; }
        else { out.push_back(0xFFFD); ++i; continue; }
        if (i + len > n) { out.push_back(0xFFFD); break; }
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) { ok = false; break; }
            cp = (cp << 6) | (cc & 0x3F);
        }
        static const char32_t minFor[5] = {0, 0, 0x80, 0x800, 0x10000};
        // Overlong forms, surrogates and values past U+10FFFF are refused. A well-formed but
        // refused sequence is skipped whole (C0 80 gives one U+FFFD); after a bad continuation
        // byte only the lead is skipped, so E3 41 42 gives U+FFFD, 'A', 'B'.
        if (!ok || cp < minFor[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            i += ok ? len : 1;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

namespace {

// Any tag that begins with "zh" shares one set of break rules, although FaceIndexFor picks
// different faces for some of them.
const char* BreakLanguage(const std::string& lang) {
    if (lang == "ja") return "ja";
    if (lang == "ko") return "ko";
    if (lang.rfind("zh", 0) == 0) return "zh";
    return "en";
}

// Small kana and the prolonged sound mark (line-break class CJ). Japanese
// typesetting keeps them off the start of a line, so they are treated as
// non-starters, like "。".
bool IsSmallKana(char32_t c) {
    switch (c) {
        case 0x3041: case 0x3043: case 0x3045: case 0x3047: case 0x3049: case 0x3063: case 0x3083:
        case 0x3085: case 0x3087: case 0x308E: case 0x3095: case 0x3096: case 0x30A1: case 0x30A3:
        case 0x30A5: case 0x30A7: case 0x30A9: case 0x30C3: case 0x30E3: case 0x30E5: case 0x30E7:
        case 0x30EE: case 0x30F5: case 0x30F6: case 0x30FC:
            return true;
        default:
            return (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF67 && c <= 0xFF70);
    }
}

// U+00A0 is left out on purpose of the rules below: it can overflow a line and counts toward the
// width at a line's end.
bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }
bool IsNewline(char32_t c) { return c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029; }

}  // namespace

TextLayout LayoutText(GlyphAtlas& atlas, const std::string& utf8, const TextStyle& style) {
    return LayoutText(atlas, DecodeUtf8(utf8), style);
}

TextLayout LayoutText(GlyphAtlas& atlas, const std::u32string& text, const TextStyle& style) {
    static std::once_flag once;
    std::call_once(once, [] { init_linebreak(); });

    TextLayout L;
    L.text = text;
    const int n = static_cast<int>(text.size());
    const int face = FontLibrary::FaceIndexFor(style.language);
    const int size = std::max(1, style.fontSize);
    const FontMetrics fm = atlas.Metrics(face, size);
    const float lineAdvance = fm.lineSkip * style.lineSpacing;

    thread_local std::vector<const Glyph*> glyph;
    thread_local std::vector<char> brks;
    glyph.resize(n);
    brks.resize(n);
    // The pointers stay valid through the loop because the atlas does not drop glyphs. The
    // thread_local vectors keep their capacity between calls.
    for (int i = 0; i < n; ++i) glyph[i] = &atlas.Get(face, size, text[i]);
    if (n > 0)
        set_linebreaks_utf32(reinterpret_cast<const utf32_t*>(text.data()), static_cast<size_t>(n),
                             BreakLanguage(style.language), brks.data());
    // brks[i] describes the gap after character i, so the character to test is the next one.
    for (int i = 0; i + 1 < n; ++i)
        if (brks[i] == LINEBREAK_ALLOWBREAK && IsSmallKana(text[i + 1])) brks[i] = LINEBREAK_NOBREAK;

    // Split into lines.
    const float wrap = style.wrapWidth;
    // Each turn of the loop takes at least one character, which is why it ends even if a glyph is
    // wider than the wrap width.
    int start = 0;
    while (start < n) {
        float x = 0;
        int lastBreak = -1;
        int end = n;
        for (int i = start; i < n; ++i) {
            char32_t c = text[i];
            if (IsNewline(c)) {
                // "\r\n" counts as one break.
                end = (c == '\r' && i + 1 < n && text[i + 1] == '\n') ? i + 2 : i + 1;
                break;
            }
            float w = glyph[i]->advance;
            // Spaces may hang past the edge without forcing a break. With wrap 100 and advances of
            // 40, character 2 would reach 120: the line ends after the last allowed break, or just
            // before character 2 if there was none.
            if (wrap > 0 && !IsSpace(c) && x + w > wrap && i > start) {
                end = lastBreak >= start ? lastBreak + 1 : i;
                break;
            }
            x += w;
            if (brks[i] == LINEBREAK_ALLOWBREAK) lastBreak = i;
        }
        TextLine line;
        line.first = start;
        line.end = end;
        // Only the measured width drops trailing blanks; the line's range keeps them, so every
        // character still belongs to a line.
        int last = end;
        while (last > start && (IsNewline(text[last - 1]) || IsSpace(text[last - 1]))) --last;
        for (int i = start; i < last; ++i) line.width += glyph[i]->advance;
        L.lines.push_back(line);
        start = end;
    }
    // Empty text still gets one line, and "a\n" gives [0, 2) and an empty [2, 2), so a caret or a
    // height has a last line to refer to.
    if (n == 0 || IsNewline(text[n - 1])) L.lines.push_back(TextLine{n, n, 0, 0, 0});

    // Place lines.
    for (const TextLine& ln : L.lines) L.width = std::max(L.width, ln.width);
    const int lineCount = static_cast<int>(L.lines.size());
    // Line spacing acts between lines only: three lines with advance 40 and height 36 take 116.
    L.height = (lineCount - 1) * lineAdvance + fm.height;
    float boxW = style.boxWidth > 0 ? style.boxWidth : (wrap > 0 ? wrap : L.width);
    float boxH = style.boxHeight > 0 ? style.boxHeight : L.height;
    // Text taller than its box gets a negative top: height 60 in a box of 40 starts at -10 when
    // centred and -20 at the bottom.
    L.top = style.vAlign == VAlign::Top ? 0 : style.vAlign == VAlign::Middle ? (boxH - L.height) * 0.5f : boxH - L.height;

    L.charToQuad.assign(n, -1);
    L.charX.assign(n, 0);
    L.charLine.assign(n, 0);
    L.quads.reserve(n);
    for (int li = 0; li < lineCount; ++li) {
        TextLine& ln = L.lines[li];
        ln.x = style.hAlign == HAlign::Left ? 0 : style.hAlign == HAlign::Center ? (boxW - ln.width) * 0.5f : boxW - ln.width;
        float lineTop = L.top + li * lineAdvance;
        ln.baseline = lineTop + fm.ascent;
        float pen = ln.x;
        for (int i = ln.first; i < ln.end; ++i) {
            const Glyph& g = *glyph[i];
            L.charX[i] = pen;
            L.charLine[i] = li;
            // Render treats \n and \r as blank but not U+2028 or U+2029, which may come back with
            // a bitmap; the newline test keeps that from being drawn.
            if (g.page >= 0 && !IsNewline(text[i])) {
                GlyphQuad q;
                q.charIndex = i;
                q.page = g.page;
                q.rect = {pen + g.offsetX, lineTop + g.offsetY, g.width, g.height};
                q.uv = g.uv;
                q.color = style.color;
                L.charToQuad[i] = static_cast<int>(L.quads.size());
                L.quads.push_back(q);
            }
            pen += g.advance;
        }
    }
    return L;
}

// Explicit newlines still split the text, so the height can cover several lines.
RVec2 MeasureText(GlyphAtlas& atlas, const std::string& utf8, const TextStyle& style) {
    TextStyle s = style;
    s.wrapWidth = 0;
    s.boxWidth = 0;
    s.boxHeight = 0;
    TextLayout L = LayoutText(atlas, utf8, s);
    return {L.width, L.height};
}

void DrawText(Renderer& r, GlyphAtlas& atlas, const TextLayout& layout, const RMat& boxTopLeft,
              const DrawParams& params, int visibleCount) {
    DrawParams p = params;
    p.transform = boxTopLeft * RMat::Scale(1, -1);  // layout y grows downwards
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    for (const GlyphQuad& q : layout.quads) {
        // The count is in characters, spaces and newlines included. Since the full layout is
        // already fixed, raising the count reveals text without moving it.
        if (visibleCount >= 0 && q.charIndex >= visibleCount) continue;
        const RRect& a = q.rect;
        // Corners: bottom-left, bottom-right, top-right, top-left (on screen).
        RVec2 pos[4] = {{a.x, a.yMax()}, {a.xMax(), a.yMax()}, {a.xMax(), a.y}, {a.x, a.y}};
        // Listed in the same corner order as pos; yMax is the lower edge in both because both run
        // downwards.
        RVec2 uv[4] = {{q.uv.x, q.uv.yMax()}, {q.uv.xMax(), q.uv.yMax()}, {q.uv.xMax(), q.uv.y}, {q.uv.x, q.uv.y}};
        RColor c[4] = {q.color, q.color, q.color, q.color};
        r.DrawTriangles(atlas.page(q.page), pos, uv, c, 4, idx, 6, p, /*uvTopDown=*/true);
    }
}

}  // namespace engine
