/*
 * Runs a pick-two flow over a list of equipment buttons. Clicks pass through OnClickEquip into the
 * main and partner picks, and the decide button shows only while both are set. Deciding locks the
 * popup and hands two unique ids to onMerge; it stays locked until SetMergedEquipment finishes its
 * reveal or MergeFailed is called, and both rebuild the list and clear the picks. The records
 * passed in must keep equal pieces next to each other, because candidates are found by comparing
 * neighbours.
 */
#include "screens/popups/equipment/equip_merge_popup.h"

#include "models/equipment_model.h"
#include "screens/popups/equipment/equip_result_reveal.h"
#include "screens/popups/common/popup_looks.h"
#include "screens/popups/common/template_rows.h"
#include "shell/app_res.h"
#include "shell/res_manager.h"
#include "shell/ui/common_panels.h"

void EquipMergePopup::DeclareFields(engine::FieldList& f) {
    UIBasePopup::DeclareFields(f);
    f.Add("lblCaption", &EquipMergePopup::lblCaption);
    f.Add("pnlMainEquip", &EquipMergePopup::pnlMainEquip);
    f.Add("pnlSubEquip", &EquipMergePopup::pnlSubEquip);
    f.Add("scrEquips", &EquipMergePopup::scrEquips);
    f.Add("lblNoMerge", &EquipMergePopup::lblNoMerge);
    f.Add("starEffect", &EquipMergePopup::starEffect);
    f.Add("pnlResult", &EquipMergePopup::pnlResult);
    f.Add("pnlMerged", &EquipMergePopup::pnlMerged);
    f.Add("btnEquipBase", &EquipMergePopup::btnEquipBase);
    f.Add("btnDecide", &EquipMergePopup::btnDecide);
    f.Add("btnClose", &EquipMergePopup::btnClose);
}

void EquipMergePopup::Start() { Bind(); }

// Runs from both Start and ShowMergeEquipments, whichever comes first; m_Bound keeps the listeners
// from being added twice, which would report one merge two times.
void EquipMergePopup::Bind() {
    if (m_Bound) return;
    m_Bound = true;
    if (UISoundButton* b = btnClose.get()) b->onClick.AddListener([this](UIReactor*) {
        doneAction = MergeAction::None;
        Hide();
    });
    if (UISoundButton* b = btnDecide.get()) b->onClick.AddListener([this](UIReactor*) {
        if (!m_MainEquip || !m_SubEquip) return;
        // Locked before onMerge is called, so that an owner answering at once through MergeFailed
        // unlocks last and the popup is not left locked.
        Lock();
        if (UIBurstEffect* e = starEffect.get()) e->Play();
        const int64_t mainUid = m_MainEquip->equipment_uid;
        const int64_t subUid = m_SubEquip->equipment_uid;
        if (onMerge) onMerge(mainUid, subUid);
    });
    template_rows::HideTemplate(btnEquipBase.get());
    if (UIBurstEffect* e = starEffect.get()) e->gameObject()->SetActive(false);
}

void EquipMergePopup::ShowMergeEquipments(UIView* parent, const std::vector<DBTEquipment>& equipments,
                                          OnViewEvent onClosePopup) {
    Bind();
    if (UIAlphaPanel* r = pnlResult.get()) r->IsVisible(false);
    if (UIBurstEffect* e = starEffect.get()) e->Stop();
    SetMergeEquips(equipments);
    ShowModal(parent, std::move(onClosePopup));
}

void EquipMergePopup::OnPrepare() { ClearPicks(); }

// The main pick goes first because SetSub ends in CheckMergeable, which then sees both picks
// empty.
void EquipMergePopup::ClearPicks() {
    SetMain(std::nullopt);
    SetSub(std::nullopt);
    btnSelectedMain = nullptr;
    if (UISoundButton* b = btnDecide.get()) b->gameObject()->SetActive(false);
}

// Only a piece with a mergeable neighbour gets a button. For one equipment id with rarities 2, 2,
// 1, all below Legendary, the first two match each other and are listed, while the third matches
// neither side and is left out. Legendary pieces are skipped even in pairs.
void EquipMergePopup::SetMergeEquips(const std::vector<DBTEquipment>& equipments) {
    template_rows::DestroyRows(m_ListEquipButtons);
    const size_t n = equipments.size();
    for (size_t i = 0; i < n; ++i) {
        const DBTEquipment& e = equipments[i];
        if (e.rarity >= static_cast<int32_t>(DBMEquipment::Rarity::Legendary)) continue;
        // The index checks keep the first and last records from reading outside the vector; a
        // single record therefore never counts as paired.
        const bool paired = (i > 0 && CanMerge(equipments[i - 1], e)) || (i + 1 < n && CanMerge(equipments[i + 1], e));
        if (!paired) continue;
        EquipButton* button = template_rows::AddFromTemplate(btnEquipBase.get());
        if (!button) break;
        button->SetEnabled(true);
        m_ListEquipButtons.emplace_back(button);
        button->SetEqupInfo(e);
        button->onClickEquip.AddListener([this](EquipButton* sender, const DBTEquipment& record) {
            OnClickEquip(sender, record);
        });
    }
    ScrollRectExtensions::ToScrollTop(scrEquips.get());
    if (engine::ui::Text* t = lblNoMerge.get()) t->gameObject()->SetActive(m_ListEquipButtons.empty());
}

