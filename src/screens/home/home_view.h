#pragma once
// The one full-screen view of the home scene: five tab pages (shop, equipment, guild, skills,
// settings) under a tab bar, the coin, gem and stamina counters along the top, and the widgets of
// every page. Widget actions become the event properties below, which the home presenter binds;
// the presenter pushes model data back through the setters. The view changes no record and never
// saves; it only reads master equipment records and the stamina period for display.
//
// Switching tabs cross-fades the pages in 0.2 s (the view is locked meanwhile) and zooms the home
// camera in on the avatar for the equipment page. While a suspended run is offered, the equipment
// page is replaced by a locked panel.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "datastore/dbm_area.h"
#include "datastore/dbt_avatar.h"
#include "datastore/dbt_equipment.h"
#include "datastore/dbt_skill.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "models/area_stage_model.h"
#include "models/loot_box_model.h"
#include "models/player_status.h"
#include "models/stamina_model.h"
#include "models/time_bonus_model.h"
#include "screens/home/equip_button.h"
#include "screens/home/home_tab_button.h"
#include "screens/home/inventory_panel.h"
#include "screens/home/skill_unlock_panel.h"
#include "screens/home/user_state_panel.h"
#include "screens/shop/loot_box_list_panel.h"
#include "screens/shop/purchase_panel.h"
#include "screens/shop/time_bonus_panel.h"
#include "shell/ui/common_panels.h"
#include "shell/ui/notice_button.h"
#include "shell/ui/ui_base_view.h"
#include "shell/ui/ui_lockable_widgets.h"
#include "shell/ui/ui_panel.h"
#include "shell/ui/ui_sound_button.h"
#include "shell/ui/ui_tab_group.h"

class HomeView : public UIBaseView {
public:
    enum class TabPage : int { Shop = 0, Equip = 1, Guild = 2, Skill = 3, SysConf = 4, Count = 5 };
    enum class Badge : int { Shop = 0, Quest = 1 };

    static constexpr const char* KeyIconSkill = "icon_skill";
    static constexpr const char* KeyIconLock = "icon_lock";
    static constexpr float TutoAnimationMove = 12.5f;
    static constexpr float TimeTutoAnimation = 0.3f;
    static constexpr float TimeFadeTab = 0.2f;

    // --- widgets, set by the layout ---
    engine::Handle<UITabGroup> tabHome;
    engine::Handle<HomeTabButton> btnShop, btnEquipment, btnGuild, btnSkill, btnSystem;
    std::vector<engine::Handle<UIAlphaPanel>> pnlTabPages;
    engine::Handle<UIAlphaPanel> pnlLocked;
    engine::Handle<engine::ui::Text> lblLockFunction;
    // The headings of the shop, skill and settings pages (each may be absent).
    engine::Handle<engine::ui::Text> lblShopTitle, lblSkillTitle, lblSystemTitle;

    // The panels the scene places on the pages (each may be absent): the shop's loot box list
    // and purchase panel, the guild's time bonus button, the skill list.
    engine::Handle<LootBoxListPanel> pnlLootBoxList;
    engine::Handle<PurchasePanel> pnlPurchase;
    engine::Handle<TimeBonusPanel> pnlTimeBonus;
    engine::Handle<SkillUnlockPanel> pnlSkillUnlock;

    engine::Handle<UserStatePanel> pnlCoins, pnlGems, pnlStamina;
    engine::Handle<engine::ui::Image> imgStaminaGauge;

    engine::Handle<EquipButton> btnEquipWeapon1, btnEquipWeapon2, btnEquipHead, btnEquipBody, btnEquipAccessory1,
        btnEquipAccessory2;
    engine::Handle<UISoundButton> btnAvatar;
    engine::Handle<UIToggle> tglHeadEquipVisible;
    engine::Handle<engine::ui::Text> txtLife, txtStatMove, txtStatDodge, txtStatRange;
    engine::Handle<EquipInventoryPanel> pnlEquipInventory;
    engine::Handle<GuardPanel> pnlUIGuard;

    engine::Handle<NoticeButton> btnQuest;
    engine::Handle<UISoundButton> btnDailyBonus;
    engine::Handle<UIAlphaPanel> pnlArea;
    engine::Handle<engine::ui::Image> imgArea;
    engine::Handle<engine::ui::Text> lblArea, txtStages, txtAreaStamina;
    engine::Handle<UISoundButton> btnPrevArea, btnNextArea, btnDailyPlay, btnShufflePlay, btnAreaDrop;
    engine::Handle<UIAlphaPanel> pnlResumePlay;
    engine::Handle<engine::ui::Image> imgSuspendArea;
    engine::Handle<engine::ui::Text> lblSuspendStage, lblResumeConfirm;
    engine::Handle<UISoundButton> btnResume, btnDeletePlay;
    engine::Handle<engine::ui::Image> imgTutorialPointerTab, imgTutorialPointerArea, imgTutorialPointerStart;

    engine::Handle<engine::ui::Text> lblLockSkillFeature;

    engine::Handle<UISoundButton> btnConfig, btnHelp, btnPrivacy, btnShare, btnDebug;

