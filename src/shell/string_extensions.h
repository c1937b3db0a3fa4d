#pragma once
// Rich-text colour tags: "<color=#RRGGBB>text</color>".
#include <string>

#include "engine/core/vector_math.h"

class StringExtensions {
public:
    static std::string ToColor(const std::string& text, const std::string& rrggbb);
    // The colour's red, green and blue as two upper-case hexadecimal digits each.
    static std::string ToColor(const std::string& text, const engine::Color& color);
    // "RRGGBB" of a colour (channels clamped to 0..1, rounded).
    static std::string ToHtmlRGB(const engine::Color& color);
};
