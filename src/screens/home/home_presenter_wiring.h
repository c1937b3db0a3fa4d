#pragma once
// Connects the home presenter to the popup handler sets: the equipment handlers (detail, enhance,
// purge, merge, crafting), the shop handlers (loot boxes, time bonus, stamina, start buff, hints,
// area drops, privacy, purchase) and the guild handlers (quests, skills, avatar). The scene
// builder fills HomeWiringPopups with the popups it placed and hands the wiring to the presenter;
// the presenter's start calls Bind() once, after its own bindings, so the view events the
// handlers answer go to them. A popup the scene lacks leaves its event with the presenter's own
// handler (or none).
//
// Every handler gets the presenter's save (DBModel::Save) and its full refresh (equipment slots,
// inventory, the character's status, counters, loot boxes and quest badges). A run started from
// the start-buff popup gives its gems back when the switch to the play scene comes back undone.
#include <memory>

#include "engine/core/object.h"
#include "screens/home/home_equip_handlers.h"
#include "screens/home/home_guild_handlers.h"
#include "screens/home/home_shop_handlers.h"

class HomePresenter;

struct HomeWiringPopups {
    // Equipment.
    engine::Handle<EquipDetailPopup> equipDetail;
    engine::Handle<EquipPurgePopup> equipPurge;
    engine::Handle<EquipMergePopup> equipMerge;
    engine::Handle<EquipCraftListPopup> equipCraftList;
    engine::Handle<EquipCraftPopup> equipCraft;
    engine::Handle<EquipCraftMaterialPopup> equipCraftMaterial;
    // Shop and run start.
    engine::Handle<LootBoxPopup> lootBox;
    engine::Handle<TimeBonusPopup> timeBonus;
    engine::Handle<TimeBonusAdConfirmPopup> timeBonusAdConfirm;
    engine::Handle<StaminaPopup> stamina;
    engine::Handle<StartBuffPopup> startBuff;
    engine::Handle<HintPopup> hint;
    engine::Handle<AreaDropPopup> areaDrop;
    engine::Handle<PrivacyPolicyPopup> privacyPolicy;
    // Guild.
    engine::Handle<QuestPopup> quest;
    engine::Handle<QuestGetRewardPopup> questGetReward;
    engine::Handle<AvatarPopup> avatar;
    engine::Handle<AvatarHairPopup> avatarHair;

    // Every popup above that is present.
    std::vector<UIView*> All() const;
};

class HomePresenterWiring {
public:
    explicit HomePresenterWiring(HomeWiringPopups popups) : m_Popups(std::move(popups)) {}
    ~HomePresenterWiring();
    HomePresenterWiring(const HomePresenterWiring&) = delete;
    HomePresenterWiring& operator=(const HomePresenterWiring&) = delete;

    // Builds the three handler sets with their contexts, binds their popups' events and routes
    // the home view's events to them; the popups start hidden. A second call does nothing.
    void Bind(HomePresenter& presenter);
    // Every popup of the wiring re-reads its texts.
    void SetViewLanguage(int language);
    // The switch to the play scene came back undone: the start-buff gems go back to the player.
    void OnRunNotStarted();

    const HomeWiringPopups& popups() const { return m_Popups; }
    HomeEquipHandlers* equip() const { return m_Equip.get(); }
    HomeShopHandlers* shop() const { return m_Shop.get(); }
    HomeGuildHandlers* guild() const { return m_Guild.get(); }

private:
    void BindView(HomePresenter& presenter);

    HomeWiringPopups m_Popups;
    std::unique_ptr<HomeEquipHandlers> m_Equip;
    std::unique_ptr<HomeShopHandlers> m_Shop;
    std::unique_ptr<HomeGuildHandlers> m_Guild;
};
