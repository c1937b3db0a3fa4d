/*
 * Checks which presents PresentModel hands out from the server settings and what it stores for
 * them. The fixture fills the item, present and detail tables, fixes the clock and puts the offers
 * into AppModel. The model then adds the contents through the InventoryModel it is given and
 * stores a receipt row, which keeps a present from being distributed twice. The singletons are
 * reset before and after each test, so no state carries over.
 */
#include <gtest/gtest.h>

#include "game_tables_fixture.h"
#include "models/inventory_model.h"
#include "models/present_model.h"
#include "models/null_reference_error.h"
#include "models/quest_model.h"

namespace {

class PresentModelTest : public GameTablesTest {
protected:
    void SetUp() override {
        GameTablesTest::SetUp();
        PresentModel::ResetInstanceForTests();
        QuestModel::ResetInstanceForTests();
        SetNow(game_tables::LocalUt(2024, 3, 10, 12, 0, 0));
        db().dbMItemCache().ImportText(R"([{"item_id":11,"item_kind":1}])");
        db().dbMPresentCache().ImportText(R"([
            {"present_id":1,"present_kind":1},{"present_id":2,"present_kind":1},
            {"present_id":3,"present_kind":0},{"present_id":4,"present_kind":1},
            {"present_id":5,"present_kind":1},{"present_id":6,"present_kind":1}])");
        // Each present uses its own decimal places, so the held total shows which ones were given:
        // 321 is 300 from present 2 plus 20 and 1 from present 1. Present 1 has its rows in
        // reverse detail_no order to test the sorting.
        db().dbMPresentDetailCache().ImportText(R"([
            {"present_id":1,"detail_no":2,"item_id":11,"item_count":20},
            {"present_id":1,"detail_no":1,"item_id":11,"item_count":1},
            {"present_id":2,"detail_no":1,"item_id":11,"item_count":300},
            {"present_id":3,"detail_no":1,"item_id":11,"item_count":4000},
            {"present_id":5,"detail_no":1,"item_id":11,"item_count":50000},
            {"present_id":6,"detail_no":1,"item_id":11,"item_count":600000}])");
        ResAPISetting s;
        s.pre = std::vector<DistributingPresent>{
            {"2024/03/10 12:00:00", 2},   // deadline exactly now: still given
            {"2024/03/10 11:59:59", 5},   // a second past: skipped
            {"2024/03/20 00:00:00", 1},
            {"2024/03/20 00:00:00", 3},   // not a distributing present
            {"2024/03/20 00:00:00", 9},   // no master record
            {"2024/03/20 00:00:00", 4},   // no content rows
            {"2024-03-20 00:00:00", 6}};  // not in the required form
        AppModel::Instance().SetServerSetting(s);
    }
    void TearDown() override {
        PresentModel::ResetInstanceForTests();
        QuestModel::ResetInstanceForTests();
        GameTablesTest::TearDown();
    }
    PresentModel& model() { return PresentModel::Instance(); }
    int Held() {
        auto r = db().dbTItemCache().Find(11);
        return r ? r->count : 0;
    }
};

TEST_F(PresentModelTest, DuePresentsAreGivenOnceInTheSettingsOrder) {
    auto granted = model().DistributePresent(InventoryModel::Instance());
    ASSERT_EQ(granted.size(), 3u);
    EXPECT_EQ(granted[0].present.present_id, 2);
    EXPECT_EQ(granted[1].present.present_id, 1);
    ASSERT_EQ(granted[1].details.size(), 2u);
    EXPECT_EQ(granted[1].details[0].detail_no, 1);
    EXPECT_EQ(granted[2].present.present_id, 4);
    EXPECT_TRUE(granted[2].details.empty());
    EXPECT_EQ(Held(), 321);
    EXPECT_EQ(db().dbTPresentCache().Find(2)->last_ut, Now());
    EXPECT_TRUE(db().dbTPresentCache().Find(1).has_value());
    // 3, 5, 6 and 9 were skipped. 4 was reported but left no receipt, so nothing holds it back
    // later.
    for (int id : {3, 4, 5, 6, 9}) EXPECT_FALSE(db().dbTPresentCache().Find(id).has_value()) << id;

    // The next day: only the present without content comes again.
    Advance(86400);
    granted = model().DistributePresent(InventoryModel::Instance());
    // Present 1 is on offer until 2024/03/20, so only its receipt stops it here. Present 2 is past
    // its deadline as well.
    ASSERT_EQ(granted.size(), 1u);
    EXPECT_EQ(granted[0].present.present_id, 4);
    EXPECT_EQ(Held(), 321);
}

TEST_F(PresentModelTest, NothingOnOfferGivesNothing) {
    // Dropping the AppModel instance discards the offers from SetUp, while the master tables stay
    // filled.
    AppModel::ResetInstanceForTests();
    EXPECT_TRUE(model().DistributePresent(InventoryModel::Instance()).empty());
    EXPECT_EQ(Held(), 0);
}

TEST_F(PresentModelTest, GiftWithoutAMapUsesTheStoredReceipt) {
    DBTPresent old(1);
    old.last_ut = 5;
    db().dbTPresentCache().Upsert(old);
    // An existing receipt does not block a direct gift. Its last_ut moves from 5 to now in the
    // same row, so the record count stays 1.
    auto rows = model().GiftPresent(InventoryModel::Instance(), 1, nullptr);
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_EQ(db().dbTPresentCache().Find(1)->last_ut, Now());
    EXPECT_EQ(db().dbTPresentCache().RecordCount(), 1);
}

TEST_F(PresentModelTest, ADistributionThatFailsPartWayLeavesNothingBehind) {
    // Present 1 also holds equipment without a master record; present 2 comes before it.
    db().dbMPresentDetailCache().ImportText(R"([
        {"present_id":1,"detail_no":1,"item_id":11,"item_count":1},
        {"present_id":1,"detail_no":2,"equip_id":9999,"equip_rarity":1},
        {"present_id":2,"detail_no":1,"item_id":11,"item_count":300}])");
    // Present 2 is first in the settings, so its 300 items come before the equipment of present 1
    // that throws. The zeros below show that the whole distribution is undone, not just the
    // failing present.
    EXPECT_THROW(model().DistributePresent(InventoryModel::Instance()), NullReferenceError);
    EXPECT_EQ(Held(), 0);
    EXPECT_EQ(db().dbTPresentCache().RecordCount(), 0);
    EXPECT_EQ(db().dbTEquipmentCache().RecordCount(), 0);
    EXPECT_THROW(model().GiftPresent(InventoryModel::Instance(), 1, nullptr), NullReferenceError);
    EXPECT_EQ(Held(), 0);
    EXPECT_EQ(db().dbTPresentCache().RecordCount(), 0);
}

}  // namespace
