/*
 * Opens StoredSettings on real files in throwaway folders and checks both what the object answers
 * and what is left on disk. Many cases change one store and then open a second one on the same
 * path, so the answer has to come from the file. Damaged, unreadable and unwritable files are set
 * up by hand, and the checks follow where the old bytes end up. Cases that rest on permission bits
 * go through RunUnprivileged, because those bits do not hold root back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/storage/disk_file.h"
#include "engine/storage/stored_settings.h"
#include "engine/storage_test_support.h"

namespace fs = std::filesystem;
using engine::StoredSettings;

namespace {

// Owns a fresh folder from construction to the end of the scope. Do not copy one: both copies
// would hold the same path, and the first to be destroyed would remove the folder under the other.
struct TempDir {
    std::string path;
    TempDir() {
        // mkdtemp writes the generated name over the X characters in place, so it needs a writable
        // buffer and cannot take a literal.
        std::string tmpl = (fs::temp_directory_path() / "blockrun-prefs-XXXXXX").string();
        path = ::mkdtemp(tmpl.data());
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload reports failure without a filesystem_error, which must not leave
        // a destructor.
        fs::remove_all(path, ec);
    }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
};

// Replaces any earlier content. The stream closes on return, so a store opened on the next line
// sees the whole text.
void WriteRaw(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A file that cannot be opened gives an empty string, so comparing with known text also proves
// that the file was readable.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(StoredSettings, ChangesSurviveAReloadWithoutExplicitSave) {
    TempDir dir;
    const std::string file = dir / "prefs.json";
    // The value is itself JSON text with quotes and a backslash. It comes back equal only if it is
    // escaped on writing and unescaped on reading.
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
    // An empty value still counts as stored: the key exists, and the fallback "def" is not used
    // for it.
    EXPECT_TRUE(again.HasKey("empty"));
    EXPECT_EQ(again.GetString("empty", "def"), "");

    again.DeleteKey("quitdata");
    // `again` is still alive here, so a new store can see the deletion only if DeleteKey has
    // already reached the file.
    EXPECT_FALSE(StoredSettings(file).HasKey("quitdata"));
    EXPECT_TRUE(StoredSettings(file).HasKey("savedata"));

    again.DeleteAll();
    StoredSettings cleared(file);
    EXPECT_FALSE(cleared.HasKey("savedata"));
    EXPECT_FALSE(cleared.HasKey("unicode"));
    EXPECT_TRUE(cleared.Save());
}

TEST(StoredSettings, CorruptFileIsMovedAsideAndStoreStartsEmpty) {
    // Broken syntax is only one way to be corrupt: an array at the top or a value that is not a
    // string counts too. The fourth text has a good "a" before a null "b", and "a" must still be
    // absent, so one bad value rejects the whole file.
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
            // Only the start of the new name is fixed, so the copy is found by its prefix.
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
    // Unlike a corrupt file, an empty one stays where it is, and looking for a missing one does
    // not create it.
    EXPECT_TRUE(fs::exists(dir / "empty.json"));
    EXPECT_FALSE(StoredSettings(dir / "none.json").HasKey("a"));
    EXPECT_FALSE(fs::exists(dir / "none.json"));
}

TEST(StoredSettings, FailedWriteThrowsKeepsValueAndIsRetried) {
    TempDir dir;
    const std::string file = dir / "sub/prefs.json";  // the folder does not exist yet
    StoredSettings s(file);
    EXPECT_THROW(s.SetString("k", "v"), engine::FileError);
    // The value is kept in memory although the write threw. Save meets the same obstacle but
    // answers false instead of throwing.
    EXPECT_EQ(s.GetString("k"), "v");
    EXPECT_FALSE(s.Save());

    fs::create_directory(dir / "sub");
    // Setting the same value again must not be skipped while the file lags behind.
    s.SetString("k", "v");
    EXPECT_EQ(StoredSettings(file).GetString("k"), "v");
}

TEST(StoredSettings, MemoryOnlyWithoutPathAndSharedStaysOneObject) {
    // Braces are needed: with parentheses this line would declare a function named mem.
    StoredSettings mem{std::string()};
    mem.SetString("a", "1");
    EXPECT_EQ(mem.GetString("a"), "1");
    EXPECT_FALSE(mem.Save());

    TempDir dir;
    StoredSettings& shared = StoredSettings::Shared();
    StoredSettings::SetSharedPath(dir / "shared.json");
    // Changing the path reloads the same object, so references taken earlier stay valid but show
    // the new file's keys.
    EXPECT_EQ(&shared, &StoredSettings::Shared());
    shared.SetString("lang", "ja");
    StoredSettings::SetSharedPath(dir / "other.json");
    EXPECT_FALSE(shared.HasKey("lang"));
    StoredSettings::SetSharedPath(dir / "shared.json");
    EXPECT_EQ(shared.GetString("lang"), "ja");
    // The shared object outlives this test, so it must let go of a path inside the folder that is
    // about to be removed.
    StoredSettings::SetSharedPath(std::string());
}

TEST(StoredSettings, EveryDamagedCopyIsKept) {
    TempDir dir;
    const std::string file = dir / "prefs.json";
    WriteRaw(file, "first damage");
    // The temporary does its work by loading: it moves the damaged file aside and is gone at the
    // semicolon. Written with parentheses, the line would declare a variable called file.
    StoredSettings{file};
    WriteRaw(file, "second damage");
    StoredSettings{file};
    std::set<std::string> kept;
    for (auto& e : fs::directory_iterator(dir.path)) kept.insert(Slurp(e.path().string()));
    // If the second copy took the first one's name, only "second damage" would be left in the set.
    EXPECT_EQ(kept, (std::set<std::string>{"first damage", "second damage"}));
}

namespace {

// The one entry of `dir` whose name starts with `prefix`, empty when none.
std::string Entry(const std::string& dir, const std::string& prefix) {
    std::string found;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) found = e.path().string();
    return found;
}

// A settings file that exists but cannot be read must survive the next change:
// it is moved aside, the log names it and the cause, and the new file starts
// from nothing.
void ExpectUnreadableKeptAside(const std::string& dir, const std::string& file, const std::string& original) {
    // Only the constructor runs under capture, so the log text examined below comes from loading.
    testing::internal::CaptureStderr();
    StoredSettings s(file);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(s.HasKey("savedata"));
    const std::string aside = Entry(dir, "prefs.json.unreadable-");
    ASSERT_FALSE(aside.empty()) << "the unreadable file was not moved aside; log: " << log;
    EXPECT_NE(log.find(file), std::string::npos) << log;
    EXPECT_NE(log.find(aside), std::string::npos) << log;

    s.SetString("language", "2");
    EXPECT_EQ(StoredSettings(file).GetString("language"), "2");
    EXPECT_FALSE(StoredSettings(file).HasKey("savedata"));
    // The permission and pipe cases pass an empty original, because reading the moved file here
    // would fail for the one and wait for a writer for the other.
    if (!original.empty()) { EXPECT_EQ(Slurp(aside), original) << "the player's keys were dropped"; }
}

}  // namespace

TEST(StoredSettings, UnreadableFileIsMovedAsideNotReplaced) {
    const std::string original = "{\"savedata\": \"player\", \"quitdata\": \"run\"}";
    {
        // No read permission.
        TempDir dir;
        const std::string file = dir / "prefs.json";
        WriteRaw(file, original);
        ::chmod(file.c_str(), 0);
        storage_test::RunUnprivileged({dir.path}, [&] {
            ExpectUnreadableKeptAside(dir.path, file, "");
        });
        // Under root the check ran in a child process, so the moved file is looked up again here
        // from what the child left on disk.
        const std::string aside = Entry(dir.path, "prefs.json.unreadable-");
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(Slurp(aside), original);
    }
    {
        // A named pipe in the file's place: refused without blocking.
        TempDir dir;
        const std::string file = dir / "prefs.json";
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        ExpectUnreadableKeptAside(dir.path, file, "");
        // The entry is still a pipe, so it was renamed and not copied. Asking for its status does
        // not open it.
        EXPECT_EQ(fs::status(Entry(dir.path, "prefs.json.unreadable-")).type(), fs::file_type::fifo);
    }
    {
        // Far too long to be settings.
        TempDir dir;
        const std::string file = dir / "prefs.json";
        // This is well-formed JSON, 16 bytes over the limit once the key and punctuation are
        // added, so length is the only ground for refusing it.
        const std::string huge = "{\"savedata\": \"" + std::string(StoredSettings::MaxFileBytes, 'x') + "\"}";
        WriteRaw(file, huge);
        ExpectUnreadableKeptAside(dir.path, file, huge);
    }
}

TEST(StoredSettings, UnreadableFileThatCannotBeMovedIsNeverWrittenOver) {
    TempDir dir;
    const std::string file = dir / "prefs.json";
    const std::string original = "{\"savedata\": \"player\"}";
    WriteRaw(file, original);
    ::chmod(file.c_str(), 0);
    // Neither readable nor movable: the folder is closed to changes.
    storage_test::RunUnprivileged({dir.path}, [&] {
        testing::internal::CaptureStderr();
        StoredSettings s(file);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(file), std::string::npos) << log;
        // Loading succeeded with an empty store, yet a change must fail, since writing it would
        // replace keys that were never read.
        EXPECT_THROW(s.SetString("language", "2"), engine::FileError);
        EXPECT_FALSE(s.Save());
    }, 0555);
    ::chmod(file.c_str(), 0600);
    EXPECT_EQ(Slurp(file), original);
}

TEST(StoredSettings, UnfinishedWritesAreRemovedAtLoad) {
    TempDir dir;
    const std::string file = dir / "prefs.json";
    WriteRaw(file, "{\"a\": \"1\"}");
    // The leftover is cut off in the middle of a value. It must be deleted, not loaded or mistaken
    // for a damaged settings file.
    WriteRaw(dir / "prefs.json.tmp-Ab12Cd", "{\"a\": \"hal");
    StoredSettings s(file);
    EXPECT_EQ(s.GetString("a"), "1");
    EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp-Ab12Cd"));
}
