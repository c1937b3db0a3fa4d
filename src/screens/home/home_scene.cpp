#include "screens/home/home_scene.h"
#include "shell/scene_layout.h"

#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/scene_render/camera_component.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "screens/home/home_presenter.h"
#include "screens/home/home_character.h"
#include "screens/home/home_presenter_wiring.h"
#include "shell/app_manager.h"
#include "shell/camera_manager.h"
#include "shell/follower_camera_2d.h"

namespace {

using scene_layout::Require;

}  // namespace

void HomeScene::RegisterScene() {
    engine::SceneManager::RegisterScene(SceneName, [](engine::Scene&) { Build(); });
}

HomePresenter* HomeScene::Build() {
    engine::GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();

    engine::CameraComponent* camera = CameraManager::WorldCamera();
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
    // The loot box list takes the shop page's display, between the tab bar and the page heading.
    UIAlphaPanel* shopPage = view->pnlTabPages.empty() ? nullptr : view->pnlTabPages[0].get();
    if (!shopPage) throw std::runtime_error(std::string(ViewLayout) + ": the layout holds no shop page");
    engine::GameObject* lootBoxes = engine::Instantiate(LootBoxListLayout, shopPage->transform());
    if (auto* rect = lootBoxes->GetComponent<engine::ui::RectTransform>()) {
        rect->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
        rect->SetPivot({0.5f, 0.0f});
        rect->SetSizeDelta({600.0f, 490.0f});
        rect->SetAnchoredPosition({0.0f, 140.0f});
    }
    if (engine::Transform* display = shopPage->transform()->Find("Display")) display->gameObject()->SetActive(false);
    view->pnlLootBoxList = Require<LootBoxListPanel>(lootBoxes, LootBoxListLayout);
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

    // The handlers' popups, over the view and its own popups; the hint balloon last, as it opens
    // over the others.
    std::vector<engine::GameObject*> placed;
    for (const char* layout : HandlerPopupLayouts) placed.push_back(engine::Instantiate(layout, parent));
    auto take = [&]<class T>(engine::Handle<T>& handle, int index) {
        handle = Require<T>(placed[index], HandlerPopupLayouts[index]);
    };
    HomeWiringPopups popups;
    take(popups.equipDetail, 0);
    take(popups.equipPurge, 1);
    take(popups.equipMerge, 2);
    take(popups.equipCraftList, 3);
    take(popups.equipCraft, 4);
    take(popups.equipCraftMaterial, 5);
    take(popups.lootBox, 6);
    take(popups.timeBonus, 7);
    take(popups.timeBonusAdConfirm, 8);
    take(popups.stamina, 9);
    take(popups.startBuff, 10);
    take(popups.areaDrop, 11);
    take(popups.privacyPolicy, 12);
    take(popups.quest, 13);
    take(popups.questGetReward, 14);
    take(popups.avatar, 15);
    take(popups.avatarHair, 16);
    take(popups.hint, 17);
    presenter->wiring = std::make_shared<HomePresenterWiring>(std::move(popups));
    return presenter;
}
