// Checks the shipped master tables as the game reads them: packed by the build,
// loaded through the data store model with the application key. Every table
// must load, every reference between tables must resolve, every text key must
// have its text in every language and every icon its sprite, and the few rules
// the game relies on without checking must hold. Each check lists all the rows
// it finds wrong, so one run shows the whole repair list.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "datastore/db_model.h"

namespace fs = std::filesystem;

namespace {

// Loads the packed master tables into one DBModel shared by the whole suite, then walks their rows
// and tests them against each other and against the JSON files under kAssets. SetUp stops a test
// before its body when that load failed, so the test bodies can use db() freely. A test keeps its
// own Problems list, hands it one condition after another through Require, and turns it into a
// single failure with its last EXPECT_TRUE. Has and CheckReward carry the lookups that many tables
// share, while ReadJson supplies the language files and sprite decks for the last two tests. The
// tests read the store without depending on one another's results, so their order does not matter.
const fs::path kAssets = BLOCKRUN_ASSETS_DIR;

// Collects what is wrong; the test fails once with the whole list.
class Problems {
public:
    // Entries keep the order in which they were found and duplicates are not merged, so a row that
    // breaks two rules gives two lines.
    void Add(const std::string& what) { m_List.push_back(what); }
    // The message is an ordinary argument, so it is built even when ok is true. Whatever it
    // dereferences must therefore be valid in both cases; callers holding an optional key test it
    // before they get here.
    void Require(bool ok, const std::string& what) {
        if (!ok) Add(what);
    }
    bool Empty() const { return m_List.empty(); }
    // Two entries a and b give "2 problem(s):" followed by "  - a" and "  - b" on lines of their
    // own. The tests stream this into EXPECT_TRUE, which evaluates it only on failure.
    std::string Text() const {
        std::ostringstream out;
        out << m_List.size() << " problem(s):";
        for (const auto& p : m_List) out << "\n  - " << p;
        return out.str();
    }

private:
    std::vector<std::string> m_List;
};

std::string Str(int v) { return std::to_string(v); }

// The store loaded once for every check.
class MasterContent : public ::testing::Test {
protected:
    // GoogleTest calls this once before the first test of the suite, so the load is paid for once.
    // An exception is kept as text here and reported by SetUp, which makes each test fail with the
    // reason.
    static void SetUpTestSuite() {
        s_DB = new DBModel();
        try {
            // Runs the master load to its end in this one call; no test could look up a row before
            // that.
            s_DB->StepMasterLoadingToEnd();
        } catch (const std::exception& ex) {
            s_LoadError = ex.what();
        }
    }
    // Clearing the pointer after the delete leaves no dangling address in the static, and a later
    // SetUpTestSuite starts again from a fresh model.
    static void TearDownTestSuite() {
        delete s_DB;
        s_DB = nullptr;
    }
    // A fatal failure here makes GoogleTest skip the test body. The two checks differ: the first
    // shows the text of a caught exception, the second catches a load that returned without
    // throwing but did not leave the masters marked as loaded.
    void SetUp() override {
        ASSERT_TRUE(s_LoadError.empty()) << "the master load stopped: " << s_LoadError;
        ASSERT_TRUE(s_DB->IsLoadMasters());
    }

    // Dereferences without a null check, which holds because test bodies run between
    // SetUpTestSuite and TearDownTestSuite. The reference is not const, so a change made to the
    // model by one test would be seen by the tests after it.
    static DBModel& db() { return *s_DB; }

