// Reward and material panels, the login bonus popup and the present popup: their layouts, the
// rows rebuilt from the templates, the today stamp, texts per language and the close callbacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "datastore/dbm_equipment.h"
#include "engine/core/component_registry.h"
#include "engine/ui/graphic.h"
#include "screens/popups/rewards/login_bonus_popup.h"
#include "screens/popups/rewards/material_item_panel.h"
#include "screens/popups/rewards/present_popup.h"
#include "screens/popups/rewards/reward_panel.h"
#include "shell/res_manager.h"
#include "outgame_test_support.h"

using namespace outgame;
using uidriver::UITestDriver;
using Str = AppRes::Str;

namespace {

// The layout constants are resource names for Load, while the two prefixes below address objects
// in the running canvas and end in a slash so that a child name can be appended.
constexpr const char* kLoginBonus = "Layouts/Popups/LoginBonusPopup";
constexpr const char* kPresent = "Layouts/Popups/PresentPopup";
const std::string LB = "Canvas/LoginBonusPopup/Panel/";
const std::string PP = "Canvas/PresentPopup/Panel/";

// The game's campaign 1 (seven days; days 4 and 7 give two rewards each) on day `today`.
LoginBonusInfo Campaign(int32_t today) {
    LoginBonusInfo info;
    info.rec = DBModel::Instance().dbMLoginBonusCache().GetAllRecords().at(0);
    info.details = DBModel::Instance().dbMLoginBonusDetailCache().FindByBonusId(info.rec.login_bonus_id);
    // The day is not checked against the campaign's rows. Tests use this to ask for day 9 of a
    // seven-day campaign.
    info.today = today;
    return info;
}

// Pairs every present with its detail record in master order. A present without a detail would
// fail at `value()`.
std::vector<PresentInfo> Presents() {
    std::vector<PresentInfo> out;
    for (const DBMPresent& p : DBModel::Instance().dbMPresentCache().GetAllRecords())
        out.push_back({p, DBModel::Instance().dbMPresentDetailCache().FindByPresentId(p.present_id).value()});
    return out;
}

// The name of the sprite an image shows ("" for none), and of a sprite of the icon store.
std::string SpriteOf(const engine::ui::Image* image) {
    // A null image and an image without a sprite give the same empty string, so "" in a test means
    // that nothing is pictured.
    return image && image->sprite() ? image->sprite()->sprite.name : std::string();
}
// A null sprite gives "", which matches SpriteOf and lets both sides be compared by name.
std::string NameOf(const engine::Sprite* sprite) { return sprite ? sprite->name : std::string(); }

// Converts the data layer's colour to the engine's type component by component, so tests can
// compare it with the colour of an image.
engine::Color ColorOf(int32_t rarity) {
    const DataColor c = DBMEquipment::RarityToColor(rarity);
    return {c.r, c.g, c.b, c.a};
}

// A reward panel built by code: background, icon, badge, count and (badge panels) the extra mark.
template <class T>
T* MakeRewardPanel(engine::Transform* parent, const std::string& name) {
    // Builds the object tree first and adds the panel component last, then wires its fields by
    // hand, because no layout is loaded here that would bind them.
    engine::GameObject* g = engine::GameObject::Create(name, parent);
    g->AddComponent<engine::ui::Image>();
    auto child = [&](const char* n) { return engine::GameObject::Create(n, g->transform()); };
    // The lambda's type depends on T, so the compiler needs `template` to read the angle brackets
    // as template arguments.
    auto* icon = child("icon")->template AddComponent<engine::ui::Image>();
    auto* badge = child("badge")->template AddComponent<engine::ui::Image>();
    auto* count = child("count")->template AddComponent<engine::ui::Text>();
    T* p = g->AddComponent<T>();
    p->m_ImgIcon = icon;
    p->imgRarity = badge;
    p->txtCount = count;
    // Resolved at compile time: for a plain RewardPanel the branch is dropped, so the assignment
    // to `m_BadgeIcon` is compiled only for the badge panel.
    if constexpr (std::is_same_v<T, BadgeRewardPanel>) {
        auto* mark = child("mark")->template AddComponent<engine::ui::Image>();
        // Starts hidden, so a mark seen later can only come from SetReward.
        mark->gameObject()->SetActive(false);
        p->m_BadgeIcon = mark;
    }
    return p;
}

struct RewardPopupsTest : OutgameFixture {};

}  // namespace

