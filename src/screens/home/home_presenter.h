#pragma once
// The presenter of the home scene. It binds the home view's and the popups' events, fills the view
// from the models, grants the day's login bonuses and due presents on the first start of a local
// day (and shows them), offers a suspended run, refreshes stamina, craft and advertisement state
// every 10 s and walks the home character to each tab page's place.
//
// Its handlers call the models and save the user database once their action is complete. A
// handler whose popup the scene does not hold does nothing (and gives the view back when the view
// had locked itself). A model error inside a handler is caught and logged: the user tables go
// back to how they were, nothing is saved and the view is usable again.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "datastore/dbm_area.h"
#include "engine/core/component_registry.h"
#include "engine/core/routine.h"
#include "engine/reactive/disposable.h"
#include "models/app_def.h"
#include "models/login_bonus_model.h"
#include "models/present_model.h"
#include "models/quest_model.h"
#include "screens/home/home_character.h"
#include "screens/home/home_view.h"
#include "screens/popups/settings/config_popup.h"
#include "screens/popups/settings/help_popup.h"
#include "screens/popups/rewards/login_bonus_popup.h"
#include "screens/popups/rewards/present_popup.h"
#include "shell/scene_presenter.h"
#include "shell/ui/confirm_popup.h"

class HomePresenterWiring;

class HomePresenter : public ScenePresenter<HomePresenter> {
public:
    static constexpr const char* SceneName = "Home";
    static constexpr const char* PlaySceneName = "Play";
    static constexpr int ObserveIntervalTime = 10;
    static constexpr float TimeAdShowDelay = 0.5f;
    // The text key of the "more games" button's caption.
    static constexpr const char* MoreGamesKey = "more_games";

    // Set by the scene.
    engine::Handle<HomeView> homeView;
    engine::Handle<ConfigPopup> configPopup;
    engine::Handle<LoginBonusPopup> loginBonusPopup;
    engine::Handle<PresentPopup> presentPopup;
    engine::Handle<HelpPopup> helpPopup;
    engine::Handle<ConfirmPopup> confirmPopup;
    // The object of the character standing on the home screen (it carries an IHomeCharacter).
    engine::Handle<engine::GameObject> m_Player;
    // The x position the character walks to for each tab page, indexed by HomeView::TabPage.
    std::vector<float> m_MovePositions;
    // The "more games" button (a UISoundButton's object); shown only when the publisher enables it.
    engine::Handle<engine::GameObject> btnCXX;

    // The popup handler sets (equipment, shop, guild) with the scene's popups; set by the scene,
    // bound once in Start().
    std::shared_ptr<HomePresenterWiring> wiring;

    bool Box1CanUseShopAd = false;
    bool Box2CanUseShopAd = false;

    static void DeclareFields(engine::FieldList& f);

    // The presenter's own start, before the scene's first frame.
    void Start() override;
    void OnStart() override;
    void OnDestroy() override;

    engine::Routine WaitForStartup();
    void RefreshHomeDatas();
    void RefreshQuests();
    void ShowFirstLoginBonus();
    void SetViewLanguage(int language);
    void PlayerRemoteMove(HomeView::TabPage tabPage);
    // Asks the publisher for its page of other games (the "more games" button).
    void CXXClick();
    // One refresh tick (every ObserveIntervalTime seconds while the scene lives).
    void OnRefreshTick();

    // View events.
    void OnDrawLootBox(int32_t boxId, int32_t itemId, int32_t drawType);
    void OnStartExplore(int32_t areaId, AppDef::RunMode runMode);
    void StartExplore(const DBMArea& area, AppDef::RunMode runMode, AppDef::AdBuff buff);
    void ResumeExplore();
    void DeleteSuspendPlay();
    // What the equipment popup decided for a piece: Equip 1, Unset 2 (None 0 does nothing).
    enum class EquipAction : int { None = 0, Equip = 1, Unset = 2 };
    void OnActionEquipment(EquipAction action, const DBTEquipment& equipment);
    void OnEquipment(const DBTEquipment& equipment);
    void OnHeadEquipVisible(bool visible);
    void OnSystemSetting();
    void OnAvatarSetting();
    void OnShowHelp();
    void OnShowDailyBonus();

    // The character found on m_Player; null when there is none.
    IHomeCharacter* player() const;
    const std::vector<LoginBonusInfo>& loginBonuses() const { return m_LoginBonuses; }
    const std::vector<QuestInfo>& questInfos() const { return m_QuestInfos; }
    // Whether the start-up routine has ended (for tests and benchmarks).
    bool IsStartupDone() const { return m_StartupDone; }
    int refreshTicks() const { return m_RefreshTicks; }
    // How many switches to the play scene were asked for and how many came back undone.
    int playRequests() const { return m_PlayRequests; }
    int playFailures() const { return m_PlayFailures; }
    // How many handler errors were caught (each is logged).
    int handlerErrors() const { return m_HandlerErrors; }

private:
    friend class HomePresenterWiring;
    void SetupEvent();
    void SetupEventHomeView();
    void OnChangeSystemSetting(const SystemSetting& setting);
    void SwitchToPlay(std::function<void()> undoOnFailure);
    void RefreshEquipViews();
    void EquipToSlot(const DBTEquipment& equipment, DBTEquipment::EquipSlot slot);
    // Runs a handler; a model error is logged, the user tables and the avatar go back to how
    // they were, nothing is saved and the view is unlocked.
    void Guard(const char* name, const std::function<void()>& handler);
    static std::string EquipmentName(const DBTEquipment& equipment);

    std::vector<LoginBonusInfo> m_LoginBonuses;
    std::vector<PresentInfo> m_Presents;
    std::vector<QuestInfo> m_QuestInfos;
    std::vector<engine::rx::Disposable> m_DisposableList;
    bool m_StartupDone = false;
    int m_RefreshTicks = 0;
    int m_PlayRequests = 0;
    int m_PlayFailures = 0;
    int m_HandlerErrors = 0;
};
