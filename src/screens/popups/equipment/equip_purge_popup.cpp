/*
 * Shows what a purge would return and records the player's choice. ShowPurgeRefund stores the
 * refund, and OnPrepare fills the icon and the refund rows from that stored copy. The buttons only
 * set doneAction and hide the popup; nothing is purged here.
 */
#include "screens/popups/equipment/equip_purge_popup.h"

#include "models/item_model.h"
#include "screens/popups/common/popup_looks.h"
#include "screens/popups/common/template_rows.h"
#include "shell/res_manager.h"

void EquipPurgePopup::DeclareFields(engine::FieldList& f) {
    UIBasePopup::DeclareFields(f);
    f.Add("pnlIcon", &EquipPurgePopup::pnlIcon);
    f.Add("lblCaption", &EquipPurgePopup::lblCaption);
    f.Add("lblMessage", &EquipPurgePopup::lblMessage);
    f.Add("lblMaterial", &EquipPurgePopup::lblMaterial);
    f.Add("pnlMatItemBase", &EquipPurgePopup::pnlMatItemBase);
    f.Add("btnDecide", &EquipPurgePopup::btnDecide);
    f.Add("btnClose", &EquipPurgePopup::btnClose);
}

void EquipPurgePopup::Start() { Bind(); }

void EquipPurgePopup::Bind() {
    if (m_Bound) return;
    m_Bound = true;
    // doneAction is set before Hide in both listeners, so the close handler finds the choice
    // already made.
    if (UISoundButton* b = btnClose.get()) b->onClick.AddListener([this](UIReactor*) {
        doneAction = PurgeAction::None;
        Hide();
    });
    if (UISoundButton* b = btnDecide.get()) b->onClick.AddListener([this](UIReactor*) {
        doneAction = PurgeAction::Decide;
        Hide();
    });
    template_rows::HideTemplate(pnlMatItemBase.get());
}

void EquipPurgePopup::ShowPurgeRefund(UIView* parent, const PurgeRefund& refund, OnViewEvent onClose) {
    Bind();
    // Cleared on each showing, so a Decide from an earlier purge cannot be taken as the answer to
    // this one.
    doneAction = PurgeAction::None;
    m_PurgeRefund = refund;
    ShowModal(parent, std::move(onClose));
}

void EquipPurgePopup::OnPrepare() {
    if (m_PurgeRefund) SetPurgeInfo(*m_PurgeRefund);
}

// The icon is left as it was when the refund has no equipment or its master is not found; the rows
// are rebuilt either way.
void EquipPurgePopup::SetPurgeInfo(const PurgeRefund& refund) {
    Bind();
    if (refund.equipment)
        if (const auto master = EquipmentModel::Instance().GetMasterEquipment(refund.equipment->equipment_id))
            if (IconPanel* icon = pnlIcon.get())
                icon->SetIconInfo(ResManager::Instance().GetEqupIcon(master->icon_key.value_or("")),
                                  refund.equipment->rarity);

    // Old rows go first, otherwise a second preparation would list the refund twice.
    template_rows::DestroyRows(m_ListMatItemPanels);
    auto add = [this](const engine::Sprite* sprite, int32_t count) {
        MaterialItemPanel* panel = template_rows::AddFromTemplate(pnlMatItemBase.get());
        if (!panel) return;
        panel->SetEnabled(true);
        m_ListMatItemPanels.emplace_back(panel);
        panel->SetMaterialInfo(sprite, count);
    };
    // The coin row is added even for an amount of 0. A refund of 120 coins and two materials gives
    // three rows.
    add(ResManager::Instance().GetCoinIcon(), refund.sell_coin);
    for (const RefundItem& item : refund.purge_materials) {
        // An item without a master keeps its row and count, with a null icon.
        const std::optional<DBMItem> master = ItemModel::Instance().GetMasterItem(item.item_id);
        add(master ? ResManager::Instance().GetItemIcon(master->icon_key.value_or("")) : nullptr, item.item_count);
    }
}

void EquipPurgePopup::OnChangeLanguage(int) {
    popup_looks::SetLabel(lblMaterial.get(), AppRes::Str::get_materials);
    popup_looks::SetLabel(lblCaption.get(), AppRes::Str::done_purge);
    popup_looks::SetLabel(lblMessage.get(), AppRes::Str::msg_purge_confirm);
    popup_looks::SetCaption(btnDecide.get(), AppRes::Str::done_purge);
}

ENGINE_REGISTER_COMPONENT(EquipPurgePopup);
