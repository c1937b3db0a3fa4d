/*
 * Drives the home scene from its start-up to the switch into a run. Start binds the callbacks,
 * then OnStart launches a routine that spreads the loading over frames, grants the first-of-day
 * rewards and begins the periodic refresh near its end. User actions arrive through callbacks on
 * the view; those that change models run inside Guard, which puts the tables back when a model
 * throws. The handlers change the models, save, and then bring the character and the view in line.
 * Callbacks that need the presenter hold a handle and test it, because popups, the timer and the
 * scene loader answer later.
 */
#include "screens/home/home_presenter.h"

#include "screens/home/home_presenter_wiring.h"

#include <exception>

#include "datastore/db_model.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/debug_log.h"
#include "engine/reactive/main_thread_scheduler.h"
#include "models/ad_model.h"
#include "models/app_model.h"
#include "models/area_stage_model.h"
#include "models/avatar_model.h"
#include "models/config_model.h"
#include "models/craft_model.h"
#include "models/equipment_model.h"
#include "models/inventory_model.h"
#include "models/item_model.h"
#include "models/loot_box_model.h"
#include "models/skill_model.h"
#include "models/stamina_model.h"
#include "models/time_bonus_model.h"
#include "models/user_model.h"
#include "services/kpi_log_model.h"
#include "services/vadodadove.h"
#include "shell/app_manager.h"
#include "shell/app_res.h"
#include "shell/app_text.h"
#include "shell/app_time.h"
#include "shell/camera_manager.h"
#include "shell/follower_camera_2d.h"
#include "shell/sound_player.h"
#include "shell/stand_alone_start.h"
#include "shell/time_util.h"

#if __has_include("play/play_presenter.h")
#include "play/play_presenter.h"
using HomePlayPresenter = PlayPresenter;
#else
// Until the play scene is part of the game, the switch names a presenter type that no scene holds;
// the "Play" scene does not exist either, so the loader undoes the switch through its failure
// callback.
class HomePlayPresenter : public ScenePresenter<HomePlayPresenter> {
public:
    void OnStart() override {}
};
#endif

ENGINE_REGISTER_COMPONENT(HomePresenter);

void HomePresenter::DeclareFields(engine::FieldList& f) {
    f.Add("homeView", &HomePresenter::homeView);
    f.Add("configPopup", &HomePresenter::configPopup);
    f.Add("loginBonusPopup", &HomePresenter::loginBonusPopup);
    f.Add("presentPopup", &HomePresenter::presentPopup);
    f.Add("helpPopup", &HomePresenter::helpPopup);
    f.Add("confirmPopup", &HomePresenter::confirmPopup);
    f.Add("m_Player", &HomePresenter::m_Player);
    f.Add("m_MovePositions", &HomePresenter::m_MovePositions);
    f.Add("btnCXX", &HomePresenter::btnCXX);
}

// Looked up on each call and not cached, so callers test the result for null each time.
IHomeCharacter* HomePresenter::player() const { return FindHomeCharacter(m_Player.get()); }

// ---------------------------------------------------------------- start

void HomePresenter::Start() {
    AppManager::Instance()->SetFrameRate(AppManager::FPSOutGame);
    // The stand-alone preparation comes before SetupEvent, which is the first step here to use a
    // model.
    if (IsStartStandAlone()) {
        AppManager::Instance()->SetScreenResolution();
        PrepareStandAloneStart();
    }
    SetupEvent();
    // Binding the wiring after SetupEvent matters: SetupEvent assigns every view callback it
    // knows, some of them empty, and would overwrite anything the wiring had put on the same
    // callbacks before it.
    if (wiring) wiring->Bind(*this);
    // The publisher's other games: the button shows only where the publisher enables it.
    if (engine::GameObject* button = btnCXX.get()) {
        if (auto* sound = button->GetComponent<UISoundButton>()) {
            engine::Handle<HomePresenter> self = this;
            sound->onClick.AddListener([self](UIReactor*) {
                if (self) self->CXXClick();
            });
        }
        // Set in both directions, so the button is also hidden when the scene holds it active and
        // the flag is off.
        button->SetActive(Vadodadove::Instance()->IsUseOPPOCXX);
    }
}

void HomePresenter::CXXClick() { Vadodadove::Instance()->MoreGames(""); }

void HomePresenter::OnStart() { StartRoutine(WaitForStartup()); }

