#pragma once
// A headless home scene on the virtual clock (1/60 s per frame): a scratch data directory with
// the game's real keys and master tables, fresh models and text store, tweens and the reactive
// scheduler driven by the frame, English as the device language, UTC as the time zone and a
// wall clock the test sets. The scene is started alone (no title before it), as `--scene Home`
// does, and helpers tap its widgets by object.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "datastore/data_platform.h"
#include "datastore/db_model.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/screen.h"
#include "engine/reactive/main_thread_scheduler.h"
#include "engine/scene_render/camera_component.h"
#include "engine/storage/stored_settings.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_system.h"
#include "models/ad_model.h"
#include "models/app_model.h"
#include "models/area_stage_model.h"
#include "models/avatar_model.h"
#include "models/config_model.h"
#include "models/craft_model.h"
#include "models/equipment_model.h"
#include "models/inventory_model.h"
#include "models/item_model.h"
#include "models/login_bonus_model.h"
#include "models/loot_box_model.h"
#include "models/present_model.h"
#include "models/quest_model.h"
#include "models/skill_model.h"
#include "models/stamina_model.h"
#include "models/time_bonus_model.h"
#include "models/user_model.h"
#include "screens/home/home_presenter.h"
#include "screens/home/home_scene.h"
#include "screens/home/home_player_character.h"
#include "play/player_action.h"
#include "shell/app_text.h"
#include "shell/app_time.h"
#include "shell/follower_camera_2d.h"
#include "shell/scene_loader.h"
#include "shell/time_util.h"
#include "shell/ui/ui_setup.h"

namespace hometest {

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
    AreaStageModel::ResetInstanceForTests();
    CraftModel::ResetInstanceForTests();
    LoginBonusModel::ResetInstanceForTests();
    LootBoxModel::ResetInstanceForTests();
    PresentModel::ResetInstanceForTests();
    QuestModel::ResetInstanceForTests();
    SkillModel::ResetInstanceForTests();
    TimeBonusModel::ResetInstanceForTests();
    DBModel::ResetInstanceForTests();
    AppText::ResetInstanceForTests();
    AppTime::ResetInstanceForTests();
}

// An avatar renderer that takes every part it is given.
class RecordingAvatar : public IAvatarMaterial {
public:
    struct Part : AvatarParts {
        AvatarPartType type;
        explicit Part(AvatarPartType t) : type(t) {}
        AvatarPartType partType() const override { return type; }
    };
    int partsSet = 0;
    std::shared_ptr<AvatarParts> HeadLoadFromAsset(int32_t) override { return std::make_shared<Part>(AvatarPartType::Head); }
    std::shared_ptr<AvatarParts> HeadExtLoadFromAsset(const std::string&) override {
        return std::make_shared<Part>(AvatarPartType::HeadExt);
    }
    std::shared_ptr<AvatarParts> BodyLoadFromAsset(const std::string&) override { return std::make_shared<Part>(AvatarPartType::Body); }
    std::shared_ptr<AvatarParts> CloakLoadFromAsset(const std::string&) override {
        return std::make_shared<Part>(AvatarPartType::Cloak);
    }
    std::shared_ptr<AvatarParts> MufflerLoadFromAsset(const std::string&) override {
        return std::make_shared<Part>(AvatarPartType::Muffler);
    }
    void SetAvatarPart(std::shared_ptr<AvatarParts>) override { ++partsSet; }
    DataColor colorHair() const override { return {}; }
    void colorHair(const DataColor&) override {}
    DataColor colorSkinLight() const override { return {}; }
    void colorSkinLight(const DataColor&) override {}
    DataColor colorSkinDark() const override { return {}; }
    void colorSkinDark(const DataColor&) override {}
    DataColor colorEye() const override { return {}; }
    void colorEye(const DataColor&) override {}
};

// A character that records what the home screen asks of it (walks, pauses, weapons, parts).
class RecordingCharacter : public engine::Component, public IHomeCharacter, public IPlayerAction {
public:
    struct Move {
        float x;
        bool right;
    };
    std::vector<Move> moves;
    std::vector<std::string> weaponCalls;
    bool paused = false;

    void SetRemoteMove(float x, bool right) override { moves.push_back({x, right}); }
    bool IsPause() const override { return paused; }
    void IsPause(bool p) override { paused = p; }
    IPlayerAction* avatarCharacter() override { return this; }
    FollowerCamera2D* followCamera() override { return nullptr; }
    RecordingAvatar avatar;
    IAvatarMaterial* charaAvatar() override { return &avatar; }
    void SetWeaponFromAsset(const std::string& asset, DBTEquipment::EquipSlot slot) override {
        weaponCalls.push_back("set " + asset + " " + std::to_string(static_cast<int>(slot)));
    }
    void UnsetWeapon(DBTEquipment::EquipSlot slot) override {
        weaponCalls.push_back("unset " + std::to_string(static_cast<int>(slot)));
    }
};

