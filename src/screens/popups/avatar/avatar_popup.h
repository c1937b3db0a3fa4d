#pragma once
// The avatar popup edits a working copy of the avatar record: the hair colour, the light and
// dark skin colours and the eye colour, on three tabs with one or two swatches and three channel
// sliders, and it opens the hair-style selector. It changes no stored data: every edit is
// reported with a copy of the working record, and the presenter previews, copies and saves.
#include <functional>

#include "datastore/dbt_avatar.h"
#include "engine/core/vector_math.h"
#include "engine/ui/text.h"
#include "shell/ui/ui_base_popup.h"
#include "shell/ui/ui_color_picker.h"
#include "shell/ui/ui_lockable_widgets.h"
#include "shell/ui/ui_sound_button.h"
#include "shell/ui/ui_tab_button.h"
#include "shell/ui/ui_tab_group.h"

class AvatarPopup : public UIBasePopup {
public:
    enum class ColorPart : int { Hair = 0, Skin = 1, Eye = 2 };

    engine::Handle<UISoundButton> btnAvatarHead;
    engine::Handle<UISoundButton> btnReset;
    engine::Handle<UISoundButton> btnClose;
    engine::Handle<UITabGroup> tabAvatar;
    engine::Handle<UITabButton> btnHair;
    engine::Handle<UITabButton> btnSkin;
    engine::Handle<UITabButton> btnEye;
    engine::Handle<UIColorPanel> pnlMainColor;
    engine::Handle<UIColorPanel> pnlSubColor;
    engine::Handle<UISlider> sliderRed;
    engine::Handle<UISlider> sliderGreen;
    engine::Handle<UISlider> sliderBlue;
    engine::Handle<engine::ui::Text> lblRValue;
    engine::Handle<engine::ui::Text> lblGValue;
    engine::Handle<engine::ui::Text> lblBValue;

    OnViewEventT<DBTAvatar> onChangeSetting;
    OnViewEventT<int> onShowHairChange;

    ColorPart colorPart = ColorPart::Hair;

    static void DeclareFields(engine::FieldList& f);

    bool IsMainColorSelected() const { return m_IsMainColorSelected; }
    void IsMainColorSelected(bool selected);
    const DBTAvatar& avatar() const { return m_DBTAvatar; }

    // Stores the hair style in the working record and reports it.
    void SetAvatarHeadId(int headId);
    void OnSelectAvatarTab(int index);
    void OnChangeColorValue(UISlider* sender, float value);
    engine::Color GetSelectedPartColor(bool isMainColor) const;
    void SetSelectedPartColor(engine::Color color, bool isMainColor);
    void SetAvatarSetting();
    void ActionChangeSetting();
    void OnClickReset();
    void OnClickClose();
    void SetMainColor(engine::Color color, bool isSelected);
    void SetSubColor(engine::Color color, bool isSelected);
    void SetSelectedColor(engine::Color color);

    void Start() override;
    void OnChangeLanguage(int lang) override;

protected:
    // A DBTAvatar becomes the working copy and the popup opens on the hair tab; any other value
    // leaves the working record as it was.
    void OnPrepare(const std::any& param, const std::type_info& type) override;

private:
    void Bind();

    DBTAvatar m_DBTAvatar;
    bool m_IsMainColorSelected = true;
    bool m_Bound = false;
};
