/*
 * Assembles the play scene in code and hands its parts to the presenter. Build makes the stage
 * first, then the player, the canvas and finally the presenter, because later parts take pointers
 * to earlier ones. Templates that must carry a certain component go through Require, so a wrong
 * one stops the build instead of leaving a null reference behind.
 */
#include "play/scene/play_scene.h"
#include "shell/scene_layout.h"

#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/scene_render/camera_component.h"
#include "engine/ui/event_system.h"
#include "play/combat/play_effector.h"
#include "play/play_presenter.h"
#include "play/player_action.h"
#include "play/scene/minimap.h"
#include "play/scene/play_confirm_popups.h"
#include "play/scene/play_view.h"
#include "play/scene/result_popup.h"
#include "play/scene/skill_popup.h"
#include "screens/popups/settings/config_popup.h"
#include "screens/popups/settings/help_popup.h"
#include "screens/shop/time_bonus_popup.h"
#include "shell/app_manager.h"
#include "shell/camera_manager.h"
#include "shell/fade_view.h"
#include "shell/follower_camera_2d.h"
#include "shell/ui/confirm_popup.h"
#include "stage/play_stage.h"
#include "stage/stage_gate.h"
#include "stage/stage_reward_drop.h"

namespace {

using scene_layout::Require;

// Instantiates a popup layout under the given parent and returns its component; the layout path is
// also the name passed to Require.
template <class T>
T* Popup(const char* layout, engine::Transform* parent) {
    return Require<T>(engine::Instantiate(layout, parent), layout);
}

}  // namespace

// The returned presenter can be dropped in the lambda, as it lives on its own object in the scene.
void PlayScene::RegisterScene() {
    engine::SceneManager::RegisterScene(SceneName, [](engine::Scene&) { Build(); });
}

PlayPresenter* PlayScene::Build() {
    engine::GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
    engine::CameraComponent* camera = CameraManager::WorldCamera();

    // The stage with its gates, drops and effect pools.
    engine::GameObject* stageRoot = engine::GameObject::Create("PlayStage");
    auto* stage = stageRoot->AddComponent<PlayStage>();
    // The offset object and both gates are children of the stage root, so they move with it.
    stage->offset = engine::GameObject::Create("offset", stageRoot->transform());
    stage->enterGate = Require<StageEnterGate>(engine::Instantiate("Prefabs/Stages/Common/EnterGate", stageRoot->transform()),
                                               "EnterGate");
    stage->exitGate = Require<StageExitGate>(engine::Instantiate("Prefabs/Stages/Common/ExitGate", stageRoot->transform()),
                                             "ExitGate");
    auto* drops = stageRoot->AddComponent<StageRewardDrop>();
    // The effector receives the paths of effect templates, not instances; nothing is instantiated
    // from them here.
    auto* effector = engine::GameObject::Create("PlayEffector", stageRoot->transform())->AddComponent<PlayEffector>();
    effector->m_HitEffectBase = "Prefabs/Effects/HitEffect";
    effector->m_DyingEffectBase = "Prefabs/Effects/DyingEffect";
    effector->m_DamgeEffectBase = "Prefabs/Effects/DamageEffect";
    effector->m_BossDyingEffectBase = "Prefabs/Effects/BossDyingEffect";
    stage->m_PlayEffector = effector;

    // The player with its follow camera.
    PlayerAction* player = Require<PlayerAction>(engine::Instantiate(PlayerTemplate, nullptr), PlayerTemplate);
    // Set only now because the drops belong to the stage, which is built before the player.
    drops->m_Player = player;
    // The world camera follows the player; the presenter frames it at every stage start.
    FollowerCamera2D* follow = player->followerCamera3D();
    // A player without its own follow camera gets one here, and the player is given the reference
    // too, so that both sides use the same component.
    if (!follow) {
        follow = player->gameObject()->AddComponent<FollowerCamera2D>();
        player->m_followerCamera2D = follow;
    }
    follow->m_TargetCamera = camera;

    // The display and the popups over it.
    engine::GameObject* canvas = engine::Instantiate(ViewLayout);
    PlayView* view = Require<PlayView>(canvas, ViewLayout);
    // No touch until the presenter has set up the first stage: a tap on the pause button while
    // the scene still loads would stop a run that has not begun.
    view->Lock();
    engine::Transform* parent = canvas->transform();

    auto* presenter = engine::GameObject::Create("PlayPresenter")->AddComponent<PlayPresenter>();
    presenter->m_Player = player;
    presenter->playStage = stage;
    presenter->playView = view;
    // The map does not go through Require, so a layout without one does not stop the build here.
    presenter->minimap = canvas->GetComponentInChildren<Minimap>(true);
    presenter->playEffector = effector;
    presenter->configPopup = Popup<ConfigPopup>(ConfigLayout, parent);
    presenter->helpPopup = Popup<HelpPopup>(HelpLayout, parent);
    presenter->timeBonusPopup = Popup<TimeBonusPopup>(TimeBonusLayout, parent);
    presenter->skillPopup = Popup<SkillPopup>(SkillLayout, parent);
    presenter->tutorialConfirmPopup = Popup<TutorialConfirmPopup>(TutorialLayout, parent);
    presenter->retireConfirmPopup = Popup<RetireConfirmPopup>(RetireLayout, parent);
    presenter->resultPopup = Popup<ResultPopup>(ResultLayout, parent);
    presenter->continuePopup = Popup<ContinuePopup>(ContinueLayout, parent);
    presenter->confirmPopup = Popup<ConfirmPopup>(ConfirmLayout, parent);
    // Created after the popups under the same canvas. The component is added first, then the
    // object is switched off and stays so until something activates it.
    engine::GameObject* fade = engine::GameObject::Create("FadeView", parent);
    presenter->fadeView = fade->AddComponent<FadeView>();
    fade->SetActive(false);
    return presenter;
}
