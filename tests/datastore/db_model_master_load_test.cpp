// The start-up master load: two tables per frame in a fixed order, 13 frames,
// the application key read once, and what a missing or broken table does.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>

#include "datastore/base64.h"
#include "datastore/crypt_data.h"
#include "datastore/data_platform.h"
#include "datastore/db_model.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "models/app_model.h"

namespace {

// Both keys are 32 characters long and differ from their first letter, so the cipher set in SetUp,
// which compares the start of the decoded text with the key, cannot take one for the other.
const std::string kKey = "MasterLoadTestKey0123456789abcde";
const std::string kLaterKey = "SomeOtherKeySetAfterTheLoadBegan";

// The load order, two per frame; the last frame has one table.
const std::vector<std::vector<std::string>> kSteps = {
    {"dbm_quest", "dbm_login_bonus"},        {"dbm_login_bonus_detail", "dbm_equipment"},
    {"dbm_equip_cost", "dbm_enchant"},       {"dbm_item", "dbm_material"},
    {"dbm_area", "dbm_area_enemy"},          {"dbm_area_drop", "dbm_enemy"},
    {"dbm_enemy_drop", "dbm_skill"},         {"dbm_time_bonus", "dbm_time_bonus_reward"},
    {"dbm_lootbox", "dbm_lootbox_detail"},   {"dbm_player_lv", "dbm_purchase_item"},
    {"dbm_present", "dbm_present_detail"},   {"dbm_craft", "dbm_craft_material"},
    {"dbm_cost_tier"},
};

// StartRoutine is a member of a component, so the tests need some component on a GameObject to
// start the load from. It adds no behaviour of its own.
class Host : public engine::Component {};

class MasterLoad : public ::testing::Test {
public:
    void SetUp() override {
        AppModel::SetKeyOverrides(kKey, std::nullopt);
        // A stand-in cipher: the "cipher text" is the Base64 of key + "|" + plain,
        // so a table read with any other key fails like a padding error.
        DataCipher::Decrypt = [](const std::string& b64, const std::string& key, const std::string&) {
            // Trace with key K and table text [{}]: the decoded bytes read K|[{}], the first two
            // characters match K|, and the rest from position 2 is returned. A text shorter than
            // the key compares unequal and throws too. The IV plays no part.
            auto bytes = Base64::Decode(b64);
            std::string plain(bytes.begin(), bytes.end());
            if (plain.compare(0, key.size() + 1, key + "|") != 0) throw std::runtime_error("bad padding");
            return plain.substr(key.size() + 1);
        };
        // The path is noted before the lookup, so a table without a resource still counts as
        // requested. The lambda holds this fixture's address, which is why TearDown has to reset
        // the hook before the fixture goes away.
        DataPlatform::LoadText = [this](const std::string& path) -> std::optional<std::string> {
            m_Requested.push_back(path);
            auto it = m_Resources.find(path);
            if (it == m_Resources.end()) return std::nullopt;
            return it->second;
        };
        // One row with no members is enough for IsMaster to become true and RecordCount to give 1.
        // Tests that need a bad or absent table change this default set afterwards.
        for (const auto& step : kSteps)
            for (const auto& table : step) Put(table, "[{}]");
        db = std::make_unique<DBModel>();
    }
    void TearDown() override {
        // The database goes first, while the key override and the platform hooks it was made under
        // are still in place.
        db.reset();
        AppModel::SetKeyOverrides(std::nullopt, std::nullopt);
        DataPlatform::Reset();
    }

    // Base64 is applied twice: once to the keyed text inside the envelope, once to the envelope's
    // JSON as a whole. A later Put for the same table replaces the earlier one.
    void Put(const std::string& table, const std::string& json, const std::string& key = kKey) {
        CryptData env;
        env.iv = "0123456789abcdef";
        env.encrypt = Base64::Encode(key + "|" + json);
        m_Resources["Database/encmaster/" + table] = Base64::Encode(env.ToJsonText());
    }
    // The tables requested since the last call, without the resource folder.
    std::vector<std::string> TakeRequested() {
        std::vector<std::string> names;
        // The folder is cut off by length and not compared. A path from another folder would come
        // out as a garbled name and fail the comparison with kSteps, and a path shorter than the
        // folder name would make substr throw.
        for (const auto& p : m_Requested) names.push_back(p.substr(std::string("Database/encmaster/").size()));
        m_Requested.clear();
        return names;
    }

