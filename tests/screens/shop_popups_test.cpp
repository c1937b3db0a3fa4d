// The shop, time-bonus, stamina and start-buff popups and panels, and the hint, area drop,
// review, credit and purchase pieces: their layouts, what each shows for its arguments, their
// buttons and outcomes, the timed sequences and the texts in the four languages (with pictures).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/ui/canvas.h"
#include "models/loot_box_model.h"
#include "screens/popups/notices/area_drop_popup.h"
#include "screens/popups/notices/credit_popup.h"
#include "screens/popups/notices/hint_popup.h"
#include "screens/popups/notices/review_popup.h"
#include "screens/shop/loot_box_list_panel.h"
#include "screens/shop/loot_box_popup.h"
#include "screens/shop/purchase_panel.h"
#include "screens/shop/stamina_popup.h"
#include "screens/shop/start_buff_popup.h"
#include "screens/shop/time_bonus_panel.h"
#include "screens/shop/time_bonus_popup.h"
#include "shell/time_util.h"
#include "shell/xo_random.h"
#include "outgame_test_support.h"

using namespace outgame;
using Str = AppRes::Str;

namespace {

// Seconds. The fixture feeds the clock kNow * 1000, so the clock itself runs in milliseconds,
// while the stored times built below (last_ad_ut, lastTimeInHome) stay in seconds.
constexpr int64_t kNow = 1767000000;

// Looks at the whole parent chain, so a control that is switched on under a hidden panel counts as
// not active. Null also gives false, so an EXPECT_FALSE(Active(...)) would pass on an unset field;
// the layout test's field checks are what rule that out.
bool Active(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
// Stricter than Active: a greyed-out button that is still on screen is Active but not Usable. The
// case tables below keep the two apart in adShown and adUsable.
bool Usable(const UIButton* b) { return b && b->gameObject()->activeInHierarchy() && b->IsInteractable(); }
std::string Caption(UIButton* b) { return b && b->caption() ? b->caption()->text() : std::string("<none>"); }
std::string Sub(UISubCaptionButton* b) { return b && b->subCaption() ? b->subCaption()->text() : std::string("<none>"); }

// Every reference field a component declares (not the base's "m_" ones) points at the object
// named after it; list fields point at objects whose names start with the field's singular.
template <class T>
void ExpectFieldsSet(T* c, const std::vector<std::string>& optional = {}) {
    // A fatal assertion inside a helper leaves only the helper. The calling test goes on with its
    // next line after the failure is recorded.
    ASSERT_NE(c, nullptr);
    engine::FieldList list;
    T::DeclareFields(list);
    for (const engine::FieldInfo& f : list.fields()) {
        // rfind with start position 0 can match only at the beginning, so this is a prefix test:
        // "m_score" is skipped, while "item_m_" is not.
        if (f.kind != engine::FieldKind::ComponentRef || f.name.rfind("m_", 0) == 0) continue;
        const std::vector<engine::Object*> refs = f.getRefs(*c);
        // Being listed as optional excuses an empty field only. If the field holds references,
        // they are still checked for null below.
        if (refs.empty() && std::find(optional.begin(), optional.end(), f.name) != optional.end()) continue;
        ASSERT_FALSE(refs.empty()) << f.name << " is not set";
        for (engine::Object* r : refs) EXPECT_NE(r, nullptr) << f.name;
    }
}

DBMTimeBonusReward CoinReward(int coin) {
    DBMTimeBonusReward r;
    r.time_bonus_id = 3;
    r.coin = coin;
    return r;
}

// Shared setup: a clock frozen at kNow, the two loot box master tables loaded from their source
// texts, and a fresh LootBoxModel for each test. The clock does not advance with ui.Seconds, so
// cool-downs and bonus rest times stay at the exact values a test chose, while animations still
// run.
struct ShopPopupsTest : OutgameFixture {
    void SetUp() override {
        OutgameFixture::SetUp();
        TimeUtil::SetClock([] { return kNow * 1000; });
        DBModel& d = DBModel::Instance();
        // Dereferences the loaded text without a check, so both master source files have to be
        // reachable through the shared ResourceStore.
        auto source = [](const char* t) { return *engine::ResourceStore::Shared().LoadText(std::string("Database/master_src/") + t); };
        d.dbMLootBoxCache().ImportText(source("dbm_lootbox"));
        d.dbMLootBoxDetailCache().ImportText(source("dbm_lootbox_detail"));
        // Comes after the imports, so the model that the next Instance() call hands out starts
        // with the tables already in place.
        LootBoxModel::ResetInstanceForTests();
    }
    void TearDown() override {
        LootBoxModel::ResetInstanceForTests();
        // The clock is global state. An empty function takes the frozen one out again, so that it
        // does not leak into tests outside this fixture.
        TimeUtil::SetClock({});
        OutgameFixture::TearDown();
    }
    // A point `dx`, `dy` from the centre of the screen, in the interface's canvas space (where
    // callers take a control's position from).
    engine::Vector3 CanvasPoint(float dx, float dy) {
        // The layout has to be up to date before canvasRect is read, otherwise the centre could
        // come from rectangles of an earlier state.
        engine::ui::UISystem::UpdateLayout();
        const engine::Vector2 c = home->GetComponent<engine::ui::RectTransform>()->canvasRect().center();
        return {c.x + dx, c.y + dy, 0};
    }
    // Loads a layout from Layouts/Popups and returns its main component. It uses EXPECT because
    // ASSERT cannot be used in a function that returns a value, so a failed load is recorded and
    // null goes back to the caller.
    template <class T>
    T* Open(const char* name) {
        T* p = Load<T>((std::string("Layouts/Popups/") + name).c_str());
        EXPECT_NE(p, nullptr) << name;
        return p;
    }
    // A box as the shop lists it, with `keys` key items held and `restAd` seconds of cool-down.
    LootBoxInfo Box(int id, int keys, int restAd) {
        // `keys` has three meanings: negative gives a box without any key item, 0 gives a known
        // key item with none held, and a positive number is the count held. With `restAd` at 0
        // there is no t_lootbox record at all, which stands for a box that is not cooling down.
        LootBoxInfo info;
        // The id must exist in the imported master table, since the result is dereferenced
        // directly.
        info.lootBox = *LootBoxModel::Instance().GetMasterLootBox(id);
        if (keys >= 0) {
            info.keyItem = DBMItem{};
            // The item id follows from the box id: box 2 gets 202, which is the id the draw
            // callback is expected to report later.
            info.keyItem->item_id = 200 + id;
            info.keyItem->icon_key = "key_silver";
            info.userItem = DBTItem(200 + id, keys);
        }
        info.adInterval = 3600;
        if (restAd > 0) {
            DBTLootBox t;
            t.loot_box_id = id;
            // Solves last + 3600 - now = restAd for the last viewing. For restAd 60 that is kNow -
            // 3540. For 3725, which is longer than the interval, it is kNow + 125, a time after
            // now, and the rest still comes out as 3725.
            t.last_ad_ut = kNow - (3600 - restAd);
            info.t_lootbox = t;
        }
        return info;
    }
};

}  // namespace

TEST_F(ShopPopupsTest, LayoutsBindTheirFieldsAndStayHiddenUntilOpened) {
    auto* tb = Open<TimeBonusPopup>("TimeBonusPopup");
    auto* tba = Open<TimeBonusAdConfirmPopup>("TimeBonusAdConfirmPopup");
    auto* st = Open<StaminaPopup>("StaminaPopup");
    auto* sb = Open<StartBuffPopup>("StartBuffPopup");
    auto* lb = Open<LootBoxPopup>("LootBoxPopup");
    auto* hint = Open<HintPopup>("HintPopup");
    auto* drops = Open<AreaDropPopup>("AreaDropPopup");
    auto* review = Open<ReviewPopup>("ReviewPopup");
    auto* credit = Open<CreditPopup>("CreditPopup");
    ExpectFieldsSet(tb);
    ExpectFieldsSet(tba);
    ExpectFieldsSet(st);
    ExpectFieldsSet(sb);
    ExpectFieldsSet(lb);
    ExpectFieldsSet(hint);
    ExpectFieldsSet(drops);
    ExpectFieldsSet(review);
    ExpectFieldsSet(credit);
    EXPECT_EQ(sb->imgSelects.size(), 4u);
    EXPECT_EQ(tb->imgStars.size(), 4u);
    EXPECT_EQ(lb->imgCoins.size(), 6u);
    ASSERT_NE(lb->lootBoxChest(), nullptr);
    EXPECT_NE(lb->lootBoxChest()->GetComponent<engine::Animator>(), nullptr);
    // activeSelf is read here rather than Active, so the popup's own switch has to be off; a
    // hidden parent would not be enough to pass.
    for (UIBasePopup* p : std::initializer_list<UIBasePopup*>{tb, tba, st, sb, lb, hint, drops, review, credit}) {
        EXPECT_FALSE(p->gameObject()->activeSelf()) << p->gameObject()->name();
        EXPECT_EQ(p->reactionController(), p->GetComponent<UIReactionController>()) << p->gameObject()->name();
    }
    auto* list = Open<LootBoxListPanel>("LootBoxListPanel");
    ExpectFieldsSet(list);
    // The check does not descend into referenced components, so the row object held by the list
    // needs a call of its own.
    ExpectFieldsSet(list->pnlLootBoxBase.get());
    ExpectFieldsSet(Open<PurchasePanel>("PurchasePanel"));
    ExpectFieldsSet(Open<TimeBonusPanel>("TimeBonusPanel"));
}

TEST_F(ShopPopupsTest, StaminaOfferShowsTheAdvertisementOrTheGemPriceAndReportsTheChoice) {
    auto* p = Open<StaminaPopup>("StaminaPopup");
    // The gem price passed below is 30, so 100 is enough, 29 is one short and 0 is none. When both
    // ways are closed the advertisement button stays in view but disabled, so adShown and adUsable
    // differ in that row.
    struct Case { bool canAd; int64_t gem; bool adShown, adUsable, gemShown; };
    const Case cases[] = {
        {true, 100, true, true, false},    // both possible: only the advertisement
        {true, 0, true, true, false},
        {false, 100, false, false, true},  // no advertisement, gems enough: the gem price
        {false, 29, true, false, false},   // neither: a disabled advertisement button
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.canAd << " " << c.gem);
        p->ShowCureStamina(home, c.canAd, c.gem, 30, nullptr);
        // Gives the opening animation time to finish before the buttons are read. The same wait
        // after Hide lets the popup close fully before the next case opens it again.
        ui.Seconds(0.5);
        EXPECT_EQ(Active(p->btnAdPlay.get()), c.adShown);
        EXPECT_EQ(Usable(p->btnAdPlay.get()), c.adUsable);
        EXPECT_EQ(Active(p->btnGemUse.get()), c.gemShown);
        if (c.gemShown) {
            EXPECT_EQ(Caption(p->btnGemUse.get()), "×30");
        }
        p->Hide();
        ui.Seconds(0.5);
    }
    int closed = 0;
    // doneAction is read inside the close callback, because that is where a caller acts on it. The
    // lock on the home view must already be released by then, so that the caller can open
    // something else from the callback.
    p->ShowCureStamina(home, false, 100, 30, [&](UIView* v) {
        ++closed;
        EXPECT_EQ(static_cast<StaminaPopup*>(v)->doneAction, StaminaPopup::DoneAction::Decide);
        EXPECT_FALSE(home->IsLocked()) << "the view is free when the outcome is read";
    });
    ui.Seconds(0.5);
    TapObjectAndWait(p->btnGemUse->gameObject());
    EXPECT_EQ(closed, 1);
    // Reuses the popup whose last outcome was Decide. Closing it must give None, so an old outcome
    // may not survive into the next showing.
    p->ShowCureStamina(home, true, 100, 30, nullptr);
    ui.Seconds(0.5);
    TapObjectAndWait(p->btnClose->gameObject());
    EXPECT_EQ(p->doneAction, StaminaPopup::DoneAction::None);
}

