#pragma once
// The details of one owned piece of equipment: name, rarity, level, attack or defence (with range
// and wait for weapons), description, enchantments, and what one enhancement costs in coins and
// materials. It offers enhance, equip or unequip, and purge; it only shows and reports: the home
// presenter enhances, purges and equips, saves, and refreshes the popup.
#include <optional>
#include <vector>

#include "datastore/dbm_equipment.h"
#include "datastore/dbt_equipment.h"
#include "engine/ui/text.h"
#include "screens/popups/common/burst_effect.h"
#include "screens/popups/rewards/material_item_panel.h"
#include "shell/ui/common_panels.h"
#include "shell/ui/icon_panel.h"
#include "shell/ui/ui_base_popup.h"
#include "shell/ui/ui_sound_button.h"

class EquipDetailPopup : public UIBasePopup {
public:
    // How the popup was closed.
    enum class EquipAction : int { None = 0, Equip = 1, Unset = 2 };

    static constexpr const char* CaptionAttack = "ATK";
    static constexpr const char* CaptionDefense = "♥";
    static constexpr int EnchantSlots = 5;

    engine::Handle<engine::ui::Text> txtEquipName;
    engine::Handle<engine::ui::Text> txtRarity;
    engine::Handle<engine::ui::Text> txtLevel;
    engine::Handle<engine::ui::Text> txtInfo;
    engine::Handle<engine::ui::Text> lblEnchant;
    engine::Handle<engine::ui::Text> lblMaterial;
    engine::Handle<engine::ui::Text> txtEnhanceCoins;
    engine::Handle<IconPanel> pnlIcon;
    engine::Handle<CaptionValuePanel> pnlStatBasic;
    engine::Handle<CaptionValuePanel> pnlStatRange;
    engine::Handle<CaptionValuePanel> pnlStatWait;
    std::vector<engine::Handle<engine::ui::Text>> listEnchants;
    engine::Handle<MaterialItemPanel> pnlMatItemBase;
    engine::Handle<UIBurstEffect> coinEffect;
    engine::Handle<UISoundButton> btnPurge;
    engine::Handle<UISoundButton> btnEquip;
    engine::Handle<UISoundButton> btnUnset;
    engine::Handle<UISoundButton> btnEnhance;
    engine::Handle<UISoundButton> btnClose;

    EquipAction doneAction = EquipAction::None;
    // Raised by the enhance and purge buttons with the record shown; the popup stays open.
    OnViewEventT<const DBTEquipment&> onEnhance;
    OnViewEventT<const DBTEquipment&> onPurge;

    static void DeclareFields(engine::FieldList& f);

    // Shows `equipment` modally over `parent`; `onClose` runs once the popup has hidden and reads
    // doneAction. The user's coins and items are read through the models at every preparation.
    void ShowEquip(UIView* parent, const DBTEquipment& equipment, OnViewEvent onClose);
    // Shows `equipment` again (after an enhancement, with the new record).
    void RefreshEquipment(const DBTEquipment& equipment, bool isEnhanced);

    const std::optional<DBTEquipment>& equipment() const { return m_DBTEquipment; }
    const std::vector<engine::Handle<MaterialItemPanel>>& materialPanels() const { return m_ListMatItemPanels; }

    void Start() override;
    void OnChangeLanguage(int lang) override;

protected:
    void OnPrepare() override;

private:
    void Bind();
    void SetEquipmentDetail(const DBTEquipment& equipment);
    // Rebuilds the material panels of the master's set; false when one is short.
    bool SetMaterialItems(const DBMEquipment& master);
    void SetEnhanceUsable(bool usable);

    std::optional<DBTEquipment> m_DBTEquipment;
    std::vector<engine::Handle<MaterialItemPanel>> m_ListMatItemPanels;
    bool m_Bound = false;
};
