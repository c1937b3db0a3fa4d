// The popup handlers as the home presenter runs them: the real home scene with its wiring, driven
// by taps on the view and its popups (or, where the view has no widget for it yet, by the view's
// own event), each outcome read back from the save file by a data store of the test's own.
// Enhance, purge, merge and craft change coins, materials and pieces as the models say, keep ids
// unique and lose no piece but those used up; the time bonus is taken, doubled and waited for;
// skills, quests and the avatar reach the save; a language picked in the settings popup re-texts
// every view and popup of the scene at once, through the presenter's one settings subscription.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "datastore/dbt_item.h"
#include "home_test_support.h"
#include "screens/home/home_presenter_wiring.h"
#include "screens/home/inventory_panel.h"
#include "services/desktop_publisher.h"
#include "services/vadodadove.h"
#include "shell/ui/i_locale.h"

using hometest::HomeFixture;
using TabPage = HomeView::TabPage;

namespace {

// The player's tables as the save file holds them.
struct Saved {
    DBTUser user;
    DBTAvatar avatar;
    std::map<int64_t, DBTEquipment> pieces;
    std::map<int32_t, int32_t> items;
    std::map<int32_t, DBTSkill> skills;
    std::map<int32_t, DBTQuest> quests;
    std::map<int32_t, DBTTimeBonus> timeBonuses;
    int64_t idCounter = 0;

    int32_t Item(int32_t id) const { return items.count(id) ? items.at(id) : 0; }
    std::set<int64_t> Uids() const {
        std::set<int64_t> s;
        for (const auto& [uid, e] : pieces) s.insert(uid);
        return s;
    }
};

Saved ReadSave() {
    DBModel db;
    EXPECT_TRUE(db.Load(true)) << "the save file reads back";
    Saved s;
    s.user = db.dbTUserCache().GetFirst().value_or(DBTUser{});
    s.avatar = db.dbTAvatarCache().GetFirst().value_or(DBTAvatar{});
    for (const DBTEquipment& e : db.dbTEquipmentCache().GetAllRecords()) s.pieces[e.equipment_uid] = e;
    for (const DBTItem& i : db.dbTItemCache().GetAllRecords()) s.items[i.item_id] = i.count;
    for (const DBTSkill& k : db.dbTSkillCache().GetAllRecords()) s.skills[k.skill_id] = k;
    for (const DBTQuest& q : db.dbTQuestCache().GetAllRecords()) s.quests[q.quest_id] = q;
    for (const DBTTimeBonus& t : db.dbTTimeBonusCache().GetAllRecords()) s.timeBonuses[t.time_bonus_id] = t;
    s.idCounter = db.dbTEquipmentCache().nowKey();
    return s;
}

std::set<int64_t> Without(std::set<int64_t> s, std::initializer_list<int64_t> gone) {
    for (int64_t g : gone) s.erase(g);
    return s;
}

// The digits of a counter ("1,250" -> 1250).
int64_t CounterValue(UserStatePanel* panel) {
    std::string digits;
    for (char c : panel->txtState->text())
        if (c >= '0' && c <= '9') digits += c;
    return digits.empty() ? -1 : std::stoll(digits);
}

class PresenterHandlersTest : public HomeFixture {
public:
    void SetUp() override {
        HomeFixture::SetUp();
        PrepareSave(kMorning - 60);  // the day has begun: no start-up popup
    }
    void TearDown() override {
        Vadodadove::pInstance.reset();
        DesktopPublisher::ResetInstanceForTests();
        HomeFixture::TearDown();
    }

