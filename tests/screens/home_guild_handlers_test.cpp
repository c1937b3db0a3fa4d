// The home handlers of quests, skills and the avatar, run in-process over
// the real popups with a scratch data directory: each action changes the decoded save file as
// the models say, saves once before any result popup, and leaves the view to the callbacks.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "models/ad_model.h"
#include "models/avatar_model.h"
#include "models/inventory_model.h"
#include "models/quest_model.h"
#include "models/stamina_model.h"
#include "models/user_model.h"
#include "screens/home/home_guild_handlers.h"
#include "shell/res_manager.h"
#include "shell/time_util.h"
#include "guild_test_support.h"

using namespace outgame;
using namespace guild;
namespace fs = std::filesystem;

namespace {

// Runs HomeGuildHandlers without a presenter: the fixture builds a HomeGuildContext from real
// popups, a fake character and callbacks that write to one shared log. A test calls a handler or
// taps a popup, then compares the log for the order of effects and a separately loaded DBModel for
// what reached the disk. Popups have to be loaded before the context copies their pointers, and
// Bind has to run before taps can reach the handlers. Tests clear the log between steps so that an
// exact comparison covers one action.
constexpr int64_t kNow = 1709985600;

// A character whose avatar renderer records what it is given.
class FakePart : public AvatarParts {
public:
    explicit FakePart(int32_t id) : headId(id) {}
    AvatarPartType partType() const override { return AvatarPartType::Head; }
    int32_t headId;
};
// Keeps the heads in the order they were set and the last value of each colour, so a test can read
// the preview straight from its fields. Only the head loader returns a part; the others return
// null.
class FakeAvatar : public IAvatarMaterial {
public:
    std::vector<int32_t> heads;
    DataColor hair, skinL, skinD, eye;
    std::shared_ptr<AvatarParts> HeadLoadFromAsset(int32_t headId) override { return std::make_shared<FakePart>(headId); }
    std::shared_ptr<AvatarParts> HeadExtLoadFromAsset(const std::string&) override { return nullptr; }
    std::shared_ptr<AvatarParts> BodyLoadFromAsset(const std::string&) override { return nullptr; }
    std::shared_ptr<AvatarParts> CloakLoadFromAsset(const std::string&) override { return nullptr; }
    std::shared_ptr<AvatarParts> MufflerLoadFromAsset(const std::string&) override { return nullptr; }
    void SetAvatarPart(std::shared_ptr<AvatarParts> part) override {
        // The cast yields null for a null part as well as for a part of another class, so both are
        // ignored here.
        if (auto* p = dynamic_cast<FakePart*>(part.get())) heads.push_back(p->headId);
    }
    DataColor colorHair() const override { return hair; }
    void colorHair(const DataColor& c) override { hair = c; }
    DataColor colorSkinLight() const override { return skinL; }
    void colorSkinLight(const DataColor& c) override { skinL = c; }
    DataColor colorSkinDark() const override { return skinD; }
    void colorSkinDark(const DataColor& c) override { skinD = c; }
    DataColor colorEye() const override { return eye; }
    void colorEye(const DataColor& c) override { eye = c; }
};
// Hands out a pointer to its own member, so the fake has to outlive whatever holds the material.
// Weapon calls are accepted and dropped.
class FakePlayer : public IPlayerAction {
public:
    FakeAvatar avatar;
    IAvatarMaterial* charaAvatar() override { return &avatar; }
    void SetWeaponFromAsset(const std::string&, DBTEquipment::EquipSlot) override {}
    void UnsetWeapon(DBTEquipment::EquipSlot) override {}
};

// The handlers keep pointers to the player and the popups, and callbacks that capture this
// fixture. They are therefore created last in SetUp and released first in TearDown.
struct HomeGuildHandlersTest : OutgameFixture {
    fs::path dir;
    FakePlayer player;
    std::vector<std::string> log;  // saves and view callbacks, in order
    std::unique_ptr<HomeGuildHandlers> handlers;
    // Plain pointers that the fixture does not delete itself; SetUp loads the popups again for
    // each test.
    QuestPopup* questPopup = nullptr;
    QuestGetRewardPopup* rewardPopup = nullptr;
    AvatarPopup* avatarPopup = nullptr;
    AvatarHairPopup* hairPopup = nullptr;

