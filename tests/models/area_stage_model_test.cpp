/*
 * Tests AreaStageModel on small master tables: which areas can be chosen, how a clear changes the
 * stored row of an area, and which materials each area lists. The master tables say which areas
 * exist and what opens them, while progress lives in the dbTArea rows, which the tests write
 * through the model or put in directly. The last test asks EnemyModel about the same enemy and
 * drop tables.
 */
#include <gtest/gtest.h>

#include "game_tables_fixture.h"
#include "models/area_stage_model.h"
#include "models/enemy_model.h"

namespace {

class AreaStageModelTest : public GameTablesTest {
protected:
    void SetUp() override {
        GameTablesTest::SetUp();
        // The model keeps its material lists from call to call, so an instance left by another
        // test could answer from that test's tables.
        AreaStageModel::ResetInstanceForTests();
        // Area 1 is open from the start, 2 needs 1 cleared, 3 needs 2 cleared.
        db().dbMAreaCache().ImportText(R"([
            {"area_id":1,"unlock_area":0,"stage_max":3},
            {"area_id":2,"unlock_area":1,"stage_max":5},
            {"area_id":3,"unlock_area":2,"stage_max":5}])");
        // 10, 11, 12 materials; 20 a cure; 99 has no master record.
        db().dbMItemCache().ImportText(R"([
            {"item_id":10,"item_kind":1},{"item_id":11,"item_kind":1},
            {"item_id":12,"item_kind":1},{"item_id":20,"item_kind":2}])");
        // Row 5 names both vmoney and item 11. It counts as a gem reward, so 11 must not turn up
        // among the materials.
        db().dbMAreaDropCache().ImportText(R"([
            {"area_id":1,"detail_no":1,"drop_rate":5,"item_id":12,"item_count":4},
            {"area_id":1,"detail_no":2,"drop_rate":5,"item_id":20,"item_count":1},
            {"area_id":1,"detail_no":3,"drop_rate":5,"coin":30},
            {"area_id":1,"detail_no":4,"drop_rate":5,"equip_id":1301},
            {"area_id":1,"detail_no":5,"drop_rate":5,"vmoney":3,"item_id":11}])");
        db().dbMAreaEnemyCache().ImportText(R"([
            {"area_id":1,"enemy_id":100,"enemy_rate":1},
            {"area_id":2,"enemy_id":100,"enemy_rate":1}])");
        db().dbMEnemyDropCache().ImportText(R"([
            {"enemy_id":100,"detail_no":1,"lv":0,"item_id":12,"item_count":9},
            {"enemy_id":100,"detail_no":2,"lv":5,"item_id":10,"item_count":2},
            {"enemy_id":100,"detail_no":3,"lv":8,"item_id":99,"item_count":2}])");
    }
    void TearDown() override {
        AreaStageModel::ResetInstanceForTests();
        GameTablesTest::TearDown();
    }
    AreaStageModel& model() { return AreaStageModel::Instance(); }
    std::optional<DBTArea> Row(int32_t id) { return db().dbTAreaCache().Find(id); }
    // Gives both times fixed marks, 77 and 88, so that a writer which touches them is noticed.
    static DBTArea MakeRow(int32_t id, DBTArea::ClearState state, int32_t stage = 0) {
        DBTArea r;
        r.area_id = id;
        r.state = static_cast<int32_t>(state);
        r.stage_no = stage;
        r.last_ut = 77;
        r.shuffle_ut = 88;
        return r;
    }
};

TEST_F(AreaStageModelTest, AreaUnlockFollowsTheClearOfTheNamedArea) {
    auto areas = model().GetAreas();
    ASSERT_EQ(areas.size(), 3u);
    EXPECT_EQ(areas[0].m_area.area_id, 1);
    EXPECT_TRUE(areas[0].isSelectable);
    EXPECT_TRUE(areas[0].isTutorialArea);
    EXPECT_FALSE(areas[0].t_area.has_value());
    EXPECT_FALSE(areas[1].isSelectable);
    EXPECT_FALSE(areas[1].isTutorialArea);

    // A row that was only started (state None) does not open the next area.
    model().StartArea(1);
    EXPECT_FALSE(model().GetAreas()[1].isSelectable);

    model().ClearDaily(1);
    areas = model().GetAreas();
    EXPECT_TRUE(areas[0].IsCleared());
    EXPECT_TRUE(areas[1].isSelectable);
    // Each clear opens only the area that names it: area 3 waits for 2, not for 1.
    EXPECT_FALSE(areas[2].isSelectable);

    // A shuffle clear also counts as cleared.
    db().dbTAreaCache().Upsert(MakeRow(2, DBTArea::ClearState::ClearedSuffle));
    EXPECT_TRUE(model().GetAreas()[2].isSelectable);
}