    // Inline statics are defined right here in the class, so no separate definition is needed. The
    // fixture owns the model through this raw pointer and frees it in TearDownTestSuite.
    static inline DBModel* s_DB = nullptr;
    static inline std::string s_LoadError;
};

// Reference checks --------------------------------------------------------------------

template <class Cache, class Key>
bool Has(const Cache& cache, const Key& key) {
    // IsMaster() comes first, so HasRecord() is not asked of a table that was not imported.
    // References into such a table are then reported as missing rows.
    return cache.IsMaster() && cache.HasRecord(key);
}

// A reward row of any table: something is granted, and what it names exists.
// `rarityMustBeExact`: the row names one exact rarity (a craft material), so a
// negative "base rarity" is not allowed.
void CheckReward(Problems& p, DBModel& db, const std::string& where, const RewardInfo& r,
                 bool rarityMustBeExact = false) {
    // An id of 0 or below means that part of the reward is unused and is skipped further down, so
    // a row with nothing filled in would pass the other checks. This line is what catches it.
    p.Require(r.kind() != RewardInfo::Kind::None, where + ": grants nothing");
    // Item and equipment are tested independently rather than as alternatives, so a row that fills
    // in both has both verified. The count matters only once an item is named.
    if (r.item_id > 0) {
        p.Require(Has(db.dbMItemCache(), r.item_id), where + ": item " + Str(r.item_id) + " does not exist");
        p.Require(r.item_count > 0, where + ": item " + Str(r.item_id) + " with count " + Str(r.item_count));
    }
    if (r.equip_id > 0) {
        p.Require(Has(db.dbMEquipmentCache(), r.equip_id),
                  where + ": equipment " + Str(r.equip_id) + " does not exist");
        // A negative rarity means the equipment's base rarity, which a row that
        // asks for one exact rarity cannot use.
        const bool rarityOk = r.equip_rarity <= 5 && (rarityMustBeExact ? r.equip_rarity >= 0 : true);
        // With rarity -1 an ordinary drop passes, because -1 <= 5 and the lower bound is not
        // applied, while a craft material fails. Rarity 6 fails for both, and 0 passes for both.
        p.Require(rarityOk, where + ": equipment rarity " + Str(r.equip_rarity) + " outside the rarities");
    }
    // Zero is fine here, since it just means the reward has no coins or gems; a row that grants
    // nothing at all was already reported by the first check.
    p.Require(r.coin >= 0 && r.vmoney >= 0, where + ": negative coins or gems");
}

}  // namespace

TEST_F(MasterContent, EveryTableLoadsWithRows) {
    // One line of the list below. The values are read while the vector is built, so the loop
    // afterwards works on plain data and does not touch the caches again.
    struct Table {
        const char* name;
        bool imported;
        int rows;
    };
    DBModel& d = db();
    // The name is used for messages and for the purchase table's exemption; it does not select the
    // cache. The three cells of a line must therefore be kept in step by hand when a table is
    // added.
    const std::vector<Table> tables = {
        {"dbm_quest", d.dbMQuestCache().IsMaster(), d.dbMQuestCache().RecordCount()},
        {"dbm_login_bonus", d.dbMLoginBonusCache().IsMaster(), d.dbMLoginBonusCache().RecordCount()},
        {"dbm_login_bonus_detail", d.dbMLoginBonusDetailCache().IsMaster(), d.dbMLoginBonusDetailCache().RecordCount()},
        {"dbm_equipment", d.dbMEquipmentCache().IsMaster(), d.dbMEquipmentCache().RecordCount()},
        {"dbm_equip_cost", d.dbMEquipCostCache().IsMaster(), d.dbMEquipCostCache().RecordCount()},
        {"dbm_enchant", d.dbMEnchantCache().IsMaster(), d.dbMEnchantCache().RecordCount()},
        {"dbm_item", d.dbMItemCache().IsMaster(), d.dbMItemCache().RecordCount()},
        {"dbm_material", d.dbMMaterialCache().IsMaster(), d.dbMMaterialCache().RecordCount()},
        {"dbm_area", d.dbMAreaCache().IsMaster(), d.dbMAreaCache().RecordCount()},
        {"dbm_area_enemy", d.dbMAreaEnemyCache().IsMaster(), d.dbMAreaEnemyCache().RecordCount()},
        {"dbm_area_drop", d.dbMAreaDropCache().IsMaster(), d.dbMAreaDropCache().RecordCount()},
        {"dbm_enemy", d.dbMEnemyCache().IsMaster(), d.dbMEnemyCache().RecordCount()},
        {"dbm_enemy_drop", d.dbMEnemyDropCache().IsMaster(), d.dbMEnemyDropCache().RecordCount()},
        {"dbm_skill", d.dbMSkillCache().IsMaster(), d.dbMSkillCache().RecordCount()},
        {"dbm_time_bonus", d.dbMTimeBonusCache().IsMaster(), d.dbMTimeBonusCache().RecordCount()},
        {"dbm_time_bonus_reward", d.dbMTimeBonusRewardCache().IsMaster(), d.dbMTimeBonusRewardCache().RecordCount()},
        {"dbm_lootbox", d.dbMLootBoxCache().IsMaster(), d.dbMLootBoxCache().RecordCount()},
        {"dbm_lootbox_detail", d.dbMLootBoxDetailCache().IsMaster(), d.dbMLootBoxDetailCache().RecordCount()},
        {"dbm_player_lv", d.dbMPlayerLvCache().IsMaster(), d.dbMPlayerLvCache().RecordCount()},
        {"dbm_purchase_item", d.dbMPurchaseItemCache().IsMaster(), d.dbMPurchaseItemCache().RecordCount()},
        {"dbm_present", d.dbMPresentCache().IsMaster(), d.dbMPresentCache().RecordCount()},
        {"dbm_present_detail", d.dbMPresentDetailCache().IsMaster(), d.dbMPresentDetailCache().RecordCount()},
        {"dbm_craft", d.dbMCraftCache().IsMaster(), d.dbMCraftCache().RecordCount()},
        {"dbm_craft_material", d.dbMCraftMaterialCache().IsMaster(), d.dbMCraftMaterialCache().RecordCount()},
        {"dbm_cost_tier", d.dbMCostTierCache().IsMaster(), d.dbMCostTierCache().RecordCount()},
    };
    // Guards the list itself: adding or dropping a line without changing this number stops the
    // test, so a table cannot quietly fall out of the check.
    ASSERT_EQ(tables.size(), 25u);
    Problems p;
    for (const Table& t : tables) {
        // Import and row count are judged separately. A table with no resource and no rows gives
        // two entries, while one that was imported but is empty gives just the second.
        p.Require(t.imported, std::string(t.name) + ": no packed resource was found");
        // Nothing is sold, so the purchase table may be empty.
        if (std::string(t.name) != "dbm_purchase_item") p.Require(t.rows > 0, std::string(t.name) + ": no rows");
    }
    EXPECT_TRUE(p.Empty()) << p.Text();
}