class HomeFixture : public ::testing::Test {
public:
    static constexpr double kFrame = 1.0 / 60.0;
    // 2026-06-01 10:00:00 UTC.
    static constexpr int64_t kMorning = 1780308000;
    static inline int64_t s_Now = kMorning;

    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "home-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        m_Dir = tmpl;
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        s_Now = kMorning;
        TimeUtil::SetClock([] { return s_Now * 1000; });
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
            engine::rx::MainThreadScheduler::Instance().Update(engine::Time::deltaTime());
        });
        HomeScene::RegisterScene();
    }

    void TearDown() override {
        engine.Reset();
        engine::TweenManager::Instance().KillAll(false);
        DataPlatform::Reset();
        ResetSingletons();
        TimeUtil::SetClock({});
        AppText::SetDeviceLanguageTag({});
        // The folder goes; the shared store must not go on writing into it.
        engine::StoredSettings::SetSharedPath("");
        std::error_code ec;
        fs::remove_all(m_Dir, ec);
    }

    // Loads the home scene alone and runs frames until its start-up is done and the first tab
    // fade has ended (the view is then usable unless a start-up popup is open).
    // `afterBuild` runs once the scene is built, before the presenter's start-up.
    void Boot(const std::function<void()>& afterBuild = {}) {
        auto op = engine::SceneManager::LoadSceneAdditiveAsync(HomeScene::SceneName);
        engine.Frame();
        ASSERT_TRUE(op->isDone() && !op->failed()) << op->error();
        engine::SceneManager::SetActiveScene(op->scene());
        if (afterBuild) afterBuild();
        for (int i = 0; i < 600 && !(HomePresenter::ExistInstance() && presenter().IsStartupDone()); ++i) engine.Frame();
        ASSERT_TRUE(presenter().IsStartupDone());
        Seconds(0.5);
    }

    // Writes a first-run player's save as an earlier start would have left it: the day's check
    // stamped at `checkUt` (0: never), then forgets every model so the scene reads the file.
    void PrepareSave(int64_t checkUt) {
        DBModel::Instance().StepMasterLoadingToEnd();
        AppModel::Instance().StartupDB();
        UserModel::Instance().ModifyLoginCheck(checkUt);
        ASSERT_TRUE(DBModel::Instance().Save());
        ResetSingletons();
    }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Frame();
    }
    void Seconds(double s) { Frames(static_cast<int>(std::ceil(s / kFrame - 1e-6))); }

    // The centre of an interface object in screen pixels (y from the top).
    static engine::Vector2 ScreenCentre(engine::GameObject* g) {
        auto* rt = g->GetComponent<engine::ui::RectTransform>();
        engine::ui::UISystem::UpdateLayout();
        return rt->rootCanvas()->CanvasToScreen(rt->canvasRect().center());
    }
    // A touch down and up on an object, then time for its blink and its reaction.
    void TapObject(engine::Component* c, double settle = 0.6) {
        ASSERT_NE(c, nullptr);
        const engine::Vector2 p = ScreenCentre(c->gameObject());
        engine::Input::InjectTouch(p.x, p.y, engine::TouchPhase::Began, 0);
        Frames(2);
        engine::Input::InjectTouch(p.x, p.y, engine::TouchPhase::Ended, 0);
        Frames(2);
        Seconds(settle);
    }
    void TapTab(HomeView::TabPage page) {
        HomeTabButton* tabs[] = {view().btnShop.get(), view().btnEquipment.get(), view().btnGuild.get(),
                                 view().btnSkill.get(), view().btnSystem.get()};
        TapObject(tabs[static_cast<int>(page)]);
    }

    static HomePresenter& presenter() { return *HomePresenter::Instance(); }
    static HomeView& view() { return *presenter().homeView; }
    static bool Shown(engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
    static float CameraSize() { return FollowerCamera2D::Instance()->orthographicSize(); }

    // Puts a recording character in place of the scene's own.
    RecordingCharacter* UseRecordingCharacter() {
        auto* chara = engine::GameObject::Create("RecordingCharacter")->AddComponent<RecordingCharacter>();
        presenter().m_Player = chara->gameObject();
        return chara;
    }

    std::string SavePath() const { return (m_Dir / DBModel::LocalDBName).string(); }
    fs::file_time_type SaveTime() const { return fs::last_write_time(SavePath()); }
    const fs::path& dir() const { return m_Dir; }

    engine::Engine engine{std::make_unique<engine::VirtualClock>(kFrame)};

private:
    fs::path m_Dir;
};

}  // namespace hometest
