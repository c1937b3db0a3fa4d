/*
 * Enciphers and deciphers whole in-memory buffers with AES-256-CBC through OpenSSL. Encrypt and
 * DecryptInto run the same sequence: check sizes, open a keyed context, feed the input in slices,
 * then finalise, which adds or strips the padding. Decrypt is a wrapper that supplies the buffer
 * for DecryptInto. No state outlives a call, and library failures surface as CryptoError.
 */
#include "engine/crypto/aes_cbc.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>

#include "engine/crypto/crypto_error.h"

namespace engine {

namespace {

struct CtxDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter>;

// ERR_get_error takes the oldest entry off OpenSSL's per-thread queue; the others are dropped
// afterwards so that a later failure does not report a stale cause. With an empty queue the text
// is just the caller's message.
std::string OpenSslError(const char* what) {
    std::string text = what;
    unsigned long code = ERR_get_error();
    if (code != 0) {
        char buf[256];
        ERR_error_string_n(code, buf, sizeof buf);
        text += ": ";
        text += buf;
    }
    ERR_clear_error();
    return text;
}

// OpenSSL gets bare pointers and reads 32 key bytes and 16 iv bytes whatever the span lengths, so
// this must run before NewContext.
void CheckSizes(std::span<const uint8_t> key, std::span<const uint8_t> iv) {
    if (key.size() != AesCbc::KeySize) {
        throw CryptoError("AES key must be 32 bytes, got " + std::to_string(key.size()));
    }
    if (iv.size() != AesCbc::IvSize) {
        throw CryptoError("AES iv must be 16 bytes, got " + std::to_string(iv.size()));
    }
}

// EVP update calls take an int length; feed long inputs in slices.
constexpr std::size_t kSlice = std::size_t{1} << 30;

CtxPtr NewContext(bool encrypt, std::span<const uint8_t> key, std::span<const uint8_t> iv) {
    CtxPtr ctx(EVP_CIPHER_CTX_new());
    if (!ctx) throw CryptoError(OpenSslError("cannot create cipher context"));
    int ok = encrypt ? EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data())
                     : EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data());
    if (ok != 1) throw CryptoError(OpenSslError("cannot initialise AES-256-CBC"));
    EVP_CIPHER_CTX_set_padding(ctx.get(), 1);  // PKCS7
    return ctx;
}

}  // namespace

std::vector<uint8_t> AesCbc::Encrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                     std::span<const uint8_t> plain) {
    CheckSizes(key, iv);
    CtxPtr ctx = NewContext(true, key, iv);
    // CipherSize leaves room for the padding: 5 plain bytes need 16, 16 need 32.
    std::vector<uint8_t> out(CipherSize(plain.size()));
    std::size_t written = 0;
    for (std::size_t pos = 0; pos < plain.size(); pos += kSlice) {
        int chunk = static_cast<int>(std::min(kSlice, plain.size() - pos));
        int len = 0;
        if (EVP_EncryptUpdate(ctx.get(), out.data() + written, &len, plain.data() + pos, chunk) != 1) {
            throw CryptoError(OpenSslError("AES encryption failed"));
        }
        // Output may lag behind input, since an unfinished block stays in the context; hence
        // separate counters for reading and writing.
        written += static_cast<std::size_t>(len);
    }
    int len = 0;
    // Runs for empty input too, where it yields one block made only of padding.
    if (EVP_EncryptFinal_ex(ctx.get(), out.data() + written, &len) != 1) {
        throw CryptoError(OpenSslError("AES encryption failed"));
    }
    written += static_cast<std::size_t>(len);
    out.resize(written);
    return out;
}

std::size_t AesCbc::DecryptInto(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                std::span<const uint8_t> cipher, std::span<uint8_t> out) {
    CheckSizes(key, iv);
    if (cipher.empty() || cipher.size() % BlockSize != 0) {
        throw CryptoError("AES cipher text must be a non-empty whole number of 16-byte blocks, got " +
                          std::to_string(cipher.size()) + " bytes");
    }
    if (out.size() < cipher.size()) throw CryptoError("AES output buffer too small");
    CtxPtr ctx = NewContext(false, key, iv);
    std::size_t written = 0;
    for (std::size_t pos = 0; pos < cipher.size(); pos += kSlice) {
        int chunk = static_cast<int>(std::min(kSlice, cipher.size() - pos));
        int len = 0;
        if (EVP_DecryptUpdate(ctx.get(), out.data() + written, &len, cipher.data() + pos, chunk) != 1) {
            throw CryptoError(OpenSslError("AES decryption failed"));
        }
        written += static_cast<std::size_t>(len);
    }
    int len = 0;
    // With padding on, the update calls hold back the last block until here, so 32 cipher bytes
    // give 16 from the loop and 0 to 15 from this call.
    if (EVP_DecryptFinal_ex(ctx.get(), out.data() + written, &len) != 1) {
        // The last block did not end in valid padding: wrong key or damaged data.
        // Leave no partial plain text behind.
        std::fill(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(cipher.size()), uint8_t{0});
        ERR_clear_error();
        throw CryptoError("AES decryption failed: bad padding (wrong key or damaged data)");
    }
    written += static_cast<std::size_t>(len);
    return written;
}

std::vector<uint8_t> AesCbc::Decrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                     std::span<const uint8_t> cipher) {
    // Padding takes at least one byte, so the plain text is shorter than the cipher text and the
    // resize below only shrinks.
    std::vector<uint8_t> out(cipher.size());
    out.resize(DecryptInto(key, iv, cipher, out));
    return out;
}

}  // namespace engine
