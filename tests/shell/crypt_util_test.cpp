/*
 * Checks the AES helpers at two levels: byte buffers, where decryption keeps the padded length,
 * and Base64 text, where the NUL tail is removed. Encryption hands back a new initialisation
 * vector through its iv argument, and decryption needs that same vector along with the key. The
 * tests therefore carry the vector from one call to the next. Later tests cover rejected keys,
 * vectors and data, and the random password generator.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/crypto/crypto_error.h"
#include "shell/crypt_util.h"

namespace {
// The key must be exactly 32 bytes; the error tests shorten or lengthen this one.
const std::string kKey = "0123456789abcdefghijABCDEFGHIJ!#";  // 32 single-byte characters
std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
}  // namespace

TEST(CryptUtil, CipherLengthsForBlockEdges) {
    // Padding adds 1 to 16 bytes, so the length is (plain / 16 + 1) x 16: 15 bytes give 16, but 16
    // bytes need another whole block and give 32.
    for (auto [plain, cipher] : {std::pair{0, 16}, {1, 16}, {15, 16}, {16, 32}, {17, 32}, {32, 48}}) {
        // Both outputs start with old content, to show that it is replaced and not appended to.
        std::string iv = "stale";
        std::vector<uint8_t> dest(5, 0xAA);
        CryptUtil::EncryptAES(kKey, std::vector<uint8_t>(static_cast<std::size_t>(plain), 'p'), iv, dest);
        EXPECT_EQ(static_cast<int>(dest.size()), cipher) << plain;
        EXPECT_EQ(iv.size(), 16u);
    }
}

TEST(CryptUtil, DecryptKeepsCipherLengthWithZeroTail) {
    const std::vector<uint8_t> plain = Bytes("seventeen bytes!!");
    ASSERT_EQ(plain.size(), 17u);
    std::string iv;
    std::vector<uint8_t> cipher;
    CryptUtil::EncryptAES(kKey, plain, iv, cipher);
    ASSERT_EQ(cipher.size(), 32u);

    std::vector<uint8_t> dest{1, 2, 3};
    CryptUtil::DecryptAES(kKey, cipher, iv, dest);
    ASSERT_EQ(dest.size(), 32u);
    EXPECT_EQ(std::vector<uint8_t>(dest.begin(), dest.begin() + 17), plain);
    // The 17 bytes fill 32 with padding. Decryption does not shorten the buffer but leaves 32 - 17
    // = 15 zero bytes, so a caller cannot take its size as the text length.
    EXPECT_EQ(std::vector<uint8_t>(dest.begin() + 17, dest.end()), std::vector<uint8_t>(15, 0));

    // A large document comes back whole, not only its first part.
    std::vector<uint8_t> big(300000);
    // The letters contain no zero byte, so the zero tail cannot be mistaken for data, and a cycle
    // of 26 makes neighbouring 16-byte blocks differ.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>('a' + i % 26);
    CryptUtil::EncryptAES(kKey, big, iv, cipher);
    CryptUtil::DecryptAES(kKey, cipher, iv, dest);
    ASSERT_EQ(dest.size(), cipher.size());
    EXPECT_EQ(std::vector<uint8_t>(dest.begin(), dest.begin() + static_cast<std::ptrdiff_t>(big.size())), big);
    // 300000 is 18750 whole blocks, so the padding is a full block of 16.
    EXPECT_EQ(dest.size() - big.size(), 16u);
    EXPECT_EQ(dest.back(), 0);
}

TEST(CryptUtil, Base64EnvelopeRoundTrips) {
    // Includes an empty text, multi-byte UTF-8 and a text of exactly one block, whose padding
    // fills a second one.
    const std::string texts[] = {"", "{}", "{\"name\":\"\xE5\x8B\x87\xE8\x80\x85\",\"lv\":12}",
                                 std::string(16, 'x'), std::string(1000, 'y')};
    for (const auto& text : texts) {
        std::string iv;
        std::string base64 = CryptUtil::EncryptAESBase64(kKey, text, iv);
        EXPECT_EQ(iv.size(), 16u);
        std::string back = CryptUtil::DecryptAESBase64(base64, kKey, iv);
        EXPECT_EQ(back, text);
        EXPECT_EQ(back.find('\0'), std::string::npos);
    }
}

TEST(CryptUtil, NulCharactersAreStrippedFromBothEndsOnly) {
    std::string iv;
    // The explicit length keeps the embedded NULs. It counts 2 leading NULs, 11 characters of JSON
    // with one NUL inside, the written trailing NUL and the literal's own terminator, 15 in all.
    // Only the 11 in the middle come back.
    std::string text("\0\0{\"a\":\"b\0c\"}\0", 15);
    std::string base64 = CryptUtil::EncryptAESBase64(kKey, text, iv);
    EXPECT_EQ(CryptUtil::DecryptAESBase64(base64, kKey, iv), std::string("{\"a\":\"b\0c\"}", 11));
}

TEST(CryptUtil, InvalidUtf8ComesBackAsReplacementCharacters) {
    std::string iv;
    // The literal is split because the b would otherwise be read as part of the hex escape. FF can
    // never occur in UTF-8, and C3 starts a two-byte character that is not finished, so each
    // becomes one U+FFFD.
    std::string base64 = CryptUtil::EncryptAESBase64(kKey, "a\xFF" "b\xC3", iv);
    EXPECT_EQ(CryptUtil::DecryptAESBase64(base64, kKey, iv), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

TEST(CryptUtil, TwoEncryptionsOfTheSameTextDiffer) {
    std::string iv1, iv2;
    std::string c1 = CryptUtil::EncryptAESBase64(kKey, "same text", iv1);
    std::string c2 = CryptUtil::EncryptAESBase64(kKey, "same text", iv2);
    // A new vector for each call is what makes equal texts encrypt differently.
    EXPECT_NE(iv1, iv2);
    EXPECT_NE(c1, c2);
}

TEST(CryptUtil, BadKeysIvsAndDataThrow) {
    std::string iv;
    std::string base64 = CryptUtil::EncryptAESBase64(kKey, "some text to protect", iv);
    using engine::CryptoError;
    EXPECT_THROW(CryptUtil::EncryptAESBase64(kKey.substr(1), "x", iv), CryptoError);
    EXPECT_THROW(CryptUtil::EncryptAESBase64(kKey + "z", "x", iv), CryptoError);
    // Non-ASCII characters count by their UTF-8 bytes: 31 + 2 bytes is too long.
    EXPECT_THROW(CryptUtil::EncryptAESBase64(kKey.substr(1) + "\xC3\xA9", "x", iv), CryptoError);

    std::string iv2;
    std::string base64b = CryptUtil::EncryptAESBase64(kKey, "some text to protect", iv2);
    EXPECT_THROW(CryptUtil::DecryptAESBase64(base64b, kKey, iv2.substr(1)), CryptoError);
    EXPECT_THROW(CryptUtil::DecryptAESBase64("not base64!", kKey, iv2), CryptoError);
    // Four Base64 characters carry 3 bytes, so the 32-byte cipher shrinks to 29, which is no
    // multiple of 16.
    EXPECT_THROW(CryptUtil::DecryptAESBase64(base64b.substr(4), kKey, iv2), CryptoError) << "not whole blocks";
    // Even an empty text encrypts to one block, so empty input cannot be a valid cipher.
    EXPECT_THROW(CryptUtil::DecryptAESBase64("", kKey, iv2), CryptoError);

    // A wrong key almost always breaks the padding; when it does not, the text
    // must still not come back.
    std::string wrongKey = kKey;
    // Changes one byte and keeps the length at 32, so the key passes the length check and
    // decryption really runs.
    wrongKey[0] = 'Z';
    int threw = 0;
    for (int i = 0; i < 8; ++i) {
        std::string ivi;
        std::string c = CryptUtil::EncryptAESBase64(kKey, "some text to protect", ivi);
        try {
            EXPECT_NE(CryptUtil::DecryptAESBase64(c, wrongKey, ivi), "some text to protect");
        } catch (const CryptoError&) {
            ++threw;
        }
    }
    // Leaves room for two of the eight rounds to pass the padding check by chance.
    EXPECT_GE(threw, 6);
}

TEST(CryptUtil, CreatePasswordUsesTheWholeAlphabetOnly) {
    EXPECT_EQ(CryptUtil::PasswordChars, "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(static_cast<int>(CryptUtil::PasswordChars.size()), CryptUtil::PasswordCharsLength);
    EXPECT_EQ(CryptUtil::CreatePassword(0), "");
    EXPECT_EQ(CryptUtil::CreatePassword(-3), "");
    EXPECT_EQ(CryptUtil::CreatePassword(32).size(), 32u);

    std::string many = CryptUtil::CreatePassword(10000);
    ASSERT_EQ(many.size(), 10000u);
    std::set<char> seen(many.begin(), many.end());
    for (char c : seen) EXPECT_NE(CryptUtil::PasswordChars.find(c), std::string::npos) << c;
    // The alphabet holds 10 + 26 + 26 = 62 characters. In 10000 even draws each is expected about
    // 161 times, so a missing one points to a wrong range and not to bad luck.
    EXPECT_EQ(seen.size(), 62u) << "every character can be drawn, the first and last included";
}
