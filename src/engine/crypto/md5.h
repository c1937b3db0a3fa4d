#pragma once
// MD5 digest of bytes (a checksum for request bodies; not for security).
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class Md5 {
public:
    using Digest = std::array<uint8_t, 16>;
    static Digest Compute(std::span<const uint8_t> bytes);
    static Digest Compute(std::string_view bytes);
    // Lower-case hexadecimal form of a digest (32 characters).
    static std::string ToHex(const Digest& digest);
};

}  // namespace engine
