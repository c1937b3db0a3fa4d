// The home screen's shop handlers run in-process against the desktop publisher layer, whose
// advertisement answer is set to watched, failed and none in turn: loot box draws by
// advertisement, gems and keys, the time bonus taken, doubled and waited for, the stamina
// refill and the start buff. Every outcome is checked in the save file as it is read back
// (decrypted and decoded by a second database), not only in memory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/storage/stored_settings.h"
#include "engine/ui/ui_system.h"
#include "models/area_stage_model.h"
#include "models/inventory_model.h"
#include "models/loot_box_model.h"
#include "models/quest_model.h"
#include "models/stamina_model.h"
#include "models/time_bonus_model.h"
#include "models/user_model.h"
#include "screens/home/home_shop_handlers.h"
#include "shell/ui/ui_clickable_panel.h"
#include "screens/shop/time_bonus_panel.h"
#include "services/desktop_publisher.h"
#include "services/vadodadove.h"
#include "shell/time_util.h"
#include "outgame_test_support.h"

using namespace outgame;
using AdType = DBTAdTime::AdType;
using DrawType = DBMLootBox::DrawType;

namespace {

constexpr int64_t kNow = 1767000000;

void ResetShopModels() {
    LootBoxModel::ResetInstanceForTests();
    TimeBonusModel::ResetInstanceForTests();
    UserModel::ResetInstanceForTests();
    StaminaModel::ResetInstanceForTests();
    InventoryModel::ResetInstanceForTests();
    QuestModel::ResetInstanceForTests();
    AreaStageModel::ResetInstanceForTests();
    AdModel::ResetInstanceForTests();
    DesktopPublisher::ResetInstanceForTests();
    Vadodadove::pInstance.reset();
}

// What the save file holds, read back by a database of its own.
struct SavedState {
    std::unique_ptr<DBModel> db = std::make_unique<DBModel>();
    bool loaded = false;
    DBTUser user() const { return db->dbTUserCache().GetAllRecords().at(0); }
    int64_t gems() const { return user().free_gem; }
    int64_t coins() const { return user().coin; }
    int32_t stamina() const { return user().stamina_now; }
    int32_t items(int32_t id) const {
        auto r = db->dbTItemCache().Find(id);
        return r ? r->count : 0;
    }
    int equipments(int32_t id) const {
        int n = 0;
        for (const auto& e : db->dbTEquipmentCache().GetAllRecords()) n += e.equipment_id == id;
        return n;
    }
    // How much of the reward's kind the save holds.
    int64_t Holding(const RewardInfo& r) const {
        if (r.vmoney > 0) return gems();
        if (r.item_id > 0) return items(r.item_id);
        if (r.equip_id > 0) return equipments(r.equip_id);
        return coins();
    }
    static int64_t Amount(const RewardInfo& r) {
        if (r.vmoney > 0) return r.vmoney;
        if (r.item_id > 0) return r.item_count;
        if (r.equip_id > 0) return 1;
        return r.coin;
    }
};

struct HomeShopHandlersTest : OutgameFixture {
    std::string dataDir;
    std::unique_ptr<HomeShopHandlers> handlers;
    LootBoxPopup* lootBox = nullptr;
    TimeBonusPopup* timeBonus = nullptr;
    TimeBonusAdConfirmPopup* timeBonusAd = nullptr;
    StaminaPopup* stamina = nullptr;
    StartBuffPopup* startBuff = nullptr;
    int saves = 0, refreshes = 0;
    std::vector<AppDef::AdBuff> runs;
    std::optional<TimeBonusInfo> nextBonus;

