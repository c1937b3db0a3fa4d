// The home screen's economy through the real executable, headless: loot boxes drawn by
// advertisement (watched, failed, never answered), by gems, with too few gems and with a key;
// the stamina refill by advertisement and by gems; a start buff paid by advertisement or by gems
// and rolled before the run starts. Each run starts from the title on a data directory whose day
// has begun (FirstStart), the desktop advertisement answer set in its stored settings; the save
// is decoded after the run and compared with the one before, and the analytics file is read.
// Tap points are those of the 640 x 1136 screen (docs/home_scene.md).
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "datastore/db_model.h"
#include "datastore/dbt_item.h"
#include "e2e/run_blockrun.h"
#include "e2e/saved_game.h"
#include "services/desktop_publisher.h"

using namespace e2e;

namespace {

// Points of the home screen.
constexpr int TabY = 1076;
constexpr int ShopTabFromGuild = 118;
constexpr int EquipTabFromShop = 238;
constexpr int BoxOneButtonX = 460, BoxOneButtonY = 722;  // the first loot box's draw button
constexpr int LootBoxCloseX = 580, LootBoxCloseY = 168;  // the result's close button
constexpr int DailyRunX = 178, DailyRunY = 942;          // the guild page's daily run
constexpr int NextAreaX = 570, NextAreaY = 740;          // the guild page's next area arrow
constexpr int StaminaPayX = 320, StaminaPayY = 778;      // the stamina offer's advertisement or gem button
constexpr int BuffPayX = 320, BuffPayY = 834;            // the start-buff offer's advertisement or gem button

// A drawn content of a loot box, as the master table lists it.
struct BoxContent {
    int32_t itemId = 0, itemCount = 0, equipId = 0, equipRarity = 0, coin = 0;
};

std::vector<BoxContent> ContentsOf(int32_t boxId) {
    std::ifstream in(std::string(BLOCKRUN_ASSETS_DIR) + "/Database/master_src/dbm_lootbox_detail.json");
    const auto rows = nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    std::vector<BoxContent> out;
    for (const auto& r : rows)
        if (r.at("loot_box_id").get<int32_t>() == boxId)
            out.push_back({r.at("item_id"), r.at("item_count"), r.at("equip_id"), r.at("equip_rarity"), r.at("coin")});
    return out;
}

std::set<int64_t> Uids(const SavedGame& s) {
    std::set<int64_t> out;
    for (const DBTEquipment& e : s.equipments) out.insert(e.equipment_uid);
    return out;
}

// The inventory of `after` is that of `before` with exactly `content` added and the gems and
// items named in `paid` taken; nothing else of coins, gems, items and pieces changed.
struct Payment {
    int64_t gems = 0;
    int32_t itemId = 0, itemCount = 0;
};
bool GrantedExactly(const SavedGame& before, const SavedGame& after, const BoxContent& content, const Payment& paid) {
    if (after.user.coin != before.user.coin + content.coin) return false;
    if (after.user.free_gem != before.user.free_gem - paid.gems) return false;
    std::map<int32_t, int32_t> items = before.items;
    if (content.itemId > 0) items[content.itemId] += content.itemCount;
    if (paid.itemId > 0) items[paid.itemId] -= paid.itemCount;
    std::erase_if(items, [](const auto& kv) { return kv.second <= 0; });
    if (items != after.items) return false;
    // Every piece kept; a new one only for equipment, of its id and rarity.
    const std::set<int64_t> was = Uids(before);
    std::vector<DBTEquipment> added;
    for (const DBTEquipment& e : after.equipments)
        if (!was.contains(e.equipment_uid)) added.push_back(e);
    if (after.equipments.size() != before.equipments.size() + added.size()) return false;
    if (content.equipId == 0) return added.empty();
    return added.size() == 1 && added[0].equipment_id == content.equipId && added[0].rarity == content.equipRarity;
}

// Whether `after` is `before` with one content of box 1 granted and `paid` taken.
bool OneContentOfBoxOne(const SavedGame& before, const SavedGame& after, const Payment& paid) {
    for (const BoxContent& c : ContentsOf(1))
        if (GrantedExactly(before, after, c, paid)) return true;
    return false;
}

bool SameInventory(const SavedGame& before, const SavedGame& after) {
    return GrantedExactly(before, after, BoxContent{}, Payment{});
}

class HomeShopFlow : public ::testing::Test {
public:
    // One data directory past its first start, shared by every run of the suite (each run works
    // on a copy).
    static void SetUpTestSuite() {
        s_Base = std::make_unique<TempDir>();
        FirstStart(s_Base->path());
    }
    static void TearDownTestSuite() { s_Base.reset(); }