TEST_F(ShopPopupsTest, StartBuffOfferFollowsTutorialAdvertisementAndGems) {
    auto* p = Open<StartBuffPopup>("StartBuffPopup");
    // The price is again 30, so 10 gems are too few and 100 are enough. The message follows the
    // button shown: the gem text goes with the gem price, the advertisement text with the
    // advertisement button, even when that is disabled.
    struct Case { bool tutorial, canAd; int64_t gem; bool adShown, adUsable, gemShown; Str message; };
    const Case cases[] = {
        {false, true, 100, true, true, false, Str::msg_adbuff_ad},
        {false, false, 10, true, false, false, Str::msg_adbuff_ad},
        {false, false, 100, false, false, true, Str::msg_adbuff_gem},
        {true, true, 100, true, false, false, Str::msg_adbuff_ad},  // the tutorial area: no buff on offer
        {true, false, 100, true, false, false, Str::msg_adbuff_ad},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.tutorial << c.canAd << " " << c.gem);
        p->ShowBuffSelector(home, c.tutorial, c.canAd, c.gem, 30, nullptr);
        ui.Seconds(0.5);
        EXPECT_EQ(Active(p->btnAdPlay.get()), c.adShown);
        EXPECT_EQ(Usable(p->btnAdPlay.get()), c.adUsable);
        EXPECT_EQ(Active(p->btnGemUse.get()), c.gemShown);
        EXPECT_EQ(p->lblAdBuff->text(), AppRes::ToText(c.message));
        EXPECT_TRUE(Usable(p->btnDecide.get()));
        EXPECT_TRUE(Usable(p->btnClose.get()));
        // -1 means that no frame is lit. It has to hold on every opening, also after an earlier
        // showing.
        EXPECT_EQ(p->selectIndex(), -1);
        p->Hide();
        ui.Seconds(0.5);
    }
    // Deciding without paying starts without a buff.
    p->ShowBuffSelector(home, true, false, 0, 30, nullptr);
    ui.Seconds(0.5);
    TapObjectAndWait(p->btnDecide->gameObject());
    EXPECT_EQ(p->doneAction, StartBuffPopup::DoneAction::Decide);
    EXPECT_EQ(p->selectedBuff, AppDef::AdBuff::None);
}

