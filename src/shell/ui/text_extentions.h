#pragma once
// Layout helpers for interface texts: whether a text fits its rectangle, and a line-breaking
// pass for Japanese text by measured width that keeps the characters that may not begin or end
// a line on the correct side of a break.
#include <string>
#include <vector>

#include "engine/text/text_layout.h"

namespace engine::ui {
class Text;
}

class TextExtentions {
public:
    static inline const std::string CodeNewLine = "\n";
    static inline const std::string CodeSpace = " ";
    // Rich-text tags removed before a text is measured.
    static const std::string RITCH_TEXT_REPLACE;
    // Characters that may not begin a line.
    static const std::u32string HYP_FRONT;
    // Characters that may not end a line.
    static const std::u32string HYP_BACK;
    // Characters kept together as words.
    static const std::u32string HYP_LATIN;

    // Whether every character of the text shows inside its rectangle.
    static bool CanShowTextWithinRange(engine::ui::Text& txtComponent);
    // The text with line feeds inserted where the next piece would pass the rectangle's width.
    static std::string GetHyphenationJpn(engine::ui::Text& txtComponent, const std::string& msg);
    // The width a space adds between two letters.
    static float GetSpaceWidth(engine::ui::Text& txtComponent, const engine::TextStyle& settings);
    // The text split into pieces that must not be broken.
    static std::vector<std::string> GetWordList(const std::string& tmpText);
    // Width of a message under the text's settings, without its rich-text tags when the text
    // supports them.
    static float GetTextWidth(engine::ui::Text& txtComponent, const engine::TextStyle& settings,
                              const std::string& message);
    static float GetPreferredWidth(const engine::TextStyle& settings, const std::string& str);

    static bool IsLatin(char32_t s);
    static bool CHECK_HYP_BACK(char32_t str);
    static bool CHECK_HYP_FRONT(char32_t str);
};