    void SetUp() override {
        ASSERT_FALSE(HasFatalFailure());
        CopyDataDir(s_Base->path(), dir.path());
    }

    // Runs from the title with these taps and that many frames.
    RunResult Run(int frames, const std::vector<std::string>& taps) {
        std::vector<std::string> args{"--headless", "--data-dir", dir.path(), "--frames", std::to_string(frames),
                                      "--tap", Tap(320, 568, TitleTap)};
        for (const std::string& t : taps) {
            args.push_back("--tap");
            args.push_back(t);
        }
        RunResult r = RunBlockrun(args);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(Count(r.output, "home: first start of the day"), 0) << "the day began again (midnight?)";
        return r;
    }
    void Answer(const std::string& answer) { SetStoredSetting(dir.path(), DesktopPublisher::AdAnswerKey, answer); }
    void Edit(const std::function<void(DBModel&)>& fn) { EditSave(dir.path(), fn); }
    static void SetUser(DBModel& db, const std::function<void(DBTUser&)>& fn) {
        DBTUser u = db.dbTUserCache().GetAllRecords().at(0);
        fn(u);
        db.dbTUserCache().Upsert(u);
    }
    int RewardAds(int type) const { return CountRewardAd(AnalyticsLines(dir.path()), type); }
    int AllRewardAds() const {
        int n = 0;
        for (const std::string& line : AnalyticsLines(dir.path())) n += line.find("\"reward_ad\"") != std::string::npos;
        return n;
    }

    TempDir dir;
    static inline std::unique_ptr<TempDir> s_Base;
};

}  // namespace