    static const HomeWiringPopups& popups() { return presenter().wiring->popups(); }
    static void SetItem(int32_t id, int32_t count) { DBModel::Instance().dbTItemCache().Upsert(DBTItem(id, count)); }
    static void SetWallet(int64_t coins, int64_t gems) {
        DBTUser u = UserModel::Instance().GetUser();
        u.coin = coins;
        u.free_gem = gems;
        DBModel::Instance().dbTUserCache().Upsert(u);
    }
    // Changes the prepared save before the scene starts (the models then forget it all again).
    static void EditSave(const std::function<void()>& edit) {
        DBModel::Instance().StepMasterLoadingToEnd();
        ASSERT_TRUE(DBModel::Instance().Load(true));
        edit();
        ASSERT_TRUE(DBModel::Instance().Save());
        hometest::ResetSingletons();
    }
    EquipButton* InventoryButton(int64_t uid) {
        for (const auto& b : view().pnlEquipInventory->equipButtons())
            if (b && b->gameObject()->activeInHierarchy() && b->GetEquipment() && b->GetEquipment()->equipment_uid == uid)
                return b.get();
        return nullptr;
    }
    void Close(UIView* popup, engine::Component* button) {
        ASSERT_TRUE(Shown(popup));
        Seconds(0.6);
        TapObject(button);
        Seconds(0.6);
        EXPECT_FALSE(Shown(popup));
    }
};

}  // namespace

