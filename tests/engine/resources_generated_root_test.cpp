/*
 * Checks how a ResourceStore falls back from its assets root to a second, generated root. The
 * fixture writes both trees into a fresh temporary folder, with some names in both and some in
 * one, so the text that comes back tells which root served it. The same path rules hold for both
 * roots, and an empty generated root switches the fallback off.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/resources/resource_store.h"

namespace fs = std::filesystem;
using engine::ResourceStore;

namespace {

// An assets root and a generated root side by side.
struct TwoRootsFixture : ::testing::Test {
    std::string base, assets, gen;
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "blockrun-roots-XXXXXX").string();
        base = ::mkdtemp(tmpl.data());
        assets = base + "/assets";
        gen = base + "/assets-gen";
        Put(assets, "Text/en.json", "assets en");
        Put(gen, "Text/en.json", "generated en");
        Put(gen, "Text/fr.txt", "generated fr, a later extension");
        Put(assets, "Text/fr", "assets fr, the bare name");
        Put(gen, "Database/encmaster/dbm_area", "generated table");
        // Sits beside both roots, so "../outside" names a real file and only the path rules can
        // make it fail.
        Put(base, "outside.txt", "not served");
    }
    void TearDown() override {
        // With an error code, a failed clean-up does not throw out of TearDown.
        std::error_code ec;
        fs::remove_all(base, ec);
    }
    static void Put(const std::string& root, const std::string& rel, const std::string& content) {
        fs::path p = fs::path(root) / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
    }
};

}  // namespace

TEST_F(TwoRootsFixture, GeneratedRootIsSearchedOnlyAfterTheAssetsRoot) {
    ResourceStore store(assets, gen);
    EXPECT_EQ(store.LoadText("Text/en"), "assets en");
    // The assets root wins as a whole, even over an earlier extension in the generated root.
    EXPECT_EQ(store.LoadText("Text/fr"), "assets fr, the bare name");
    EXPECT_EQ(store.LoadText("Database/encmaster/dbm_area"), "generated table");
    EXPECT_EQ(store.ResolveFile("Database/encmaster/dbm_area", {""}), gen + "/Database/encmaster/dbm_area");
    EXPECT_FALSE(store.LoadText("Database/encmaster/dbm_none"));
}

TEST_F(TwoRootsFixture, GeneratedRootKeepsThePathRules) {
    ResourceStore store(assets, gen);
    EXPECT_FALSE(store.LoadText("../outside"));
    EXPECT_FALSE(store.LoadText(gen + "/Database/encmaster/dbm_area")) << "absolute paths stay refused";
}

TEST_F(TwoRootsFixture, EmptyGeneratedRootIsNotSearched) {
    ResourceStore store(assets);
    EXPECT_EQ(store.GeneratedRoot(), "");
    EXPECT_FALSE(store.LoadText("Database/encmaster/dbm_area"));
    // An empty root must not fall back to the current folder.
    const fs::path cwd = fs::current_path();
    // From inside the generated root the relative path would find the table if an empty root meant
    // the current folder. The old folder is restored before TearDown deletes this one.
    fs::current_path(gen);
    EXPECT_FALSE(store.LoadText("Database/encmaster/dbm_area"));
    fs::current_path(cwd);

    store.SetGeneratedRoot(gen);
    EXPECT_EQ(store.LoadText("Database/encmaster/dbm_area"), "generated table");
}

TEST(GeneratedRoot, SharedStoreServesTheBuildsGeneratedResources) {
    // A default-made store takes the build's folder, while one made with just an assets root has
    // none.
    EXPECT_EQ(ResourceStore().GeneratedRoot(), BLOCKRUN_GEN_ASSETS_DIR);
    EXPECT_FALSE(std::string(BLOCKRUN_GEN_ASSETS_DIR).empty());
}
