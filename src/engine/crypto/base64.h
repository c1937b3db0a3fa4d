#pragma once
// Standard Base64 (RFC 4648 alphabet with "+" and "/", "=" padding).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Base64 {
public:
    static std::string Encode(std::span<const uint8_t> bytes);
    static std::string Encode(std::string_view bytes);

    // Decodes standard Base64. ASCII white space (space, tab, CR, LF) is ignored;
    // anything else outside the alphabet, a length that is not a multiple of 4
    // and "=" anywhere but the last one or two places throw CryptoError.
    static std::vector<uint8_t> Decode(std::string_view text);
};

}  // namespace engine
