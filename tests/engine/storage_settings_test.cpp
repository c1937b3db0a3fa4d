#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/storage/disk_file.h"
#include "engine/storage/stored_settings.h"

namespace fs = std::filesystem;
using engine::StoredSettings;

namespace {

struct TempDir {
    std::string path;
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "blockrun-prefs-XXXXXX").string();
        path = ::mkdtemp(tmpl.data());
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
};

void WriteRaw(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(StoredSettings, ChangesSurviveAReloadWithoutExplicitSave) {
    TempDir dir;
    const std::string file = dir / "prefs.json";
    const std::string envelope = "{\"iv\":\"abc\",\"encrypt\":\"x+/=\\n\"}";
    {
        StoredSettings s(file);
        EXPECT_FALSE(s.HasKey("savedata"));
        EXPECT_EQ(s.GetString("savedata"), "");
        EXPECT_EQ(s.GetString("savedata", "none"), "none");
        s.SetString("savedata", envelope);
        s.SetString("quitdata", "q1");
        s.SetString("quitdata", "q2");
        s.SetString("unicode", "\xE6\x97\xA5\xE6\x9C\xAC");
        s.SetString("empty", "");
    }
    StoredSettings again(file);
    EXPECT_EQ(again.GetString("savedata"), envelope);
    EXPECT_EQ(again.GetString("quitdata"), "q2");
    EXPECT_EQ(again.GetString("unicode"), "\xE6\x97\xA5\xE6\x9C\xAC");
    EXPECT_TRUE(again.HasKey("empty"));
    EXPECT_EQ(again.GetString("empty", "def"), "");

    again.DeleteKey("quitdata");
    EXPECT_FALSE(StoredSettings(file).HasKey("quitdata"));
    EXPECT_TRUE(StoredSettings(file).HasKey("savedata"));

    again.DeleteAll();
    StoredSettings cleared(file);
    EXPECT_FALSE(cleared.HasKey("savedata"));
    EXPECT_FALSE(cleared.HasKey("unicode"));
    EXPECT_TRUE(cleared.Save());
}

TEST(StoredSettings, CorruptFileIsMovedAsideAndStoreStartsEmpty) {
    const char* corrupt[] = {"{not json", "[\"a\", \"b\"]", "{\"a\": 1}", "{\"a\": \"ok\", \"b\": null}",
                             "\xFF\xFE{}"};
    for (const char* text : corrupt) {
        TempDir dir;
        const std::string file = dir / "prefs.json";
        WriteRaw(file, text);
        StoredSettings s(file);
        EXPECT_FALSE(s.HasKey("a")) << text;
        EXPECT_FALSE(fs::exists(file)) << text;

        std::string aside;
        for (auto& e : fs::directory_iterator(dir.path)) {
            if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) aside = e.path().string();
        }
        ASSERT_FALSE(aside.empty()) << text;
        EXPECT_EQ(Slurp(aside), text);

        s.SetString("a", "fresh");
        EXPECT_EQ(StoredSettings(file).GetString("a"), "fresh");
    }
}

TEST(StoredSettings, EmptyOrMissingFileIsAnEmptyStore) {
    TempDir dir;
    WriteRaw(dir / "empty.json", "");
    EXPECT_FALSE(StoredSettings(dir / "empty.json").HasKey("a"));
    EXPECT_TRUE(fs::exists(dir / "empty.json"));
    EXPECT_FALSE(StoredSettings(dir / "none.json").HasKey("a"));
    EXPECT_FALSE(fs::exists(dir / "none.json"));
}

TEST(StoredSettings, FailedWriteThrowsKeepsValueAndIsRetried) {
    TempDir dir;
    const std::string file = dir / "sub/prefs.json";  // the folder does not exist yet
    StoredSettings s(file);
    EXPECT_THROW(s.SetString("k", "v"), engine::FileError);
    EXPECT_EQ(s.GetString("k"), "v");
    EXPECT_FALSE(s.Save());

    fs::create_directory(dir / "sub");
    // Setting the same value again must not be skipped while the file lags behind.
    s.SetString("k", "v");
    EXPECT_EQ(StoredSettings(file).GetString("k"), "v");
}

TEST(StoredSettings, MemoryOnlyWithoutPathAndSharedStaysOneObject) {
    StoredSettings mem{std::string()};
    mem.SetString("a", "1");
    EXPECT_EQ(mem.GetString("a"), "1");
    EXPECT_FALSE(mem.Save());

    TempDir dir;
    StoredSettings& shared = StoredSettings::Shared();
    StoredSettings::SetSharedPath(dir / "shared.json");
    EXPECT_EQ(&shared, &StoredSettings::Shared());
    shared.SetString("lang", "ja");
    StoredSettings::SetSharedPath(dir / "other.json");
    EXPECT_FALSE(shared.HasKey("lang"));
    StoredSettings::SetSharedPath(dir / "shared.json");
    EXPECT_EQ(shared.GetString("lang"), "ja");
    StoredSettings::SetSharedPath(std::string());
}

TEST(StoredSettings, EveryDamagedCopyIsKept) {
    TempDir dir;
    const std::string file = dir / "prefs.json";
    WriteRaw(file, "first damage");
    StoredSettings{file};
    WriteRaw(file, "second damage");
    StoredSettings{file};
    std::set<std::string> kept;
    for (auto& e : fs::directory_iterator(dir.path)) kept.insert(Slurp(e.path().string()));
    EXPECT_EQ(kept, (std::set<std::string>{"first damage", "second damage"}));
}
