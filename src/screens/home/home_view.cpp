/*
 * Drives the home screen: data pushed in through the setters fills the panels, and clicks leave as
 * callbacks that the view's owner assigns. Bind wires the widgets once at the start. A tab click
 * runs OnSelectTab, FadeTabPage and OnTabFadeComplete, with the view locked in between. The area
 * list and the selected index are shared by paging, the play buttons, the tutorial pointers and
 * the skill lock, so SetAreaData refreshes them together. A suspended run replaces the equipment
 * page with the locked panel. Values behind translated texts are kept, so OnChangeLanguage can
 * rebuild them without new data.
 */
#include "screens/home/home_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/format/format.h"
#include "engine/ui/rect_transform.h"
#include "engine/tween/tween_manager.h"
#include "models/app_model.h"
#include "models/equipment_model.h"
#include "services/vadodadove.h"
#include "shell/app_manager.h"
#include "shell/app_res.h"
#include "shell/app_text.h"
#include "shell/app_time.h"
#include "shell/follower_camera_2d.h"
#include "shell/res_manager.h"

ENGINE_REGISTER_COMPONENT(HomeView);

namespace {

// Accepts a missing component and leaves an object alone that is already in the wanted state, so
// repeated refreshes cause no needless switches.
void SetActive(engine::Component* c, bool active) {
    if (c && c->gameObject()->activeSelf() != active) c->gameObject()->SetActive(active);
}

void SetText(engine::ui::Text* t, const std::string& text) {
    if (t) t->SetText(text);
}

void SetCaption(UIButton* b, const std::string& text) {
    if (b)
        if (engine::ui::Text* c = b->caption()) c->SetText(text);
}

// Without a sprite the image keeps what it shows, so a failed lookup does not blank it.
void SetImage(engine::ui::Image* img, const engine::Sprite* sprite) {
    if (img && sprite) img->SetSprite(*sprite);
}

// A missing key gives empty text instead of a lookup.
std::string KeyText(const std::optional<std::string>& key) { return key ? AppText::GetStr(*key) : std::string(); }

// `t` is not clamped: 0 gives `a`, 1 gives `b`, and values outside that range run past the ends.
engine::Vector3 Lerp(const engine::Vector3& a, const engine::Vector3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

}  // namespace

// Each entry pairs a name with a member pointer, and the compiler cannot check that the two agree:
// when a member is renamed, or a widget is added, keep the string and the pointer in step.
void HomeView::DeclareFields(engine::FieldList& f) {
    UIBaseView::DeclareFields(f);
    f.Add("tabHome", &HomeView::tabHome);
    f.Add("btnShop", &HomeView::btnShop);
    f.Add("btnEquipment", &HomeView::btnEquipment);
    f.Add("btnGuild", &HomeView::btnGuild);
    f.Add("btnSkill", &HomeView::btnSkill);
    f.Add("btnSystem", &HomeView::btnSystem);
    f.Add("pnlTabPages", &HomeView::pnlTabPages);
    f.Add("pnlLocked", &HomeView::pnlLocked);
    f.Add("lblLockFunction", &HomeView::lblLockFunction);
    f.Add("lblShopTitle", &HomeView::lblShopTitle);
    f.Add("lblSkillTitle", &HomeView::lblSkillTitle);
    f.Add("lblSystemTitle", &HomeView::lblSystemTitle);
    f.Add("pnlLootBoxList", &HomeView::pnlLootBoxList);
    f.Add("pnlPurchase", &HomeView::pnlPurchase);
    f.Add("pnlTimeBonus", &HomeView::pnlTimeBonus);
    f.Add("pnlSkillUnlock", &HomeView::pnlSkillUnlock);
    f.Add("pnlCoins", &HomeView::pnlCoins);
    f.Add("pnlGems", &HomeView::pnlGems);
    f.Add("pnlStamina", &HomeView::pnlStamina);
    f.Add("imgStaminaGauge", &HomeView::imgStaminaGauge);
    f.Add("btnEquipWeapon1", &HomeView::btnEquipWeapon1);
    f.Add("btnEquipWeapon2", &HomeView::btnEquipWeapon2);
    f.Add("btnEquipHead", &HomeView::btnEquipHead);
    f.Add("btnEquipBody", &HomeView::btnEquipBody);
    f.Add("btnEquipAccessory1", &HomeView::btnEquipAccessory1);
    f.Add("btnEquipAccessory2", &HomeView::btnEquipAccessory2);
    f.Add("btnAvatar", &HomeView::btnAvatar);
    f.Add("tglHeadEquipVisible", &HomeView::tglHeadEquipVisible);
    f.Add("txtLife", &HomeView::txtLife);
    f.Add("txtStatMove", &HomeView::txtStatMove);
    f.Add("txtStatDodge", &HomeView::txtStatDodge);
    f.Add("txtStatRange", &HomeView::txtStatRange);
    f.Add("pnlEquipInventory", &HomeView::pnlEquipInventory);
    f.Add("pnlUIGuard", &HomeView::pnlUIGuard);
    f.Add("btnQuest", &HomeView::btnQuest);
    f.Add("btnDailyBonus", &HomeView::btnDailyBonus);
    f.Add("pnlArea", &HomeView::pnlArea);
    f.Add("imgArea", &HomeView::imgArea);
    f.Add("lblArea", &HomeView::lblArea);
    f.Add("txtStages", &HomeView::txtStages);
    f.Add("txtAreaStamina", &HomeView::txtAreaStamina);
    f.Add("btnPrevArea", &HomeView::btnPrevArea);
    f.Add("btnNextArea", &HomeView::btnNextArea);
    f.Add("btnDailyPlay", &HomeView::btnDailyPlay);
    f.Add("btnShufflePlay", &HomeView::btnShufflePlay);
    f.Add("btnAreaDrop", &HomeView::btnAreaDrop);
    f.Add("pnlResumePlay", &HomeView::pnlResumePlay);
    f.Add("imgSuspendArea", &HomeView::imgSuspendArea);
    f.Add("lblSuspendStage", &HomeView::lblSuspendStage);
    f.Add("lblResumeConfirm", &HomeView::lblResumeConfirm);
    f.Add("btnResume", &HomeView::btnResume);
    f.Add("btnDeletePlay", &HomeView::btnDeletePlay);
    f.Add("imgTutorialPointerTab", &HomeView::imgTutorialPointerTab);
    f.Add("imgTutorialPointerArea", &HomeView::imgTutorialPointerArea);
    f.Add("imgTutorialPointerStart", &HomeView::imgTutorialPointerStart);
    f.Add("lblLockSkillFeature", &HomeView::lblLockSkillFeature);
    f.Add("btnConfig", &HomeView::btnConfig);
    f.Add("btnHelp", &HomeView::btnHelp);
    f.Add("btnPrivacy", &HomeView::btnPrivacy);
    f.Add("btnShare", &HomeView::btnShare);
    f.Add("btnDebug", &HomeView::btnDebug);
}

// ---------------------------------------------------------------- start and tabs

void HomeView::Start() {
    // Listeners go in before the first tab is selected, so a selection event raised by InitTabPage
    // already reaches OnSelectTab.
    Bind();
    // The guard has to start hidden, because OnClickEquipment takes a visible guard to mean that a
    // slot choice is running.
    if (GuardPanel* guard = pnlUIGuard.get()) guard->IsVisible(false);
    InitTabPage(TabPage::Guild);
}

void HomeView::Bind() {
    // Listeners add up, so a second pass would make one click raise its event twice.
    if (m_Bound) return;
    m_Bound = true;
    // The callbacks capture a handle instead of `this` and test it first, so an event that arrives
    // after the view is gone does nothing.
    engine::Handle<HomeView> self = this;
    if (UITabGroup* tabs = tabHome.get())
        tabs->onSelect.AddListener([self](UITabGroup*, int index) {
            if (self) self->OnSelectTab(index);
        });
    // SlotButtons leaves out missing slots, so no null check is needed here.
    for (EquipButton* slot : SlotButtons())
        slot->onClickEquip.AddListener([self](EquipButton* sender, const DBTEquipment& equip) {
            if (self) self->OnClickEquipment(sender, equip);
        });
    if (GuardPanel* guard = pnlUIGuard.get())
        guard->onClick.AddListener([self](UIClickablePanel*) {
            if (self) self->OnClickGuard();
        });
    // Wires one button: a missing button is skipped, and the action gets the view only while the
    // handle still resolves.
    auto bindClick = [self](UISoundButton* button, auto action) {
        if (!button) return;
        button->onClick.AddListener([self, action](UIReactor*) {
            if (self) action(*self);
        });
    };
    // The callback member is read when the click comes, not here, so it may be assigned or
    // replaced after Bind.
    bindClick(btnAvatar.get(), [](HomeView& v) { v.RaiseLocked(v.onAvatarSetting); });
    bindClick(btnConfig.get(), [](HomeView& v) { v.RaiseLocked(v.onSystemSetting); });
    // Raised without locking the view, unlike the avatar and settings buttons above.
    bindClick(btnQuest.get(), [](HomeView& v) {
        if (v.onShowQuest) v.onShowQuest(&v);
    });
    bindClick(btnDailyBonus.get(), [](HomeView& v) {
        if (v.onShowDailyBonus) v.onShowDailyBonus(&v);
    });
    bindClick(btnHelp.get(), [](HomeView& v) {
        if (v.onShowHelp) v.onShowHelp(&v);
    });
    bindClick(btnResume.get(), [](HomeView& v) {
        if (v.onResumeExplore) v.onResumeExplore(&v);
    });
    bindClick(btnDeletePlay.get(), [](HomeView& v) {
        if (v.onDeletePlay) v.onDeletePlay(&v);
    });
    bindClick(btnDailyPlay.get(), [](HomeView& v) {
        // The area is looked up at click time, so paging counts. The empty check matters because
        // GetSelectedArea would otherwise hand out a default AreaInfo, whose id belongs to no
        // listed area.
        if (v.onStartDaily && !v.m_Areas.empty()) v.onStartDaily(&v, v.GetSelectedArea().m_area.area_id);
    });
    bindClick(btnShufflePlay.get(), [](HomeView& v) {
        if (v.onStartSuffle && !v.m_Areas.empty()) v.onStartSuffle(&v, v.GetSelectedArea().m_area.area_id);
    });
    bindClick(btnAreaDrop.get(), [](HomeView& v) {
        if (v.onShowAreaDrops && !v.m_Areas.empty()) v.onShowAreaDrops(&v, v.GetSelectedArea());
    });
    bindClick(btnNextArea.get(), [](HomeView& v) {
        // Stops at the last area: with 5 areas, index 3 moves to 4 and index 4 stays there.
        // SetSelectedArea then redraws the area and both arrows.
        if (v.m_SelectedArea + 1 < static_cast<int32_t>(v.m_Areas.size())) ++v.m_SelectedArea;
        v.SetSelectedArea(false);
    });
    bindClick(btnPrevArea.get(), [](HomeView& v) {
        // Stops at index 0, the first area.
        if (v.m_SelectedArea > 0) --v.m_SelectedArea;
        v.SetSelectedArea(false);
    });
    // Calls the service directly; no callback of the view is involved.
    bindClick(btnPrivacy.get(), [](HomeView&) { Vadodadove::Instance()->ShowYSZC(); });
    // This is a single assigned callback, not a listener list, so a later assignment would replace
    // it.
    if (TimeBonusPanel* timeBonus = pnlTimeBonus.get())
        timeBonus->onSelectTimeBonus = [self](const TimeBonusInfo& info) {
            if (self && self->onShowTimeBonus) self->onShowTimeBonus(self.get(), info);
        };
    if (UIToggle* toggle = tglHeadEquipVisible.get())
        toggle->onValueChanged.AddListener([self](bool on) {
            if (self && self->onHeadEquipVisible) self->onHeadEquipVisible(self.get(), on);
        });
    // The debug button never stays in the running screen. It is switched off first, so it is out
    // of sight whenever the destruction takes place.
    if (UISoundButton* debug = btnDebug.get()) {
        debug->gameObject()->SetActive(false);
        engine::Destroy(debug->gameObject());
    }
}

void HomeView::RaiseLocked(OnViewEvent& event) {
    // The popup that the presenter opens modally unlocks the view when it hides; with no one
    // to open it, the view is given back at once.
    Lock();
    if (event) event(this);
    else Unlock();
}

void HomeView::InitTabPage(TabPage page) {
    // Every page is hidden first, so the selected one is the sole page left to show.
    for (int i = 0; i < static_cast<int>(TabPage::Count); ++i) SetActive(PagePanel(static_cast<TabPage>(i)), false);
    // Hidden separately, because PagePanel returns the locked panel just while a run is suspended.
    SetActive(pnlLocked.get(), false);
    // Set before SelectTab: if that raises onSelect, OnSelectTab finds `from` equal to `to`, so
    // the page fades in with no other page fading out and no camera zoom.
    m_SelectedPage = page;
    if (UITabGroup* tabs = tabHome.get()) tabs->SelectTab(static_cast<int>(page), true);
}

// Maps a page to the panel that stands for it at this moment. The answer for the equipment page
// changes with m_SuspendArea, so ask again after that changes instead of keeping the pointer.
UIAlphaPanel* HomeView::PagePanel(TabPage page) const {
    const int index = static_cast<int>(page);
    if (page == TabPage::Equip && m_SuspendArea.has_value()) return pnlLocked.get();
    // The panel list comes from the scene and may be shorter than the enum; callers must accept
    // null.
    if (index < 0 || index >= static_cast<int>(pnlTabPages.size())) return nullptr;
    return pnlTabPages[index].get();
}

void HomeView::OnSelectTab(int index) {
    // Checked before the cast, so an index without a page neither locks the view nor starts a
    // fade.
    if (index < 0 || index >= static_cast<int>(TabPage::Count)) return;
    const TabPage to = static_cast<TabPage>(index);
    // Held for the whole fade; OnTabFadeComplete gives it back unless a modal popup has taken
    // over.
    Lock();
    engine::Handle<HomeView> self = this;
    FadeTabPage(m_SelectedPage, to, [self, to] {
        if (self) self->OnTabFadeComplete(to);
    });
}

void HomeView::OnTabFadeComplete(TabPage page) {
    // From here on SetSuspendPlay may swap the equipment panels directly again.
    m_TabFading = false;
    m_SelectedPage = page;
    // The equipment list starts from its top at each arrival on the page.
    if (page == TabPage::Equip)
        if (EquipInventoryPanel* inventory = pnlEquipInventory.get()) inventory->SetScrollTop();
    // The unlock state is applied again on arrival, so the page shows either the skill list or the
    // lock message.
    if (page == TabPage::Skill) ShowSkillFeature();
    // During the tutorial this pointer appears on every page except Guild.
    SetActive(imgTutorialPointerTab.get(), m_IsTutorial && page != TabPage::Guild);
    // A popup shown modally meanwhile keeps the view until it hides.
    if (!IsModalHeld()) Unlock();
    // Raised last, so the receiver finds the new page selected and the lock already settled.
    if (onTabChanged) onTabChanged(this, page);
}

void HomeView::FadeTabPage(TabPage from, TabPage to, std::function<void()> onComplete) {
    UIAlphaPanel* pnlFrom = PagePanel(from);
    UIAlphaPanel* pnlTo = PagePanel(to);
    // Selecting the page already on show must not count as a hide, or the end of the fade would
    // switch off the panel it has just faded in.
    const bool isFromHide = pnlFrom && pnlFrom->gameObject()->activeSelf() && from != to;
    if (pnlTo) {
        // Made transparent before it is switched on, so the page does not flash at full strength.
        pnlTo->alpha(0.0f);
        SetActive(pnlTo, true);
    }
    engine::TweenManager& tm = engine::TweenManager::Instance();
    engine::Handle<HomeView> self = this;
    // The tweens outlive this call, so they hold handles and test them at each step instead of
    // keeping raw pointers.
    engine::Handle<UIAlphaPanel> hFrom = pnlFrom, hTo = pnlTo;
    const engine::Ease linear = engine::Ease::Linear;
    // The earlier fade is dropped first, so two sequences do not write the same alphas and camera
    // values.
    m_TabSequence.Kill();
    // Stays set until OnTabFadeComplete; meanwhile SetSuspendPlay leaves the page panels alone.
    m_TabFading = true;
    m_TabSequence = tm.NewSequence();
    m_TabSequence.Join(tm.To<float>([hTo] { return hTo ? hTo->alpha() : 0.0f; },
                                    [hTo](float a) {
                                        if (hTo) hTo->alpha(a);
                                    },
                                    1.0f, TimeFadeTab)
                           .SetEase(linear));
    // Joined, not appended: the old page fades out while the new one fades in, both over
    // TimeFadeTab.
    if (isFromHide)
        m_TabSequence.Join(tm.To<float>([hFrom] { return hFrom ? hFrom->alpha() : 0.0f; },
                                        [hFrom](float a) {
                                            if (hFrom) hFrom->alpha(a);
                                        },
                                        0.0f, TimeFadeTab)
                               .SetEase(linear));
    auto zoom = [&](bool in) {
        // The camera has no single value to tween, so this shared number runs from 0 to 1 and each
        // step passes it to ZoomIn or ZoomOut. It is shared because getter and setter live on
        // after this function returns.
        auto value = std::make_shared<float>(0.0f);
        m_TabSequence.Join(tm.To<float>([value] { return *value; },
                                        [self, value, in](float t) {
                                            *value = t;
                                            // The progress is stored above even when the view is
                                            // gone, so the getter and the setter stay in
                                            // agreement.
                                            if (!self) return;
                                            if (in) self->ZoomIn(t);
                                            else self->ZoomOut(t);
                                        },
                                        1.0f, TimeFadeTab)
                               .SetEase(linear));
    };
    // Depends on the page, not its panel, so the camera also zooms when the locked panel stands in
    // for the equipment page.
    if (from == TabPage::Equip && from != to) zoom(false);
    if (to == TabPage::Equip && from != to) zoom(true);
    // Ties the sequence to the view's life through the handle test.
    m_TabSequence.SetLink([self] { return static_cast<bool>(self); })
        .OnComplete([hFrom, isFromHide, onComplete] {
            // Switched off at the end, not at the start, since the page has to stay active to be
            // seen fading out.
            if (isFromHide && hFrom) hFrom->gameObject()->SetActive(false);
            if (onComplete) onComplete();
        });
}

// Moves the camera from the full view size to half of it as `t` goes from 0 to 1. With a size of
// 10, `t` = 0.25 gives 10 + (5 - 10) * 0.25 = 8.75, and `t` = 1 gives 5.
void HomeView::ZoomIn(float t) {
    // Without a follower camera the tab still fades; just the zoom is left out.
    if (!FollowerCamera2D::ExistInstance()) return;
    FollowerCamera2D* cam = FollowerCamera2D::Instance();
    const float v = AppManager::WorldCameraViewSize();
    cam->orthographicSize(v + (v * 0.5f - v) * t);
    cam->offset(Lerp(AppManager::WorldCameraNormalOffset(), AppManager::WorldCameraZoomOffset(), t));
    cam->ForceAdjust();
}

// The reverse path of ZoomIn: with a size of 10 it starts at 5, reaches 6.25 at `t` = 0.25 and
// ends at 10. Keep the end points of both in step, or the camera jumps between tabs.
void HomeView::ZoomOut(float t) {
    if (!FollowerCamera2D::ExistInstance()) return;
    FollowerCamera2D* cam = FollowerCamera2D::Instance();
    const float v = AppManager::WorldCameraViewSize();
    cam->orthographicSize(v * 0.5f + (v - v * 0.5f) * t);
    cam->offset(Lerp(AppManager::WorldCameraZoomOffset(), AppManager::WorldCameraNormalOffset(), t));
    cam->ForceAdjust();
}

// ---------------------------------------------------------------- counters

void HomeView::SetUserInfo(int64_t coins, int64_t gems, const StaminaModel::StaminaInfo& staminaInfo) {
    SetCoinInfo(coins);
    SetGemInfo(gems);
    SetStaminaInfo(staminaInfo);
}

void HomeView::SetCoinInfo(int64_t coins) {
    // Thousands are grouped, so 1234567 shows as 1,234,567, and zero still shows as 0.
    if (UserStatePanel* p = pnlCoins.get()) p->SetState(engine::fmt::Format("{0:#,0}", coins));
}

void HomeView::SetGemInfo(int64_t gems) {
    if (UserStatePanel* p = pnlGems.get()) p->SetState(engine::fmt::Format("{0:#,0}", gems));
}

// How far the current stamina point has recovered, from 0 to 1. The time and the recovery interval
// are passed in, so the result depends on the arguments alone.
float HomeView::StaminaGaugeFill(const StaminaModel::StaminaInfo& info, int64_t now, int32_t secondPerStamina) {
    if (info.staminaNow >= info.staminaMax) return 1.0f;
    // Also keeps the remainder below from dividing by zero.
    if (secondPerStamina <= 0) return 1.0f;
    // maxUt is when stamina will be full, so the remainder is the wait for the next point. With
    // 300 seconds per point and 750 seconds to full, 150 remain and the gauge shows 1 - 150 / 300
    // = 0.5.
    const int64_t rest = (info.maxUt - now) % static_cast<int64_t>(secondPerStamina);
    // Zero means a point is due at this very second. The remainder takes the sign of the dividend,
    // so it is negative or zero once maxUt has passed; both cases show a full gauge.
    if (rest <= 0) return 1.0f;
    const float ratio = static_cast<float>(rest) / static_cast<float>(secondPerStamina);
    return 1.0f - std::clamp(ratio, 0.0f, 1.0f);
}

// The clock is read at the call, so the gauge advances just as often as this is called.
void HomeView::SetStaminaInfo(const StaminaModel::StaminaInfo& info) {
    if (UserStatePanel* p = pnlStamina.get())
        p->SetState(engine::fmt::Format("{0}/{1}", info.staminaNow, info.staminaMax));
    if (engine::ui::Image* gauge = imgStaminaGauge.get())
        gauge->SetFillAmount(
            StaminaGaugeFill(info, AppTime::UnixTime(), AppModel::Instance().SecondPerStamina()));
}

// ---------------------------------------------------------------- shop, bonus, inventory, skills

void HomeView::SetLootBox(const std::vector<LootBoxInfo>& lootBoxInfos, int64_t userGem, bool box1IsReadyAd,
                          bool box2IsReadyAd) {
    LootBoxListPanel* list = pnlLootBoxList.get();
    if (list) {
        engine::Handle<HomeView> self = this;
        // The list reports draws through this callback, and the draw type leaves the view as a
        // plain integer.
        list->SetLootBoxes(lootBoxInfos, userGem, box1IsReadyAd, box2IsReadyAd,
                           [self](int32_t boxId, int32_t itemId, DBMLootBox::DrawType type) {
                               if (self && self->onDrawLootBox) self->onDrawLootBox(boxId, itemId, static_cast<int32_t>(type));
                           });
    }
    // The shop badge shows while a free (advertisement) draw is offered.
    if (btnShop) btnShop->IsNoticeVisible(list && list->ExistUseAd());
}

bool HomeView::SetLootBoxAdReady() {
    // While the view is locked nothing is polled and false is returned, so the caller can tell a
    // skipped poll from a finished one. A missing list still counts as done.
    if (IsLocked()) return false;
    LootBoxListPanel* list = pnlLootBoxList.get();
    if (list) list->SetReadyAds();
    // Worked out again after the poll, because new readiness can change whether a free draw is on
    // offer.
    if (btnShop) btnShop->IsNoticeVisible(list && list->ExistUseAd());
    return true;
}

void HomeView::RefreshLootBoxAdTimes() {
    if (LootBoxListPanel* list = pnlLootBoxList.get()) list->RefreshAdTimes();
}

void HomeView::SetPurhaseItem(const std::optional<ProductItemInfo>& productItem, bool isReady) {
    PurchasePanel* panel = pnlPurchase.get();
    if (!panel) return;
    // No product means nothing to offer, so the whole panel is hidden and its old callbacks are
    // left as they were.
    if (!productItem) {
        panel->IsVisible(false);
        return;
    }
    panel->IsVisible(true);
    engine::Handle<HomeView> self = this;
    panel->SetPurchaseItem(
        *productItem, isReady,
        [self](const std::optional<std::string>& key) {
            // The event takes a plain string, so a missing key is passed on as empty text.
            if (self && self->onPurchase) self->onPurchase(key.value_or(std::string()));
        },
        [self] {
            if (self && self->onRestore) self->onRestore();
        });
}

void HomeView::SetTimeBonusInfo(const std::optional<TimeBonusInfo>& timeBonusInfo, bool isReadyAd) {
    // A copy is kept so that ExistNextTimeBonus can still answer when the scene has no bonus
    // panel.
    m_TimeBonus = timeBonusInfo;
    if (TimeBonusPanel* panel = pnlTimeBonus.get()) panel->SetTimeBonusInfo(timeBonusInfo, isReadyAd);
}

bool HomeView::ExistNextTimeBonus() const {
    // The panel's own state has priority over the copy kept here.
    if (const TimeBonusPanel* panel = pnlTimeBonus.get()) return panel->ExistTimeBonus();
    return m_TimeBonus.has_value();
}

void HomeView::RefreshTimeBonus(bool isReadyAd) {
    if (TimeBonusPanel* panel = pnlTimeBonus.get()) panel->RefreshTimeBonus(isReadyAd);
}

// Fills the list and renews its three callbacks: selecting an item, merging and crafting. The
// equipment tab's badge follows isCraftComplete, so a finished craft is visible from the other
// tabs too.
void HomeView::SetEquipInventory(const std::vector<DBTEquipment>& equipments, bool isCraftComplete) {
    engine::Handle<HomeView> self = this;
    if (EquipInventoryPanel* inventory = pnlEquipInventory.get())
        inventory->SetEquipInventory(
            equipments, isCraftComplete,
            [self](const DBTEquipment& e) {
                if (self && self->onEquipment) self->onEquipment(self.get(), e);
            },
            [self] {
                if (self && self->onMergeEquip) self->onMergeEquip(self.get());
            },
            [self] {
                if (self && self->onCraftEquip) self->onCraftEquip(self.get());
            });
    if (btnEquipment) btnEquipment->IsNoticeVisible(isCraftComplete);
}

// The light update for a craft that finishes: the list's state and the tab's badge change
// together, without handing over the equipment again.
void HomeView::RefreshCrafted(bool isCraftComplete) {
    if (EquipInventoryPanel* inventory = pnlEquipInventory.get()) inventory->RefreshCrafted(isCraftComplete);
    if (btnEquipment) btnEquipment->IsNoticeVisible(isCraftComplete);
}

void HomeView::SetUnlockSkills(const std::vector<SkillInfo>& skills, int64_t coins, int64_t gems) {
    SkillUnlockPanel* panel = pnlSkillUnlock.get();
    if (!panel) return;
    engine::Handle<HomeView> self = this;
    panel->SetUnlockSkills(
        skills, coins, gems,
        [self](const std::string& text, engine::Vector3 position) {
            if (self && self->onShowHint) self->onShowHint(text, position);
        },
        [self](int32_t skillId) {
            if (self && self->onUnlockSkill) self->onUnlockSkill(skillId);
        },
        [self](int32_t skillId, int32_t step, SkillDetailPanel::AcquireReply reply) {
            // The reply object is moved to the receiver, which is then the one to answer the
            // panel.
            if (self && self->onAcquireSkill) self->onAcquireSkill(skillId, step, std::move(reply));
        });
}

// Passes on new amounts alone; the skill list and callbacks given to SetUnlockSkills are not sent
// again.
void HomeView::RefreshUnlockSkills(int64_t coins, int64_t gems) {
    if (SkillUnlockPanel* panel = pnlSkillUnlock.get()) panel->RefreshUnlockSkills(coins, gems);
}

// Handles the quest and shop badges and ignores other values. The shop badge is also set by
// SetLootBox and SetLootBoxAdReady, so whichever call comes last decides it.
void HomeView::SetBadge(Badge badge, bool isVisible) {
    if (badge == Badge::Quest && btnQuest) btnQuest->IsNoticeVisible(isVisible);
    if (badge == Badge::Shop && btnShop) btnShop->IsNoticeVisible(isVisible);
}

// ---------------------------------------------------------------- equipment

std::vector<EquipButton*> HomeView::SlotButtons() const {
    std::vector<EquipButton*> out;
    // Both weapons come first, then head, body and the two accessories.
    for (EquipButton* b : {btnEquipWeapon1.get(), btnEquipWeapon2.get(), btnEquipHead.get(), btnEquipBody.get(),
                           btnEquipAccessory1.get(), btnEquipAccessory2.get()})
        if (b) out.push_back(b);
    return out;
}

void HomeView::SetAvatarEquip(const DBTAvatar& avatar, const PlayerStatus& playerStatus) {
    const EquipmentModel& equipments = EquipmentModel::Instance();
    // Fills one slot and tells whether it holds an item. A uid of 0 or less means an empty slot,
    // and a uid with no equipment record is shown as empty too.
    auto fill = [&](EquipButton* button, int64_t uid) {
        if (!button) return false;
        std::optional<DBTEquipment> record;
        if (uid > 0) record = equipments.GetEquipment(uid);
        if (record) button->SetEqupInfo(*record);
        else button->UnsetEquipInfo();
        return record.has_value();
    };
    // The results are kept for the weapons alone, since their slots carry an attack caption that
    // has to vanish when empty.
    const bool weapon1 = fill(btnEquipWeapon1.get(), avatar.weapon1_equip_uid);
    const bool weapon2 = fill(btnEquipWeapon2.get(), avatar.weapon2_equip_uid);
    fill(btnEquipHead.get(), avatar.head_equip_uid);
    fill(btnEquipBody.get(), avatar.body_equip_uid);
    fill(btnEquipAccessory1.get(), avatar.ex1_equip_uid);
    fill(btnEquipAccessory2.get(), avatar.ex2_equip_uid);
    // A weapon's attack caption shows with its badge (the object holding it inside the button).
    auto showAttack = [](EquipButton* button, bool on) {
        engine::ui::Text* c = button ? button->caption() : nullptr;
        if (!c) return;
        SetActive(c, on);
        engine::Transform* holder = c->transform()->parent();
        // The badge is switched just when it is a separate object. If the caption sits directly
        // under the button, its parent is the button itself, and switching that off would hide the
        // whole slot.
        if (holder && holder != button->transform() && holder->gameObject()->activeSelf() != on)
            holder->gameObject()->SetActive(on);
    };
    showAttack(btnEquipWeapon1.get(), weapon1);
    showAttack(btnEquipWeapon2.get(), weapon2);
    if (UIToggle* toggle = tglHeadEquipVisible.get()) toggle->SetIsOn(avatar.IsEquipHeadVisible());
    // Kept so that OnChangeLanguage can format the figures again.
    m_PlayerStatus = playerStatus;
    SetPlayerStatus(playerStatus);
}

void HomeView::SetPlayerStatus(const PlayerStatus& s) {
    SetText(txtLife.get(), std::to_string(s.LifeMax()));
    // The speed rate is a percentage with 100 as normal, and the text shows the difference: 115
    // gives 15, 100 gives 0. The dodge and range values are already differences and go in
    // unchanged.
    SetText(txtStatMove.get(), AppRes::ToFormat(AppRes::Str::total_stat_move, s.MoveSpeedRate() - 100));
    SetText(txtStatDodge.get(), AppRes::ToFormat(AppRes::Str::total_stat_dodge, s.buff_evasion_percent));
    SetText(txtStatRange.get(), AppRes::ToFormat(AppRes::Str::total_stat_range, s.buff_range_percent));
    SetCaption(btnEquipWeapon1.get(), std::to_string(s.Weapon1Attack()));
    SetCaption(btnEquipWeapon2.get(), std::to_string(s.Weapon2Attack()));
}

void HomeView::SetEquipSlotSelect(const DBTEquipment& equipment,
                                  std::function<void(DBTEquipment::EquipSlot)> onSelSlot) {
    // An earlier choice is dropped before the early returns, so a choice that cannot start leaves
    // no old callback waiting.
    onSelectSlot = nullptr;
    const std::optional<DBMEquipment> master = EquipmentModel::Instance().GetMasterEquipment(equipment.equipment_id);
    // Without a master record the item's type is unknown, so there are no slots to offer.
    if (!master) return;
    GuardPanel* guard = pnlUIGuard.get();
    if (!guard) return;
    guard->ShowFront();
    // Whatever is not a weapon is offered the two accessory slots, so this suits just the kinds of
    // equipment that have a pair of slots.
    const bool weapon = master->equip_type == static_cast<int32_t>(DBMEquipment::EquipType::Weapon);
    EquipButton* first = weapon ? btnEquipWeapon1.get() : btnEquipAccessory1.get();
    EquipButton* second = weapon ? btnEquipWeapon2.get() : btnEquipAccessory2.get();
    // The two candidate slots are brought in front of the guard to stay clickable; a click on the
    // guard itself ends in OnClickGuard.
    if (first) guard->SetFrontThis(first->transform());
    if (second) guard->SetFrontThis(second->transform());
    // Stored last, once the guard is up, because both click handlers need the callback to finish
    // the choice.
    onSelectSlot = std::move(onSelSlot);
}

void HomeView::OnClickEquipment(EquipButton* sender, const DBTEquipment& equip) {
    GuardPanel* guard = pnlUIGuard.get();
    // A visible guard turns a slot click into the answer to SetEquipSlotSelect instead of opening
    // the item.
    if (guard && guard->IsVisible()) {
        if (!onSelectSlot) return;
        // Stays None when the sender is neither a weapon nor an accessory slot.
        DBTEquipment::EquipSlot slot = DBTEquipment::EquipSlot::None;
        if (sender == btnEquipAccessory2.get()) slot = DBTEquipment::EquipSlot::Accessory2;
        else if (sender == btnEquipAccessory1.get()) slot = DBTEquipment::EquipSlot::Accessory1;
        else if (sender == btnEquipWeapon2.get()) slot = DBTEquipment::EquipSlot::Weapon2;
        else if (sender == btnEquipWeapon1.get()) slot = DBTEquipment::EquipSlot::Weapon1;
        // Moved out, cleared and the guard hidden before the call, so the callback may start a new
        // choice at once without it being wiped afterwards. The explicit null is needed because a
        // moved-from std::function has an unspecified state.
        auto callback = std::move(onSelectSlot);
        onSelectSlot = nullptr;
        guard->IsVisible(false);
        callback(slot);
        return;
    }
    // Outside a slot choice the click simply reports the item in the slot.
    if (onEquipment) onEquipment(this, equip);
}

// A click beside the offered slots cancels the choice. The callback still runs, with None, so
// whoever asked learns that it ended.
void HomeView::OnClickGuard() {
    if (!onSelectSlot) return;
    auto callback = std::move(onSelectSlot);
    onSelectSlot = nullptr;
    if (GuardPanel* guard = pnlUIGuard.get()) guard->IsVisible(false);
    callback(DBTEquipment::EquipSlot::None);
}

// ---------------------------------------------------------------- areas

int32_t HomeView::GetLastPlayArea(bool& isTutorial) const {
    // Assumed true until a cleared tutorial area is found, so a new player without records is in
    // the tutorial.
    isTutorial = true;
    int32_t result = 0;
    int64_t latest = 0;
    for (size_t i = 0; i < m_Areas.size(); ++i) {
        const AreaInfo& a = m_Areas[i];
        // Without a record the area was never played and can affect neither result.
        if (!a.t_area) continue;
        // Strictly later, so on a tie the earlier area stays: times 100, 500, 500 give index 1.
        // When no area has been played the result is 0, the first area.
        if (a.t_area->last_ut > latest) {
            latest = a.t_area->last_ut;
            result = static_cast<int32_t>(i);
        }
        // May sit anywhere in the list, so the loop runs to the end instead of stopping at the
        // latest area.
        if (a.isTutorialArea && a.t_area->IsCleared()) isTutorial = false;
    }
    return result;
}

bool HomeView::IsUnlockedSkillTab() const {
    // The feature hangs on the third area, index 2, so a shorter list counts as locked and keeps
    // the access below in range.
    if (m_Areas.size() < 3) return false;
    // Clearing the area is not enough; its master data must also mark it as the one that unlocks
    // skills.
    return m_Areas[2].IsCleared() && m_Areas[2].m_area.IsSkillUnlockArea();
}

void HomeView::SetAreaData(const std::vector<AreaInfo>& areas) {
    m_Areas = areas;
    bool tutorial = false;
    // Each new list moves the selection to the area played last and drops any paging done before.
    m_SelectedArea = GetLastPlayArea(tutorial);
    m_IsTutorial = tutorial;
    // Runs after m_IsTutorial is set, because that decides whether the next arrow works.
    SetSelectedArea(false);
    // Hidden here whatever the mode; OnTabFadeComplete shows it once the player leaves the Guild
    // page.
    SetActive(imgTutorialPointerTab.get(), false);
    if (m_IsTutorial) {
        SetActive(imgTutorialPointerArea.get(), true);
        SetActive(imgTutorialPointerStart.get(), true);
        // The tweens are made once, however often the data is set. Another set would start from
        // wherever the pointers are by then and move the same objects twice.
        if (m_PointerTweens.empty()) {
            SetTutorialPointerAnimation(imgTutorialPointerTab.get());
            SetTutorialPointerAnimation(imgTutorialPointerArea.get());
            SetTutorialPointerAnimation(imgTutorialPointerStart.get());
        }
    } else {
        SetActive(imgTutorialPointerArea.get(), false);
        SetActive(imgTutorialPointerStart.get(), false);
    }
    // These three read the third area from the new list, so they must follow the assignment of
    // m_Areas.
    SetSkillTabCaption();
    ShowSkillFeature();
    SetSkillLockText();
}

void HomeView::SetSkillTabCaption() {
    HomeTabButton* skill = btnSkill.get();
    if (!skill) return;
    // Caption and icon both follow this one test, so the tab cannot show a lock beside the skill
    // name.
    const bool unlocked = IsUnlockedSkillTab();
    SetCaption(skill, AppRes::ToText(unlocked ? AppRes::Str::home_skill : AppRes::Str::unknown));
    SetImage(skill->icon(), ResManager::Instance().GetSysImage(unlocked ? KeyIconSkill : KeyIconLock));
}

void HomeView::ShowSkillFeature() {
    // The skill list while the feature is open; the lock message in its place until then.
    const bool unlocked = IsUnlockedSkillTab();
    if (SkillUnlockPanel* panel = pnlSkillUnlock.get()) panel->IsVisible(unlocked);
    SetActive(lblLockSkillFeature.get(), !unlocked);
}

void HomeView::SetSkillLockText() {
    // Names the third area as the condition, matching IsUnlockedSkillTab; with a shorter list the
    // label keeps its text.
    if (m_Areas.size() < 3) return;
    SetText(lblLockSkillFeature.get(), AppRes::ToFormat(AppRes::Str::msg_cond_skill_feature,
                                                        KeyText(m_Areas[2].m_area.name_key)));
}

// Redraws the selected area. With isChangeLanguage true it renews texts and pictures and stops
// before the buttons, whose state does not depend on the language.
void HomeView::SetSelectedArea(bool isChangeLanguage) {
    // Also protects the clamp below, whose upper bound would be -1 for an empty list, less than
    // its lower bound.
    if (m_Areas.empty()) return;
    // Pulls an index left from a longer list back into range: 5 with 3 areas becomes 2.
    m_SelectedArea = std::clamp<int32_t>(m_SelectedArea, 0, static_cast<int32_t>(m_Areas.size()) - 1);
    const AreaInfo& a = m_Areas[m_SelectedArea];
    const DBMArea& area = a.m_area;
    ResManager& res = ResManager::Instance();
    // Tested first, so an announced area shows neither number nor stages, whatever its lock state.
    if (area.IsComingSoon()) {
        SetText(lblArea.get(), AppRes::ToText(AppRes::Str::to_be_continued));
        SetText(txtStages.get(), "");
        SetActive(txtAreaStamina.get(), false);
        SetImage(imgArea.get(), res.GetAreaComingSoon());
    } else if (!area.IsHideLock() || a.isSelectable) {
        // The number is the list index in two digits, so index 3 gives "03 - " and the name.
        SetText(lblArea.get(), engine::fmt::Format("{0:00} - {1}", m_SelectedArea, KeyText(area.name_key)));
        // Without a play record the reached stage counts as 0, so an area of 20 stages reads "0 /
        // 20".
        SetText(txtStages.get(),
                engine::fmt::Format("{0:#,0} / {1:#,0}", a.t_area ? a.t_area->stage_no : 0, area.stage_max));
        SetActive(txtAreaStamina.get(), true);
        SetText(txtAreaStamina.get(), std::to_string(area.stamina));
        SetImage(imgArea.get(), res.GetAreaThumbnail(area.image_key.value_or("")));
    } else {
        // A hidden locked area keeps its number but not its name, stages, stamina cost or picture.
        SetText(lblArea.get(), engine::fmt::Format("{0:00} - {1}", m_SelectedArea, AppRes::ToText(AppRes::Str::unknown)));
        SetText(txtStages.get(), "");
        SetActive(txtAreaStamina.get(), false);
        SetImage(imgArea.get(), res.GetAreaComingSoon());
    }
    if (isChangeLanguage) return;
    const bool soon = area.IsComingSoon();
    if (UISoundButton* b = btnDailyPlay.get()) {
        SetActive(b, !soon);
        // Daily play needs a selectable area, while shuffle play and the drop list below need a
        // cleared one.
        b->IsInteractable(a.isSelectable);
    }
    if (UISoundButton* b = btnShufflePlay.get()) {
        // Hidden where the area has no shuffle mode, but merely disabled where it has one and is
        // not cleared yet.
        SetActive(b, area.UseSuffle() && !soon);
        b->IsInteractable(a.IsCleared());
    }
    if (UISoundButton* b = btnAreaDrop.get()) {
        SetActive(b, !soon && a.ExistDrops());
        b->IsInteractable(a.IsCleared());
    }
    if (UISoundButton* b = btnNextArea.get())
        b->IsInteractable(m_SelectedArea < static_cast<int32_t>(m_Areas.size()) - 1 && !m_IsTutorial);
    // The way back stays open during the tutorial, unlike the next arrow above.
    if (UISoundButton* b = btnPrevArea.get()) b->IsInteractable(m_SelectedArea > 0);
}

AreaInfo HomeView::GetSelectedArea() const {
    // A default value for an empty list; the click handlers test for that case before they call.
    if (m_Areas.empty()) return AreaInfo{};
    return m_Areas[std::clamp<int32_t>(m_SelectedArea, 0, static_cast<int32_t>(m_Areas.size()) - 1)];
}

void HomeView::SetTutorialPointerAnimation(engine::ui::Image* image) {
    if (!image) return;
    // Interface objects are placed from their anchored position, so the pointer moves that.
    auto* rect = image->GetComponent<engine::ui::RectTransform>();
    if (!rect) return;
    const engine::Vector2 p = rect->anchoredPosition();
    // A negative x scale marks a pointer turned sideways, which moves along x; the others move
    // along y.
    const bool mirrored = image->transform()->localScale().x < 0;
    engine::Handle<engine::ui::RectTransform> hr = rect;
    engine::TweenManager& tm = engine::TweenManager::Instance();
    // The start is the position in the scene. With a move of 10, a pointer at y = 40 goes to 30
    // and back.
    const float end = (mirrored ? p.x : p.y) - TutoAnimationMove;
    engine::Tween tween = tm.To<float>(
        [hr, mirrored] { return hr ? (mirrored ? hr->anchoredPosition().x : hr->anchoredPosition().y) : 0.0f; },
        [hr, mirrored](float v) {
            if (!hr) return;
            // The current position is read again at each step, so the axis that is not animated
            // keeps its value.
            engine::Vector2 q = hr->anchoredPosition();
            (mirrored ? q.x : q.y) = v;
            hr->SetAnchoredPosition(q);
        },
        end, TimeTutoAnimation);
    // Loops without end, so the link is what ties the animation to the pointer's life.
    tween.SetLoops(-1, engine::LoopType::Yoyo).SetLink([hr] { return static_cast<bool>(hr); });
    // Keeping the tween also tells SetAreaData that the animations were already started.
    m_PointerTweens.push_back(tween);
}

void HomeView::SetSuspendPlay(const std::optional<DBMArea>& area, int32_t stageNo) {
    // Has to be stored first, since PagePanel reads it below to choose between the equipment page
    // and the locked panel.
    m_SuspendArea = area;
    m_SuspendStageNo = stageNo;
    // The area panel and the resume panel exclude each other: a suspended run must be resumed or
    // deleted before another area can be picked here.
    SetActive(pnlArea.get(), !area.has_value());
    SetActive(pnlResumePlay.get(), area.has_value());
    if (area) {
        SetText(lblSuspendStage.get(), FormatAreaStageShort(*area, stageNo));
        SetImage(imgSuspendArea.get(), ResManager::Instance().GetAreaThumbnail(area->image_key.value_or("")));
    }
    // The page on show follows at once when it is the equipment page.
    if (m_SelectedPage == TabPage::Equip && !m_TabFading) {
        UIAlphaPanel* shown = PagePanel(TabPage::Equip);
        // The panel to hide is taken by index, because while a run is suspended PagePanel answers
        // with the locked panel for the equipment page.
        UIAlphaPanel* other = area ? (pnlTabPages.size() > 1 ? pnlTabPages[1].get() : nullptr) : pnlLocked.get();
        SetActive(other, false);
        if (shown) {
            // The panel may still be transparent from an earlier fade, and no fade runs here to
            // bring it back.
            shown->alpha(1.0f);
            SetActive(shown, true);
        }
    }
}

std::string HomeView::FormatAreaStageShort(const DBMArea& area, int32_t stageNo) {
    std::string text = KeyText(area.name_key);
    // The stage is added just for areas with two or more stages: stage 3 of 20 gives the name and
    // " 3/20", while a single-stage area gives the name alone.
    if (area.stage_max >= 2) text += " " + std::to_string(stageNo) + "/" + std::to_string(area.stage_max);
    return text;
}

// ---------------------------------------------------------------- language

void HomeView::OnChangeLanguage(int lang) {
    SetCaption(btnShop.get(), AppRes::ToText(AppRes::Str::home_shop));
    SetCaption(btnEquipment.get(), AppRes::ToText(AppRes::Str::home_equip));
    SetCaption(btnGuild.get(), AppRes::ToText(AppRes::Str::home_guild));
    // Not a plain caption like its neighbours: while the feature is locked the tab must keep its
    // unknown label in the new language too.
    SetSkillTabCaption();
    SetCaption(btnSystem.get(), AppRes::ToText(AppRes::Str::home_system));
    SetText(lblShopTitle.get(), AppRes::ToText(AppRes::Str::home_shop));
    SetText(lblSkillTitle.get(), AppRes::ToText(AppRes::Str::home_skill));
    SetText(lblSystemTitle.get(), AppRes::ToText(AppRes::Str::home_system));
    // The area name is translated, but the buttons keep their state.
    SetSelectedArea(true);
    // The panels hold texts of their own, so the new language is passed down to them.
    if (LootBoxListPanel* list = pnlLootBoxList.get()) list->OnChangeLanguage(lang);
    if (PurchasePanel* purchase = pnlPurchase.get()) purchase->OnChangeLanguage(lang);
    if (EquipInventoryPanel* inventory = pnlEquipInventory.get()) inventory->OnChangeLanguage(lang);
    // Empty until SetAvatarEquip has run; before that there are no figures to format.
    if (m_PlayerStatus) SetPlayerStatus(*m_PlayerStatus);
    SetCaption(btnDailyPlay.get(), AppRes::ToTextNoBreak(AppRes::Str::start_daily));
    SetCaption(btnShufflePlay.get(), AppRes::ToTextNoBreak(AppRes::Str::start_shuffle));
    SetCaption(btnQuest.get(), AppRes::ToText(AppRes::Str::caption_quest));
    SetCaption(btnDailyBonus.get(), AppRes::ToText(AppRes::Str::caption_daily_bonus));
    if (TimeBonusPanel* timeBonus = pnlTimeBonus.get()) timeBonus->OnChangeLanguage(lang);
    SetText(lblResumeConfirm.get(), AppRes::ToText(AppRes::Str::msg_resume_play));
    SetCaption(btnResume.get(), AppRes::ToTextNoBreak(AppRes::Str::resume_play));
    SetCaption(btnDeletePlay.get(), AppRes::ToTextNoBreak(AppRes::Str::delete_save));
    // Rebuilt from the stored area and stage, because the label holds an already translated name.
    if (m_SuspendArea) SetText(lblSuspendStage.get(), FormatAreaStageShort(*m_SuspendArea, m_SuspendStageNo));
    if (SkillUnlockPanel* skills = pnlSkillUnlock.get()) skills->OnChangeLanguage(lang);
    // SetSkillLockText repeats its own length check, so a short list is harmless here.
    if (!m_Areas.empty()) SetSkillLockText();
    SetCaption(btnConfig.get(), AppRes::ToText(AppRes::Str::config));
    SetCaption(btnHelp.get(), AppRes::ToText(AppRes::Str::help));
    SetCaption(btnPrivacy.get(), AppRes::ToText(AppRes::Str::privacy));
    SetText(lblLockFunction.get(), AppRes::ToText(AppRes::Str::msg_exist_suspend));
}