// Follows the links from child rows to their parents. The opposite direction, whether an area has
// the rows it needs to be played, is the subject of the next test.
TEST_F(MasterContent, AreasEnemiesAndDropsReferToWhatExists) {
    DBModel& d = db();
    Problems p;
    for (const DBMArea& a : d.dbMAreaCache().GetAllRecords()) {
        const std::string where = "area " + Str(a.area_id);
        // Zero stands for no unlocking area and is skipped. The test is != 0 rather than > 0, so a
        // negative id is looked up as well instead of passing as unset.
        if (a.unlock_area != 0)
            p.Require(Has(d.dbMAreaCache(), a.unlock_area), where + ": unlock_area " + Str(a.unlock_area) + " does not exist");
    }
    for (const DBMAreaEnemy& e : d.dbMAreaEnemyCache().GetAllRecords()) {
        const std::string where = "area enemy (" + Str(e.area_id) + ", " + Str(e.enemy_id) + ")";
        p.Require(Has(d.dbMAreaCache(), e.area_id), where + ": area does not exist");
        p.Require(Has(d.dbMEnemyCache(), e.enemy_id), where + ": enemy does not exist");
        p.Require(e.base_lv >= 1, where + ": base_lv " + Str(e.base_lv) + " below 1");
        // A boss_group of 0 or below marks a normal enemy, and such a row needs a positive
        // enemy_rate. Boss rows are left out of this rule, so a boss with rate 0 passes.
        if (e.boss_group <= 0) p.Require(e.enemy_rate > 0, where + ": a normal enemy with weight " + Str(e.enemy_rate));
    }
    for (const DBMAreaDrop& r : d.dbMAreaDropCache().GetAllRecords()) {
        const std::string where = "area drop (" + Str(r.area_id) + ", " + Str(r.detail_no) + ")";
        p.Require(Has(d.dbMAreaCache(), r.area_id), where + ": area does not exist");
        // Unlike the enemy drops below, an area drop has no upper limit here: 250 passes in this
        // table and would be reported in the other.
        p.Require(r.drop_rate > 0, where + ": drop_rate " + Str(r.drop_rate));
        CheckReward(p, d, where, r.ToRewardInfo());
    }
    // The level is part of the label because the same enemy and detail number may appear at
    // several levels, and the message has to point to one row.
    for (const DBMEnemyDrop& r : d.dbMEnemyDropCache().GetAllRecords()) {
        const std::string where = "enemy drop (" + Str(r.enemy_id) + ", " + Str(r.detail_no) + ", lv " + Str(r.lv) + ")";
        p.Require(Has(d.dbMEnemyCache(), r.enemy_id), where + ": enemy does not exist");
        p.Require(r.drop_rate > 0 && r.drop_rate <= 100, where + ": drop_rate " + Str(r.drop_rate) + " outside 1..100");
        CheckReward(p, d, where, r.ToRewardInfo());
    }
    EXPECT_TRUE(p.Empty()) << p.Text();
}