void HomePresenter::OnDestroy() {
    ScenePresenter<HomePresenter>::OnDestroy();
    // The list holds the settings subscription and the refresh timer. Disposing them here ends
    // both with the scene; the handle tests inside the callbacks cover a call that is already on
    // its way.
    for (engine::rx::Disposable& d : m_DisposableList) d.Dispose();
    m_DisposableList.clear();
}

// A coroutine that resumes on later frames. An ordinary start waits one frame in all, the first
// start of a local day three, since two of the waits lie inside the first-of-day block. The
// refresh timer is created after that block, so no tick can run while rewards are still being
// granted.
engine::Routine HomePresenter::WaitForStartup() {
    // 1. The screen as the home scene shows it.
    SoundPlayer::StopSound(SoundPlayer::Track::BGM);
    if (CameraManager::ExistInstance()) CameraManager::Instance()->ResetCamera();
    if (HomeView* view = homeView.get()) view->IsVisible(true);
    for (UIView* popup : std::initializer_list<UIView*>{configPopup.get(), loginBonusPopup.get(), presentPopup.get(),
                                                        helpPopup.get(), confirmPopup.get()})
        if (popup) popup->IsVisible(false);
    SetViewLanguage(static_cast<int>(AppText::Instance().language()));
    co_await engine::NextFrame{};

    // 2. The player's data; the first start of a local day grants the day's bonuses.
    const DBTUser user = UserModel::Instance().GetUser();
    const int64_t now = AppTime::UnixTime();
    if (IHomeCharacter* chara = player()) AvatarModel::Instance().SetPlayerAvatar(chara->avatarCharacter());
    // The character starts out by walking to the Guild page's place; later walks follow the tab
    // events.
    PlayerRemoteMove(HomeView::TabPage::Guild);
    if (HomeView* view = homeView.get())
        view->SetAvatarEquip(AvatarModel::Instance().GetAvatar(), AvatarModel::Instance().GetPlayerStatus(1));
    AppModel& app = AppModel::Instance();
    app.LoadQuitData();
    AppManager::SetSystemSound(app.systemSetting());
    if (HomeView* view = homeView.get()) view->SetAreaData(AreaStageModel::Instance().GetAreas());
    const bool isTodayFirst = !TimeUtil::IsSameDay(user.check_ut, now);
    // Fetched on every start, not just the day's first, because OnShowDailyBonus shows this list
    // again whenever the player asks for it.
    m_LoginBonuses = LoginBonusModel::Instance().GetTodayBonus(isTodayFirst);
    if (isTodayFirst) {
        engine::DebugLog("home: first start of the day, " + std::to_string(m_LoginBonuses.size()) + " login bonuses");
        try {
            // The bonuses, the presents and the login time belong in one group. If the login time
            // were kept without the rewards, the day would count as done with nothing received; if
            // the rewards were kept without it, the next start would grant them again. The save
            // follows only when the whole group went through.
            GrantAllOrNothing([&] {
                if (!m_LoginBonuses.empty())
                    LoginBonusModel::Instance().ObtainBonus(InventoryModel::Instance(), m_LoginBonuses);
                m_Presents = PresentModel::Instance().DistributePresent(InventoryModel::Instance());
                UserModel::Instance().ModifyLoginCheck(now);
            });
            DBModel::Instance().Save();
        } catch (const std::exception& e) {
            // Nothing was granted and nothing saved; the next start of the day tries again.
            ++m_HandlerErrors;
            engine::DebugLogError(std::string("home: the day's bonuses could not be granted: ") + e.what());
            // With both lists empty no popup announces rewards that were not granted: the branch
            // below goes to ShowFirstLoginBonus, which returns on the empty bonus list.
            m_LoginBonuses.clear();
            m_Presents.clear();
        }
        co_await engine::NextFrame{};

        // 3. The present popup, then the login bonus popup.
        if (!m_Presents.empty()) {
            engine::DebugLog("presents:" + std::to_string(m_Presents.size()));
            if (PresentPopup* popup = presentPopup.get()) {
                engine::Handle<HomePresenter> self = this;
                // The two popups are chained and not opened together: the login bonus popup waits
                // for the present popup's callback.
                popup->ShowPresents(homeView.get(), m_Presents, [self] {
                    if (self) self->ShowFirstLoginBonus();
                });
            }
        } else {
            ShowFirstLoginBonus();
        }
        co_await engine::NextFrame{};

        // 4. The view stays locked while a start-up popup holds it; the popup's close gives it
        // back. Without one the view is left usable.
        if (HomeView* view = homeView.get(); view && !view->IsLocked() && view->IsModalHeld()) view->Lock();
        // Presents are shown once and dropped here, while m_LoginBonuses stays filled for the
        // daily bonus popup.
        m_Presents.clear();
    }

    // 5. Every start.
    StaminaModel::Instance().SetServerInfo(app.StaminaRecoverCost(), app.StaminaRecover(), app.SecondPerStamina());
    engine::Handle<HomePresenter> self = this;
    // The subscription goes into the disposable list so that OnDestroy can stop it.
    m_DisposableList.push_back(engine::rx::Interval(static_cast<float>(ObserveIntervalTime)).Subscribe([self](int64_t) {
        if (self) self->OnRefreshTick();
    }));
    // Handed over before RefreshHomeDatas, which asks the view whether a next time bonus exists
    // before refreshing it.
    if (HomeView* view = homeView.get())
        view->SetTimeBonusInfo(TimeBonusModel::Instance().GetNextBonusInHome(),
                               AdModel::Instance().CanUseAd(DBTAdTime::AdType::DoubleDiamond, false, false));
    RefreshHomeDatas();
    if (app.IsExistSuspendGame())
        if (HomeView* view = homeView.get()) {
            const QuitSaveData quit = app.quitSaveData();
            view->SetSuspendPlay(AreaStageModel::Instance().GetMasterArea(quit.areaId), quit.stageNo);
        }
    // Size and offset are set first, so that the forced adjustment already works with the home
    // screen's values.
    if (IHomeCharacter* chara = player())
        if (FollowerCamera2D* cam = chara->followCamera()) {
            cam->orthographicSize(AppManager::WorldCameraViewSize());
            cam->offset(AppManager::WorldCameraNormalOffset());
            cam->ForceAdjust();
        }
    // A time scale left at zero or below would hold up everything that runs on scaled time. A
    // positive scale is left alone, even one other than 1.
    if (engine::Time::timeScale() <= 0.0f) engine::Time::SetTimeScale(1.0f);
    m_StartupDone = true;
    // Full progress is reported only now, after the view has its data and the camera its place.
    SetLoadProgress(1.0f);
    AppRes::Play(AppRes::BGM::Home, true);
}

