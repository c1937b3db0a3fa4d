#pragma once
// The workshop: every recipe as a row on one of four tabs by equipment kind (weapon, head, body,
// everything else), a badge on each tab holding a finished craft, and, when a craft is
// collected, the new piece shown over the list for a moment. The popup never changes records:
// the home presenter answers its callbacks, saves, and pushes fresh lists back.
#include <functional>
#include <vector>

#include "datastore/dbm_equipment.h"
#include "datastore/dbt_equipment.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "models/craft_model.h"
#include "screens/popups/equipment/equip_craft_panel.h"
#include "shell/ui/icon_panel.h"
#include "shell/ui/ui_base_popup.h"
#include "shell/ui/ui_lockable_widgets.h"
#include "shell/ui/ui_panel.h"
#include "shell/ui/ui_sound_button.h"
#include "shell/ui/ui_tab_group.h"

class EquipCraftListPopup : public UIBasePopup {
public:
    enum class CraftKind : int { Weapon = 0, Head = 1, Body = 2, Accessory = 3, Count = 4 };
    using OnCraftInfo = std::function<void(const CraftInfo&)>;
    using OnTimeReduction = std::function<void(const CraftInfo&, EquipCraftPanel::PayType)>;

    static constexpr float TimeFade = 0.5f;
    static constexpr float TimeCraftedShow = 1.0f;

    engine::Handle<engine::ui::Text> lblCaption;
    engine::Handle<UIScrollRect> scrCraft;
    engine::Handle<EquipCraftPanel> pnlEquipCraftBase;
    engine::Handle<UITabGroup> tabEquipCraft;
    engine::Handle<UISoundButton> btnClose;
    engine::Handle<UIAlphaPanel> pnlResult;
    engine::Handle<IconPanel> pnlCrafted;

    OnCraftInfo onSelectCraft;
    OnCraftInfo onCompleteCraft;
    OnTimeReduction onTimeReducation;

    static void DeclareFields(engine::FieldList& f);

    void ShowCraftList(UIView* parent, const std::vector<CraftInfo>& craftInfos, bool canAdPlay, int64_t gem,
                       OnViewEvent onClose);
    void RefreshCraftInfos(const std::vector<CraftInfo>& craftInfos, bool canAdPlay, int64_t gem, bool isScrollTop);
    // Rest times, collect buttons, time-cut offers and tab badges, without rebuilding the rows.
    void RefreshCraftTime(bool canAdPlay, int64_t gem);
    // Shows the collected piece over the list, locked, then calls `done`.
    void SetCraftedEquipment(const DBTEquipment& equipment, const DBMEquipment& master, std::function<void()> done);

    static CraftKind GetCraftKind(DBMEquipment::EquipType type);
    void ShowByCraftKind(int kind);

    const std::vector<engine::Handle<EquipCraftPanel>>& craftPanels() const { return m_EquipCraftPanelList; }

    void Start() override;
    void OnChangeLanguage(int lang) override;
    void OnDestroy() override;

protected:
    void OnPrepare() override;

private:
    void Bind();
    void SetCraftInfos(const std::vector<CraftInfo>& craftInfos, bool canAdPlay, int64_t gem, bool isScrollTop);
    void SetTabBadges(const bool (&flags)[static_cast<int>(CraftKind::Count)]);

    std::vector<engine::Handle<EquipCraftPanel>> m_EquipCraftPanelList;
    engine::Sequence m_SeqResult;
    bool m_Bound = false;
};
