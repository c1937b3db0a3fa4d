#pragma once
// The recipe button of a crafting row: the equipment's icon once the recipe is unlocked, a lock
// mark while it is locked, and a "new" badge for an unlocked recipe never crafted or a craft
// ready to collect. It can be pressed only for an unlocked recipe whose materials are all held.
#include <optional>

#include "engine/ui/graphic.h"
#include "models/craft_model.h"
#include "shell/ui/icon_panel.h"
#include "shell/ui/select_index_button.h"

class EquipCraftButton : public SelectIndexButton {
public:
    engine::Handle<IconPanel> pnlIcon;
    engine::Handle<engine::ui::Image> imgLockIcon;
    engine::Handle<engine::ui::Image> imgNewIcon;

    static void DeclareFields(engine::FieldList& f);

    void SetCraftEquipInfo(const CraftInfo& info);
    void RefreshBadge();
    const std::optional<CraftInfo>& craftInfo() const { return m_EquipCraftInfo; }

    // The base look, then the button's own image white when usable and grey when not.
    void ChangeEnable(bool enable) override;

private:
    std::optional<CraftInfo> m_EquipCraftInfo;
};