    void SetUp() override {
        OutgameFixture::SetUp();
        int64_t* now = &m_Now;
        TimeUtil::SetClock([now] { return *now * 1000; });
        std::string pattern = (std::filesystem::temp_directory_path() / "blockrun-shop-XXXXXX").string();
        dataDir = mkdtemp(pattern.data());
        AppModel::SetDataDirectory(dataDir);
        // Stored settings of this test's own (an earlier test may have left the shared store
        // pointing at a folder that is gone).
        engine::StoredSettings::SetSharedPath(dataDir + "/settings.json");
        engine::StoredSettings::Shared().DeleteAll();
        SetAnswer(DesktopPublisher::AnswerWatched);
        engine::StoredSettings::Shared().SetString(DesktopPublisher::AdSecondsKey, "1");

        DBModel& d = DBModel::Instance();
        auto source = outgame::MasterSource;
        d.dbMLootBoxCache().ImportText(source("dbm_lootbox"));
        d.dbMLootBoxDetailCache().ImportText(source("dbm_lootbox_detail"));
        d.dbMTimeBonusCache().ImportText(source("dbm_time_bonus"));
        d.dbMTimeBonusRewardCache().ImportText(source("dbm_time_bonus_reward"));
        d.dbMAreaCache().ImportText(source("dbm_area"));
        d.dbMQuestCache().ImportText(source("dbm_quest"));
        ResetShopModels();
        UserModel::Instance().Initialization("shop-test", "tester", "token");
        Vadodadove::Instance();  // the desktop bridge, connected to the advertisement model

        lootBox = Load<LootBoxPopup>("Layouts/Popups/LootBoxPopup");
        timeBonus = Load<TimeBonusPopup>("Layouts/Popups/TimeBonusPopup");
        timeBonusAd = Load<TimeBonusAdConfirmPopup>("Layouts/Popups/TimeBonusAdConfirmPopup");
        stamina = Load<StaminaPopup>("Layouts/Popups/StaminaPopup");
        startBuff = Load<StartBuffPopup>("Layouts/Popups/StartBuffPopup");
        HomeShopContext c;
        c.homeView = home;
        c.lootBoxPopup = lootBox;
        c.timeBonusPopup = timeBonus;
        c.timeBonusAdConfirmPopup = timeBonusAd;
        c.staminaPopup = stamina;
        c.startBuffPopup = startBuff;
        c.save = [this] {
            ++saves;
            return DBModel::Instance().Save();
        };
        c.refresh = [this] { ++refreshes; };
        c.setTimeBonusInfo = [this](const std::optional<TimeBonusInfo>& info, bool) { nextBonus = info; };
        c.startExplore = [this](const DBMArea&, AppDef::RunMode, AppDef::AdBuff buff) { runs.push_back(buff); };
        handlers = std::make_unique<HomeShopHandlers>(c);
        handlers->Bind();
    }
    void TearDown() override {
        handlers.reset();
        ResetShopModels();
        engine::StoredSettings::Shared().DeleteAll();
        engine::StoredSettings::SetSharedPath("");
        AppModel::SetDataDirectory("");
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
        TimeUtil::SetClock({});
        OutgameFixture::TearDown();
    }

    static void SetAnswer(const char* answer) {
        engine::StoredSettings::Shared().SetString(DesktopPublisher::AdAnswerKey, answer);
    }
    // The save file as read back; `loaded` false when there is none.
    SavedState Saved() {
        SavedState s;
        s.loaded = s.db->Load(true);
        return s;
    }
    void SetGems(int64_t gems) {
        UserModel& u = UserModel::Instance();
        const int64_t have = u.GetUser().free_gem;
        if (gems > have) u.AddFreeGem(static_cast<int32_t>(gems - have));
        if (gems < have) u.ConsumeGem(static_cast<int32_t>(have - gems));
    }
    // Makes a placement cool down (as a request just made would).
    static void CoolDown(AdType type) { Vadodadove::Instance()->PlayAD(type, false); }
    bool ShieldUp() const {
        engine::GameObject* shield = DesktopPublisher::Instance().TouchShield();
        return shield && shield->activeInHierarchy();
    }

    int64_t m_Now = kNow;
};

}  // namespace