// ---------------------------------------------------------------- refresh

void HomePresenter::RefreshHomeDatas() {
    HomeView* view = homeView.get();
    if (!view) return;
    const DBTUser user = UserModel::Instance().GetUser();
    view->SetUserInfo(user.coin, user.free_gem, StaminaModel::Instance().NowStaminaInfo());
    AdModel& ad = AdModel::Instance();
    // Here the two flags take the model's answer in either direction; OnRefreshTick only raises
    // them. The same values go to the view in the next call, so flags and view start out in
    // agreement.
    Box1CanUseShopAd = ad.CanUseAd(DBTAdTime::AdType::Box1, false, false);
    Box2CanUseShopAd = ad.CanUseAd(DBTAdTime::AdType::Box2, false, false);
    view->SetLootBox(LootBoxModel::Instance().GetLootBoxInfos(), user.free_gem, Box1CanUseShopAd, Box2CanUseShopAd);
    view->SetPurhaseItem(std::nullopt, false);
    if (view->ExistNextTimeBonus()) view->RefreshTimeBonus(ad.CanUseAd(DBTAdTime::AdType::DoubleDiamond, false, false));
    view->SetEquipInventory(EquipmentModel::Instance().GetEquipments(), CraftModel::Instance().IsExistCrafted());
    view->SetUnlockSkills(SkillModel::Instance().GetUnlockSkills(), user.coin, user.free_gem);
    RefreshQuests();
}

// Replaces the stored quest list and derives the badge from it, so questInfos() and the badge show
// the same state. One quest with a reward to collect is enough to light the badge; an empty list
// turns it off.
void HomePresenter::RefreshQuests() {
    m_QuestInfos = QuestModel::Instance().GetQuests();
    bool exist = false, daily = false, achievement = false;
    for (const QuestInfo& q : m_QuestInfos) {
        if (!q.CanGetReward()) continue;
        exist = true;
        if (q.m_quest.quest_kind == static_cast<int32_t>(DBMQuest::QuestKind::Daily)) daily = true;
        else if (q.m_quest.quest_kind == static_cast<int32_t>(DBMQuest::QuestKind::Achievement)) achievement = true;
        if (daily && achievement) break;
    }
    if (HomeView* view = homeView.get()) view->SetBadge(HomeView::Badge::Quest, exist);
}

