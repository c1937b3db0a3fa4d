// The avatar renderer: preparing, hair masking, tints through colour maps, the
// damage flash, replacing parts (and releasing loaded ones), and parts or save
// values that do not fit.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/texture.h"
#include "engine/scene_render/avatar_shader.h"
#include "engine/scene_render/render_system.h"
#include "engine/scene_render/skinned_mesh_renderer.h"
#include "play/avatar_material.h"
#include "play/avatar_parts.h"
#include "engine/resources/resource_store.h"

using namespace engine;

namespace {

// Parts are laid into texture arrays whose layers share one size, so the parts here use this edge
// length unless a test wants a misfit.
constexpr int kSize = 4;

// Gives a square texture of a single colour, so a test may read any pixel and does not depend on
// where a quad samples it.
std::shared_ptr<Texture> Solid(RGBA8 c, int size = kSize) {
    auto t = std::make_shared<Texture>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) t->SetPixel32(x, y, c);
    t->Upload();
    return t;
}

// Builds a part in memory, without the resource store. The default colour map is zero in all four
// channels, so no tint has any weight and the grey picture is drawn as it is.
std::shared_ptr<AvatarPartsAsset> MakePart(AvatarPartType type, RGBA8 picture = {200, 200, 200, 255},
                                           RGBA8 map = {0, 0, 0, 0}, int size = kSize) {
    auto p = std::make_shared<AvatarPartsAsset>();
    p->type = type;
    p->texture = Solid(picture, size);
    p->texColorMap = Solid(map, size);
    return p;
}