TEST_F(PresenterHandlersTest, EnhancePurgeMergeAndCraftChangeTheSaveAsTheModelsSay) {
    DBTEquipment sword, copyA, copyB, part;
    EditSave([&] {
        EquipmentModel& equips = EquipmentModel::Instance();
        sword = equips.AddEquip(1303, 3);
        copyA = equips.AddEquip(1301, 2);
        copyB = equips.AddEquip(1301, 2);
        part = equips.AddEquip(1302, 2);
        const auto master = *equips.GetMasterEquipment(1303);
        const auto materials = *equips.GetMasterMaterials(master.material_id);
        for (const DBMMaterial& m : materials) SetItem(m.item_id, m.item_count + 1);
        SetItem(118, 10);
        SetItem(116, 10);
        for (const CraftInfo& c : CraftModel::Instance().GetEquipCrafts())
            if (c.m_equip.equipment_id == 1305) SetItem(c.m_craft.unlock_item_id, 1);
        SetWallet(20000, 500);
    });
    Boot();
    EquipmentModel& equips = EquipmentModel::Instance();
    const auto mats = *equips.GetMasterMaterials(equips.GetMasterEquipment(1303)->material_id);
    const int64_t worn = AvatarModel::Instance().GetAvatar().weapon1_equip_uid;
    ASSERT_GT(worn, 0);
    const Saved start = ReadSave();
    TapTab(TabPage::Equip);
    EquipDetailPopup* detail = popups().equipDetail.get();

    // A worn piece offers no purge.
    TapObject(view().btnEquipWeapon1.get());
    ASSERT_TRUE(Shown(detail));
    EXPECT_FALSE(detail->btnPurge->gameObject()->activeInHierarchy());
    Close(detail, detail->btnClose.get());

    // Enhance: the cost and one material set are spent, the level rises; nothing else changes.
    ASSERT_NE(InventoryButton(sword.equipment_uid), nullptr);
    TapObject(InventoryButton(sword.equipment_uid));
    ASSERT_TRUE(Shown(detail));
    const int32_t cost = equips.GetMasterEquipCost(sword.lv)->cost;
    TapObject(detail->btnEnhance.get());
    Saved s = ReadSave();
    EXPECT_EQ(s.user.coin, start.user.coin - cost);
    for (const DBMMaterial& m : mats) EXPECT_EQ(s.Item(m.item_id), start.Item(m.item_id) - m.item_count) << m.item_id;
    EXPECT_EQ(s.pieces.at(sword.equipment_uid).lv, sword.lv + 1);
    EXPECT_EQ(s.Uids(), start.Uids());
    EXPECT_EQ(CounterValue(view().pnlCoins.get()), s.user.coin) << "the coin counter follows";

    // Purge, decided: the piece goes and its refund is paid.
    const PurgeRefund refund = equips.CalcPurgeRefund(sword.equipment_uid);
    TapObject(detail->btnPurge.get());
    EquipPurgePopup* purge = popups().equipPurge.get();
    ASSERT_TRUE(Shown(purge));
    TapObject(purge->btnDecide.get(), 1.0);
    EXPECT_FALSE(Shown(detail));
    const Saved afterEnhance = s;
    s = ReadSave();
    EXPECT_EQ(s.Uids(), Without(start.Uids(), {sword.equipment_uid}));
    EXPECT_EQ(s.user.coin, afterEnhance.user.coin + refund.sell_coin);
    for (const RefundItem& r : refund.purge_materials)
        EXPECT_EQ(s.Item(r.item_id), afterEnhance.Item(r.item_id) + r.item_count) << r.item_id;
    EXPECT_EQ(CounterValue(view().pnlCoins.get()), s.user.coin);

    // Merge of the two copies: the main one rises a rarity, the partner goes.
    TapObject(view().pnlEquipInventory->btnMerge.get());
    EquipMergePopup* merge = popups().equipMerge.get();
    ASSERT_TRUE(Shown(merge));
    for (int64_t uid : {copyA.equipment_uid, copyB.equipment_uid})
        for (const auto& b : merge->equipButtons())
            if (b->GetEquipment() && b->GetEquipment()->equipment_uid == uid) {
                TapObject(b.get());
                break;
            }
    ASSERT_TRUE(merge->selectedMainEquip() && merge->selectedSubEquip());
    const int64_t mainUid = merge->selectedMainEquip()->equipment_uid;
    const int64_t subUid = merge->selectedSubEquip()->equipment_uid;
    EXPECT_EQ(std::set<int64_t>({mainUid, subUid}), std::set<int64_t>({copyA.equipment_uid, copyB.equipment_uid}));
    TapObject(merge->btnDecide.get(), 2.0);
    s = ReadSave();
    EXPECT_EQ(s.pieces.at(mainUid).rarity, 3);
    EXPECT_EQ(s.Uids(), Without(start.Uids(), {sword.equipment_uid, subUid}));
    Close(merge, merge->btnClose.get());

    // Craft: the chosen piece and the materials are used up, the craft runs; cut short with gems
    // and collected, it adds one new piece under a fresh id.
    TapObject(view().pnlEquipInventory->btnCraft.get());
    EquipCraftListPopup* list = popups().equipCraftList.get();
    ASSERT_TRUE(Shown(list));
    auto row = [&]() -> EquipCraftPanel* {
        for (const auto& r : list->craftPanels())
            if (r && r->craftInfo() && r->craftInfo()->m_equip.equipment_id == 1305) return r.get();
        return nullptr;
    };
    ASSERT_NE(row(), nullptr);
    TapObject(row()->btnCraft.get());
    EquipCraftPopup* craft = popups().equipCraft.get();
    ASSERT_TRUE(Shown(craft));
    ASSERT_EQ(craft->equipSlots().size(), 1u);
    TapObject(craft->equipSlots()[0].get());
    EquipCraftMaterialPopup* selector = popups().equipCraftMaterial.get();
    ASSERT_TRUE(Shown(selector));
    std::vector<int64_t> offered;
    for (const auto& b : selector->equipButtons()) offered.push_back(b->GetEquipment()->equipment_uid);
    EXPECT_EQ(offered, std::vector<int64_t>{part.equipment_uid}) << "no worn piece is offered";
    TapObject(selector->equipButtons()[0].get());
    TapObject(craft->btnDecide.get());
    const Saved beforeCraft = s;
    s = ReadSave();
    EXPECT_EQ(s.Uids(), Without(beforeCraft.Uids(), {part.equipment_uid}));
    EXPECT_LT(s.Item(118), beforeCraft.Item(118));
    ASSERT_NE(row(), nullptr);
    ASSERT_TRUE(row()->btnGemUse && row()->btnGemUse->gameObject()->activeInHierarchy());
    TapObject(row()->btnGemUse.get());
    const int64_t gemsAfterCut = ReadSave().user.free_gem;
    EXPECT_LT(gemsAfterCut, s.user.free_gem);
    EXPECT_EQ(CounterValue(view().pnlGems.get()), gemsAfterCut);
    const std::set<int64_t> beforeCollect = ReadSave().Uids();
    ASSERT_TRUE(row()->btnComplete && row()->btnComplete->IsInteractable());
    TapObject(row()->btnComplete.get(), 2.5);
    s = ReadSave();
    ASSERT_EQ(s.pieces.size(), beforeCollect.size() + 1);
    int64_t made = 0;
    for (int64_t uid : s.Uids())
        if (!beforeCollect.contains(uid)) made = uid;
    EXPECT_EQ(s.pieces.at(made).equipment_id, 1305);
    EXPECT_GT(made, *std::max_element(beforeCollect.begin(), beforeCollect.end())) << "a fresh id";
    EXPECT_EQ(s.idCounter, made);
    Close(list, list->btnClose.get());

    // Through it all the worn piece stayed on, and only the pieces used up are gone.
    EXPECT_EQ(s.avatar.weapon1_equip_uid, worn);
    ASSERT_TRUE(s.pieces.count(worn));
    EXPECT_EQ(s.pieces.at(worn).slot, 1);
    std::set<int64_t> expected = Without(start.Uids(), {sword.equipment_uid, subUid, part.equipment_uid});
    expected.insert(made);
    EXPECT_EQ(s.Uids(), expected);
    EXPECT_EQ(presenter().handlerErrors(), 0);
    EXPECT_FALSE(view().IsLocked());
}

