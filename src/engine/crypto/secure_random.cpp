/*
 * Draws random bytes from OpenSSL; Bytes and UniformInt both get theirs through Fill, so a
 * generator failure reaches their callers as CryptoError.
 */
#include "engine/crypto/secure_random.h"

#include <openssl/rand.h>

#include <algorithm>
#include <climits>
#include <stdexcept>

#include "engine/crypto/crypto_error.h"

namespace engine {

void SecureRandom::Fill(std::span<uint8_t> out) {
    std::size_t pos = 0;
    while (pos < out.size()) {
        // RAND_bytes takes an int count, so longer spans are filled in pieces.
        std::size_t chunk = std::min<std::size_t>(out.size() - pos, INT_MAX);
        if (RAND_bytes(out.data() + pos, static_cast<int>(chunk)) != 1) {
            throw CryptoError("secure random generator failed");
        }
        pos += chunk;
    }
}

std::vector<uint8_t> SecureRandom::Bytes(std::size_t count) {
    std::vector<uint8_t> out(count);
    Fill(out);
    return out;
}

int SecureRandom::UniformInt(int n) {
    if (n < 1) throw std::invalid_argument("SecureRandom::UniformInt needs n >= 1");
    const uint32_t range = static_cast<uint32_t>(n);
    // Largest multiple of range that fits in 2^32; draws at or above it are redrawn.
    const uint64_t limit = (uint64_t{1} << 32) / range * range;
    // For n = 6 the limit is 4294967292, so only the top 4 draws repeat. A power of two gives 2^32
    // itself, which needs the 64-bit type.
    for (;;) {
        uint32_t v = 0;
        Fill(std::span<uint8_t>(reinterpret_cast<uint8_t*>(&v), sizeof v));
        if (v < limit) return static_cast<int>(v % range);
    }
}

}  // namespace engine
