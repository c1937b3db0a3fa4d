// Settings records that cannot be read: the cause the store gives, and the one
// log line the game writes for them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "datastore/crypt_data.h"
#include "datastore/data_platform.h"
#include "datastore/save_data.h"
#include "engine/storage/stored_settings.h"
#include "models/app_model.h"

namespace fs = std::filesystem;

namespace {

// Both keys are 32 characters long, so the "another key" case differs from a good record in the
// key's content and not in its length.
const std::string kKey = "K3yOfTheSettingsRecordTests01234";
const std::string kOtherKey = "AnotherKeyOfTheSettingsRecords98";
// Stands for the bytes of a damaged record: no log line may show it.
const std::string kMarker = "QUOTEDBYTES";

struct Case {
    const char* name;
    std::string stored;
    const char* cause;
};

// Builds the list anew on each call, for both tests. The last two entries are encrypted with kKey
// itself, so they get past deciphering and fail only when the text is read; they must still give
// the same cause as a wrong key.
std::vector<Case> DamagedRecords() {
    SaveData d;
    d.Init();
    return {
        {"not an envelope", "{" + kMarker + "}", RecordCrypt::NotAnEnvelope},
        {"envelope without cipher text", "{\"iv\":\"" + kMarker + "\"}", RecordCrypt::NotAnEnvelope},
        {"another key", RecordCrypt::Encrypt(kOtherKey, d), RecordCrypt::WrongKeyOrDamaged},
        {"cipher text that is not Base64", "{\"iv\":\"0123456789abcdef\",\"encrypt\":\"" + kMarker + "!\"}",
         RecordCrypt::WrongKeyOrDamaged},
        // What a wrong key gives when its garbage ends in valid padding: text that
        // starts with bytes that are not UTF-8 (the decoder calls it a bad BOM).
        {"garbage that deciphers", RecordCrypt::EncryptText(kKey, "\xFF\xFE" + kMarker), RecordCrypt::WrongKeyOrDamaged},
        {"a record of another shape", RecordCrypt::EncryptText(kKey, "[\"" + kMarker + "\"]"),
         RecordCrypt::WrongKeyOrDamaged},
    };
}

}  // namespace

TEST(SettingsRecord, DamageIsToldApartFromAWrongKeyWithoutQuotingTheRecord) {
    SaveData d;
    d.Init();
    // Moved off its default, so a result that was merely initialised, and not read from the
    // record, would fail the comparison below.
    d.systemSetting.volumeSE = 0.75f;
    // A successful read must leave the caller's cause string alone.
    std::string cause = "untouched";
    const auto good = RecordCrypt::TryDecrypt<SaveData>(kKey, RecordCrypt::Encrypt(kKey, d), cause);
    ASSERT_TRUE(good.has_value());
    EXPECT_EQ(*good, d);
    EXPECT_EQ(cause, "untouched");

    for (const Case& c : DamagedRecords()) {
        SCOPED_TRACE(c.name);
        // Fresh for each case, so a cause left by the previous one cannot satisfy the check.
        std::string why;
        EXPECT_FALSE(RecordCrypt::TryDecrypt<SaveData>(kKey, c.stored, why).has_value());
        EXPECT_EQ(why, c.cause);
    }
}

class SettingsRecordLog : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so the template must be a writable
        // string, and m_Dir is taken from it only afterwards.
        std::string tmpl = (fs::temp_directory_path() / "settings-record-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        m_Dir = tmpl;
        AppModel::SetKeyOverrides(kKey, std::nullopt);
        engine::StoredSettings::SetSharedPath(File());
        AppModel::ResetInstanceForTests();
    }
    // The key overrides and the shared path are static and outlive the fixture, so they are
    // cleared here for later tests. The error_code overload keeps a failed removal from throwing.
    void TearDown() override {
        AppModel::ResetInstanceForTests();
        engine::StoredSettings::SetSharedPath(std::string());
        AppModel::SetKeyOverrides(std::nullopt, std::nullopt);
        DataPlatform::Reset();
        std::error_code ec;
        fs::remove_all(m_Dir, ec);
    }
    std::string File() const { return m_Dir + "/settings.json"; }

    std::string m_Dir;
};

TEST_F(SettingsRecordLog, EachUnreadableRecordGetsOneLineNamingTheFileAndTheCause) {
    for (const Case& c : DamagedRecords()) {
        SCOPED_TRACE(c.name);
        engine::StoredSettings::Shared().SetString(AppModel::KeySaveData, c.stored);
        engine::StoredSettings::Shared().SetString(AppModel::KeyQuitSave, c.stored);
        // Each case loads through a new instance, so nothing kept from the previous record can
        // affect the result.
        AppModel::ResetInstanceForTests();
        AppModel& app = AppModel::Instance();

        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(app.LoadConfig()) << "the caller falls back to the defaults";
        EXPECT_FALSE(app.LoadQuitData());
        const std::string log = ::testing::internal::GetCapturedStderr();

        // One line from LoadConfig and one from LoadQuitData; anything else written to stderr in
        // between would fail this too.
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << "a line per record: " << log;
        for (const char* key : {AppModel::KeySaveData, AppModel::KeyQuitSave}) {
            const std::string line = std::string("settings record \"") + key + "\" in " + File() +
                                     " cannot be read: " + c.cause;
            EXPECT_NE(log.find(line), std::string::npos) << log;
        }
        // In some cases the marker is readable in the stored text, in others it appears only after
        // deciphering, so neither form may reach the log.
        EXPECT_EQ(log.find(kMarker), std::string::npos) << "the record is quoted: " << log;
        EXPECT_EQ(log.find("BOM"), std::string::npos) << log;
    }
}