TEST_F(PresenterHandlersTest, TimeBonusIsDoubledWaitedForAndTakenAgainThroughThePresenter) {
    // The home view has no time bonus button in this scene yet: the test raises the view's own
    // event with the bonus the presenter gave the view, as the button would.
    engine::StoredSettings::Shared().SetString(DesktopPublisher::AdAnswerKey, DesktopPublisher::AnswerWatched);
    engine::StoredSettings::Shared().SetString(DesktopPublisher::AdSecondsKey, "0.5");
    Boot();
    Vadodadove::Instance();  // the desktop bridge answers the advertisements
    TimeBonusModel& bonuses = TimeBonusModel::Instance();
    TimeBonusPopup* popup = popups().timeBonus.get();

    // Doubled: the advertisement bonus is due first; it is granted at once and, for a watched
    // advertisement, once more without counting again.
    std::optional<TimeBonusInfo> next = bonuses.GetNextBonusInHome();
    ASSERT_TRUE(next);
    ASSERT_TRUE(next->m_time_bonus.UseAd());
    ASSERT_LE(next->RestTime(), 0);
    const int32_t adId = next->m_time_bonus.time_bonus_id;
    const auto adReward = bonuses.GetTimeBonusRewardInHome(adId);
    ASSERT_TRUE(adReward && adReward->vmoney > 0);
    const Saved start = ReadSave();
    view().onShowTimeBonus(&view(), *next);
    TimeBonusAdConfirmPopup* offer = popups().timeBonusAdConfirm.get();
    ASSERT_TRUE(Shown(offer));
    Saved s = ReadSave();
    EXPECT_EQ(s.user.free_gem, start.user.free_gem + adReward->vmoney) << "granted once at once";
    EXPECT_EQ(s.timeBonuses.at(adId).daily_count, 1);
    Seconds(0.6);
    TapObject(offer->btnAdPlay.get(), 1.5);  // the advertisement plays and is watched
    ASSERT_TRUE(Shown(popup));
    Close(popup, popup->btnClose.get());
    s = ReadSave();
    EXPECT_EQ(s.user.free_gem, start.user.free_gem + 2 * adReward->vmoney) << "granted a second time";
    EXPECT_EQ(s.timeBonuses.at(adId).daily_count, 1) << "the second grant is not counted";

    // Waited for: right after a claim the next home bonus is minutes away.
    next = bonuses.GetNextBonusInHome();
    ASSERT_TRUE(next);
    EXPECT_GE(next->RestTime(), TimeBonusInfo::MinTimeSpanInHome - 1);
    EXPECT_TRUE(view().ExistNextTimeBonus()) << "the view was given the next bonus";

    // Taken: once the wait is over, while the double-gift advertisement cools down, the bonus
    // comes through the plain popup alone; the reward lands on close and is counted.
    s_Now += next->RestTime() + 1;
    next = bonuses.GetNextBonusInHome();
    ASSERT_TRUE(next);
    ASSERT_LE(next->RestTime(), 0);
    Vadodadove::Instance()->PlayAD(DBTAdTime::AdType::DoubleDiamond, false);
    const int32_t plainId = next->m_time_bonus.time_bonus_id;
    const Saved beforePlain = ReadSave();
    view().onShowTimeBonus(&view(), *next);
    ASSERT_TRUE(Shown(popup));
    EXPECT_FALSE(Shown(offer));
    EXPECT_EQ(ReadSave().timeBonuses.at(plainId).daily_count, 1) << "granted when closed";
    Close(popup, popup->btnClose.get());
    s = ReadSave();
    EXPECT_EQ(s.timeBonuses.at(plainId).daily_count, 2);
    EXPECT_TRUE(s.user.coin > beforePlain.user.coin || s.user.free_gem > beforePlain.user.free_gem ||
                s.items != beforePlain.items)
        << "the reward reached the save";
    EXPECT_FALSE(view().IsLocked());
}

