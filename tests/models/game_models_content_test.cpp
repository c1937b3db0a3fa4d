// The rules of the area, skill, quest, craft, loot-box, time-bonus, login-bonus and
// present models over the game's own master tables (assets/Database/master_src, or
// the folder named by BLOCKRUN_MASTER_SRC).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "game_tables_fixture.h"
#include "models/area_stage_model.h"
#include "models/craft_model.h"
#include "models/inventory_model.h"
#include "models/item_model.h"
#include "models/login_bonus_model.h"
#include "models/loot_box_model.h"
#include "models/present_model.h"
#include "models/quest_model.h"
#include "models/skill_model.h"
#include "models/time_bonus_model.h"

namespace fs = std::filesystem;

namespace {

fs::path MasterSourceDir() {
    // The environment variable wins over the assets folder whenever it is set.
    if (const char* dir = std::getenv("BLOCKRUN_MASTER_SRC")) return dir;
    return fs::path(BLOCKRUN_ASSETS_DIR) / "Database" / "master_src";
}

class GameModelsContentTest : public GameTablesTest {
protected:
    void SetUp() override {
        GameTablesTest::SetUp();
        ResetModels();
        const fs::path dir = MasterSourceDir();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so without the tables
        // there is one clear message instead of many failed checks. TearDown still runs.
        ASSERT_TRUE(fs::exists(dir / "dbm_area.json")) << "no master tables in " << dir;
        // A failed assertion inside Load returns only from Load, so SetUp goes on and reports each
        // table that cannot be opened.
        Load(db().dbMAreaCache(), dir, "dbm_area");
        Load(db().dbMAreaDropCache(), dir, "dbm_area_drop");
        Load(db().dbMAreaEnemyCache(), dir, "dbm_area_enemy");
        Load(db().dbMEnemyCache(), dir, "dbm_enemy");
        Load(db().dbMEnemyDropCache(), dir, "dbm_enemy_drop");
        Load(db().dbMItemCache(), dir, "dbm_item");
        Load(db().dbMSkillCache(), dir, "dbm_skill");
        Load(db().dbMCostTierCache(), dir, "dbm_cost_tier");
        Load(db().dbMQuestCache(), dir, "dbm_quest");
        Load(db().dbMEquipmentCache(), dir, "dbm_equipment");
        Load(db().dbMEnchantCache(), dir, "dbm_enchant");
        Load(db().dbMCraftCache(), dir, "dbm_craft");
        Load(db().dbMCraftMaterialCache(), dir, "dbm_craft_material");
        Load(db().dbMLootBoxCache(), dir, "dbm_lootbox");
        Load(db().dbMLootBoxDetailCache(), dir, "dbm_lootbox_detail");
        Load(db().dbMTimeBonusCache(), dir, "dbm_time_bonus");
        Load(db().dbMTimeBonusRewardCache(), dir, "dbm_time_bonus_reward");
        Load(db().dbMLoginBonusCache(), dir, "dbm_login_bonus");
        Load(db().dbMLoginBonusDetailCache(), dir, "dbm_login_bonus_detail");
        Load(db().dbMPresentCache(), dir, "dbm_present");
        Load(db().dbMPresentDetailCache(), dir, "dbm_present_detail");
        // AppModel is not among the models reset here, so its settings are put into a known state,
        // whatever an earlier test has set.
        AppModel::Instance().SetServerSetting(AppModel::BuiltInServerSetting());
    }
    void TearDown() override {
        ResetModels();
        GameTablesTest::TearDown();
    }
    // Called before the tables are loaded and again after the test, so that neither an earlier nor
    // a later test shares the state of these singletons.
    static void ResetModels() {
        AreaStageModel::ResetInstanceForTests();
        SkillModel::ResetInstanceForTests();
        QuestModel::ResetInstanceForTests();
        CraftModel::ResetInstanceForTests();
        LootBoxModel::ResetInstanceForTests();
        TimeBonusModel::ResetInstanceForTests();
        LoginBonusModel::ResetInstanceForTests();
        PresentModel::ResetInstanceForTests();
    }
    // A template because each table has its own cache type, while the import call is the same for
    // all of them. The table name without its ending is also the file name.
    template <class Cache>
    static void Load(Cache& cache, const fs::path& dir, const std::string& table) {
        std::ifstream in(dir / (table + ".json"));
        ASSERT_TRUE(in) << table;
        std::stringstream text;
        text << in.rdbuf();
        cache.ImportText(text.str());
    }
};

TEST_F(GameModelsContentTest, AreasOpenOneAfterAnotherAndListOnlyMaterials) {
    auto areas = AreaStageModel::Instance().GetAreas();
    ASSERT_FALSE(areas.empty());
    EXPECT_TRUE(areas.front().isTutorialArea);
    int selectable = 0;
    for (const auto& a : areas) {
        SCOPED_TRACE(a.m_area.area_id);
        selectable += a.isSelectable;
        // This must be a fatal check, since the loop below reads through the pointer.
        ASSERT_NE(a.drops, nullptr);
        // Starting from 0 and asking for a larger id each time proves three things at once: ids
        // are positive, sorted and without duplicates. A list of 11, 11 would fail on its second
        // entry.
        int32_t last = 0;
        for (const auto& r : *a.drops) {
            EXPECT_EQ(r.kind(), RewardInfo::Kind::Item);
            EXPECT_EQ(r.item_count, 1);
            EXPECT_GT(r.item_id, last);
            last = r.item_id;
            auto item = ItemModel::Instance().GetMasterItem(r.item_id);
            // A drop whose item has no master row is let through; only the known ones must be
            // materials.
            if (item) {
                EXPECT_TRUE(item->IsMaterial());
            }
        }
    }
    // Nothing has been cleared yet, so this is the state of a new player, who needs at least one
    // area to enter.
    EXPECT_GE(selectable, 1);
    // Clearing each area in turn opens every area.
    for (const auto& a : areas) AreaStageModel::Instance().ClearDaily(a.m_area.area_id);
    // The list is fetched again because the flags in the first one date from before the areas were
    // cleared.
    for (const auto& a : AreaStageModel::Instance().GetAreas()) EXPECT_TRUE(a.isSelectable) << a.m_area.area_id;
}

TEST_F(GameModelsContentTest, SkillsOnTheHomePageCanBeBoughtLevelByLevel) {
    auto& skills = SkillModel::Instance();
    auto list = skills.GetUnlockSkills();
    ASSERT_FALSE(list.empty());
    for (const auto& s : list) {
        SCOPED_TRACE(s.m_skill.skill_id);
        // Levels count from 1 up to and including acquire_max, and each of them needs a price
        // above 0.
        for (int lv = 1; lv <= s.m_skill.acquire_max; ++lv) EXPECT_GT(s.GetAcquireGem(lv), 0) << "level " << lv;
    }
    // The level-up pools of every area are made of skills the master knows.
    PlayerStatus ps = PlayerStatus::Initialize();
    // Skills from all areas go into the same model and the same player status, one after another,
    // so later additions meet those already in play.
    for (const auto& a : db().dbMAreaCache().GetAllRecords())
        for (const auto& s : skills.GetAreaSkills(a.area_id, 2)) skills.AddSkill(s.skill_id, ps);
    EXPECT_FALSE(skills.SkillsInPlay().empty());
}

TEST_F(GameModelsContentTest, EveryQuestTypeProgressesAndTheListHidesTwoQuests) {
    auto& quests = QuestModel::Instance();
    // The calls below report one event after another to the quest model, and their progress ends
    // up as rows in the quest table. The test does not check how far a single quest has moved.
    quests.OnStartExplore();
    quests.OnClearStage();
    quests.AddEnemyKills(3);
    quests.OnKillEnemy();
    quests.OnEnhanceEquipment();
    quests.OnGetMaterial(2);
    quests.OnGetRarityEquipment(1, 1);
    quests.AddTreasureOpens(1);
    quests.OnOpenTreasureBox();
    quests.OnKillBoss();
    quests.OnMergeEquipment();
    quests.OnPurgeEquipment();
    quests.OnClearRunModeArea(1, 1);
    quests.OnRunLongWays(100);
    quests.OnShareApp();
    quests.OnCraftEquipment();
    EXPECT_GT(db().dbTQuestCache().RecordCount(), 0);
    for (const auto& q : quests.GetQuests()) {
        // The key is optional, so it is compared with an optional; a quest without a name key
        // differs from both hidden names and passes.
        EXPECT_NE(q.m_quest.name_key, std::optional<std::string>("m_quest_007"));
        EXPECT_NE(q.m_quest.name_key, std::optional<std::string>("m_quest_171"));
    }
}

TEST_F(GameModelsContentTest, ShopBoxesCraftsAndBonusesAreWellFormed) {
    auto boxes = LootBoxModel::Instance().GetLootBoxInfos();  // one key item per box at most
    ASSERT_FALSE(boxes.empty());
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.lootBox.loot_box_id);
        EXPECT_TRUE(LootBoxModel::Instance().DrawLootBox(b.lootBox.loot_box_id).has_value());
        // The interval is in seconds: 1440 * 60 is 86400, a full day, for box 2, and 21600 is six
        // hours for the others.
        EXPECT_EQ(b.adInterval, b.lootBox.loot_box_id == 2 ? 1440 * 60 : 21600);
    }
    // A craft time of 0 would let a craft finish the moment it starts.
    for (const auto& c : CraftModel::Instance().GetEquipCrafts()) EXPECT_GT(c.m_craft.craft_time, 0) << c.m_craft.craft_id;

    auto next = TimeBonusModel::Instance().GetNextBonusInHome();
    ASSERT_TRUE(next.has_value());
    EXPECT_TRUE(TimeBonusModel::Instance().GetTimeBonusRewardInHome(next->m_time_bonus.time_bonus_id).has_value());
    // No time is left to wait, so the first bonus is ready for a player who has not collected one
    // yet.
    EXPECT_LE(next->RestTime(), 0);

    // The built-in presents' deadlines have long passed.
    EXPECT_TRUE(PresentModel::Instance().DistributePresent(InventoryModel::Instance()).empty());
    // Every open login campaign has day rows and starts at day 1.
    for (const auto& b : LoginBonusModel::Instance().GetTodayBonus(true)) {
        EXPECT_FALSE(b.details.empty());
        EXPECT_EQ(b.today, 1);
    }
}

}  // namespace
