/*
 * Builds the equipment, shop and guild handler sets from the scene's popups and points the home
 * view's events at them. A view event passes through the presenter's Guard into a handler, which
 * comes back through the callbacks in its context to save and refresh. The handler sets must exist
 * before the view is bound, because the event lambdas keep raw pointers to them. Callbacks that
 * reach the presenter go through a handle and test it first, since they run long after Bind has
 * returned.
 */
#include "screens/home/home_presenter_wiring.h"

#include "datastore/db_model.h"
#include "engine/debug_log.h"
#include "models/ad_model.h"
#include "models/craft_model.h"
#include "models/equipment_model.h"
#include "models/user_model.h"
#include "screens/home/home_presenter.h"
#include "services/vadodadove.h"
#include "shell/ui/i_locale.h"

// The list is kept by hand beside the struct's fields. A popup added to the struct but not here
// would be neither hidden by Bind nor told of a language change. Absent popups are left out, so
// callers need no null test. The pointers are raw and meant for immediate use.
std::vector<UIView*> HomeWiringPopups::All() const {
    std::vector<UIView*> out;
    for (UIView* v : std::initializer_list<UIView*>{
             equipDetail.get(), equipPurge.get(), equipMerge.get(), equipCraftList.get(), equipCraft.get(),
             equipCraftMaterial.get(), lootBox.get(), timeBonus.get(), timeBonusAdConfirm.get(), stamina.get(),
             startBuff.get(), hint.get(), areaDrop.get(), privacyPolicy.get(), quest.get(), questGetReward.get(),
             avatar.get(), avatarHair.get()})
        if (v) out.push_back(v);
    return out;
}

// The handler sets clear or stop their own callbacks in their destructors; they go before the
// popups' handles.
HomePresenterWiring::~HomePresenterWiring() = default;