TEST_F(ShopPopupsTest, RouletteRunsTwelveStepsThenStopsOnTheFrameLitFirst) {
    auto* p = Open<StartBuffPopup>("StartBuffPopup");
    std::vector<StartBuffPopup::PayType> paid;
    // Only records the request. The popup does not start the roulette by itself: it waits in the
    // paying state until StartBuffSelect is called, which the test does in place of a real
    // payment.
    p->onSelectBuff = [&](StartBuffPopup*, StartBuffPopup::PayType t) { paid.push_back(t); };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        bool closed = false;
        p->ShowBuffSelector(home, false, false, 100, 30, [&](UIView*) { closed = true; });
        ui.Seconds(0.5);
        TapObjectAndWait(p->btnGemUse->gameObject());
        EXPECT_TRUE(p->IsPaying());
        EXPECT_FALSE(Active(p->btnDecide.get())) << "no button while paying";
        EXPECT_FALSE(Active(p->btnClose.get()));
        EXPECT_FALSE(Usable(p->btnGemUse.get()));
        p->StartBuffSelect();
        // Read before any frame passes, because the first frame is lit inside StartBuffSelect
        // itself. This is the frame that the light has to come back to.
        const int first = p->selectIndex();
        ASSERT_GE(first, 0);
        // The list starts with the first frame, so 12 moves give 13 entries. With four frames, 12
        // is a multiple of 4, which lets a light that goes round in order end where it began.
        std::vector<int> lit{first};
        // Twelve steps in 1.2 s are 0.1 s each. Sampling has to be finer than one step, otherwise
        // a move would be missed and the count below would fall short.
        for (int i = 0; i < 40; ++i) {  // 1.2 s of steps, sampled every 2 frames
            ui.Frames(2);
            if (lit.back() != p->selectIndex()) lit.push_back(p->selectIndex());
        }
        EXPECT_EQ(lit.size(), 13u) << "the light moves 12 times";
        EXPECT_EQ(p->selectIndex(), first);
        EXPECT_FALSE(closed) << "it waits a second on the result";
        ui.Seconds(1.3);
        EXPECT_TRUE(closed);
        EXPECT_EQ(p->doneAction, StartBuffPopup::DoneAction::Decide);
        // Frame indexes start at 0 while the buff values they stand for start at 1, so frame 0
        // gives buff 1 and frame 3 gives buff 4.
        EXPECT_EQ(static_cast<int>(p->selectedBuff), first + 1);
    }
    EXPECT_EQ(paid, std::vector<StartBuffPopup::PayType>(3, StartBuffPopup::PayType::UseGem));
}

