/*
 * Carries out the home screen's shop and run-start actions: loot box draws, start buffs, stamina
 * recovery, time bonuses and the smaller popups. An action checks the models, takes the price,
 * grants the result and then calls the context's save and refresh. Rewarded ads go through
 * RequestAd, which lets either the answer or the time-out act, not both. Timers, ad answers and
 * popup completion callbacks share the m_Alive flag, which the destructor clears, and test it
 * before they touch this object.
 */
#include "screens/home/home_shop_handlers.h"

#include <algorithm>

#include "engine/debug_log.h"
#include "models/app_model.h"
#include "shell/app_manager.h"
#include "models/inventory_model.h"
#include "models/item_model.h"
#include "models/loot_box_model.h"
#include "models/quest_model.h"
#include "models/stamina_model.h"
#include "models/user_model.h"
#include "services/kpi_log_model.h"

using AdType = DBTAdTime::AdType;
using RewardAdType = AdModel::RewardAdType;

namespace {
// Called on both the answer and the time-out of a request, so it records that a request ended, not
// that the ad was watched.
void LogRewardAd(RewardAdType type) { KPILogModel::LogEventRewardAd(static_cast<int>(type)); }
}  // namespace

// State shared by the time-out timer and the ad's answer. Whichever comes first sets done, and the
// other then finds it set and does nothing.
struct HomeShopHandlers::AdWait {
    bool done = false;
    engine::Sequence timer;
};

HomeShopHandlers::HomeShopHandlers(HomeShopContext context) : m_Context(std::move(context)) {}

// Timers can be killed from here, but callbacks already handed to popups or to the ad model
// cannot. Those keep their own reference to the flag and see it turn false, even after this object
// is gone.
HomeShopHandlers::~HomeShopHandlers() {
    *m_Alive = false;
    for (engine::Sequence& s : m_Timers) s.Kill();
    for (const auto& w : m_AdWaits) w->timer.Kill();
}

// Only these two popups have events that are set up in advance; the others receive their callbacks
// each time they are shown.
void HomeShopHandlers::Bind() {
    if (StartBuffPopup* popup = m_Context.startBuffPopup.get())
        popup->onSelectBuff = [this](StartBuffPopup* p, StartBuffPopup::PayType type) { OnSelectBuff(p, type); };
    if (PrivacyPolicyPopup* popup = m_Context.privacyPolicyPopup.get()) {
        popup->onClickPrivacyPolicy = [](UIView*) { AppManager::ShowPrivacyPolicy(); };
        popup->onSelectOptoutHalder = [](UIView*) {};
    }
}

// A model supplied by the context takes precedence over the shared instance.
AdModel& HomeShopHandlers::Ads() { return m_Context.adModel ? *m_Context.adModel : AdModel::Instance(); }

// An empty std::function throws when called, so a context without this callback makes the call a
// no-op. Refresh follows the same rule.
void HomeShopHandlers::Save() {
    if (m_Context.save) m_Context.save();
}

void HomeShopHandlers::Refresh() {
    if (m_Context.refresh) m_Context.refresh();
}

// Finished waits stay in the list until the next request, so they have to be filtered out: three
// entries with two done give 1.
int HomeShopHandlers::PendingAdCount() const {
    return static_cast<int>(std::count_if(m_AdWaits.begin(), m_AdWaits.end(), [](const auto& w) { return !w->done; }));
}

// Runs fn once after the delay unless this object has been destroyed by then. realTime is handed
// to SetUpdate to choose the clock. Finished sequences are dropped on each call, which keeps
// m_Timers from growing.
void HomeShopHandlers::After(float seconds, bool realTime, std::function<void()> fn) {
    const std::shared_ptr<bool> alive = m_Alive;
    m_Timers.erase(std::remove_if(m_Timers.begin(), m_Timers.end(), [](engine::Sequence& s) { return !s.IsActive(); }),
                   m_Timers.end());
    engine::Sequence s = engine::TweenManager::Instance().NewSequence();
    s.AppendInterval(seconds)
        .AppendCallback([alive, fn = std::move(fn)] {
            if (*alive && fn) fn();
        })
        .SetUpdate(realTime);
    m_Timers.push_back(s);
}

