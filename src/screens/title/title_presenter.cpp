/*
 * Runs the title from process set-up to the request for the home scene. Start wires the views,
 * locks the title view and starts WaitForServerSetting; the end of the splash then leads through
 * ShowTermsOfUsePopup and the tracking check to WaitForStartup, which loads the data and unlocks
 * the view. A touch comes back as OnStartApp, which asks the scene loader for home.
 * IsValidServerSetting is the flag by which one routine waits for the other.
 */
#include "screens/title/title_presenter.h"

#include <exception>

#include "datastore/db_model.h"
#include "engine/debug_log.h"
#include "models/ad_model.h"
#include "models/app_model.h"
#include "models/user_model.h"
#include "services/api_manager.h"
#include "services/vadodadove.h"
#include "shell/app_manager.h"
#include "shell/app_res.h"
#include "shell/app_text.h"
#include "shell/app_time.h"
#include "shell/time_util.h"

#if __has_include("screens/home/home_presenter.h")
#include "screens/home/home_presenter.h"
using TitleHomePresenter = HomePresenter;
#else
// Until the home screen is part of the game, the switch names a presenter type that no scene
// holds; the "Home" scene does not exist either, so the loader undoes the switch at once.
class TitleHomePresenter : public ScenePresenter<TitleHomePresenter> {
public:
    void OnStart() override {}
};
#endif

void TitlePresenter::DeclareFields(engine::FieldList& f) {
    f.Add("titleView", &TitlePresenter::titleView);
    f.Add("termsOfUsePopup", &TitlePresenter::termsOfUsePopup);
    f.Add("versionupPopup", &TitlePresenter::versionupPopup);
    f.Add("privacyPolicyPopup", &TitlePresenter::privacyPolicyPopup);
}

int TitlePresenter::ConfigLanguage() {
    const int language = AppModel::Instance().systemSetting().language;
    // The record counts languages from 1, with 0 for none, while the value returned counts from 0:
    // a stored 1 gives 0, and a stored Count gives Count - 1. Only a number above Count is logged;
    // zero and below go quietly to the device language.
    if (language > 0 && language <= static_cast<int>(AppRes::Language::Count)) return language - 1;
    if (language > 0) engine::DebugLog("title: the settings record names no language (" + std::to_string(language) + ")");
    return static_cast<int>(AppText::DeviceLanguage());
}

void TitlePresenter::Start() {
    Vadodadove::Instance()->InitVadodadove();
    AppManager::Instance()->SetScreenResolution();
    AppManager::Instance()->SetFrameRate(AppManager::FPSOutGame);

    if (IsStartStandAlone()) {
        AppRes::InitAudio();
        AppModel& app = AppModel::Instance();
        // The settings must be in place before the lines below, which read the volumes and the
        // language from them; InitConfig fills in when nothing could be loaded.
        if (!app.LoadConfig()) app.InitConfig();
        APIManager::Instance()->SetEncryptKey(AppModel::NetEncryptKey());
        AppManager::SetSystemSound(app.systemSetting());
        AppText::Instance().language(static_cast<AppRes::Language>(ConfigLanguage()));
    }

    if (termsOfUsePopup) termsOfUsePopup->IsVisible(false);
    if (versionupPopup) versionupPopup->IsVisible(false);
    if (privacyPolicyPopup) privacyPolicyPopup->IsVisible(false);

    engine::Handle<TitlePresenter> self = this;
    if (TitleView* view = titleView.get()) {
        view->onStartApp = [self](UIView* v) {
            if (self) self->OnStartApp(v);
        };
        view->onCompleteSplash = [self](UIView* v) {
            if (self) self->OnCompleteSplash(v);
        };
    }
    if (TermsOfUsePopup* popup = termsOfUsePopup.get()) {
        popup->onShowPrivacyPolicy = [](UIView*) { AppManager::ShowPrivacyPolicy(); };
        popup->onShowTermsOfUse = [](UIView*) { AppManager::ShowTermsOfUse(); };
    }
    if (PrivacyPolicyPopup* popup = privacyPolicyPopup.get()) {
        popup->onClickPrivacyPolicy = [](UIView*) { AppManager::ShowPrivacyPolicy(); };
        popup->onSelectOptoutHalder = [](UIView*) {};
    }

    if (TitleView* view = titleView.get()) {
        view->IsVisible(true);
        // Locked until WaitForStartup ends, so that a touch during the splash or the loading
        // cannot ask for home before the player's data is there.
        view->Lock();
    }
    // Cleared before the routine starts: the routine sets it to true, and clearing it afterwards
    // could leave ShowTermsOfUsePopup waiting for ever.
    IsValidServerSetting = false;
    StartRoutine(WaitForServerSetting());
    engine::DebugLog("check server_____");
}

void TitlePresenter::OnStart() { SetViewLanguage(static_cast<int>(AppText::Instance().language())); }

void TitlePresenter::SetViewLanguage(int language) {
    if (TitleView* view = titleView.get()) view->OnChangeLanguage(language);
    if (TermsOfUsePopup* popup = termsOfUsePopup.get()) popup->OnChangeLanguage(language);
    if (VersionupPopup* popup = versionupPopup.get()) popup->OnChangeLanguage(language);
}

