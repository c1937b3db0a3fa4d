/*
 * Checks how ResourceStore turns an extensionless path into a file under its root and reads it as
 * text or bytes. Each fixture case gets its own temporary tree, whose files are chosen so that a
 * wrong lookup finds something real and shows up as wrong content. Absent and refused paths both
 * give an empty result rather than an error. The last test works on the process-wide store and has
 * to put its root back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/resources/resource_store.h"

namespace fs = std::filesystem;
using engine::ResourceStore;

namespace {

struct AssetsFixture : ::testing::Test {
    std::string root;
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "blockrun-assets-XXXXXX").string();
        root = ::mkdtemp(tmpl.data());
        Put("Text/en.json", "{\"hello\":\"Hello\"}");
        Put("Text/en.txt", "shadowed by the .json file");
        // The length is given because the data starts with a zero byte, which would otherwise end
        // the string at once.
        Put("Database/encmaster/area.bytes", std::string("\x00\x01\x02", 3));
        Put("Help/page1.txt", "\xEF\xBB\xBFpage one");
        Put("Raw/plain", "no extension");
        Put("Avatars/Head/avatar_h001.png", "png");
        // A folder whose name matches an extension lookup: asking for "Folder" must not take it
        // for a file.
        fs::create_directories(root + "/Folder.json");
        Put("secret.txt", "outside the served tree is fine here; the test only needs a file");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void Put(const std::string& rel, const std::string& content) {
        fs::path p = fs::path(root) / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
    }
};

}  // namespace

TEST_F(AssetsFixture, LoadsByPathWithoutExtensionInPreferenceOrder) {
    ResourceStore store(root);
    EXPECT_EQ(store.LoadText("Text/en"), "{\"hello\":\"Hello\"}");
    auto bytes = store.LoadBytes("Database/encmaster/area");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, (std::vector<uint8_t>{0, 1, 2}));
    EXPECT_EQ(store.LoadText("Help/page1"), "page one") << "the byte-order mark is not text";
    EXPECT_EQ(store.LoadText("Raw/plain"), "no extension");
    EXPECT_EQ(store.LoadText("Text/en.txt"), "shadowed by the .json file") << "a full file name works too";
}

TEST_F(AssetsFixture, MissingResourcesGiveNothing) {
    ResourceStore store(root);
    EXPECT_FALSE(store.LoadText("Text/fr"));
    EXPECT_FALSE(store.LoadBytes("Database/encmaster/none"));
    EXPECT_FALSE(store.LoadText("Folder")) << "a folder is not a resource";
    EXPECT_FALSE(store.LoadText("Avatars/Head/avatar_h001")) << "images are not text resources";
}

TEST_F(AssetsFixture, ResolveFileTakesTheCallersExtensions) {
    ResourceStore store(root);
    EXPECT_EQ(store.ResolveFile("Avatars/Head/avatar_h001", {".jpg", ".png"}), root + "/Avatars/Head/avatar_h001.png");
    EXPECT_FALSE(store.ResolveFile("Avatars/Head/avatar_h001", {".jpg"}));
    // The caller's order decides: .txt wins here, though LoadText prefers .json for the same path.
    EXPECT_EQ(store.ResolveFile("Text/en", {".txt", ".json"}), root + "/Text/en.txt");

    ResourceStore slash(root + "/");
    EXPECT_EQ(slash.ResolveFile("Text/en", {".json"}), root + "/Text/en.json");
}

TEST_F(AssetsFixture, PathsLeavingTheAssetsRootAreRefused) {
    // Rooted one level down, so "../secret" points at a file that exists and is refused for its
    // form. The last entry holds a zero byte after "en"; cut off there, it would name a valid
    // resource.
    ResourceStore store(root + "/Text");
    const std::string refused[] = {"",
                                   "../secret",
                                   "..",
                                   "Help/../../secret",
                                   "Text/..",
                                   "/etc/passwd",
                                   root + "/secret",
                                   "..\\secret",
                                   std::string("en\0/../../secret", 16)};
    for (const auto& path : refused) {
        EXPECT_FALSE(ResourceStore::IsAcceptablePath(path)) << path;
        EXPECT_FALSE(store.LoadText(path)) << path;
        EXPECT_FALSE(store.ResolveFile(path, {".txt", ""})) << path;
    }
    // Dots are refused only as a whole ".." segment, so "a..b/c" and "..a" pass. The check looks
    // at the path alone; most of these files do not exist.
    for (const char* ok : {"en", "./en", "a..b/c", "..a", "Prefabs/Stages/stage_01"}) {
        EXPECT_TRUE(ResourceStore::IsAcceptablePath(ok)) << ok;
    }
    EXPECT_EQ(store.LoadText("./en"), "{\"hello\":\"Hello\"}");
}

TEST(ResourceStoreShared, DefaultsToTheBuildsAssetsFolderAndCanBeRepointed) {
    ResourceStore& shared = ResourceStore::Shared();
    // A copy, so it keeps the old root while SetRoot changes the store.
    const std::string original = shared.Root();
    EXPECT_EQ(original, BLOCKRUN_ASSETS_DIR);
    shared.SetRoot("/nonexistent-root");
    EXPECT_EQ(shared.Root(), "/nonexistent-root");
    EXPECT_FALSE(shared.LoadText("anything"));
    // Later tests in this process use the same store and need the real assets folder.
    shared.SetRoot(original);
}