TEST_F(RewardPopupsTest, LayoutsBindEveryFieldToTheObjectOfItsName) {
    auto* login = Load<LoginBonusPopup>(kLoginBonus);
    auto* present = Load<PresentPopup>(kPresent);
    ExpectLayoutFieldsNamed(login);
    ExpectLayoutFieldsNamed(present);
    ExpectLayoutFieldsNamed(login->pnlBonusDetailBase.get(), {"todayEffect"});
    // Templates are nested: the row template carries its own reward template, and each level is
    // checked separately.
    ExpectLayoutFieldsNamed(login->pnlBonusDetailBase->pnlRewardBase.get());
    ExpectLayoutFieldsNamed(present->pnlPresentDetailBase.get());
    ExpectLayoutFieldsNamed(present->pnlPresentDetailBase->pnlRewardBase.get());
    for (UIBasePopup* p : std::initializer_list<UIBasePopup*>{login, present}) {
        EXPECT_FALSE(p->gameObject()->activeSelf()) << "hidden until opened";
        EXPECT_NE(p->canvasGroup(), nullptr);
        EXPECT_EQ(p->reactionController(), p->GetComponent<UIReactionController>());
    }
    // The close button shares the controller of its popup instead of having one of its own.
    EXPECT_EQ(login->btnClose->reactionController(), login->reactionController());
    EXPECT_EQ(present->btnClose->reactionController(), present->reactionController());
    EXPECT_FALSE(login->pnlBonusDetailBase->gameObject()->activeSelf()) << "templates stay hidden";
    EXPECT_FALSE(present->pnlPresentDetailBase->gameObject()->activeSelf());
}

