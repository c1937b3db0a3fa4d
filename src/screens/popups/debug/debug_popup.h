#pragma once
// The developer popup: coin and gem adjusters, an area unlock button and lists of equipment and
// item icon buttons. No screen of the game opens it; a scene may place it for development. Its
// adjusting buttons do nothing, and nothing fills its texts or lists; the close button hides it.
#include <vector>

#include "engine/ui/text.h"
#include "screens/popups/debug/debug_icon_buttons.h"
#include "shell/ui/ui_base_popup.h"
#include "shell/ui/ui_lockable_widgets.h"
#include "shell/ui/ui_sound_button.h"

class DebugPopup : public UIBasePopup {
public:
    engine::Handle<UISoundButton> btnClose;
    engine::Handle<engine::ui::Text> txtCoin;
    engine::Handle<UISoundButton> btnAddCoin;
    engine::Handle<UISoundButton> btnSubCoin;
    engine::Handle<engine::ui::Text> txtGem;
    engine::Handle<UISoundButton> btnAddGem;
    engine::Handle<UISoundButton> btnSubGem;
    engine::Handle<UIScrollRect> scrEquip;
    engine::Handle<DebugEquipButton> btnEquipBase;
    std::vector<engine::Handle<DebugEquipButton>> m_ListEquipButtons;
    engine::Handle<UIScrollRect> scrItem;
    engine::Handle<DebugItemButton> btnItemBase;
    std::vector<engine::Handle<DebugItemButton>> m_ListItemButtons;
    engine::Handle<UISoundButton> btnAreaUnlock;

    static void DeclareFields(engine::FieldList& f);

    void Start() override;

private:
    void SetupEvent();
    void OnClickAddCoin() {}
    void OnClickSubCoin() {}
    void OnClickAddGem() {}
    void OnClickSubGem() {}
    void OnClickAreaUnlock() {}
};