TEST_F(AreaStageModelTest, ClearStateTransitions) {
    using S = DBTArea::ClearState;
    // A daily clear raises None to ClearedDaily and sets the stage to the area's stage_max, here
    // 5. A shuffle clear counts only on top of a daily one and leaves the stage as it was. The
    // state does not go back: a daily clear after a shuffle clear keeps ClearedSuffle. On an area
    // without a row, a shuffle clear still creates one, with state None and stage 0.
    struct Case {
        const char* name;
        std::optional<S> before;  // no row when empty
        void (AreaStageModel::*op)(int32_t);
        S after;
        int32_t stageAfter;
    };
    const Case cases[] = {
        {"daily on no row", std::nullopt, &AreaStageModel::ClearDaily, S::ClearedDaily, 5},
        {"shuffle on no row", std::nullopt, &AreaStageModel::ClearShuffle, S::None, 0},
        {"daily on None", S::None, &AreaStageModel::ClearDaily, S::ClearedDaily, 5},
        {"shuffle on None", S::None, &AreaStageModel::ClearShuffle, S::None, 2},
        {"shuffle on daily", S::ClearedDaily, &AreaStageModel::ClearShuffle, S::ClearedSuffle, 2},
        {"daily on daily", S::ClearedDaily, &AreaStageModel::ClearDaily, S::ClearedDaily, 5},
        {"daily on shuffle", S::ClearedSuffle, &AreaStageModel::ClearDaily, S::ClearedSuffle, 5},
        {"shuffle on shuffle", S::ClearedSuffle, &AreaStageModel::ClearShuffle, S::ClearedSuffle, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the row of the case before would still be there for the cases that need
        // none.
        db().dbTAreaCache().Drop();
        if (c.before) db().dbTAreaCache().Upsert(MakeRow(2, *c.before, 2));
        (model().*c.op)(2);
        auto row = Row(2);
        ASSERT_TRUE(row.has_value());
        EXPECT_EQ(row->clearState(), c.after);
        EXPECT_EQ(row->stage_no, c.stageAfter);
        // Only a row that existed before has times to keep; a clear must not change them.
        if (c.before) {
            EXPECT_EQ(row->last_ut, 77);
            EXPECT_EQ(row->shuffle_ut, 88);
        }
    }
}

TEST_F(AreaStageModelTest, StageAndStartStamps) {
    model().ClearStage(2, 3);
    // A lower stage than the one reached is ignored, so the 3 stays; only the later 4 raises it.
    model().ClearStage(2, 1);
    EXPECT_EQ(Row(2)->stage_no, 3);
    model().ClearStage(2, 4);
    EXPECT_EQ(Row(2)->stage_no, 4);
    // ClearStage created this row without a time. StartArea below sets the time and leaves the
    // stage alone.
    EXPECT_EQ(Row(2)->last_ut, 0);

    model().StartArea(2);
    EXPECT_EQ(Row(2)->last_ut, Now());
    EXPECT_EQ(Row(2)->stage_no, 4);
}

TEST_F(AreaStageModelTest, WritersIgnoreAreasTheMasterLacks) {
    model().StartArea(42);
    model().ClearStage(42, 2);
    model().ClearDaily(42);
    model().ClearShuffle(42);
    // For an area in the master, each of these writers creates a missing row, so without the
    // master check area 42 would now have one.
    EXPECT_EQ(db().dbTAreaCache().RecordCount(), 0);
}

TEST_F(AreaStageModelTest, MaterialListsHoldEachMaterialOnceWithCountOne) {
    auto areas = model().GetAreas();
    ASSERT_TRUE(areas[0].ExistDrops());
    // Area 1: area drop 12 (also an enemy drop), enemy drops 10 and 99 at any level;
    // the cure 20, coins, equipment and the gem reward are left out.
    const auto& drops1 = *areas[0].drops;
    ASSERT_EQ(drops1.size(), 3u);
    EXPECT_EQ(drops1[0].item_id, 10);
    EXPECT_EQ(drops1[1].item_id, 12);
    EXPECT_EQ(drops1[2].item_id, 99);
    for (const auto& r : drops1) {
        // The tables give 4 and 9 for item 12. The list tells what can be found, not how much, so
        // duplicates merge and the count is 1. Item 99 stays listed although it has no master
        // record.
        EXPECT_EQ(r.item_count, 1);
        EXPECT_EQ(r.kind(), RewardInfo::Kind::Item);
    }
    // Area 2 only has the enemy's drops; area 3 has nothing.
    ASSERT_TRUE(areas[1].ExistDrops());
    EXPECT_EQ(areas[1].drops->size(), 3u);
    // An area without drops gets an empty list, not a null pointer.
    ASSERT_NE(areas[2].drops, nullptr);
    EXPECT_FALSE(areas[2].ExistDrops());

    // The lists are the model's own: the same storage on every call.
    EXPECT_EQ(model().GetAreas()[0].drops, areas[0].drops);
}

TEST_F(AreaStageModelTest, ClassLevelAreaTests) {
    EXPECT_TRUE(AreaStageModel::IsTutorialArea(1));
    EXPECT_FALSE(AreaStageModel::IsTutorialArea(2));
    // 9 and 10 lie on either side of the limit. Neither is in the master table, so the answer
    // rests on the number alone.
    EXPECT_FALSE(AreaStageModel::IsEnemyLvUpArea(9));
    EXPECT_TRUE(AreaStageModel::IsEnemyLvUpArea(10));
}

TEST_F(AreaStageModelTest, EnemyLookups) {
    auto& em = EnemyModel::Instance();
    // No rows give an empty optional, not an empty list.
    EXPECT_FALSE(em.GetMasterAreaEnemies(3).has_value());
    ASSERT_TRUE(em.GetMasterAreaEnemies(1).has_value());
    EXPECT_EQ(em.GetMasterAreaEnemies(1)->size(), 1u);
    EXPECT_FALSE(em.GetMasterEnemy(100).has_value());
    // Level 0 gives the drops of every level. Level 5 leaves out the row with lv 8, and level 1
    // the rows with 5 and 8.
    EXPECT_EQ(em.GetMasterEnemyDrop(100, 0)->size(), 3u);
    EXPECT_EQ(em.GetMasterEnemyDrop(100, 5)->size(), 2u);
    EXPECT_EQ(em.GetMasterEnemyDrop(100, 1)->size(), 1u);
    EXPECT_FALSE(em.GetMasterEnemyDrop(7, 0).has_value());
}

}  // namespace