TEST_F(RewardPopupsTest, RewardPanelShowsTheFirstKindTheRewardHolds) {
    ResManager& res = ResManager::Instance();
    const DBMEquipment sword = EquipmentModel::Instance().GetMasterEquipment(1301).value();
    const DBMItem material = ItemModel::Instance().GetMasterItem(101).value();
    // The cases below ask for the extra mark on this item. The check guarantees that it is one the
    // extra rate applies to, so the plain panel is really given a reward that qualifies.
    ASSERT_TRUE(material.IsApplyExRewardRate());
    struct Case {
        const char* name;
        RewardInfo reward;
        std::string icon;
        std::string count;
        int32_t rarity;
        bool visible;
    };
    // Names the six positional fields of RewardInfo once; swapping two ints in the literals would
    // compile without a warning.
    auto reward = [](int item, int itemCount, int equip, int rarity, int coin, int gems) {
        return RewardInfo{item, itemCount, equip, rarity, coin, gems};
    };
    const std::string x5 = AppRes::ToFormat(Str::x_num, 5);
    // Each case fills the reward with one kind, except the first, where 10 gems win over 300
    // coins. An item count of 1 gives an empty label and 5 gives "×5"; equipment shows its rarity
    // instead of a count. A reward holding nothing hides the whole panel.
    const Case cases[] = {
        {"gems before coins", reward(0, 0, 0, 0, 300, 10), NameOf(res.GetGemIcon()), AppRes::ToFormat(Str::x_num, 10), 0, true},
        {"one item", reward(101, 1, 0, 0, 0, 0), NameOf(res.GetItemIcon(*material.icon_key)), "", 0, true},
        {"five items", reward(101, 5, 0, 0, 0, 0), NameOf(res.GetItemIcon(*material.icon_key)), x5, 0, true},
        {"equipment", reward(0, 0, 1301, 3, 0, 0), NameOf(res.GetEqupIcon(*sword.icon_key)), "", 3, true},
        {"coins", reward(0, 0, 0, 0, 250, 0), NameOf(res.GetCoinIcon()), AppRes::ToFormat(Str::x_num, 250), 0, true},
        {"nothing", reward(0, 0, 0, 0, 0, 0), "", "", 0, false},
    };
    // Pins the format itself, since the other expectations are built with the same ToFormat call
    // and would follow a change of it.
    EXPECT_EQ(x5, "×5");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* p = MakeRewardPanel<RewardPanel>(ui.canvas->transform(), c.name);
        p->SetReward(c.reward, true, true);
        EXPECT_EQ(p->IsVisible(), c.visible);
        // A hidden panel has no contents worth comparing.
        if (!c.visible) continue;
        EXPECT_EQ(SpriteOf(p->icon()), c.icon);
        EXPECT_EQ(p->txtCount->text(), c.count);
        // Rewards other than equipment expect rarity 0, whose colour is still applied to the
        // background.
        EXPECT_EQ(p->bgRarity()->color(), ColorOf(c.rarity));
        EXPECT_EQ(p->imgRarity->enabled(), c.rarity > 0) << "badge only for rarities 1 to 5";
        // The fixed name fits because the equipment case is the only one with a rarity, and that
        // is 3.
        if (c.rarity > 0) { EXPECT_EQ(SpriteOf(p->imgRarity.get()), "rarity3"); }
    }

    // An unknown item or equipment leaves what the panel showed.
    auto* p = MakeRewardPanel<RewardPanel>(ui.canvas->transform(), "unknown");
    // Fills the panel with five materials first, so there is something to be kept.
    p->SetReward(reward(101, 5, 0, 0, 0, 0), true, false);
    // The counts and rarities differ from the first reward on purpose: if the unknown item were
    // half applied, the label would read "×3" instead of "×5".
    for (const RewardInfo& unknown : {reward(99999, 3, 0, 0, 0, 0), reward(0, 0, 99999, 2, 0, 0)}) {
        p->SetReward(unknown, true, false);
        EXPECT_TRUE(p->IsVisible());
        EXPECT_EQ(SpriteOf(p->icon()), *material.icon_key);
        EXPECT_EQ(p->txtCount->text(), x5);
    }
}

TEST_F(RewardPopupsTest, OnlyABadgePanelMarksRewardsThatTheExtraRateMultiplies) {
    auto* badge = MakeRewardPanel<BadgeRewardPanel>(ui.canvas->transform(), "badge");
    auto* plain = MakeRewardPanel<RewardPanel>(ui.canvas->transform(), "plain");
    struct Case { int item; bool showBadge; bool marked; };
    // Item 101 is a material, 301 a life potion (no extra rate).
    const Case cases[] = {{101, true, true}, {101, false, false}, {301, true, false}};
    for (const Case& c : cases) {
        badge->SetReward(RewardInfo{c.item, 2, 0, 0, 0, 0}, false, c.showBadge);
        // The plain panel gets the same calls and has no mark to look at, so for it the loop only
        // shows that the flag is accepted.
        plain->SetReward(RewardInfo{c.item, 2, 0, 0, 0, 0}, false, c.showBadge);
        EXPECT_EQ(badge->m_BadgeIcon->gameObject()->activeSelf(), c.marked) << c.item << " " << c.showBadge;
    }
    // Switches the mark on first, so the coins afterwards prove that a reused panel clears it.
    badge->SetReward(RewardInfo{101, 2, 0, 0, 0, 0}, false, true);
    badge->SetReward(RewardInfo{0, 0, 0, 0, 100, 0}, false, true);
    EXPECT_FALSE(badge->m_BadgeIcon->gameObject()->activeSelf()) << "coins take no mark";
    // One and anything below give no label, so a single reward shows just its icon.
    EXPECT_EQ(RewardPanel::CountToLabel(1), "");
    EXPECT_EQ(RewardPanel::CountToLabel(0), "");
    EXPECT_EQ(RewardPanel::CountToLabel(-3), "");
}