// Starts from the areas and asks whether the rows a stage draws on are there. Size, stage count
// and deck are required of every area, including those announced as coming soon; the enemy and
// chest checks follow the early continue.
TEST_F(MasterContent, EveryPlayableAreaCanBuildItsStages) {
    DBModel& d = db();
    Problems p;
    for (const DBMArea& a : d.dbMAreaCache().GetAllRecords()) {
        const std::string where = "area " + Str(a.area_id);
        p.Require(a.block_size > 0, where + ": block_size " + Str(a.block_size) + " is not above 0");
        p.Require(a.stage_max > 0, where + ": stage_max " + Str(a.stage_max) + " is not above 0");
        // asset_name is optional, so its presence is tested before empty() is called through it. A
        // missing name and an empty one count the same.
        p.Require(a.asset_name && !a.asset_name->empty(), where + ": no deck (asset_name)");
        // An area announced as coming soon cannot be entered, so it needs no enemies yet.
        if (a.IsComingSoon()) continue;
        auto enemies = d.dbMAreaEnemyCache().FindByAreaId(a.area_id);
        bool normal = false;
        bool boss = false;
        // The lookup can come back null, in which case both flags stay false and the missing rows
        // are reported below. The conditional picks which of the two flags is set, so one pass
        // over the rows answers both questions.
        if (enemies)
            for (const DBMAreaEnemy& e : *enemies) (e.boss_group <= 0 ? normal : boss) = true;
        p.Require(normal, where + ": no normal enemy row (boss_group 0)");
        bool hasBossStage = false;
        // Asks IsBossStage for stages 1 to stage_max until one answers true; the || then skips
        // further calls. If stage 5 of 10 is the first boss stage, stages 6 to 10 are not asked.
        // With stage_max 0 the loop does not run and no boss is demanded, but the bad stage_max
        // has already been listed.
        for (int stage = 1; stage <= a.stage_max; ++stage) hasBossStage = hasBossStage || a.IsBossStage(stage);
        if (hasBossStage) p.Require(boss, where + ": has boss stages but no boss row (boss_group 1 or more)");
        auto drops = d.dbMAreaDropCache().FindByAreaId(a.area_id);
        // Null and an empty result mean the same thing here, and the null test has to come first
        // because the second half dereferences the result.
        p.Require(drops && !drops->empty(), where + ": no chest drop row");
    }
    EXPECT_TRUE(p.Empty()) << p.Text();
}