TEST_F(ShopPopupsTest, AnUnansweredPaymentClosesThePopupAfterTheTimeOutAndALateAnswerDoesNothing) {
    auto* p = Open<StartBuffPopup>("StartBuffPopup");
    bool closed = false;
    p->ShowBuffSelector(home, false, true, 0, 30, [&](UIView*) { closed = true; });
    ui.Seconds(0.5);
    TapObjectAndWait(p->btnAdPlay->gameObject());
    ASSERT_TRUE(p->IsPaying());
    // Stops about a second before the limit, less the time already used by the tap. The next wait
    // of 1.5 s then crosses it, so the two checks enclose the time-out from both sides.
    ui.Seconds(StartBuffPopup::PayTimeOut - 1);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(home->IsLocked());
    ui.Seconds(1.5);
    EXPECT_TRUE(closed);
    EXPECT_EQ(p->doneAction, StartBuffPopup::DoneAction::None);
    EXPECT_FALSE(home->IsLocked()) << "the screen is usable again";
    // By now the popup has given up and reported None. The late call must neither show it again
    // nor start a roulette, and the 3 s wait is longer than a full roulette with its pause, so a
    // wrongly started one would show up.
    p->StartBuffSelect();  // the answer arrives after all
    ui.Seconds(3);
    EXPECT_FALSE(p->IsVisible());
    EXPECT_EQ(p->doneAction, StartBuffPopup::DoneAction::None);
}

TEST_F(ShopPopupsTest, TimeBonusPopupsShowTheRewardAndReportTheChoice) {
    auto* tb = Open<TimeBonusPopup>("TimeBonusPopup");
    int closed = 0;
    tb->ShowTimeBonus(home, CoinReward(300), [&] { ++closed; });
    ui.Seconds(0.5);
    EXPECT_EQ(tb->pnlReward->txtCount->text(), "×300");
    // Start values outside the expected range, so the first sample replaces both and hi - lo then
    // measures only real scales.
    float lo = 10, hi = 0;
    for (int i = 0; i < 30; ++i) {
        ui.Frames(1);
        const float s = tb->imgStars[0]->transform()->localScale().x;
        lo = std::min(lo, s);
        hi = std::max(hi, s);
    }
    EXPECT_GT(hi - lo, 0.1f) << "the stars twinkle";
    TapObjectAndWait(tb->btnClose->gameObject());
    EXPECT_EQ(closed, 1);

    auto* ad = Open<TimeBonusAdConfirmPopup>("TimeBonusAdConfirmPopup");
    std::vector<TimeBonusAdConfirmPopup::DoneAction> actions;
    // Watching comes first and closing second on the same popup, so the second result also shows
    // that None replaces the earlier Decide.
    for (bool watch : {true, false}) {
        ad->ShowAdReward(home, CoinReward(100), [&](TimeBonusAdConfirmPopup*, auto a) { actions.push_back(a); });
        ui.Seconds(0.5);
        EXPECT_EQ(ad->pnlReward->txtCount->text(), "×100");
        // The panel for the extra reward shows the same amount as the base reward, not the sum of
        // the two.
        EXPECT_EQ(ad->pnlRewardPlus->txtCount->text(), "×100");
        TapObjectAndWait((watch ? ad->btnAdPlay : ad->btnClose)->gameObject());
    }
    EXPECT_EQ(actions, (std::vector<TimeBonusAdConfirmPopup::DoneAction>{TimeBonusAdConfirmPopup::DoneAction::Decide,
                                                                        TimeBonusAdConfirmPopup::DoneAction::None}));
}

TEST_F(ShopPopupsTest, TimeBonusButtonWaitsThenShakesWhenTheBonusIsDue) {
    auto* panel = Open<TimeBonusPanel>("TimeBonusPanel");
    ui.Frames(2);
    EXPECT_FALSE(panel->IsVisible()) << "no bonus yet";
    // Builds a bonus whose rest time is exactly `seconds`: last + MinTimeSpanInHome - now =
    // seconds. With 61 the last time lies 61 s later than the point at which the bonus would be
    // due right now.
    auto infoDueIn = [](int64_t seconds, bool useAd) {
        TimeBonusInfo info;
        info.m_time_bonus.time_bonus_id = 3;
        info.m_time_bonus.time_bonus_kind = 2;
        info.m_time_bonus.use_ad = useAd ? 1 : 0;
        info.lastTimeInHome = kNow - TimeBonusInfo::MinTimeSpanInHome + seconds;
        return info;
    };
    // 3725 s is 1 h 2 min 5 s and reads as 1 and 2, as the seconds are dropped; 61 s reads as 0
    // and 1. At 60 s the text is already the plain caption, yet the button stays disabled until
    // the rest reaches 0.
    struct Case { int64_t rest; std::string text; bool usable; };
    const Case cases[] = {
        {61, AppRes::ToFormat(Str::time_bonus_ad_rest, 0, 1), false},
        {3725, AppRes::ToFormat(Str::time_bonus_ad_rest, 1, 2), false},
        {60, AppRes::ToText(Str::caption_time_bonus), false},
        {0, AppRes::ToText(Str::caption_time_bonus), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rest);
        const TimeBonusInfo info = infoDueIn(c.rest, false);
        ASSERT_EQ(info.RestTime(), c.rest);
        panel->SetTimeBonusInfo(info, false);
        EXPECT_TRUE(panel->IsVisible());
        EXPECT_EQ(panel->txtTimeBonus->text(), c.text);
        EXPECT_EQ(panel->btnTimeBonus->IsInteractable(), c.usable);
        EXPECT_EQ(panel->IsShaking(), c.usable);
    }
    // Relies on the last case of the table, the bonus that is due, having left the panel shaking.
    // A new last row with another rest time would break the checks that follow.
    ui.Seconds(0.2);
    EXPECT_NE(panel->btnTimeBonus->transform()->localEulerAngles().z, 0.0f) << "it shakes";
    int selected = 0;
    panel->onSelectTimeBonus = [&](const TimeBonusInfo&) { ++selected; };
    TapObjectAndWait(panel->btnTimeBonus->gameObject());
    EXPECT_EQ(selected, 1);

    // An advertisement bonus shows only while an advertisement is ready.
    panel->SetTimeBonusInfo(infoDueIn(0, true), false);
    EXPECT_FALSE(panel->IsVisible());
    panel->RefreshTimeBonus(true);
    EXPECT_TRUE(panel->IsVisible());

    // A language change re-writes the rest text.
    panel->SetTimeBonusInfo(infoDueIn(3725, false), false);
    // Switches the language of the text resources first. The panel then re-reads them in
    // OnChangeLanguage, and the expected text is built in the new language too.
    SetLanguage(Lang::Japanese);
    panel->OnChangeLanguage(static_cast<int>(Lang::Japanese));
    EXPECT_EQ(panel->txtTimeBonus->text(), AppRes::ToFormat(Str::time_bonus_ad_rest, 1, 2));
    EXPECT_FALSE(panel->IsShaking());
    EXPECT_EQ(panel->btnTimeBonus->transform()->localEulerAngles().z, 0.0f) << "a paused shake leaves it upright";
}

