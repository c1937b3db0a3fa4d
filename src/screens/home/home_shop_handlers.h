#pragma once
// The home screen's shop and economy handlers: loot box draws, the run start's start-buff and
// stamina offers, the start-buff payment, the time bonus, the area drops and the hints. The
// home presenter owns one HomeShopHandlers, fills its HomeShopContext with the scene's popups
// and its own save and refresh calls, and forwards the home view's events to it.
//
// Rules the handlers keep:
//  - A payment is checked and taken before anything is granted: no reward without payment,
//    gems never below 0. A draw that yields nothing takes nothing.
//  - Every change of gems (or keys) refreshes the home view (`refresh`), so the loot box list
//    never offers a gem price from an older count.
//  - The user database is saved once an action is complete, before a result popup shows.
//  - A rewarded advertisement that does not answer within `adTimeOut` real seconds counts as
//    not watched: the home view is unlocked, the start-buff popup closes, the request is
//    dropped from the advertisement model and a late answer is ignored.
//  - A handler whose popup is missing from the scene does nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "datastore/dbm_area.h"
#include "datastore/dbm_loot_box.h"
#include "datastore/dbm_time_bonus.h"
#include "datastore/dbt_ad_time.h"
#include "engine/core/vector_math.h"
#include "engine/tween/tween_manager.h"
#include "models/ad_model.h"
#include "models/app_def.h"
#include "models/area_stage_model.h"
#include "models/time_bonus_model.h"
#include "screens/popups/notices/area_drop_popup.h"
#include "screens/popups/notices/hint_popup.h"
#include "screens/popups/notices/privacy_policy_popup.h"
#include "screens/shop/loot_box_popup.h"
#include "screens/shop/stamina_popup.h"
#include "screens/shop/start_buff_popup.h"
#include "screens/shop/time_bonus_popup.h"
#include "shell/ui/ui_view.h"

struct HomeShopContext {
    // The view the popups open over; locked while a loot box advertisement plays.
    engine::Handle<UIView> homeView;
    engine::Handle<LootBoxPopup> lootBoxPopup;
    engine::Handle<TimeBonusPopup> timeBonusPopup;
    engine::Handle<TimeBonusAdConfirmPopup> timeBonusAdConfirmPopup;
    engine::Handle<StaminaPopup> staminaPopup;
    engine::Handle<StartBuffPopup> startBuffPopup;
    engine::Handle<HintPopup> hintPopup;
    engine::Handle<AreaDropPopup> areaDropPopup;
    engine::Handle<PrivacyPolicyPopup> privacyPolicyPopup;
    // The advertisement model (AdModel::Instance() when null).
    AdModel* adModel = nullptr;
    // Saves the user database (DBModel::Save); may be empty.
    std::function<bool()> save;
    // Refreshes every counter and list of the home view, the loot box list included
    // (the presenter's RefreshHomeDatas); may be empty.
    std::function<void()> refresh;
    // Gives the home view the next in-home time bonus and whether its advertisement may play.
    std::function<void(const std::optional<TimeBonusInfo>&, bool isReadyAd)> setTimeBonusInfo;
    // Polls the loot box placements for the view and refreshes the time bonus button's
    // advertisement readiness (after the advertising consent changed); may be empty.
    std::function<void()> pollAdReady;
    // The presenter's run start (records the run, spends the stamina, saves, switches scene).
    std::function<void(const DBMArea& area, AppDef::RunMode mode, AppDef::AdBuff buff)> startExplore;

    // Real seconds an advertisement may take to answer before it counts as not watched.
    float adTimeOut = 30.0f;
    // Game seconds between a loot box advertisement's answer and the view's unlock.
    float adShowDelay = 0.5f;
};

class HomeShopHandlers {
public:
    using DrawType = DBMLootBox::DrawType;

    explicit HomeShopHandlers(HomeShopContext context);
    ~HomeShopHandlers();
    HomeShopHandlers(const HomeShopHandlers&) = delete;
    HomeShopHandlers& operator=(const HomeShopHandlers&) = delete;

    // Assigns the start-buff popup's payment event (call once the popups are set).
    void Bind();
    HomeShopContext& context() { return m_Context; }

    // The home view's loot box event: paid draws at once, advertisement draws after a watched
    // advertisement (the view locked meanwhile).
    void OnDrawLootBox(int32_t boxId, int32_t itemId, DrawType drawType);
    // Checks and takes the payment, draws, grants, saves and shows the result. False when
    // nothing was granted (unknown box, payment short, nothing drawn).
    bool DrawLootBox(int32_t boxId, int32_t itemId, DrawType drawType);

    // A run start: the start-buff offer with enough stamina, else the stamina offer.
    void OnStartExplore(int32_t areaId, AppDef::RunMode runMode);
    // The start-buff popup's payment event.
    void OnSelectBuff(StartBuffPopup* popup, StartBuffPopup::PayType payType);
    // Gives back the gems paid for the start buff of a run that did not start (the presenter
    // calls it when the switch to the play scene fails); saves and refreshes. Returns the gems.
    int32_t GiveBackBuffGems();
    int32_t buffGemsPaid() const { return m_BuffGemsPaid; }

    void OnShowTimeBonus(const TimeBonusInfo& timeBonus);
    void OnShowObtainTimeBonusReward(const DBMTimeBonusReward& reward, bool isCountUp);
    void OnObtainTimeBonusReward(const DBMTimeBonusReward& reward, bool isCountUp);

    // The privacy settings: a changed consent is stored in the settings record.
    void OnShowPrivacy();

    void OnShowAreaDrops(const AreaInfo& areaInfo);
    // `position` in canvas space; `parent` the view the hint opens over (the home view when null).
    void OnShowHint(const std::string& message, engine::Vector3 position, UIView* parent = nullptr);
    // The purchase panel's events: nothing is sold, the view is only locked and unlocked.
    void OnPurchase();
    void OnRestore();

    // Advertisement requests still waiting for their answer.
    int PendingAdCount() const;

private:
    struct AdWait;
    AdModel& Ads();
    void Save();
    void Refresh();
    UIView* View() { return m_Context.homeView.get(); }
    // Asks for a rewarded advertisement; exactly one of the two callbacks runs: the answer, or
    // the time-out (after which a late answer is ignored).
    void RequestAd(DBTAdTime::AdType placement, std::function<void(bool watched)> onAnswer,
                   std::function<void()> onTimeOut);
    void After(float seconds, bool realTime, std::function<void()> fn);

    HomeShopContext m_Context;
    int32_t m_BuffGemsPaid = 0;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
    std::vector<std::shared_ptr<AdWait>> m_AdWaits;
    std::vector<engine::Sequence> m_Timers;
};
