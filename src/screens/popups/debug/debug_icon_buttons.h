#pragma once
// The developer popup's icon buttons: one piece of equipment or one item, shown by its icon;
// a click reports the button and what it holds (absent before anything was stored).
#include <optional>

#include "datastore/dbm_equipment.h"
#include "datastore/dbm_item.h"
#include "engine/ui/ui_event.h"
#include "shell/ui/icon_panel.h"
#include "shell/ui/ui_sound_button.h"

class DebugEquipButton : public UISoundButton {
public:
    using OnClickEquipEvent = engine::ui::UIEvent<DebugEquipButton*, std::optional<DBMEquipment>>;

    engine::Handle<IconPanel> pnlIcon;
    OnClickEquipEvent onClickEquip;

    static void DeclareFields(engine::FieldList& f);

    // Keeps the piece and shows its icon at its native size on the plain background.
    void SetEquipment(const DBMEquipment& equip);
    const std::optional<DBMEquipment>& equipment() const { return m_DBMEquipment; }

    void Awake() override;

private:
    std::optional<DBMEquipment> m_DBMEquipment;
};

class DebugItemButton : public UISoundButton {
public:
    using OnClickItemEvent = engine::ui::UIEvent<DebugItemButton*, std::optional<DBMItem>>;

    engine::Handle<IconPanel> pnlIcon;
    OnClickItemEvent onClickItem;

    static void DeclareFields(engine::FieldList& f);

    void SetItem(const DBMItem& item);
    const std::optional<DBMItem>& item() const { return m_DBMItem; }

    void Awake() override;

private:
    std::optional<DBMItem> m_DBMItem;
};