engine::Routine TitlePresenter::WaitForServerSetting() {
    // The device clock stands in for the server's, so the application clock keeps no offset.
    const int64_t nowMs = TimeUtil::UnixTimeMs();
    // Rounds to the nearest second, halves away from zero: 1499 ms gives 1 and 1500 gives 2.
    // Integer division cuts towards zero, so a negative time is negated first, and -1500 gives -2.
    const int64_t nowSec = nowMs >= 0 ? (nowMs + 500) / 1000 : -((-nowMs + 500) / 1000);
    AppTime::Instance().CalcServerTime(nowSec);
    AppModel::Instance().SetServerSetting(AppModel::BuiltInServerSetting());
    IsValidServerSetting = true;
    co_await engine::NextFrame{};
}

// Keeps the loading animation up until the server settings are valid, then runs onFinish. When the
// flag is already set, the loop is passed over and onFinish follows without waiting a frame.
engine::Routine TitlePresenter::ShowTermsOfUsePopup(std::function<void()> onFinish) {
    if (TitleView* view = titleView.get()) view->ShowLoadAnimation();
    while (!IsValidServerSetting) co_await engine::NextFrame{};
    if (TitleView* view = titleView.get()) view->HideLoadAnimation();
    if (onFinish) onFinish();
}

void TitlePresenter::ShowPrivacyPolicy(int /*attStatus*/, std::function<void()> onFinish) {
    if (onFinish) onFinish();
}

void TitlePresenter::OnCompleteSplash(UIView*) {
    engine::Handle<TitlePresenter> self = this;
    StartRoutine(ShowTermsOfUsePopup([self] {
        // The status is not used here; WaitForStartup asks NativeATT for it once the data is
        // loaded.
        AdModel::CheckATT([self](int /*status*/) {
            if (self) self->StartRoutine(self->WaitForStartup());
        });
    }));
}

engine::Routine TitlePresenter::WaitForStartup() {
    DBModel& db = DBModel::Instance();
    UserModel& userModel = UserModel::Instance();

    // The master tables, two per frame. A table that cannot be read ends the start-up here:
    // the title stays locked and says so instead of waiting silently for ever.
    bool mastersRead = true;
    try {
        // The failed table's resource name comes back through this pointer, which is how the catch
        // block can name it.
        co_await db.WaitForMasterLoading(&m_FailedResource);
    } catch (const std::exception& e) {
        mastersRead = false;
        engine::DebugLog("title: cannot read the master table " + m_FailedResource + ": " + e.what());
        if (TitleView* view = titleView.get()) view->ShowLoadError(AppRes::Str::msg_load_error);
    }
    if (!mastersRead) co_return;

    // When no player data is loaded, StartupDB sets up a fresh set, which is saved at once so that
    // the next start can find it.
    if (!db.Load(false)) {
        AppModel::Instance().StartupDB();
        if (db.Save()) {
            engine::DebugLog("Save local db");
        } else {
            OnSaveFailed();
        }
    }
    engine::DebugLog("db loaded_____");
    // Needs the loaded or fresh user, so it comes after the database step. The recovered
    // identifier is saved at once, or the next start would have to recover it again.
    if (userModel.GetUser().IsNeedIdCheck()) {
        userModel.RecoveryIdentifer();
        if (!db.Save()) OnSaveFailed();
    }
    engine::DebugLog("check user_____");
    engine::DebugLog("start ad check____");

    AppModel& app = AppModel::Instance();
    // Only a denied status changes the stored choices; any other leaves them as they were. The
    // flags are cleared before SetOptIn, which would otherwise pass on the old choice.
    if (NativeATT::GetTrackingAuthorizationStatus() == static_cast<int>(NativeATT::Status::Denied)) {
        app.IsAdTracking(false);
        app.IsAnalyticsTracking(false);
    }
    AdModel::SetOptIn(app.IsAdTracking());
    AdModel::Instance();

    SetLoadProgress(1.0f);
    if (TitleView* view = titleView.get()) {
        view->Unlock();
        if (TitleScreenPanel* panel = view->pnlTitleScreen.get()) panel->PlayReadyAnimation();
    }
}

void TitlePresenter::OnSaveFailed() {
    // The save logged the file and the reason; the player goes on, told that the
    // progress will not be kept.
    m_SaveFailed = true;
    engine::DebugLogError("title: progress cannot be saved; the player is told on screen");
    if (TitleView* view = titleView.get()) view->ShowSaveError();
}

void TitlePresenter::OnStartApp(UIView*) {
    if (TitleView* view = titleView.get()) view->Lock();
    ++m_HomeRequests;
    engine::Handle<TitlePresenter> self = this;
    SceneLoader::Load<TitleHomePresenter>(HomeSceneName, [self] {
        if (self) self->OnFailedHomeLoad();
    });
}

void TitlePresenter::OnFailedHomeLoad() {
    // The switch was undone: give the player the touch back.
    engine::DebugLog("title: the switch to " + std::string(HomeSceneName) + " was undone");
    if (TitleView* view = titleView.get()) {
        view->Unlock();
        // The flashes left the text at alpha 0, so the ready animation has to start again to make
        // it visible.
        view->PlayReadyAnimation();
    }
}

ENGINE_REGISTER_COMPONENT(TitlePresenter);