TEST_F(PresenterHandlersTest, SkillsQuestsAndTheAvatarReachTheSaveThroughTheScene) {
    EditSave([] { SetWallet(5000, 500); });
    Boot();

    // Skill 1 unlocked for its coins and raised one level for its gems, as the skill rows report.
    const SkillInfo skill = *SkillModel::Instance().GetSkillInfo(1);
    view().onUnlockSkill(1);
    Saved s = ReadSave();
    EXPECT_EQ(s.user.coin, 5000 - skill.m_skill.unlock_cost);
    ASSERT_TRUE(s.skills.count(1));
    EXPECT_TRUE(s.skills.at(1).IsUnlocked());
    EXPECT_EQ(CounterValue(view().pnlCoins.get()), s.user.coin);
    int64_t replied = -1;
    view().onAcquireSkill(1, +1, [&](const DBTSkill&, int64_t gems) { replied = gems; });
    s = ReadSave();
    EXPECT_EQ(s.skills.at(1).acquire_lv, 1);
    EXPECT_EQ(s.user.free_gem, 500 - skill.GetAcquireGem(1));
    EXPECT_EQ(replied, s.user.free_gem);
    EXPECT_EQ(CounterValue(view().pnlGems.get()), s.user.free_gem);

    // A quest done is claimed from the quest popup over the guild page.
    QuestModel::Instance().OnStartExplore();
    ASSERT_TRUE(DBModel::Instance().Save());
    presenter().RefreshQuests();
    const Saved beforeClaim = ReadSave();
    TapObject(view().btnQuest.get());
    QuestPopup* quests = popups().quest.get();
    ASSERT_TRUE(Shown(quests));
    QuestPanel* done = nullptr;
    for (const auto& p : quests->dailyPanels())
        if (p->btnGetReward && p->btnGetReward->IsInteractable() && p->btnGetReward->gameObject()->activeInHierarchy()) done = p.get();
    ASSERT_NE(done, nullptr);
    const int32_t questId = done->questInfo()->m_quest.quest_id;
    TapObject(done->btnGetReward.get());
    s = ReadSave();
    EXPECT_EQ(s.quests.at(questId).state, static_cast<int32_t>(DBTQuest::AchieveState::Rewarded));
    EXPECT_TRUE(s.user.coin > beforeClaim.user.coin || s.user.free_gem > beforeClaim.user.free_gem ||
                s.items != beforeClaim.items)
        << "the quest's reward reached the save";
    QuestGetRewardPopup* reward = popups().questGetReward.get();
    Close(reward, reward->btnClose.get());
    Close(quests, quests->btnClose.get());

    // The avatar: a hair picked in the selector is saved when the avatar popup closes.
    TapTab(TabPage::Equip);
    TapObject(view().btnAvatar.get());
    AvatarPopup* avatar = popups().avatar.get();
    ASSERT_TRUE(Shown(avatar));
    const int32_t headBefore = s.avatar.head_id;
    TapObject(avatar->btnAvatarHead.get());
    AvatarHairPopup* hair = popups().avatarHair.get();
    ASSERT_TRUE(Shown(hair));
    const int pick = headBefore == 3 ? 4 : 3;
    TapObject(hair->hairButtons().at(pick).get());
    Close(hair, hair->btnClose.get());
    EXPECT_EQ(ReadSave().avatar.head_id, headBefore) << "not saved before the avatar popup closes";
    Close(avatar, avatar->btnClose.get());
    EXPECT_EQ(ReadSave().avatar.head_id, pick);
    EXPECT_FALSE(view().IsLocked());
}