// Covers the links leaving equipment, material and item rows, plus two sets of rows that must
// exist by fixed number: the enhancement prices and the starting pieces. A zero or negative
// optional id means the link is unused.
TEST_F(MasterContent, EquipmentItemsAndMaterialsReferToWhatExists) {
    DBModel& d = db();
    Problems p;
    for (const DBMEquipment& e : d.dbMEquipmentCache().GetAllRecords()) {
        const std::string where = "equipment " + Str(e.equipment_id);
        p.Require(e.equip_type >= 1 && e.equip_type <= 6, where + ": equip_type " + Str(e.equip_type) + " outside 1..6");
        // Junk (0) is a rarity of its own.
        p.Require(e.base_rarity >= 0 && e.base_rarity <= 5, where + ": base_rarity " + Str(e.base_rarity) + " outside 0..5");
        // The kind takes precedence. With enchant_kind 2 and enchant_id 999, some enchantment of
        // kind 2 must exist and 999 is not looked up; the id is checked only when the kind is 0 or
        // below.
        if (e.enchant_kind > 0) {
            p.Require(!d.dbMEnchantCache().FindByKind(e.enchant_kind).empty(),
                      where + ": no enchantment of kind " + Str(e.enchant_kind));
        } else if (e.enchant_id > 0) {
            p.Require(Has(d.dbMEnchantCache(), e.enchant_id), where + ": enchantment " + Str(e.enchant_id) + " does not exist");
        }
        if (e.material_id > 0) {
            // material_id names a group of rows rather than a single one, so the lookup returns a
            // set and at least one row in it is enough. The items those rows name are checked in
            // the next loop.
            auto set = d.dbMMaterialCache().FindByMaterialId(e.material_id);
            p.Require(set && !set->empty(), where + ": material set " + Str(e.material_id) + " has no rows");
        }
        if (e.craft_id > 0) p.Require(Has(d.dbMCraftCache(), e.craft_id), where + ": craft " + Str(e.craft_id) + " does not exist");
    }
    for (const DBMMaterial& m : d.dbMMaterialCache().GetAllRecords()) {
        const std::string where = "material (" + Str(m.material_id) + ", item " + Str(m.item_id) + ")";
        p.Require(Has(d.dbMItemCache(), m.item_id), where + ": item does not exist");
        p.Require(m.item_count > 0, where + ": item_count " + Str(m.item_count));
    }
    for (const DBMItem& i : d.dbMItemCache().GetAllRecords()) {
        const std::string where = "item " + Str(i.item_id);
        // The meaning of an item's value column depends on its kind: for kind 4 it holds a loot
        // box id, which is why it is looked up below for that kind alone.
        p.Require(i.item_kind >= 1 && i.item_kind <= 5, where + ": item_kind " + Str(i.item_kind) + " outside 1..5");
        if (i.item_kind == 4)
            p.Require(Has(d.dbMLootBoxCache(), i.value), where + ": a loot-box key for box " + Str(i.value) + ", which does not exist");
    }
    // Enhancing steps from every level below the highest limit have a price.
    for (int lv = DBMEquipment::MinLevel; lv < DBMEquipment::MaxLevel; ++lv)
        p.Require(Has(d.dbMEquipCostCache(), lv), "equip cost: no row for level " + Str(lv));
    // The first-run user is given these pieces.
    for (int id : {1301, 3001, 5001})
        p.Require(Has(d.dbMEquipmentCache(), id), "starting equipment " + Str(id) + " does not exist");
    EXPECT_TRUE(p.Empty()) << p.Text();
}

