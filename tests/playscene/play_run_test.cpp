// Whole runs in-process, from the home screen's run start to the way back home, over the real
// home and play scenes on the virtual clock, with a fixed wall clock (29 December 2026, 09:00 in
// Tokyo) and the desktop publisher answering advertisements on the next frame. The save file,
// the stored suspended-run record and the analytics lines are read back from disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "models/app_model.h"
#include "models/user_model.h"
#include "play/chara_health.h"
#include "play/play_presenter.h"
#include "play/player_action.h"
#include "play/scene/run_flow.h"
#include "playscene/play_driver.h"

namespace fs = std::filesystem;
using playdriver::PlayWorld;
using playdriver::SaveTables;
using playdriver::WorldOptions;

namespace {

constexpr int32_t kArea = 2;  // the first area that is not the tutorial
constexpr int32_t kEquipId = 1401;
constexpr int32_t kMaterialId = 101;
// Quests of the master data the run moves: clear 30 stages (lasting), get equipment of rarity 3,
// get 300 materials.
constexpr int32_t kQuestClearStages = 203;
constexpr int32_t kQuestRarity3 = 210;
constexpr int32_t kQuestMaterials = 208;


WorldOptions Tokyo() {
    WorldOptions o;
    o.wallClockMs = playdriver::LocalMs("Asia/Tokyo", 2026, 12, 29, 9, 0);
    return o;
}

int64_t QuestCount(const SaveTables& save, int32_t questId) {
    const nlohmann::json rows = save.Find("t_quest", "quest_id", questId);
    return rows.empty() ? 0 : rows[0]["count"].get<int64_t>();
}

int64_t UserValue(const SaveTables& save, const char* field) { return save.tables.at("t_user")[0][field].get<int64_t>(); }

int CountEvents(const std::vector<nlohmann::json>& lines, const std::string& name) {
    int n = 0;
    for (const nlohmann::json& l : lines) n += l["event"] == name;
    return n;
}

RewardInfo Equipment(int32_t id, int32_t rarity) {
    RewardInfo r;
    r.equip_id = id;
    r.equip_rarity = rarity;
    return r;
}

RewardInfo Material(int32_t id, int32_t count) {
    RewardInfo r;
    r.item_id = id;
    r.item_count = count;
    return r;
}

// The run of the first test: stage 1 cleared with the doubling, stage 2 died on, continued by
// advertisement, died on again and retired. Returns the save as it was left.
SaveTables PlayTheRun(PlayWorld& w) {
    SaveTables none;
    EXPECT_TRUE(w.BootHome());
    const int64_t coinsAtHome = UserModel::Instance().GetUser().coin;
    if (!w.StartArea(kArea, AppDef::RunMode::Daily)) {
        ADD_FAILURE() << "the run did not start";
        return none;
    }
    PlayPresenter& p = PlayWorld::play();
    EXPECT_EQ(AppModel::Instance().PlayStageNo(), 1);
    EXPECT_EQ(p.stageSeed(), RunFlow::DailySeed(2026, 12, 29, kArea, 1));
    EXPECT_FALSE(w.ReadStoredQuit().isExist) << "stage 1 writes no suspended-run record";

    // Stage 1: coins, a piece of equipment of rarity 3 and three materials, then the exit.
    EXPECT_TRUE(w.DropAtPlayer(RewardInfo::CreteCoinReward(30)));
    EXPECT_TRUE(w.DropAtPlayer(Equipment(kEquipId, 3)));
    EXPECT_TRUE(w.DropAtPlayer(Material(kMaterialId, 3)));
    EXPECT_EQ(p.coin(), 30);
    EXPECT_EQ(p.rewards().size(), 2u);
    w.MovePlayerToExit();
    EXPECT_TRUE(w.WaitUntil([] { return PlayWorld::IsShown("ResultPopup"); }, 2.0));
    EXPECT_EQ(p.flow().ending(), RunFlow::Ending::StageClear);
    w.Seconds(0.5);
    w.Tap("ResultPopup", "btnAdPlay");
    EXPECT_TRUE(w.WaitStageRunning()) << "stage 2 did not start";
    EXPECT_EQ(AppModel::Instance().PlayStageNo(), 2);

    SaveTables afterClear = w.DecodeSave();
    EXPECT_EQ(UserValue(afterClear, "coin"), coinsAtHome + 60) << "the doubling pays twice";
    EXPECT_EQ(afterClear.Find("t_equipment", "equipment_id", kEquipId).size(), 1u);
    EXPECT_EQ(afterClear.Find("t_item", "item_id", kMaterialId)[0]["count"], 6);
    EXPECT_EQ(QuestCount(afterClear, kQuestClearStages), 1);
    EXPECT_EQ(QuestCount(afterClear, kQuestRarity3), 1) << "one piece of rarity 3";
    EXPECT_EQ(QuestCount(afterClear, kQuestMaterials), 6);
    EXPECT_EQ(afterClear.Find("t_area", "area_id", kArea)[0]["stage_no"], 1);
    const std::vector<nlohmann::json> lines = w.AnalyticsLines();
    EXPECT_EQ(lines.size(), 2u);
    if (lines.size() < 2) return none;
    EXPECT_EQ(lines[0]["event"], "reward_ad");
    EXPECT_EQ(lines[0]["params"]["rewardType"], 7);
    EXPECT_EQ(lines[1]["event"], "clear_stage");
    EXPECT_EQ(lines[1]["params"], (nlohmann::json{{"area", kArea}, {"stage", "2-1"}, {"mode", 0}}));

    // Stage 2: the record of its start, with the day's seed.
    const PlayWorld::StoredQuit record = w.ReadStoredQuit();
    EXPECT_TRUE(record.isExist);
    EXPECT_EQ(record.areaId, kArea);
    EXPECT_EQ(record.stageNo, 2);
    EXPECT_EQ(record.countContinue, 0);
    EXPECT_EQ(record.life, p.playerStatus().life);
    EXPECT_EQ(p.stageSeed(), RunFlow::DailySeed(2026, 12, 29, kArea, 2));

    // Coins, then a death: the continue for an advertisement.
    EXPECT_TRUE(w.DropAtPlayer(RewardInfo::CreteCoinReward(20)));
    EXPECT_TRUE(w.KillPlayer());
    EXPECT_TRUE(w.WaitUntil([] { return PlayWorld::IsShown("ContinuePopup"); }, 3.0));
    EXPECT_FALSE(w.ReadStoredQuit().isExist) << "no resumable run while the offer is open";
    w.Tap("ContinuePopup", "btnAdPlay");
    EXPECT_TRUE(w.WaitStageRunning(5.0)) << "the run did not go on after the continue";
    CharaHealth* health = PlayWorld::player().charaHealth();
    EXPECT_EQ(health->Life(), health->LifeMax());
    EXPECT_EQ(AppModel::Instance().CountContinue(), 1);
    const PlayWorld::StoredQuit again = w.ReadStoredQuit();
    EXPECT_TRUE(again.isExist);
    EXPECT_EQ(again.countContinue, 1) << "the record carries the continue";
    EXPECT_EQ(again.stageNo, 2);

    // A second death retires at once: the result without times, the loot at rate 1, home.
    EXPECT_TRUE(w.KillPlayer());
    EXPECT_TRUE(w.WaitUntil([] { return PlayWorld::IsShown("ResultPopup"); }, 3.0));
    EXPECT_FALSE(PlayWorld::IsShown("ContinuePopup"));
    EXPECT_FALSE(PlayWorld::IsShown("btnAdPlay"));
    w.Tap("ResultPopup", "btnOk");
    EXPECT_TRUE(w.WaitHome()) << "home was not reached";
    const SaveTables end = w.DecodeSave();
    EXPECT_EQ(UserValue(end, "coin"), coinsAtHome + 60 + 20) << "the stage's coins banked once";
    EXPECT_FALSE(w.ReadStoredQuit().isExist);
    const std::vector<nlohmann::json> endLines = w.AnalyticsLines();
    EXPECT_EQ(CountEvents(endLines, "clear_stage"), 1);
    EXPECT_EQ(CountEvents(endLines, "reward_ad"), 2);
    return end;
}

}  // namespace

