#include "engine/crypto/base64.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>

#include "engine/crypto/crypto_error.h"

namespace engine {

namespace {

// Slices handed to OpenSSL: a multiple of 3 input bytes (encode) or 4 input
// characters (decode), well inside its int lengths.
constexpr std::size_t kEncodeSlice = 3 * (std::size_t{1} << 24);
constexpr std::size_t kDecodeSlice = 4 * (std::size_t{1} << 24);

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

std::vector<uint8_t> Base64::Decode(std::string_view text) {
    // Validate and drop white space into a compact copy.
    std::string clean;
    clean.reserve(text.size());
    for (char c : text) {
        if (IsSpace(c)) continue;
        clean.push_back(c);
    }
    if (clean.size() % 4 != 0) {
        throw CryptoError("malformed Base64: length " + std::to_string(clean.size()) + " is not a multiple of 4");
    }
    std::size_t pad = 0;
    if (!clean.empty() && clean.back() == '=') {
        pad = 1;
        if (clean[clean.size() - 2] == '=') pad = 2;
    }
    const std::size_t dataEnd = clean.size() - pad;
    for (std::size_t i = 0; i < dataEnd; ++i) {
        if (kTable[static_cast<uint8_t>(clean[i])] < 0) {
            throw CryptoError("malformed Base64: unexpected character at " + std::to_string(i));
        }
    }
    std::vector<uint8_t> out(clean.size() / 4 * 3);
    std::size_t written = 0;
    for (std::size_t pos = 0; pos < clean.size(); pos += kDecodeSlice) {
        std::size_t chunk = std::min(kDecodeSlice, clean.size() - pos);
        int n = EVP_DecodeBlock(out.data() + written, reinterpret_cast<const unsigned char*>(clean.data() + pos),
                                static_cast<int>(chunk));
        if (n < 0) throw CryptoError("malformed Base64");
        written += static_cast<std::size_t>(n);
    }
    // EVP_DecodeBlock counts padded positions as zero bytes.
    out.resize(written - pad);
    return out;
}

}  // namespace engine