    std::unique_ptr<DBModel> db;
    std::map<std::string, std::string> m_Resources;
    std::vector<std::string> m_Requested;
};

}  // namespace

TEST_F(MasterLoad, StepsImportTwoTablesEachInOrderAndYieldThirteenTimes) {
    DBModel::MasterLoading loading = db->CreateMasterLoading();
    EXPECT_TRUE(TakeRequested().empty()) << "creating the load reads nothing";
    // MoveNext runs the load up to its next yield. IsLoadMasters has to stay false even after the
    // 13th step, when the last table is already in, because the flag is set in the part that
    // follows the last yield.
    for (size_t i = 0; i < kSteps.size(); ++i) {
        ASSERT_TRUE(loading.MoveNext()) << "step " << i << " yields";
        EXPECT_EQ(TakeRequested(), kSteps[i]) << "step " << i;
        EXPECT_FALSE(db->IsLoadMasters());
    }
    EXPECT_FALSE(loading.MoveNext()) << "the 14th step ends the load";
    EXPECT_TRUE(TakeRequested().empty());
    EXPECT_TRUE(db->IsLoadMasters());
    EXPECT_TRUE(loading.IsEnded());
    EXPECT_FALSE(loading.MoveNext());

    // The first and the last table of the order stand for the whole run, and the enemy count shows
    // that the single row really arrived.
    EXPECT_TRUE(db->dbMQuestCache().IsMaster());
    EXPECT_TRUE(db->dbMCostTierCache().IsMaster());
    EXPECT_EQ(db->dbMEnemyCache().RecordCount(), 1);

    // A second load ends on its first step and imports nothing again.
    DBModel::MasterLoading again = db->CreateMasterLoading();
    EXPECT_FALSE(again.MoveNext());
    EXPECT_TRUE(TakeRequested().empty());
}

TEST_F(MasterLoad, RoutineTakesThirteenFramesAndASecondRoutineEndsInsideItsStart) {
    // The virtual clock makes a frame a fixed 1/60 second, so the number of frames does not depend
    // on how fast the machine is.
    engine::Engine eng{std::make_unique<engine::VirtualClock>(1.0 / 60.0)};
    Host* host = engine::GameObject::Create("loader")->AddComponent<Host>();

    engine::RoutineHandle h = host->StartRoutine(db->WaitForMasterLoading());
    EXPECT_EQ(TakeRequested(), kSteps[0]) << "the first step runs inside the start";
    int frames = 0;
    // The limit of 100 frames turns a load that never ends into a failed count instead of a
    // hanging test.
    while (h.IsRunning() && frames < 100) {
        eng.Frame();
        ++frames;
        // Step 0 already ran in StartRoutine, so frame 1 runs step 1 and frame 12 runs step 12.
        // Frame 13 resumes after the last yield, reads nothing and ends the routine, so it has no
        // entry in kSteps to compare with.
        if (frames < static_cast<int>(kSteps.size())) {
            EXPECT_EQ(TakeRequested(), kSteps[static_cast<size_t>(frames)]) << "frame " << frames;
        }
    }
    EXPECT_EQ(frames, 13);
    EXPECT_TRUE(db->IsLoadMasters());

    // With the tables already loaded the routine reaches its end without a yield, so the handle is
    // finished before any frame has passed.
    engine::RoutineHandle second = host->StartRoutine(db->WaitForMasterLoading());
    EXPECT_FALSE(second.IsRunning());
    EXPECT_TRUE(TakeRequested().empty());
    eng.Reset();
}

TEST_F(MasterLoad, StepToEndLoadsEverythingAtOnce) {
    db->StepMasterLoadingToEnd();
    EXPECT_TRUE(db->IsLoadMasters());
    std::vector<std::string> all;
    // Joining the steps gives 12 pairs and one single table, 25 names, in the order in which the
    // stepwise load asks for them.
    for (const auto& step : kSteps) all.insert(all.end(), step.begin(), step.end());
    EXPECT_EQ(TakeRequested(), all);
    db->StepMasterLoadingToEnd();
    EXPECT_TRUE(TakeRequested().empty());
}