TEST_F(HomeShopHandlersTest, ALootBoxDrawnByAdvertisementGrantsOnceOnlyWhenWatchedAndTheViewComesBack) {
    ASSERT_TRUE(DBModel::Instance().Save());  // a save to compare against
    const SavedState before = Saved();
    ASSERT_TRUE(before.loaded);

    // Watched: locked while the advertisement plays, the touch shield up; granted once.
    handlers->OnDrawLootBox(1, 0, DrawType::ViewAd);
    EXPECT_TRUE(home->IsLocked());
    ui.Frames(2);
    EXPECT_TRUE(ShieldUp()) << "the notice takes the touches while it shows";
    ui.Seconds(1.1);
    EXPECT_FALSE(ShieldUp());
    EXPECT_TRUE(home->IsLocked()) << "held for the delay after the answer";
    ui.Seconds(0.6);
    EXPECT_TRUE(lootBox->IsVisible());
    EXPECT_EQ(saves, 1);
    const RewardInfo reward = lootBox->reward();
    SavedState after = Saved();
    EXPECT_EQ(after.Holding(reward), before.Holding(reward) + SavedState::Amount(reward));
    ASSERT_TRUE(after.db->dbTLootBoxCache().Find(1).has_value());
    EXPECT_EQ(after.db->dbTLootBoxCache().Find(1)->last_ad_ut, kNow) << "the box's advertisement time is stamped";
    ui.Seconds(3.0);
    const int refreshed = refreshes;
    TapObjectAndWait(lootBox->btnClose->gameObject());
    EXPECT_EQ(refreshes, refreshed + 1) << "closing the result refreshes the home view";
    EXPECT_FALSE(home->IsLocked());
    ui.Seconds(5);
    EXPECT_EQ(saves, 1) << "granted once";

    // Failed: nothing granted, nothing saved, the view free again after the delay.
    SetAnswer(DesktopPublisher::AnswerFailed);
    handlers->OnDrawLootBox(2, 402, DrawType::ViewAd);
    EXPECT_TRUE(home->IsLocked());
    ui.Seconds(0.7);
    EXPECT_FALSE(home->IsLocked());
    EXPECT_FALSE(lootBox->IsVisible());
    EXPECT_EQ(saves, 1);

    // None: the view stays locked until the time-out, then is usable; a late answer is ignored.
    m_Now += 3600;  // both placements usable again
    SetAnswer(DesktopPublisher::AnswerNone);
    handlers->OnDrawLootBox(1, 0, DrawType::ViewAd);
    EXPECT_EQ(handlers->PendingAdCount(), 1);
    ui.Seconds(HomeShopContext{}.adTimeOut - 1);
    EXPECT_TRUE(home->IsLocked());
    ui.Seconds(1.5);
    EXPECT_FALSE(home->IsLocked()) << "usable after the time-out";
    EXPECT_EQ(handlers->PendingAdCount(), 0);
    EXPECT_FALSE(Vadodadove::Instance()->RewardADCallBacks.size()) << "the unanswered request was dropped";
    Vadodadove::Instance()->JavaRewardADSucCallBack("late");
    ui.Seconds(1);
    EXPECT_FALSE(lootBox->IsVisible());
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(Saved().Holding(reward), after.Holding(reward));

    // The next advertisement after a time-out is answered to its own request.
    SetAnswer(DesktopPublisher::AnswerWatched);
    handlers->OnDrawLootBox(2, 402, DrawType::ViewAd);
    ui.Seconds(1.8);
    EXPECT_TRUE(lootBox->IsVisible());
    EXPECT_EQ(saves, 2);
}

TEST_F(HomeShopHandlersTest, TheAdvertisementNoticeTakesTheTouchesWhileItShows) {
    // A panel over the whole home view that counts its clicks.
    engine::GameObject* g = engine::GameObject::Create("Below", home->transform());
    auto* rt = g->AddComponent<engine::ui::RectTransform>();
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    g->AddComponent<engine::ui::Image>();
    auto* below = g->AddComponent<UIClickablePanel>();
    int clicks = 0;
    below->onClick.AddListener([&](UIClickablePanel*) { ++clicks; });
    ui.Frames(1);
    TapObjectAndWait(g);
    ASSERT_EQ(clicks, 1);

    engine::StoredSettings::Shared().SetString(DesktopPublisher::AdSecondsKey, "3");
    Vadodadove::Instance()->ShowRewardAD(AdType::Box1, nullptr);
    ui.Frames(1);
    ASSERT_TRUE(ShieldUp());
    TapObjectAndWait(g);
    TapObjectAndWait(g);
    EXPECT_EQ(clicks, 1) << "nothing under the notice is pressed";
    ui.Seconds(3);
    EXPECT_FALSE(ShieldUp());
    TapObjectAndWait(g);
    EXPECT_EQ(clicks, 2);
}