TEST_F(RewardPopupsTest, MaterialPanelReadsOwnedOverNeededRedWhileShort) {
    engine::GameObject* g = engine::GameObject::Create("mat", ui.canvas->transform());
    g->AddComponent<engine::ui::Image>();
    auto* p = g->AddComponent<MaterialItemPanel>();
    // Icon and count are wired by hand as in MakeRewardPanel, and the image on the root object
    // serves as the background.
    p->m_ImgIcon = engine::GameObject::Create("icon", g->transform())->AddComponent<engine::ui::Image>();
    p->txtCount = engine::GameObject::Create("count", g->transform())->AddComponent<engine::ui::Text>();
    const engine::Sprite* gel = ResManager::Instance().GetItemIcon("gel");
    struct Case { int have, need; const char* text; engine::Color color; };
    // The colour changes only while the player has less than needed: 3 of 5 is short, 5 of 5 is
    // already enough. Both numbers get thousands separators, unlike the reward panels, which print
    // "×1000".
    const Case cases[] = {
        {3, 5, "3 / 5", MaterialItemPanel::ColorLess},
        {1200, 1000, "1,200 / 1,000", MaterialItemPanel::ColorNormal},
        {5, 5, "5 / 5", MaterialItemPanel::ColorNormal},
    };
    for (const Case& c : cases) {
        p->SetMaterialInfo(gel, c.have, c.need);
        EXPECT_EQ(p->txtCount->text(), c.text);
        EXPECT_EQ(p->txtCount->color(), c.color) << c.text;
    }
    // Without a needed amount only the owned count is shown, and it takes the normal colour.
    p->SetMaterialInfo(gel, 12345);
    EXPECT_EQ(p->txtCount->text(), "12,345");
    EXPECT_EQ(p->txtCount->color(), MaterialItemPanel::ColorNormal);
    EXPECT_EQ(SpriteOf(p->icon()), "gel");
    EXPECT_EQ(p->bgRarity()->color(), ColorOf(0));

    // Without a count text only the icon changes.
    p->txtCount = nullptr;
    // Passes by returning: neither the null text nor the null sprite may stop the call.
    p->SetMaterialInfo(nullptr, 1, 2);
}