// Works as three states. With no main, the click picks it; with only a main, it either undoes that
// pick or adds a partner; with both, only a click on the partner does anything, so picks are
// undone in reverse order.
void EquipMergePopup::OnClickEquip(EquipButton* sender, const DBTEquipment& equipment) {
    if (!m_MainEquip) {
        SetMain(equipment);
        sender->IsSelected(true);
        btnSelectedMain = sender;
        // Buttons that cannot merge with the main are select-locked, leaving the main itself and
        // its possible partners. Undoing the main lifts the lock from the whole list.
        for (const engine::Handle<EquipButton>& b : m_ListEquipButtons)
            if (b && b->GetEquipment() && !CanMerge(*b->GetEquipment(), equipment)) b->IsSelectLock(true);
    } else if (!m_SubEquip) {
        // Compared by unique id, since two copies of one equipment share id and rarity and
        // CanMerge would also accept the main as its own partner.
        if (equipment.equipment_uid == m_MainEquip->equipment_uid) {
            sender->IsSelected(false);
            SetMain(std::nullopt);
            btnSelectedMain = nullptr;
            for (const engine::Handle<EquipButton>& b : m_ListEquipButtons)
                if (b) b->IsSelectLock(false);
        } else if (CanMerge(equipment, *m_MainEquip)) {
            // The main cannot be clicked while a partner is set; it becomes interactable again
            // when the partner is dropped.
            if (EquipButton* main = btnSelectedMain.get()) main->IsInteractable(false);
            sender->IsSelected(true);
            SetSub(equipment);
        }
    } else if (equipment.equipment_uid == m_SubEquip->equipment_uid) {
        if (EquipButton* main = btnSelectedMain.get()) main->IsInteractable(true);
        sender->IsSelected(false);
        SetSub(std::nullopt);
    }
}

void EquipMergePopup::ShowPick(IconPanel* panel, const std::optional<DBTEquipment>& equipment) {
    if (!panel) return;
    if (!equipment) {
        panel->ClearIconInfo();
        return;
    }
    // A record whose master is not found still shows its rarity, with a null icon.
    const auto master = EquipmentModel::Instance().GetMasterEquipment(equipment->equipment_id);
    panel->SetIconInfo(master ? ResManager::Instance().GetEqupIcon(master->icon_key.value_or("")) : nullptr,
                       equipment->rarity);
}

// Does not update the decide button, so the main may change only while the partner is empty, or be
// followed by SetSub as in ClearPicks.
void EquipMergePopup::SetMain(const std::optional<DBTEquipment>& equipment) {
    m_MainEquip = equipment;
    ShowPick(pnlMainEquip.get(), equipment);
}

void EquipMergePopup::SetSub(const std::optional<DBTEquipment>& equipment) {
    m_SubEquip = equipment;
    ShowPick(pnlSubEquip.get(), equipment);
    CheckMergeable();
}

void EquipMergePopup::CheckMergeable() {
    if (UISoundButton* b = btnDecide.get()) b->gameObject()->SetActive(m_MainEquip && m_SubEquip);
}

void EquipMergePopup::SetMergedEquipment(const DBTEquipment& equipment, const std::vector<DBTEquipment>& equipments,
                                         std::function<void()> onComplete) {
    ShowPick(pnlMerged.get(), equipment);
    // The callback runs after the fade and the hold, 0.5 + 1.0 = 1.5 seconds, so it holds a handle
    // instead of a bare this, and its own copy of the records.
    engine::Handle<EquipMergePopup> self = this;
    equip_result_reveal::Play(m_SeqResult, pnlResult.get(), TimeFade, TimeMergedShow,
                              [self] { return static_cast<bool>(self); },
                              [self, equipments, onComplete = std::move(onComplete)] {
                                  if (onComplete) onComplete();
                                  // Checked again after onComplete, which is outside code and may
                                  // have destroyed the popup.
                                  if (!self) return;
                                  if (UIAlphaPanel* r = self->pnlResult.get()) r->IsVisible(false);
                                  if (UIBurstEffect* e = self->starEffect.get()) e->Stop();
                                  // The list is rebuilt before the picks are cleared, and Unlock
                                  // comes last, so no click lands on buttons of the old list.
                                  self->SetMergeEquips(equipments);
                                  self->ClearPicks();
                                  self->doneAction = MergeAction::Decide;
                                  self->Unlock();
                              });
}

void EquipMergePopup::MergeFailed(const std::vector<DBTEquipment>& equipments) {
    // Stops a reveal that may still be running, so that its callback does not later rebuild the
    // list from older records.
    m_SeqResult.Kill(false);
    if (UIAlphaPanel* r = pnlResult.get()) r->IsVisible(false);
    if (UIBurstEffect* e = starEffect.get()) e->Stop();
    SetMergeEquips(equipments);
    ClearPicks();
    Unlock();
}

void EquipMergePopup::OnChangeLanguage(int) {
    popup_looks::SetLabel(lblCaption.get(), AppRes::Str::done_merge);
    popup_looks::SetCaption(btnDecide.get(), AppRes::Str::decide);
    popup_looks::SetLabel(lblNoMerge.get(), AppRes::Str::msg_no_merge);
}

void EquipMergePopup::OnDestroy() {
    m_SeqResult.Kill(false);
    UIBasePopup::OnDestroy();
}

ENGINE_REGISTER_COMPONENT(EquipMergePopup);
