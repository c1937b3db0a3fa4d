#pragma once
// The equipment tab page's list of owned, unequipped equipment: one button per piece in the
// order given (equipment id, then higher rarity first), filtered by four kind tabs (weapons,
// head, body, others), with the merge button (badge while two copies could be merged) and the
// craft button (badge while a craft has finished). Clicks go to the callbacks of
// SetEquipInventory; nothing here changes a record.
#include <functional>
#include <vector>

#include "datastore/dbt_equipment.h"
#include "screens/home/equip_button.h"
#include "shell/ui/i_locale.h"
#include "shell/ui/notice_button.h"
#include "shell/ui/ui_lockable_widgets.h"
#include "shell/ui/ui_panel.h"
#include "shell/ui/ui_tab_group.h"

class EquipInventoryPanel : public UIAlphaPanel, public ILocale {
public:
    using OnEquip = std::function<void(const DBTEquipment&)>;
    using OnAction = std::function<void()>;

    // Kind tabs, in tab order.
    static constexpr int KindWeapon = 0;
    static constexpr int KindHead = 1;
    static constexpr int KindBody = 2;
    static constexpr int KindOthers = 3;

    engine::Handle<EquipButton> btnEquipBase;
    engine::Handle<UIScrollRect> scrEquips;
    engine::Handle<NoticeButton> btnMerge;
    engine::Handle<NoticeButton> btnCraft;
    engine::Handle<UITabGroup> tabEquipType;

    OnAction onClickMerge;
    OnAction onClickCraft;

    static void DeclareFields(engine::FieldList& f);

    // Rebuilds the list from every owned piece (equipped ones get no button but count for the
    // merge badge) and shows the selected kind tab.
    void SetEquipInventory(const std::vector<DBTEquipment>& equipments, bool isCraftComplete, OnEquip onEquip,
                           OnAction onMerge, OnAction onCraft);
    void RefreshCrafted(bool isCraftComplete);
    // Shows exactly the buttons of the kind tab `kind`.
    void ShowByEquipKind(int kind);
    // Back to the weapons tab, scrolled to the top (the home view calls it on entering the page).
    void SetScrollTop();

    // The kind tab of an equipment kind: weapons, head and body have their own, the rest "others".
    static int GetEquipKind(DBMEquipment::EquipType type);

    const std::vector<engine::Handle<EquipButton>>& equipButtons() const { return m_ListEquipButtons; }

    void Start() override;
    void OnChangeLanguage(int lang) override;

private:
    void Bind();

    std::vector<engine::Handle<EquipButton>> m_ListEquipButtons;
    bool m_Bound = false;
};