TEST_F(MasterLoad, KeyIsReadOnceWhenTheLoadBegins) {
    DBModel::MasterLoading loading = db->CreateMasterLoading();
    ASSERT_TRUE(loading.MoveNext());
    // The stored tables are keyed with kKey. If the load asked for the key again at any later
    // step, Decrypt would get kLaterKey and throw, and the loop below would not reach its end.
    AppModel::SetKeyOverrides(kLaterKey, std::nullopt);
    while (loading.MoveNext()) {
    }
    EXPECT_TRUE(db->IsLoadMasters());
    EXPECT_TRUE(db->dbMCostTierCache().IsMaster()) << "the last table was read with the first key";
}

TEST_F(MasterLoad, MissingTablesStayEmptyAndTheLoadStillEnds) {
    // The two gaps sit in different places: the second table of step 9 and the sole table of the
    // last step. dbm_present, read in step 10, shows that the load went on past the first gap.
    m_Resources.erase("Database/encmaster/dbm_purchase_item");
    m_Resources.erase("Database/encmaster/dbm_cost_tier");
    db->StepMasterLoadingToEnd();
    EXPECT_TRUE(db->IsLoadMasters());
    EXPECT_FALSE(db->dbMPurchaseItemCache().IsMaster());
    EXPECT_EQ(db->dbMPurchaseItemCache().RecordCount(), 0);
    EXPECT_FALSE(db->dbMCostTierCache().IsMaster());
    EXPECT_TRUE(db->dbMPresentCache().IsMaster());
}

TEST_F(MasterLoad, BrokenTableEndsTheLoadAtItsStep) {
    struct Case {
        const char* name;
        std::function<void(MasterLoad&)> breakIt;
    };
    const std::vector<Case> cases = {
        {"not JSON", [](MasterLoad& t) { t.Put("dbm_enemy", "[{\"enemy_id\":"); }},
        {"another key", [](MasterLoad& t) { t.Put("dbm_enemy", "[{}]", kLaterKey); }},
        {"repeated key", [](MasterLoad& t) { t.Put("dbm_enemy", R"([{"enemy_id":3},{"enemy_id":3}])"); }},
        {"not Base64", [](MasterLoad& t) { t.m_Resources["Database/encmaster/dbm_enemy"] = "*not base64*"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new database per case is needed because tables imported in the previous case would
        // keep IsMaster true and hide a step that did not run.
        db = std::make_unique<DBModel>();
        c.breakIt(*this);
        DBModel::MasterLoading loading = db->CreateMasterLoading();
        // Steps 0 to 4 bring in the ten tables from dbm_quest to dbm_area_enemy.
        for (int step = 0; step < 5; ++step) ASSERT_TRUE(loading.MoveNext());
        // Step 5 reads dbm_area_drop, then the broken dbm_enemy.
        EXPECT_ANY_THROW(loading.MoveNext());
        EXPECT_TRUE(loading.IsEnded());
        EXPECT_FALSE(loading.MoveNext()) << "an ended load does not go on";
        EXPECT_FALSE(db->IsLoadMasters());
        EXPECT_TRUE(db->dbMAreaDropCache().IsMaster()) << "the first table of the failing step stays imported";
        EXPECT_TRUE(db->dbMAreaEnemyCache().IsMaster());
        EXPECT_FALSE(db->dbMEnemyCache().IsMaster());
        EXPECT_FALSE(db->dbMEnemyDropCache().IsMaster()) << "later steps never ran";
        EXPECT_FALSE(db->dbMCostTierCache().IsMaster());
        Put("dbm_enemy", "[{}]");
    }
}

TEST_F(MasterLoad, BrokenTableStopsTheRoutineThroughTheFrame) {
    // An object where an array of rows is expected makes the import throw. dbm_skill is the second
    // table of step 6, so the exception leaves through the sixth frame, and dbm_time_bonus in step
    // 7 is never reached.
    Put("dbm_skill", "{}");
    engine::Engine eng{std::make_unique<engine::VirtualClock>(1.0 / 60.0)};
    Host* host = engine::GameObject::Create("loader")->AddComponent<Host>();
    engine::RoutineHandle h = host->StartRoutine(db->WaitForMasterLoading());
    bool thrown = false;
    for (int frame = 0; frame < 20 && h.IsRunning(); ++frame) {
        try {
            eng.Frame();
        } catch (const std::exception&) {
            thrown = true;
        }
    }
    EXPECT_TRUE(thrown);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_FALSE(db->IsLoadMasters());
    EXPECT_FALSE(db->dbMTimeBonusCache().IsMaster());
    eng.Reset();
}