void HomePresenter::OnRefreshTick() {
    // Counted before the view is tested, so the count goes up even in a scene without a view.
    ++m_RefreshTicks;
    HomeView* view = homeView.get();
    if (!view) return;
    view->SetStaminaInfo(StaminaModel::Instance().NowStaminaInfo());
    AdModel& ad = AdModel::Instance();
    // While at least one flag is down, each tick asks the ad model again; once both are up, only
    // the displayed times are refreshed. A flag rises only if the ad is available and the view
    // accepts the change. With Box1 up and Box2 down, for example, this branch keeps running until
    // Box2 is accepted too.
    if (!Box1CanUseShopAd || !Box2CanUseShopAd) {
        if (ad.CanUseAd(DBTAdTime::AdType::Box1, false, false) && view->SetLootBoxAdReady()) Box1CanUseShopAd = true;
        if (ad.CanUseAd(DBTAdTime::AdType::Box2, false, false) && view->SetLootBoxAdReady()) Box2CanUseShopAd = true;
    } else {
        view->RefreshLootBoxAdTimes();
    }
    view->RefreshCrafted(CraftModel::Instance().IsExistCrafted());
    if (view->ExistNextTimeBonus()) view->RefreshTimeBonus(ad.CanUseAd(DBTAdTime::AdType::DoubleDiamond, false, false));
}

// Only displays: the bonuses were granted during start-up, before this can run. An empty list, as
// on a failed grant, or a missing popup makes it return without opening anything.
void HomePresenter::ShowFirstLoginBonus() {
    LoginBonusPopup* popup = loginBonusPopup.get();
    if (m_LoginBonuses.empty() || !popup) return;
    engine::Handle<HomePresenter> self = this;
    popup->ShowTodayFirst(homeView.get(), m_LoginBonuses, [self] {
        if (self) self->RefreshHomeDatas();
    });
}

// Passes the language to each part that exists. The button caption does not use the argument but
// reads AppText's current language, so AppText has to be switched before this is called.
void HomePresenter::SetViewLanguage(int language) {
    if (HomeView* view = homeView.get()) view->OnChangeLanguage(language);
    if (ConfigPopup* p = configPopup.get()) p->OnChangeLanguage(language);
    if (LoginBonusPopup* p = loginBonusPopup.get()) p->OnChangeLanguage(language);
    if (PresentPopup* p = presentPopup.get()) p->OnChangeLanguage(language);
    if (HelpPopup* p = helpPopup.get()) p->OnChangeLanguage(language);
    if (ConfirmPopup* p = confirmPopup.get()) p->OnChangeLanguage(language);
    if (wiring) wiring->SetViewLanguage(language);
    if (engine::GameObject* button = btnCXX.get())
        if (auto* sound = button->GetComponent<UISoundButton>())
            if (engine::ui::Text* caption = sound->caption()) caption->SetText(AppText::GetStr(MoreGamesKey));
}

void HomePresenter::PlayerRemoteMove(HomeView::TabPage tabPage) {
    const int index = static_cast<int>(tabPage);
    // A page without an entry sends the character to x = 0. With three positions, index 2 reads
    // the last one and index 3 falls back to 0.
    const float x = index >= 0 && index < static_cast<int>(m_MovePositions.size()) ? m_MovePositions[index] : 0.0f;
    // False for the Shop and Equip pages, true for the others.
    const bool stopDirRight = !(tabPage == HomeView::TabPage::Shop || tabPage == HomeView::TabPage::Equip);
    if (IHomeCharacter* chara = player()) chara->SetRemoteMove(x, stopDirRight);
}

// ---------------------------------------------------------------- binding

void HomePresenter::SetupEvent() {
    engine::Handle<HomePresenter> self = this;
    m_DisposableList.push_back(ConfigModel::Instance().onChangeSystemSetting().Subscribe([self](const SystemSetting& s) {
        if (self) self->OnChangeSystemSetting(s);
    }));
    if (homeView) SetupEventHomeView();
    if (ConfigPopup* popup = configPopup.get()) {
        // The popup only writes the changed setting into ConfigModel. Sound and language are
        // applied by the subscription above, and storing is left to the callback that
        // OnSystemSetting passes along.
        popup->onChangeSetting = [](UIView*, SystemSetting setting) { ConfigModel::Instance().systemSetting(setting); };
        popup->onShowDeveloperPage = [](UIView*) { AppManager::ShowStoreDeveloperPage(); };
        popup->IsVisible(false);
    }
    if (HelpPopup* popup = helpPopup.get()) popup->onShowPrivacyPolicy = [](UIView*) { AppManager::ShowPrivacyPolicy(); };
}