TEST_F(HomeShopFlow, ALootBoxDrawnByAdvertisementGrantsOnceOnlyWhenWatchedAndTheViewIsUsableAfter) {
    const std::string base = dir.path();
    struct Case {
        const char* answer;
        int frames;
        std::vector<std::string> taps;  // after the shop tab and the draw
        int equipTabs;                  // how many of the equipment tab taps switch the page
        bool granted;
    };
    const int draw = HomeReady + 60;
    const Case cases[] = {
        // Watched: the result shows; closed, the view takes the next tap.
        {DesktopPublisher::AnswerWatched, draw + 420,
         {Tap(LootBoxCloseX, LootBoxCloseY, draw + 330), Tap(EquipTabFromShop, TabY, draw + 380)}, 1, true},
        // Failed: nothing shows; the view is free again after the short delay.
        {DesktopPublisher::AnswerFailed, draw + 160, {Tap(EquipTabFromShop, TabY, draw + 120)}, 1, false},
        // Never answered: the view stays locked (a tab tap 5 s later does nothing) until the
        // 30 s time-out, then takes taps again.
        {DesktopPublisher::AnswerNone, draw + 2000,
         {Tap(EquipTabFromShop, TabY, draw + 300), Tap(EquipTabFromShop, TabY, draw + 1900)}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        TempDir run;
        CopyDataDir(base, run.path());
        SetStoredSetting(run.path(), DesktopPublisher::AdAnswerKey, c.answer);
        const SavedGame before = ReadSave(run.path());
        ASSERT_EQ(before.lootBoxes.count(1), 0u) << "box 1 was opened before";

        std::vector<std::string> args{"--headless", "--data-dir", run.path(), "--frames", std::to_string(c.frames),
                                      "--tap", Tap(320, 568, TitleTap), "--tap", Tap(ShopTabFromGuild, TabY, HomeReady),
                                      "--tap", Tap(BoxOneButtonX, BoxOneButtonY, draw)};
        for (const std::string& t : c.taps) args.insert(args.end(), {"--tap", t});
        const RunResult r = RunBlockrun(args);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(Count(r.output, "ShowRewardAD(\"\")"), 1) << r.output;
        EXPECT_EQ(Count(r.output, "home: tab 1"), c.equipTabs) << r.output;

        const std::vector<std::string> lines = AnalyticsLines(run.path());
        EXPECT_EQ(lines.size(), 1u);
        EXPECT_EQ(CountRewardAd(lines, 5), 1);

        const SavedGame after = ReadSave(run.path());
        if (c.granted) {
            EXPECT_TRUE(OneContentOfBoxOne(before, after, {})) << "not exactly one content of the box";
            ASSERT_EQ(after.lootBoxes.count(1), 1u);
            EXPECT_GT(after.lootBoxes.at(1).last_ad_ut, 0);  // the box's advertisement cools down
        } else {
            EXPECT_TRUE(SameInventory(before, after));
            EXPECT_EQ(after.lootBoxes.count(1), 0u);
        }
    }
}

TEST_F(HomeShopFlow, PaidLootBoxDrawsTakeGemsOrTheKeyAndTooFewGemsDrawNothing) {
    const std::string base = dir.path();
    struct Case {
        const char* name;
        int64_t gems;
        int32_t keys;
        bool granted;
        Payment paid;
    };
    const Case cases[] = {
        {"gems", 1000, 0, true, {50, 0, 0}},
        {"too few gems", 10, 0, false, {}},
        {"key", 0, 1, true, {0, 401, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir run;
        CopyDataDir(base, run.path());
        EditSave(run.path(), [&](DBModel& db) {
            SetUser(db, [&](DBTUser& u) { u.free_gem = c.gems; });
            // Both boxes were opened for an advertisement just now: the rows offer their price.
            for (int32_t id : {1, 2}) {
                DBTLootBox box;
                box.loot_box_id = id;
                box.last_ad_ut = std::time(nullptr);
                db.dbTLootBoxCache().Upsert(box);
            }
            if (c.keys > 0) {
                DBTItem key;
                key.item_id = 401;
                key.count = c.keys;
                db.dbTItemCache().Upsert(key);
            }
        });
        const SavedGame before = ReadSave(run.path());
        const RunResult r = RunBlockrun({"--headless", "--data-dir", run.path(), "--frames", std::to_string(HomeReady + 200),
                                         "--tap", Tap(320, 568, TitleTap), "--tap", Tap(ShopTabFromGuild, TabY, HomeReady),
                                         "--tap", Tap(BoxOneButtonX, BoxOneButtonY, HomeReady + 60)});
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(Count(r.output, "ShowRewardAD"), 0) << r.output;
        const SavedGame after = ReadSave(run.path());
        if (c.granted)
            EXPECT_TRUE(OneContentOfBoxOne(before, after, c.paid)) << "not exactly one content for the price";
        else
            EXPECT_TRUE(SameInventory(before, after));
        EXPECT_TRUE(AnalyticsLines(run.path()).empty());
    }
}

TEST_F(HomeShopFlow, StaminaIsRefilledByAWatchedAdvertisementOrByGemsAfterAFailedOne) {
    Edit([](DBModel& db) {
        SetUser(db, [](DBTUser& u) {
            u.free_gem = 100;
            u.stamina_now = 0;
            u.stamina_ut = std::time(nullptr);
        });
    });
    const std::string base = dir.path();
    const int start = HomeReady, pay = HomeReady + 60;

    // Watched: 20 points for the advertisement, no gems.
    {
        TempDir run;
        CopyDataDir(base, run.path());
        SetStoredSetting(run.path(), DesktopPublisher::AdAnswerKey, DesktopPublisher::AnswerWatched);
        const RunResult r = RunBlockrun({"--headless", "--data-dir", run.path(), "--frames", std::to_string(pay + 120),
                                         "--tap", Tap(320, 568, TitleTap), "--tap", Tap(DailyRunX, DailyRunY, start),
                                         "--tap", Tap(StaminaPayX, StaminaPayY, pay)});
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const SavedGame after = ReadSave(run.path());
        EXPECT_EQ(after.user.stamina_now, 20);
        EXPECT_EQ(after.user.free_gem, 100);
        EXPECT_EQ(CountRewardAd(AnalyticsLines(run.path()), 2), 1);
        EXPECT_EQ(AnalyticsLines(run.path()).size(), 1u);
        EXPECT_EQ(Count(r.output, "home: the switch to"), 0) << "no run starts from the offer";
    }
    // Failed: nothing; started again while the advertisement cools down, the offer asks 30 gems.
    {
        TempDir run;
        CopyDataDir(base, run.path());
        SetStoredSetting(run.path(), DesktopPublisher::AdAnswerKey, DesktopPublisher::AnswerFailed);
        const RunResult r = RunBlockrun({"--headless", "--data-dir", run.path(), "--frames", std::to_string(pay + 260),
                                         "--tap", Tap(320, 568, TitleTap), "--tap", Tap(DailyRunX, DailyRunY, start),
                                         "--tap", Tap(StaminaPayX, StaminaPayY, pay),
                                         "--tap", Tap(DailyRunX, DailyRunY, pay + 80),
                                         "--tap", Tap(StaminaPayX, StaminaPayY, pay + 140)});
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(Count(r.output, "ShowRewardAD(\"\")"), 1) << r.output;
        const SavedGame after = ReadSave(run.path());
        EXPECT_EQ(after.user.stamina_now, 20);
        EXPECT_EQ(after.user.free_gem, 70);
        EXPECT_EQ(CountRewardAd(AnalyticsLines(run.path()), 2), 1);
        EXPECT_EQ(AnalyticsLines(run.path()).size(), 1u);
    }
}

TEST_F(HomeShopFlow, AStartBuffIsRolledForAWatchedAdvertisementOrForGemsAndTheRunStarts) {
    // The first area is cleared, so the second (2 stamina) may have a buff.
    Edit([](DBModel& db) {
        SetUser(db, [](DBTUser& u) { u.free_gem = 100; });
        DBTArea area;
        area.area_id = 1;
        area.stage_no = 3;
        area.state = static_cast<int32_t>(DBTArea::ClearState::ClearedDaily);
        db.dbTAreaCache().Upsert(area);
    });
    const std::string base = dir.path();
    const SavedGame before = ReadSave(base);
    const int next = HomeReady + 10, start = HomeReady + 70, pay = HomeReady + 120;
    struct Case {
        const char* answer;
        int64_t gems;
        std::vector<std::string> taps;
    };
    const Case cases[] = {
        {DesktopPublisher::AnswerWatched, 100, {Tap(BuffPayX, BuffPayY, pay)}},
        // Failed: the offer closes without a run; started again while the advertisement cools
        // down, it asks 30 gems.
        {DesktopPublisher::AnswerFailed, 70,
         {Tap(BuffPayX, BuffPayY, pay), Tap(DailyRunX, DailyRunY, pay + 80), Tap(BuffPayX, BuffPayY, pay + 140)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        TempDir run;
        CopyDataDir(base, run.path());
        SetStoredSetting(run.path(), DesktopPublisher::AdAnswerKey, c.answer);
        std::vector<std::string> args{"--headless", "--data-dir", run.path(), "--frames", std::to_string(pay + 480),
                                      "--tap", Tap(320, 568, TitleTap), "--tap", Tap(NextAreaX, NextAreaY, next),
                                      "--tap", Tap(DailyRunX, DailyRunY, start)};
        for (const std::string& t : c.taps) args.insert(args.end(), {"--tap", t});
        const RunResult r = RunBlockrun(args);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(Count(r.output, "ShowRewardAD(\"\")"), 1) << r.output;
        // One run, of the second area, with a rolled buff (1 to 4).
        EXPECT_EQ(Count(r.output, "home: run start, area 2, buff "), 1) << r.output;
        EXPECT_EQ(Count(r.output, "home: run start, area 2, buff 0"), 0) << r.output;
        const SavedGame after = ReadSave(run.path());
        EXPECT_EQ(after.user.free_gem, c.gems);
        EXPECT_EQ(after.user.stamina_now, before.user.stamina_now - 2);
        ASSERT_EQ(after.areas.count(2), 1u);  // the area's start is stored
        EXPECT_EQ(CountRewardAd(AnalyticsLines(run.path()), 3), 1);
        EXPECT_EQ(AnalyticsLines(run.path()).size(), 1u);
    }
}