TEST_F(MasterContent, CraftsSkillsAndBonusesReferToWhatExists) {
    DBModel& d = db();
    Problems p;
    // Gathers the recipes that equipment refers to, so the craft loop can look from the recipe's
    // side. The previous test covers the other direction, from equipment to craft. Being a set, it
    // holds a recipe once even if two pieces of equipment share it, so count() gives 0 or 1.
    std::set<int> craftsMade;
    for (const DBMEquipment& e : d.dbMEquipmentCache().GetAllRecords())
        if (e.craft_id > 0) craftsMade.insert(e.craft_id);
    for (const DBMCraft& c : d.dbMCraftCache().GetAllRecords()) {
        const std::string where = "craft " + Str(c.craft_id);
        p.Require(craftsMade.count(c.craft_id) == 1, where + ": no equipment names this recipe in craft_id");
        if (c.unlock_item_id > 0) {
            // Existing is not enough for the unlocking item; it must also be of kind 5. An item
            // that is not found and one of another kind end in the same message.
            auto item = d.dbMItemCache().Find(c.unlock_item_id);
            p.Require(item && item->item_kind == 5, where + ": unlock_item_id " + Str(c.unlock_item_id) + " is not a recipe item");
        }
        auto mats = d.dbMCraftMaterialCache().FindByEquipCraftId(c.craft_id);
        p.Require(mats && !mats->empty(), where + ": no material rows");
    }
    for (const DBMCraftMaterial& m : d.dbMCraftMaterialCache().GetAllRecords()) {
        const std::string where = "craft material (" + Str(m.craft_id) + ", " + Str(m.detail_no) + ")";
        p.Require(Has(d.dbMCraftCache(), m.craft_id), where + ": craft does not exist");
        // The true asks for an exact rarity, so an equipment material with rarity -1 is refused
        // here although the same value passes in a drop table.
        CheckReward(p, d, where, m.ToRewardInfo(), true);
    }
    // A skill's area has no "unset" value, so area 0 is looked up like any other id. For the gem
    // cost, acquire_gem_tier 5 with acquire_max 3 needs tiers 5, 6 and 7. An acquire_max of 0 is
    // raised to 1, so tier 5 is still required.
    for (const DBMSkill& s : d.dbMSkillCache().GetAllRecords()) {
        const std::string where = "skill " + Str(s.skill_id);
        p.Require(Has(d.dbMAreaCache(), s.area_id), where + ": area " + Str(s.area_id) + " does not exist");
        if (s.cond_skill_id > 0)
            p.Require(Has(d.dbMSkillCache(), s.cond_skill_id), where + ": cond_skill_id " + Str(s.cond_skill_id) + " does not exist");
        // Acquiring level L costs the gems of tier acquire_gem_tier + L - 1.
        if (s.acquire_gem_tier > 0)
            for (int lv = 1; lv <= std::max(1, s.acquire_max); ++lv)
                p.Require(Has(d.dbMCostTierCache(), s.acquire_gem_tier + lv - 1),
                          where + ": no cost tier " + Str(s.acquire_gem_tier + lv - 1) + " for level " + Str(lv));
    }
    for (const DBMQuest& q : d.dbMQuestCache().GetAllRecords()) {
        const std::string where = "quest " + Str(q.quest_id);
        p.Require(q.cond_count > 0, where + ": cond_count " + Str(q.cond_count));
        // cond_value1 is read as an area id for this quest type only. For other types it is not
        // checked here, so a new type that stores a reference in it needs its own branch.
        if (q.quest_type == static_cast<int>(DBMQuest::QuestType::ClearRunModeArea))
            p.Require(Has(d.dbMAreaCache(), q.cond_value1), where + ": area " + Str(q.cond_value1) + " does not exist");
        CheckReward(p, d, where, q.ToRewardInfo());
    }
    // From here on the parent and detail tables are checked both ways: a parent must have at least
    // one detail row, and a detail row must name an existing parent.
    for (const DBMLoginBonus& b : d.dbMLoginBonusCache().GetAllRecords()) {
        const std::string where = "login bonus " + Str(b.login_bonus_id);
        if (b.prev_login_bonus_id > 0)
            p.Require(Has(d.dbMLoginBonusCache(), b.prev_login_bonus_id), where + ": prev_login_bonus_id does not exist");
        // This lookup gives a container that can be asked for empty() directly. The loot box, time
        // bonus and present lookups below can come back null and are tested for that first.
        p.Require(!d.dbMLoginBonusDetailCache().FindByBonusId(b.login_bonus_id).empty(), where + ": no detail rows");
    }
    for (const DBMLoginBonusDetail& r : d.dbMLoginBonusDetailCache().GetAllRecords()) {
        const std::string where = "login bonus detail (" + Str(r.login_bonus_id) + ", day " + Str(r.login_day) + ", " + Str(r.detail_no) + ")";
        p.Require(Has(d.dbMLoginBonusCache(), r.login_bonus_id), where + ": login bonus does not exist");
        CheckReward(p, d, where, r.ToRewardInfo());
    }
    for (const DBMLootBox& b : d.dbMLootBoxCache().GetAllRecords()) {
        auto rows = d.dbMLootBoxDetailCache().FindByLootboxId(b.loot_box_id);
        p.Require(rows && !rows->empty(), "loot box " + Str(b.loot_box_id) + ": no detail rows");
    }
    for (const DBMLootBoxDetail& r : d.dbMLootBoxDetailCache().GetAllRecords()) {
        const std::string where = "loot box detail (" + Str(r.loot_box_id) + ", " + Str(r.detail_no) + ")";
        p.Require(Has(d.dbMLootBoxCache(), r.loot_box_id), where + ": loot box does not exist");
        // The rate must be positive and has no upper limit here; the sum over a box is not checked
        // either.
        p.Require(r.box_rate > 0, where + ": box_rate " + Str(r.box_rate));
        CheckReward(p, d, where, r.ToRewardInfo());
    }
    for (const DBMTimeBonus& b : d.dbMTimeBonusCache().GetAllRecords()) {
        auto rows = d.dbMTimeBonusRewardCache().FindByBonusId(b.time_bonus_id);
        p.Require(rows && !rows->empty(), "time bonus " + Str(b.time_bonus_id) + ": no reward rows");
    }
    for (const DBMTimeBonusReward& r : d.dbMTimeBonusRewardCache().GetAllRecords()) {
        const std::string where = "time bonus reward (" + Str(r.time_bonus_id) + ", " + Str(r.detail_no) + ")";
        p.Require(Has(d.dbMTimeBonusCache(), r.time_bonus_id), where + ": time bonus does not exist");
        CheckReward(p, d, where, r.ToRewardInfo());
    }
    for (const DBMPresent& pr : d.dbMPresentCache().GetAllRecords()) {
        auto rows = d.dbMPresentDetailCache().FindByPresentId(pr.present_id);
        p.Require(rows && !rows->empty(), "present " + Str(pr.present_id) + ": no detail rows");
    }
    for (const DBMPresentDetail& r : d.dbMPresentDetailCache().GetAllRecords()) {
        const std::string where = "present detail (" + Str(r.present_id) + ", " + Str(r.detail_no) + ")";
        p.Require(Has(d.dbMPresentCache(), r.present_id), where + ": present does not exist");
        CheckReward(p, d, where, r.ToRewardInfo());
    }
    EXPECT_TRUE(p.Empty()) << p.Text();
}