TEST_F(PresenterHandlersTest, ALanguagePickedInTheSettingsReTextsEveryViewAndPopupAtOnce) {
    Boot();
    ASSERT_EQ(AppText::Instance().language(), AppRes::Language::English);
    // Every view and popup of the scene, the hidden ones included.
    std::vector<UIView*> views{presenter().homeView.get(), presenter().configPopup.get(), presenter().loginBonusPopup.get(),
                               presenter().presentPopup.get(), presenter().helpPopup.get(), presenter().confirmPopup.get()};
    for (UIView* v : popups().All()) views.push_back(v);
    auto texts = [](UIView* v) {
        std::vector<std::string> out;
        for (engine::ui::Text* t : v->GetComponentsInChildren<engine::ui::Text>(true)) out.push_back(t->text());
        return out;
    };
    TapTab(TabPage::SysConf);
    TapObject(view().btnConfig.get());
    ConfigPopup* config = presenter().configPopup.get();
    ASSERT_TRUE(Shown(config));
    std::map<UIView*, std::vector<std::string>> before;
    for (UIView* v : views) {
        ASSERT_NE(v, nullptr);
        before[v] = texts(v);
    }
    ASSERT_EQ(config->langButtons().size(), 4u);
    TapObject(config->langButtons()[static_cast<int>(AppRes::Language::Japanese)].get());
    EXPECT_EQ(AppText::Instance().language(), AppRes::Language::Japanese);
    // Popups whose every text comes with what they show (a record, a message, a reward) set them
    // when they open; all the others carry fixed labels that must be Japanese now.
    const std::set<std::string> textsOnShow{"LoginBonusPopup", "ConfirmPopup", "LootBoxPopup",
                                            "HintPopup",       "PrivacyPolicyPopup", "AvatarHairPopup"};
    for (UIView* v : views) {
        const std::vector<std::string> now = texts(v);
        ASSERT_EQ(now.size(), before[v].size()) << v->gameObject()->name();
        int changed = 0;
        for (size_t i = 0; i < now.size(); ++i) changed += now[i] != before[v][i];
        if (textsOnShow.contains(v->gameObject()->name())) continue;
        EXPECT_GT(changed, 0) << v->gameObject()->name() << " kept its English texts";
    }
    EXPECT_EQ(config->lblSE->text(), AppText::GetStr(AppRes::Str::conf_sound));
    EXPECT_EQ(popups().startBuff->txtAdBuffCoinUp->text(), AppText::GetStr(AppRes::Str::adbuff_coin_up));

    // Volumes alone re-text nothing; the close stores the setting.
    std::map<UIView*, std::vector<std::string>> japanese;
    for (UIView* v : views) japanese[v] = texts(v);
    config->sliderSE->SetValue(0.2f);
    for (UIView* v : views) EXPECT_EQ(texts(v), japanese[v]) << v->gameObject()->name();
    Close(config, config->btnClose.get());
    EXPECT_EQ(AppModel::Instance().systemSetting().language, static_cast<int32_t>(AppRes::Language::Japanese) + 1);
    EXPECT_FLOAT_EQ(AppModel::Instance().systemSetting().volumeSE, 0.2f);
}