// The popup handles are copied into the contexts, not moved, because BindView and All() still read
// m_Popups afterwards.
void HomePresenterWiring::Bind(HomePresenter& presenter) {
    // m_Equip is the first set created, so it doubles as the "already bound" mark. Building the
    // sets again would destroy objects that the view's events still point to.
    if (m_Equip) return;
    engine::Handle<HomePresenter> self = &presenter;
    auto save = [] { return DBModel::Instance().Save(); };
    // The full refresh: slots and the character's status, inventory, counters, loot boxes, skill
    // prices and quest badges.
    auto refresh = [self] {
        if (!self) return;
        self->RefreshEquipViews();
        self->RefreshHomeDatas();
    };
    // May be null: the handler sets are still built then, and only the routing of view events at
    // the end is left out.
    HomeView* view = presenter.homeView.get();

    HomeEquipContext equip;
    equip.detailPopup = m_Popups.equipDetail;
    equip.purgePopup = m_Popups.equipPurge;
    equip.mergePopup = m_Popups.equipMerge;
    equip.craftListPopup = m_Popups.equipCraftList;
    equip.craftPopup = m_Popups.equipCraft;
    equip.craftMaterialPopup = m_Popups.equipCraftMaterial;
    equip.save = save;
    equip.refreshHome = refresh;
    m_Equip = std::make_unique<HomeEquipHandlers>(std::move(equip));

    HomeShopContext shop;
    shop.homeView = presenter.homeView.get();
    shop.lootBoxPopup = m_Popups.lootBox;
    shop.timeBonusPopup = m_Popups.timeBonus;
    shop.timeBonusAdConfirmPopup = m_Popups.timeBonusAdConfirm;
    shop.staminaPopup = m_Popups.stamina;
    shop.startBuffPopup = m_Popups.startBuff;
    shop.hintPopup = m_Popups.hint;
    shop.areaDropPopup = m_Popups.areaDrop;
    shop.privacyPolicyPopup = m_Popups.privacyPolicy;
    shop.adModel = &AdModel::Instance();
    shop.save = save;
    shop.refresh = refresh;
    // The presenter and its view are tested separately, as either may be missing when the shop
    // handlers call back.
    shop.setTimeBonusInfo = [self](const std::optional<TimeBonusInfo>& info, bool isReadyAd) {
        if (self && self->homeView) self->homeView->SetTimeBonusInfo(info, isReadyAd);
    };
    // Each flag turns true only when the ad is usable and the view took the change, and from then
    // on that box is no longer polled. With Box1 ready and Box2 not, the first poll sets Box1's
    // flag and the next one asks about Box2 alone. The time bonus has no such flag: while a next
    // bonus exists it is refreshed on every poll, so its ad state can also go back to false.
    shop.pollAdReady = [self] {
        HomeView* v = self ? self->homeView.get() : nullptr;
        if (!v) return;
        AdModel& ad = AdModel::Instance();
        if (!self->Box1CanUseShopAd && ad.CanUseAd(DBTAdTime::AdType::Box1, false, false) && v->SetLootBoxAdReady())
            self->Box1CanUseShopAd = true;
        if (!self->Box2CanUseShopAd && ad.CanUseAd(DBTAdTime::AdType::Box2, false, false) && v->SetLootBoxAdReady())
            self->Box2CanUseShopAd = true;
        if (v->ExistNextTimeBonus()) v->RefreshTimeBonus(ad.CanUseAd(DBTAdTime::AdType::DoubleDiamond, false, false));
    };
    shop.startExplore = [self](const DBMArea& area, AppDef::RunMode mode, AppDef::AdBuff buff) {
        if (self) self->StartExplore(area, mode, buff);
    };
    shop.adShowDelay = HomePresenter::TimeAdShowDelay;
    m_Shop = std::make_unique<HomeShopHandlers>(std::move(shop));

    HomeGuildContext guild;
    guild.homeView = view;
    guild.player = presenter.player() ? presenter.player()->avatarCharacter() : nullptr;
    guild.questPopup = m_Popups.quest;
    guild.questGetRewardPopup = m_Popups.questGetReward;
    guild.avatarPopup = m_Popups.avatar;
    guild.avatarHairPopup = m_Popups.avatarHair;
    // The settings popup stays with the presenter, which binds it and answers its stream.
    guild.save = save;
    // This is the full refresh shared with the other sets, so it redraws the equipment views as
    // well as what the field's name says.
    guild.refreshHomeDatas = refresh;
    guild.refreshQuests = [self] {
        if (self) self->RefreshQuests();
    };
    // With the presenter gone the guild handlers get an empty list, not a failure.
    guild.questInfos = [self] { return self ? self->questInfos() : std::vector<QuestInfo>{}; };
    // A raw pointer is enough: m_Guild is declared after m_Shop and so is destroyed first, which
    // keeps this target alive as long as the guild set can call it. It also means the shop set has
    // to be built before this context.
    HomeShopHandlers* shopHandlers = m_Shop.get();
    guild.showHint = [shopHandlers](UIView* over, const std::string& message, engine::Vector3 position) {
        shopHandlers->OnShowHint(message, position, over);
    };
    guild.setUnlockSkills = [self](const std::vector<SkillInfo>& skills, int64_t coins, int64_t gems) {
        if (self && self->homeView) self->homeView->SetUnlockSkills(skills, coins, gems);
    };
    guild.refreshUnlockSkills = [self](int64_t coins, int64_t gems) {
        if (self && self->homeView) self->homeView->RefreshUnlockSkills(coins, gems);
    };
    guild.setCoinInfo = [self](int64_t coins) {
        if (self && self->homeView) self->homeView->SetCoinInfo(coins);
    };
    guild.setGemInfo = [self](int64_t gems) {
        if (self && self->homeView) self->homeView->SetGemInfo(gems);
    };
    m_Guild = std::make_unique<HomeGuildHandlers>(std::move(guild));

    // Binding waits until all three sets exist, since the guild set already holds a way into the
    // shop set.
    m_Equip->Bind();
    m_Shop->Bind();
    m_Guild->Bind();
    for (UIView* popup : m_Popups.All()) popup->IsVisible(false);
    if (view) BindView(presenter);
}

