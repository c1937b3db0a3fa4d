/*
 * Exercises EquipmentModel from adding a piece through looking it up, enhancing, merging and
 * purging it, together with the item, user and avatar models that these operations touch. Returned
 * pieces are copies, so a test that needs a certain level, slot or enchantment edits the copy and
 * writes it back with Store. Enhancing, merging and purging each change more than one table. The
 * tests for refused calls therefore take a Snapshot first and expect the same text afterwards.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "models/avatar_model.h"
#include "models/equipment_model.h"
#include "models/null_reference_error.h"
#include "models/user_model.h"
#include "shell/xo_random.h"
#include "user_tables_fixture.h"

namespace {

class EquipmentModelTest : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        ImportEquipmentWorld();
        UserModel::Instance().Initialization("", "p", "");
        // Enchantments are drawn at random, and a fixed seed makes each run draw the same ones.
        // The checks still accept either candidate, so they do not depend on the exact sequence.
        XORandom::s_Rand().Srand(12345u);
    }
    EquipmentModel& equip() { return EquipmentModel::Instance(); }
    // Reads the optional without a check, so the uid must belong to a stored piece.
    DBTEquipment Stored(int64_t uid) { return *equip().GetEquipment(uid); }
    // Replaces a stored piece's fields.
    void Store(const DBTEquipment& e) { db().dbTEquipmentCache().Upsert(e); }
    // The user tables as text, to show that a failed operation changed nothing.
    std::string Snapshot() {
        auto bytes = [](const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); };
        // The key counter is added because a failed add could use up a uid without leaving a row,
        // which the exported tables alone would not show. Only these four tables are covered.
        return bytes(db().dbTEquipmentCache().Export()) + bytes(db().dbTItemCache().Export()) +
               bytes(db().dbTUserCache().Export()) + bytes(db().dbTAvatarCache().Export()) +
               std::to_string(db().dbTEquipmentCache().nowKey());
    }
};

TEST_F(EquipmentModelTest, AddEquipFillsOneEnchantmentPerRarity) {
    // A rarity of -1 asks for the master's base rarity, which is 3 here, so three enchantment
    // slots are filled and the last two stay 0.
    const DBTEquipment body = equip().AddEquip(3001, -1);
    EXPECT_EQ(body.equipment_uid, 1);
    EXPECT_EQ(body.rarity, 3);
    EXPECT_EQ(body.lv, 1);
    EXPECT_EQ(body.slot, 0);
    for (int32_t id : {body.enchant1_id, body.enchant2_id, body.enchant3_id}) EXPECT_TRUE(id == 4 || id == 9) << id;
    EXPECT_EQ(body.enchant4_id, 0);
    EXPECT_EQ(body.enchant5_id, 0);
    EXPECT_EQ(Stored(1).enchant3_id, body.enchant3_id);

    // Rarity 0 is a real value and not a request for the default: the piece gets no enchantments,
    // and GetEnchantIds leaves out the empty slots.
    const DBTEquipment plain = equip().AddEquip(3001, 0);
    EXPECT_EQ(plain.equipment_uid, 2);
    EXPECT_TRUE(plain.GetEnchantIds().empty());

    const DBTEquipment bow = equip().AddEquip(1302, 5);  // fixed enchantment 7 in every slot
    EXPECT_EQ(bow.GetEnchantIds(), (std::vector<int32_t>{7, 7, 7, 7, 7}));
}

TEST_F(EquipmentModelTest, AddEquipWithMissingMastersChangesNothing) {
    const std::string before = Snapshot();
    try {
        equip().AddEquip(9999, -1);
        // FAIL returns from the test body, so nothing after it runs if the call does not throw.
        FAIL();
    } catch (const NullReferenceError& e) {
        EXPECT_STREQ(e.what(), "m_equipment not found");
    }
    // Here the equipment row is found but its fixed enchantment is not, so the failure comes at a
    // later step than the one above.
    db().dbMEquipmentCache().ImportText(
        R"([{"equipment_id": 1, "equip_type": 1, "base_rarity": 1, "enchant_kind": 0, "enchant_id": 77}])");
    try {
        equip().AddEquip(1, -1);
        FAIL();
    } catch (const NullReferenceError& e) {
        EXPECT_STREQ(e.what(), "m_enchant not found");
    }
    EXPECT_EQ(Snapshot(), before);  // the id counter did not move either
}

TEST_F(EquipmentModelTest, LookupsListsAndStats) {
    const auto a = equip().AddEquip(3001, 1);
    const auto b = equip().AddEquip(1301, 1);
    const auto c = equip().AddEquip(3001, 4);
    const auto d = equip().AddEquip(1301, 1);
    std::vector<int64_t> order;
    for (const auto& e : equip().GetEquipments()) order.push_back(e.equipment_uid);
    // Pieces with id 1301 come before those with 3001. Within 3001 rarity 4 precedes rarity 1, and
    // the two equal 1301 pieces fall back to the order of their uids.
    EXPECT_EQ(order, (std::vector<int64_t>{b.equipment_uid, d.equipment_uid, c.equipment_uid, a.equipment_uid}));

    // The second argument is the lowest rarity wanted: 2 drops the rarity-1 piece and keeps the
    // rarity-4 one, while 0 keeps both.
    auto infos = equip().GetEquipInfos(3001, 2);
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].t_equip->equipment_uid, c.equipment_uid);
    EXPECT_EQ(infos[0].m_equip.equipment_id, 3001);
    EXPECT_EQ(equip().GetEquipInfos(3001, 0).size(), 2u);
    // Written straight to the table, because AddEquip refuses an id that has no master.
    Store(DBTEquipment{99, 8888, 1, 1, 0, 0, 0, 0, 0, 0});
    EXPECT_TRUE(equip().GetEquipInfos(8888, 0).empty());  // no master: nothing, even though a piece exists

    const auto counts = equip().GetEquipmentCountByRarityKeyValue();
    // The index is the rarity from 0 to 5 and the value is the number of pieces, so 3001 has one
    // at rarity 1 and one at rarity 4.
    EXPECT_EQ(counts.at(3001), (std::array<int32_t, 6>{0, 1, 0, 0, 1, 0}));
    EXPECT_EQ(counts.at(1301), (std::array<int32_t, 6>{0, 2, 0, 0, 0, 0}));

    EXPECT_EQ(equip().GetWeaponStatus(1301, 3), (WeaponStatus{10, 30, 2, 1}));
    // A piece that is no weapon and an unknown id both give an empty result, whereas the defense
    // lookup below answers 0 in such cases.
    EXPECT_FALSE(equip().GetWeaponStatus(3001, 1));
    EXPECT_FALSE(equip().GetWeaponStatus(4242, 1));
    EXPECT_EQ(equip().GetEquipDefense(3001, 1), 20);
    EXPECT_EQ(equip().GetEquipDefense(1301, 1), 0);
    EXPECT_EQ(equip().GetEquipDefense(4242, 1), 0);
    EXPECT_EQ(equip().GetEquipType(b), DBMEquipment::EquipType::Weapon);
    // Uid 99 exists but its id has no master, and uid 12345 does not exist at all; both give None.
    EXPECT_EQ(equip().GetEquipType(int64_t{99}), DBMEquipment::EquipType::None);
    EXPECT_EQ(equip().GetEquipType(int64_t{12345}), DBMEquipment::EquipType::None);

    equip().SetEquipSlot(b.equipment_uid, DBTEquipment::EquipSlot::Weapon2);
    equip().SetEquipSlot(777, DBTEquipment::EquipSlot::Weapon1);  // no such piece: nothing
    ASSERT_EQ(equip().GetEquipedEquipments().size(), 1u);
    equip().UnsetEquipSlot(b.equipment_uid);
    EXPECT_TRUE(equip().GetEquipedEquipments().empty());
}

TEST_F(EquipmentModelTest, EnhanceTakesTheSetAndTheLevelCost) {
    auto& items = ItemModel::Instance();
    items.AddItem(11, 4);
    items.AddItem(12, 2);
    UserModel::Instance().AddCoin(200);
    DBTEquipment e = equip().AddEquip(1301, 1);
    e.lv = 5;
    Store(e);
    // The step from level 5 to 6 takes 2 of item 11, 1 of item 12 and 120 coins, which leaves 80
    // of the 200.
    const auto up = equip().EnhanceEquipment(e.equipment_uid);
    EXPECT_EQ(up.lv, 6);
    EXPECT_EQ(Stored(e.equipment_uid).lv, 6);
    EXPECT_EQ(items.GetItem(11)->count, 2);
    EXPECT_EQ(items.GetItem(12)->count, 1);
    EXPECT_EQ(UserModel::Instance().GetUser().coin, 80);

    // At the rarity's level limit the price is still paid and the level stays.
    e = Stored(e.equipment_uid);
    // Level 10 is the limit for rarity 1. The items still held, 2 and 1, are exactly one more set,
    // so paying it brings both to 0.
    e.lv = 10;
    Store(e);
    EXPECT_EQ(equip().EnhanceEquipment(e.equipment_uid).lv, 10);
    EXPECT_EQ(items.GetItem(11)->count, 0);
    EXPECT_EQ(items.GetItem(12)->count, 0);
}

TEST_F(EquipmentModelTest, EnhanceWithoutEnoughMaterialsChangesNothing) {
    auto& items = ItemModel::Instance();
    items.AddItem(11, 5);  // item 12 is missing; item 11 comes first in the set
    UserModel::Instance().AddCoin(200);
    const DBTEquipment e = equip().AddEquip(1301, 1);
    const std::string before = Snapshot();
    try {
        // Item 11 alone would be enough, so a model that took items while still checking them
        // would already have lowered it before finding item 12 missing.
        equip().EnhanceEquipment(e.equipment_uid);
        FAIL();
    } catch (const NullReferenceError& ex) {
        EXPECT_STREQ(ex.what(), "t_item not found");
    }
    EXPECT_EQ(Snapshot(), before);
    EXPECT_THROW(equip().EnhanceEquipment(4242), NullReferenceError);
}

TEST_F(EquipmentModelTest, MergeRaisesRarityAndCopiesOneEnchantment) {
    // The sub piece is worn below, and merging a worn piece needs the avatar record that this
    // creates.
    AvatarModel::Instance().Initialization();
    DBTEquipment main = equip().AddEquip(3001, 2);
    DBTEquipment sub = equip().AddEquip(3001, 2);
    // Known enchantments on the sub make the result checkable: the slot that the merge opens must
    // hold one of these two.
    sub.enchant1_id = 4;
    sub.enchant2_id = 9;
    Store(sub);
    AvatarModel::Instance().SetEquipment(DBTEquipment::EquipSlot::Body, sub.equipment_uid);
    const int32_t e1 = main.enchant1_id, e2 = main.enchant2_id;

    // Going from rarity 2 to 3 opens the third slot, which takes one of the sub's enchantments,
    // while the main piece keeps its first two.
    const auto merged = equip().MergeEquipments(main.equipment_uid, sub.equipment_uid);
    EXPECT_EQ(merged.rarity, 3);
    EXPECT_TRUE(merged.enchant3_id == 4 || merged.enchant3_id == 9);
    EXPECT_EQ(merged.enchant1_id, e1);
    EXPECT_EQ(merged.enchant2_id, e2);
    EXPECT_EQ(merged.lv, 1);
    EXPECT_FALSE(equip().GetEquipment(sub.equipment_uid));
    EXPECT_EQ(AvatarModel::Instance().GetAvatar().body_equip_uid, 0);  // emptied from its slot

    // Rarity 0 to 1 copies nothing; a sub without enchantments copies nothing.
    DBTEquipment low = equip().AddEquip(3001, 0);
    // The two pieces share an id but not a rarity. The merge accepts that and counts up from the
    // main piece's rarity.
    DBTEquipment lowSub = equip().AddEquip(3001, 3);
    EXPECT_TRUE(equip().MergeEquipments(low.equipment_uid, lowSub.equipment_uid).GetEnchantIds().empty());
    DBTEquipment two = equip().AddEquip(3001, 1);
    DBTEquipment bare = equip().AddEquip(3001, 0);
    const auto m2 = equip().MergeEquipments(two.equipment_uid, bare.equipment_uid);
    EXPECT_EQ(m2.rarity, 2);
    // The rarity still rises when the sub has nothing to copy; the new slot just stays empty.
    EXPECT_EQ(m2.enchant2_id, 0);
}

TEST_F(EquipmentModelTest, RefusedMergesChangeNothing) {
    // Rarity 5 is the highest, so this piece can no longer be the main one.
    const DBTEquipment top = equip().AddEquip(3001, 5);
    const DBTEquipment other = equip().AddEquip(3001, 2);
    const std::string before = Snapshot();
    try {
        equip().MergeEquipments(top.equipment_uid, other.equipment_uid);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "rarity is max");
    }
    try {
        equip().MergeEquipments(999, other.equipment_uid);
        FAIL();
    } catch (const NullReferenceError& e) {
        EXPECT_STREQ(e.what(), "main equip not found");
    }
    try {
        equip().MergeEquipments(other.equipment_uid, 999);
        FAIL();
    } catch (const NullReferenceError& e) {
        EXPECT_STREQ(e.what(), "sub equip not found");
    }
    // A piece merged into itself would be upgraded and then deleted.
    EXPECT_THROW(equip().MergeEquipments(other.equipment_uid, other.equipment_uid), std::invalid_argument);
    // A worn sub needs the avatar record; without one the merge stops before it starts.
    EXPECT_EQ(Snapshot(), before);
    DBTEquipment worn = Stored(other.equipment_uid);
    // The slot is set directly on the row, which makes the piece count as worn although no avatar
    // record was created in this test.
    worn.slot = 4;
    Store(worn);
    const int64_t mainUid = equip().AddEquip(3001, 1).equipment_uid;
    // A new snapshot is needed because Store and AddEquip have changed the tables since the first
    // one.
    const std::string wornBefore = Snapshot();
    EXPECT_THROW(equip().MergeEquipments(mainUid, worn.equipment_uid), NullReferenceError);
    EXPECT_EQ(Snapshot(), wornBefore);
}

TEST_F(EquipmentModelTest, PurgeRefundAndPayment) {
    // The refund is a quarter of the cost rounded up: 101 / 4 is 25.25 and gives 26, and a cost of
    // 1 still gives 1. Only a cost of 0 gives 0.
    EXPECT_EQ(EquipmentModel::CalcRefundCost(1), 1);
    EXPECT_EQ(EquipmentModel::CalcRefundCost(4), 1);
    EXPECT_EQ(EquipmentModel::CalcRefundCost(100), 25);
    EXPECT_EQ(EquipmentModel::CalcRefundCost(101), 26);
    EXPECT_EQ(EquipmentModel::CalcRefundCost(0), 0);

    DBTEquipment e = equip().AddEquip(1301, 1);
    // A piece at level 1 has had no level-ups to pay back, so only its sell price of 50 remains.
    auto fresh = equip().CalcPurgeRefund(e.equipment_uid);
    EXPECT_EQ(fresh.sell_coin, 50);
    EXPECT_TRUE(fresh.purge_materials.empty());

    e.lv = 3;
    Store(e);
    // Two level-ups lie behind level 3, and they add 3 and 8 coins to the sell price. The
    // materials 4 and 2 are two sets of the 2 and 1 that enhancing takes.
    const auto refund = equip().CalcPurgeRefund(e.equipment_uid);
    ASSERT_TRUE(refund.equipment);
    EXPECT_EQ(refund.sell_coin, 50 + 3 + 8);
    EXPECT_EQ(refund.purge_materials, (std::vector<RefundItem>{{11, 4}, {12, 2}}));
    EXPECT_FALSE(equip().CalcPurgeRefund(999).equipment);

    AvatarModel::Instance().Initialization();
    AvatarModel::Instance().SetEquipment(DBTEquipment::EquipSlot::Weapon1, e.equipment_uid);
    equip().PurgeEquipment(e.equipment_uid);
    EXPECT_EQ(UserModel::Instance().GetUser().coin, 61);
    EXPECT_EQ(ItemModel::Instance().GetItem(11)->count, 4);
    EXPECT_EQ(ItemModel::Instance().GetItem(12)->count, 2);
    EXPECT_FALSE(equip().GetEquipment(e.equipment_uid));
    EXPECT_EQ(AvatarModel::Instance().GetAvatar().weapon1_equip_uid, 0);

    const std::string before = Snapshot();
    // Purging an unknown uid does nothing and does not throw, unlike enhancing or merging one.
    equip().PurgeEquipment(999);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(EquipmentModelTest, PurgeThatCannotPayChangesNothing) {
    DBTEquipment e = equip().AddEquip(1301, 1);
    // Level 2 makes the refund include materials; at level 1 there would be none, and the missing
    // master would not matter.
    e.lv = 2;
    Store(e);
    db().dbMItemCache().ImportText(R"([{"item_id": 11, "item_kind": 1}])");  // item 12 lost its master
    const std::string before = Snapshot();
    // Item 11 still has its master, so handing out the refund item by item would leave item 11
    // behind in the snapshot before the failure on item 12.
    EXPECT_THROW(equip().PurgeEquipment(e.equipment_uid), NullReferenceError);
    EXPECT_EQ(Snapshot(), before);
}

}  // namespace