// 34 quads (136 vertices), each covering the whole picture.
std::shared_ptr<Mesh> QuadsMesh() {
    auto m = std::make_shared<Mesh>();
    // The last hair quad starts at vertex 130 and takes four, so at least 134 vertices are needed;
    // 34 quads give 136. The hair quads at 38, 102 and 130 do not start on a multiple of four, so
    // each one straddles two of the quads built here. That is harmless to these tests, which look
    // at runs of vertices and not at triangles.
    for (int q = 0; q < 34; ++q) {
        // Six quads to a row, with integer division giving the row: quad 7 is column 1 of row 1,
        // at (-0.6, 0.3).
        float x = static_cast<float>(q % 6) * 0.3f - 0.9f, y = static_cast<float>(q / 6) * 0.3f;
        // Taken before the four vertices are appended, so the triangles below index the new ones.
        int base = m->vertexCount();
        m->vertices.insert(m->vertices.end(), {{x, y}, {x + 0.25f, y}, {x, y + 0.25f}, {x + 0.25f, y + 0.25f}});
        m->uv.insert(m->uv.end(), {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
        m->triangles.insert(m->triangles.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
    }
    return m;
}

// A hidden quad is one whose four coordinates are all (0, 0), so it samples a single corner texel;
// one other coordinate is enough to count as shown.
bool QuadZeroed(const Mesh& m, int first) {
    for (int i = first; i < first + 4; ++i)
        if (!(m.uv[static_cast<size_t>(i)] == RVec2{0, 0})) return false;
    return true;
}

// Holds the engine, the character and its mesh for one test. The googletest runner makes a new
// fixture object for each test, so the pointers start out null and the mesh is new each time.
struct AvatarMaterialTest : ::testing::Test {
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
    GameObject* chara = nullptr;
    SkinnedMeshRenderer* renderer = nullptr;
    Transform* hairBack = nullptr;
    Transform* hairFront = nullptr;
    // Make hands this mesh to the renderer, so a test that wants a different one must replace it
    // before calling Make.
    std::shared_ptr<Mesh> mesh = QuadsMesh();

    void SetUp() override { RenderSystem::Install(); }
    void TearDown() override {
        // The objects have to go while the render system is still installed, so the reset comes
        // first.
        engine.Reset();
        RenderSystem::Uninstall();
    }

    // A character with the given template parts (all five by default).
    AvatarMaterial* Make(std::array<std::shared_ptr<AvatarPartsAsset>, AvatarPartCount> parts, bool withRenderer = true) {
        chara = GameObject::Create("Chara");
        // The character stays inactive while it is put together. Activating it at the end wakes
        // the avatar with its renderer, hair transforms and template parts in place; waking
        // earlier would prepare it from incomplete data.
        chara->SetActive(false);
        hairBack = GameObject::Create("hairBack", chara->transform())->transform();
        hairFront = GameObject::Create("hairFront", chara->transform())->transform();
        // Without a renderer the member stays null, and that null is what the avatar is given as
        // its target below.
        if (withRenderer) {
            renderer = chara->AddComponent<SkinnedMeshRenderer>();
            renderer->SetSharedMesh(mesh);
        }
        auto* avatar = chara->AddComponent<AvatarMaterial>();
        avatar->SetTargetRenderer(renderer);
        avatar->m_HairBackTransform = hairBack;
        avatar->m_HarFrontTransform = hairFront;
        avatar->SetTemplateParts(std::move(parts));
        chara->SetActive(true);
        return avatar;
    }
    static std::array<std::shared_ptr<AvatarPartsAsset>, AvatarPartCount> FiveParts() {
        return {MakePart(AvatarPartType::Head), MakePart(AvatarPartType::Body), MakePart(AvatarPartType::HeadExt),
                MakePart(AvatarPartType::Cloak), MakePart(AvatarPartType::Muffler)};
    }
};

TEST_F(AvatarMaterialTest, PreparesACopyOfTheMeshAndTheArraysFromTheTemplateParts) {
    AvatarMaterial* a = Make(FiveParts());
    ASSERT_NE(a->pictureArray(), nullptr);
    // One layer for each of the five slots.
    EXPECT_EQ(a->pictureArray()->depth(), 5);
    EXPECT_EQ(a->pictureArray()->width(), kSize);
    ASSERT_NE(a->avatarMesh(), nullptr);
    // Masking rewrites texture coordinates, so it must work on a copy: other users of the shared
    // mesh would lose their hair too.
    EXPECT_NE(a->avatarMesh(), mesh) << "the renderer draws a private copy";
    EXPECT_EQ(renderer->sharedMesh(), a->avatarMesh());
    EXPECT_EQ(renderer->material().shader, AvatarShader::Name);
    EXPECT_EQ(renderer->material().GetTextureArray(AvatarShader::AvatarTexs), a->pictureArray());
    EXPECT_EQ(renderer->material().GetTextureArray(AvatarShader::ColorMaps), a->colorMapArray());
    // Head parts default to a back hair and no front hair.
    EXPECT_FALSE(QuadZeroed(*a->avatarMesh(), AvatarMaterial::UVIndexHairBack));
    EXPECT_TRUE(QuadZeroed(*a->avatarMesh(), AvatarMaterial::UVIndexHairFront));
    EXPECT_FALSE(QuadZeroed(*mesh, AvatarMaterial::UVIndexHairFront)) << "the original mesh is untouched";
}

TEST_F(AvatarMaterialTest, WithoutARendererNothingIsPreparedAndPartsAreIgnored) {
    AvatarMaterial* a = Make(FiveParts(), /*withRenderer=*/false);
    EXPECT_FALSE(a->PrepareAvatar());
    // The part is dropped without an error, and no array is created for it.
    a->SetAvatarPart(MakePart(AvatarPartType::Body));
    EXPECT_EQ(a->pictureArray(), nullptr);
    a->colorHair(DataColor{1, 0, 0, 1});
    // With no material to hold it, the overlay reads as clear; a prepared avatar starts with white
    // instead, as the blink test shows.
    EXPECT_EQ(a->colorOverlay(), Color::clear());
    EXPECT_FLOAT_EQ(a->blendOverlay(), 0.0f);
}

// Which hair quads show for a head part and a head equipment.
TEST_F(AvatarMaterialTest, HeadEquipmentHidesTheHairQuadsAtOrBelowItsLine) {
    struct Case {
        bool useBack, useFront, hideHair;
        float yHide;
        // The back or front quad is zeroed when the head does not use it, or when hiding is on and
        // its own height is at or above yHide. At 0.5 the front hair (0.5) goes and the back hair
        // (0.2) stays; at 0.6 both stay. The middle quad, at vertex 102, follows hideHair alone.
        bool backZero, hairZero, frontZero;
    };
    // posBack.y = 0.2, posFront.y = 0.5
    const Case cases[] = {
        {true, true, false, 0.0f, false, false, false},
        {false, false, false, 0.0f, true, false, true},
        {true, true, true, 0.5f, false, true, true},   // equal height hides the front hair
        {true, true, true, 0.2f, true, true, true},
        {true, true, true, 0.6f, false, true, false},
        {false, true, true, 0.1f, true, true, true},
    };
    // One avatar goes through all the cases, so quads must also come back: the second case zeroes
    // the back and front quads and the third expects the back quad again.
    AvatarMaterial* a = Make(FiveParts());
    for (const Case& c : cases) {
        auto head = MakePart(AvatarPartType::Head);
        head->isUseBack = c.useBack;
        head->isUseFront = c.useFront;
        head->posBack = {0.1f, 0.2f, 0};
        head->posFront = {-0.1f, 0.5f, 0};
        auto hat = MakePart(AvatarPartType::HeadExt);
        hat->isHideHair = c.hideHair;
        hat->yPosHideHair = c.yHide;
        // The mask depends on the head and the hat together, so the coordinates are read only
        // after both are set.
        a->SetAvatarPart(head);
        a->SetAvatarPart(hat);
        const Mesh& m = *a->avatarMesh();
        SCOPED_TRACE(testing::Message() << "back " << c.useBack << " front " << c.useFront << " hide " << c.hideHair
                                        << " at " << c.yHide);
        EXPECT_EQ(QuadZeroed(m, 38), c.backZero);
        EXPECT_EQ(QuadZeroed(m, 102), c.hairZero);
        EXPECT_EQ(QuadZeroed(m, 130), c.frontZero);
        // Vertex 42 comes directly after the back quad's 38 to 41, so a write running past that
        // quad would show here.
        EXPECT_FALSE(QuadZeroed(m, 42)) << "other quads keep their coordinates";
        // The transform takes the head's position even where the hat hides the quad, as in the
        // case with yHide 0.2.
        if (c.useBack) {
            EXPECT_FLOAT_EQ(hairBack->localPosition().y, 0.2f);
        }
        if (c.useFront) {
            EXPECT_FLOAT_EQ(hairFront->localPosition().y, 0.5f);
        }
    }
    // Body, cloak and muffler parts leave the coordinates alone.
    const std::vector<RVec2> before = a->avatarMesh()->uv;
    for (AvatarPartType t : {AvatarPartType::Body, AvatarPartType::Cloak, AvatarPartType::Muffler}) {
        // Vertex 50 lies outside the hair quads. The mark put there would be lost if setting one
        // of these parts wrote the coordinates afresh.
        a->avatarMesh()->uv[50] = RVec2{0.5f, 0.5f};
        a->SetAvatarPart(MakePart(t));
        EXPECT_EQ(a->avatarMesh()->uv[50], (RVec2{0.5f, 0.5f}));
    }
    a->avatarMesh()->uv[50] = before[50];
}

// The drawn picture of a tinted part: picture times tint where the colour map
// weighs that tint fully, and a new part or colour shows at the next draw.
TEST_F(AvatarMaterialTest, DrawnPictureIsThePictureTimesTheTintOfItsColourMap) {
    auto parts = FiveParts();
    parts[0] = MakePart(AvatarPartType::Head, {200, 160, 120, 255}, {0, 255, 0, 0});
    // The other four slots are fully transparent, so only the head reaches the result.
    for (int i = 1; i < 5; ++i) parts[static_cast<size_t>(i)] = MakePart(static_cast<AvatarPartType>(i), {0, 0, 0, 0});
    AvatarMaterial* a = Make(parts);
    a->colorSkinLight(DataColor{1.0f, 0.5f, 0.25f, 1.0f});
    Texture* t = renderer->ResolveTexture();
    ASSERT_NE(t, nullptr);
    // The green channel of the map weighs the light skin tint: 200 * 1, 160 * 0.5 and 120 * 0.25
    // give 200, 80, 30.
    EXPECT_EQ(t->GetPixel32(1, 1), (RGBA8{200, 80, 30, 255}));

    // A hair-coloured body over the head.
    a->SetAvatarPart(MakePart(AvatarPartType::Body, {100, 100, 100, 255}, {255, 0, 0, 0}));
    a->colorHair(DataColor{0.2f, 0.4f, 1.0f, 1.0f});
    t = renderer->ResolveTexture();
    EXPECT_EQ(t->GetPixel32(2, 2), (RGBA8{20, 40, 100, 255}));
    // The eye tint comes from the colour map's alpha.
    a->SetAvatarPart(MakePart(AvatarPartType::Body, {250, 250, 250, 255}, {0, 0, 0, 255}));
    a->colorEye(DataColor{0.0f, 0.6f, 0.8f, 1.0f});
    // 250 times (0, 0.6, 0.8) gives 0, 150, 200.
    EXPECT_EQ(renderer->ResolveTexture()->GetPixel32(0, 0), (RGBA8{0, 150, 200, 255}));
}

// The damage flash: overlay colour and blend 0.5, then 0, repeated, then white and 0.
TEST_F(AvatarMaterialTest, BlinkChangesTheOverlayAndReturns) {
    AvatarMaterial* a = Make(FiveParts());
    // Read before the first flash, as the picture each blink has to return to.
    const RGBA8 plain = renderer->ResolveTexture()->GetPixel32(0, 0);
    EXPECT_EQ(a->colorOverlay(), Color::white());
    EXPECT_FLOAT_EQ(a->blendOverlay(), 0.0f);
    for (int blink = 0; blink < 6; ++blink) {
        a->colorOverlay(Color(1, 0, 0, 1));
        a->blendOverlay(0.5f);
        EXPECT_EQ(a->colorOverlay(), Color(1, 0, 0, 1));
        RGBA8 flashed = renderer->ResolveTexture()->GetPixel32(0, 0);
        // Half way from the plain picture (grey 200, the head equipment on top) to red.
        EXPECT_EQ(flashed, (RGBA8{228, 100, 100, 255}));
        // The overlay is still red here; a blend of 0 alone must bring the plain picture back
        // exactly.
        a->blendOverlay(0.0f);
        EXPECT_EQ(renderer->ResolveTexture()->GetPixel32(0, 0), plain);
    }
    a->colorOverlay(Color::white());
    a->blendOverlay(0.0f);
    EXPECT_EQ(renderer->ResolveTexture()->GetPixel32(0, 0), plain);
    // The parts were laid together once, at the first resolve. The overlay is applied on top of
    // that stored result, so a blink stays cheap.
    EXPECT_EQ(renderer->avatarShader()->compositeCount(), 1) << "flashing never re-lays the parts";
}

TEST_F(AvatarMaterialTest, ColoursAreStoredWrittenAndKeptInRange) {
    AvatarMaterial* a = Make(FiveParts());
    a->colorSkinDark(DataColor{0.4f, 0.2f, 0.0f, 1.0f});
    EXPECT_EQ(a->colorSkinDark(), (DataColor{0.4f, 0.2f, 0.0f, 1.0f}));
    // The same value is read through the property, which shows that the setter wrote to the
    // material as well as keeping its own copy.
    EXPECT_EQ(a->GetColor(AvatarMaterial::PropColorSkinDark), Color(0.4f, 0.2f, 0.0f, 1.0f));
    // A save with channels beyond 255 or a broken number cannot push the tint out of range.
    a->colorHair(DataColor{3.9f, -1.0f, std::nanf(""), 1.0f});
    // 3.9 is cut to 1 and -1 to 0, and the broken number becomes 0.
    EXPECT_EQ(a->colorHair(), (DataColor{1.0f, 0.0f, 0.0f, 1.0f}));
    a->blendOverlay(7.0f);
    EXPECT_FLOAT_EQ(a->blendOverlay(), 1.0f);
    // Properties the material lacks are skipped and read as transparent black.
    renderer->material().colors.erase(AvatarShader::Overlay);
    a->colorOverlay(Color::white());
    EXPECT_EQ(a->colorOverlay(), Color::clear());
    // 99 matches none of the avatar's properties, and the read must still return a colour.
    EXPECT_EQ(a->GetColor(99), Color::clear());
}

TEST_F(AvatarMaterialTest, PartsThatDoNotFitFallBackToTheSlotDefaultAndAreLogged) {
    AvatarMaterial* a = Make(FiveParts());
    // Keeps the pointer itself, so the later comparison shows that the very same part stayed in
    // the slot.
    const auto before = a->avatarPart(AvatarPartType::Body);
    // The capture has to span all four refused parts, because their messages are checked together
    // afterwards.
    testing::internal::CaptureStderr();
    // Wrong picture size: the default body from the resource store is not
    // this test's size either, so the slot keeps what it had.
    auto wrong = MakePart(AvatarPartType::Body, {1, 2, 3, 255}, {0, 0, 0, 0}, 8);
    // The path is set only so that the log line can name the part.
    wrong->assetPath = "Avatars/Body/too_big";
    a->SetAvatarPart(wrong);
    // A part without a colour map, and one of no layer at all.
    auto noMap = MakePart(AvatarPartType::Cloak);
    noMap->texColorMap.reset();
    a->SetAvatarPart(noMap);
    auto alien = MakePart(AvatarPartType::Body);
    // 7 is outside the five slots; used as an index it would reach past them, so it has to be
    // refused first.
    alien->type = static_cast<AvatarPartType>(7);
    a->SetAvatarPart(alien);
    // An empty pointer has to be accepted without a crash.
    a->SetAvatarPart(std::shared_ptr<AvatarParts>());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Avatars/Body/too_big"), std::string::npos) << log;
    EXPECT_NE(log.find("unknown type 7"), std::string::npos) << log;
    EXPECT_EQ(a->avatarPart(AvatarPartType::Body), before);
    // The layer's pixels are checked as well as the slot: the refused part's colour (1, 2, 3) must
    // not have been copied in before the size was found wrong.
    EXPECT_EQ(a->pictureArray()->GetPixel32(1, 0, 0), (RGBA8{200, 200, 200, 255}));
}

// A mesh without the hair quads (too few vertices): masking is skipped and
// logged, never written past the end.
TEST_F(AvatarMaterialTest, AMeshWithoutTheHairQuadsIsLeftWhole) {
    mesh = std::make_shared<Mesh>();
    mesh->vertices = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    mesh->uv = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    mesh->triangles = {0, 1, 2, 1, 3, 2};
    // Capturing starts before Make, because preparing the avatar already masks the hair and logs
    // the quad it cannot find.
    testing::internal::CaptureStderr();
    AvatarMaterial* a = Make(FiveParts());
    auto hat = MakePart(AvatarPartType::HeadExt);
    // The default parts never ask to hide the middle hair, so this hat is needed to reach the
    // check for vertex 102.
    hat->isHideHair = true;
    a->SetAvatarPart(hat);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("no quad at vertex 130"), std::string::npos) << log;
    EXPECT_NE(log.find("no quad at vertex 102"), std::string::npos) << log;
    ASSERT_NE(a->avatarMesh(), nullptr);
    // The four vertices that do exist keep their coordinates; a partial mask would have shown
    // here.
    EXPECT_EQ(a->avatarMesh()->uv, mesh->uv);
}

TEST(AvatarPartFiles, MalformedDescriptionsAreRefusedWithTheirReason) {
    // The root does not exist, so no picture can be found. The last case, whose description is
    // well formed, therefore gets as far as the picture lookup and fails there.
    ResourceStore store{"/nonexistent-avatar-root"};
    struct Case {
        const char* json;
        const char* reason;
    };
    // Each description has one fault, so the reason can be tied to it. The texture path with
    // parent steps is refused as a path, before a lookup is tried.
    for (Case c : {Case{"[]", "not a JSON object"}, Case{R"({"partType": 9})", "not a part type"},
                   Case{R"({"partType": "Hat"})", "not a part type"}, Case{R"({"colour": 1})", "unknown field colour"},
                   Case{R"({"texture": "../../etc/x"})", "not a resource path"},
                   Case{R"({"isHideHair": "yes"})", "not true or false"}, Case{R"({"posBack": [1]})", "not a vector"},
                   Case{R"({"yPosHideHair": "high"})", "not a number"},
                   Case{R"({"partType": "Body"})", "picture Avatars/Body/x is missing"}}) {
        // Made anew for each case, so a reason left by the case before cannot satisfy the check.
        std::string why;
        EXPECT_EQ(AvatarPartsAsset::Parse("Avatars/Body/x", c.json, store, &why), nullptr) << c.json;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.json << ": " << why;
    }
}

TEST(AvatarPartNames, HeadNumbersKeepEveryDigitAndPathsFollowTheType) {
    // Numbers are padded to at least three digits and never cut: 7 becomes 007 while 1234 keeps
    // all four.
    EXPECT_EQ(AvatarPartsAsset::HeadAssetName(7), "avatar_h007");
    EXPECT_EQ(AvatarPartsAsset::HeadAssetName(12), "avatar_h012");
    EXPECT_EQ(AvatarPartsAsset::HeadAssetName(1234), "avatar_h1234");
    EXPECT_EQ(AvatarPartsAsset::PathOf(AvatarPartType::Head, "avatar_h012"), "Avatars/Head/avatar_h012");
    EXPECT_EQ(AvatarPartsAsset::PathOf(AvatarPartType::HeadExt, "equip_h001"), "Avatars/HeadExt/equip_h001");
    EXPECT_EQ(AvatarPartsAsset::PathOf(AvatarPartType::Muffler, "equip_m000"), "Avatars/Muffler/equip_m000");
    EXPECT_STREQ(AvatarPartTypeName(static_cast<AvatarPartType>(5)), "");
}

}  // namespace
