/*
 * Breaks a text to fit a rectangle by cutting it into pieces that must stay whole, measuring each
 * one and putting a line feed before a piece that would pass the right edge. The splitting works
 * on UTF-32 code points, so a test of a neighbour sees a whole character, and the pieces return to
 * UTF-8 for measuring and output. The functions share only constant strings and one compiled tag
 * pattern.
 */
#include "shell/ui/text_extentions.h"

#include <regex>

#include "engine/text/glyph_atlas.h"
#include "engine/ui/text.h"

namespace {

// Expects valid code points. The range picks the byte count: U+3042 (あ) is below 0x10000 and gives
// the three bytes E3 81 82.
std::string EncodeUtf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

const std::regex& RichTagPattern() {
    // Built on the first call and then reused, since compiling a regex for each measured piece
    // would be slow.
    static const std::regex pattern(TextExtentions::RITCH_TEXT_REPLACE);
    return pattern;
}

bool IsLineBreakPiece(const std::string& piece, bool atStart) {
    if (piece.empty()) return false;
    char c = atStart ? piece.front() : piece.back();
    return c == '\n' || c == '\r';
}

}  // namespace

const std::string TextExtentions::RITCH_TEXT_REPLACE =
    "(\\<color=.*\\>|</color>|\\<size=.n\\>|</size>|<b>|</b>|<i>|</i>)";
const std::u32string TextExtentions::HYP_FRONT =
    U",)]｝、。）〕〉》」』】〙〗〟’”｠»ァィゥェォッャュョヮヵヶっぁぃぅぇぉっゃゅょゎ‐゠–〜ー?!！？‼⁇⁈⁉・:;。.";
const std::u32string TextExtentions::HYP_BACK = U"(（[｛〔〈《「『【〘〖〝‘“｟«";
const std::u32string TextExtentions::HYP_LATIN =
    U"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789<>=/().,#";

// GetWordList passes 0 for a missing neighbour, so 0 belongs to none of the three sets.
bool TextExtentions::IsLatin(char32_t s) { return s != 0 && HYP_LATIN.find(s) != std::u32string::npos; }
bool TextExtentions::CHECK_HYP_BACK(char32_t str) { return str != 0 && HYP_BACK.find(str) != std::u32string::npos; }
bool TextExtentions::CHECK_HYP_FRONT(char32_t str) { return str != 0 && HYP_FRONT.find(str) != std::u32string::npos; }

bool TextExtentions::CanShowTextWithinRange(engine::ui::Text& txtComponent) {
    // Text that may run past the bottom of its rectangle always shows whole.
    if (txtComponent.verticalOverflow() == engine::ui::Text::VerticalWrap::Overflow) return true;
    return txtComponent.fittedCharacterCount() >= txtComponent.characterCount();
}

std::vector<std::string> TextExtentions::GetWordList(const std::string& tmpText) {
    const std::u32string text = engine::DecodeUtf8(tmpText);
    std::vector<std::string> list;
    std::u32string piece;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char32_t a = text[i];
        const char32_t b = i + 1 < n ? text[i + 1] : 0;
        const char32_t p = i > 0 ? text[i - 1] : 0;
        piece += a;
        bool ends;
        // A non-Latin character after an opening bracket closes the piece, so "「あい" gives "「あ" and
        // "い". A Latin one falls through, which keeps "(abc" whole.
        if (!IsLatin(a) && CHECK_HYP_BACK(p)) {
            ends = true;
        } else if (IsLatin(b) || CHECK_HYP_FRONT(b) || CHECK_HYP_BACK(a)) {
            // Without a next character, only a final opening bracket gets here; ending the piece
            // then keeps it from being lost.
            ends = i + 1 == n;
        } else {
            ends = true;
        }
        if (ends) {
            list.push_back(EncodeUtf8(piece));
            piece.clear();
        }
    }
    return list;
}

float TextExtentions::GetPreferredWidth(const engine::TextStyle& settings, const std::string& str) {
    engine::TextStyle s = settings;
    s.wrapWidth = 0;
    s.boxWidth = 0;
    return engine::MeasureText(engine::ui::SharedGlyphAtlas(), str, s).x;
}

float TextExtentions::GetTextWidth(engine::ui::Text& txtComponent, const engine::TextStyle& settings,
                                   const std::string& message) {
    std::string m = message;
    if (txtComponent.supportRichText()) m = std::regex_replace(m, RichTagPattern(), "");
    return GetPreferredWidth(settings, m);
}

float TextExtentions::GetSpaceWidth(engine::ui::Text& txtComponent, const engine::TextStyle& settings) {
    // The letters cancel out: 25 for "m m" less 20 for "mm" leaves 5.
    return GetTextWidth(txtComponent, settings, "m m") - GetTextWidth(txtComponent, settings, "mm");
}

std::string TextExtentions::GetHyphenationJpn(engine::ui::Text& txtComponent, const std::string& msg) {
    if (msg.empty()) return std::string();
    engine::ui::RectTransform* rt = txtComponent.rectTransform();
    const float width = rt ? rt->rect().width : 0.0f;
    const float height = rt ? rt->rect().height : 0.0f;
    const engine::TextStyle settings = txtComponent.style(width, height);
    const float space = GetSpaceWidth(txtComponent, settings);
    std::string out;
    float line = 0;
    for (const std::string& piece : GetWordList(msg)) {
        // A line feed can lead a piece that goes on with Latin text, as in "\nabc", so the count
        // restarts before the width is added.
        if (IsLineBreakPiece(piece, true)) line = 0;
        const float w = GetTextWidth(txtComponent, settings, piece);
        line += w;
        // A space is a piece of its own in "a あ", but in "a b" it joins the next word as " b".
        if (piece == CodeSpace) line += space;
        // With a width of 100, pieces of 60, 30 and 20 reach 60, 90 and 110: the third gets a line
        // feed and the count restarts at 20. A piece that exactly fills the line stays on it.
        if (line > width) {
            out += CodeNewLine;
            line = w;
        }
        out += piece;
        if (IsLineBreakPiece(piece, false)) line = 0;
    }
    return out;
}
