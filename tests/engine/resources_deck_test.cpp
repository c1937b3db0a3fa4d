// Sprite decks, textures and audio clips loaded by resource path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/resources/audio_clip_loader.h"
#include "engine/resources/resource_store.h"
#include "engine/resources/sprite_deck_loader.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

nlohmann::json ReadJson(const fs::path& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in);
}

TEST(ResourcesDeck, RealDecksLoadWithTheirNamesOrderAndPivots) {
    ClearSpriteDeckCache();
    fs::path images = fs::path(BLOCKRUN_ASSETS_DIR) / "Images";
    int decks = 0;
    for (const auto& entry : fs::recursive_directory_iterator(images)) {
        // Each .json below Images has to be a loadable deck, so putting some other kind of
        // description there makes this test fail.
        if (entry.path().extension() != ".json") continue;
        // Turns the file name into a resource path: Images/hairIcons.json under the assets folder
        // becomes Images/hairIcons, with forward slashes on all platforms.
        std::string path = fs::relative(entry.path(), BLOCKRUN_ASSETS_DIR).replace_extension().generic_string();
        SCOPED_TRACE(path);
        auto deck = LoadSpriteDeck(path);
        ASSERT_NE(deck, nullptr);
        ++decks;
        nlohmann::json j = ReadJson(entry.path());
        const auto& list = j["sprites"];
        // Has to stop the test on a mismatch, because the loop below indexes the JSON list by the
        // deck's count and a const JSON array does not check its bounds.
        ASSERT_EQ(deck->count(), static_cast<int>(list.size()));
        int texH = deck->texture()->height();
        for (int i = 0; i < deck->count(); ++i) {
            const Sprite& s = deck->sprite(i);
            EXPECT_EQ(s.name, list[i]["name"].get<std::string>());
            EXPECT_EQ(s.texture, deck->texture());
            EXPECT_FLOAT_EQ(s.pivot.x, list[i].value("pivotX", 0.5f));
            EXPECT_FLOAT_EQ(s.pivot.y, list[i].value("pivotY", 0.5f));
            EXPECT_FLOAT_EQ(s.pixelsPerUnit, j.value("pixelsPerUnit", 100.0f));
            // Rectangles measured from the top-left become rectangles from the bottom-left.
            EXPECT_FLOAT_EQ(s.rect.y, texH - list[i]["y"].get<float>() - list[i]["h"].get<float>());
            // Looking a name up gives back its own position only because names are unique within a
            // deck; a repeated one is rejected at load.
            EXPECT_EQ(deck->IndexOf(s.name), i);
        }
    }
    // Guards against a walk that finds few or no descriptions and so passes without checking much.
    EXPECT_GE(decks, 7);

    // The game indexes hair styles by deck position.
    auto hair = LoadSpriteDeck("Images/hairIcons");
    ASSERT_EQ(hair->count(), 12);
    EXPECT_EQ(hair->sprite(0).name, "hair01");
    EXPECT_EQ(hair->sprite(11).name, "hair12");
}

TEST(ResourcesDeck, SpritesCutTheirOwnPixelsAndKeepNineSliceBorders) {
    auto sys = LoadSpriteDeck("Images/sysImages");
    ASSERT_NE(sys, nullptr);
    const DeckSprite* panel = sys->FindEntry("panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->border, (SpriteBorder{16, 16, 16, 16}));
    const DeckSprite* coin = sys->FindEntry("coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_TRUE(coin->border.IsZero());
    // "white" is a fully opaque white square: its centre texel shows it was cut from the right rows.
    const Sprite* white = sys->Find("white");
    ASSERT_NE(white, nullptr);
    RGBA8 mid = sys->texture()->GetPixel32(static_cast<int>(white->rect.x + white->rect.w / 2),
                                           static_cast<int>(white->rect.y + white->rect.h / 2));
    EXPECT_EQ(mid, (RGBA8{255, 255, 255, 255}));
    // Sprites sit 2 transparent pixels apart.
    EXPECT_EQ(sys->texture()->GetPixel32(static_cast<int>(white->rect.x) - 1, static_cast<int>(white->rect.y)).a, 0);

    EXPECT_EQ(LoadSpriteDeck("Images/sysImages"), sys);  // cached
    // The last path segment is the sprite and the rest is the deck, so Images/sysImages/white
    // looks up white in Images/sysImages. A bare white has no deck part and gives null.
    EXPECT_EQ(LoadSprite("Images/sysImages/white"), white);
    EXPECT_EQ(LoadSprite("Images/sysImages/no_such_sprite"), nullptr);
    EXPECT_EQ(LoadSprite("white"), nullptr);
    // A missing or refused path gives null, unlike a deck whose description is broken, which
    // throws SpriteDeckError.
    EXPECT_EQ(LoadSpriteDeck("Images/noSuchDeck"), nullptr);
    EXPECT_EQ(LoadSpriteDeck("../assets/Images/sysImages"), nullptr);

    auto tex = LoadTexture("Images/hairIcons");
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width(), 500);
    EXPECT_EQ(tex->height(), 300);
    EXPECT_EQ(LoadTexture("Images/hairIcons"), tex);
    EXPECT_EQ(LoadTexture("Images/noSuchPicture"), nullptr);
}

// A private assets folder with one atlas and a deck description written by each case.
struct ResourcesDeckFile : ::testing::Test {
    // The process id keeps test processes running side by side out of each other's folder. Cases
    // in one process reuse the name, so TearDown has to remove it.
    fs::path root = fs::temp_directory_path() / ("deck_test_" + std::to_string(::getpid()));
    // Built from root, so it must stay declared after it: members are initialised in declaration
    // order.
    ResourceStore store{root.string()};
    void SetUp() override {
        fs::create_directories(root / "Images");
        // The atlas is a copy of the 500 by 300 hair picture, and the rectangles in the cases
        // below count on that size.
        fs::copy_file(fs::path(BLOCKRUN_ASSETS_DIR) / "Images" / "hairIcons.png", root / "Images" / "atlas.png",
                      fs::copy_options::overwrite_existing);
    }
    void TearDown() override {
        ClearSpriteDeckCache();
        fs::remove_all(root);
    }
    // The temporary stream is closed at the end of the statement, so the text is written out
    // before a load reads it.
    void Write(const std::string& name, const std::string& text) { std::ofstream(root / "Images" / (name + ".json")) << text; }
};

// The three rectangles lie apart and inside the atlas, which leaves the repeated name as the only
// reason to fail.
TEST_F(ResourcesDeckFile, ADuplicateNameIsAnErrorNamingTheDeck) {
    Write("dup", R"({"texture": "atlas.png", "sprites": [
        {"name": "a", "x": 2, "y": 2, "w": 10, "h": 10},
        {"name": "b", "x": 20, "y": 2, "w": 10, "h": 10},
        {"name": "a", "x": 40, "y": 2, "w": 10, "h": 10}]})");
    try {
        LoadSpriteDeck("Images/dup", store);
        FAIL() << "expected an error";
    } catch (const SpriteDeckError& e) {
        std::string m = e.what();
        EXPECT_NE(m.find("Images/dup"), std::string::npos) << m;
        EXPECT_NE(m.find("\"a\""), std::string::npos) << m;
    }
}