TEST_F(ShopPopupsTest, LootBoxRowsOfferOneWayToDrawEach) {
    auto* list = Open<LootBoxListPanel>("LootBoxListPanel");
    // The layout loads switched off, and Active and Usable look at the parents, so no row would
    // count as active without this.
    list->gameObject()->SetActive(true);
    ui.Frames(1);
    std::vector<std::tuple<int, int, DBMLootBox::DrawType>> draws;
    auto onDraw = [&](int32_t box, int32_t item, DBMLootBox::DrawType t) { draws.emplace_back(box, item, t); };

    // Box 1 ready and off cool-down; box 2 without a ready placement, 3 keys held.
    list->SetLootBoxes({Box(1, -1, 0), Box(2, 3, 0)}, 100, true, false, onDraw);
    ASSERT_EQ(list->rows().size(), 2u);
    LootBoxPanel* r1 = list->rows()[0].get();
    LootBoxPanel* r2 = list->rows()[1].get();
    EXPECT_TRUE(Usable(r1->btnDrawAd.get()));
    EXPECT_FALSE(Active(r1->btnDrawGem.get()));
    EXPECT_FALSE(Active(r1->txtAdRestTime.get()));
    EXPECT_FALSE(Active(r2->btnDrawAd.get())) << "box 2 follows the second flag";
    EXPECT_FALSE(Active(r2->txtAdRestTime.get()));
    EXPECT_TRUE(Usable(r2->btnDrawKey.get()));
    EXPECT_FALSE(Active(r2->btnDrawGem.get()));
    // Keys held, then keys needed for one draw.
    EXPECT_EQ(Sub(r2->btnDrawKey.get()), "3 / 1");
    EXPECT_TRUE(list->ExistUseAd());
    EXPECT_EQ(r1->txtName->text(), AppText::GetStrNoBreak("m_lootbox_1"));

    TapObjectAndWait(r1->btnDrawAd->gameObject());
    TapObjectAndWait(r2->btnDrawKey->gameObject());
    // An advertisement draw reports item 0, as no item is spent, while a key draw names the key
    // item: 200 + 2 = 202 from Box.
    EXPECT_EQ(draws, (std::vector<std::tuple<int, int, DBMLootBox::DrawType>>{
                         {1, 0, DBMLootBox::DrawType::ViewAd}, {2, 202, DBMLootBox::DrawType::UseKeyItem}}));

    // Cooling down with 3,725 s left, no keys: the gem price, disabled while gems are short.
    list->SetLootBoxes({Box(1, 0, 3725), Box(2, 0, 60)}, 100, true, true, onDraw);
    // SetLootBoxes replaces the rows, so the pointers from the earlier call must not be used any
    // more and are fetched again.
    r1 = list->rows()[0].get();
    r2 = list->rows()[1].get();
    EXPECT_EQ(r1->txtAdRestTime->text(), AppRes::ToFormat(Str::box_ad_rest, 1, 2));
    EXPECT_TRUE(Active(r2->txtAdRestTime.get()));
    EXPECT_EQ(r2->txtAdRestTime->text(), "") << "a minute or less reads nothing";
    EXPECT_TRUE(Usable(r1->btnDrawGem.get())) << "50 gems asked, 100 held";
    EXPECT_FALSE(Usable(r2->btnDrawGem.get())) << "150 gems asked";
    EXPECT_EQ(Sub(r2->btnDrawGem.get()), "×150");
    // Stays false with both placements ready, because a box that is cooling down does not count as
    // offering an advertisement.
    EXPECT_FALSE(list->ExistUseAd());

    // Placement not ready: neither the advertisement nor the rest time; ready later: the label.
    list->SetLootBoxes({Box(1, 0, 3725)}, 100, false, false, onDraw);
    r1 = list->rows()[0].get();
    EXPECT_FALSE(Active(r1->txtAdRestTime.get()));
    // Marks the placements as ready on the existing rows, without a new SetLootBoxes. That is why
    // r1 is still valid here and its rest label appears in place.
    list->SetReadyAds();
    EXPECT_TRUE(Active(r1->txtAdRestTime.get()));
    list->RefreshAdTimes();
    EXPECT_EQ(r1->txtAdRestTime->text(), AppRes::ToFormat(Str::box_ad_rest, 1, 2));
    EXPECT_EQ(list->rows().size(), 1u) << "old rows are gone";
}

