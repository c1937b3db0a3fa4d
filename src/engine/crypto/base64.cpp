#include "engine/crypto/base64.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>

#include "engine/crypto/crypto_error.h"

namespace engine {

namespace {

// Slices handed to OpenSSL: a multiple of 3 input bytes, well inside its int lengths.
constexpr std::size_t kEncodeSlice = 3 * (std::size_t{1} << 24);

constexpr std::array<int8_t, 256> MakeTable() {
    std::array<int8_t, 256> t{};
    for (auto& v : t) v = -1;
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i) t[static_cast<uint8_t>(alphabet[i])] = static_cast<int8_t>(i);
    return t;
}
constexpr std::array<int8_t, 256> kTable = MakeTable();

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::string Base64::Encode(std::span<const uint8_t> bytes) {
    std::string out((bytes.size() + 2) / 3 * 4, '\0');
    std::size_t written = 0;
    for (std::size_t pos = 0; pos < bytes.size(); pos += kEncodeSlice) {
        std::size_t chunk = std::min(kEncodeSlice, bytes.size() - pos);
        // EVP_EncodeBlock writes a terminating NUL after the output; the string
        // keeps one spare byte for it beyond size().
        int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data() + written), bytes.data() + pos,
                                static_cast<int>(chunk));
        written += static_cast<std::size_t>(n);
    }
    out.resize(written);
    return out;
}

std::string Base64::Encode(std::string_view bytes) {
    return Encode(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

namespace {

// Decodes text without white space; false when a character is out of place.
bool DecodeCompact(std::string_view in, std::vector<uint8_t>& out) {
    std::size_t pad = 0;
    if (!in.empty() && in.back() == '=') pad = in[in.size() - 2] == '=' ? 2 : 1;
    out.resize(in.size() / 4 * 3);
    const auto* src = reinterpret_cast<const unsigned char*>(in.data());
    uint8_t* dst = out.data();
    const std::size_t groups = in.size() / 4;
    for (std::size_t g = 0; g < groups; ++g, src += 4, dst += 3) {
        int a = kTable[src[0]], b = kTable[src[1]], c = kTable[src[2]], d = kTable[src[3]];
        if ((a | b | c | d) < 0) {
            // Only the last group may end in "=" or "==".
            const bool last = g + 1 == groups;
            if (!(last && a >= 0 && b >= 0 && ((pad == 1 && c >= 0) || pad == 2))) return false;
            if (pad == 2) c = 0;
            d = 0;
        }
        const uint32_t v = (uint32_t(a) << 18) | (uint32_t(b) << 12) | (uint32_t(c) << 6) | uint32_t(d);
        dst[0] = static_cast<uint8_t>(v >> 16);
        dst[1] = static_cast<uint8_t>(v >> 8);
        dst[2] = static_cast<uint8_t>(v);
    }
    out.resize(out.size() - pad);
    return true;
}

}  // namespace

std::vector<uint8_t> Base64::Decode(std::string_view text) {
    std::vector<uint8_t> out;
    if (text.size() % 4 == 0 && DecodeCompact(text, out)) return out;
    // Slow path: white space to drop, or malformed input.
    std::string compact;
    compact.reserve(text.size());
    for (char c : text) {
        if (!IsSpace(c)) compact.push_back(c);
    }
    if (compact.size() % 4 != 0) {
        throw CryptoError("malformed Base64: length " + std::to_string(compact.size()) + " is not a multiple of 4");
    }
    if (compact.size() == text.size() || !DecodeCompact(compact, out)) {
        throw CryptoError("malformed Base64: unexpected character");
    }
    return out;
}

}  // namespace engine
