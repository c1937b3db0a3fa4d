/*
 * Computes 16-byte MD5 digests through OpenSSL's one-shot EVP call and renders them as hex. The
 * text overload only views its characters as bytes, so equal content gives equal digests.
 */
#include "engine/crypto/md5.h"

#include <openssl/evp.h>

#include "engine/crypto/crypto_error.h"

namespace engine {

Md5::Digest Md5::Compute(std::span<const uint8_t> bytes) {
    Digest digest{};
    unsigned int len = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &len, EVP_md5(), nullptr) != 1 ||
        len != digest.size()) {
        throw CryptoError("MD5 digest failed");
    }
    return digest;
}

Md5::Digest Md5::Compute(std::string_view bytes) {
    return Compute(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::string Md5::ToHex(const Digest& digest) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(32);
    for (uint8_t b : digest) {
        // High nibble first: byte 0x3A gives 3, then a.
        out.push_back(hex[b >> 4]);
        out.push_back(hex[b & 15]);
    }
    return out;
}

}  // namespace engine
