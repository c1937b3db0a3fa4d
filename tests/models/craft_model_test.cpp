/*
 * Drives CraftModel through the life of a craft: listed, started, running, finished and collected.
 * Small master tables loaded in SetUp give three recipes, and each test arranges its state by
 * writing items and equipment pieces into the user tables that the model works on. Time moves only
 * through SetNow and Advance, so an end time can be checked to the second. Starting a craft uses
 * up materials, the clock or CompleteCraftTime finishes it, and CraftEquipment hands over the
 * piece. Several tests also check that a refused call leaves the tables as they were.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "game_tables_fixture.h"
#include "models/craft_model.h"
#include "models/equipment_model.h"
#include "models/null_reference_error.h"

namespace {

class CraftModelTest : public GameTablesTest {
protected:
    void SetUp() override {
        GameTablesTest::SetUp();
        // The model is a shared singleton, so it is reset here and again in TearDown to keep its
        // state from reaching the next test.
        CraftModel::ResetInstanceForTests();
        // The craftable rows stand in the reverse of the order the list test expects, so that test
        // cannot pass on import order alone. Equipment 1301 has no craft_id and serves only as a
        // material.
        db().dbMEquipmentCache().ImportText(R"([
            {"equipment_id":1301,"equip_type":1,"base_rarity":1,"enchant_kind":1},
            {"equipment_id":1404,"equip_type":1,"base_rarity":1,"enchant_kind":1,"craft_id":99},
            {"equipment_id":1403,"equip_type":1,"base_rarity":1,"enchant_kind":1,"craft_id":3},
            {"equipment_id":1402,"equip_type":1,"base_rarity":2,"enchant_kind":1,"craft_id":2},
            {"equipment_id":1401,"equip_type":1,"base_rarity":3,"enchant_kind":1,"craft_id":1}])");
        db().dbMEnchantCache().ImportText(R"([{"enchant_id":1,"enchant_kind":1,"enchant_type":11,"value1":3}])");
        db().dbMItemCache().ImportText(R"([{"item_id":11,"item_kind":1},{"item_id":12,"item_kind":1},
                                           {"item_id":50,"item_kind":5}])");
        // craft_time is in minutes: the 60 of recipe 1 becomes 3600 seconds when it starts. An
        // unlock_item_id of 0 means the recipe is open from the beginning, while recipe 3 waits
        // for item 50.
        db().dbMCraftCache().ImportText(R"([{"craft_id":1,"unlock_item_id":0,"craft_time":60},
                                            {"craft_id":2,"unlock_item_id":0,"craft_time":30},
                                            {"craft_id":3,"unlock_item_id":50,"craft_time":10}])");
        // Recipe 1 stores detail_no 2 before 1, yet the list test expects the equipment first, so
        // materials must be sorted by detail_no. Recipe 2 names item 12 twice and recipe 3 has no
        // rows, which are the two edge cases the tests below rely on.
        db().dbMCraftMaterialCache().ImportText(R"([
            {"craft_id":1,"detail_no":2,"item_id":11,"item_count":3},
            {"craft_id":1,"detail_no":1,"equip_id":1301,"equip_rarity":2},
            {"craft_id":2,"detail_no":1,"item_id":12,"item_count":1},
            {"craft_id":2,"detail_no":2,"item_id":12,"item_count":1}])");
    }
    void TearDown() override {
        CraftModel::ResetInstanceForTests();
        GameTablesTest::TearDown();
    }
    CraftModel& model() { return CraftModel::Instance(); }
    // Builds the list anew on each call, so counts and flags match the tables at that moment,
    // whereas a CraftInfo kept from earlier does not follow later changes. An unknown id marks the
    // test as failed but lets it run on with an empty CraftInfo.
    CraftInfo Recipe(int craftId) {
        for (const auto& c : model().GetEquipCrafts())
            if (c.m_craft.craft_id == craftId) return c;
        ADD_FAILURE() << "no recipe " << craftId;
        return {};
    }
    // Sets the held amount rather than adding to it: Items(12, 2) leaves 2 whatever was there
    // before.
    void Items(int id, int count) { db().dbTItemCache().Upsert(DBTItem(id, count)); }
    int64_t Piece(int equipId, int rarity) { return EquipmentModel::Instance().AddEquip(equipId, rarity).equipment_uid; }
    // Compares the whole message, not a part of it. An exception that is not an E passes through
    // this helper and fails the test by escaping.
    template <class E>
    static void ExpectError(std::function<void()> f, const std::string& text) {
        try {
            f();
            ADD_FAILURE() << "no error, expected " << text;
        } catch (const E& e) {
            EXPECT_EQ(std::string(e.what()), text);
        }
    }
};

TEST_F(CraftModelTest, ListUnlocksAndMaterialCounts) {
    Piece(1301, 3);
    Items(11, 5);
    auto list = model().GetEquipCrafts();
    ASSERT_EQ(list.size(), 3u);  // 1404 names a recipe that does not exist
    EXPECT_EQ(list[0].m_equip.equipment_id, 1401);
    EXPECT_EQ(list[1].m_equip.equipment_id, 1402);
    EXPECT_EQ(list[2].m_equip.equipment_id, 1403);  // locked last
    EXPECT_FALSE(list[2].isUnlocked);
    ASSERT_TRUE(list[2].unlock_item.has_value());
    EXPECT_TRUE(list[0].isUnlocked);
    EXPECT_FALSE(list[0].unlock_item.has_value());

    const auto& mats = list[0].craftMats;
    ASSERT_EQ(mats.size(), 2u);
    EXPECT_EQ(mats[0].kind(), CraftMaterialInfo::Kind::Equip);
    EXPECT_EQ(mats[0].count, 0);  // a rarity-3 piece is not a rarity-2 piece
    EXPECT_FALSE(mats[0].HasCraftable());
    EXPECT_EQ(mats[1].kind(), CraftMaterialInfo::Kind::Item);
    // This is the amount held, 5, not the 3 that the recipe asks for.
    EXPECT_EQ(mats[1].count, 5);
    EXPECT_TRUE(mats[1].HasCraftable());
    EXPECT_FALSE(list[0].HasAllMaterials());
    Piece(1301, 2);
    EXPECT_TRUE(Recipe(1).HasAllMaterials());
    // The lock and the materials are judged separately, since recipe 3 is still locked at this
    // point.
    EXPECT_TRUE(Recipe(3).HasAllMaterials());  // no materials at all

    // Holding the recipe item unlocks; a row holding none does not.
    Items(50, 0);
    EXPECT_FALSE(Recipe(3).isUnlocked);
    Items(50, 1);
    EXPECT_TRUE(Recipe(3).CanCraftable());
}

TEST_F(CraftModelTest, StartUsesUpMaterialsAndRunsTheTimer) {
    const int64_t uid = Piece(1301, 2);
    // A second, identical piece shows that the start deletes the piece whose uid was passed and
    // not just one that matches.
    const int64_t other = Piece(1301, 2);
    Items(11, 5);
    model().StartCraftEquipment({uid}, Recipe(1));
    EXPECT_FALSE(EquipmentModel::Instance().GetEquipment(uid).has_value());
    EXPECT_TRUE(EquipmentModel::Instance().GetEquipment(other).has_value());
    EXPECT_EQ(db().dbTItemCache().Find(11)->count, 2);
    auto row = *db().dbTCraftCache().Find(1);
    EXPECT_EQ(row.craftState(), DBTCraft::CraftState::Crafting);
    EXPECT_EQ(row.craft_ut, Now() + 3600);
    // The crafted mark is set on collection, not at the start.
    EXPECT_EQ(row.crafted, 0);
    EXPECT_EQ(model().CountCrafting(), 1);
    EXPECT_EQ(model().NextCraftUt(), Now() + 3600);
    EXPECT_TRUE(Recipe(1).IsCraftingNow());
    EXPECT_FALSE(Recipe(1).IsGetable());
}

TEST_F(CraftModelTest, AFailedStartChangesNothing) {
    const int64_t uid = Piece(1301, 2);
    Items(11, 2);  // one short of the 3 the recipe takes
    ExpectError<NullReferenceError>([&] { model().StartCraftEquipment({uid}, Recipe(1)); }, "t_item not found");
    // The item is still one short here, yet the error is about the piece, so pieces are checked
    // before items.
    ExpectError<NullReferenceError>([&] { model().StartCraftEquipment({uid, 424242}, Recipe(1)); }, "equip not found");
    // One piece listed twice must not pay twice, so its second mention counts as missing.
    ExpectError<NullReferenceError>([&] { model().StartCraftEquipment({uid, uid}, Recipe(1)); }, "equip not found");
    EXPECT_TRUE(EquipmentModel::Instance().GetEquipment(uid).has_value());
    EXPECT_EQ(db().dbTItemCache().Find(11)->count, 2);
    EXPECT_FALSE(db().dbTCraftCache().Find(1).has_value());

    // Two rows of one item add up: recipe 2 needs two of item 12.
    Items(12, 1);
    // Checked one by one, each row needs 1 and finds 1; only the sum of 2 shows the shortage.
    ExpectError<NullReferenceError>([&] { model().StartCraftEquipment({}, Recipe(2)); }, "t_item not found");
    EXPECT_EQ(db().dbTItemCache().Find(12)->count, 1);

    // A running recipe cannot start again, and deletes nothing.
    Items(12, 2);
    model().StartCraftEquipment({}, Recipe(2));
    // The items are filled up again so that the refusal can come only from the running craft.
    Items(12, 2);
    ExpectError<std::runtime_error>([&] { model().StartCraftEquipment({uid}, Recipe(2)); }, "can't craft");
    EXPECT_TRUE(EquipmentModel::Instance().GetEquipment(uid).has_value());
    EXPECT_EQ(db().dbTItemCache().Find(12)->count, 2);
}

TEST_F(CraftModelTest, GemPriceShrinksWithTheTimeLeft) {
    ResAPISetting s;
    s.cft = 3;
    AppModel::Instance().SetServerSetting(s);
    struct Case { int64_t left; int32_t gems; };
    // With cft at 3 the price is one gem for each full 180 seconds left, so 539 seconds cost 2 and
    // 3600 cost 20. Between 1 and 179 seconds the price is 1 instead of 0, and a time already
    // reached or passed is free.
    for (const Case& c : {Case{-5, 0}, Case{0, 0}, Case{1, 1}, Case{179, 1}, Case{180, 1}, Case{360, 2},
                          Case{539, 2}, Case{3600, 20}}) {
        SCOPED_TRACE(c.left);
        EXPECT_EQ(CraftModel::CalcGemCost(Now() + c.left), c.gems);
    }
}

TEST_F(CraftModelTest, FinishingEarlyAndCollecting) {
    ExpectError<std::runtime_error>([&] { model().CompleteCraftTime(2); }, "not crafting");
    Items(12, 2);
    model().StartCraftEquipment({}, Recipe(2));
    const int64_t end = Now() + 1800;

    SetNow(end - 1);
    ExpectError<std::runtime_error>([&] { model().CraftEquipment(Recipe(2)); }, "not crafting:" + std::to_string(end));
    model().CompleteCraftTime(2);
    // The end is moved to one second before now, which makes the craft finished without moving the
    // clock.
    EXPECT_EQ(db().dbTCraftCache().Find(2)->craft_ut, Now() - 1);
    EXPECT_TRUE(model().IsExistCrafted());
    EXPECT_EQ(model().CountCrafted(), 1);
    // A finished craft stays as it is.
    Advance(100);
    model().CompleteCraftTime(2);
    // The old end was one second before the earlier time, and 100 seconds have passed since. Had
    // the second call written the end again, this would be Now() - 1.
    EXPECT_EQ(db().dbTCraftCache().Find(2)->craft_ut, Now() - 101);

    DBTEquipment piece = model().CraftEquipment(Recipe(2));
    EXPECT_EQ(piece.equipment_id, 1402);
    EXPECT_EQ(piece.rarity, 2);  // the master's base rarity
    EXPECT_TRUE(EquipmentModel::Instance().GetEquipment(piece.equipment_uid).has_value());
    auto row = *db().dbTCraftCache().Find(2);
    EXPECT_EQ(row.craftState(), DBTCraft::CraftState::None);
    EXPECT_EQ(row.crafted, 1);
    EXPECT_FALSE(model().IsExistCrafted());
    ExpectError<std::runtime_error>([&] { model().CraftEquipment(Recipe(2)); }, "not crafting");

    // Crafted again: the recipe keeps its crafted mark while it runs.
    Items(12, 2);
    model().StartCraftEquipment({}, Recipe(2));
    EXPECT_TRUE(Recipe(2).IsCrafted());
    EXPECT_TRUE(Recipe(2).IsCraftingNow());
}

TEST_F(CraftModelTest, ACollectionThatCannotMakeThePieceLeavesTheCraftReady) {
    Items(12, 2);
    model().StartCraftEquipment({}, Recipe(2));
    // Taken before the import below, because that import removes equipment 1402 and with it the
    // entry Recipe(2) looks for.
    CraftInfo info = Recipe(2);
    Advance(1800);
    db().dbMEquipmentCache().ImportText(R"([{"equipment_id":1301,"base_rarity":1,"enchant_kind":1}])");
    EXPECT_THROW(model().CraftEquipment(info), NullReferenceError);
    // Crafting also covers a craft whose time is up but which has not been collected, so the
    // player can still collect it later.
    EXPECT_EQ(db().dbTCraftCache().Find(2)->craftState(), DBTCraft::CraftState::Crafting);
    EXPECT_EQ(db().dbTEquipmentCache().RecordCount(), 0);
}

TEST_F(CraftModelTest, RunningCraftsComeFirstAndTheBadgeFollowsTheClock) {
    Items(11, 3);
    Items(12, 2);
    Items(50, 1);
    model().StartCraftEquipment({}, Recipe(3));  // 10 minutes; no materials
    model().StartCraftEquipment({}, Recipe(2));  // 30 minutes
    const int64_t t1 = Now() + 600, t2 = Now() + 1800;
    auto list = model().GetEquipCrafts();
    // Running crafts are ordered by their end, 600 seconds before 1800, ahead of the idle recipe 1
    // that would otherwise lead the list.
    EXPECT_EQ(list[0].m_craft.craft_id, 3);
    EXPECT_EQ(list[1].m_craft.craft_id, 2);
    EXPECT_EQ(list[2].m_craft.craft_id, 1);
    EXPECT_EQ(model().NextCraftUt(), t1);
    EXPECT_EQ(model().CountCrafting(), 2);
    EXPECT_FALSE(model().IsExistCrafted());
    SetNow(t1);
    EXPECT_TRUE(model().IsExistCrafted());  // before any refresh of the counts
    // CountCrafted still gives the number from the last refresh, while IsExistCrafted compares the
    // end time with the clock.
    EXPECT_EQ(model().CountCrafted(), 0);
    model().CraftEquipment(Recipe(3));
    EXPECT_EQ(model().NextCraftUt(), t2);
    EXPECT_EQ(model().CountCrafting(), 1);
}

}  // namespace
