/*
 * Builds one row per recipe and shows only those that belong to the selected tab. A full refresh
 * destroys the rows, builds new ones, then applies the tab filter and the tab badges;
 * RefreshCraftTime is the lighter path and updates the rows in place. Row actions leave through
 * the popup's callbacks. SetCraftedEquipment locks the popup while the crafted piece is revealed
 * and unlocks it when the reveal completes.
 */
#include "screens/popups/equipment/equip_craft_list_popup.h"

#include "engine/core/game_object.h"
#include "screens/popups/equipment/equip_result_reveal.h"
#include "screens/popups/common/popup_looks.h"
#include "screens/popups/common/template_rows.h"
#include "shell/app_res.h"
#include "shell/res_manager.h"
#include "shell/ui/common_panels.h"
#include "shell/ui/ui_tab_button.h"

namespace {
// A CraftKind value doubles as tab index, badge index and caption index, so the enum order must
// match the order of the tabs. A new kind also needs a caption key in OnChangeLanguage, or its key
// would be the enum's zero value.
constexpr int kKinds = static_cast<int>(EquipCraftListPopup::CraftKind::Count);
}

void EquipCraftListPopup::DeclareFields(engine::FieldList& f) {
    UIBasePopup::DeclareFields(f);
    f.Add("lblCaption", &EquipCraftListPopup::lblCaption);
    f.Add("scrCraft", &EquipCraftListPopup::scrCraft);
    f.Add("pnlEquipCraftBase", &EquipCraftListPopup::pnlEquipCraftBase);
    f.Add("tabEquipCraft", &EquipCraftListPopup::tabEquipCraft);
    f.Add("btnClose", &EquipCraftListPopup::btnClose);
    f.Add("pnlResult", &EquipCraftListPopup::pnlResult);
    f.Add("pnlCrafted", &EquipCraftListPopup::pnlCrafted);
}

EquipCraftListPopup::CraftKind EquipCraftListPopup::GetCraftKind(DBMEquipment::EquipType type) {
    switch (type) {
        case DBMEquipment::EquipType::Weapon: return CraftKind::Weapon;
        case DBMEquipment::EquipType::Head: return CraftKind::Head;
        case DBMEquipment::EquipType::Body: return CraftKind::Body;
        // Every type other than weapon, head and body is listed under accessories, so no row is
        // left without a tab.
        default: return CraftKind::Accessory;
    }
}

void EquipCraftListPopup::Start() { Bind(); }

void EquipCraftListPopup::Bind() {
    // Bind is reached from Start and from each fill of the list, whichever comes first; the flag
    // keeps the listeners from being added twice.
    if (m_Bound) return;
    m_Bound = true;
    if (UISoundButton* b = btnClose.get()) b->onClick.AddListener([this](UIReactor*) { Hide(); });
    if (UITabGroup* tabs = tabEquipCraft.get()) tabs->onSelect.AddListener([this](UITabGroup*, int index) {
        ShowByCraftKind(index);
        ScrollRectExtensions::ToScrollTop(scrCraft.get());
    });
    template_rows::HideTemplate(pnlEquipCraftBase.get());
}

void EquipCraftListPopup::ShowCraftList(UIView* parent, const std::vector<CraftInfo>& craftInfos, bool canAdPlay,
                                        int64_t gem, OnViewEvent onClose) {
    Bind();
    SetCraftInfos(craftInfos, canAdPlay, gem, true);
    ShowModal(parent, std::move(onClose));
}

void EquipCraftListPopup::RefreshCraftInfos(const std::vector<CraftInfo>& craftInfos, bool canAdPlay, int64_t gem,
                                            bool isScrollTop) {
    SetCraftInfos(craftInfos, canAdPlay, gem, isScrollTop);
}

void EquipCraftListPopup::OnPrepare() {
    // Every opening lands on the weapon tab; not as a tab action, so the handler always runs.
    if (UITabGroup* tabs = tabEquipCraft.get()) {
        tabs->Initialize();
        // The listener added in Bind answers by filtering the rows and scrolling to the top.
        tabs->SelectTab(static_cast<int>(CraftKind::Weapon), false);
    }
}

void EquipCraftListPopup::SetCraftInfos(const std::vector<CraftInfo>& craftInfos, bool canAdPlay, int64_t gem,
                                        bool isScrollTop) {
    Bind();
    if (UIAlphaPanel* r = pnlResult.get()) r->IsVisible(false);
    bool flags[kKinds] = {false, false, false, false};
    template_rows::DestroyRows(m_EquipCraftPanelList);
    // The row callbacks hold a handle instead of a bare pointer, so a call after the popup is gone
    // does nothing. They look up the popup's callback when called, so it may be set or replaced
    // after the rows are built.
    engine::Handle<EquipCraftListPopup> self = this;
    for (const CraftInfo& info : craftInfos) {
        EquipCraftPanel* row = template_rows::AddFromTemplate(pnlEquipCraftBase.get());
        // Without a template no recipe can get a row, so the loop ends here.
        if (!row) break;
        m_EquipCraftPanelList.emplace_back(row);
        row->SetEquipCraftInfo(
            info, canAdPlay, gem,
            [self](const CraftInfo& c) {
                if (self && self->onSelectCraft) self->onSelectCraft(c);
            },
            [self](const CraftInfo& c) {
                if (self && self->onCompleteCraft) self->onCompleteCraft(c);
            },
            [self](const CraftInfo& c, EquipCraftPanel::PayType pay) {
                if (self && self->onTimeReducation) self->onTimeReducation(c, pay);
            });
        // Read after SetEquipCraftInfo, so the flag reflects the recipe just given to the row. One
        // collectable craft is enough to mark its tab.
        if (row->IsGetable()) flags[static_cast<int>(GetCraftKind(row->equipType()))] = true;
    }
    int kind = 0;
    if (UITabGroup* tabs = tabEquipCraft.get()) {
        tabs->Initialize();
        // A negative index, as when no tab is selected, becomes 0, the first tab.
        kind = std::max(0, tabs->SelectedTabIndex());
    }
    // New rows start out visible whatever their kind, so the filter has to run after every
    // rebuild.
    ShowByCraftKind(kind);
    SetTabBadges(flags);
    if (isScrollTop) ScrollRectExtensions::ToScrollTop(scrCraft.get());
}

