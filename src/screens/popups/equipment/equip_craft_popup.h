#pragma once
// Starting one craft: the equipment the recipe makes, its craft time, its item materials with
// owned and needed counts, and one slot per equipment material in which the player places a
// piece they own (through the material selector, which the home presenter opens). Decide can be
// used only while every slot holds a piece; it reports the pieces and the recipe.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/ui/text.h"
#include "models/craft_model.h"
#include "screens/home/equip_button.h"
#include "screens/popups/equipment/equip_craft_material_panel.h"
#include "shell/ui/common_panels.h"
#include "shell/ui/icon_panel.h"
#include "shell/ui/ui_base_popup.h"
#include "shell/ui/ui_sound_button.h"

class EquipCraftPopup : public UIBasePopup {
public:
    enum class CraftAction : int { None = 0, Decide = 1 };
    using OnCraft = std::function<void(const std::vector<int64_t>& uids, const CraftInfo& info)>;
    using OnAnswer = std::function<void(const std::optional<DBTEquipment>&)>;
    using OnSelectMaterial = std::function<void(int64_t uid, int32_t equipId, int32_t rarity, OnAnswer answer)>;
    using OnClose = std::function<void(CraftAction)>;

    engine::Handle<engine::ui::Text> lblCaption;
    engine::Handle<engine::ui::Text> lblMaterial;
    engine::Handle<engine::ui::Text> lblMessage;
    engine::Handle<IconPanel> pnlCraftEquip;
    engine::Handle<CaptionValuePanel> pnlCraftTime;
    engine::Handle<EquipCraftMaterialPanel> pnlCraftMatItemBase;
    engine::Handle<EquipButton> btnCraftMatEquipBase;
    engine::Handle<UISoundButton> btnClose;
    engine::Handle<UISoundButton> btnDecide;

    CraftAction doneAction = CraftAction::None;
    OnCraft onCraft;
    OnSelectMaterial onSelectMatrial;

    static void DeclareFields(engine::FieldList& f);

    void ShowCraft(UIView* parent, const CraftInfo& craftInfo, OnClose close);

    // The uids of the slots in order; absent as soon as one slot is empty.
    std::optional<std::vector<int64_t>> GetMaterialEquipUids() const;
    // The uids of every filled slot, in slot order.
    std::vector<int64_t> GetPlacedEquipUids() const;
    bool IsCraftable() const;

    const std::optional<CraftInfo>& craftInfo() const { return m_EquipCraftInfo; }
    const std::vector<engine::Handle<EquipButton>>& equipSlots() const { return m_CraftMatEquipButtonList; }
    const std::vector<engine::Handle<EquipCraftMaterialPanel>>& itemCells() const { return m_CraftMatItemPanelList; }

    // "1h 30m" from an hour up, else "45m 0s".
    static std::string FormatCraftTime(int32_t minutes);

    void Start() override;
    void OnChangeLanguage(int lang) override;

private:
    void Bind();
    void SetCaption();
    void SetCraftInfo(const CraftInfo& craftInfo);
    void SetCraftable();
    void OnClickSlot(EquipButton* slot, const DBMCraftMaterial& material);

    std::optional<CraftInfo> m_EquipCraftInfo;
    std::vector<engine::Handle<EquipCraftMaterialPanel>> m_CraftMatItemPanelList;
    std::vector<engine::Handle<EquipButton>> m_CraftMatEquipButtonList;
    bool m_Bound = false;
};