// At most one of the two callbacks runs, and neither does once this object is destroyed. With a
// time-out of 10 seconds, an answer at 4 kills the timer and reaches onAnswer; without an answer,
// onTimeOut runs at 10, and an answer arriving at 12 is dropped.
void HomeShopHandlers::RequestAd(AdType placement, std::function<void(bool)> onAnswer, std::function<void()> onTimeOut) {
    // Erasing drops only the list's reference; a callback that still holds the wait keeps it
    // alive.
    m_AdWaits.erase(std::remove_if(m_AdWaits.begin(), m_AdWaits.end(), [](const auto& w) { return w->done; }),
                    m_AdWaits.end());
    auto wait = std::make_shared<AdWait>();
    m_AdWaits.push_back(wait);
    const std::shared_ptr<bool> alive = m_Alive;
    // Armed before the request: an answer given at once disarms it again.
    wait->timer = engine::TweenManager::Instance().NewSequence();
    wait->timer.AppendInterval(m_Context.adTimeOut)
        .AppendCallback([this, alive, wait, onTimeOut] {
            // The flag has to be tested first, because Ads() below reads a member of this object.
            if (!*alive || wait->done) return;
            // Set before the cancel, so that an answer delivered from inside CancelRewardedAd is
            // already ignored.
            wait->done = true;
            Ads().CancelRewardedAd();
            if (onTimeOut) onTimeOut();
        })
        .SetUpdate(true);
    Ads().ShowRewardedAd(placement, [alive, wait, onAnswer = std::move(onAnswer)](bool watched) {
        if (!*alive || wait->done) return;  // given up already: a late answer is ignored
        wait->done = true;
        wait->timer.Kill();
        if (onAnswer) onAnswer(watched);
    });
}

// ---- loot boxes ----

void HomeShopHandlers::OnDrawLootBox(int32_t boxId, int32_t itemId, DrawType drawType) {
    // Gem and key item draws finish within this call; only an ad draw has to wait for an outside
    // answer.
    if (drawType != DrawType::ViewAd) {
        DrawLootBox(boxId, itemId, drawType);
        return;
    }
    // Every id other than 1 uses the second placement, so box 3 would share the ad of box 2.
    const AdType placement = boxId == 1 ? AdType::Box1 : AdType::Box2;
    if (!Ads().CanUseAd(placement, false, true)) return;  // the bridge shows the wait notice
    // The view stays locked while the ad is pending, so a second draw cannot be pressed. Both
    // outcomes below unlock it.
    if (UIView* v = View()) v->Lock();
    const engine::Handle<UIView> view = m_Context.homeView;
    RequestAd(
        placement,
        [this, view, boxId, itemId](bool watched) {
            After(m_Context.adShowDelay, false, [this, view, boxId, itemId, watched] {
                // Unlocking comes before the draw, so the view does not stay locked when
                // DrawLootBox returns early.
                if (view) view->Unlock();
                if (watched) DrawLootBox(boxId, itemId, DrawType::ViewAd);
                LogRewardAd(RewardAdType::LootBox);
            });
        },
        [this, view] {
            // Nothing is drawn and no ad time is recorded on a time-out; the refresh brings the
            // list back in line with the models.
            if (view) view->Unlock();
            LogRewardAd(RewardAdType::LootBox);
            Refresh();
        });
}

