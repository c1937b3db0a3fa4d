/*
 * Checks the item model's two sides: lookups in the item master and changes to the counts the user
 * holds. AddItem and ConsumeItem write the user rows that GetItem, HasItem and the key-item list
 * then read. A refused change raises NullReferenceError and must leave the rows as they were.
 */
#include <gtest/gtest.h>

#include "models/null_reference_error.h"
#include "user_tables_fixture.h"

namespace {

class ItemModelTest : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        // Kinds: 1 material, 3 stamina cure, 5 craft recipe; deliberately out of id order.
        db().dbMItemCache().ImportText(R"([
            {"item_id": 30, "item_kind": 5, "value": 0},
            {"item_id": 11, "item_kind": 1, "value": 0},
            {"item_id": 20, "item_kind": 5, "value": 0},
            {"item_id": 4,  "item_kind": 1, "value": 0},
            {"item_id": 7,  "item_kind": 3, "value": 5}
        ])");
    }
    ItemModel& items() { return ItemModel::Instance(); }
};

// Keeps the list order, so one comparison checks both which rows came back and how they were
// sorted.
std::vector<int32_t> Ids(const std::vector<DBMItem>& list) {
    std::vector<int32_t> ids;
    for (const auto& r : list) ids.push_back(r.item_id);
    return ids;
}
std::vector<int32_t> Ids(const std::vector<DBTItem>& list) {
    std::vector<int32_t> ids;
    for (const auto& r : list) ids.push_back(r.item_id);
    return ids;
}

TEST_F(ItemModelTest, MasterListsByKind) {
    // Kind 0 means no filter and returns the rows in import order; a specific kind is sorted by
    // ascending id.
    EXPECT_EQ(Ids(items().GetMasterItems(0)), (std::vector<int32_t>{30, 11, 20, 4, 7}));
    EXPECT_EQ(Ids(items().GetMasterItems(1)), (std::vector<int32_t>{4, 11}));
    EXPECT_EQ(Ids(items().GetMasterKeyItems()), (std::vector<int32_t>{20, 30}));
    EXPECT_TRUE(items().GetMasterItems(4).empty());
    EXPECT_EQ(items().GetMasterItem(7)->value, 5);
    // An unknown id gives an empty result here, whereas AddItem raises for it.
    EXPECT_FALSE(items().GetMasterItem(99));
}

TEST_F(ItemModelTest, AddCreatesAndGrowsRows) {
    items().AddItem(11, 3);
    items().AddItem(11, 2);
    items().AddItem(4, 1);
    EXPECT_EQ(items().GetItem(11)->count, 5);
    // Held items come back in the order they were first added, not by id.
    EXPECT_EQ(Ids(items().GetItems()), (std::vector<int32_t>{11, 4}));
    EXPECT_EQ(items().GetItemKeyValue().at(4).count, 1);
    EXPECT_TRUE(items().HasItem(11, 5));
    EXPECT_FALSE(items().HasItem(11, 6));
    // Asking for 0 of an item is still false when the user has no row for it.
    EXPECT_FALSE(items().HasItem(99, 0));

    // Nothing happens for a count of 0 or less, even without a master record.
    items().AddItem(99, 0);
    // The count has to be tested before the master lookup, or item 99 would raise here.
    items().AddItem(99, -1);
    items().AddItem(11, -4);
    EXPECT_EQ(items().GetItem(11)->count, 5);
    EXPECT_EQ(db().dbTItemCache().RecordCount(), 2);

    // The inner catch checks the message, then rethrows so that EXPECT_THROW can check the type.
    EXPECT_THROW(
        {
            try {
                items().AddItem(99, 1);
            } catch (const NullReferenceError& e) {
                EXPECT_STREQ(e.what(), "m_item not found");
                throw;
            }
        },
        NullReferenceError);
    EXPECT_FALSE(items().GetItem(99));
}

TEST_F(ItemModelTest, ConsumeTakesOnlyWhatIsHeld) {
    items().AddItem(20, 2);
    items().AddItem(11, 1);
    // Item 11 is held too, but it is a material and so no key item.
    EXPECT_EQ(Ids(items().GetHasKeyItems()), (std::vector<int32_t>{20}));

    items().ConsumeItem(20, 2);
    ASSERT_TRUE(items().GetItem(20));
    EXPECT_EQ(items().GetItem(20)->count, 0);  // the row stays
    EXPECT_TRUE(items().GetHasKeyItems().empty());

    try {
        items().ConsumeItem(11, 2);
        // Reached only if nothing was thrown; FAIL then ends the test.
        FAIL() << "consuming more than held must raise";
    } catch (const NullReferenceError& e) {
        // Holding too few gives the same error as holding no row at all.
        EXPECT_STREQ(e.what(), "t_item not found");
    }
    // A refused consumption takes nothing, not even the one that was there.
    EXPECT_EQ(items().GetItem(11)->count, 1);
    EXPECT_THROW(items().ConsumeItem(4, 1), NullReferenceError);  // never held
    EXPECT_FALSE(items().GetItem(4));

    // Plain subtraction would turn 1 into 1 - (-3) = 4.
    items().ConsumeItem(11, -3);  // a negative count takes nothing and adds nothing
    EXPECT_EQ(items().GetItem(11)->count, 1);
}

}  // namespace
