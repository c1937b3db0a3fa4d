// Deciphered imports and the enciphered settings records, over a stand-in
// cipher that only Base64-encodes and checks the key.
#include <gtest/gtest.h>

#include <map>

#include "datastore/base64.h"
#include "datastore/crypt_data.h"
#include "datastore/data_platform.h"
#include "datastore/quit_save_data.h"
#include "datastore/save_data.h"
#include "record_fill.h"

namespace {

const std::string kKey = "0123456789abcdef0123456789abcdef";

// Replaces the cipher and resource-loading slots for each test. Loads are served from m_Resources,
// and every requested path is recorded in m_Requested, so tests can check where a cache looked as
// well as what it read.
class CryptImport : public ::testing::Test {
protected:
    void SetUp() override {
        DataCipher::Encrypt = [](const std::string& key, const std::string& json, std::string& iv) {
            // Fifteen fixed characters plus one digit make the 16 that Decrypt insists on; the
            // modulo keeps the counter to a single digit.
            iv = "ivivivivivivivi" + std::to_string(++s_Counter % 10);
            return Base64::Encode(key + "|" + json);
        };
        DataCipher::Decrypt = [](const std::string& b64, const std::string& key, const std::string& iv) {
            if (iv.size() != 16) throw std::runtime_error("bad iv");
            auto bytes = Base64::Decode(b64);
            std::string plain(bytes.begin(), bytes.end());
            // The key was written in front of the text, so a different key fails this comparison
            // and throws instead of yielding a wrong plain text.
            if (plain.compare(0, key.size() + 1, key + "|") != 0) throw std::runtime_error("bad padding");
            return plain.substr(key.size() + 1);
        };
        // The lambda captures the fixture, so it must not stay installed after the test ends.
        DataPlatform::LoadText = [this](const std::string& path) -> std::optional<std::string> {
            m_Requested.push_back(path);
            auto it = m_Resources.find(path);
            if (it == m_Resources.end()) return std::nullopt;
            return it->second;
        };
    }
    // Puts the default slots back, which also drops the loader that points at this fixture.
    void TearDown() override { DataPlatform::Reset(); }

    // The resource form: Base64 of the envelope of the enciphered table.
    static std::string Resource(const std::string& tableJson, const std::string& key = kKey) {
        CryptData envelope;
        // Encrypt fills envelope.iv through its reference parameter, so the envelope is complete
        // only after this call and must be serialized afterwards.
        envelope.encrypt = DataCipher::Encrypt(key, tableJson, envelope.iv);
        return Base64::Encode(envelope.ToJsonText());
    }

