/*
 * Turns text or bytes into AES cipher data and back, drawing a new random iv text for each
 * encryption. The Base64 variants wrap the byte form: decryption decodes, deciphers, trims zero
 * bytes and then repairs the UTF-8. The caller must keep the iv handed back, since decryption
 * needs the same one.
 */
#include "shell/crypt_util.h"

#include <cstring>
#include <span>

#include "engine/crypto/aes_cbc.h"
#include "engine/crypto/base64.h"
#include "engine/crypto/secure_random.h"

const std::string CryptUtil::PasswordChars = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

namespace {

// A view without ownership: the string has to outlive the call that uses it.
std::span<const uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Length of the valid UTF-8 sequence at s[i], or 0 when none starts there.
std::size_t Utf8SequenceLength(const unsigned char* s, std::size_t n, std::size_t i) {
    unsigned char c = s[i];
    if (c < 0x80) return 1;
    std::size_t len;
    uint32_t min;
    // C0 and C1 are left out because they could only encode values below 0x80, which take one
    // byte.
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
        min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        min = 0x10000;
    } else {
        return 0;
    }
    if (i + len > n) return 0;
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
    // E2 82 AC starts with 2, becomes 0x82, then 0x20AC.
    uint32_t cp = c & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) {
        unsigned char cc = s[i + k];
        if ((cc & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Rejects overlong forms (E0 80 80 gives 0, below 0x800), surrogates, and values past the
    // Unicode range (F4 90 80 80 gives 0x110000).
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) return 0;
    return len;
}

// Replaces every byte that does not start a valid UTF-8 sequence with U+FFFD.
std::string ToValidUtf8(const unsigned char* s, std::size_t n) {
    std::size_t i = 0;
    while (i < n) {
        // Runs of ASCII, eight bytes at a time.
        while (i + 8 <= n) {
            uint64_t w;
            std::memcpy(&w, s + i, 8);
            // A set top bit in any of the eight bytes ends the run, whatever the machine's byte
            // order.
            if (w & 0x8080808080808080ull) break;
            i += 8;
        }
        if (i >= n) break;
        std::size_t len = Utf8SequenceLength(s, n, i);
        if (len == 0) break;
        i += len;
    }
    if (i == n) return std::string(reinterpret_cast<const char*>(s), n);
    std::string out(reinterpret_cast<const char*>(s), i);
    while (i < n) {
        std::size_t len = Utf8SequenceLength(s, n, i);
        if (len == 0) {
            out += "\xEF\xBF\xBD";
            // Advancing a single byte keeps a valid character after a broken sequence: E2 82 41
            // becomes two U+FFFD and then "A".
            ++i;
        } else {
            out.append(reinterpret_cast<const char*>(s + i), len);
            i += len;
        }
    }
    return out;
}

}  // namespace

void CryptUtil::EncryptAES(const std::string& encryptKey, const std::vector<uint8_t>& src, std::string& iv,
                           std::vector<uint8_t>& dest) {
    iv = CreatePassword(EncryptPasswordCount);
    // dest is emptied before src is read, so the two must be different vectors.
    dest.clear();
    dest = engine::AesCbc::Encrypt(Bytes(encryptKey), Bytes(iv), src);
}

std::string CryptUtil::EncryptAESBase64(const std::string& encryptKey, const std::string& json, std::string& iv) {
    iv = CreatePassword(EncryptPasswordCount);
    std::vector<uint8_t> cipher = engine::AesCbc::Encrypt(Bytes(encryptKey), Bytes(iv), Bytes(json));
    return engine::Base64::Encode(cipher);
}

void CryptUtil::DecryptAES(const std::string& encryptKey, const std::vector<uint8_t>& src, const std::string& iv,
                           std::vector<uint8_t>& dest) {
    // Zeroing dest first also means that src must be another vector.
    dest.assign(src.size(), 0);
    // The whole plain text is read in, then the tail stays zero where the
    // padding was.
    engine::AesCbc::DecryptInto(Bytes(encryptKey), Bytes(iv), src, dest);
}

std::string CryptUtil::DecryptAESBase64(const std::string& base64, const std::string& encryptKey,
                                        const std::string& iv) {
    std::vector<uint8_t> cipher = engine::Base64::Decode(base64);
    std::vector<uint8_t> plain;
    DecryptAES(encryptKey, cipher, iv, plain);
    std::size_t begin = 0;
    std::size_t end = plain.size();
    while (begin < end && plain[begin] == 0) ++begin;
    while (end > begin && plain[end - 1] == 0) --end;
    return ToValidUtf8(plain.data() + begin, end - begin);
}

std::string CryptUtil::CreatePassword(int count) {
    std::string out;
    if (count <= 0) return out;
    out.reserve(static_cast<std::size_t>(count));
    // Random bytes are fetched in batches; a byte below 248 (4 x 62) picks a
    // character without bias, others are drawn again.
    constexpr unsigned kLimit = 4 * PasswordCharsLength;
    std::vector<uint8_t> pool;
    std::size_t next = 0;
    while (static_cast<int>(out.size()) < count) {
        if (next == pool.size()) {
            const std::size_t missing = static_cast<std::size_t>(count) - out.size();
            // About one byte in 32 is rejected (8 of 256), so extra bytes are fetched: 16 missing
            // characters ask for 16 + 1 + 4 = 21, and another batch is needed only if more than
            // five are rejected.
            pool = engine::SecureRandom::Bytes(missing + missing / 16 + 4);
            next = 0;
        }
        const uint8_t b = pool[next++];
        // The highest accepted byte, 247, gives index 61, the last character.
        if (b < kLimit) out.push_back(PasswordChars[b % PasswordCharsLength]);
    }
    return out;
}
