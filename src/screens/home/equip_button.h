#pragma once
// The icon button of one piece of equipment, used by the home view's slots, the equipment
// inventory, the merge candidates and the crafting screens: the icon on its rarity's background,
// the level and the attack (weapons) or defence (everything else). A click reports the record the
// button holds; an empty or locked button is grey and reports nothing.
#include <cstdint>
#include <optional>

#include "datastore/dbm_equipment.h"
#include "datastore/dbt_equipment.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"
#include "shell/ui/icon_panel.h"
#include "shell/ui/select_index_button.h"

class EquipButton : public SelectIndexButton {
public:
    using OnClickEquip = engine::ui::UIEvent<EquipButton*, const DBTEquipment&>;

    static constexpr const char* CaptionLv = "Lv.";
    static constexpr const char* CaptionAttack = "ATK:";
    static constexpr const char* CaptionDefense = "♥:";
    static constexpr engine::Color ColorNormal = engine::Color::white();
    static constexpr engine::Color ColorLocked{0.75f, 0.75f, 0.75f, 1.0f};

    engine::Handle<IconPanel> pnlIcon;
    engine::Handle<engine::ui::Image> imgLockIcon;
    engine::Handle<engine::ui::Text> txtLv;
    engine::Handle<engine::ui::Text> txtStatus;

    DBMEquipment::EquipType equipType = DBMEquipment::EquipType::None;
    OnClickEquip onClickEquip;

    static void DeclareFields(engine::FieldList& f);

    // Holds and shows a player's record (interactable). A record whose master equipment is
    // missing keeps the icon and texts shown before.
    void SetEqupInfo(const DBTEquipment& equipment);
    // Shows a master equipment with the given rarity's badge on a plain background, without a
    // record or texts (crafting results and materials).
    void SetMasterEquipInfo(int32_t equip_id, int32_t rarity);
    // Holds nothing: icon hidden, not interactable.
    void UnsetEquipInfo();

    bool IsUniqueEquipment() const { return m_DBTEquipment.has_value(); }
    const std::optional<DBTEquipment>& GetEquipment() const { return m_DBTEquipment; }

    bool IsSelectLock() const { return m_IsSelectLock; }
    // The lock icon shows exactly while locked; the button can be used exactly while not locked.
    void IsSelectLock(bool locked);

    // The base look, then the button's own image white when usable and grey when not.
    void ChangeEnable(bool enable) override;
    void Start() override;

    // The button's own image (looked up once).
    engine::ui::Image* imgButtonSurface();

    // "ATK:12" for weapons, "♥:7" for every other kind.
    static std::string StatusText(const DBMEquipment& master, int32_t lv);

private:
    void ShowMaster(const DBMEquipment& master, int32_t rarity);

    engine::Handle<engine::ui::Image> m_ImgButtonSurface;
    bool m_IsCheckedImage = false;
    std::optional<DBTEquipment> m_DBTEquipment;
    bool m_IsSelectLock = false;
    bool m_Bound = false;
};