void HomePresenter::SetupEventHomeView() {
    HomeView* view = homeView.get();
    engine::Handle<HomePresenter> self = this;
    // Wraps a handler so that it is skipped when the presenter is gone and runs under Guard
    // otherwise. The inner lambda may capture the arguments by reference because Guard calls it
    // before returning. The name is kept as a bare pointer, so it has to be a string literal or
    // something else that outlives the view's callbacks.
    auto guarded = [self](const char* name, auto fn) {
        return [self, name, fn](auto&&... args) {
            if (!self) return;
            self->Guard(name, [&] { fn(*self, args...); });
        };
    };
    view->onTabChanged = guarded("tab", [](HomePresenter& p, UIView*, HomeView::TabPage page) {
        engine::DebugLog("home: tab " + std::to_string(static_cast<int>(page)));
        p.PlayerRemoteMove(page);
    });
    view->onDrawLootBox = guarded("loot box", [](HomePresenter& p, int32_t box, int32_t item, int32_t type) {
        p.OnDrawLootBox(box, item, type);
    });
    view->onEquipment = guarded("equipment", [](HomePresenter& p, UIView*, DBTEquipment e) { p.OnEquipment(e); });
    view->onHeadEquipVisible = guarded("head equipment", [](HomePresenter& p, UIView*, bool v) { p.OnHeadEquipVisible(v); });
    view->onMergeEquip = [](UIView*) {};
    view->onCraftEquip = [](UIView*) {};
    view->onStartDaily = guarded("daily start", [](HomePresenter& p, UIView*, int32_t area) {
        p.OnStartExplore(area, AppDef::RunMode::Daily);
    });
    view->onStartSuffle = guarded("shuffle start", [](HomePresenter& p, UIView*, int32_t area) {
        p.OnStartExplore(area, AppDef::RunMode::Shuffle);
    });
    view->onShowAreaDrops = [](UIView*, AreaInfo) {};
    view->onResumeExplore = guarded("resume", [](HomePresenter& p, UIView*) { p.ResumeExplore(); });
    view->onDeletePlay = guarded("delete suspended run", [](HomePresenter& p, UIView*) { p.DeleteSuspendPlay(); });
    view->onAvatarSetting = guarded("avatar", [](HomePresenter& p, UIView*) { p.OnAvatarSetting(); });
    view->onUnlockSkill = [](int32_t) {};
    view->onAcquireSkill = [](int32_t, int32_t, std::function<void(const DBTSkill&, int64_t)>) {};
    view->onSystemSetting = guarded("settings", [](HomePresenter& p, UIView*) { p.OnSystemSetting(); });
    view->onShowHelp = guarded("help", [](HomePresenter& p, UIView*) { p.OnShowHelp(); });
    view->onShowPrivacy = [](UIView*) {};
    view->onShowQuest = [](UIView*) {};
    view->onShowDailyBonus = guarded("daily bonus", [](HomePresenter& p, UIView*) { p.OnShowDailyBonus(); });
    view->onShowTimeBonus = [](UIView*, TimeBonusInfo) {};
    view->onPurchase = [self](const std::string&) {
        if (self && self->homeView) {
            self->homeView->Lock();
            self->homeView->Unlock();
        }
    };
    view->onRestore = [self] {
        if (self && self->homeView) {
            self->homeView->Lock();
            self->homeView->Unlock();
        }
    };
    view->onShowHint = [](const std::string&, engine::Vector3) {};
}

// The rollback object is built before the handler runs, since it has to hold the state from before
// the action. The avatar record is remembered separately and written back by itself. An error
// thrown ahead of the handler's Save therefore leaves the saved data as it was, which is why a
// handler should finish its model changes before saving.
void HomePresenter::Guard(const char* name, const std::function<void()>& handler) {
    const RewardGrantRollback rollback;
    std::optional<DBTAvatar> avatar;
    try {
        avatar = AvatarModel::Instance().GetAvatar();
    } catch (const std::exception&) {
        // No avatar record to keep; the handler meets the same error and is undone below.
    }
    try {
        handler();
    } catch (const std::exception& e) {
        // The tables go back first, so the refresh further down draws the restored state and not
        // the half-done one.
        rollback.Restore();
        if (avatar) DBModel::Instance().dbTAvatarCache().Upsert(*avatar);
        ++m_HandlerErrors;
        engine::DebugLogError(std::string("home: the ") + name + " action failed and was undone: " + e.what());
        if (HomeView* view = homeView.get()) {
            // Unlocking comes before the refresh, so the view is usable even if the refresh
            // throws. That refresh reads the same models that may just have failed, hence its own
            // try block: a second error is logged and does not escape into the view's callback.
            view->Unlock();
            try {
                RefreshEquipViews();
                RefreshHomeDatas();
            } catch (const std::exception& again) {
                engine::DebugLogError(std::string("home: the view cannot be refreshed: ") + again.what());
            }
        }
    }
}

