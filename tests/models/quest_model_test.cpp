/*
 * Checks how QuestModel turns game events into stored quest progress and how that progress becomes
 * a reward. Each test imports its own quest master rows, fires On... events, and then reads either
 * the stored row through Row or the model's view through Info. The two can differ, because a daily
 * row from an earlier day stays stored while the view already treats it as not achieved. Enemy
 * kills and treasure opens are first gathered in counters inside the model and reach the quests
 * only when their event is fired.
 */
#include <gtest/gtest.h>

#include <string>

#include "game_tables_fixture.h"
#include "models/quest_model.h"

namespace {

using QT = DBMQuest::QuestType;
using AS = DBTQuest::AchieveState;
constexpr int Daily = 1;
constexpr int Lasting = 2;

// Builds one master record as JSON. extra is pasted in just before the closing brace, so it must
// begin with a comma, as in ",\"item_id\":11". Fields not given are left out of the record
// altogether.
std::string Quest(int id, int kind, QT type, int cond, const std::string& extra = "") {
    return "{\"quest_id\":" + std::to_string(id) + ",\"quest_kind\":" + std::to_string(kind) +
           ",\"quest_type\":" + std::to_string(static_cast<int>(type)) + ",\"cond_count\":" + std::to_string(cond) +
           extra + "}";
}

class QuestModelTest : public GameTablesTest {
protected:
    void SetUp() override {
        GameTablesTest::SetUp();
        QuestModel::ResetInstanceForTests();
        db().dbMItemCache().ImportText(R"([{"item_id":11,"item_kind":1},{"item_id":22,"item_kind":5}])");
    }
    void TearDown() override {
        QuestModel::ResetInstanceForTests();
        GameTablesTest::TearDown();
    }
    QuestModel& model() { return QuestModel::Instance(); }
    void Quests(const std::string& rows) { db().dbMQuestCache().ImportText("[" + rows + "]"); }
    std::optional<DBTQuest> Row(int id) { return db().dbTQuestCache().Find(id); }
    // Searches the list from GetQuests, so a quest the model hides gives nullopt here even when it
    // has a stored row. Each call asks the model again and therefore sees the current clock.
    std::optional<QuestInfo> Info(int id) {
        for (const auto& q : model().GetQuests())
            if (q.m_quest.quest_id == id) return q;
        return std::nullopt;
    }
};

TEST_F(QuestModelTest, DailyProgressBelongsToTheLocalDayOfItsLastProgress) {
    Quests(Quest(1, Daily, QT::ClearStage, 3) + "," + Quest(2, Lasting, QT::ClearStage, 3));
    SetNow(game_tables::LocalUt(2024, 3, 9, 22, 0, 0));
    model().OnClearStage();
    model().OnClearStage();
    // Only three hours pass, but local midnight lies between. The daily quest drops its two
    // earlier clears and restarts at 1, while the lasting quest reaches 3.
    SetNow(game_tables::LocalUt(2024, 3, 10, 1, 0, 0));
    model().OnClearStage();
    EXPECT_EQ(Row(1)->count, 1);
    EXPECT_EQ(Info(1)->achieveStateNow(), AS::None);
    EXPECT_EQ(Row(2)->count, 3);  // the lasting quest ignores days
    EXPECT_TRUE(Info(2)->CanGetReward());
    EXPECT_EQ(Row(1)->quest_ut, Now());
}

TEST_F(QuestModelTest, AnUnclaimedDailyQuestExpiresWithItsDay) {
    Quests(Quest(1, Daily, QT::StartExplore, 1, ",\"item_id\":11,\"item_count\":2"));
    model().OnStartExplore();
    EXPECT_TRUE(Info(1)->CanGetReward());
    Advance(24 * 3600);
    EXPECT_EQ(Info(1)->achieveStateNow(), AS::None);
    EXPECT_TRUE(Info(1)->IsUnachieved());
    // The claim is judged by the day as well as by the stored state: the row still says Achieved,
    // yet no item is given.
    EXPECT_FALSE(model().ObtainReward(1));
    EXPECT_FALSE(db().dbTItemCache().Find(11).has_value());
    EXPECT_EQ(Row(1)->achieveState(), AS::Achieved);  // the refused claim changed nothing
    // The next progress clears the old day's row before counting.
    model().OnStartExplore();
    EXPECT_EQ(Row(1)->count, 1);
    EXPECT_TRUE(Info(1)->CanGetReward());
}

TEST_F(QuestModelTest, NewlyAchievedDailyQuestsCountTowardCompleteDaily) {
    Quests(Quest(1, Daily, QT::KillEnemy, 5) + "," + Quest(2, Daily, QT::KillEnemy, 3) + "," +
           Quest(3, Lasting, QT::KillEnemy, 1) + "," + Quest(4, Daily, QT::KillBoss, 1) + "," +
           Quest(5, Daily, QT::ShareApp, 1) + "," + Quest(6, Daily, QT::CompleteDailyQuests, 10) + "," +
           Quest(7, Lasting, QT::CompleteDailyQuests, 10));
    model().OnKillEnemy();  // no kills: nothing stored
    EXPECT_EQ(db().dbTQuestCache().RecordCount(), 0);

    model().AddEnemyKills(2);
    model().AddEnemyKills(3);
    EXPECT_EQ(model().EnemyKills(), 5);
    // The 2 and 3 kills arrive as one progress of 5, and the counter is emptied. Daily quests 1
    // and 2 both become achieved, which adds 2 to quests 6 and 7. Quest 3 is achieved too but adds
    // nothing, because it is a lasting quest.
    model().OnKillEnemy();
    EXPECT_EQ(model().EnemyKills(), 0);
    EXPECT_EQ(Row(1)->count, 5);
    // Counts are not capped at cond_count: this quest asks for 3 and stores 5.
    EXPECT_EQ(Row(2)->count, 5);
    EXPECT_EQ(Row(3)->count, 5);
    EXPECT_EQ(Row(6)->count, 2);
    EXPECT_EQ(Row(7)->count, 2);

    // Already achieved quests count on without counting as newly achieved.
    model().AddEnemyKills(1);
    model().OnKillEnemy();
    EXPECT_EQ(Row(1)->count, 6);
    EXPECT_EQ(Row(6)->count, 2);

    // Daily quests of the other types do not feed the daily-completion quests.
    model().OnKillBoss();
    model().OnShareApp();
    EXPECT_EQ(Row(4)->achieveState(), AS::Achieved);
    EXPECT_EQ(Row(5)->achieveState(), AS::Achieved);
    EXPECT_EQ(Row(6)->count, 2);
}

TEST_F(QuestModelTest, ConditionedTypesOnlyCountMatchingQuests) {
    Quests(Quest(1, Lasting, QT::GetRarityEquipment, 2, ",\"cond_value1\":3") + "," +
           Quest(2, Lasting, QT::GetRarityEquipment, 2, ",\"cond_value1\":4") + "," +
           Quest(3, Lasting, QT::ClearRunModeArea, 1, ",\"cond_value1\":5,\"cond_value2\":1") + "," +
           Quest(4, Lasting, QT::ClearRunModeArea, 1, ",\"cond_value1\":5,\"cond_value2\":2"));
    model().OnGetRarityEquipment(3, 1);
    EXPECT_EQ(Row(1)->count, 1);
    EXPECT_FALSE(Row(2).has_value());  // a skipped quest stores no row
    // The first argument is matched with cond_value2 and the second with cond_value1. The call (2,
    // 5) therefore fits quest 4, which has values 5 and 2, but not quest 3, which has 5 and 1.
    model().OnClearRunModeArea(2, 5);
    EXPECT_FALSE(Row(3).has_value());
    EXPECT_EQ(Row(4)->achieveState(), AS::Achieved);
    // Types with no quest at all progress nothing.
    model().OnCraftEquipment();
    model().OnRunLongWays(100);
    EXPECT_EQ(db().dbTQuestCache().RecordCount(), 2);
}

TEST_F(QuestModelTest, StageCountersAndTreasureQuests) {
    Quests(Quest(1, Daily, QT::OpenTreasureBox, 2) + "," + Quest(2, Daily, QT::CompleteDailyQuests, 1));
    model().AddTreasureOpens(2);
    model().AddEnemyKills(4);
    // Clears both counters without passing them to any quest, so the 2 opens added before this do
    // not count below.
    model().ClearCountInStage();
    EXPECT_EQ(model().TreasureOpens(), 0);
    EXPECT_EQ(model().EnemyKills(), 0);
    model().AddTreasureOpens(2);
    model().OnOpenTreasureBox();
    EXPECT_EQ(model().TreasureOpens(), 0);
    EXPECT_EQ(Row(1)->achieveState(), AS::Achieved);
    EXPECT_FALSE(Row(2).has_value());  // treasure quests do not count toward daily completion
}

TEST_F(QuestModelTest, ClaimGrantsOnceAndKeepsTheCountFromBeforeTheClaim) {
    Quests(Quest(1, Lasting, QT::GetMaterial, 2, ",\"item_id\":11,\"item_count\":3") + "," +
           Quest(2, Lasting, QT::ShareApp, 1, ",\"item_id\":22,\"item_count\":1"));
    model().OnGetMaterial(2);
    EXPECT_FALSE(model().ObtainReward(2));  // no row
    EXPECT_FALSE(model().ObtainReward(9));  // no quest
    // The reward is 3 of a material, which itself counts as progress for GetMaterial quests such
    // as this one. The row still ends with the 2 from before the claim, not 5.
    ASSERT_TRUE(model().ObtainReward(1));
    EXPECT_EQ(db().dbTItemCache().Find(11)->count, 3);
    auto row = *Row(1);
    EXPECT_EQ(row.achieveState(), AS::Rewarded);
    EXPECT_EQ(row.count, 2);  // the material reward's own count is not kept in this row
    EXPECT_FALSE(Info(1)->CanGetReward());
    EXPECT_FALSE(model().ObtainReward(1));
    EXPECT_EQ(db().dbTItemCache().Find(11)->count, 3);

    // Counting goes on after the claim.
    model().OnGetMaterial(1);
    EXPECT_EQ(Row(1)->count, 3);
    EXPECT_EQ(Row(1)->achieveState(), AS::Rewarded);
}

TEST_F(QuestModelTest, RewardCountingByKind) {
    Quests(Quest(1, Lasting, QT::GetMaterial, 100) + "," + Quest(2, Lasting, QT::GetRarityEquipment, 100, ",\"cond_value1\":2"));
    // Money takes precedence: this reward also names 4 of item 11, but with vmoney set it is not
    // counted as a material.
    RewardInfo gem;
    gem.vmoney = 5;
    gem.item_id = 11;
    gem.item_count = 4;
    EXPECT_FALSE(model().CountupRewardAchieve(gem));
    // Item 22 has item_kind 5, unlike item 11 with kind 1, and does not count as a material.
    RewardInfo recipe{22, 1, 0, 0, 0, 0};
    EXPECT_FALSE(model().CountupRewardAchieve(recipe));
    EXPECT_FALSE(model().CountupRewardAchieve(RewardInfo::CreteCoinReward(50)));
    EXPECT_EQ(db().dbTQuestCache().RecordCount(), 0);

    RewardInfo material{11, 4, 0, 0, 0, 0};
    EXPECT_TRUE(model().CountupRewardAchieve(material));
    EXPECT_EQ(Row(1)->count, 4);
    // Equipment counts as one piece, and its rarity of 2 must equal the quest's cond_value1.
    RewardInfo equip{0, 0, 1301, 2, 0, 0};
    EXPECT_TRUE(model().CountupRewardAchieve(equip));
    EXPECT_EQ(Row(2)->count, 1);
}

TEST_F(QuestModelTest, HiddenQuestsCountButAreNotListed) {
    // Quests 2 and 4 are hidden by their name_key values. The rows are imported out of order, so
    // the expected 5, 1, 3 comes from the model's sorting and not from the table.
    Quests(Quest(3, Lasting, QT::ShareApp, 1) + "," +
           Quest(2, Daily, QT::ShareApp, 1, ",\"name_key\":\"m_quest_007\"") + "," +
           Quest(4, Lasting, QT::ShareApp, 1, ",\"name_key\":\"m_quest_171\"") + "," + Quest(1, Lasting, QT::ShareApp, 1) +
           "," + Quest(5, Daily, QT::ShareApp, 1));
    model().OnShareApp();
    EXPECT_TRUE(Row(2).has_value());
    EXPECT_TRUE(Row(4).has_value());
    auto list = model().GetQuests();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].m_quest.quest_id, 5);  // daily first, then lasting by id
    EXPECT_EQ(list[1].m_quest.quest_id, 1);
    EXPECT_EQ(list[2].m_quest.quest_id, 3);
    EXPECT_TRUE(list[0].t_quest.has_value());
}

}  // namespace
