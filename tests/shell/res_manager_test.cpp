// The icon store over the shipped sprite decks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <unistd.h>

#include "engine/render/texture.h"
#include "engine/resources/resource_store.h"
#include "engine/resources/sprite_deck_loader.h"
#include "shell/res_manager.h"
#include "shell/sprite_deck.h"

namespace {

// Named lookups return null for an unknown key, while hair icons are addressed by position in
// their deck. The instance is reset first so that its tables are built afresh here.
TEST(ResManager, LooksIconsUpByNameAndHairIconsByIndex) {
    ResManager::ResetInstanceForTests();
    ResManager& res = ResManager::Instance();
    ASSERT_NE(res.GetCoinIcon(), nullptr);
    EXPECT_EQ(res.GetCoinIcon()->name, "coin");
    ASSERT_NE(res.GetGemIcon(), nullptr);
    // The gem getter and a lookup of "gem" among the item icons must give the same sprite object,
    // not just an equal one.
    EXPECT_EQ(res.GetGemIcon(), res.GetItemIcon("gem"));
    EXPECT_NE(res.GetAreaComingSoon(), nullptr);
    for (const char* key : {"icon_skill", "icon_lock", "rarity1", "rarity5"})
        EXPECT_NE(res.GetSysImage(key), nullptr) << key;
    EXPECT_EQ(res.GetItemIcon("no_such_icon"), nullptr);
    EXPECT_EQ(res.GetSkillIcon(""), nullptr);

    std::shared_ptr<SpriteDeck> hair = SpriteDeck::Load("Images/hairIcons");
    // Loading the deck separately gives the expected order. The pointer comparisons below hold
    // because both loads share the cached sprites.
    ASSERT_TRUE(hair);
    ASSERT_GT(res.CountHairIcon(), 0);
    EXPECT_EQ(res.CountHairIcon(), static_cast<int>(hair->sprites.size()));
    EXPECT_EQ(res.GetHairIcon(0), hair->sprites[0]);  // deck order, the same cached sprites
    EXPECT_EQ(res.GetHairIcon(res.CountHairIcon() - 1), hair->sprites.back());
    // Valid indices run from 0 to count - 1. Both neighbours of that range, -1 and count, give
    // null instead of reading outside the list.
    EXPECT_EQ(res.GetHairIcon(-1), nullptr);
    EXPECT_EQ(res.GetHairIcon(res.CountHairIcon()), nullptr);
    EXPECT_EQ(SpriteDeck::Load("Images/noSuchDeck"), nullptr);
}

TEST(ResManager, ADeckWithTwoSpritesOfOneNameCannotBecomeATable) {
    auto texture = std::make_shared<engine::Texture>(8, 8);
    auto good = engine::ParseSpriteDeck(
        "Test/good", R"({"sprites": [{"name": "a", "x": 0, "y": 0, "w": 4, "h": 4}, {"name": "b", "x": 4, "y": 0, "w": 4, "h": 4}]})",
        texture);
    ASSERT_TRUE(good);
    SpriteDeck deck(good);
    EXPECT_EQ(ResManager::BuildTable(deck).size(), 2u);
    // The same sprite listed twice (a deck put together by hand) names the deck.
    deck.sprites.push_back(deck.sprites[0]);
    // The exception is caught by hand because its text is checked too: it must name the deck and
    // the repeated sprite.
    try {
        ResManager::BuildTable(deck);
        FAIL() << "expected ResManagerError";
    } catch (const ResManagerError& e) {
        EXPECT_NE(std::string(e.what()).find("Test/good"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("\"a\""), std::string::npos) << e.what();
    }
}

// The resource root is pointed at a temporary folder holding a single deck. Its description is
// first written with a duplicate name, which must stop the creation, and then with one sprite,
// which must succeed.
TEST(ResManager, CreationFailsWholeOnADuplicateNameAndMissingDecksStayAbsent) {
    namespace fs = std::filesystem;
    engine::ResourceStore& store = engine::ResourceStore::Shared();
    const std::string savedRoot = store.Root(), savedGen = store.GeneratedRoot();
    // The process id in the folder name keeps test processes running at the same time out of each
    // other's files.
    const fs::path dir = fs::temp_directory_path() / ("resmanager_test_" + std::to_string(::getpid()));
    fs::create_directories(dir / "Images");
    fs::copy_file(fs::path(savedRoot) / "Images/itemIcons.png", dir / "Images/itemIcons.png",
                  fs::copy_options::overwrite_existing);
    // Each rewrite also clears the deck cache; without that, a deck parsed earlier could be served
    // in place of the new description.
    auto write = [&](const char* json) {
        std::ofstream(dir / "Images/itemIcons.json") << json;
        engine::ClearSpriteDeckCache();
    };
    store.SetRoot(dir.string());
    store.SetGeneratedRoot("");
    ResManager::ResetInstanceForTests();

    write(R"({"texture": "itemIcons.png", "sprites": [{"name": "coin", "x": 0, "y": 0, "w": 8, "h": 8},
                                                       {"name": "coin", "x": 8, "y": 0, "w": 8, "h": 8}]})");
    // Both creation attempts run with stderr captured, until GetCapturedStderr below ends the
    // capture.
    testing::internal::CaptureStderr();
    try {
        ResManager::Instance();
        // ADD_FAILURE lets the test continue, whereas FAIL would return at once and skip the
        // restoring of the roots at the end.
        ADD_FAILURE() << "expected ResManagerError";
    } catch (const ResManagerError& e) {
        EXPECT_NE(std::string(e.what()).find("Images/itemIcons"), std::string::npos) << e.what();
    }
    // The failed creation leaves no instance behind, so the next Instance() call starts over with
    // the corrected deck.
    EXPECT_FALSE(ResManager::ExistInstance());

    // Only the item deck exists now: the other tables are absent and find nothing.
    write(R"({"texture": "itemIcons.png", "sprites": [{"name": "coin", "x": 0, "y": 0, "w": 8, "h": 8}]})");
    ResManager& res = ResManager::Instance();
    testing::internal::GetCapturedStderr();
    EXPECT_NE(res.GetCoinIcon(), nullptr);
    EXPECT_EQ(res.GetGemIcon(), nullptr);
    EXPECT_EQ(res.GetSysImage("icon_lock"), nullptr);
    EXPECT_EQ(res.GetAreaComingSoon(), nullptr);
    EXPECT_EQ(res.CountHairIcon(), 0);
    EXPECT_EQ(res.GetHairIcon(0), nullptr);

    // The instance and the deck cache still hold data from the temporary folder. Dropping both and
    // restoring the roots makes later tests load the shipped decks again.
    ResManager::ResetInstanceForTests();
    store.SetRoot(savedRoot);
    store.SetGeneratedRoot(savedGen);
    engine::ClearSpriteDeckCache();
    fs::remove_all(dir);
}

}  // namespace