// Texts and pictures ------------------------------------------------------------------

namespace {

// Pairs a key with the words that locate it in a message. Rows without a key are kept too, so that
// the tests can report them instead of losing them.
struct Named {
    std::string where;              // "item 101 name_key"
    std::optional<std::string> key;  // the text or sprite key
};

// Does not throw on bad content. A file that cannot be opened gives a null value, and text that
// does not parse gives a discarded one because exceptions are switched off in the call. Neither is
// an object, so callers must test is_object() before they look anything up.
nlohmann::json ReadJson(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nlohmann::json();
    return nlohmann::json::parse(in, nullptr, false);
}

// Every text key a master row carries.
std::vector<Named> TextKeys(DBModel& d) {
    std::vector<Named> keys;
    // Appends to the list by reference and joins the label, so "item 101" and "name_key" become
    // "item 101 name_key".
    auto add = [&](const std::string& where, const char* field, const std::optional<std::string>& key) {
        keys.push_back({where + " " + field, key});
    };
    for (const auto& r : d.dbMAreaCache().GetAllRecords()) add("area " + Str(r.area_id), "name_key", r.name_key);
    for (const auto& r : d.dbMEnemyCache().GetAllRecords()) add("enemy " + Str(r.enemy_id), "name_key", r.name_key);
    for (const auto& r : d.dbMItemCache().GetAllRecords()) add("item " + Str(r.item_id), "name_key", r.name_key);
    for (const auto& r : d.dbMEquipmentCache().GetAllRecords()) {
        add("equipment " + Str(r.equipment_id), "name_key", r.name_key);
        add("equipment " + Str(r.equipment_id), "info_key", r.info_key);
    }
    for (const auto& r : d.dbMEnchantCache().GetAllRecords()) add("enchant " + Str(r.enchant_id), "info_key", r.info_key);
    for (const auto& r : d.dbMSkillCache().GetAllRecords()) {
        add("skill " + Str(r.skill_id), "name_key", r.name_key);
        add("skill " + Str(r.skill_id), "info_key", r.info_key);
    }
    for (const auto& r : d.dbMQuestCache().GetAllRecords()) {
        add("quest " + Str(r.quest_id), "name_key", r.name_key);
        add("quest " + Str(r.quest_id), "info_key", r.info_key);
    }
    for (const auto& r : d.dbMLootBoxCache().GetAllRecords()) {
        add("loot box " + Str(r.loot_box_id), "name_key", r.name_key);
        add("loot box " + Str(r.loot_box_id), "info_key", r.info_key);
    }
    for (const auto& r : d.dbMLoginBonusCache().GetAllRecords())
        add("login bonus " + Str(r.login_bonus_id), "name_key", r.name_key);
    for (const auto& r : d.dbMPresentCache().GetAllRecords()) add("present " + Str(r.present_id), "info_key", r.info_key);
    // The purchase table is asked whether it was imported before its rows are read. With no rows
    // it simply adds nothing to the list.
    if (d.dbMPurchaseItemCache().IsMaster()) {
        for (const auto& r : d.dbMPurchaseItemCache().GetAllRecords()) {
            add("purchase item " + Str(r.product_id), "name_key", r.name_key);
            add("purchase item " + Str(r.product_id), "info_key", r.info_key);
        }
    }
    return keys;
}

}  // namespace

