#pragma once
// Merging two owned copies of one equipment at one rarity into one piece of the next rarity.
// The player picks a main piece and a partner among the candidates; decide locks the popup and
// reports both unique ids. The home presenter merges, saves and answers with SetMergedEquipment
// (or MergeFailed when the merge was refused), after which the popup shows the merged piece,
// rebuilds its list and is ready for the next merge.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "datastore/dbt_equipment.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "screens/home/equip_button.h"
#include "screens/popups/common/burst_effect.h"
#include "shell/ui/icon_panel.h"
#include "shell/ui/ui_base_popup.h"
#include "shell/ui/ui_lockable_widgets.h"
#include "shell/ui/ui_panel.h"
#include "shell/ui/ui_sound_button.h"

class EquipMergePopup : public UIBasePopup {
public:
    enum class MergeAction : int { None = 0, Decide = 1 };
    using OnMerge = std::function<void(int64_t mainUid, int64_t subUid)>;

    static constexpr float TimeFade = 0.5f;
    static constexpr float TimeMergedShow = 1.0f;

    engine::Handle<engine::ui::Text> lblCaption;
    engine::Handle<IconPanel> pnlMainEquip;
    engine::Handle<IconPanel> pnlSubEquip;
    engine::Handle<UIScrollRect> scrEquips;
    engine::Handle<engine::ui::Text> lblNoMerge;
    engine::Handle<UIBurstEffect> starEffect;
    engine::Handle<UIAlphaPanel> pnlResult;
    engine::Handle<IconPanel> pnlMerged;
    engine::Handle<EquipButton> btnEquipBase;
    engine::Handle<UISoundButton> btnDecide;
    engine::Handle<UISoundButton> btnClose;

    MergeAction doneAction = MergeAction::None;
    OnMerge onMerge;

    static void DeclareFields(engine::FieldList& f);

    // Builds the candidates from every owned piece (equipment id ascending, higher rarity first)
    // and shows the popup modally over `parent`.
    void ShowMergeEquipments(UIView* parent, const std::vector<DBTEquipment>& equipments, OnViewEvent onClosePopup);
    // The merged piece and the fresh list: shows the piece for a moment, then calls onComplete,
    // rebuilds the list with no picks and unlocks.
    void SetMergedEquipment(const DBTEquipment& equipment, const std::vector<DBTEquipment>& equipments,
                            std::function<void()> onComplete);
    // The merge was refused: the star effect stops, the list is rebuilt from `equipments` with
    // no picks, and the popup is usable again.
    void MergeFailed(const std::vector<DBTEquipment>& equipments);

    static bool CanMerge(const DBTEquipment& a, const DBTEquipment& b) {
        return a.equipment_id == b.equipment_id && a.rarity == b.rarity;
    }

    const std::optional<DBTEquipment>& selectedMainEquip() const { return m_MainEquip; }
    const std::optional<DBTEquipment>& selectedSubEquip() const { return m_SubEquip; }
    const std::vector<engine::Handle<EquipButton>>& equipButtons() const { return m_ListEquipButtons; }

    void Start() override;
    void OnChangeLanguage(int lang) override;
    void OnDestroy() override;

protected:
    void OnPrepare() override;

private:
    void Bind();
    void SetMergeEquips(const std::vector<DBTEquipment>& equipments);
    void OnClickEquip(EquipButton* sender, const DBTEquipment& equipment);
    void SetMain(const std::optional<DBTEquipment>& equipment);
    void SetSub(const std::optional<DBTEquipment>& equipment);
    void ShowPick(IconPanel* panel, const std::optional<DBTEquipment>& equipment);
    void CheckMergeable();
    void ClearPicks();

    std::vector<engine::Handle<EquipButton>> m_ListEquipButtons;
    std::optional<DBTEquipment> m_MainEquip;
    std::optional<DBTEquipment> m_SubEquip;
    engine::Handle<EquipButton> btnSelectedMain;
    engine::Sequence m_SeqResult;
    bool m_Bound = false;
};
