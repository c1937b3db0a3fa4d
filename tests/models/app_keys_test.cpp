/*
 * Checks how AppModel comes by its two 32-character keys and its data directory: keys built from
 * an alphabet, cached on first use, and replaced by overrides that come from a call, from
 * keys.json or from the environment. The AppKeyBuilder tests use only the builder functions and
 * need no set-up. The others run on a fixture that gives each test a new temporary folder, cleared
 * variables and no overrides. Keys, directory and environment belong to the whole process, so a
 * test that reads keys.json must first choose its data directory, and the fixture has to put
 * things back.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include "models/app_model.h"

namespace fs = std::filesystem;

namespace {

// Keeps the process's key and data-directory state and the environment variables
// the keys and the data directory depend on, and puts them back afterwards.
class AppKeysTest : public ::testing::Test {
protected:
    // New for each test. HOME points below it, so the default data directory lands here as well.
    std::string tmp;

    void SetUp() override {
        // mkdtemp writes the unique name over the six X characters in place, so it needs a
        // writable buffer, not a literal.
        std::string tmpl = (fs::temp_directory_path() / "blockrun-keys-XXXXXX").string();
        tmp = ::mkdtemp(tmpl.data());
        for (const char* name : {"HOME", "XDG_DATA_HOME", AppModel::AppKeyEnv, AppModel::NetKeyEnv}) {
            const char* v = std::getenv(name);
            // Unset and empty are kept apart: nullopt makes TearDown unset the variable, while an
            // empty value is set again as empty. The text is copied here because the pointer from
            // getenv need not outlive the changes that follow.
            saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
        }
        ::unsetenv(AppModel::AppKeyEnv);
        ::unsetenv(AppModel::NetKeyEnv);
        ::setenv("HOME", (tmp + "/home").c_str(), 1);
        ::unsetenv("XDG_DATA_HOME");
        // The caching test expects s_EncryptKey to be empty right after SetUp, so dropping the
        // overrides must also empty the cached keys.
        AppModel::SetKeyOverrides(std::nullopt, std::nullopt);
    }
    void TearDown() override {
        for (const auto& [name, value] : saved) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
        AppModel::SetKeyOverrides(std::nullopt, std::nullopt);
        // The data directory stays at the removed temporary folder: a later test
        // that forgets to set its own fails to write instead of writing into the
        // real home.
        AppModel::SetDataDirectory(tmp);
        // This overload reports a failed removal through ec instead of throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(tmp, ec);
    }
    // Writes the bytes as given; binary mode keeps line ends untouched. The stream is a temporary
    // that closes at the end of its statement, so the text is written before the permissions
    // change. The parent folder must exist, since ofstream creates none.
    void Put(const std::string& path, const std::string& text, fs::perms perms = fs::perms::owner_read |
                                                                                  fs::perms::owner_write) {
        std::ofstream(path, std::ios::binary) << text;
        fs::permissions(path, perms);
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

// 26 letters and 6 digits make the 32 characters an override must have. The two texts differ at
// every position, so swapped keys would fail the comparisons.
const std::string Key32 = "abcdefghijklmnopqrstuvwxyz012345";
const std::string Net32 = "ZYXWVUTSRQPONMLKJIHGFEDCBA987654";

}  // namespace

TEST(AppKeyBuilder, HashIsThirtyTwoBitFnv1aReadSigned) {
    // The expected FNV-1a values are written unsigned and cast to int32_t, so those with the top
    // bit set come out negative: 0xe40c292c, for instance, reads as -468965076.
    EXPECT_EQ(AppModel::HashCode(""), static_cast<int32_t>(0x811c9dc5u));
    EXPECT_EQ(AppModel::HashCode("a"), static_cast<int32_t>(0xe40c292cu));
    EXPECT_EQ(AppModel::HashCode("foobar"), static_cast<int32_t>(0xbf9cf968u));
    // Fixes the hash of the package identifier as a number, so an edited identifier shows here.
    EXPECT_EQ(AppModel::HashCode(AppModel::PackageIdentifier), 1118892418);
}

TEST(AppKeyBuilder, AlphabetsHoldDistinctLettersAndDigits) {
    // Together with the checks below, 62 means that NetKeyCode holds every ASCII letter and digit,
    // and 61 that KeyCode lacks exactly one of them.
    EXPECT_EQ(AppModel::KeyCode.size(), 61u);
    EXPECT_EQ(AppModel::NetKeyCode.size(), 62u);
    for (const std::string& alphabet : {AppModel::KeyCode, AppModel::NetKeyCode}) {
        std::set<char> seen(alphabet.begin(), alphabet.end());
        EXPECT_EQ(seen.size(), alphabet.size()) << alphabet;
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // may hold.
        for (char c : alphabet) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << c;
    }
}

// The keys decide whether every save, stored record and master table can be
// read: a change of hash, seed, draw or alphabet must show here.
TEST(AppKeyBuilder, BuiltKeysAreFixed) {
    const std::string app = AppModel::GetEncryptKey(AppModel::KeyCode);
    const std::string net = AppModel::GetEncryptKey(AppModel::NetKeyCode);
    EXPECT_EQ(app, "ZCQAyArC1Z36SGkHRx5Oqd9ibdEpHKAi");
    EXPECT_EQ(net, "cpwXmXgpbcMNT43lH6oE8qh7eqOFlPX7");
    // Two other builds have run by now, so a random generator that carried its state from one call
    // to the next would give a different text here.
    EXPECT_EQ(AppModel::GetEncryptKey(AppModel::KeyCode), app) << "same text on every build";
    for (const auto& [key, alphabet] : {std::pair{app, AppModel::KeyCode}, std::pair{net, AppModel::NetKeyCode}}) {
        ASSERT_EQ(key.size(), 32u);
        for (char c : key) EXPECT_NE(alphabet.find(c), std::string::npos) << c;
    }
    EXPECT_NE(app, net);
}

TEST_F(AppKeysTest, KeysAreBuiltOnceAndCached) {
    EXPECT_TRUE(AppModel::s_EncryptKey.empty());
    const std::string& first = AppModel::EncryptKey();
    EXPECT_EQ(first, AppModel::GetEncryptKey(AppModel::KeyCode));
    EXPECT_EQ(AppModel::s_EncryptKey, first);
    // Compares addresses, not texts: the second call must hand out the same stored string instead
    // of a new one.
    EXPECT_EQ(&AppModel::EncryptKey(), &first);
    EXPECT_EQ(AppModel::NetEncryptKey(), AppModel::GetEncryptKey(AppModel::NetKeyCode));
    EXPECT_EQ(AppModel::s_NetEncryptKey, AppModel::NetEncryptKey());
}

TEST_F(AppKeysTest, OverridesReplaceTheBuiltKeys) {
    AppModel::SetKeyOverrides(Key32, Net32);
    EXPECT_EQ(AppModel::EncryptKey(), Key32);
    EXPECT_EQ(AppModel::NetEncryptKey(), Net32);
    // nullopt takes an override away; it does not mean "leave as it is". Key32, set just above,
    // must be gone afterwards.
    AppModel::SetKeyOverrides(std::nullopt, Net32);
    EXPECT_EQ(AppModel::EncryptKey(), AppModel::GetEncryptKey(AppModel::KeyCode)) << "no override: the builder's key";
    EXPECT_EQ(AppModel::NetEncryptKey(), Net32);
}

TEST_F(AppKeysTest, MalformedOverridesAreRefusedAndChangeNothing) {
    // Valid overrides are in force first, so that a refused call which fell back to the built keys
    // could be told from one that changed nothing.
    AppModel::SetKeyOverrides(Key32, Net32);
    struct Case {
        std::optional<std::string> app, net;
        std::string message;
    };
    // nullopt means no override, but an empty string counts as a given key and is refused for its
    // length. The length is tested before the characters: a text of 31 or 33 gets the short
    // message, one of 32 bytes with a newline or a non-ASCII letter the longer one.
    const Case cases[] = {
        {Key32.substr(0, 31), std::nullopt, "application key must be 32 characters"},
        {Key32 + "6", std::nullopt, "application key must be 32 characters"},
        {std::string(), std::nullopt, "application key must be 32 characters"},
        {Key32, Net32.substr(1), "network key must be 32 characters"},
        // 32 bytes, but "é" takes two of them: 31 characters.
        {"\xC3\xA9" + Key32.substr(2), std::nullopt, "application key must be 32 characters of printable ASCII"},
        {Key32.substr(0, 31) + "\n", std::nullopt, "application key must be 32 characters of printable ASCII"},
        // A good application key with a bad network key changes neither.
        {Net32, "short", "network key must be 32 characters"},
    };
    for (const Case& c : cases) {
        try {
            AppModel::SetKeyOverrides(c.app, c.net);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const AppKeyError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_EQ(AppModel::EncryptKey(), Key32);
        EXPECT_EQ(AppModel::NetEncryptKey(), Net32);
    }
}

TEST_F(AppKeysTest, KeysFileAndEnvironmentFillTheOverrides) {
    // This also creates the folder, so Put can write into it. DataPath ends with a slash, so the
    // file name is appended directly.
    AppModel::SetDataDirectory(tmp + "/data");
    const std::string file = AppModel::DataPath() + "keys.json";

    AppModel::LoadKeyOverrides();  // no file, no variables
    EXPECT_EQ(AppModel::EncryptKey(), AppModel::GetEncryptKey(AppModel::KeyCode));

    Put(file, "{\"app_key\": \"" + Key32 + "\", \"net_key\": \"" + Net32 + "\"}");
    AppModel::LoadKeyOverrides();
    EXPECT_EQ(AppModel::EncryptKey(), Key32);
    EXPECT_EQ(AppModel::NetEncryptKey(), Net32);

    // The environment wins key by key.
    const std::string envKey = "0123456789012345678901234567890X";
    ::setenv(AppModel::NetKeyEnv, envKey.c_str(), 1);
    // File and environment are read again on each call: the network key now comes from the
    // variable, the application key still from the file.
    AppModel::LoadKeyOverrides();
    EXPECT_EQ(AppModel::EncryptKey(), Key32);
    EXPECT_EQ(AppModel::NetEncryptKey(), envKey);
    ::unsetenv(AppModel::NetKeyEnv);

    // Only one key in the file: the other is the builder's.
    Put(file, "{\"net_key\": \"" + Net32 + "\"}");
    // Overrides are not merged with those of an earlier load: Key32 from the previous file must
    // not survive.
    AppModel::LoadKeyOverrides();
    EXPECT_EQ(AppModel::EncryptKey(), AppModel::GetEncryptKey(AppModel::KeyCode));
}

TEST_F(AppKeysTest, UnusableKeysFileIsAnErrorThatDoesNotShowTheKey) {
    AppModel::SetDataDirectory(tmp + "/data");
    const std::string file = AppModel::DataPath() + "keys.json";
    const std::string secret = "SECRETsecretSECRETsecretSECRET";  // 30 characters
    // Four ways to be unusable: a key two characters short, an object that is never closed, an
    // array at the top level, and a number where a string belongs.
    const std::string texts[] = {
        "{\"app_key\": \"" + secret + "\"}",
        "{\"app_key\": \"" + secret + "\"",  // cut short
        "[\"" + secret + "\"]",
        "{\"app_key\": 12, \"net_key\": \"" + secret + "\"}",
    };
    for (const std::string& text : texts) {
        Put(file, text);
        try {
            AppModel::LoadKeyOverrides();
            ADD_FAILURE() << "accepted: " << text;
        } catch (const AppKeyError& e) {
            // Looking for a part of the key also catches a message that quotes only a piece of the
            // file.
            EXPECT_EQ(std::string(e.what()).find("SECRET"), std::string::npos) << e.what();
        }
    }
    ::setenv(AppModel::AppKeyEnv, "too short", 1);
    ::unlink(file.c_str());
    // The file is gone by now, so the error can only come from the short value in the variable.
    EXPECT_THROW(AppModel::LoadKeyOverrides(), AppKeyError);
}

TEST_F(AppKeysTest, DataPathEndsWithExactlyOneSlash) {
    AppModel::SetDataDirectory(tmp + "/a");
    EXPECT_EQ(AppModel::DataPath(), tmp + "/a/");
    AppModel::SetDataDirectory(tmp + "/b/");
    EXPECT_EQ(AppModel::DataPath(), tmp + "/b/");
}

TEST_F(AppKeysTest, SetDataDirectoryCreatesAPrivateFolder) {
    const std::string dir = tmp + "/deep/er/data";
    AppModel::SetDataDirectory(dir);
    ASSERT_TRUE(fs::is_directory(dir));
    // owner_all is 0700. A folder created with default permissions under the common umask 022
    // would be 0755 and fail here.
    EXPECT_EQ(fs::status(dir).permissions() & fs::perms::all, fs::perms::owner_all);

    // A relative path is taken from the current folder and kept absolute.
    const fs::path cwd = fs::current_path();
    fs::current_path(tmp);
    AppModel::SetDataDirectory("rel");
    // The folder is changed back before the check, so a path that was resolved only when DataPath
    // is called would point to the wrong place.
    fs::current_path(cwd);
    EXPECT_EQ(AppModel::DataPath(), tmp + "/rel/");

    // A regular file stands where the folder should be, so it can neither be created nor used.
    Put(tmp + "/file", "x");
    EXPECT_THROW(AppModel::SetDataDirectory(tmp + "/file"), std::runtime_error);
    EXPECT_EQ(AppModel::DataPath(), tmp + "/rel/") << "a refused folder changes nothing";
}

TEST_F(AppKeysTest, DefaultDataDirectoryFollowsXdgDataHome) {
    EXPECT_EQ(AppModel::DefaultDataDirectory(), tmp + "/home/.local/share/blockrun");
    ::setenv("XDG_DATA_HOME", (tmp + "/xdg").c_str(), 1);
    EXPECT_EQ(AppModel::DefaultDataDirectory(), tmp + "/xdg/blockrun");
    ::setenv("XDG_DATA_HOME", "relative/xdg", 1);
    EXPECT_EQ(AppModel::DefaultDataDirectory(), tmp + "/home/.local/share/blockrun") << "relative values are ignored";

    ::setenv("XDG_DATA_HOME", (tmp + "/xdg").c_str(), 1);
    // An empty argument selects the default directory, here the one below XDG_DATA_HOME, and
    // creates it.
    AppModel::SetDataDirectory("");
    EXPECT_EQ(AppModel::DataPath(), tmp + "/xdg/blockrun/");
    EXPECT_TRUE(fs::is_directory(tmp + "/xdg/blockrun"));
}