    void SetUp() override {
        OutgameFixture::SetUp();
        // The models are singletons, so rows or state from an earlier test would otherwise leak
        // into this one.
        UserModel::ResetInstanceForTests();
        AvatarModel::ResetInstanceForTests();
        QuestModel::ResetInstanceForTests();
        InventoryModel::ResetInstanceForTests();
        AdModel::ResetInstanceForTests();
        // A fixed clock keeps day-dependent state, such as the daily quests, from changing with
        // the time of the run. The clock reports milliseconds, hence the factor.
        TimeUtil::SetClock([] { return kNow * 1000; });
        // mkdtemp replaces the trailing X characters in place, so it needs a writable buffer and
        // the string holds the real path afterwards. A separate directory for each test keeps
        // saves from mixing.
        std::string tmpl = (fs::temp_directory_path() / "guild-handlers-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        // Has to be set before the first save, or the test would write outside its scratch
        // directory.
        AppModel::SetDataDirectory(dir.string());
        // A fixed key lets the save written by a handler be read back by Decoded within the same
        // test.
        AppModel::SetKeyOverrides(std::string("GuildHandlersTestKey0123456789ab"), std::nullopt);
        ImportGuildMasters();

        UserModel::Instance().Initialization("", "player", "");
        DBTAvatar avatar;
        avatar.avatar_id = 1;
        // The hair test relies on this value: with head 2 stored, the selector has to open with
        // button 2 selected.
        avatar.head_id = 2;
        avatar.color_hair = DBTAvatarColor::ColorDefHair;
        avatar.color_skin_l = DBTAvatarColor::ColorDefSkinLight;
        avatar.color_skin_d = DBTAvatarColor::ColorDefSkinDark;
        avatar.color_eye = DBTAvatarColor::ColorDefEye;
        // Goes straight into the cache, which gives AvatarModel a row to return without any
        // handler having run.
        DBModel::Instance().dbTAvatarCache().Upsert(avatar);

        questPopup = Load<QuestPopup>("Layouts/Popups/QuestPopup");
        rewardPopup = Load<QuestGetRewardPopup>("Layouts/Popups/QuestGetRewardPopup");
        avatarPopup = Load<AvatarPopup>("Layouts/Popups/AvatarPopup");
        hairPopup = Load<AvatarHairPopup>("Layouts/Popups/AvatarHairPopup");
        // Context copies the popup pointers, so building it before the four loads would hand over
        // nulls, and the handlers would do nothing.
        handlers = std::make_unique<HomeGuildHandlers>(Context());
        handlers->Bind();
    }
    void TearDown() override {
        handlers.reset();
        OutgameFixture::TearDown();
        UserModel::ResetInstanceForTests();
        AvatarModel::ResetInstanceForTests();
        QuestModel::ResetInstanceForTests();
        InventoryModel::ResetInstanceForTests();
        AdModel::ResetInstanceForTests();
        // The overrides and the clock are process-wide; left in place they would affect later
        // tests.
        AppModel::SetKeyOverrides(std::nullopt, std::nullopt);
        TimeUtil::SetClock({});
        // With an error code, remove_all reports a failure instead of throwing, so a leftover file
        // cannot break the teardown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    HomeGuildContext Context() {
        HomeGuildContext c;
        c.homeView = home;
        c.player = &player;
        c.questPopup = questPopup;
        c.questGetRewardPopup = rewardPopup;
        c.avatarPopup = avatarPopup;
        c.avatarHairPopup = hairPopup;
        c.save = [this] {
            // The entry's text depends on whether the reward popup is already up. Comparing the
            // log with a plain "save" therefore also proves that the save came first.
            log.push_back(rewardPopup->IsVisible() ? "save (reward popup already up)" : "save");
            return DBModel::Instance().Save();
        };
        c.refreshHomeDatas = [this] { log.push_back("refresh home"); };
        c.refreshQuests = [this] { log.push_back("refresh quests"); };
        // Read from the model on every call, so a rebuilt quest list shows the states after a
        // claim.
        c.questInfos = [] { return QuestModel::Instance().GetQuests(); };
        c.setUnlockSkills = [this](const std::vector<SkillInfo>& s, int64_t coins, int64_t gems) {
            log.push_back("skills " + std::to_string(s.size()) + " " + std::to_string(coins) + " " + std::to_string(gems));
        };
        c.refreshUnlockSkills = [this](int64_t coins, int64_t gems) {
            log.push_back("prices " + std::to_string(coins) + " " + std::to_string(gems));
        };
        c.setCoinInfo = [this](int64_t coins) { log.push_back("coins " + std::to_string(coins)); };
        c.setGemInfo = [this](int64_t gems) { log.push_back("gems " + std::to_string(gems)); };
        c.showHint = [this](UIView* over, const std::string& m, engine::Vector3) {
            // Notes whether the hint was raised over the quest popup, since a hint attached to
            // another view could be hidden behind it.
            log.push_back(std::string(over == questPopup ? "hint over quests: " : "hint: ") + m);
        };
        return c;
    }

    // The save file as a fresh process would read it.
    std::unique_ptr<DBModel> Decoded() {
        // A DBModel of its own, apart from the singleton, sees only what is in the file. The check
        // is an EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
        auto db = std::make_unique<DBModel>();
        EXPECT_TRUE(db->Load(true)) << "the save file reads back";
        return db;
    }
    static DBTUser UserOf(DBModel& db) { return db.dbTUserCache().GetAllRecords().at(0); }
    // A skill without a row in the save reads as a row of zeros, so tests can ask for its level
    // without checking first.
    static DBTSkill SkillOf(DBModel& db, int32_t id) { return db.dbTSkillCache().Find(id).value_or(DBTSkill{id, 0, 0}); }
    // Changes the cached user only. The amounts reach the file with the next save that a handler
    // makes, and the other user fields are kept.
    static void Wallet(int64_t coins, int64_t gems) {
        DBTUser u = UserModel::Instance().GetUser();
        u.coin = coins;
        u.free_gem = gems;
        DBModel::Instance().dbTUserCache().Upsert(u);
    }
    // Matches by prefix, so a save made while the reward popup is up counts as well.
    int Saves() const { return static_cast<int>(std::count_if(log.begin(), log.end(), [](const std::string& s) { return s.rfind("save", 0) == 0; })); }
};

}  // namespace

TEST_F(HomeGuildHandlersTest, BindingAssignsThePopupsEventsAndHidesThem) {
    for (UIView* v : std::initializer_list<UIView*>{questPopup, avatarPopup}) EXPECT_FALSE(v->IsVisible());
    EXPECT_TRUE(questPopup->onGetReward && questPopup->onGetRewardAll && questPopup->onShowQuestHint);
    EXPECT_TRUE(avatarPopup->onChangeSetting && avatarPopup->onShowHairChange && hairPopup->onSelectedHair);

    // With no popups at all every handler does nothing.
    HomeGuildHandlers bare{HomeGuildContext{}};
    bare.Bind();
    bare.OnShowQuest();
    bare.OnAvatarSetting();
    bare.OnShowHairChange(1);
    bare.OnSelectedHair(1);
    bare.OnShowQuestHint("x", {});
}

TEST_F(HomeGuildHandlersTest, SkillUnlockAndAcquireStepsChangeTheSavedUserAndSkillRows) {
    Wallet(1000, 500);
    std::vector<std::string> replies;
    auto reply = [&](const DBTSkill& row, int64_t gems) {
        // Flattens a reply to text such as "1 lv2 475": the skill, its new level and the gems
        // left.
        replies.push_back(std::to_string(row.skill_id) + " lv" + std::to_string(row.acquire_lv) + " " + std::to_string(gems));
    };
    // Skill 1: 300 coins, levels of 10, 15 and 20 gems.
    handlers->OnUnlockSkill(1);
    {
        auto db = Decoded();
        // 1000 coins less the unlock cost of 300. The gems are untouched, which is why the log
        // below still shows 500.
        EXPECT_EQ(UserOf(*db).coin, 700);
        EXPECT_TRUE(SkillOf(*db, 1).IsUnlocked());
    }
    // The number of listed skills comes from the master data, so it is asked of the model instead
    // of being written into the test.
    const size_t skills = SkillModel::Instance().GetUnlockSkills().size();
    EXPECT_EQ(log, (std::vector<std::string>{"save", "skills " + std::to_string(skills) + " 700 500", "coins 700"}));

    log.clear();
    // Two steps up cost 10 and then 15 gems: 500 becomes 490, then 475.
    handlers->OnAcquireSkill(1, +1, reply);
    handlers->OnAcquireSkill(1, +1, reply);
    {
        auto db = Decoded();
        EXPECT_EQ(UserOf(*db).free_gem, 475);
        EXPECT_EQ(SkillOf(*db, 1).acquire_lv, 2);
    }
    handlers->OnAcquireSkill(1, -1, reply);
    {
        auto db = Decoded();
        EXPECT_EQ(UserOf(*db).free_gem, 490) << "giving level 2 back refunds its 15 gems";
        EXPECT_EQ(SkillOf(*db, 1).acquire_lv, 1);
    }
    EXPECT_EQ(replies, (std::vector<std::string>{"1 lv1 490", "1 lv2 475", "1 lv1 490"}));
    // A level step saves, then updates the gems and the prices. It does not rebuild the list, as
    // the unlock above did with its "skills" entry.
    EXPECT_EQ(log, (std::vector<std::string>{"save", "gems 490", "prices 700 490", "save", "gems 475", "prices 700 475",
                                             "save", "gems 490", "prices 700 490"}));

    // Nothing to do: already unlocked, too few coins, no level to give back, too few gems.
    log.clear();
    handlers->OnUnlockSkill(1);
    // Leaves too little for both tries: 100 coins for unlocking skill 2, and 5 gems where skill 1,
    // at level 1, needs 15 for the next level.
    Wallet(100, 5);
    handlers->OnUnlockSkill(2);
    handlers->OnAcquireSkill(5, -1, reply);
    handlers->OnAcquireSkill(1, +1, reply);
    EXPECT_TRUE(log.empty()) << "no change, no save";
    // An id without master data is an error and throws, unlike a purchase that is merely refused,
    // which returns quietly.
    EXPECT_THROW(handlers->OnUnlockSkill(9999), std::runtime_error);
    EXPECT_THROW(handlers->OnAcquireSkill(9999, 1, reply), std::runtime_error);
}

TEST_F(HomeGuildHandlersTest, AcquiringASkillOfAGroupGivesBackTheOtherSkillsLevels) {
    // Skills 13 and 18 share acquire group 1: one level each, at tier 4.
    Wallet(5000, 200);
    handlers->OnUnlockSkill(13);
    handlers->OnUnlockSkill(18);
    // The price is read from the master data, and has to be above zero or the refund could not be
    // told from no refund.
    const int32_t price = SkillModel::Instance().GetSkillInfo(13)->GetAcquireGem(1);
    ASSERT_GT(price, 0);
    // A null reply is allowed; the step still takes effect and is saved.
    handlers->OnAcquireSkill(13, +1, nullptr);
    log.clear();
    handlers->OnAcquireSkill(18, +1, nullptr);
    auto db = Decoded();
    EXPECT_EQ(SkillOf(*db, 18).acquire_lv, 1);
    EXPECT_EQ(SkillOf(*db, 13).acquire_lv, 0) << "the group's other skill was given back";
    // Skill 13 took the price, the switch gave it back and skill 18 took the same again: 200 -
    // price + price - price.
    EXPECT_EQ(UserOf(*db).free_gem, 200 - price) << "its gems came back";
    const size_t skills = SkillModel::Instance().GetUnlockSkills().size();
    const std::string gems = std::to_string(200 - price);
    // The refund and the purchase share one save, so the file never holds only half of the switch.
    // The 3000 coins are what the two unlocks left of 5000.
    EXPECT_EQ(log, (std::vector<std::string>{"save", "gems " + gems, "skills " + std::to_string(skills) + " 3000 " + gems}))
        << "a refund rebuilds the whole skill list";
}

TEST_F(HomeGuildHandlersTest, QuestClaimAndClaimAllGrantSaveOnceThenShowTheRewardsAndRefresh) {
    QuestModel::Instance().OnStartExplore();  // quest 101 (one run) is done; 201 (ten runs) is not
    handlers->OnShowQuest();
    ui.Seconds(0.5);
    ASSERT_TRUE(questPopup->IsVisible());
    EXPECT_TRUE(home->IsLocked());
    // Valid only until the reward popup closes, as the panels are then rebuilt; later checks fetch
    // the panel again.
    QuestPanel* first = questPopup->dailyPanels().at(0).get();
    ASSERT_EQ(first->questInfo()->m_quest.quest_id, 101);
    const int64_t coinsBefore = UserModel::Instance().GetUser().coin;

    TapObjectAndWait(first->btnGetReward->gameObject());
    EXPECT_EQ(log, std::vector<std::string>{"save"}) << "saved before the reward popup opens";
    EXPECT_TRUE(rewardPopup->IsVisible());
    ASSERT_EQ(rewardPopup->rewardPanels().size(), 1u);
    {
        auto db = Decoded();
        EXPECT_EQ(UserOf(*db).coin, coinsBefore + 100);
        EXPECT_EQ(db->dbTQuestCache().Find(101)->state, static_cast<int32_t>(DBTQuest::AchieveState::Rewarded));
    }
    TapAndWait("Canvas/QuestGetRewardPopup/Panel/btnClose");
    // The home data is refreshed when the reward popup closes, not when the quest is claimed.
    EXPECT_EQ(log, (std::vector<std::string>{"save", "refresh home"}));
    EXPECT_EQ(questPopup->dailyPanels().back()->questInfo()->m_quest.quest_id, 101) << "rebuilt: the taken quest is last";
    EXPECT_FALSE(questPopup->btnGetRewardAll->IsInteractable());

    // Claiming what cannot be claimed does nothing at all.
    log.clear();
    // The claim-all button was just found disabled, so no quest in the list can be claimed. The
    // handler has to check this itself, because it is called here without the button.
    handlers->OnGetReward(QuestModel::Instance().GetQuests().at(0));
    EXPECT_TRUE(log.empty());

    // Claim-all with a quest that cannot be rewarded grants the others and shows the whole list.
    for (int i = 0; i < 9; ++i) QuestModel::Instance().OnStartExplore();  // 201 done now
    QuestModel::Instance().OnClearStage();
    // Picked by hand so that one quest is done and the other is not. The handler has to judge each
    // entry instead of trusting the list.
    std::vector<QuestInfo> list;
    for (const QuestInfo& q : QuestModel::Instance().GetQuests())
        if (q.m_quest.quest_id == 201 || q.m_quest.quest_id == 202) list.push_back(q);
    ASSERT_EQ(list.size(), 2u);
    const int64_t gemsBefore = UserModel::Instance().GetUser().free_gem;
    handlers->OnGetRewardAll(list);
    ui.Seconds(0.5);
    // One save covers the whole batch, however many quests it holds.
    EXPECT_EQ(log, std::vector<std::string>{"save"});
    EXPECT_EQ(rewardPopup->rewardPanels().size(), 2u);
    {
        auto db = Decoded();
        EXPECT_EQ(UserOf(*db).free_gem, gemsBefore + 20) << "quest 201's 20 gems; 202 is not done";
        EXPECT_EQ(db->dbTQuestCache().Find(201)->state, static_cast<int32_t>(DBTQuest::AchieveState::Rewarded));
        EXPECT_NE(db->dbTQuestCache().Find(202)->state, static_cast<int32_t>(DBTQuest::AchieveState::Rewarded));
    }
    TapAndWait("Canvas/QuestGetRewardPopup/Panel/btnClose");
    TapObjectAndWait(questPopup->dailyPanels().at(0)->btnQuestDetail->gameObject());
    EXPECT_EQ(log.back().rfind("hint over quests: ", 0), 0u);
    TapAndWait("Canvas/QuestPopup/Panel/btnClose");
    // The quests on the home view are refreshed once the quest popup closes, and the lock taken
    // when it opened is released.
    EXPECT_EQ(log.back(), "refresh quests");
    EXPECT_FALSE(home->IsLocked());
}

TEST_F(HomeGuildHandlersTest, AvatarColoursAndHairPreviewOnTheCharacterAndAreSavedWhenThePopupCloses) {
    handlers->OnAvatarSetting();
    ui.Seconds(0.5);
    ASSERT_TRUE(avatarPopup->IsVisible());
    // The eye colour's blue channel to 1.0, then the hair style from the selector.
    TapObjectAndWait(avatarPopup->tabAvatar->TabButtons()[2]->gameObject());
    avatarPopup->sliderBlue->SetValue(1.0f);
    EXPECT_FLOAT_EQ(player.avatar.eye.b, 1.0f) << "previewed on the home character at once";
    TapAndWait("Canvas/AvatarPopup/Panel/btnAvatarHead");
    EXPECT_FALSE(hairPopup->IsVisible()) << "the hair button shows only on the hair tab";
    TapObjectAndWait(avatarPopup->tabAvatar->TabButtons()[0]->gameObject());
    TapAndWait("Canvas/AvatarPopup/Panel/btnAvatarHead");
    ASSERT_TRUE(hairPopup->IsVisible());
    EXPECT_TRUE(hairPopup->hairButtons().at(2)->IsSelected());
    TapObjectAndWait(hairPopup->hairButtons().at(5)->gameObject());
    // Exactly one entry: neither opening the popup nor moving the colour slider has set a head on
    // the character.
    EXPECT_EQ(player.avatar.heads, std::vector<int32_t>{5}) << "the head part of hair 5";
    // The model already has the new hair while the file does not; writing it is left to the
    // closing of the avatar popup.
    EXPECT_EQ(AvatarModel::Instance().GetAvatar().head_id, 5);
    TapAndWait("Canvas/AvatarHairPopup/Panel/btnClose");
    EXPECT_EQ(Saves(), 0) << "edits are not saved until the avatar popup closes";
    TapAndWait("Canvas/AvatarPopup/Panel/btnClose");
    EXPECT_EQ(Saves(), 1);
    EXPECT_FALSE(home->IsLocked());
    auto db = Decoded();
    const DBTAvatar saved = db->dbTAvatarCache().GetAllRecords().at(0);
    EXPECT_EQ(saved.head_id, 5);
    // The slider's 1.0 is stored as 255 in the blue channel, while red and green keep their
    // defaults. The hair colour was never touched and has to come back unchanged.
    EXPECT_EQ(saved.color_eye, DBTAvatarColor(DBTAvatarColor::ColorDefEye.r, DBTAvatarColor::ColorDefEye.g, 255));
    EXPECT_EQ(saved.color_hair, DBTAvatarColor::ColorDefHair);
}

TEST_F(HomeGuildHandlersTest, AStoredHairPastTheIconsIsSavedAsTheHairTheSelectorClampedTo) {
    DBTAvatar a = AvatarModel::Instance().GetAvatar();
    // Far above the last icon index, as a save could hold if it was written with more hair styles.
    a.head_id = 99;
    DBModel::Instance().dbTAvatarCache().Upsert(a);
    handlers->OnAvatarSetting();
    ui.Seconds(0.5);
    TapAndWait("Canvas/AvatarPopup/Panel/btnAvatarHead");
    // Icons count from 0, so with 10 of them a stored 99 selects button 9.
    const int last = ResManager::Instance().CountHairIcon() - 1;
    EXPECT_TRUE(hairPopup->hairButtons().at(last)->IsSelected());
    // No hair is tapped. Opening and closing the selector is enough for the clamped value to
    // replace the stored one.
    TapAndWait("Canvas/AvatarHairPopup/Panel/btnClose");
    TapAndWait("Canvas/AvatarPopup/Panel/btnClose");
    EXPECT_EQ(Decoded()->dbTAvatarCache().GetAllRecords().at(0).head_id, last);
}

TEST_F(HomeGuildHandlersTest, TheSettingsStreamIsLeftToThePresenter) {
    // The presenter subscribes to the settings stream once; these handlers must not answer it
    // as well (a second answer would set the volumes and the language twice).
    const Lang before = AppText::Instance().language();
    // Picks a language that differs from the current one; setting the same one again would hide an
    // unwanted answer.
    const Lang other = before == Lang::Japanese ? Lang::English : Lang::Japanese;
    SystemSetting setting = ConfigModel::Instance().systemSetting();
    // The setting stores the language as the enum value plus one.
    setting.language = static_cast<int32_t>(other) + 1;
    ConfigModel::Instance().systemSetting(setting);
    // Publishing the setting changes nothing here because no presenter is running; a changed
    // language would mean that these handlers had subscribed too.
    EXPECT_EQ(AppText::Instance().language(), before);
    EXPECT_TRUE(log.empty());
}