void HomePresenter::OnChangeSystemSetting(const SystemSetting& setting) {
    AppManager::SetSystemSound(setting);
    // The old language is read before AppText is switched, so that a mere sound change does not
    // set every text again. The switch itself has to come before SetViewLanguage, which already
    // reads texts in the new language.
    const AppRes::Language before = AppText::Instance().language();
    const AppRes::Language after = static_cast<AppRes::Language>(ConfigModel::Instance().systemSetting().AppLanguage());
    AppText::Instance().language(after);
    if (before != after) SetViewLanguage(static_cast<int>(after));
}

// ---------------------------------------------------------------- view events

void HomePresenter::OnDrawLootBox(int32_t boxId, int32_t itemId, int32_t drawType) {
    // The draw result is shown by the loot box popup; without it in the scene nothing is drawn.
    (void)boxId;
    (void)itemId;
    (void)drawType;
}

void HomePresenter::OnStartExplore(int32_t areaId, AppDef::RunMode runMode) {
    // The start-buff and stamina popups decide whether and how a run starts; without them in
    // the scene nothing starts.
    (void)areaId;
    (void)runMode;
}

void HomePresenter::StartExplore(const DBMArea& area, AppDef::RunMode runMode, AppDef::AdBuff buff) {
    // The run, the quest progress and the stamina cost are recorded and saved before the scene
    // switch is asked for, so the play scene starts from saved data. Tutorial areas do not count
    // towards quests.
    AppModel::Instance().StartArea(area.area_id, buff, runMode);
    if (HomeView* view = homeView.get()) view->Lock();
    if (!AreaStageModel::IsTutorialArea(area.area_id)) QuestModel::Instance().OnStartExplore();
    AreaStageModel::Instance().StartArea(area.area_id);
    StaminaModel::Instance().ConsumeStamina(area.stamina);
    DBModel::Instance().Save();
    // An undone switch gives the stamina back (saved again), so a run that never started costs
    // nothing.
    const int32_t stamina = area.stamina;
    // The failure callback can run after this method has returned, so it takes its own copy of the
    // stamina and no reference to the area. The weak pointer keeps the callback from holding the
    // wiring alive. With 20 stamina and a cost of 5, 15 is saved now, and an undone switch adds
    // the 5 back.
    std::weak_ptr<HomePresenterWiring> handlers = wiring;
    SwitchToPlay([stamina, handlers] {
        StaminaModel::Instance().RecoverStamina(stamina);
        DBModel::Instance().Save();
        // The start-buff gems of the run that did not start go back as well.
        if (auto w = handlers.lock()) w->OnRunNotStarted();
    });
}

void HomePresenter::ResumeExplore() {
    AppModel& app = AppModel::Instance();
    // Both tests come before the lock and the save, so a run that cannot be resumed, or whose area
    // has no master record, leaves the view as it was.
    if (!app.ResumeArea()) return;
    if (!AreaStageModel::Instance().GetMasterArea(app.quitSaveData().areaId)) return;
    if (HomeView* view = homeView.get()) view->Lock();
    QuestModel::Instance().OnStartExplore();
    DBModel::Instance().Save();
    // Resuming takes no stamina here, so there is nothing to give back: the empty function is
    // tested and skipped on failure.
    SwitchToPlay({});
}