// Needs the three handler sets in place. Assigning an event replaces whatever the presenter had
// put there, which is why events that depend on a popup are assigned only after a test for it.
void HomePresenterWiring::BindView(HomePresenter& presenter) {
    HomeView* view = presenter.homeView.get();
    engine::Handle<HomePresenter> self = &presenter;
    // Each view event runs under the presenter's guard: a model error is logged and undone, and
    // the view is usable again.
    auto guarded = [self](const char* name, auto fn) {
        return [self, name, fn](auto&&... args) {
            if (!self) return;
            self->Guard(name, [&] { fn(args...); });
        };
    };
    HomeEquipHandlers* equip = m_Equip.get();
    HomeShopHandlers* shop = m_Shop.get();
    HomeGuildHandlers* guild = m_Guild.get();
    const HomeWiringPopups& p = m_Popups;

    // Shop page.
    view->onDrawLootBox = guarded("loot box", [shop](int32_t box, int32_t item, int32_t type) {
        shop->OnDrawLootBox(box, item, static_cast<HomeShopHandlers::DrawType>(type));
    });
    view->onShowTimeBonus = guarded("time bonus", [shop](UIView*, TimeBonusInfo info) { shop->OnShowTimeBonus(info); });
    view->onPurchase = guarded("purchase", [shop](const std::string&) { shop->OnPurchase(); });
    view->onRestore = guarded("restore", [shop] { shop->OnRestore(); });
    view->onShowHint = guarded("hint", [shop](const std::string& message, engine::Vector3 position) {
        shop->OnShowHint(message, position);
    });
    view->onShowPrivacy = guarded("privacy", [shop](UIView*) { shop->OnShowPrivacy(); });

    // Guild page: the run start goes through the start-buff (or stamina) popup.
    view->onStartDaily = guarded("daily start", [shop](UIView*, int32_t area) {
        shop->OnStartExplore(area, AppDef::RunMode::Daily);
    });
    view->onStartSuffle = guarded("shuffle start", [shop](UIView*, int32_t area) {
        shop->OnStartExplore(area, AppDef::RunMode::Shuffle);
    });
    view->onShowAreaDrops = guarded("area drops", [shop](UIView*, AreaInfo area) { shop->OnShowAreaDrops(area); });
    view->onShowQuest = guarded("quests", [guild](UIView*) { guild->OnShowQuest(); });

    // Skill page.
    view->onUnlockSkill = guarded("skill unlock", [guild](int32_t skillId) { guild->OnUnlockSkill(skillId); });
    view->onAcquireSkill = guarded("skill acquire",
                                   [guild](int32_t skillId, int32_t step, std::function<void(const DBTSkill&, int64_t)> reply) {
                                       guild->OnAcquireSkill(skillId, step, reply);
                                   });

    // The avatar button locked the view; without the popup it is given back at once.
    engine::Handle<AvatarPopup> avatar = p.avatar;
    // The choice is made at each press, not at binding, so a popup that has gone since then also
    // falls back to the presenter. The wrapper has already tested self.
    view->onAvatarSetting = guarded("avatar", [self, guild, avatar](UIView*) {
        if (avatar) guild->OnAvatarSetting();
        else self->OnAvatarSetting();
    });

    // Equipment page: the detail popup decides what happens to a piece (the presenter's own
    // confirmation stays for a scene without it).
    if (EquipDetailPopup* detail = p.equipDetail.get()) {
        engine::Handle<EquipDetailPopup> detailHandle = detail;
        view->onEquipment = guarded("equipment", [self, detailHandle](UIView*, DBTEquipment equipment) {
            EquipDetailPopup* popup = detailHandle.get();
            if (!popup) return;
            // The closing callback runs later, outside the guard of the press that opened the
            // popup. It therefore tests both handles again and enters Guard itself, and it keeps
            // its own copy of the equipment.
            popup->ShowEquip(self->homeView.get(), equipment, [self, detailHandle, equipment](UIView*) {
                if (!self || !detailHandle) return;
                // The popup's result is carried over by number: a doneAction of value 1 becomes
                // the EquipAction of value 1. The two enums must keep matching values.
                const auto action = static_cast<HomePresenter::EquipAction>(static_cast<int>(detailHandle->doneAction));
                self->Guard("equipment", [&] {
                    // Both calls share one guard, so an action that throws also skips the quest
                    // refresh.
                    self->OnActionEquipment(action, equipment);
                    self->RefreshQuests();
                });
            });
        });
    }
    if (p.equipMerge) {
        engine::Handle<EquipMergePopup> merge = p.equipMerge;
        view->onMergeEquip = guarded("merge", [self, merge](UIView*) {
            // The merge list is read at each press, so it reflects the equipment held at that
            // moment.
            if (merge) merge->ShowMergeEquipments(self->homeView.get(), EquipmentModel::Instance().GetMergeEquipments(),
                                                  [](UIView*) {});
        });
    }
    if (p.equipCraftList) {
        engine::Handle<EquipCraftListPopup> list = p.equipCraftList;
        view->onCraftEquip = guarded("craft", [self, list](UIView*) {
            if (!list) return;
            // Recipes, ad state and gem count are likewise read when the list opens, not when the
            // event is bound.
            list->ShowCraftList(self->homeView.get(), CraftModel::Instance().GetEquipCrafts(),
                                AdModel::Instance().CanUseAd(DBTAdTime::AdType::EquipCraft, false, false),
                                UserModel::Instance().GetUser().free_gem, [](UIView*) {});
        });
    }
    (void)equip;
}

// Popups that do not implement ILocale are passed over by the cast.
void HomePresenterWiring::SetViewLanguage(int language) {
    for (UIView* popup : m_Popups.All())
        if (auto* locale = dynamic_cast<ILocale*>(popup)) locale->OnChangeLanguage(language);
}

// Does nothing before Bind. The shop set clears its count as it pays back, so after 30 gems were
// returned and logged, a second call gets 0 and logs nothing.
void HomePresenterWiring::OnRunNotStarted() {
    if (!m_Shop) return;
    if (const int32_t gems = m_Shop->GiveBackBuffGems(); gems > 0)
        engine::DebugLog("home: " + std::to_string(gems) + " start-buff gems given back");
}
