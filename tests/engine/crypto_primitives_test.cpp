/*
 * Checks AES-CBC, Base64, secure random numbers and MD5 against known values, round trips and
 * inputs that must be refused. Two local helpers turn hex text and plain strings into byte
 * vectors, so expected data can be written as literals and compared with ==. The cipher tests move
 * from a fixed vector to block edges and then to CryptoError cases. The tests share no state and
 * can run in any order.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/crypto/aes_cbc.h"
#include "engine/crypto/base64.h"
#include "engine/crypto/crypto_error.h"
#include "engine/crypto/md5.h"
#include "engine/crypto/secure_random.h"

using engine::AesCbc;
using engine::Base64;
using engine::CryptoError;

namespace {

// Two hex digits make one byte. The bound i + 1 < size drops an odd last digit, so "abc" gives the
// single byte 0xab. A pair that does not start with a hex digit makes std::stoi throw.
std::vector<uint8_t> FromHex(const std::string& hex) {
    std::vector<uint8_t> out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

}  // namespace

// Published AES-256-CBC test vector: the first cipher block must match; the
// padding adds one more block for a whole-block input.
TEST(AesCbc, MatchesPublishedVectorAndPadsWholeBlocks) {
    auto key = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    auto iv = FromHex("000102030405060708090a0b0c0d0e0f");
    auto plain = FromHex("6bc1bee22e409f96e93d7e117393172a");
    auto cipher = AesCbc::Encrypt(key, iv, plain);
    ASSERT_EQ(cipher.size(), 32u);
    // The vector covers one block, and in CBC a block does not depend on later ones, so the added
    // padding block leaves these 16 bytes unchanged.
    EXPECT_EQ(std::vector<uint8_t>(cipher.begin(), cipher.begin() + 16), FromHex("f58c4c04d6e5f1ba779eabfb5f7bfbd6"));
    EXPECT_EQ(AesCbc::Decrypt(key, iv, cipher), plain);
}

TEST(AesCbc, CipherLengthAndRoundTripAcrossBlockEdges) {
    std::vector<uint8_t> key(32, 7), iv(16, 9);
    // The lengths sit on both sides of the 16-byte edges. Padding is added even when nothing is
    // missing: 15 bytes give 16, but 16 give 32 and an empty text gives 16.
    for (std::size_t n : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 33u, 1000u}) {
        std::vector<uint8_t> plain(n);
        for (std::size_t i = 0; i < n; ++i) plain[i] = static_cast<uint8_t>(i * 31 + 1);
        auto cipher = AesCbc::Encrypt(key, iv, plain);
        EXPECT_EQ(cipher.size(), AesCbc::CipherSize(n)) << n;
        EXPECT_EQ(cipher.size(), (n / 16 + 1) * 16) << n;
        EXPECT_EQ(AesCbc::Decrypt(key, iv, cipher), plain) << n;
    }
}

TEST(AesCbc, RejectsWrongSizesDamagedDataAndWrongKey) {
    std::vector<uint8_t> key(32, 1), iv(16, 2), plain = Bytes("a plain text of some length");
    auto cipher = AesCbc::Encrypt(key, iv, plain);

    EXPECT_THROW(AesCbc::Encrypt(std::vector<uint8_t>(31, 1), iv, plain), CryptoError);
    EXPECT_THROW(AesCbc::Encrypt(std::vector<uint8_t>(33, 1), iv, plain), CryptoError);
    EXPECT_THROW(AesCbc::Encrypt(key, std::vector<uint8_t>(15, 2), plain), CryptoError);
    // A 16-byte key is a legal AES size in general, yet it must be refused here because the class
    // takes 32-byte keys.
    EXPECT_THROW(AesCbc::Decrypt(std::vector<uint8_t>(16, 1), iv, cipher), CryptoError);
    EXPECT_THROW(AesCbc::Decrypt(key, std::vector<uint8_t>(17, 2), cipher), CryptoError);

    // Not whole blocks, or nothing at all.
    EXPECT_THROW(AesCbc::Decrypt(key, iv, std::vector<uint8_t>(cipher.begin(), cipher.end() - 1)), CryptoError);
    EXPECT_THROW(AesCbc::Decrypt(key, iv, std::vector<uint8_t>{}), CryptoError);

    // This fixed key, iv and text decipher under the other key to bad padding.
    std::vector<uint8_t> otherKey(32, 3);
    // The cipher has no room for a checksum, so a wrong key shows up through bad padding alone.
    // Another key, iv or text could yield valid padding by chance and make this check fail.
    EXPECT_THROW(AesCbc::Decrypt(otherKey, iv, cipher), CryptoError);

    // Damage in the last block breaks the padding.
    auto damaged = cipher;
    // The text has 27 bytes and the cipher 32, so this is index 12, in the first block. CBC xors
    // that block into the second, where the flip lands on position 28, among the five padding
    // bytes.
    damaged[damaged.size() - 20] ^= 0x5A;
    damaged.back() ^= 0x01;
    EXPECT_THROW(AesCbc::Decrypt(key, iv, damaged), CryptoError);
}

TEST(Base64, EncodesAndDecodesStandardVectors) {
    // The rows cover the three possible tails: one byte left over ends in two '=', two bytes end
    // in one, and a multiple of three needs none.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (auto [plain, encoded] : cases) {
        EXPECT_EQ(Base64::Encode(std::string_view(plain)), encoded);
        EXPECT_EQ(Base64::Decode(encoded), Bytes(plain)) << encoded;
    }
    // Both extra alphabet characters, and every byte value.
    std::vector<uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
    std::string text = Base64::Encode(all);
    EXPECT_NE(text.find('+'), std::string::npos);
    EXPECT_NE(text.find('/'), std::string::npos);
    EXPECT_EQ(Base64::Decode(text), all);
    // Line breaks and spaces are not data.
    EXPECT_EQ(Base64::Decode("Zm9v\r\nYmFy "), Bytes("foobar"));
}

TEST(Base64, MalformedInputThrows) {
    // The entries cover bad lengths, padding in the middle, data after padding, the URL alphabet's
    // '-' and '_', and bytes outside ASCII. Unlike white space, a stray '!' is not skipped.
    for (const char* bad : {"Zg=", "Z", "Zm9vY", "Z===", "====", "Zm9v!A==", "Zg==Zg==", "Zm=v", "Zm9-", "Zm9_",
                            "\xC3\xA9Zm"}) {
        EXPECT_THROW(Base64::Decode(bad), CryptoError) << bad;
    }
}

TEST(SecureRandom, UniformIntStaysInRangeAndCoversIt) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = engine::SecureRandom::UniformInt(10);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 10);
        seen.insert(v);
    }
    // With 2000 even draws, the chance of missing one of ten values is below 10^-90, so a failure
    // here points to the range and not to bad luck.
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_EQ(engine::SecureRandom::UniformInt(1), 0);
    // The bound itself is excluded: 1 leaves just 0, and 0 leaves no possible result, hence the
    // exception.
    EXPECT_THROW(engine::SecureRandom::UniformInt(0), std::invalid_argument);
    auto a = engine::SecureRandom::Bytes(32), b = engine::SecureRandom::Bytes(32);
    EXPECT_EQ(a.size(), 32u);
    EXPECT_NE(a, b);
}

TEST(Md5, KnownDigests) {
    EXPECT_EQ(engine::Md5::ToHex(engine::Md5::Compute(std::string_view(""))), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(engine::Md5::ToHex(engine::Md5::Compute(std::string_view("abc"))), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(engine::Md5::ToHex(engine::Md5::Compute(
                  std::string_view("The quick brown fox jumps over the lazy dog"))),
              "9e107d9d372bb6826bd81d3542a419d6");
}
