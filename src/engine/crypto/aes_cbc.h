#pragma once
// AES-256 in CBC mode with PKCS7 padding, on OpenSSL's EVP interface.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class AesCbc {
public:
    static constexpr std::size_t KeySize = 32;
    static constexpr std::size_t IvSize = 16;
    static constexpr std::size_t BlockSize = 16;

    // Cipher length of a plain text of `plainSize` bytes: rounded up to the next
    // whole block, a full padding block added when it already is whole.
    static constexpr std::size_t CipherSize(std::size_t plainSize) {
        return (plainSize / BlockSize + 1) * BlockSize;
    }

    // Enciphers all of `plain`. Throws CryptoError when the key is not 32 bytes
    // or the iv not 16 bytes.
    static std::vector<uint8_t> Encrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                        std::span<const uint8_t> plain);

    // Deciphers `cipher` and removes the padding. Throws CryptoError on wrong key
    // or iv sizes, a cipher text that is empty or not whole blocks, and bad padding.
    static std::vector<uint8_t> Decrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                        std::span<const uint8_t> cipher);

    // Deciphers into `out`, which must hold at least cipher.size() bytes; returns
    // the plain length. Bytes of `out` past the plain text are left as they were.
    static std::size_t DecryptInto(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                   std::span<const uint8_t> cipher, std::span<uint8_t> out);
};

}  // namespace engine