TEST_F(HomeShopHandlersTest, PaidDrawsCheckAndTakeThePaymentFirst) {
    struct Case {
        const char* name;
        int32_t box, item;
        DrawType type;
        int64_t gems;
        int32_t keys;
        bool granted;
        int64_t gemsAfter;
        int32_t keysAfter;
    };
    const Case cases[] = {
        {"gems enough", 1, 401, DrawType::UseGem, 60, 0, true, 10, 0},
        {"gems short (an old count on the button)", 1, 401, DrawType::UseGem, 49, 0, false, 49, 0},
        {"gold box, gems short", 2, 402, DrawType::UseGem, 149, 0, false, 149, 0},
        {"a key", 1, 401, DrawType::UseKeyItem, 5, 2, true, 5, 1},
        {"no key left", 1, 401, DrawType::UseKeyItem, 5, 0, false, 5, 0},
        {"a box without a key item", 2, 0, DrawType::UseKeyItem, 5, 0, true, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetGems(c.gems);
        ItemModel& items = ItemModel::Instance();
        const int32_t held = items.GetItem(c.item) ? items.GetItem(c.item)->count : 0;
        if (c.keys > held) items.AddItem(c.item, c.keys - held);
        if (c.keys < held) items.ConsumeItem(c.item, held - c.keys);
        ASSERT_TRUE(DBModel::Instance().Save());
        const SavedState before = Saved();
        const int savesBefore = saves, refreshesBefore = refreshes;

        EXPECT_EQ(handlers->DrawLootBox(c.box, c.item, c.type), c.granted);
        EXPECT_EQ(refreshes, refreshesBefore + 1) << "the list is rebuilt with the counts as they are";
        const SavedState after = Saved();
        EXPECT_EQ(after.gems(), c.gemsAfter);
        EXPECT_GE(after.gems(), 0);
        if (c.item > 0) {
            EXPECT_EQ(after.items(c.item), c.keysAfter);
        }
        if (c.granted) {
            EXPECT_EQ(saves, savesBefore + 1);
            const RewardInfo r = lootBox->reward();
            EXPECT_EQ(after.Holding(r), before.Holding(r) + SavedState::Amount(r) - (c.item > 0 && r.item_id == c.item ? 1 : 0));
            ui.Seconds(3.5);
            TapObjectAndWait(lootBox->btnClose->gameObject());
        } else {
            EXPECT_EQ(saves, savesBefore) << "nothing granted, nothing saved";
            EXPECT_FALSE(lootBox->IsVisible());
        }
    }
}

TEST_F(HomeShopHandlersTest, TimeBonusIsTakenDoubledAndThenWaitedFor) {
    ASSERT_TRUE(TimeBonusModel::Instance().GetNextBonusInHome().has_value());
    const TimeBonusInfo first = *TimeBonusModel::Instance().GetNextBonusInHome();
    ASSERT_LE(first.RestTime(), 0);

    // Taken: the double-gift advertisement cools down, so the plain gift popup shows.
    CoolDown(AdType::DoubleDiamond);
    handlers->OnShowTimeBonus(first);
    ui.Seconds(0.5);
    ASSERT_TRUE(timeBonus->IsVisible());
    EXPECT_FALSE(timeBonusAd->IsVisible());
    TapObjectAndWait(timeBonus->btnClose->gameObject());
    SavedState s = Saved();
    EXPECT_EQ(s.gems(), 10);
    ASSERT_TRUE(s.db->dbTTimeBonusCache().Find(3).has_value());
    EXPECT_EQ(s.db->dbTTimeBonusCache().Find(3)->daily_count, 1);

    // Waited for: the next bonus is hours away; the button shows the rest and cannot be pressed.
    ASSERT_TRUE(nextBonus.has_value());
    EXPECT_GT(nextBonus->RestTime(), 60);
    auto* panel = Load<TimeBonusPanel>("Layouts/Popups/TimeBonusPanel");
    ui.Frames(1);
    panel->SetTimeBonusInfo(nextBonus, true);
    EXPECT_FALSE(panel->btnTimeBonus->IsInteractable());
    m_Now += 6 * 3600 + 60;
    panel->RefreshTimeBonus(true);
    EXPECT_TRUE(panel->btnTimeBonus->IsInteractable());

    // Doubled: granted at once, then once more for a watched advertisement, not counted again.
    const TimeBonusInfo second = *TimeBonusModel::Instance().GetNextBonusInHome();
    handlers->OnShowTimeBonus(second);
    EXPECT_EQ(Saved().gems(), 20) << "the first grant is saved before the offer shows";
    ui.Seconds(0.5);
    ASSERT_TRUE(timeBonusAd->IsVisible());
    TapObjectAndWait(timeBonusAd->btnAdPlay->gameObject());
    ui.Seconds(1.2);
    ASSERT_TRUE(timeBonus->IsVisible()) << "the advertisement was watched";
    TapObjectAndWait(timeBonus->btnClose->gameObject());
    s = Saved();
    EXPECT_EQ(s.gems(), 30);
    EXPECT_EQ(s.db->dbTTimeBonusCache().Find(3)->daily_count, 2) << "the doubled gift is not counted";
}

TEST_F(HomeShopHandlersTest, StaminaIsRefilledForGemsOrAnAdvertisementAndTheRunStartsLater) {
    StaminaModel& st = StaminaModel::Instance();
    st.ConsumeStamina(st.NowStaminaInfo().staminaNow);  // empty
    SetGems(40);
    CoolDown(AdType::PhysicalRecovery);
    handlers->OnStartExplore(2, AppDef::RunMode::Daily);
    ui.Seconds(0.5);
    ASSERT_TRUE(stamina->IsVisible());
    EXPECT_FALSE(startBuff->IsVisible());
    ASSERT_TRUE(stamina->btnGemUse->gameObject()->activeInHierarchy());
    EXPECT_EQ(stamina->btnGemUse->caption()->text(), "×30");
    TapObjectAndWait(stamina->btnGemUse->gameObject());
    SavedState s = Saved();
    EXPECT_EQ(s.gems(), 10);
    EXPECT_EQ(s.stamina(), 20);
    EXPECT_TRUE(runs.empty()) << "the player starts the run again";

    // An advertisement refill, watched.
    m_Now += 310;  // the placement is usable again; one point has come back, the area needs two
    st.ConsumeStamina(st.NowStaminaInfo().staminaNow);
    handlers->OnStartExplore(2, AppDef::RunMode::Daily);
    ui.Seconds(0.5);
    ASSERT_TRUE(stamina->btnAdPlay->IsInteractable());
    const int32_t left = st.NowStaminaInfo().staminaNow;  // what came back while waiting
    TapObjectAndWait(stamina->btnAdPlay->gameObject());
    ui.Seconds(1.2);
    s = Saved();
    EXPECT_EQ(s.stamina(), left + 20);
    EXPECT_EQ(s.gems(), 10);

    // Gems spent elsewhere since the offer opened: nothing is taken, nothing recovered.
    m_Now += 10;
    st.ConsumeStamina(st.NowStaminaInfo().staminaNow);
    SetGems(40);
    CoolDown(AdType::PhysicalRecovery);
    handlers->OnStartExplore(2, AppDef::RunMode::Daily);
    ui.Seconds(0.5);
    SetGems(20);
    TapObjectAndWait(stamina->btnGemUse->gameObject());
    EXPECT_EQ(UserModel::Instance().GetUser().free_gem, 20);
    EXPECT_EQ(st.NowStaminaInfo().staminaNow, 0);
}

TEST_F(HomeShopHandlersTest, AStartBuffIsRolledAfterPaymentAndGemsComeBackWhenTheRunDoesNotStart) {
    SetGems(100);
    // By advertisement: watched, the roulette runs and the run starts with the drawn buff.
    handlers->OnStartExplore(2, AppDef::RunMode::Shuffle);
    ui.Seconds(0.5);
    ASSERT_TRUE(startBuff->IsVisible());
    TapObjectAndWait(startBuff->btnAdPlay->gameObject());
    ui.Seconds(1.0 + 1.3 + 1.2);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_NE(runs[0], AppDef::AdBuff::None);

    // By gems: paid first, rolled; the switch to the run fails and the gems are given back.
    CoolDown(AdType::ExploreBuff);
    handlers->OnStartExplore(2, AppDef::RunMode::Daily);
    ui.Seconds(0.5);
    ASSERT_TRUE(startBuff->btnGemUse->gameObject()->activeInHierarchy());
    TapObjectAndWait(startBuff->btnGemUse->gameObject());
    EXPECT_EQ(UserModel::Instance().GetUser().free_gem, 70);
    ui.Seconds(1.3 + 1.2);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_NE(runs[1], AppDef::AdBuff::None);
    EXPECT_EQ(handlers->buffGemsPaid(), 30);
    EXPECT_EQ(handlers->GiveBackBuffGems(), 30);
    EXPECT_EQ(Saved().gems(), 100);
    EXPECT_EQ(handlers->GiveBackBuffGems(), 0) << "given back once";

    // An advertisement that never answers: the popup closes after the time-out, no run.
    m_Now += 3600;
    SetAnswer(DesktopPublisher::AnswerNone);
    handlers->OnStartExplore(2, AppDef::RunMode::Daily);
    ui.Seconds(0.5);
    TapObjectAndWait(startBuff->btnAdPlay->gameObject());
    ui.Seconds(HomeShopContext{}.adTimeOut + 1);
    EXPECT_FALSE(startBuff->IsVisible());
    EXPECT_FALSE(home->IsLocked());
    EXPECT_EQ(runs.size(), 2u);

    // Too few gems for the buff (gems spent elsewhere since the offer opened): no roulette.
    SetGems(40);
    handlers->OnStartExplore(2, AppDef::RunMode::Daily);
    ui.Seconds(0.5);
    SetGems(10);
    TapObjectAndWait(startBuff->btnGemUse->gameObject());
    ui.Seconds(0.5);
    EXPECT_FALSE(startBuff->IsVisible());
    EXPECT_EQ(UserModel::Instance().GetUser().free_gem, 10);
    EXPECT_EQ(runs.size(), 2u);
}

TEST_F(HomeShopHandlersTest, AChangedPrivacyConsentIsStoredAndTheAdvertisementsPolledAgain) {
    auto* privacy = Load<PrivacyPolicyPopup>("Layouts/Popups/PrivacyPolicyPopup");
    ASSERT_NE(privacy, nullptr);
    int polls = 0;
    handlers->context().privacyPolicyPopup = privacy;
    handlers->context().pollAdReady = [&] { ++polls; };
    handlers->Bind();
    AppModel& app = AppModel::Instance();
    app.IsAdTracking(false);
    app.IsAnalyticsTracking(true);

    // Unchanged: nothing happens.
    handlers->OnShowPrivacy();
    ui.Seconds(0.5);
    TapObjectAndWait(privacy->btnClose->gameObject());
    EXPECT_EQ(polls, 0);

    // The advertising consent given: stored, passed on, polled once.
    handlers->OnShowPrivacy();
    ui.Seconds(0.5);
    TapObjectAndWait(privacy->tglOptInAd->gameObject());
    TapObjectAndWait(privacy->btnClose->gameObject());
    EXPECT_TRUE(app.IsAdTracking());
    EXPECT_TRUE(AdModel::IsArrowTargettingAd());
    EXPECT_TRUE(app.IsAnalyticsTracking());
    EXPECT_EQ(polls, 1);
    AdModel::SetOptIn(false);
}