void HomePresenter::SwitchToPlay(std::function<void()> undoOnFailure) {
    // The character is paused for the whole switch; only the failure path below releases it.
    if (IHomeCharacter* chara = player()) chara->IsPause(true);
    ++m_PlayRequests;
    engine::Handle<HomePresenter> self = this;
    auto onFailure = [self, undoOnFailure] {
        if (!self) return;
        ++self->m_PlayFailures;
        engine::DebugLog(std::string("home: the switch to ") + PlaySceneName + " was undone");
        // The undo changes models and saves, so it runs under Guard. An error in it is caught
        // there, and the character and the view are still released afterwards.
        self->Guard("undone run start", [&] {
            if (undoOnFailure) undoOnFailure();
        });
        if (IHomeCharacter* chara = self->player()) chara->IsPause(false);
        if (HomeView* view = self->homeView.get()) {
            view->Unlock();
            const DBTUser user = UserModel::Instance().GetUser();
            view->SetUserInfo(user.coin, user.free_gem, StaminaModel::Instance().NowStaminaInfo());
        }
    };
    // The failure path serves two cases: the loader calls it when a switch it accepted comes
    // undone, and it is called directly when Load refuses at once.
    if (!SceneLoader::Load<HomePlayPresenter>(PlaySceneName, onFailure)) onFailure();
}

void HomePresenter::DeleteSuspendPlay() {
    AppModel::Instance().ClearQuitData();
    // Mirrors the call at start-up: no area and stage 0 stand for no suspended run.
    if (HomeView* view = homeView.get()) view->SetSuspendPlay(std::nullopt, 0);
}

std::string HomePresenter::EquipmentName(const DBTEquipment& equipment) {
    const std::optional<DBMEquipment> master = EquipmentModel::Instance().GetMasterEquipment(equipment.equipment_id);
    // A piece without a master record or a name key gives an empty string, so the question is
    // still asked, just without a name in it.
    if (!master || !master->name_key) return std::string();
    return AppText::Instance().GetStr(*master->name_key);
}

void HomePresenter::OnEquipment(const DBTEquipment& equipment) {
    // The equipment popup of its own is not in this scene yet: the confirmation popup asks for
    // the one action that fits the piece (take it off when worn, else put it on).
    ConfirmPopup* popup = confirmPopup.get();
    HomeView* view = homeView.get();
    if (!popup || !view) return;
    // A slot above 0 marks a worn piece: slot 2 leads to Unset, slot 0 to Equip.
    const bool worn = equipment.slot > 0;
    const EquipAction action = worn ? EquipAction::Unset : EquipAction::Equip;
    const std::string message =
        AppRes::ToFormat(worn ? AppRes::Str::msg_confirm_unset : AppRes::Str::msg_confirm_equip, EquipmentName(equipment));
    engine::Handle<HomePresenter> self = this;
    // The answer comes after the Guard around OnEquipment has ended, so the callback needs a Guard
    // of its own and its own copy of the piece. Any answer but Ok becomes None, which changes no
    // equipment; the quests are refreshed either way.
    popup->ShowConfirm(view, message, [self, action, equipment](ConfirmPopup::DoneAction done) {
        if (!self) return;
        self->Guard("equipment", [&] {
            self->OnActionEquipment(done == ConfirmPopup::DoneAction::Ok ? action : EquipAction::None, equipment);
            self->RefreshQuests();
        });
    });
}

void HomePresenter::OnActionEquipment(EquipAction action, const DBTEquipment& equipment) {
    AvatarModel& avatar = AvatarModel::Instance();
    EquipmentModel& equipments = EquipmentModel::Instance();
    IHomeCharacter* chara = player();
    // May be null. The records are changed and saved all the same; only the change on the visible
    // character is left out.
    IPlayerAction* dressed = chara ? chara->avatarCharacter() : nullptr;
    switch (action) {
        case EquipAction::None:
            return;
        case EquipAction::Unset: {
            avatar.UnsetEquipment(static_cast<DBTEquipment::EquipSlot>(equipment.slot));
            equipments.UnsetEquipSlot(equipment.equipment_uid);
            DBModel::Instance().Save();
            if (dressed) avatar.UnsetPlayerEquipment(dressed, equipment);
            RefreshEquipViews();
            return;
        }
        case EquipAction::Equip: {
            // The model picks the slot where it can. None means the player has to choose one in
            // the view, and choosing None there ends the action without a change.
            const DBTEquipment::EquipSlot slot = avatar.GetEquipableSlot(equipment);
            if (slot != DBTEquipment::EquipSlot::None) {
                EquipToSlot(equipment, slot);
                return;
            }
            engine::Handle<HomePresenter> self = this;
            if (HomeView* view = homeView.get())
                view->SetEquipSlotSelect(equipment, [self, equipment](DBTEquipment::EquipSlot picked) {
                    if (!self || picked == DBTEquipment::EquipSlot::None) return;
                    // The slot is picked later, outside the Guard that started this action, so
                    // equipping is guarded again.
                    self->Guard("equipment slot", [&] { self->EquipToSlot(equipment, picked); });
                });
            return;
        }
    }
}

