#pragma once
// A headless title scene on the virtual clock (1/60 s per frame): a scratch data directory with
// the game's real keys and master tables, fresh models and text store, tweens driven by the
// frame, English as the device language, and helpers to tap the screen and read the title's
// state.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "datastore/data_platform.h"
#include "datastore/db_model.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/screen.h"
#include "engine/storage/stored_settings.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_system.h"
#include "models/ad_model.h"
#include "models/app_model.h"
#include "models/avatar_model.h"
#include "models/config_model.h"
#include "models/equipment_model.h"
#include "models/inventory_model.h"
#include "models/item_model.h"
#include "models/stamina_model.h"
#include "models/user_model.h"
#include "screens/title/title_presenter.h"
#include "screens/title/title_scene.h"
#include "shell/app_text.h"
#include "shell/app_time.h"
#include "shell/ui/ui_setup.h"

namespace titletest {

namespace fs = std::filesystem;

inline void ResetSingletons() {
    AppModel::ResetInstanceForTests();
    ConfigModel::ResetInstanceForTests();
    ItemModel::ResetInstanceForTests();
    UserModel::ResetInstanceForTests();
    StaminaModel::ResetInstanceForTests();
    EquipmentModel::ResetInstanceForTests();
    AvatarModel::ResetInstanceForTests();
    InventoryModel::ResetInstanceForTests();
    AdModel::ResetInstanceForTests();
    DBModel::ResetInstanceForTests();
    AppText::ResetInstanceForTests();
    AppTime::ResetInstanceForTests();
}

class TitleFixture : public ::testing::Test {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "title-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        m_Dir = tmpl;
        AppModel::SetDataDirectory(m_Dir.string());
        AppModel::SetKeyOverrides(std::nullopt, std::nullopt);
        engine::StoredSettings::SetSharedPath((m_Dir / "settings.json").string());
        AppText::SetDeviceLanguageTag([] { return std::string("en"); });
        ResetSingletons();
        engine::Screen::SetSize(640, 1136);
        engine::ui::RegisterComponents();
        RegisterUIWidgets();
        engine::ui::UISystem::SetScreenSize(640, 1136);
        engine.hooks().tweens.Add([] {
            engine::TweenManager::Instance().Update(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
        });
        TitleScene::RegisterScene();
    }

    void TearDown() override {
        engine.Reset();
        engine::TweenManager::Instance().KillAll(false);
        NativeATT::SetStatusSource({});
        DataPlatform::Reset();
        ResetSingletons();
        AppText::SetDeviceLanguageTag({});
        std::error_code ec;
        fs::remove_all(m_Dir, ec);
    }

    // Loads the title scene and runs its first frame.
    void Boot() {
        auto op = engine::SceneManager::LoadSceneAdditiveAsync(TitleScene::SceneName);
        engine.Frame();
        ASSERT_TRUE(op->isDone() && !op->failed()) << op->error();
        engine::SceneManager::SetActiveScene(op->scene());
    }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Frame();
    }
    // Runs frames until `seconds` of the virtual clock have passed since the first frame.
    void RunUntil(double seconds) {
        while (engine::Time::unscaledTime() + 1e-9 < seconds) engine.Frame();
    }
    // Runs frames until the presenter reports its start-up done (at most `limit` seconds more).
    bool RunUntilReady(double limit = 10) {
        const double end = engine::Time::unscaledTime() + limit;
        while (engine::Time::unscaledTime() < end) {
            if (TitlePresenter::ExistInstance() && TitlePresenter::Instance()->LoadProgress() >= 1.0f) return true;
            engine.Frame();
        }
        return false;
    }

    // One finger down and up at the screen's centre (the event system sees each a frame later).
    void Tap() {
        engine::Input::InjectTouch(320, 568, engine::TouchPhase::Began, 0);
        Frames(2);
        engine::Input::InjectTouch(320, 568, engine::TouchPhase::Ended, 0);
        Frames(2);
    }

    static TitlePresenter& presenter() { return *TitlePresenter::Instance(); }
    static TitleView& view() { return *presenter().titleView; }
    static TitleScreenPanel& panel() { return *view().pnlTitleScreen; }
    static engine::ui::Text& touchText() { return *panel().txtTouchScreen; }
    static bool TouchTextShown() { return touchText().gameObject()->activeInHierarchy(); }
    static float TouchTextAlpha() { return touchText().color().a; }
    static bool SplashShown() { return view().pnlLogoSplash->gameObject()->activeInHierarchy(); }

    // Writes the settings record as a boot would find it.
    static void StoreSettings(int language, bool adTracking = true, bool analyticsTracking = true) {
        AppModel& app = AppModel::Instance();
        app.InitConfig();
        SystemSetting setting = app.systemSetting();
        setting.language = language;
        app.IsAdTracking(adTracking);
        app.IsAnalyticsTracking(analyticsTracking);
        app.SaveSetting(setting);
        ASSERT_TRUE(app.SaveConfig());
        AppModel::ResetInstanceForTests();
    }

    std::string SavePath() const { return (m_Dir / DBModel::LocalDBName).string(); }
    const fs::path& dir() const { return m_Dir; }

    engine::Engine engine{std::make_unique<engine::VirtualClock>(kFrame)};

private:
    fs::path m_Dir;
};

}  // namespace titletest