TEST_F(RewardPopupsTest, LoginBonusRowsShareADayStampEarlierDaysAndScrollTodayToTheTop) {
    auto* popup = Load<LoginBonusPopup>(kLoginBonus);
    popup->OnChangeLanguage(0);
    bool closed = false, parentFree = false;
    // Of the two campaigns the popup shows the first, so today is day 3 in all checks below. The
    // lock state is read inside the callback, because by the time the test looks, the parent would
    // be free either way.
    popup->ShowBonuses(home, {Campaign(3), Campaign(5)}, [&] {
        closed = true;
        parentFree = !home->IsLocked();
    });
    EXPECT_TRUE(home->IsLocked());
    // Day 3 at the top: two rows and two spacings scrolled away (124 + 12 each).
    EXPECT_FLOAT_EQ(popup->scrBonus->content()->transform()->localPosition().y, 2 * (124.0f + 12.0f));
    ui.Seconds(0.5);
    EXPECT_GT(popup->scrBonus->content()->transform()->localPosition().y, 200.0f)
        << "stays near today (the view may settle at the end of the list)";

    // A reference to the popup's own list, which changes with the next showing.
    const auto& rows = popup->detailPanels();
    ASSERT_EQ(rows.size(), 7u) << "seven days, two of them with two rewards";
    EXPECT_EQ(UITestDriver::Text(LB + "lblCaption"), AppText::GetStr("m_login_bonus_1"));
    for (size_t i = 0; i < rows.size(); ++i) {
        const int day = static_cast<int>(i) + 1;
        SCOPED_TRACE(day);
        LoginBonusDetailPanel* row = rows[i].get();
        EXPECT_EQ(row->detail()->login_day, day);
        // Days 4 and 7 have two detail records but one row. The row holds on to record 1, and the
        // second record only adds a reward panel.
        EXPECT_EQ(row->detail()->detail_no, 1) << "the row keeps its first detail";
        EXPECT_EQ(row->rewardPanels().size(), (day == 4 || day == 7) ? 2u : 1u);
        EXPECT_EQ(row->IsToday(), day == 3);
        // ShowBonuses stamps today together with the days before it; ShowTodayFirst is the call
        // that holds today's stamp back.
        EXPECT_EQ(row->IsCheckMarkShown(), day <= 3);
        EXPECT_EQ(row->txtDay->text(), day == 3 ? AppRes::ToText(Str::today) : AppRes::ToFormat(Str::count_day, day));
        // Checked through the whole hierarchy, because the rows and their rewards come from hidden
        // templates and would stay invisible if any level were left inactive.
        for (const auto& reward : row->rewardPanels()) EXPECT_TRUE(reward->gameObject()->activeInHierarchy());
        // Rows are siblings of their template, so they take part in the same layout, and they must
        // keep a scale of 1 under that parent.
        EXPECT_EQ(row->transform()->parent(), popup->pnlBonusDetailBase->transform()->parent());
        EXPECT_EQ(row->transform()->localScale(), engine::Vector3(1, 1, 1));
    }
    // Rows stack in the order made, below the hidden template.
    engine::ui::UISystem::UpdateLayout();
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_LT(rows[i]->transform()->localPosition().y, rows[i - 1]->transform()->localPosition().y);
    EXPECT_FALSE(popup->pnlBonusDetailBase->gameObject()->activeSelf());

    TapAndWait(LB + "btnClose");
    EXPECT_FALSE(ui.IsVisible("Canvas/LoginBonusPopup"));
    EXPECT_TRUE(closed);
    EXPECT_TRUE(parentFree) << "the close callback runs once the parent is free";

    // Showing again rebuilds the rows from scratch; the old ones are gone.
    std::vector<engine::Handle<LoginBonusDetailPanel>> old = rows;
    popup->ShowBonuses(home, {Campaign(1)}, nullptr);
    ui.Frames(1);
    for (const auto& row : old) EXPECT_FALSE(row);
    ASSERT_EQ(popup->detailPanels().size(), 7u);
    // Day 1 has no rows above it, so nothing is scrolled away.
    EXPECT_FLOAT_EQ(popup->scrBonus->content()->transform()->localPosition().y, 0.0f);
    EXPECT_TRUE(popup->detailPanels()[0]->IsToday());
    EXPECT_FALSE(popup->detailPanels()[1]->IsCheckMarkShown());
    ui.Seconds(0.5);
    TapAndWait(LB + "btnClose");
    EXPECT_FALSE(home->IsLocked());
}

TEST_F(RewardPopupsTest, AnEmptyBonusListOpensNothing) {
    auto* popup = Load<LoginBonusPopup>(kLoginBonus);
    bool closed = false;
    // With no bonus there is nothing to show: the parent is not locked and the callback is not
    // called. A caller that continues its flow in the callback has to handle the empty list
    // itself.
    popup->ShowBonuses(home, {}, [&] { closed = true; });
    popup->ShowTodayFirst(home, {}, [&] { closed = true; });
    ui.Seconds(0.5);
    EXPECT_FALSE(ui.IsVisible("Canvas/LoginBonusPopup"));
    EXPECT_FALSE(home->IsLocked());
    EXPECT_FALSE(closed);
}

