#pragma once
// Strong random numbers from OpenSSL's CSPRNG.
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class SecureRandom {
public:
    // Fills `out` with random bytes. Throws CryptoError if the generator fails.
    static void Fill(std::span<uint8_t> out);
    static std::vector<uint8_t> Bytes(std::size_t count);
    // A uniformly drawn integer in [0, n) (rejection sampling, no modulo bias).
    // Throws std::invalid_argument when n < 1.
    static int UniformInt(int n);
};

}  // namespace engine
