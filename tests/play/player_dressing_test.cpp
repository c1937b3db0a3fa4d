// The dressing seam: the player forwards the avatar calls to whatever avatar renderer sits on
// the character, and mounts weapons by template name.
#include "play_arena.h"
#include "play/avatar_material.h"

namespace play_test {
namespace {

// Carries nothing but its type, the one thing the fake renderer reads from a part, so a test can
// tell from the recorded types which loader made each part.
struct FakePart : AvatarParts {
    AvatarPartType type;
    explicit FakePart(AvatarPartType t) : type(t) {}
    AvatarPartType partType() const override { return type; }
};

// Stands in for the avatar renderer.
class FakeAvatar : public Component, public IAvatarMaterial {
public:
    DataColor hair, skinLight, skinDark, eye;
    // Types of the parts handed to SetAvatarPart, in call order with repeats kept.
    std::vector<AvatarPartType> set;
    // Each loader overwrites this, so it shows only the latest load; setting a part leaves it
    // alone.
    std::string lastAsset;
    std::shared_ptr<AvatarParts> HeadLoadFromAsset(int32_t id) override {
        // Heads are loaded by number, so id 7 is recorded as "head7"; the other loaders record the
        // name they are given unchanged.
        lastAsset = "head" + std::to_string(id);
        return std::make_shared<FakePart>(AvatarPartType::Head);
    }
    std::shared_ptr<AvatarParts> HeadExtLoadFromAsset(const std::string& n) override { lastAsset = n; return std::make_shared<FakePart>(AvatarPartType::HeadExt); }
    std::shared_ptr<AvatarParts> BodyLoadFromAsset(const std::string& n) override { lastAsset = n; return std::make_shared<FakePart>(AvatarPartType::Body); }
    std::shared_ptr<AvatarParts> CloakLoadFromAsset(const std::string& n) override { lastAsset = n; return std::make_shared<FakePart>(AvatarPartType::Cloak); }
    std::shared_ptr<AvatarParts> MufflerLoadFromAsset(const std::string& n) override { lastAsset = n; return std::make_shared<FakePart>(AvatarPartType::Muffler); }
    void SetAvatarPart(std::shared_ptr<AvatarParts> part) override {
        // A null part leaves no entry, so the recorded list holds only parts that exist.
        if (part) set.push_back(part->partType());
    }
    DataColor colorHair() const override { return hair; }
    void colorHair(const DataColor& c) override { hair = c; }
    DataColor colorSkinLight() const override { return skinLight; }
    void colorSkinLight(const DataColor& c) override { skinLight = c; }
    DataColor colorSkinDark() const override { return skinDark; }
    void colorSkinDark(const DataColor& c) override { skinDark = c; }
    DataColor colorEye() const override { return eye; }
    void colorEye(const DataColor& c) override { eye = c; }
};

// The template's body carries the avatar renderer; these cases take it off first.
void TakeOffBody(PlayerAction* player) {
    engine::Transform* body = player->transform()->Find("Model/Avatar");
    // A fatal assertion returns from the function it stands in, which must therefore return void;
    // here it keeps a missing body from being dereferenced below.
    ASSERT_NE(body, nullptr);
    // Destroyed at once, not at the end of the frame, because the tests ask for charaAvatar()
    // straight afterwards without running a step.
    DestroyImmediate(body->gameObject());
}

TEST_F(Arena, TheTemplatesBodyIsTheAvatar) {
    Spawn(0, 0.02f);
    engine::Transform* body = player->transform()->Find("Model/Avatar");
    ASSERT_NE(body, nullptr);
    auto* material = body->gameObject()->GetComponent<AvatarMaterial>();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(player->charaAvatar(), static_cast<IAvatarMaterial*>(material));
    // Written through the player and read back from the component itself, so the check holds only
    // if the call was really passed on.
    static_cast<IAvatarMaterial*>(player)->colorHair(DataColor{0.5f, 0.25f, 1, 1});
    EXPECT_EQ(material->colorHair(), (DataColor{0.5f, 0.25f, 1, 1}));
}

TEST_F(Arena, WithoutAnAvatarRendererTheDressingCallsAreHarmless) {
    Spawn(0, 0.02f);
    TakeOffBody(player);
    EXPECT_EQ(player->charaAvatar(), nullptr);
    EXPECT_EQ(player->BodyLoadFromAsset("x"), nullptr);
    player->colorHair(DataColor{1, 0, 0, 1});
    // The red set just before is not kept by the player: with no renderer the getter answers a
    // default colour.
    EXPECT_EQ(player->colorHair(), DataColor{});
    // Nothing to compare here; the case passes if the call returns.
    player->SetAvatarPart(nullptr);
}

TEST_F(Arena, DressingIsForwardedToTheAvatarRendererOnTheCharacter) {
    Spawn(0, 0.02f);
    TakeOffBody(player);
    IPlayerAction* dressing = player;
    EXPECT_EQ(dressing->charaAvatar(), nullptr);
    // The renderer may come later (the avatar side adds it to the model): it is found then.
    auto* avatar = player->transform()->Find("Model")->gameObject()->AddComponent<FakeAvatar>();
    IAvatarMaterial* m = dressing->charaAvatar();
    ASSERT_EQ(m, static_cast<IAvatarMaterial*>(avatar));
    m = player;  // the player itself answers as the avatar too
    m->colorHair(DataColor{0.2f, 0.3f, 0.4f, 1});
    // Checked first in the renderer's own field and then through the player, which covers the
    // setter and the getter separately.
    EXPECT_EQ(avatar->hair, (DataColor{0.2f, 0.3f, 0.4f, 1}));
    EXPECT_EQ(m->colorHair(), avatar->hair);
    m->colorEye(DataColor{0, 0, 1, 1});
    EXPECT_EQ(avatar->eye.b, 1);
    // The part makes a round trip: the renderer creates it, the player returns it, and the player
    // hands it back to the renderer.
    m->SetAvatarPart(m->HeadLoadFromAsset(7));
    m->SetAvatarPart(m->CloakLoadFromAsset("cloak_a"));
    EXPECT_EQ(avatar->set, (std::vector<AvatarPartType>{AvatarPartType::Head, AvatarPartType::Cloak}));
    // The cloak was loaded second, so its name has replaced "head7".
    EXPECT_EQ(avatar->lastAsset, "cloak_a");
}

TEST_F(Arena, AWeaponThatCannotBeLoadedOnlyClearsItsSlot) {
    Spawn(0, 0.02f);
    player->SetWeaponFromAsset("NoSuchWeapon", DBTEquipment::EquipSlot::Weapon1);
    EXPECT_EQ(player->weaponObject(DBTEquipment::EquipSlot::Weapon1), nullptr);
    // This slot was never filled in this test, so clearing an empty slot must also leave it null.
    player->UnsetWeapon(DBTEquipment::EquipSlot::Weapon2);
    EXPECT_EQ(player->weaponObject(DBTEquipment::EquipSlot::Weapon2), nullptr);
}

}  // namespace
}  // namespace play_test