TEST_F(RewardPopupsTest, TodayFirstStampsTheCheckMarkThenLetsThePlayerClose) {
    auto* popup = Load<LoginBonusPopup>(kLoginBonus);
    popup->ShowTodayFirst(home, {Campaign(4)}, nullptr);
    // Index 3 is day 4, as rows count from 0 and days from 1. This and the next checks run before
    // any time passes, so they see the state right after opening.
    LoginBonusDetailPanel* today = popup->detailPanels().at(3).get();
    ASSERT_TRUE(today->IsToday());
    EXPECT_FALSE(today->IsCheckMarkShown());
    EXPECT_FALSE(ui.IsVisible(LB + "btnClose"));
    EXPECT_TRUE(popup->detailPanels().at(2)->IsCheckMarkShown()) << "earlier days are stamped already";

    // The steps add up to 0.25, 0.35 and 0.65 s. They sit on either side of the stamp at 0.3 s and
    // past the release of the close button at 0.6 s, leaving 0.05 s of room for frame steps.
    ui.Seconds(0.25);
    EXPECT_FALSE(today->IsCheckMarkShown());
    ui.Seconds(0.1);
    EXPECT_TRUE(today->IsCheckMarkShown()) << "stamped 0.3 s after opening";
    EXPECT_FALSE(ui.IsVisible(LB + "btnClose"));
    ui.Seconds(0.3);
    EXPECT_TRUE(ui.IsVisible(LB + "btnClose")) << "closable 0.3 s after the stamp";
    TapAndWait(LB + "btnClose");
    EXPECT_FALSE(home->IsLocked());

    // The stamp runs on game time: while the game is paused nothing moves.
    popup->ShowTodayFirst(home, {Campaign(2)}, nullptr);
    // A full second goes by at scale 0, longer than the whole 0.6 s sequence, so a stamp running
    // on real time would show up here.
    engine::Time::SetTimeScale(0.0f);
    ui.Seconds(1.0);
    EXPECT_FALSE(popup->detailPanels().at(1)->IsCheckMarkShown());
    // The time scale applies to the whole engine, so it is put back before the sequence can go on.
    // The following 0.7 s cover both delays.
    engine::Time::SetTimeScale(1.0f);
    ui.Seconds(0.7);
    EXPECT_TRUE(popup->detailPanels().at(1)->IsCheckMarkShown());
    EXPECT_TRUE(ui.IsVisible(LB + "btnClose"));
    TapAndWait(LB + "btnClose");

    // A campaign whose day is past its last row has no row for today: no stamp, closable at once.
    popup->ShowTodayFirst(home, {Campaign(9)}, nullptr);
    EXPECT_TRUE(ui.IsVisible(LB + "btnClose"));
    // All seven days lie before day 9, so each row is already stamped.
    for (const auto& row : popup->detailPanels()) EXPECT_TRUE(row->IsCheckMarkShown());
    ui.Seconds(0.5);
    TapAndWait(LB + "btnClose");
    EXPECT_FALSE(home->IsLocked());
}

TEST_F(RewardPopupsTest, PresentRowsShowEachMessageWithItsRewardsAndCloseToTheCallback) {
    auto* popup = Load<PresentPopup>(kPresent);
    popup->OnChangeLanguage(0);
    int closed = 0;
    const std::vector<PresentInfo> presents = Presents();
    ASSERT_EQ(presents.size(), 2u);
    // Adds 1 if the parent is free when the callback runs and 100 if it is still locked, so a
    // total of 1 stands for one call at the right time.
    popup->ShowPresents(home, presents, [&] { closed += home->IsLocked() ? 100 : 1; });
    ui.Seconds(0.5);
    EXPECT_EQ(UITestDriver::Text(PP + "lblCaption"), AppRes::ToText(Str::caption_present));
    const auto& rows = popup->detailPanels();
    ASSERT_EQ(rows.size(), 2u);
    for (size_t i = 0; i < rows.size(); ++i) {
        // Rows keep the order of the list passed in, which is why the same index serves both
        // sides.
        EXPECT_EQ(rows[i]->lblMessage->text(), AppText::GetStr(*presents[i].present.info_key));
        ASSERT_EQ(rows[i]->rewardPanels().size(), 2u);
    }
    // First present: 50 gems and two keys; second: one key (no count) and 1000 coins.
    EXPECT_EQ(SpriteOf(rows[0]->rewardPanels()[0]->icon()), "gem");
    EXPECT_EQ(rows[0]->rewardPanels()[0]->txtCount->text(), "×50");
    EXPECT_EQ(rows[1]->rewardPanels()[0]->txtCount->text(), "");
    EXPECT_EQ(rows[1]->rewardPanels()[1]->txtCount->text(), "×1000");
    EXPECT_FLOAT_EQ(popup->scrPresent->content()->transform()->localPosition().y, 0.0f);
    TapAndWait(PP + "btnClose");
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(home->IsLocked());

    // An empty list still opens (with no rows) and closes.
    popup->ShowPresents(home, {}, nullptr);
    ui.Seconds(0.5);
    EXPECT_TRUE(popup->detailPanels().empty());
    TapAndWait(PP + "btnClose");
    EXPECT_FALSE(home->IsLocked());
}