    // --- events, bound by the presenter (a raise without a handler is skipped) ---
    OnViewEventT<TabPage> onTabChanged;
    std::function<void(int32_t boxId, int32_t itemId, int32_t drawType)> onDrawLootBox;
    std::function<void()> onRestore;
    std::function<void(const std::string&)> onPurchase;
    OnViewEventT<DBTEquipment> onEquipment;
    OnViewEvent onMergeEquip;
    OnViewEvent onCraftEquip;
    OnViewEvent onAvatarSetting;
    std::function<void(DBTEquipment::EquipSlot)> onSelectSlot;
    OnViewEventT<bool> onHeadEquipVisible;
    OnViewEvent onShowQuest;
    OnViewEvent onShowDailyBonus;
    OnViewEventT<TimeBonusInfo> onShowTimeBonus;
    OnViewEventT<int32_t> onStartDaily;
    OnViewEventT<int32_t> onStartSuffle;
    OnViewEventT<int32_t> onSelectRunMode;
    OnViewEventT<AreaInfo> onShowAreaDrops;
    OnViewEvent onResumeExplore;
    OnViewEvent onDeletePlay;
    std::function<void(int32_t)> onUnlockSkill;
    std::function<void(int32_t, int32_t, std::function<void(const DBTSkill&, int64_t)>)> onAcquireSkill;
    OnViewEvent onSystemSetting;
    OnViewEvent onShowHelp;
    OnViewEvent onShare;
    OnViewEvent onShowPrivacy;
    std::function<void(const std::string&, engine::Vector3)> onShowHint;

    static void DeclareFields(engine::FieldList& f);

    // Binds the widgets, hides the guard and starts on the guild page (which fades in).
    void Start() override;
    void OnChangeLanguage(int lang) override;

    // --- setters ---
    void SetUserInfo(int64_t coins, int64_t gems, const StaminaModel::StaminaInfo& staminaInfo);
    void SetCoinInfo(int64_t coins);
    void SetGemInfo(int64_t gems);
    void SetStaminaInfo(const StaminaModel::StaminaInfo& staminaInfo);
    // The gauge's fill for a stamina state at `now` (the refill of the next point).
    static float StaminaGaugeFill(const StaminaModel::StaminaInfo& staminaInfo, int64_t now, int32_t secondPerStamina);

    // The page panels' setters pass on to the panel when the scene placed it; the badges are the
    // view's own.
    void SetLootBox(const std::vector<LootBoxInfo>& lootBoxInfos, int64_t userGem, bool box1IsReadyAd, bool box2IsReadyAd);
    // False (and nothing done) while the view is locked.
    bool SetLootBoxAdReady();
    void RefreshLootBoxAdTimes();
    // Without a product the purchase panel hides.
    void SetPurhaseItem(const std::optional<ProductItemInfo>& productItem, bool isReady);
    void SetTimeBonusInfo(const std::optional<TimeBonusInfo>& timeBonusInfo, bool isReadyAd);
    bool ExistNextTimeBonus() const;
    void RefreshTimeBonus(bool isReadyAd);
    void SetEquipInventory(const std::vector<DBTEquipment>& equipments, bool isCraftComplete);
    void RefreshCrafted(bool isCraftComplete);
    void SetUnlockSkills(const std::vector<SkillInfo>& skills, int64_t coins, int64_t gems);
    void RefreshUnlockSkills(int64_t coins, int64_t gems);
    void SetBadge(Badge badge, bool isVisible);
    void SetAvatarEquip(const DBTAvatar& avatar, const PlayerStatus& playerStatus);
    void SetPlayerStatus(const PlayerStatus& playerStatus);
    void SetEquipSlotSelect(const DBTEquipment& equipment, std::function<void(DBTEquipment::EquipSlot)> onSelSlot);
    void SetAreaData(const std::vector<AreaInfo>& areas);
    void SetSuspendPlay(const std::optional<DBMArea>& area, int32_t stageNo);

    AreaInfo GetSelectedArea() const;
    int32_t selectedArea() const { return m_SelectedArea; }
    bool IsTutorial() const { return m_IsTutorial; }
    void IsTutorial(bool value) { m_IsTutorial = value; }
    bool IsExistSuspendGame() const { return m_SuspendArea.has_value(); }
    bool IsUnlockedSkillTab() const;
    TabPage selectedPage() const { return m_SelectedPage; }
    // Whether a tab fade runs now.
    bool IsTabFadeNow() const { return m_TabFading; }
    // Which area the list would pick first (the last played one), and whether the player is
    // still in the tutorial (no tutorial area cleared yet).
    int32_t GetLastPlayArea(bool& isTutorial) const;

    // The area's name, followed by "stage/stage_max" when the area has two stages or more.
    static std::string FormatAreaStageShort(const DBMArea& area, int32_t stageNo);

private:
    void Bind();
    void InitTabPage(TabPage page);
    void OnSelectTab(int index);
    void FadeTabPage(TabPage from, TabPage to, std::function<void()> onComplete);
    void OnTabFadeComplete(TabPage page);
    UIAlphaPanel* PagePanel(TabPage page) const;
    void ZoomIn(float t);
    void ZoomOut(float t);
    void SetSelectedArea(bool isChangeLanguage);
    void SetSkillTabCaption();
    void ShowSkillFeature();
    void SetSkillLockText();
    void SetTutorialPointerAnimation(engine::ui::Image* image);
    void OnClickEquipment(EquipButton* sender, const DBTEquipment& equip);
    void OnClickGuard();
    void RaiseLocked(OnViewEvent& event);
    std::vector<EquipButton*> SlotButtons() const;

    TabPage m_SelectedPage = TabPage::Guild;
    std::optional<PlayerStatus> m_PlayerStatus;
    std::optional<DBMArea> m_SuspendArea;
    int32_t m_SuspendStageNo = 0;
    bool m_IsTutorial = false;
    std::vector<AreaInfo> m_Areas;
    int32_t m_SelectedArea = 0;
    std::optional<TimeBonusInfo> m_TimeBonus;
    bool m_TabFading = false;
    bool m_Bound = false;
    engine::Sequence m_TabSequence;
    std::vector<engine::Tween> m_PointerTweens;
};