TEST_F(ShopPopupsTest, LootBoxResultOpensTheChestAndShowsTheCloseButtonAfterTwoPointSevenSeconds) {
    auto* p = Open<LootBoxPopup>("LootBoxPopup");
    // The third value is the equipment id, looked up again further down for the expected name. The
    // fifth carries coins, as in the second showing.
    const RewardInfo sword{0, 0, 1301, 3, 0, 0};
    int closed = 0;
    p->ShowDrawResult(home, sword, [&] { ++closed; });
    ui.Frames(1);
    EXPECT_EQ(p->lootBoxChest()->LastTrigger(), LootBoxChest::TriggerIdle);
    EXPECT_FALSE(Active(p->btnClose.get()));
    EXPECT_FALSE(p->pnlResult->IsVisible());
    // After the fade the waits add up to 0.85 s (chest open), 1.8 s (result in view, still no
    // close button) and 2.8 s (close button there). The last two enclose the 2.7 s mark, so
    // changing one wait shifts the later checks as well.
    ui.Seconds(UIBasePopup::TimeFadePopup + 0.05);
    ui.Seconds(0.8);
    EXPECT_EQ(p->lootBoxChest()->LastTrigger(), LootBoxChest::TriggerOpen);
    EXPECT_TRUE(Active(p->imgCoins[0].get())) << "coins burst out";
    ui.Seconds(0.95);
    EXPECT_TRUE(p->pnlResult->IsVisible());
    EXPECT_FALSE(Active(p->btnClose.get()));
    ui.Seconds(1.0);
    EXPECT_TRUE(Active(p->btnClose.get()));
    EXPECT_TRUE(p->pnlRewardInfo->IsVisible());
    EXPECT_NEAR(p->pnlResult->transform()->localPosition().y, 200.0f, 0.5f);
    const auto sw = EquipmentModel::Instance().GetMasterEquipment(1301).value();
    EXPECT_EQ(p->pnlRewardInfo->txtName->text(), AppText::GetStr(*sw.name_key));
    TapObjectAndWait(p->btnClose->gameObject());
    EXPECT_EQ(closed, 1);

    // Coins are no equipment: no texts.
    p->ShowDrawResult(home, RewardInfo{0, 0, 0, 0, 500, 0}, nullptr);
    ui.Seconds(3.5);
    EXPECT_EQ(p->pnlRewardInfo->txtName->text(), "");
    EXPECT_EQ(p->pnlRewardInfo->txtInfo->text(), "");
}

TEST_F(ShopPopupsTest, HintBalloonStaysInsideTheScreenAndItsGrowthIsBounded) {
    auto* hint = Open<HintPopup>("HintPopup");
    // Switched on by hand so that the rectangles can be measured and LayoutFukidasi called
    // directly, without the opening sequence. It is switched off again before the real ShowHint
    // calls.
    hint->gameObject()->SetActive(true);
    ui.Frames(1);
    auto* self = hint->GetComponent<engine::ui::RectTransform>();
    const float halfW = self->rect().width / 2, halfH = self->rect().height / 2;
    const float halfA = hint->rtAction->rect().width / 2, ah = hint->rtAction->rect().height;
    auto arrowX = [&] { return hint->imgHintArrow->GetComponent<engine::ui::RectTransform>()->anchoredPosition().x; };

    // Near the right edge: the balloon stays inside with a margin, the arrow slides but stops
    // 10 units short.
    hint->LayoutFukidasi({halfW - 5, 0, 0}, {0, 0, 0});
    EXPECT_FLOAT_EQ(hint->rtAction->anchoredPosition().x, halfW - HintPopup::EdgeMarginX - halfA);
    EXPECT_FLOAT_EQ(arrowX(), halfA - HintPopup::ArrowMarginX);
    EXPECT_TRUE(hint->imgHintArrow->gameObject()->activeSelf());
    // Too high: pushed down to touch the top edge, without the arrow.
    hint->LayoutFukidasi({0, halfH - 20, 0}, {0, 0, 0});
    // The balloon's position is its lower edge, so a top edge touching the screen's top means half
    // the screen height minus the full balloon height.
    EXPECT_FLOAT_EQ(hint->rtAction->anchoredPosition().y, halfH - ah);
    EXPECT_FALSE(hint->imgHintArrow->gameObject()->activeSelf());
    hint->gameObject()->SetActive(false);

    auto* panel = hint->imgHintPanel->GetComponent<engine::ui::RectTransform>();
    // The height before any hint is shown. The growth checks below measure from it, and it must be
    // back once a grown hint has closed.
    const float h0 = panel->sizeDelta().y;
    const engine::Vector3 centre = CanvasPoint(0, 0);
    hint->ShowHint(home, CanvasPoint(60, -50), "short", nullptr);
    ui.Seconds(0.5);
    EXPECT_NEAR(hint->rtAction->anchoredPosition().x, 60.0f, 0.5f) << "the point is taken from canvas space";
    EXPECT_NEAR(hint->rtAction->anchoredPosition().y, -50.0f, 0.5f);
    ui.Tap("Canvas/HintPopup/pnlPopupArea");
    ui.Seconds(0.5);
    // A long text grows the balloon one font size at a time until it fits...
    std::string longText;
    // 41 characters twelve times over, 492 in all, with spaces to break at, so growing can make
    // the text fit.
    for (int i = 0; i < 12; ++i) longText += "Tap the button to learn more about this. ";
    bool closed = false;
    hint->ShowHint(home, centre, longText, [&] { closed = true; });
    ui.Seconds(0.5);
    const float grown = panel->sizeDelta().y;
    EXPECT_GT(grown, h0);
    // The growth has to be a whole number of font sizes. A remainder would mean that the height
    // was changed in some other way than step by step.
    EXPECT_EQ(std::fmod(grown - h0, static_cast<float>(hint->lblMesasge->fontSize())), 0.0f);
    EXPECT_EQ(hint->lblMesasge->fittedCharacterCount(), hint->lblMesasge->characterCount());
    ui.Tap("Canvas/HintPopup/pnlPopupArea");
    ui.Seconds(0.5);
    EXPECT_TRUE(closed);
    EXPECT_EQ(panel->sizeDelta().y, h0) << "the next hint starts from the size before growing";

    // ...but an unbreakable word that never fits stops at a bound, and the screen stays usable.
    hint->ShowHint(home, centre, std::string(400, 'W'), nullptr);
    ui.Seconds(0.5);
    EXPECT_LE(panel->sizeDelta().y, h0 + HintPopup::MaxGrowSteps * hint->lblMesasge->fontSize());
    EXPECT_LE(panel->rect().height, self->rect().height);
    ui.Tap("Canvas/HintPopup/pnlPopupArea");
    ui.Seconds(0.5);
    EXPECT_FALSE(hint->IsVisible());
    EXPECT_FALSE(home->IsLocked());
}

