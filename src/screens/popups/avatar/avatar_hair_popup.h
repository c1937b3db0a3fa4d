#pragma once
// The hair-style selector over the avatar popup: a scrolling grid with one button per hair icon
// (icon i shows head i). A press selects that hair and reports it; the close callback of the
// show receives the hair selected last.
#include <functional>
#include <vector>

#include "shell/ui/select_index_button.h"
#include "shell/ui/ui_base_popup.h"
#include "shell/ui/ui_lockable_widgets.h"
#include "shell/ui/ui_sound_button.h"

class AvatarHairPopup : public UIBasePopup {
public:
    engine::Handle<SelectIndexButton> btnHairBase;
    engine::Handle<UIScrollRect> scrHair;
    engine::Handle<UISoundButton> btnClose;

    int selectedHair = 0;
    OnViewEventT<int> onSelectedHair;

    static void DeclareFields(engine::FieldList& f);

    // Builds the buttons with `indexHair` selected and shows the popup modally over `parent`;
    // once it has closed, `onClose` receives the selected hair.
    void ShowHairSelector(UIView* parent, int indexHair, std::function<void(int)> onClose);
    // One button per hair icon. A hair index past the icons (a stored value the icon set no
    // longer has) is clamped to a hair that exists.
    void SetHairIcons(int indexHair);
    void RemoveHairButtons();
    SelectIndexButton* AddHairButton();

    const std::vector<engine::Handle<SelectIndexButton>>& hairButtons() const { return m_ListHairButtons; }

    void Start() override;

private:
    void SetupEvent();
    void OnClickHair(SelectIndexButton* button);

    std::vector<engine::Handle<SelectIndexButton>> m_ListHairButtons;
    bool m_Bound = false;
};
