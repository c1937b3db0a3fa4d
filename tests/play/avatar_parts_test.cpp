// The avatar's shipped content: every part the hair list and the equipment
// table name, the mesh and the rig template; and the dressed character drawn.
//
// Set BLOCKRUN_AVATAR_SHOT to a file name to keep the drawn line-up as a PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "datastore/dbt_avatar.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/platform/display.h"
#include "engine/render/frame_renderers.h"
#include "engine/resources/loaded_assets.h"
#include "engine/resources/mesh_loader.h"
#include "engine/scene_render/camera_component.h"
#include "engine/scene_render/render_settings.h"
#include "engine/scene_render/render_system.h"
#include "engine/scene_render/skinned_mesh_renderer.h"
#include "play/avatar_material.h"
#include "play/avatar_parts.h"
#include "play/spring_bone_2d.h"

using namespace engine;

namespace {

// Lists the slot and asset name of each equipment row that has a picture on the avatar, read
// directly from the master table's JSON source and not through the data store.
std::vector<std::pair<AvatarPartType, std::string>> EquipmentParts() {
    std::ifstream in(std::string(BLOCKRUN_ASSETS_DIR) + "/Database/master_src/dbm_equipment.json");
    // If the file cannot be opened the stream is empty and the parser throws, so a missing table
    // fails the test instead of giving an empty list.
    nlohmann::json rows = nlohmann::json::parse(in);
    std::vector<std::pair<AvatarPartType, std::string>> out;
    for (const auto& r : rows) {
        // A row without a type reads as 0 and is passed over below.
        int type = r.value("equip_type", 0);
        // 2 head, 3 body, 4 cloak, 5 muffler carry a part; weapons and accessories do not.
        static const AvatarPartType kSlot[] = {AvatarPartType::HeadExt, AvatarPartType::Body, AvatarPartType::Cloak,
                                               AvatarPartType::Muffler};
        // The table is indexed from type 2: type 4 gives kSlot[2], the cloak. The range check has
        // to come first, as other types would index outside it. A row in range without an asset
        // name throws.
        if (type >= 2 && type <= 5) out.emplace_back(kSlot[type - 2], r.at("asset_name").get<std::string>());
    }
    return out;
}

TEST(AvatarContent, EveryHeadAndEquipmentPartLoadsWithOneCommonSize) {
    std::vector<std::pair<AvatarPartType, std::string>> all;
    // Covers avatar_h000 to avatar_h011.
    for (int i = 0; i < 12; ++i) all.emplace_back(AvatarPartType::Head, AvatarPartsAsset::HeadAssetName(i));
    for (AvatarPartType t : {AvatarPartType::Body, AvatarPartType::HeadExt, AvatarPartType::Cloak,
                             AvatarPartType::Muffler})
        all.emplace_back(t, AvatarPartsAsset::DefaultAssetName(t));
    const auto equipment = EquipmentParts();
    // A fixed count, so that rows silently skipped by the filter are noticed; it changes when
    // equipment with a picture is added to the table.
    EXPECT_EQ(equipment.size(), 14u);
    all.insert(all.end(), equipment.begin(), equipment.end());
    // Zero means not yet known: the first part sets the size and the rest must match it. A part of
    // another size could not become a layer of the avatar's texture arrays.
    int w = 0, h = 0;
    for (const auto& [type, name] : all) {
        auto p = AvatarPartsAsset::LoadFromAsset(type, name);
        ASSERT_NE(p, nullptr) << AvatarPartsAsset::PathOf(type, name);
        EXPECT_EQ(p->partType(), type) << name;
        EXPECT_TRUE(p->isLoadFromAsset);
        // The lines below dereference both textures, so a missing one has to end the test.
        ASSERT_TRUE(p->texture && p->texColorMap) << name;
        if (w == 0) {
            w = p->texture->width();
            h = p->texture->height();
        }
        EXPECT_EQ(p->texture->width(), w) << name;
        EXPECT_EQ(p->texture->height(), h) << name;
        EXPECT_EQ(p->texColorMap->width(), w) << name;
        EXPECT_EQ(p->texColorMap->height(), h) << name;
        // Hidden hair quads sample the bottom-left texel: nothing may be drawn there.
        EXPECT_EQ(p->texture->GetPixel32(0, 0).a, 0) << name;
        // Gives back the load made in this round, so the body parts do not stay loaded for the
        // later test that asks which ones are.
        AvatarPartsAsset::Release(*p);
    }
    // Head equipment hides the hair; the empty one does not.
    EXPECT_FALSE(AvatarPartsAsset::LoadFromAsset(AvatarPartType::HeadExt, "equip_h000")->isHideHair);
    EXPECT_TRUE(AvatarPartsAsset::LoadFromAsset(AvatarPartType::HeadExt, "equip_h003")->isHideHair);
}

TEST(AvatarContent, MissingOrForeignNamesFallBackToTheSlotDefault) {
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
    GameObject* g = GameObject::Create("Avatar");
    // No renderer is attached: finding a part by name and falling back needs none.
    auto* a = g->AddComponent<AvatarMaterial>();
    testing::internal::CaptureStderr();
    // The loaders return the base type; the cast is needed to reach assetPath, and it gives null
    // if the part is of another kind.
    auto head = std::dynamic_pointer_cast<AvatarPartsAsset>(a->HeadLoadFromAsset(1234));
    auto neg = std::dynamic_pointer_cast<AvatarPartsAsset>(a->HeadLoadFromAsset(-3));
    auto hat = std::dynamic_pointer_cast<AvatarPartsAsset>(a->HeadExtLoadFromAsset("equip_h999"));
    // This name would step from the body folder into the head folder. It must end in the body
    // default, so a name cannot bring another slot's part in.
    auto sneaky = std::dynamic_pointer_cast<AvatarPartsAsset>(a->BodyLoadFromAsset("../Head/avatar_h001"));
    auto wrongType = std::dynamic_pointer_cast<AvatarPartsAsset>(a->CloakLoadFromAsset("../Muffler/equip_m001"));
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(head && neg && hat && sneaky && wrongType);
    EXPECT_EQ(head->assetPath, "Avatars/Head/avatar_h000");
    EXPECT_NE(log.find("Avatars/Head/avatar_h1234"), std::string::npos) << log;
    EXPECT_EQ(neg->assetPath, "Avatars/Head/avatar_h000");
    EXPECT_EQ(hat->assetPath, "Avatars/HeadExt/equip_h000");
    EXPECT_NE(log.find("Avatars/HeadExt/equip_h999"), std::string::npos) << log;
    EXPECT_EQ(sneaky->assetPath, "Avatars/Body/equip_b000");
    EXPECT_EQ(wrongType->assetPath, "Avatars/Cloak/equip_c000");
}

TEST(AvatarContent, MeshKeepsTheHairQuadsAndTheRigBuilds) {
    auto mesh = LoadMesh("Avatars/avatar_mesh");
    ASSERT_NE(mesh, nullptr);
    // The front hair quad starts at 130 and takes four vertices, up to 133.
    ASSERT_GE(mesh->vertexCount(), 134);
    EXPECT_EQ(mesh->uv.size(), mesh->vertices.size());
    EXPECT_EQ(mesh->boneWeights.size(), mesh->vertices.size());
    // The three hair quads are whole quads of their own rectangle (four distinct corners).
    for (int first : {AvatarMaterial::UVIndexHairBack, AvatarMaterial::UVIndexHair, AvatarMaterial::UVIndexHairFront}) {
        const auto& uv = mesh->uv;
        // The corners run along a row and then to the next: the first and fourth are opposite, the
        // first two share their y, and the first and third share their x. Masking relies on four
        // consecutive vertices being one quad.
        EXPECT_NE(uv[first], uv[first + 3]) << first;
        EXPECT_FLOAT_EQ(uv[first].y, uv[first + 1].y) << first;
        EXPECT_FLOAT_EQ(uv[first].x, uv[first + 2].x) << first;
    }
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
    // Installed before the rig is built, because the avatar sets up its material and arrays as it
    // wakes.
    RenderSystem::Install();
    GameObject* avatar = Instantiate("Avatars/avatar_rig");
    ASSERT_NE(avatar, nullptr);
    auto* skin = avatar->GetComponent<SkinnedMeshRenderer>();
    auto* mat = avatar->GetComponent<AvatarMaterial>();
    auto* springs = avatar->GetComponent<SpringBone2D>();
    ASSERT_TRUE(skin && mat && springs);
    // Each bone needs its own bind pose; with unequal counts, vertex weights would refer to bones
    // that have none.
    EXPECT_EQ(skin->bones().size(), mesh->bindposes.size());
    for (const auto& b : skin->bones()) EXPECT_TRUE(b.get() != nullptr);
    ASSERT_NE(mat->pictureArray(), nullptr) << "the template's parts prepare the avatar";
    ASSERT_NE(mat->avatarMesh(), nullptr) << "the renderer had its mesh when the avatar woke";
    EXPECT_EQ(skin->sharedMesh(), mat->avatarMesh());
    // The default head has no back or front hair: both quads are hidden on the copy.
    EXPECT_EQ(mat->avatarMesh()->uv[AvatarMaterial::UVIndexHairBack], (RVec2{0, 0}));
    EXPECT_EQ(mat->avatarMesh()->uv[AvatarMaterial::UVIndexHairFront], (RVec2{0, 0}));
    // Without a hat that hides hair, the middle quad stays visible even for the default head.
    EXPECT_NE(mat->avatarMesh()->uv[AvatarMaterial::UVIndexHair], (RVec2{0, 0}));
    // The spring bones are counted after one frame has run.
    engine.Frame();
    EXPECT_EQ(springs->bones().size(), 2u + 2u + 9u + 9u + 10u);
    engine.Reset();
    RenderSystem::Uninstall();
}

// Loaded parts are counted as the avatar's to release; parts that came with the template are not.
TEST(AvatarContent, ReplacingALoadedPartReleasesItButATemplatePartStays) {
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
    RenderSystem::Install();
    GameObject* avatar = Instantiate("Avatars/avatar_rig");
    auto* mat = avatar->GetComponent<AvatarMaterial>();
    ASSERT_NE(mat->avatarPart(AvatarPartType::Body), nullptr);
    EXPECT_FALSE(mat->avatarPart(AvatarPartType::Body)->isLoadFromAsset) << "a template part";
    // The template's body is the default part, so it is loaded before the test loads a part by
    // name.
    ASSERT_TRUE(AvatarPartsAsset::IsLoaded(AvatarPartType::Body, "equip_b000"));

    mat->SetAvatarPart(mat->BodyLoadFromAsset("equip_b001"));
    EXPECT_TRUE(AvatarPartsAsset::IsLoaded(AvatarPartType::Body, "equip_b000")) << "template parts are not released";
    EXPECT_TRUE(AvatarPartsAsset::IsLoaded(AvatarPartType::Body, "equip_b001"));
    // This replaces a part that was loaded by name, so equip_b001 goes, while equip_b000 above
    // survived being replaced.
    mat->SetAvatarPart(mat->BodyLoadFromAsset("equip_b002"));
    EXPECT_FALSE(AvatarPartsAsset::IsLoaded(AvatarPartType::Body, "equip_b001"));
    EXPECT_TRUE(AvatarPartsAsset::IsLoaded(AvatarPartType::Body, "equip_b002"));
    // The same part again releases nothing.
    mat->SetAvatarPart(mat->avatarPart(AvatarPartType::Body));
    EXPECT_TRUE(AvatarPartsAsset::IsLoaded(AvatarPartType::Body, "equip_b002"));
    engine.Reset();
    RenderSystem::Uninstall();
}

// One character of the line-up: the head's number, an asset name for each of the other four slots,
// and the hair colour.
struct Outfit {
    int head;
    const char* hat;
    const char* body;
    const char* cloak;
    const char* muffler;
    DBTAvatarColor hair;
};

// The dressed character, as the avatar model dresses it, in a line-up of outfits.
TEST(AvatarContent, DressedAvatarDrawsTintedSkinAndHair) {
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
    const int kW = 800, kH = 300;
    OffscreenDisplay display{kW, kH};
    Renderer& r = display.renderer();
    RenderSettings::Reset();
    RenderSystem::Install();
    // The hook keeps references to locals of this test, so it may run only while the display
    // exists; the frames are all run below, before the reset.
    engine.hooks().render.Add([&] {
        r.BeginFrame(RColor(0.56f, 0.83f, 1.0f));
        FrameRenderers::DrawAll(r);
        r.EndFrame();
    });
    GameObject* cg = GameObject::Create("Camera");
    cg->transform()->SetPosition({0, 0.95f, -10});
    auto* cam = cg->AddComponent<CameraComponent>();
    // The size is half the view's height: 2.1 units over 300 pixels, from y = -0.1 to 2.0 around
    // the camera's 0.95. The width of 800 pixels then shows 5.6 units.
    cam->SetOrthographicSize(1.05f);
    cam->SetBackgroundColor(Color(0.56f, 0.83f, 1.0f));

    const Outfit outfits[] = {
        {0, "equip_h000", "equip_b000", "equip_c000", "equip_m000", DBTAvatarColor::ColorDefHair},
        {4, "equip_h000", "equip_b001", "equip_c001", "equip_m001", {120, 70, 40}},
        {5, "equip_h002", "equip_b002", "equip_c002", "equip_m002", {250, 200, 80}},
        {1, "equip_h004", "equip_b004", "equip_c003", "equip_m003", {60, 60, 80}},
        {3, "equip_h000", "equip_b003", "equip_c000", "equip_m002", {230, 120, 160}},
        {9, "equip_h001", "equip_b000", "equip_c001", "equip_m000", {90, 160, 230}},
    };
    std::vector<AvatarMaterial*> mats;
    // Six characters 0.92 apart run from -2.3 to 2.3, centred in the view.
    float x = -2.3f;
    for (const Outfit& o : outfits) {
        GameObject* av = Instantiate("Avatars/avatar_rig");
        av->transform()->SetPosition({x, 0.1f, 0});
        x += 0.92f;
        auto* m = av->GetComponent<AvatarMaterial>();
        // Each new part replaces a template part of the rig. The order among slots is free here,
        // since nothing is drawn until the frames below.
        m->SetAvatarPart(m->HeadLoadFromAsset(o.head));
        m->SetAvatarPart(m->HeadExtLoadFromAsset(o.hat));
        m->SetAvatarPart(m->BodyLoadFromAsset(o.body));
        m->SetAvatarPart(m->CloakLoadFromAsset(o.cloak));
        m->SetAvatarPart(m->MufflerLoadFromAsset(o.muffler));
        m->colorHair(o.hair.ToColor());
        m->colorSkinLight(DBTAvatarColor::ColorDefSkinLight.ToColor());
        m->colorSkinDark(DBTAvatarColor::ColorDefSkinDark.ToColor());
        m->colorEye(DBTAvatarColor::ColorDefEye.ToColor());
        mats.push_back(m);
    }
    // Thirty steps of 1/60 s let half a second of virtual time pass before the pixels are read,
    // and the clock makes it the same on each run.
    for (int i = 0; i < 30; ++i) engine.Frame();
    // Saved before the colour checks, so the picture is there to look at when they fail.
    if (const char* shot = std::getenv("BLOCKRUN_AVATAR_SHOT")) display.SavePNG(shot);

    // The first character between the eyes: light skin (255, 170, 120) times the white picture.
    const float ppu = kH / 2.1f;
    auto at = [&](float wx, float wy) {
        // World to pixel, with the camera's point at the centre: the cheek at (-2.34, 1.1) becomes
        // pixel (65, 171).
        return display.ReadPixel(static_cast<int>(kW / 2 + wx * ppu), static_cast<int>(kH / 2 + (wy - 0.95f) * ppu));
    };
    // -2.3 and 0.1 are the first character's position, and the rest is the offset on its body;
    // moving the line-up means changing these too.
    RGBA8 cheek = at(-2.3f - 0.04f, 0.1f + 1.0f);
    EXPECT_NEAR(cheek.r, 255, 6);
    EXPECT_NEAR(cheek.g, 170, 6);
    EXPECT_NEAR(cheek.b, 120, 6);
    // Its hair on top of the head takes the hair colour (255, 255, 230).
    RGBA8 hair = at(-2.3f + 0.1f, 0.1f + 1.4f);
    EXPECT_NEAR(hair.b, 230, 30);
    EXPECT_GT(hair.r, 200);
    // The characters go before the render system is taken down.
    engine.Reset();
    RenderSystem::Uninstall();
}

}  // namespace
