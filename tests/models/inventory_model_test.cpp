/*
 * Checks how one reward call is turned into item rows, stamina, gems, coins or equipment. Each
 * test passes a RewardInfo to ObtainReward and then reads the result through ItemModel, UserModel,
 * EquipmentModel or the user tables themselves. The master rows come from ImportEquipmentWorld,
 * and the user must be initialized before a reward can change stamina or currency.
 */
#include <gtest/gtest.h>

#include "models/equipment_model.h"
#include "models/inventory_model.h"
#include "models/null_reference_error.h"
#include "models/user_model.h"
#include "user_tables_fixture.h"

namespace {

class InventoryModelTest : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        ImportEquipmentWorld();
        AppModel::Instance().SetServerSetting(AppModel::BuiltInServerSetting());
        UserModel::Instance().Initialization("", "p", "");
    }
    InventoryModel& inv() { return InventoryModel::Instance(); }
    // The six positions are item id, item count, equipment id, rarity, coins and gems.
    static RewardInfo Item(int32_t id, int32_t count) { return RewardInfo{id, count, 0, 0, 0, 0}; }
    // Gives -1 when there is no row, so a missing item differs from a row that holds 0.
    int32_t Count(int32_t id) {
        auto r = ItemModel::Instance().GetItem(id);
        return r ? r->count : -1;
    }
};

TEST_F(InventoryModelTest, ItemsAndTheExtraRate) {
    struct Case {
        // A rate of 0 acts like 1: three of item 11 stay three instead of vanishing.
        int32_t item, count, rate, expect;
    } cases[] = {
        {11, 3, 2, 6}, {11, 3, 1, 3}, {11, 3, 0, 3},  // material
        {13, 2, 3, 6},                                // loot-box key
        {14, 1, 2, 1},                                // craft recipe: never multiplied
    };
    for (const auto& c : cases) {
        // Without the drop, counts would add up over the cases: the second would read 6 + 3 = 9.
        db().dbTItemCache().Drop();
        inv().ObtainReward(Item(c.item, c.count), {}, c.rate);
        EXPECT_EQ(Count(c.item), c.expect) << c.item << " x" << c.count << " rate " << c.rate;
    }
    db().dbTItemCache().Drop();
    // ItemModel::AddItem raises for an id without a master, so this reward must be stopped before
    // it gets there.
    inv().ObtainReward(Item(4242, 1));  // no master: dropped silently
    EXPECT_EQ(db().dbTItemCache().RecordCount(), 0);
}

TEST_F(InventoryModelTest, CuresAreUsedAtOnce) {
    int calls = 0;
    auto onConsume = [&](const DBMItem& m, int32_t n) {
        ++calls;
        // The callback receives the reward's own count of 2, not 4, although the rate passed is 2.
        EXPECT_EQ(m.item_id, 22);
        EXPECT_EQ(n, 2);
    };
    inv().ObtainReward(Item(22, 2), onConsume, 2);  // stamina cure worth 5 each
    EXPECT_EQ(UserModel::Instance().GetUser().stamina_now, 20);  // above the maximum of 10
    // One call covers the whole reward, not one per unit.
    EXPECT_EQ(calls, 1);
    inv().ObtainReward(Item(21, 1));  // life cure: nothing but the log line
    EXPECT_EQ(UserModel::Instance().GetUser().stamina_now, 20);
    EXPECT_EQ(db().dbTItemCache().RecordCount(), 0);
}

TEST_F(InventoryModelTest, CurrencyEquipmentAndPriority) {
    inv().ObtainReward(RewardInfo{100, 1, 0, 0, 0, 5});  // gems outrank the item
    EXPECT_EQ(UserModel::Instance().GetUser().free_gem, 5);
    EXPECT_EQ(db().dbTItemCache().RecordCount(), 0);
    inv().ObtainReward(RewardInfo::CreteCoinReward(50), {}, 2);  // the rate does not touch coins
    EXPECT_EQ(UserModel::Instance().GetUser().coin, 50);
    // The rate of 2 still yields a single piece, and the rarity of -1 is not stored: the piece
    // ends up with rarity 3.
    inv().ObtainReward(RewardInfo{0, 0, 3001, -1, 0, 0}, {}, 2);
    ASSERT_EQ(db().dbTEquipmentCache().RecordCount(), 1);
    EXPECT_EQ(EquipmentModel::Instance().GetEquipment(1)->rarity, 3);
    // Negative amounts do not select a currency, so nothing is subtracted from the 50 coins.
    inv().ObtainReward(RewardInfo{0, 0, 0, 0, -5, -5});  // kind None: nothing
    EXPECT_EQ(UserModel::Instance().GetUser().coin, 50);
    // Unlike an unknown item, an unknown equipment id raises.
    EXPECT_THROW(inv().ObtainReward(RewardInfo{0, 0, 4242, 0, 0, 0}), NullReferenceError);
}

TEST_F(InventoryModelTest, StartingEquipment) {
    inv().Initialization();
    const auto list = EquipmentModel::Instance().GetEquipments();
    ASSERT_EQ(list.size(), 3u);
    // Pieces are keyed 1, 2, 3 in the order they are created.
    EXPECT_EQ(EquipmentModel::Instance().GetEquipment(1)->equipment_id, 1301);
    EXPECT_EQ(EquipmentModel::Instance().GetEquipment(2)->equipment_id, 3001);
    EXPECT_EQ(EquipmentModel::Instance().GetEquipment(3)->equipment_id, 5001);
    EXPECT_EQ(EquipmentModel::Instance().GetEquipment(2)->rarity, 3);

    // A missing starting master creates none of the pieces.
    db().dbTEquipmentCache().Drop();
    // Only 1301 can still be found; 3001 and 5001 are gone. The count of 0 below shows that 1301
    // is not left behind as a half-finished set.
    db().dbMEquipmentCache().ImportText(R"([{"equipment_id": 1301, "equip_type": 1, "enchant_kind": 1}])");
    EXPECT_THROW(inv().Initialization(), NullReferenceError);
    EXPECT_EQ(db().dbTEquipmentCache().RecordCount(), 0);
}

}  // namespace
