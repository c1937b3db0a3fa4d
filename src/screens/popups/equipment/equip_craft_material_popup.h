#pragma once
// The material selector over the craft popup: the player's pieces that may fill one equipment
// slot, with the slot's current piece shown selected. Pressing a piece chooses it, pressing the
// selected one empties the slot, and closing keeps the slot as it was; the choice goes to the
// close callback.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/ui/text.h"
#include "models/equipment_model.h"
#include "screens/home/equip_button.h"
#include "shell/ui/ui_base_popup.h"
#include "shell/ui/ui_lockable_widgets.h"
#include "shell/ui/ui_sound_button.h"

class EquipCraftMaterialPopup : public UIBasePopup {
public:
    using OnClose = std::function<void(const std::optional<DBTEquipment>&)>;

    engine::Handle<engine::ui::Text> lblCaption;
    engine::Handle<engine::ui::Text> lblNoEquip;
    engine::Handle<EquipButton> btnEquipBase;
    engine::Handle<UIScrollRect> scrEquips;
    engine::Handle<UISoundButton> btnClose;

    static void DeclareFields(engine::FieldList& f);

    void ShowEquipSelector(UIView* parent, int64_t equipment_uid, const std::vector<EquipInfo>& equips, OnClose close);

    const std::optional<DBTEquipment>& selectedEquip() const { return m_SelectedEquip; }
    const std::vector<engine::Handle<EquipButton>>& equipButtons() const { return m_EquipButtonList; }

    void Start() override;
    void OnChangeLanguage(int lang) override;

private:
    void Bind();

    std::vector<engine::Handle<EquipButton>> m_EquipButtonList;
    std::optional<DBTEquipment> m_SelectedEquip;
    bool m_Bound = false;
};
