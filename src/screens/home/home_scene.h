#pragma once
// The home scene's builder: the world (camera, backdrop, floor and the home character), the home
// view's canvas with the popups over it, and the presenter with its references set.
class HomePresenter;

class HomeScene {
public:
    static constexpr const char* SceneName = "Home";
    static constexpr const char* ViewLayout = "Layouts/Home/HomeView";
    static constexpr const char* WorldLayout = "Layouts/Home/HomeWorld";
    static constexpr const char* InventoryLayout = "Layouts/Home/EquipInventoryPanel";
    static constexpr const char* ConfigLayout = "Layouts/Popups/ConfigPopup";
    static constexpr const char* HelpLayout = "Layouts/Popups/HelpPopup";
    static constexpr const char* LoginBonusLayout = "Layouts/Popups/LoginBonusPopup";
    static constexpr const char* PresentLayout = "Layouts/Popups/PresentPopup";
    static constexpr const char* ConfirmLayout = "Layouts/Popups/ConfirmPopup";
    static constexpr const char* LootBoxListLayout = "Layouts/Popups/LootBoxListPanel";
    static constexpr const char* PurchaseLayout = "Layouts/Popups/PurchasePanel";
    static constexpr const char* TimeBonusLayout = "Layouts/Popups/TimeBonusPanel";
    static constexpr const char* SkillUnlockLayout = "Layouts/Home/SkillUnlockPanel";
    // The "more games" button in the view's layout.
    static constexpr const char* MoreGamesPath = "Pages/PageSystem/Menu/btnCXX";
    // The popups of the equipment, shop and guild handlers, by layout.
    static constexpr const char* HandlerPopupLayouts[] = {
        "Layouts/Popups/EquipDetailPopup",   "Layouts/Popups/EquipPurgePopup",     "Layouts/Popups/EquipMergePopup",
        "Layouts/Popups/EquipCraftListPopup", "Layouts/Popups/EquipCraftPopup",    "Layouts/Popups/EquipCraftMaterialPopup",
        "Layouts/Popups/LootBoxPopup",       "Layouts/Popups/TimeBonusPopup",      "Layouts/Popups/TimeBonusAdConfirmPopup",
        "Layouts/Popups/StaminaPopup",       "Layouts/Popups/StartBuffPopup",      "Layouts/Popups/AreaDropPopup",
        "Layouts/Popups/PrivacyPolicyPopup", "Layouts/Popups/QuestPopup",          "Layouts/Popups/QuestGetRewardPopup",
        "Layouts/Popups/AvatarPopup",        "Layouts/Popups/AvatarHairPopup",     "Layouts/Popups/HintPopup"};

    // The x positions the character walks to, by tab page (shop, equipment, guild, skills, settings).
    static constexpr float MovePositions[5] = {-1.6f, 0.0f, 0.9f, 1.6f, -0.8f};

    // Registers the builder under "Home" on the current engine.
    static void RegisterScene();
    // Builds the scene into the scene being loaded; a layout without its component throws.
    static HomePresenter* Build();
};