    std::map<std::string, std::string> m_Resources;
    std::vector<std::string> m_Requested;
    static inline int s_Counter = 0;
};

TEST_F(CryptImport, ReadsTheEncipheredResourceOfTheTable) {
    // The line break after the Base64 text must be ignored by the decoder.
    m_Resources["Database/encmaster/dbm_area"] = Resource(R"([{"area_id":1},{"area_id":2}])") + "\r\n";
    DBMAreaCache c;
    // Success returns the cache itself, which lets callers test the result against nullptr.
    EXPECT_EQ(c.DecryptImport(kKey), &c);
    EXPECT_EQ(m_Requested, (std::vector<std::string>{"Database/encmaster/dbm_area"}));
    EXPECT_TRUE(c.IsMaster());
    EXPECT_EQ(c.RecordCount(), 2);
}

TEST_F(CryptImport, ResourceWithLineBreaksInsideDecodesLikeWithout) {
    std::string res = Resource(R"([{"enemy_id":4,"detail_no":1,"lv":0}])");
    std::string broken;
    for (size_t i = 0; i < res.size(); ++i) {
        broken += res[i];
        // Breaks the text after every 20th character, at i = 19, 39 and so on.
        if (i % 20 == 19) broken += "\n";
    }
    m_Resources["Database/encmaster/dbm_enemy_drop"] = broken;
    DBMEnemyDropCache c;
    ASSERT_NE(c.DecryptImport(kKey), nullptr);
    EXPECT_EQ(c.FindByEnemyAndLv(4, 0)->size(), 1u);
}

TEST_F(CryptImport, MissingResourceLeavesTheCacheAsItWas) {
    DBMItemCache c;
    // A missing resource is reported by nullptr, not by an exception, and does not mark the cache
    // as imported.
    EXPECT_EQ(c.DecryptImport(kKey), nullptr);
    EXPECT_FALSE(c.IsMaster());
    EXPECT_EQ(c.Import(), nullptr);
    // The plain import looks in Database/master, while the deciphering one looks in
    // Database/encmaster.
    EXPECT_EQ(m_Requested.back(), "Database/master/dbm_item");
}

TEST_F(CryptImport, DamagedResourcesThrowAndKeepTheFormerTable) {
    DBMItemCache c;
    m_Resources["Database/encmaster/dbm_item"] = Resource(R"([{"item_id":1}])");
    c.DecryptImport(kKey);
    const std::string envelopeWithoutIv = Base64::Encode(std::string(R"({"encrypt":"eA=="})"));
    // The damage moves inward through the layers: the outer Base64, the envelope JSON, its missing
    // iv, the key, the table's shape, and finally a repeated key inside a well-formed table.
    const std::string cases[] = {
        "not base64 *",
        Base64::Encode(std::string("not json")),
        envelopeWithoutIv,
        Resource(R"([{"item_id":1}])", "another key....................."),
        Resource(R"({"item_id":2})"),
        Resource(R"([{"item_id":2},{"item_id":2}])"),
    };
    for (const auto& res : cases) {
        SCOPED_TRACE(res);
        m_Resources["Database/encmaster/dbm_item"] = res;
        EXPECT_ANY_THROW(c.DecryptImport(kKey));
        // Item 1 from the first import must survive every failure, whichever layer it came from.
        EXPECT_EQ(c.RecordCount(), 1);
        EXPECT_TRUE(c.HasRecord(1));
    }
}

TEST_F(CryptImport, PlainImportReadsTheUnencipheredTable) {
    m_Resources["Database/master/dbm_cost_tier"] = R"([{"tier":1,"gem":5}])";
    DBMCostTierCache c;
    ASSERT_EQ(c.Import(), &c);
    EXPECT_EQ(c.Find(1)->gem, 5);
}

TEST_F(CryptImport, SettingsRecordsRoundTripThroughTheEnvelope) {
    SaveData d;
    d.Init();
    d.isAgreeTermsOfUse = true;
    // 0.25 here and 12.5 below are exact in binary, so the equality checks after the round trip
    // are not upset by rounding.
    d.systemSetting.volumeBGM = 0.25f;
    std::string stored = RecordCrypt::Encrypt(kKey, d);
    CryptData envelope = EngineJson::FromJson<CryptData>(stored);
    // A settings record is stored as the envelope's JSON itself, with iv as the first member and
    // no outer Base64 as in the table resources.
    EXPECT_EQ(stored.rfind(R"({"iv":")", 0), 0u) << stored;
    EXPECT_EQ(envelope.iv.size(), 16u);
    EXPECT_EQ(RecordCrypt::Decrypt<SaveData>(kKey, stored), d);

    QuitSaveData q;
    q.version = QuitSaveData::Version;
    q.isExist = true;
    q.skills = {1, 2};
    q.timeInArea = 12.5;
    EXPECT_EQ(RecordCrypt::Decrypt<QuitSaveData>(kKey, RecordCrypt::Encrypt(kKey, q)), q);

    EXPECT_ANY_THROW(RecordCrypt::Decrypt<SaveData>("wrong key", stored));
    // An object without the envelope's members is refused with the same JsonError as text that is
    // not JSON.
    EXPECT_THROW(RecordCrypt::Decrypt<SaveData>(kKey, "{}"), JsonError);
    EXPECT_THROW(RecordCrypt::Decrypt<SaveData>(kKey, "garbage"), JsonError);
}

TEST(CryptSeams, DefaultSlotsUseTheRealCipher) {
    // This test does not use the fixture, so it resets the slots itself and does not depend on
    // which test ran before.
    DataPlatform::Reset();
    const std::string key = "0123456789abcdefghijklmnopqrstuv";
    std::string iv;
    std::string cipher = DataCipher::Encrypt(key, R"({"a":1})", iv);
    EXPECT_EQ(iv.size(), 16u);
    EXPECT_EQ(DataCipher::Decrypt(cipher, key, iv), R"({"a":1})");
    // The second key is the first one reversed. Its length is still 32, so the refusal cannot come
    // from a length check.
    EXPECT_ANY_THROW(DataCipher::Decrypt(cipher, "vutsrqponmlkjihgfedcba9876543210", iv));
}

}  // namespace