TEST_F(RewardPopupsTest, ALanguageChangeReTextsCaptionsDaysAndMessagesWithoutRebuilding) {
    auto* login = Load<LoginBonusPopup>(kLoginBonus);
    auto* present = Load<PresentPopup>(kPresent);
    login->ShowBonuses(home, {Campaign(2)}, nullptr);
    present->ShowPresents(home, Presents(), nullptr);
    ui.Seconds(0.5);
    // Copies of the handles taken before any language change. Comparing them with the popups'
    // lists afterwards shows that the same row objects are still in use.
    const auto loginRows = login->detailPanels();
    const auto presentRows = present->detailPanels();
    for (Lang lang : kLanguages) {
        SCOPED_TRACE(AppRes::LanguageName(lang));
        SetLanguage(lang);
        // Each popup has to be told after the language is set, since it reads the texts of the
        // current language at that moment.
        login->OnChangeLanguage(static_cast<int>(lang));
        present->OnChangeLanguage(static_cast<int>(lang));
        EXPECT_EQ(UITestDriver::Text(LB + "lblCaption"), AppText::GetStr("m_login_bonus_1"));
        // The popup shows day 2 of the campaign, so index 1 carries the word for today and index 4
        // the numbered label of day 5.
        EXPECT_EQ(login->detailPanels()[1]->txtDay->text(), AppRes::ToText(Str::today));
        EXPECT_EQ(login->detailPanels()[4]->txtDay->text(), AppRes::ToFormat(Str::count_day, 5));
        EXPECT_EQ(UITestDriver::Text(PP + "lblCaption"), AppRes::ToText(Str::caption_present));
        EXPECT_EQ(present->detailPanels()[0]->lblMessage->text(), AppText::GetStr("m_present_2020120301"));
        for (size_t i = 0; i < loginRows.size(); ++i) EXPECT_EQ(login->detailPanels()[i], loginRows[i]);
        for (size_t i = 0; i < presentRows.size(); ++i) EXPECT_EQ(present->detailPanels()[i], presentRows[i]);
    }
    // The popups are deliberately not told this time, so the row keeps the wording of the loop's
    // last language. The check relies on that language wording the day differently from English.
    SetLanguage(Lang::English);
    EXPECT_NE(AppRes::ToFormat(Str::count_day, 5), login->detailPanels()[4]->txtDay->text())
        << "texts change only when told";
}

TEST_F(RewardPopupsTest, PopupsFitEveryTextInEveryLanguageAndAreDrawnForALookOver) {
    auto* login = Load<LoginBonusPopup>(kLoginBonus);
    auto* present = Load<PresentPopup>(kPresent);
    for (Lang lang : kLanguages) {
        SetLanguage(lang);
        const std::string name = AppRes::LanguageName(lang);
        login->OnChangeLanguage(static_cast<int>(lang));
        // Day 4 as today puts a row with two rewards in the picture. The popup is opened anew in
        // each language, so its rows are built in that language.
        login->ShowBonuses(home, {Campaign(4)}, nullptr);
        ui.Seconds(0.5);
        ExpectTextsFit(login->gameObject(), "login bonus " + name);
        Shot("login_bonus_" + name);
        // Both popups use `home` as parent, so the first is hidden and given time to close before
        // the second opens.
        login->Hide();
        ui.Seconds(0.5);

        present->OnChangeLanguage(static_cast<int>(lang));
        present->ShowPresents(home, Presents(), nullptr);
        ui.Seconds(0.5);
        ExpectTextsFit(present->gameObject(), "present " + name);
        Shot("present_" + name);
        present->Hide();
        ui.Seconds(0.5);
    }
}
