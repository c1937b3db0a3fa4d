#pragma once
// Shared set-up of the data store model tests: a fresh model, a scratch data
// directory, a fixed application key, and a writer of save files built from
// the outside in (envelope, cipher, document), independent of DBModel::Save.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "datastore/base64.h"
#include "datastore/data_platform.h"
#include "datastore/db_model.h"
#include "datastore/json_parser.h"
#include "models/app_model.h"
#include "shell/crypt_util.h"
#include "shell/file_util.h"

// Reaches the model's private save and load with a chosen folder and key.
struct DBModelTestAccess {
    static bool Save(DBModel& db, const std::string& path, const std::string& key) { return db.Save(path, key); }
    static bool Load(DBModel& db, const std::string& path, const std::string& key) { return db.Load(path, key); }
};

namespace dbtest {

namespace fs = std::filesystem;

inline const std::string kKey = "K3yOfTheSaveFileTests0123456789a";
inline const std::string kOtherKey = "AnotherKeyOfTheSaveFileTests9876";

class DBModelFixture : public ::testing::Test {
public:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "dbmodel-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        m_Dir = tmpl;
        AppModel::SetDataDirectory(m_Dir.string());
        AppModel::SetKeyOverrides(kKey, std::nullopt);
        db = std::make_unique<DBModel>();
    }
    void TearDown() override {
        db.reset();
        AppModel::SetKeyOverrides(std::nullopt, std::nullopt);
        DataPlatform::Reset();
        std::error_code ec;
        fs::remove_all(m_Dir, ec);
    }

    std::string DataPath() const { return m_Dir.string() + "/"; }
    std::string SavePath() const { return DataPath() + DBModel::LocalDBName; }

    // Names of the files in the data directory that start with `prefix`.
    std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(m_Dir)) {
            std::string name = e.path().filename().string();
            if (name.rfind(prefix, 0) == 0) names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> AllFiles() const { return FilesStartingWith(""); }

    std::vector<uint8_t> FileBytes() const { return FileUtil::Read(SavePath()).value_or(std::vector<uint8_t>{}); }

    // Writes a save file holding `plain` as its deciphered document.
    void WritePlain(const std::string& plain, const std::string& key = kKey) const {
        std::string iv;
        std::vector<uint8_t> cipher;
        CryptUtil::EncryptAES(key, std::vector<uint8_t>(plain.begin(), plain.end()), iv, cipher);
        DBModel::CryptDB env;
        env.iv = iv;
        env.encrypt = cipher;
        FileUtil::Write(SavePath(), JsonParser::EncodeToBytes(env));
    }
    void WriteDoc(const DBModel::DBLocalStorage& doc, const std::string& key = kKey) const {
        WritePlain(JsonParser::Encode(doc), key);
    }
    void WriteRaw(const std::string& bytes) const {
        FileUtil::Write(SavePath(), std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
    // Writes another file of the data directory as it is (no temporary file).
    void WriteRawAt(const std::string& name, const std::string& bytes) const {
        std::ofstream(DataPath() + name, std::ios::binary) << bytes;
    }

    std::unique_ptr<DBModel> db;

private:
    fs::path m_Dir;
};

}  // namespace dbtest