TEST_F(MasterContent, EveryTextKeyHasItsTextInEveryLanguage) {
    const std::vector<Named> keys = TextKeys(db());
    // Without keys the loops below would find nothing wrong and the test would pass having checked
    // nothing.
    ASSERT_FALSE(keys.empty());
    Problems p;
    for (const char* lang : {"en", "jp", "cs", "ct"}) {
        const fs::path file = kAssets / "Database" / "lang" / (std::string("game_text_") + lang + ".json");
        const nlohmann::json texts = ReadJson(file);
        // This is an ASSERT because texts.find needs an object to search. A missing file and
        // malformed JSON both end the test here.
        ASSERT_TRUE(texts.is_object()) << file << " is not a JSON object";
        for (const Named& n : keys) {
            // The same keys are used for all four languages, so a row without one is listed in the
            // English pass alone; otherwise it would appear four times. The continue also keeps
            // *n.key below from touching an empty optional.
            if (!n.key || n.key->empty()) {
                if (std::string(lang) == "en") p.Add(n.where + ": no key");
                continue;
            }
            auto it = texts.find(*n.key);
            // The order matters: the iterator is compared with end() before it is used, and the
            // type is tested before get<std::string>(), which throws on a value that is not a
            // string. An empty text counts as missing.
            p.Require(it != texts.end() && it->is_string() && !it->get<std::string>().empty(),
                      n.where + " \"" + *n.key + "\": no text in " + file.filename().string());
        }
    }
    EXPECT_TRUE(p.Empty()) << p.Text();
}

TEST_F(MasterContent, EveryIconAndPictureHasItsSprite) {
    DBModel& d = db();
    struct DeckUse {
        std::string deck;  // resource path of the sprite deck
        std::vector<Named> keys;
    };
    // The position in this list ties a deck to its table: the lines below fill uses[0] for items,
    // 1 for equipment, 2 for skills, 3 for loot boxes and 4 for areas. Reordering the decks means
    // changing those indices too.
    std::vector<DeckUse> uses = {{"Images/itemIcons", {}}, {"Images/equipIcons", {}}, {"Images/skillIcons", {}},
                                 {"Images/sysImages", {}}, {"Images/Area/areaThumbnails", {}}};
    for (const auto& r : d.dbMItemCache().GetAllRecords()) uses[0].keys.push_back({"item " + Str(r.item_id) + " icon_key", r.icon_key});
    for (const auto& r : d.dbMEquipmentCache().GetAllRecords())
        uses[1].keys.push_back({"equipment " + Str(r.equipment_id) + " icon_key", r.icon_key});
    for (const auto& r : d.dbMSkillCache().GetAllRecords()) uses[2].keys.push_back({"skill " + Str(r.skill_id) + " icon_key", r.icon_key});
    for (const auto& r : d.dbMLootBoxCache().GetAllRecords())
        uses[3].keys.push_back({"loot box " + Str(r.loot_box_id) + " icon_key", r.icon_key});
    for (const auto& r : d.dbMAreaCache().GetAllRecords()) uses[4].keys.push_back({"area " + Str(r.area_id) + " image_key", r.image_key});

    Problems p;
    for (const DeckUse& u : uses) {
        const nlohmann::json deck = ReadJson(kAssets / (u.deck + ".json"));
        std::set<std::string> sprites;
        // The deck is const, and operator[] on a const JSON value needs the key to be present, so
        // contains() has to come before it. Entries without a string name are passed over.
        if (deck.is_object() && deck.contains("sprites") && deck["sprites"].is_array())
            for (const auto& s : deck["sprites"])
                if (s.contains("name") && s["name"].is_string()) sprites.insert(s["name"].get<std::string>());
        // An unreadable deck is reported once and its keys are skipped, instead of listing each
        // icon that uses it. Those icons are compared only once the deck can be read again.
        if (sprites.empty()) {
            p.Add(u.deck + ": no deck or no sprites in it");
            continue;
        }
        for (const Named& n : u.keys) {
            if (!n.key || n.key->empty()) {
                p.Add(n.where + ": no key");
                continue;
            }
            // A sprite must be in the deck assigned to its table; one with the same name in
            // another deck does not count. The comparison is exact, including upper and lower
            // case.
            p.Require(sprites.count(*n.key) == 1, n.where + " \"" + *n.key + "\": no sprite of that name in " + u.deck);
        }
    }
    EXPECT_TRUE(p.Empty()) << p.Text();
}
