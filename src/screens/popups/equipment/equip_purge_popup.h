#pragma once
// The purge confirmation over the equipment detail popup: the piece, what purging it gives back
// (coins first, then each refunded item), and a decide or close choice recorded in doneAction.
// The home presenter purges only when the popup closed with Decide.
#include <optional>
#include <vector>

#include "engine/ui/text.h"
#include "models/equipment_model.h"
#include "screens/popups/rewards/material_item_panel.h"
#include "shell/ui/icon_panel.h"
#include "shell/ui/ui_base_popup.h"
#include "shell/ui/ui_sound_button.h"

class EquipPurgePopup : public UIBasePopup {
public:
    enum class PurgeAction : int { None = 0, Decide = 1 };

    engine::Handle<IconPanel> pnlIcon;
    engine::Handle<engine::ui::Text> lblCaption;
    engine::Handle<engine::ui::Text> lblMessage;
    engine::Handle<engine::ui::Text> lblMaterial;
    engine::Handle<MaterialItemPanel> pnlMatItemBase;
    engine::Handle<UISoundButton> btnDecide;
    engine::Handle<UISoundButton> btnClose;

    PurgeAction doneAction = PurgeAction::None;

    static void DeclareFields(engine::FieldList& f);

    void ShowPurgeRefund(UIView* parent, const PurgeRefund& refund, OnViewEvent onClose);

    const std::optional<PurgeRefund>& purgeRefund() const { return m_PurgeRefund; }
    const std::vector<engine::Handle<MaterialItemPanel>>& materialPanels() const { return m_ListMatItemPanels; }

    void Start() override;
    void OnChangeLanguage(int lang) override;

protected:
    void OnPrepare() override;

private:
    void Bind();
    void SetPurgeInfo(const PurgeRefund& refund);

    std::optional<PurgeRefund> m_PurgeRefund;
    std::vector<engine::Handle<MaterialItemPanel>> m_ListMatItemPanels;
    bool m_Bound = false;
};
