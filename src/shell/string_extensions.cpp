/*
 * Wraps text in colour tags. The Color overload turns the colour into digits with ToHtmlRGB, which
 * ignores alpha, and passes them to the string overload, which inserts them as given.
 */
#include "shell/string_extensions.h"

#include <algorithm>
#include <cmath>

std::string StringExtensions::ToColor(const std::string& text, const std::string& rrggbb) {
    return "<color=#" + rrggbb + ">" + text + "</color>";
}

std::string StringExtensions::ToHtmlRGB(const engine::Color& color) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (float channel : {color.r, color.g, color.b}) {
        // NaN needs its own test because clamp would pass it through. Example: 0.5 gives 127.5,
        // rounds to 128 and prints "80".
        const float c = std::isnan(channel) ? 0.0f : std::clamp(channel, 0.0f, 1.0f);
        const int v = static_cast<int>(std::lround(c * 255.0f));
        out += kHex[v >> 4];
        out += kHex[v & 15];
    }
    return out;
}

std::string StringExtensions::ToColor(const std::string& text, const engine::Color& color) {
    return ToColor(text, ToHtmlRGB(color));
}