TEST_F(ShopPopupsTest, AreaDropsReviewAndPurchasePiecesReportWithoutChangingAnything) {
    auto* drops = Open<AreaDropPopup>("AreaDropPopup");
    const std::vector<RewardInfo> list{{101, 2, 0, 0, 0, 0}, {0, 0, 1301, 2, 0, 0}, {0, 0, 0, 0, 100, 0}};
    AreaInfo area;
    // AreaInfo holds a pointer to the list, so the list has to live as long as the area is used.
    area.drops = &list;
    drops->ShowAreaDrops(home, area, nullptr);
    ui.Seconds(0.5);
    EXPECT_EQ(drops->rewardPanels().size(), 3u);
    drops->Hide();
    ui.Seconds(0.5);
    // An AreaInfo without a list counts as having no drops. As three panels were shown just
    // before, this also checks that the old ones are removed.
    drops->ShowAreaDrops(home, AreaInfo{}, nullptr);
    ui.Seconds(0.5);
    EXPECT_TRUE(drops->rewardPanels().empty()) << "no list: empty";
    int closed = 0;
    drops->Hide();
    ui.Seconds(0.5);
    drops->ShowAreaDrops(home, area, [&] { ++closed; });
    ui.Seconds(0.5);
    TapObjectAndWait(drops->btnClose->gameObject());
    EXPECT_EQ(closed, 1);

    auto* review = Open<ReviewPopup>("ReviewPopup");
    std::vector<std::string> events;
    // The opener is static and shared by all review popups. The recorder put in here stands in for
    // the real store page, so that the order of events can be compared.
    ReviewPopup::SetStorePageOpener([&] { events.push_back("store"); });
    struct Case { UISoundButton* button; ReviewPopup::ReviewAction action; };
    for (const Case& c : {Case{review->btnGood.get(), ReviewPopup::ReviewAction::Good},
                          Case{review->btnBad.get(), ReviewPopup::ReviewAction::Bad},
                          Case{review->btnClose.get(), ReviewPopup::ReviewAction::None}}) {
        review->ShowReview(home, [&](ReviewPopup::ReviewAction a) { events.push_back("close " + std::to_string(static_cast<int>(a))); });
        ui.Seconds(0.5);
        TapObjectAndWait(c.button->gameObject());
    }
    // The recorder refers to the local `events`, so it has to be removed before the test ends; the
    // static would otherwise keep a dangling reference.
    ReviewPopup::SetStorePageOpener(nullptr);
    // The store opens before the close is reported, and only for the good answer. The numbers are
    // the ReviewAction values: Good 1, Bad 2, None 0.
    EXPECT_EQ(events, (std::vector<std::string>{"store", "close 1", "close 2", "close 0"}));

    auto* buy = Open<PurchasePanel>("PurchasePanel");
    buy->OnChangeLanguage(0);
    DBMPurchaseItem item;
    item.product_key = "remove_ads";
    ProductItemInfo product = ProductItemInfo::CreateById(7, item);
    product.title = "No ads";
    product.price = "$2.99";
    product.isPurchesed = true;
    std::vector<std::string> bought;
    // The store is ready here, so the disabled button comes from the purchase alone. Its caption
    // changes to the purchased text and the price line is emptied, although the product still
    // carries a price.
    buy->SetPurchaseItem(product, true, [&](const std::optional<std::string>& k) { bought.push_back(k.value_or("?")); }, nullptr);
    EXPECT_FALSE(Usable(buy->btnBuyRemoveAd.get()));
    EXPECT_EQ(Caption(buy->btnBuyRemoveAd.get()), AppRes::ToText(Str::purchased));
    EXPECT_EQ(Sub(buy->btnBuyRemoveAd.get()), "");
    EXPECT_FALSE(Active(buy->btnRestore.get()));
    EXPECT_FALSE(Active(buy->txtSysMessage.get()));
    product.isPurchesed = false;
    // Not bought and not ready: the button is hidden instead of disabled and the system message
    // takes its place, while the title is still shown.
    buy->SetPurchaseItem(product, false, nullptr, nullptr);
    EXPECT_FALSE(Active(buy->btnBuyRemoveAd.get())) << "not ready: no buy button";
    EXPECT_TRUE(Active(buy->txtSysMessage.get()));
    EXPECT_EQ(buy->txtTitle->text(), "No ads");
}

