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
    UIReactionController* viewController = view->GetComponent<UIReactionController>();
    // A panel laid on a page: bottom-centred at `bottom` above the screen's foot, its widgets
    // under the view's reaction controller (so a locked view locks them too).
    auto place = [&](const char* layout, engine::Transform* page, engine::Vector2 size, float bottom) {
        engine::GameObject* panel = engine::Instantiate(layout, page);
        if (auto* rect = panel->GetComponent<engine::ui::RectTransform>()) {
            rect->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
            rect->SetPivot({0.5f, 0.0f});
            rect->SetSizeDelta(size);
            rect->SetAnchoredPosition({0.0f, bottom});
        }
        if (auto* controller = panel->GetComponent<UIReactionController>())
            controller->m_ReactionController = viewController;
        return panel;
    };
    auto page = [&](HomeView::TabPage which) {
        const size_t index = static_cast<size_t>(which);
        UIAlphaPanel* panel = index < view->pnlTabPages.size() ? view->pnlTabPages[index].get() : nullptr;
        if (!panel) throw std::runtime_error(std::string(ViewLayout) + ": the layout holds no page " + std::to_string(index));
        return panel->transform();
    };

    // The equipment inventory sits on the equipment page, above the tab bar.
    engine::GameObject* inventory = place(InventoryLayout, page(HomeView::TabPage::Equip), {600.0f, 450.0f}, 128.0f);
    view->pnlEquipInventory = Require<EquipInventoryPanel>(inventory, InventoryLayout);
    // The loot box list takes the shop page's display, between the tab bar and the page heading;
    // the purchase panel (shown only with a product to offer) lies over the list's foot.
    engine::Transform* shopPage = page(HomeView::TabPage::Shop);
    engine::GameObject* lootBoxes = place(LootBoxListLayout, shopPage, {600.0f, 490.0f}, 140.0f);
    if (engine::Transform* display = shopPage->Find("Display")) display->gameObject()->SetActive(false);
    view->pnlLootBoxList = Require<LootBoxListPanel>(lootBoxes, LootBoxListLayout);
    engine::GameObject* purchase = place(PurchaseLayout, shopPage, {560.0f, 300.0f}, 150.0f);
    view->pnlPurchase = Require<PurchasePanel>(purchase, PurchaseLayout);
    view->pnlPurchase->IsVisible(false);
    // The time bonus button stands in the guild page's sky, to the right of the character.
    engine::GameObject* timeBonus = engine::Instantiate(TimeBonusLayout, page(HomeView::TabPage::Guild));
    if (auto* rect = timeBonus->GetComponent<engine::ui::RectTransform>()) {
        rect->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
        rect->SetPivot({1.0f, 1.0f});
        rect->SetAnchoredPosition({-12.0f, -104.0f});
        timeBonus->transform()->SetLocalScale({0.72f, 0.72f, 1.0f});
    }
    if (auto* controller = timeBonus->GetComponent<UIReactionController>()) controller->m_ReactionController = viewController;
    view->pnlTimeBonus = Require<TimeBonusPanel>(timeBonus, TimeBonusLayout);
    // The skill list takes the skill page's box (the lock message lies under it until the
    // feature opens).
    engine::GameObject* skills = place(SkillUnlockLayout, page(HomeView::TabPage::Skill), {600.0f, 480.0f}, 140.0f);
    view->pnlSkillUnlock = Require<SkillUnlockPanel>(skills, SkillUnlockLayout);
    view->pnlSkillUnlock->IsVisible(false);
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
    if (engine::Transform* moreGames = view->transform()->Find(MoreGamesPath)) presenter->btnCXX = moreGames->gameObject();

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