// Returns false with nothing spent if the box is unknown, the price cannot be paid or the draw
// yields nothing.
bool HomeShopHandlers::DrawLootBox(int32_t boxId, int32_t itemId, DrawType drawType) {
    LootBoxModel& boxes = LootBoxModel::Instance();
    UserModel& user = UserModel::Instance();
    ItemModel& items = ItemModel::Instance();
    const std::optional<DBMLootBox> box = boxes.GetMasterLootBox(boxId);
    if (!box) return false;
    // The price is checked against the stored counts, not the ones the list was built with.
    if (drawType == DrawType::UseGem && (box->need_vmoney < 0 || !user.CanConsumeGem(box->need_vmoney))) {
        // A price of 50 with 40 gems held ends here, as does a negative price. The refresh
        // replaces the outdated counts that made the draw look possible.
        Refresh();
        return false;
    }
    if (drawType == DrawType::UseKeyItem && itemId > 0) {
        const auto held = items.GetItem(itemId);
        if (!held || held->count < 1) {
            Refresh();
            return false;
        }
    }
    // The draw comes before the payment, so a draw without a result costs nothing.
    const std::optional<DBMLootBoxDetail> drawn = boxes.DrawLootBox(boxId);
    if (!drawn) return false;

    switch (drawType) {
        // An ad draw takes no gems or items; the box's ad time is updated instead.
        case DrawType::ViewAd: boxes.UpsertAdTime(boxId); break;
        case DrawType::UseGem: user.ConsumeGem(box->need_vmoney); break;
        case DrawType::UseKeyItem:
            if (itemId > 0) items.ConsumeItem(itemId, 1);
            break;
    }
    const RewardInfo reward = drawn->ToRewardInfo();
    InventoryModel::Instance().ObtainReward(reward, {}, 1);
    QuestModel::Instance().CountupRewardAchieve(reward);
    // One save after payment, reward and quest count have all changed. Saving earlier could store
    // the payment without the reward.
    Save();
    engine::DebugLog("home: loot box " + std::to_string(boxId) + " drawn (" + reward.LogText() + ")");
    Refresh();
    // The reward is already granted and saved, so a missing popup costs only the display.
    if (LootBoxPopup* popup = m_Context.lootBoxPopup.get())
        popup->ShowDrawResult(View(), reward, [this, alive = m_Alive] {
            if (*alive) Refresh();
        });
    return true;
}

// ---- run start: start buff and stamina ----

void HomeShopHandlers::OnStartExplore(int32_t areaId, AppDef::RunMode runMode) {
    const std::optional<DBMArea> area = AreaStageModel::Instance().GetMasterArea(areaId);
    if (!area) return;
    AdModel& ads = Ads();
    // The last argument is false here because this only asks for the state; the calls that follow
    // a press on an ad button pass true to have the notice shown.
    const bool canStaminaAd = ads.CanUseAd(AdType::PhysicalRecovery, false, false);
    const bool canBuffAd = ads.CanUseAd(AdType::ExploreBuff, false, false);
    const DBTUser user = UserModel::Instance().GetUser();
    AppModel& app = AppModel::Instance();

    // Stamina is only checked here, not taken. If there is enough, the buff popup leads to the
    // run; otherwise the recovery popup opens, and recovering does not start the run, so the
    // player has to press start again.
    if (StaminaModel::Instance().CanStaminaConsume(area->stamina)) {
        StartBuffPopup* popup = m_Context.startBuffPopup.get();
        if (!popup) return;
        // A run that started leaves its payment in the counter. If the last run cost 30 and this
        // popup were closed unpaid, the old 30 would be given back without this reset.
        m_BuffGemsPaid = 0;
        const engine::Handle<StartBuffPopup> handle(popup);
        popup->ShowBuffSelector(View(), AreaStageModel::IsTutorialArea(areaId), canBuffAd, user.free_gem, app.BuffCost(),
                                [this, alive = m_Alive, handle, area = *area, runMode](UIView*) {
                                    if (!*alive || !handle) return;
                                    if (handle->doneAction == StartBuffPopup::DoneAction::Decide) {
                                        engine::DebugLog("home: run start, area " + std::to_string(area.area_id) + ", buff " +
                                                         std::to_string(static_cast<int>(handle->selectedBuff)));
                                        // The paid amount stays in the counter after this call, so
                                        // GiveBackBuffGems can still return it if the run does not
                                        // come about.
                                        if (m_Context.startExplore) m_Context.startExplore(area, runMode, handle->selectedBuff);
                                    } else if (m_BuffGemsPaid > 0) {
                                        GiveBackBuffGems();  // paid, but no run follows
                                    }
                                });
        return;
    }

    StaminaPopup* popup = m_Context.staminaPopup.get();
    if (!popup) return;
    // Read once, so the price charged on closing is the one the popup showed.
    const int32_t cost = app.StaminaRecoverCost();
    const engine::Handle<StaminaPopup> handle(popup);
    popup->ShowCureStamina(View(), canStaminaAd, user.free_gem, cost, [this, alive = m_Alive, handle, canStaminaAd, cost](UIView*) {
        if (!*alive || !handle || handle->doneAction != StaminaPopup::DoneAction::Decide) return;
        const int32_t recover = AppModel::Instance().StaminaRecover();
        // An available ad takes the place of the gem price, so no gems are taken on this path even
        // if the ad is not watched.
        if (canStaminaAd) {
            RequestAd(
                AdType::PhysicalRecovery,
                [this, recover](bool watched) {
                    if (watched) {
                        StaminaModel::Instance().RecoverStamina(recover);
                        Save();
                        Refresh();
                    }
                    LogRewardAd(RewardAdType::Stamina);
                },
                [] { LogRewardAd(RewardAdType::Stamina); });
            return;
        }
        UserModel& u = UserModel::Instance();
        // Checked again because the gem count may have changed while the popup was open.
        if (!u.CanConsumeGem(cost)) {
            Refresh();
            return;
        }
        u.ConsumeGem(cost);
        StaminaModel::Instance().RecoverStamina(recover);
        Save();
        Refresh();
    });
}

