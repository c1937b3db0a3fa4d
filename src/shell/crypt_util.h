#pragma once
// The game's one symmetric cipher: AES-256-CBC with PKCS7 padding and a fresh
// random 16-character initialisation vector per encryption, with Base64 and
// UTF-8 wrappers. Callers pass the key text (32 single-byte characters) and
// store the iv text beside the cipher text. Every failure (key not 32 bytes, iv
// not 16 bytes, malformed Base64, bad padding from a wrong key or damaged data)
// throws engine::CryptoError.
#include <cstdint>
#include <string>
#include <vector>

class CryptUtil {
public:
    static constexpr int EncryptPasswordCount = 16;
    // Digits, lower-case letters, upper-case letters.
    static const std::string PasswordChars;
    static constexpr int PasswordCharsLength = 62;

    // Sets `iv` to a new random 16-character text and `dest` to the complete
    // cipher bytes of all of `src`.
    static void EncryptAES(const std::string& encryptKey, const std::vector<uint8_t>& src, std::string& iv,
                           std::vector<uint8_t>& dest);
    // Enciphers the UTF-8 text and gives the cipher bytes as standard Base64;
    // the new iv text is handed back in `iv`.
    static std::string EncryptAESBase64(const std::string& encryptKey, const std::string& json, std::string& iv);
    // `dest` becomes a buffer as long as `src`: the whole plain text followed by
    // zero bytes where the padding was (1 to 16 of them).
    static void DecryptAES(const std::string& encryptKey, const std::vector<uint8_t>& src, const std::string& iv,
                           std::vector<uint8_t>& dest);
    // Decodes the Base64, deciphers it and gives the text with NUL characters
    // removed from both ends. Note the order: the data first, then the key.
    // Byte sequences that are not UTF-8 become U+FFFD.
    static std::string DecryptAESBase64(const std::string& base64, const std::string& encryptKey,
                                        const std::string& iv);
    // `count` characters of PasswordChars drawn uniformly by the strong random
    // generator; empty for a count of 0 or less.
    static std::string CreatePassword(int count);
};