TEST_F(ResourcesDeckFile, MalformedDescriptionsFailLoudly) {
    // In "outside", 490 + 20 = 510 passes the atlas width of 500. In "escape" the path leads back
    // to the real atlas, so the error comes from the ".." and not from a missing file.
    struct Case {
        const char* name;
        const char* json;
    } cases[] = {
        {"notjson", "{"},
        {"nosprites", R"({"texture": "atlas.png"})"},
        {"notexture", R"({"sprites": []})"},
        {"missingatlas", R"({"texture": "nothere.png", "sprites": []})"},
        {"outside", R"({"texture": "atlas.png", "sprites": [{"name": "a", "x": 490, "y": 2, "w": 20, "h": 10}]})"},
        {"nosize", R"({"texture": "atlas.png", "sprites": [{"name": "a", "x": 2, "y": 2}]})"},
        {"noname", R"({"texture": "atlas.png", "sprites": [{"x": 2, "y": 2, "w": 4, "h": 4}]})"},
        {"escape", R"({"texture": "../Images/atlas.png", "sprites": []})"},
    };
    for (const Case& c : cases) {
        Write(c.name, c.json);
        std::string path = std::string("Images/") + c.name;
        try {
            LoadSpriteDeck(path, store);
            ADD_FAILURE() << c.name << ": expected an error";
        } catch (const SpriteDeckError& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
    // A good one beside them loads, with y measured from the top and default pivot and scale.
    Write("good", R"({"texture": "atlas.png", "pixelsPerUnit": 50,
        "sprites": [{"name": "a", "x": 2, "y": 2, "w": 10, "h": 20, "pivotX": 0, "pivotY": 1}]})");
    auto deck = LoadSpriteDeck("Images/good", store);
    ASSERT_NE(deck, nullptr);
    // y is 300 - 2 - 20 = 278 from the bottom; pivotY 1 is kept as written, not flipped.
    EXPECT_EQ(deck->sprite(0).rect, (RRect{2, 300 - 2 - 20, 10, 20}));
    EXPECT_EQ(deck->sprite(0).pivot, (RVec2{0, 1}));
    EXPECT_FLOAT_EQ(deck->sprite(0).pixelsPerUnit, 50);
    // Released decks are read again.
    ReleaseSpriteDeck("Images/good");
    EXPECT_NE(LoadSpriteDeck("Images/good", store), deck);
}

TEST(ResourcesClip, RealSoundLoadsThroughTheSilentDevice) {
    auto device = AudioDevice::Open(true);
    AudioClipLoader::SetDevice(device.get());
    auto clip = LoadClip("Sounds/SE/se_select");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "se_select");
    EXPECT_EQ(LoadClip("Sounds/SE/se_select"), clip);  // cached
    // "You Win (2)" keeps its spaces and brackets.
    EXPECT_NE(LoadClip("Sounds/JINGLE/You Win (2)"), nullptr);
    EXPECT_EQ(LoadClip("Sounds/SE/no_such_sound"), nullptr);
    EXPECT_EQ(LoadClip("/etc/passwd"), nullptr);

    // The silent device logs what is played, by clip name and volume, so the call can be checked
    // without hearing it.
    device->source(0).PlayOneShot(clip, 0.5f);
    ASSERT_EQ(device->events().size(), 1u);
    EXPECT_EQ(device->events()[0].clip, "se_select");
    EXPECT_FLOAT_EQ(device->events()[0].volume, 0.5f);

    // Another device gets clips of its own.
    auto other = AudioDevice::Open(true);
    AudioClipLoader::SetDevice(other.get());
    EXPECT_NE(LoadClip("Sounds/SE/se_select"), clip);
    // The loader was given a plain pointer that does not keep the device alive, so it is cleared
    // before the devices are destroyed at the end of the test.
    AudioClipLoader::SetDevice(nullptr);
}

}  // namespace