// Both ways of paying end in StartBuffSelect on success and in Hide on failure. The popup is kept
// as a handle because an ad answer may arrive after it has gone.
void HomeShopHandlers::OnSelectBuff(StartBuffPopup* popup, StartBuffPopup::PayType payType) {
    if (!popup) return;
    const engine::Handle<StartBuffPopup> handle(popup);
    if (payType == StartBuffPopup::PayType::UseGem) {
        const int32_t cost = AppModel::Instance().BuffCost();
        UserModel& user = UserModel::Instance();
        if (cost < 0 || !user.CanConsumeGem(cost)) {
            popup->Hide();
            Refresh();
            return;
        }
        // Saved with the run start; given back when no run follows.
        user.ConsumeGem(cost);
        // Remembered for a refund: with a cost of 30 the counter goes from 0 to 30, and
        // GiveBackBuffGems later returns exactly that.
        m_BuffGemsPaid += cost;
        Refresh();
        popup->StartBuffSelect();
        return;
    }
    if (payType != StartBuffPopup::PayType::ViewAd) return;
    if (!Ads().CanUseAd(AdType::ExploreBuff, false, true)) {
        popup->Hide();  // the popup has no button left to press
        return;
    }
    // The callbacks use only the handle, not this object, and RequestAd does not call them once
    // this object is destroyed.
    RequestAd(
        AdType::ExploreBuff,
        [handle](bool watched) {
            if (handle) {
                if (watched)
                    handle->StartBuffSelect();
                else
                    handle->Hide();
            }
            LogRewardAd(RewardAdType::StartBuff);
        },
        [handle] {
            if (handle) handle->Hide();
            LogRewardAd(RewardAdType::StartBuff);
        });
}

// Returns the number of gems given back, or 0 if none were paid.
int32_t HomeShopHandlers::GiveBackBuffGems() {
    const int32_t gems = m_BuffGemsPaid;
    if (gems <= 0) return 0;
    // Cleared before the save and refresh callbacks run, so a call made from within them cannot
    // pay the same gems twice.
    m_BuffGemsPaid = 0;
    UserModel::Instance().AddFreeGem(gems);
    Save();
    Refresh();
    return gems;
}

// ---- time bonus ----

void HomeShopHandlers::OnShowTimeBonus(const TimeBonusInfo& timeBonus) {
    const auto reward = TimeBonusModel::Instance().GetTimeBonusRewardInHome(timeBonus.m_time_bonus.time_bonus_id);
    if (!reward) return;
    // With an ad available the normal reward is granted first and the ad offers it a second time:
    // a reward of 10 gives 10 now and 10 more if the ad is watched. Declining the ad or a time-out
    // therefore loses nothing.
    if (timeBonus.m_time_bonus.UseAd() && Ads().CanUseAd(AdType::DoubleDiamond, false, false)) {
        OnObtainTimeBonusReward(*reward, true);
        TimeBonusAdConfirmPopup* popup = m_Context.timeBonusAdConfirmPopup.get();
        if (!popup) return;
        popup->ShowAdReward(View(), *reward,
                            [this, alive = m_Alive, reward = *reward](TimeBonusAdConfirmPopup*,
                                                                     TimeBonusAdConfirmPopup::DoneAction action) {
                                if (!*alive || action != TimeBonusAdConfirmPopup::DoneAction::Decide) return;
                                RequestAd(
                                    AdType::DoubleDiamond,
                                    [this, reward](bool watched) {
                                        // False here because the first grant was already counted;
                                        // this one only adds the reward again.
                                        if (watched) OnShowObtainTimeBonusReward(reward, false);
                                        LogRewardAd(RewardAdType::TimeBonus);
                                    },
                                    [] { LogRewardAd(RewardAdType::TimeBonus); });
                            });
        return;
    }
    // Without an ad the popup comes first and the reward is granted from its callback.
    OnShowObtainTimeBonusReward(*reward, true);
}

