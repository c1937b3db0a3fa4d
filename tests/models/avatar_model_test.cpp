/*
 * Tests AvatarModel: wearing pieces in slots, working out a player's status from level, equipment
 * and enchantments, and dressing a character. The avatar row names the uid worn in each slot and
 * the equipment row names its slot, so a change has to reach both. The characters are fakes that
 * log calls as short texts, which lets a test compare what was shown, and in which order, with one
 * list. Most tests begin with StartingAvatar and then use the uids 1, 2 and 3 as fixed numbers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "models/avatar_model.h"
#include "models/equipment_model.h"
#include "models/null_reference_error.h"
#include "user_tables_fixture.h"

namespace {

using Slot = DBTEquipment::EquipSlot;

// A character that records what it was asked to show.
class FakePart : public AvatarParts {
public:
    FakePart(AvatarPartType t, std::string n) : type(t), name(std::move(n)) {}
    AvatarPartType partType() const override { return type; }
    AvatarPartType type;
    std::string name;
};

class FakeMaterial : public IAvatarMaterial {
public:
    std::vector<std::string> shown;  // "<type>:<name>" in order
    // The hair starts with an alpha of 0.5, so the dressing test can see that setting a colour
    // leaves the alpha alone.
    DataColor hair{0, 0, 0, 0.5f}, skinL, skinD, eye;
    // Heads are loaded by number, so head 0 is logged as "0:0".
    std::shared_ptr<AvatarParts> HeadLoadFromAsset(int32_t headId) override {
        return std::make_shared<FakePart>(AvatarPartType::Head, std::to_string(headId));
    }
    std::shared_ptr<AvatarParts> HeadExtLoadFromAsset(const std::string& n) override { return Make(AvatarPartType::HeadExt, n); }
    std::shared_ptr<AvatarParts> BodyLoadFromAsset(const std::string& n) override { return Make(AvatarPartType::Body, n); }
    std::shared_ptr<AvatarParts> CloakLoadFromAsset(const std::string& n) override { return Make(AvatarPartType::Cloak, n); }
    std::shared_ptr<AvatarParts> MufflerLoadFromAsset(const std::string& n) override { return Make(AvatarPartType::Muffler, n); }
    void SetAvatarPart(std::shared_ptr<AvatarParts> part) override {
        // The loaders above return nothing but FakePart objects, so the cast holds as long as the
        // model passes back what it loaded.
        auto* p = static_cast<FakePart*>(part.get());
        shown.push_back(std::to_string(static_cast<int>(p->type)) + ":" + p->name);
    }
    DataColor colorHair() const override { return hair; }
    void colorHair(const DataColor& c) override { hair = c; }
    DataColor colorSkinLight() const override { return skinL; }
    void colorSkinLight(const DataColor& c) override { skinL = c; }
    DataColor colorSkinDark() const override { return skinD; }
    void colorSkinDark(const DataColor& c) override { skinD = c; }
    DataColor colorEye() const override { return eye; }
    void colorEye(const DataColor& c) override { eye = c; }

private:
    static std::shared_ptr<AvatarParts> Make(AvatarPartType t, const std::string& n) { return std::make_shared<FakePart>(t, n); }
};

class FakePlayer : public IPlayerAction {
public:
    explicit FakePlayer(bool withMaterial) : hasMaterial(withMaterial) {}
    // Null stands for a character without a renderer. Otherwise the pointer leads into this
    // player, which keeps ownership and must outlive its use.
    IAvatarMaterial* charaAvatar() override { return hasMaterial ? &material : nullptr; }
    void SetWeaponFromAsset(const std::string& n, Slot slot) override {
        // Logs the slot's number and the asset, as in "set1:sword01".
        weapons.push_back("set" + std::to_string(static_cast<int>(slot)) + ":" + n);
    }
    void UnsetWeapon(Slot slot) override { weapons.push_back("unset" + std::to_string(static_cast<int>(slot))); }
    bool hasMaterial;
    FakeMaterial material;
    std::vector<std::string> weapons;
};

class AvatarModelTest : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        ImportEquipmentWorld();
    }
    AvatarModel& avatar() { return AvatarModel::Instance(); }
    EquipmentModel& equip() { return EquipmentModel::Instance(); }
    // Starting pieces 1 (weapon), 2 (body), 3 (muffler) and the first avatar.
    void StartingAvatar() {
        // Uids follow the order of these calls, and tests rely on 1, 2 and 3. Initialization comes
        // last because it puts on pieces that must already exist.
        equip().AddEquip(1301, -1);
        equip().AddEquip(3001, -1);
        equip().AddEquip(5001, -1);
        avatar().Initialization();
    }
};

TEST_F(AvatarModelTest, InitializationWearsTheStartingPieces) {
    // There is no avatar row before Initialization, and asking for it throws instead of giving a
    // default.
    EXPECT_THROW(avatar().GetAvatar(), NullReferenceError);
    StartingAvatar();
    const DBTAvatar a = avatar().GetAvatar();
    EXPECT_EQ(a.avatar_id, 1);
    EXPECT_EQ(a.weapon1_equip_uid, 1);
    EXPECT_EQ(a.body_equip_uid, 2);
    EXPECT_EQ(a.ex1_equip_uid, 3);
    EXPECT_EQ(a.ex2_equip_uid, 0);
    EXPECT_EQ(a.color_eye, DBTAvatarColor::ColorDefEye);
    EXPECT_TRUE(a.IsEquipHeadVisible());
    // The equipment rows must name the same slots as the avatar row: 1 is the first weapon slot, 4
    // the body and 5 the first accessory slot.
    EXPECT_EQ(equip().GetEquipment(1)->slot, 1);
    EXPECT_EQ(equip().GetEquipment(2)->slot, 4);
    EXPECT_EQ(equip().GetEquipment(3)->slot, 5);
}

TEST_F(AvatarModelTest, ChoosingASlot) {
    // Weapons and accessories need a free slot and get None when both are taken. Head and body
    // have a single slot, offered even when something is in it. A cloak or muffler first goes
    // where one of its kind is worn, and to a free accessory slot otherwise.
    StartingAvatar();
    const auto weapon2 = equip().AddEquip(1302, 0);
    EXPECT_EQ(avatar().GetEquipableSlot(weapon2), Slot::Weapon2);
    avatar().SetEquipment(Slot::Weapon2, weapon2.equipment_uid);
    EXPECT_EQ(avatar().GetEquipableSlot(equip().AddEquip(1301, 0)), Slot::None);  // both weapon slots full

    EXPECT_EQ(avatar().GetEquipableSlot(equip().AddEquip(5001, 0)), Slot::Accessory1);  // replaces the muffler
    EXPECT_EQ(avatar().GetEquipableSlot(equip().AddEquip(3001, 0)), Slot::Body);       // given even when taken
    EXPECT_EQ(avatar().GetEquipableSlot(equip().AddEquip(2001, 0)), Slot::Head);
    const auto cloak = equip().AddEquip(4001, 0);
    // The muffler holds the first accessory slot, so the cloak is given the second.
    EXPECT_EQ(avatar().GetEquipableSlot(cloak), Slot::Accessory2);
    avatar().SetEquipment(Slot::Accessory2, cloak.equipment_uid);
    EXPECT_EQ(avatar().GetEquipableSlot(equip().AddEquip(4001, 0)), Slot::Accessory2);  // a second cloak replaces the first
    EXPECT_EQ(avatar().GetEquipableSlot(equip().AddEquip(6001, 0)), Slot::None);       // accessories: both full
    // A piece whose id has no master record fits nowhere.
    DBTEquipment unknown;
    unknown.equipment_id = 4242;
    EXPECT_EQ(avatar().GetEquipableSlot(unknown), Slot::None);
}

TEST_F(AvatarModelTest, SettingAndEmptyingSlotsKeepsThePiecesInStep) {
    StartingAvatar();
    // The same weapon twice: the two pieces can be told apart only by their uids.
    const auto a = equip().AddEquip(1302, 0);
    const auto b = equip().AddEquip(1302, 0);
    avatar().SetEquipment(Slot::Weapon2, a.equipment_uid);
    avatar().SetEquipment(Slot::Weapon2, b.equipment_uid);
    EXPECT_EQ(avatar().GetAvatar().weapon2_equip_uid, b.equipment_uid);
    // The piece that was pushed out goes back to slot 0, which means not worn. Otherwise two
    // pieces would claim the same slot.
    EXPECT_EQ(equip().GetEquipment(a.equipment_uid)->slot, 0);
    EXPECT_EQ(equip().GetEquipment(b.equipment_uid)->slot, 2);

    avatar().UnsetEquipment(Slot::Weapon2);
    EXPECT_EQ(avatar().GetAvatar().weapon2_equip_uid, 0);
    EXPECT_EQ(equip().GetEquipment(b.equipment_uid)->slot, 0);

    DBTAvatar edited = avatar().GetAvatar();
    edited.head_id = 7;
    edited.color_hair = DBTAvatarColor(1, 2, 3);
    edited.weapon1_equip_uid = 999;  // not taken: only the hair and colours are
    edited.head_eq_hide = true;
    avatar().SetAvatarSetting(edited);
    EXPECT_EQ(avatar().GetAvatar().head_id, 7);
    EXPECT_EQ(avatar().GetAvatar().color_hair, DBTAvatarColor(1, 2, 3));
    EXPECT_EQ(avatar().GetAvatar().weapon1_equip_uid, 1);
    // This flag is not taken from the edited copy either; SetHeadEquipVisible is the call that
    // changes it.
    EXPECT_FALSE(avatar().GetAvatar().head_eq_hide);
}

TEST_F(AvatarModelTest, StatusFromLevelEquipmentAndEnchantments) {
    StartingAvatar();
    // Replace the random enchantments with known ones: two speed bonuses of 5.
    for (int64_t uid : {2, 3}) {
        // A copy is edited and written back with Upsert, since the status is worked out from the
        // stored rows.
        DBTEquipment e = *equip().GetEquipment(uid);
        e.enchant1_id = 7;
        e.enchant2_id = 0;
        e.enchant3_id = 0;
        db().dbTEquipmentCache().Upsert(e);
    }
    DBTEquipment w = *equip().GetEquipment(1);
    w.enchant1_id = 1;  // +3 weapon attack
    db().dbTEquipmentCache().Upsert(w);

    const PlayerStatus s = avatar().GetPlayerStatus(1);
    EXPECT_EQ(s.lv, 1);
    EXPECT_EQ(s.weapon1, (WeaponStatus{10, 30, 2, 1}));
    EXPECT_EQ(s.life_equip, 25);
    // The two speed bonuses of 5 add up to 10, and MoveSpeedRate adds them to 100, which gives
    // 110.
    EXPECT_EQ(s.buff_speed_percent, 10);
    EXPECT_EQ(s.MoveSpeedRate(), 110);
    EXPECT_EQ(s.buff_attack, 3);
    EXPECT_EQ(s.life, 125);
    EXPECT_EQ(s.next_exp, 10);

    // Level 0 is raised to 1.
    EXPECT_EQ(avatar().GetPlayerStatus(0).lv, 1);
    // Levels clamp to 1..10; the table here ends at 3, so 15 finds no row.
    EXPECT_EQ(avatar().GetPlayerStatus(15).lv, 0);
    EXPECT_EQ(avatar().GetPlayerStatus(3).lv, 3);
}

TEST_F(AvatarModelTest, LevelUpStopsAtTheTopOfTheTable) {
    StartingAvatar();
    PlayerStatus s = avatar().GetPlayerStatus(1);
    s.exp = 5;
    EXPECT_EQ(avatar().LevelupPlayerStatus(s).lv, 1);  // not enough experience
    // The next level needs 10, so 5 was too little and 12 is enough. The 2 points left over are
    // lost: exp is 0 after the level-up.
    s.exp = 12;
    s.life = s.LifeMax() / 2;
    // Taken before the call, because LevelupPlayerStatus changes s itself and also returns a copy
    // of the result.
    const int32_t oldLife = s.life, oldMax = s.LifeMax();
    const PlayerStatus copy = avatar().LevelupPlayerStatus(s);
    EXPECT_EQ(s.lv, 2);
    EXPECT_EQ(copy.lv, 2);
    EXPECT_EQ(s.exp, 0);
    EXPECT_GT(s.LifeMax(), oldMax);
    // Life is recalculated from the old life, the old maximum and the new maximum, so a half-empty
    // bar is not simply refilled.
    EXPECT_EQ(s.life, PlayerStatus::RecalcLife(oldLife, oldMax, s.LifeMax()));
    s.exp = 20;
    avatar().LevelupPlayerStatus(s);
    EXPECT_EQ(s.lv, 3);
    // The last level has nothing to reach: experience never asks for another level-up.
    EXPECT_EQ(s.next_exp, 0);
    s.exp = 1000;
    EXPECT_FALSE(s.IsLevelUp());
    avatar().LevelupPlayerStatus(s);
    EXPECT_EQ(s.lv, 3);
    EXPECT_EQ(avatar().GetPlayerStatus(3).next_exp, 0);
}

TEST_F(AvatarModelTest, DressingACharacter) {
    StartingAvatar();
    const auto hat = equip().AddEquip(2001, 0);
    avatar().SetEquipment(Slot::Head, hat.equipment_uid);
    FakePlayer player(true);
    avatar().SetPlayerAvatar(&player);
    // The plain cloak and muffler come before the worn pieces, so a slot with nothing in it shows
    // the plain part. The worn muffler01 then replaces equip_m000, since both have type 4.
    EXPECT_EQ(player.material.shown, (std::vector<std::string>{"0:0", "3:equip_c000", "4:equip_m000", "1:body01",
                                                               "2:hat01", "4:muffler01"}));
    // The second weapon slot is empty and is cleared explicitly, so an earlier weapon cannot stay
    // in the hand.
    EXPECT_EQ(player.weapons, (std::vector<std::string>{"set1:sword01", "unset2"}));
    // Colours are stored in the range 0 to 255 and handed to the material as fractions: 140
    // becomes about 0.549.
    EXPECT_FLOAT_EQ(player.material.eye.g, 140.0f / 255.0f);
    EXPECT_FLOAT_EQ(player.material.hair.a, 0.5f);  // the alpha stays the material's

    player.material.shown.clear();
    // Three calls give the three entries checked below. Hiding shows the plain head equip_h000,
    // putting the hat on while it is hidden shows the plain head again, and making it visible
    // brings back hat01.
    avatar().SetHeadEquipVisible(&player, false);
    EXPECT_TRUE(avatar().GetAvatar().head_eq_hide);
    avatar().SetPlayerEquipment(&player, *equip().GetEquipment(hat.equipment_uid), Slot::None);
    avatar().SetHeadEquipVisible(&player, true);
    EXPECT_EQ(player.material.shown, (std::vector<std::string>{"2:equip_h000", "2:equip_h000", "2:hat01"}));

    player.material.shown.clear();
    player.weapons.clear();
    // Taking off a body or muffler shows the plain part in its place, while a weapon is removed
    // through UnsetWeapon and shows no part.
    avatar().UnsetPlayerEquipment(&player, *equip().GetEquipment(1));
    avatar().UnsetPlayerEquipment(&player, *equip().GetEquipment(2));
    avatar().UnsetPlayerEquipment(&player, *equip().GetEquipment(3));
    EXPECT_EQ(player.weapons, (std::vector<std::string>{"unset1"}));
    EXPECT_EQ(player.material.shown, (std::vector<std::string>{"1:equip_b000", "4:equip_m000"}));
}

TEST_F(AvatarModelTest, ACharacterWithoutRendererIsLeftAlone) {
    StartingAvatar();
    FakePlayer bare(false);
    avatar().SetPlayerAvatar(&bare);
    avatar().SetPlayerEquipment(&bare, *equip().GetEquipment(1), Slot::Weapon1);
    avatar().UnsetPlayerEquipment(&bare, *equip().GetEquipment(1));
    // The weapon calls could have worked without a material, yet none is made: without a renderer
    // the whole character is skipped.
    EXPECT_TRUE(bare.weapons.empty());
    // A null player is accepted too and must not crash.
    avatar().SetPlayerAvatar(nullptr);
    avatar().SetHeadEquipVisible(nullptr, false);  // still records the choice
    EXPECT_TRUE(avatar().GetAvatar().head_eq_hide);
}

}  // namespace
