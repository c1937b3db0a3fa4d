#pragma once
// One recipe row of the crafting list: the recipe button and, while no craft runs, the materials
// with owned and needed counts (or the item that unlocks a locked recipe); while a craft runs,
// the collect button, the rest time and the two ways to finish at once (an advertisement or
// gems). The row only reports presses through its three callbacks.
#include <functional>
#include <optional>
#include <vector>

#include "engine/ui/text.h"
#include "models/craft_model.h"
#include "screens/popups/common/burst_effect.h"
#include "screens/popups/equipment/equip_craft_button.h"
#include "screens/popups/equipment/equip_craft_material_panel.h"
#include "screens/popups/rewards/reward_panel.h"
#include "shell/ui/common_panels.h"
#include "shell/ui/i_locale.h"
#include "shell/ui/ui_panel.h"
#include "shell/ui/ui_sound_button.h"

class EquipCraftPanel : public UIAlphaPanel, public ILocale {
public:
    enum class PayType : int { None = 0, AdView = 1, UseGem = 2 };
    using OnCraftEvent = std::function<void(const CraftInfo&)>;
    using OnPayEvent = std::function<void(const CraftInfo&, PayType)>;

    // Below this many seconds left the time-cut offers are hidden.
    static constexpr int64_t TimeShortSec = 60;

    engine::Handle<EquipCraftButton> btnCraft;
    engine::Handle<engine::ui::Text> txtEquipName;
    engine::Handle<UIPanel> pnlMaterials;
    engine::Handle<UIPanel> materials;
    engine::Handle<RewardPanel> pnlUnlockItem;
    engine::Handle<engine::ui::Text> txtUnlockItem;
    engine::Handle<EquipCraftMaterialPanel> pnlCraftMaterialBase;
    engine::Handle<UIPanel> pnlComplete;
    engine::Handle<EquipCraftButton> btnComplete;
    engine::Handle<CaptionValuePanel> pnlCraftTime;
    engine::Handle<UIPanel> pnlTimeReduce;
    engine::Handle<UISoundButton> btnAdPlay;
    engine::Handle<UISoundButton> btnGemUse;
    engine::Handle<UIBurstEffect> starEffect;

    OnCraftEvent onClickCraft;
    OnCraftEvent onClickComplete;
    OnPayEvent onClickTimeReduction;

    static void DeclareFields(engine::FieldList& f);

    void SetEquipCraftInfo(const CraftInfo& info, bool canAdPlay, int64_t gem, OnCraftEvent onCraft,
                           OnCraftEvent onComplete, OnPayEvent onTimeReduction);
    // Rest time, collect button and time-cut offers of a running craft (nothing otherwise).
    void SetRestTimeInfo(bool canAdPlay, int64_t gem);

    DBMEquipment::EquipType equipType() const {
        return m_EquipCraftInfo ? m_EquipCraftInfo->m_equip.equipType() : DBMEquipment::EquipType::None;
    }
    bool IsGetable() const { return m_EquipCraftInfo && m_EquipCraftInfo->IsGetable(); }
    const std::optional<CraftInfo>& craftInfo() const { return m_EquipCraftInfo; }
    const std::vector<engine::Handle<EquipCraftMaterialPanel>>& materialPanels() const { return m_CraftMaterialPanelList; }

    // "1h 30m" from an hour up, else "59m 59s".
    static std::string FormatRestTime(int64_t seconds);

    void Start() override;
    void OnChangeLanguage(int lang) override;

private:
    void Bind();

    std::optional<CraftInfo> m_EquipCraftInfo;
    std::vector<engine::Handle<EquipCraftMaterialPanel>> m_CraftMaterialPanelList;
    // The offers of the last fill or refresh, so a language change can set the texts again.
    bool m_CanAdPlay = false;
    int64_t m_Gem = 0;
    bool m_Bound = false;
};