void HomeShopHandlers::OnShowObtainTimeBonusReward(const DBMTimeBonusReward& reward, bool isCountUp) {
    TimeBonusPopup* popup = m_Context.timeBonusPopup.get();
    if (!popup) return;
    popup->ShowTimeBonus(View(), reward, [this, alive = m_Alive, reward, isCountUp] {
        if (*alive) OnObtainTimeBonusReward(reward, isCountUp);
    });
}

// If the model refuses the reward, quests are not counted and nothing is saved. The next bonus is
// passed to the view in either case, so the button follows the model.
void HomeShopHandlers::OnObtainTimeBonusReward(const DBMTimeBonusReward& reward, bool isCountUp) {
    TimeBonusModel& bonuses = TimeBonusModel::Instance();
    const RewardInfo info = reward.ToRewardInfo();
    if (bonuses.ObtainRewardInHome(reward.time_bonus_id, info, isCountUp)) {
        QuestModel::Instance().CountupRewardAchieve(info);
        Save();
        Refresh();
    }
    if (m_Context.setTimeBonusInfo)
        m_Context.setTimeBonusInfo(bonuses.GetNextBonusInHome(), Ads().CanUseAd(AdType::DoubleDiamond, false, false));
}

// ---- privacy settings ----

void HomeShopHandlers::OnShowPrivacy() {
    PrivacyPolicyPopup* popup = m_Context.privacyPolicyPopup.get();
    if (!popup) return;
    AppModel& app = AppModel::Instance();
    PrivacyPolicyPopup::PrivacySetting previous;
    // The settings as they stood on opening are copied into the callback and serve as the baseline
    // for finding what changed.
    previous.isOptInAd = app.IsAdTracking();
    previous.isOptInAnalytics = app.IsAnalyticsTracking();
    const bool denied = AdModel::GetATTStatus() == static_cast<int>(NativeATT::Status::Denied);
    popup->ShowSetting(View(), previous, denied, KPILogModel::IsPlayerOptedOut(),
                       [this, alive = m_Alive, previous](PrivacyPolicyPopup::PrivacySetting setting) {
                           // Closing without a change writes nothing.
                           if (!*alive || !setting.IsDiff(previous)) return;
                           AppModel& a = AppModel::Instance();
                           // Each switch is handled by itself: if only analytics changed, the ad
                           // opt-in is not sent again and no poll takes place.
                           if (setting.isOptInAd != previous.isOptInAd) {
                               a.IsAdTracking(setting.isOptInAd);
                               AdModel::SetOptIn(a.IsAdTracking());
                               // A changed opt-in can change which ads are usable, so the buttons
                               // are polled at once.
                               if (m_Context.pollAdReady) m_Context.pollAdReady();
                           }
                           if (setting.isOptInAnalytics != previous.isOptInAnalytics)
                               a.IsAnalyticsTracking(setting.isOptInAnalytics);
                           // Written once after both switches are applied. This stores the app's
                           // config and does not go through the context's save.
                           a.SaveConfig();
                       });
}

// ---- small popups ----

void HomeShopHandlers::OnShowAreaDrops(const AreaInfo& areaInfo) {
    if (AreaDropPopup* popup = m_Context.areaDropPopup.get()) popup->ShowAreaDrops(View(), areaInfo, [] {});
}

void HomeShopHandlers::OnShowHint(const std::string& message, engine::Vector3 position, UIView* parent) {
    // A caller that shows a hint from a popup passes that popup as parent; without one the hint is
    // laid over the home view.
    if (HintPopup* popup = m_Context.hintPopup.get()) popup->ShowHint(parent ? parent : View(), position, message, [] {});
}

void HomeShopHandlers::OnPurchase() {
    if (UIView* v = View()) {
        v->Lock();
        v->Unlock();
    }
}

void HomeShopHandlers::OnRestore() { OnPurchase(); }
