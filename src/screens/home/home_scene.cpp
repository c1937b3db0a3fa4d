#include "screens/home/home_scene.h"

#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/scene_render/camera_component.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "screens/home/home_presenter.h"
#include "screens/home/home_character.h"
#include "shell/app_manager.h"
#include "shell/camera_manager.h"
#include "shell/follower_camera_2d.h"

namespace {

template <class T>
T* Require(engine::GameObject* root, const char* layout) {
    T* found = root ? root->GetComponentInChildren<T>(true) : nullptr;
    if (!found) throw std::runtime_error(std::string(layout) + ": the layout holds no " + typeid(T).name());
    return found;
}

// The world camera, kept by the camera manager across scenes; made here when none exists yet.
engine::CameraComponent* WorldCamera() {
    if (CameraManager::ExistInstance())
        if (engine::CameraComponent* cam = CameraManager::Instance()->mainCamera()) return cam;
    engine::GameObject* g = engine::GameObject::Create("MainCamera");
    auto* cam = g->AddComponent<engine::CameraComponent>();
    cam->SetOrthographicSize(AppManager::WorldCameraViewSize());
    g->transform()->SetPosition(AppManager::WorldCameraNormalOffset());
    if (!CameraManager::ExistInstance()) {
        auto* manager = g->AddComponent<CameraManager>();
        manager->m_MainCamera = cam;
        manager->m_MainCameraPosition = g->transform()->position();
    }
    return cam;
}

}  // namespace

void HomeScene::RegisterScene() {
    engine::SceneManager::RegisterScene(SceneName, [](engine::Scene&) { Build(); });
}

HomePresenter* HomeScene::Build() {
    engine::GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();

    engine::CameraComponent* camera = WorldCamera();
    engine::GameObject* world = engine::Instantiate(WorldLayout);
    engine::Transform* character = world->transform()->Find("HomeCharacter");
    if (!character) throw std::runtime_error(std::string(WorldLayout) + ": the layout holds no HomeCharacter");
    if (auto* follow = character->gameObject()->GetComponent<FollowerCamera2D>()) follow->m_TargetCamera = camera;

    engine::GameObject* canvas = engine::Instantiate(ViewLayout);
    HomeView* view = Require<HomeView>(canvas, ViewLayout);

    // The equipment inventory sits on the equipment page, under the view's reaction controller.
    UIAlphaPanel* equipPage = view->pnlTabPages.size() > 1 ? view->pnlTabPages[1].get() : nullptr;
    if (!equipPage) throw std::runtime_error(std::string(ViewLayout) + ": the layout holds no equipment page");
    engine::GameObject* inventory = engine::Instantiate(InventoryLayout, equipPage->transform());
    if (auto* rect = inventory->GetComponent<engine::ui::RectTransform>())
    {
        rect->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
        rect->SetSizeDelta({600.0f, 450.0f});
        rect->SetAnchoredPosition({0.0f, 353.0f});
    }
    if (auto* controller = inventory->GetComponent<UIReactionController>())
        controller->m_ReactionController = view->GetComponent<UIReactionController>();
    view->pnlEquipInventory = Require<EquipInventoryPanel>(inventory, InventoryLayout);
    // The slot-pick guard stays over the inventory.
    if (GuardPanel* guard = view->pnlUIGuard.get()) guard->transform()->SetAsLastSibling();

    engine::Transform* parent = canvas->transform();
    engine::GameObject* config = engine::Instantiate(ConfigLayout, parent);
    engine::GameObject* help = engine::Instantiate(HelpLayout, parent);
    engine::GameObject* loginBonus = engine::Instantiate(LoginBonusLayout, parent);
    engine::GameObject* present = engine::Instantiate(PresentLayout, parent);
    engine::GameObject* confirm = engine::Instantiate(ConfirmLayout, parent);

    auto* presenter = engine::GameObject::Create("HomePresenter")->AddComponent<HomePresenter>();
    presenter->homeView = view;
    presenter->configPopup = Require<ConfigPopup>(config, ConfigLayout);
    presenter->helpPopup = Require<HelpPopup>(help, HelpLayout);
    presenter->loginBonusPopup = Require<LoginBonusPopup>(loginBonus, LoginBonusLayout);
    presenter->presentPopup = Require<PresentPopup>(present, PresentLayout);
    presenter->confirmPopup = Require<ConfirmPopup>(confirm, ConfirmLayout);
    presenter->m_Player = character->gameObject();
    presenter->m_MovePositions.assign(std::begin(MovePositions), std::end(MovePositions));
    return presenter;
}