TEST_F(ShopPopupsTest, EveryPopupFitsItsTextsInFourLanguagesAndIsDrawnForALook) {
    auto* tb = Open<TimeBonusPopup>("TimeBonusPopup");
    auto* tba = Open<TimeBonusAdConfirmPopup>("TimeBonusAdConfirmPopup");
    auto* st = Open<StaminaPopup>("StaminaPopup");
    auto* sb = Open<StartBuffPopup>("StartBuffPopup");
    auto* lb = Open<LootBoxPopup>("LootBoxPopup");
    auto* hint = Open<HintPopup>("HintPopup");
    auto* drops = Open<AreaDropPopup>("AreaDropPopup");
    auto* review = Open<ReviewPopup>("ReviewPopup");
    auto* credit = Open<CreditPopup>("CreditPopup");
    auto* list = Open<LootBoxListPanel>("LootBoxListPanel");
    auto* panel = Open<TimeBonusPanel>("TimeBonusPanel");
    const std::vector<RewardInfo> dropList{{101, 2, 0, 0, 0, 0}, {0, 0, 1301, 2, 0, 0}, {102, 1, 0, 0, 0, 0},
                                           {0, 0, 3001, 4, 0, 0}, {0, 0, 0, 0, 100, 0}};
    AreaInfo area;
    area.drops = &dropList;
    const std::vector<ILocale*> all{tb, tba, st, sb, lb, hint, drops, review, credit, list, panel};
    // Common end of each popup's turn: let it open, check that the texts fit, take the picture,
    // then close it fully, so that the next popup does not appear over it. txtCount may be empty
    // by default.
    auto show = [&](UIBasePopup* p, const std::string& name, const std::vector<std::string>& mayBeEmpty = {"txtCount"}) {
        ui.Seconds(0.5);
        ExpectTextsFit(p->gameObject(), name, mayBeEmpty);
        Shot(name);
        p->Hide();
        ui.Seconds(0.5);
    };
    for (Lang lang : kLanguages) {
        SetLanguage(lang);
        const std::string n = AppRes::LanguageName(lang);
        // Hidden pieces are told of the new language as well, before they are opened, so their
        // fixed texts are already translated when they are measured.
        for (ILocale* l : all) l->OnChangeLanguage(static_cast<int>(lang));
        tb->ShowTimeBonus(home, CoinReward(300), nullptr);
        show(tb, "time_bonus_" + n);
        tba->ShowAdReward(home, CoinReward(100), nullptr);
        show(tba, "time_bonus_ad_" + n);
        st->ShowCureStamina(home, true, 0, 30, nullptr);
        show(st, "stamina_ad_" + n);
        st->ShowCureStamina(home, false, 100, 30, nullptr);
        show(st, "stamina_gem_" + n);
        sb->ShowBuffSelector(home, false, true, 100, 30, nullptr);
        // Lights one frame by hand, so the picture shows a selected buff without running the
        // roulette.
        sb->SelectBuff(2);
        show(sb, "start_buff_" + n);
        lb->ShowDrawResult(home, RewardInfo{0, 0, 1301, 3, 0, 0}, nullptr);
        // Together with the half second in `show` this passes the whole chest sequence, so the
        // result texts and the close button are on screen when they are measured.
        ui.Seconds(3.0);
        show(lb, "loot_box_result_" + n);
        hint->ShowHint(home, CanvasPoint(120, -200), AppRes::ToText(Str::tuto_merge), nullptr);
        show(hint, "hint_" + n);
        drops->ShowAreaDrops(home, area, nullptr);
        show(drops, "area_drops_" + n);
        review->ShowReview(home, nullptr);
        show(review, "review_" + n);
        credit->Show();
        show(credit, "credits_" + n);

        list->gameObject()->SetActive(true);
        list->SetLootBoxes({Box(1, -1, 0), Box(2, 2, 0)}, 100, true, false, nullptr);
        // The rows were created after the language call at the top of the loop, so the list is
        // told again before its texts are checked.
        list->OnChangeLanguage(static_cast<int>(lang));
        ui.Frames(2);
        // txtAdRestTime may be empty, since a box without a cool-down, or with a minute or less
        // left, has no rest text.
        ExpectTextsFit(list->gameObject(), "shop " + n, {"txtCount", "txtAdRestTime"});
        Shot("shop_list_" + n);
        // The second state of the shop: box 1 shows a rest time and both boxes are without keys,
        // so longer texts than in the first picture have to fit.
        list->SetLootBoxes({Box(1, 0, 3725), Box(2, 0, 0)}, 100, true, true, nullptr);
        list->OnChangeLanguage(static_cast<int>(lang));
        ui.Frames(2);
        ExpectTextsFit(list->gameObject(), "shop gems " + n, {"txtCount", "txtAdRestTime"});
        Shot("shop_list_gems_" + n);
        // The list is switched on by hand, not opened as a popup, so it has to be switched off
        // too, or it would show in the next language's popup pictures.
        list->gameObject()->SetActive(false);
    }
}
