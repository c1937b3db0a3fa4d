#include "datastore/base64.h"

#include <array>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> MakeDecodeTable() {
    std::array<int8_t, 256> t{};
    for (auto& v : t) v = -1;
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    return t;
}
constexpr auto kDecode = MakeDecodeTable();

std::string EncodeRaw(const uint8_t* p, size_t n) {
    std::string out;
    out.reserve((n + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= n; i += 3) {
        uint32_t v = (uint32_t(p[i]) << 16) | (uint32_t(p[i + 1]) << 8) | p[i + 2];
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(kAlphabet[(v >> 6) & 63]);
        out.push_back(kAlphabet[v & 63]);
    }
    if (n - i == 1) {
        uint32_t v = uint32_t(p[i]) << 16;
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out += "==";
    } else if (n - i == 2) {
        uint32_t v = (uint32_t(p[i]) << 16) | (uint32_t(p[i + 1]) << 8);
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(kAlphabet[(v >> 6) & 63]);
        out.push_back('=');
    }
    return out;
}

}  // namespace

std::string Base64::Encode(const std::vector<uint8_t>& bytes) { return EncodeRaw(bytes.data(), bytes.size()); }

std::string Base64::Encode(std::string_view bytes) {
    return EncodeRaw(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::vector<uint8_t> Base64::Decode(std::string_view text) {
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    uint32_t quad[4];
    int filled = 0;
    int padding = 0;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') {
            // Padding may only fill the last one or two places of a quadruple.
            if (filled < 2) throw Base64Error("Base64: misplaced padding");
            quad[filled++] = 0;
            ++padding;
        } else {
            int8_t v = kDecode[static_cast<unsigned char>(c)];
            if (v < 0) throw Base64Error("Base64: invalid character");
            if (padding > 0) throw Base64Error("Base64: data after padding");
            quad[filled++] = static_cast<uint32_t>(v);
        }
        if (filled == 4) {
            uint32_t v = (quad[0] << 18) | (quad[1] << 12) | (quad[2] << 6) | quad[3];
            out.push_back(static_cast<uint8_t>(v >> 16));
            if (padding < 2) out.push_back(static_cast<uint8_t>(v >> 8));
            if (padding < 1) out.push_back(static_cast<uint8_t>(v));
            filled = 0;
            if (padding > 0) padding = 3;  // marks the end: nothing may follow
        }
    }
    if (filled != 0) throw Base64Error("Base64: truncated input");
    return out;
}