void EquipCraftListPopup::SetTabBadges(const bool (&flags)[kKinds]) {
    UITabGroup* tabs = tabEquipCraft.get();
    if (!tabs) return;
    const auto& buttons = tabs->TabButtons();
    // Stops at the shorter of the two counts: with three tabs the fourth flag is ignored. Tabs
    // that are not a NoticeTabButton are passed over.
    for (int i = 0; i < kKinds && i < static_cast<int>(buttons.size()); ++i)
        if (auto* notice = dynamic_cast<NoticeTabButton*>(buttons[static_cast<size_t>(i)].get()))
            notice->IsNoticeVisible(flags[i]);
}

// Hides rows without destroying them, so changing tabs needs no new data. A kind that matches no
// row leaves the list empty.
void EquipCraftListPopup::ShowByCraftKind(int kind) {
    for (const engine::Handle<EquipCraftPanel>& row : m_EquipCraftPanelList)
        if (row) row->gameObject()->SetActive(static_cast<int>(GetCraftKind(row->equipType())) == kind);
}

void EquipCraftListPopup::RefreshCraftTime(bool canAdPlay, int64_t gem) {
    // Flags are gathered afresh over all rows, hidden ones included, so a craft that becomes ready
    // on another tab marks that tab, and a tab with nothing left to collect loses its mark.
    bool flags[kKinds] = {false, false, false, false};
    for (const engine::Handle<EquipCraftPanel>& row : m_EquipCraftPanelList) {
        if (!row) continue;
        row->SetRestTimeInfo(canAdPlay, gem);
        if (row->IsGetable()) flags[static_cast<int>(GetCraftKind(row->equipType()))] = true;
    }
    SetTabBadges(flags);
}

void EquipCraftListPopup::SetCraftedEquipment(const DBTEquipment& equipment, const DBMEquipment& master,
                                              std::function<void()> done) {
    // Paired with the Unlock in the completion callback below.
    Lock();
    if (IconPanel* p = pnlCrafted.get()) {
        // The icon comes from the master record, the rarity from the crafted piece itself.
        p->SetIconInfo(ResManager::Instance().GetEqupIcon(master.icon_key.value_or("")), equipment.rarity);
        if (engine::ui::Image* img = p->icon(); img && img->sprite()) img->SetNativeSize();
    }
    engine::Handle<EquipCraftListPopup> self = this;
    equip_result_reveal::Play(m_SeqResult, pnlResult.get(), TimeFade, TimeCraftedShow,
                              [self] { return static_cast<bool>(self); },
                              [self, done = std::move(done)] {
                                  if (self) {
                                      if (UIAlphaPanel* r = self->pnlResult.get()) r->IsVisible(false);
                                      self->Unlock();
                                  }
                                  // Runs after the unlock, and also when the popup no longer
                                  // exists, so the caller's next step is not lost with it.
                                  if (done) done();
                              });
}

void EquipCraftListPopup::OnChangeLanguage(int lang) {
    popup_looks::SetLabel(lblCaption.get(), AppRes::Str::caption_craft);
    if (UITabGroup* tabs = tabEquipCraft.get()) {
        const AppRes::Str keys[kKinds] = {AppRes::Str::equip_weapon, AppRes::Str::equip_head, AppRes::Str::equip_body,
                                          AppRes::Str::equip_accessory};
        const auto& buttons = tabs->TabButtons();
        for (int i = 0; i < kKinds && i < static_cast<int>(buttons.size()); ++i)
            if (UIButton* b = buttons[static_cast<size_t>(i)].get())
                if (engine::ui::Text* c = b->caption()) c->SetText(AppRes::ToTextNoBreak(keys[i]));
    }
    // The hidden template is updated too, so rows copied from it later start in the current
    // language.
    if (EquipCraftPanel* base = pnlEquipCraftBase.get()) base->OnChangeLanguage(lang);
    for (const engine::Handle<EquipCraftPanel>& row : m_EquipCraftPanelList)
        if (row) row->OnChangeLanguage(lang);
}

void EquipCraftListPopup::OnDestroy() {
    // Ends the reveal before the base class tears down, so it stops driving the panels of a popup
    // that is going away.
    m_SeqResult.Kill(false);
    UIBasePopup::OnDestroy();
}

ENGINE_REGISTER_COMPONENT(EquipCraftListPopup);
