/*
 * Rebuilds a filtered list of equipment buttons and drives the merge and craft badges beside it.
 * SetEquipInventory is the way in: it binds the listeners, drops the old rows, makes a button for
 * each unequipped piece and then lets the selected tab decide which buttons are active. Later tab
 * changes only switch existing buttons on and off, so a changed inventory needs another
 * SetEquipInventory call. Clicks are passed on through the stored callbacks.
 */
#include "screens/home/inventory_panel.h"

#include "screens/popups/common/popup_looks.h"
#include "screens/popups/common/template_rows.h"
#include "shell/ui/common_panels.h"

void EquipInventoryPanel::DeclareFields(engine::FieldList& f) {
    UIAlphaPanel::DeclareFields(f);
    f.Add("btnEquipBase", &EquipInventoryPanel::btnEquipBase);
    f.Add("scrEquips", &EquipInventoryPanel::scrEquips);
    f.Add("btnMerge", &EquipInventoryPanel::btnMerge);
    f.Add("btnCraft", &EquipInventoryPanel::btnCraft);
    f.Add("tabEquipType", &EquipInventoryPanel::tabEquipType);
}

int EquipInventoryPanel::GetEquipKind(DBMEquipment::EquipType type) {
    switch (type) {
        // The value returned doubles as a tab index: ShowByEquipKind compares it with the index
        // the tab group reports, so constants and tab order must change together.
        case DBMEquipment::EquipType::Weapon: return KindWeapon;
        case DBMEquipment::EquipType::Head: return KindHead;
        case DBMEquipment::EquipType::Body: return KindBody;
        default: return KindOthers;
    }
}

void EquipInventoryPanel::Start() { Bind(); }

void EquipInventoryPanel::Bind() {
    // Start and SetEquipInventory both come here, in either order; without the flag a second pass
    // would add every listener again and one click would report twice.
    if (m_Bound) return;
    m_Bound = true;
    if (NoticeButton* b = btnMerge.get()) b->onClick.AddListener([this](UIReactor*) {
        // The member is read at click time, so callbacks replaced by a later SetEquipInventory
        // take effect without binding again.
        if (onClickMerge) onClickMerge();
    });
    if (NoticeButton* b = btnCraft.get()) b->onClick.AddListener([this](UIReactor*) {
        if (onClickCraft) onClickCraft();
    });
    if (UITabGroup* tabs = tabEquipType.get()) tabs->onSelect.AddListener([this](UITabGroup*, int index) {
        ShowByEquipKind(index);
        ScrollRectExtensions::ToScrollTop(scrEquips.get());
    });
    template_rows::HideTemplate(btnEquipBase.get());
}

void EquipInventoryPanel::SetEquipInventory(const std::vector<DBTEquipment>& equipments, bool isCraftComplete,
                                            OnEquip onEquip, OnAction onMerge, OnAction onCraft) {
    Bind();
    template_rows::DestroyRows(m_ListEquipButtons);
    onClickMerge = std::move(onMerge);
    onClickCraft = std::move(onCraft);

    // Two neighbours of one id and rarity can be merged; equipped and Legendary copies count too.
    bool canMerge = false;
    // Only the preceding record is compared, so equal copies must be adjacent in the input. Ids 7,
    // 7, 9 of one rarity set the badge; 7, 9, 7 would not.
    int32_t prevId = -1, prevRarity = -1;
    for (const DBTEquipment& equipment : equipments) {
        if (equipment.equipment_id == prevId && equipment.rarity == prevRarity) canMerge = true;
        prevId = equipment.equipment_id;
        prevRarity = equipment.rarity;
        // The skip comes after the comparison, so an equipped copy followed by a loose twin yields
        // one button and still sets the badge.
        if (equipment.slot != 0) continue;
        EquipButton* button = template_rows::AddFromTemplate(btnEquipBase.get());
        // Goes on instead of stopping, since the remaining records still have to be checked for a
        // merge pair.
        if (!button) continue;
        button->SetEnabled(true);
        m_ListEquipButtons.emplace_back(button);
        button->SetEqupInfo(equipment);
        button->onClickEquip.AddListener([onEquip](EquipButton*, const DBTEquipment& record) {
            if (onEquip) onEquip(record);
        });
    }
    if (NoticeButton* b = btnMerge.get()) b->IsNoticeVisible(canMerge);
    RefreshCrafted(isCraftComplete);
    int kind = KindWeapon;
    if (UITabGroup* tabs = tabEquipType.get()) {
        tabs->Initialize();  // the group may not have had its first frame yet
        // Keeps the player's tab across a rebuild; without a tab group the weapons are shown.
        kind = tabs->SelectedTabIndex();
    }
    ShowByEquipKind(kind);
}

void EquipInventoryPanel::RefreshCrafted(bool isCraftComplete) {
    if (NoticeButton* b = btnCraft.get()) b->IsNoticeVisible(isCraftComplete);
}

void EquipInventoryPanel::ShowByEquipKind(int kind) {
    for (const engine::Handle<EquipButton>& button : m_ListEquipButtons)
        if (button) button->gameObject()->SetActive(GetEquipKind(button->equipType) == kind);
}

void EquipInventoryPanel::SetScrollTop() {
    if (UITabGroup* tabs = tabEquipType.get()) tabs->SelectTab(KindWeapon, true);
    ScrollRectExtensions::ToScrollTop(scrEquips.get());
}

void EquipInventoryPanel::OnChangeLanguage(int) {
    popup_looks::SetCaption(btnMerge.get(), AppRes::Str::done_merge);
    popup_looks::SetCaption(btnCraft.get(), AppRes::Str::done_craft);
}

ENGINE_REGISTER_COMPONENT(EquipInventoryPanel);