TEST(PlayRun, StageClearedWithTheDoublingThenContinuedAndRetired) {
    playdriver::TempDir dir;
    PlayWorld::PrepareSave(dir.path(), Tokyo(), 0);
    PlayWorld w(dir.path(), Tokyo());
    const SaveTables end = PlayTheRun(w);
    EXPECT_EQ(end.version, 538972422);
    for (const std::string& name : playdriver::SaveTableNames())
        EXPECT_TRUE(end.tables.at(name).is_array()) << name;
}

TEST(PlayRun, TheSameRunTwiceLeavesTheSameTables) {
    playdriver::TempDir seed, a, b;
    PlayWorld::PrepareSave(seed.path(), Tokyo(), 0);
    for (const fs::path* d : {&a.path(), &b.path()})
        fs::copy(seed.path(), *d, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    SaveTables first, second;
    {
        PlayWorld w(a.path(), Tokyo());
        first = PlayTheRun(w);
    }
    {
        PlayWorld w(b.path(), Tokyo());
        second = PlayTheRun(w);
    }
    ASSERT_FALSE(first.tables.empty());
    for (const std::string& name : playdriver::SaveTableNames())
        EXPECT_EQ(first.tables.at(name), second.tables.at(name)) << name;
    EXPECT_EQ(first.incEquipment, second.incEquipment);
}