// Two records have to agree: the avatar holds the uid worn in each slot, and each piece holds the
// slot it is worn in. If Weapon1 holds uid 7 and uid 9 is put there, piece 7 loses its slot, the
// avatar's Weapon1 becomes 9 and piece 9 gets Weapon1. All this is saved before the character is
// dressed.
void HomePresenter::EquipToSlot(const DBTEquipment& equipment, DBTEquipment::EquipSlot slot) {
    AvatarModel& avatar = AvatarModel::Instance();
    EquipmentModel& equipments = EquipmentModel::Instance();
    // A piece already in the chosen slot goes back to the inventory.
    const DBTAvatar before = avatar.GetAvatar();
    int64_t previous = 0;
    switch (slot) {
        case DBTEquipment::EquipSlot::Weapon1: previous = before.weapon1_equip_uid; break;
        case DBTEquipment::EquipSlot::Weapon2: previous = before.weapon2_equip_uid; break;
        case DBTEquipment::EquipSlot::Head: previous = before.head_equip_uid; break;
        case DBTEquipment::EquipSlot::Body: previous = before.body_equip_uid; break;
        case DBTEquipment::EquipSlot::Accessory1: previous = before.ex1_equip_uid; break;
        case DBTEquipment::EquipSlot::Accessory2: previous = before.ex2_equip_uid; break;
        default: break;
    }
    // A uid of 0 means the slot was empty. The second test keeps a piece that is put into its own
    // slot from being taken off first.
    if (previous > 0 && previous != equipment.equipment_uid) equipments.UnsetEquipSlot(previous);
    avatar.SetEquipment(slot, equipment.equipment_uid);
    equipments.SetEquipSlot(equipment.equipment_uid, slot);
    DBModel::Instance().Save();
    if (IHomeCharacter* chara = player())
        if (IPlayerAction* dressed = chara->avatarCharacter()) avatar.SetPlayerEquipment(dressed, equipment, slot);
    RefreshEquipViews();
}

// The smaller refresh after a change of equipment: avatar, status and inventory, without the
// coins, loot boxes and skills of RefreshHomeDatas.
void HomePresenter::RefreshEquipViews() {
    HomeView* view = homeView.get();
    if (!view) return;
    view->SetAvatarEquip(AvatarModel::Instance().GetAvatar(), AvatarModel::Instance().GetPlayerStatus(1));
    view->SetEquipInventory(EquipmentModel::Instance().GetEquipments(), CraftModel::Instance().IsExistCrafted());
}

void HomePresenter::OnHeadEquipVisible(bool visible) {
    IHomeCharacter* chara = player();
    // Called even without a character, with null in its place, so that the choice still reaches
    // the model and is saved.
    AvatarModel::Instance().SetHeadEquipVisible(chara ? chara->avatarCharacter() : nullptr, visible);
    DBModel::Instance().Save();
}

void HomePresenter::OnAvatarSetting() {
    // The avatar popup is not in this scene yet: the view locked itself for it, so it is given
    // back at once.
    if (HomeView* view = homeView.get()) view->Unlock();
}

void HomePresenter::OnSystemSetting() {
    HomeView* view = homeView.get();
    ConfigPopup* popup = configPopup.get();
    if (!popup) {
        if (view) view->Unlock();
        return;
    }
    // The callback reads ConfigModel again and does not reuse the value the popup was opened with,
    // so it stores the changes made in the meantime.
    popup->ShowModal(view, ConfigModel::Instance().systemSetting(), [](UIView*) {
        AppModel::Instance().SaveSetting(ConfigModel::Instance().systemSetting());
    });
    if (Vadodadove::Instance()->IsUseKFQQ) popup->ShowKFQQ();
}

void HomePresenter::OnShowHelp() {
    if (HelpPopup* popup = helpPopup.get()) popup->ShowModal(homeView.get(), [](UIView*) {});
}

void HomePresenter::OnShowDailyBonus() {
    LoginBonusPopup* popup = loginBonusPopup.get();
    if (!popup || m_LoginBonuses.empty()) return;
    // Nothing is granted here, so the callback is empty and the view needs no refresh afterwards.
    popup->ShowBonuses(homeView.get(), m_LoginBonuses, [] {});
}
