/*
 * Edits a private copy of an avatar's colours and reports each change to the owner. colorPart and
 * m_IsMainColorSelected together name the one stored colour that the three sliders edit. A slider
 * move runs through OnChangeColorValue to SetSelectedPartColor, which stores the colour, redraws
 * panels and sliders, and sends out a copy. Moving sliders from code takes the same path, so part
 * and selection must be set before the sliders are. Reports can therefore also follow a mere tab
 * switch, with colours unchanged.
 */
#include "screens/popups/avatar/avatar_popup.h"

#include "engine/format/format.h"
#include "screens/popups/common/popup_looks.h"

namespace {

engine::Color ToColor(const DBTAvatarColor& c) {
    const DataColor d = c.ToColor();
    return {d.r, d.g, d.b, d.a};
}

DBTAvatarColor FromColor(engine::Color c) {
    DBTAvatarColor out;
    out.SetColor(DataColor{c.r, c.g, c.b, c.a});
    return out;
}

// The cast cuts off the fraction: 0.5 gives 127.5 and shows "127", while 1.0 shows "255".
std::string ChannelText(float value) { return engine::fmt::Format("{0}", static_cast<int32_t>(value * 255.0f)); }

}  // namespace

void AvatarPopup::DeclareFields(engine::FieldList& f) {
    UIBasePopup::DeclareFields(f);
    f.Add("btnAvatarHead", &AvatarPopup::btnAvatarHead);
    f.Add("btnReset", &AvatarPopup::btnReset);
    f.Add("btnClose", &AvatarPopup::btnClose);
    f.Add("tabAvatar", &AvatarPopup::tabAvatar);
    f.Add("btnHair", &AvatarPopup::btnHair);
    f.Add("btnSkin", &AvatarPopup::btnSkin);
    f.Add("btnEye", &AvatarPopup::btnEye);
    f.Add("pnlMainColor", &AvatarPopup::pnlMainColor);
    f.Add("pnlSubColor", &AvatarPopup::pnlSubColor);
    f.Add("sliderRed", &AvatarPopup::sliderRed);
    f.Add("sliderGreen", &AvatarPopup::sliderGreen);
    f.Add("sliderBlue", &AvatarPopup::sliderBlue);
    f.Add("lblRValue", &AvatarPopup::lblRValue);
    f.Add("lblGValue", &AvatarPopup::lblGValue);
    f.Add("lblBValue", &AvatarPopup::lblBValue);
}

void AvatarPopup::Start() { Bind(); }

void AvatarPopup::Bind() {
    if (m_Bound) return;
    m_Bound = true;
    if (UISoundButton* b = btnAvatarHead.get()) b->onClick.AddListener([this](UIReactor*) {
        if (onShowHairChange) onShowHairChange(this, m_DBTAvatar.head_id);
    });
    if (UITabGroup* tabs = tabAvatar.get()) tabs->onSelect.AddListener([this](UITabGroup*, int index) { OnSelectAvatarTab(index); });
    // One listener body serves all three sliders; the captured pointer tells OnChangeColorValue
    // which channel moved.
    for (UISlider* s : {sliderRed.get(), sliderGreen.get(), sliderBlue.get()}) {
        if (!s) continue;
        s->onValueChanged.AddListener([this, s](float v) { OnChangeColorValue(s, v); });
    }
    if (UIColorPanel* p = pnlMainColor.get()) p->onClick.AddListener([this](UIReactor*) {
        // The selection changes first: the sliders moved by the next call report at once, and
        // their values would otherwise be written to the other skin tone.
        IsMainColorSelected(true);
        SetMainColor(GetSelectedPartColor(true), true);
    });
    if (UIColorPanel* p = pnlSubColor.get()) p->onClick.AddListener([this](UIReactor*) {
        IsMainColorSelected(false);
        // Reads the dark skin tone directly because this panel is active only on the skin tab.
        SetSubColor(ToColor(m_DBTAvatar.color_skin_d), true);
    });
    if (UISoundButton* b = btnReset.get()) b->onClick.AddListener([this](UIReactor*) { OnClickReset(); });
    if (UISoundButton* b = btnClose.get()) b->onClick.AddListener([this](UIReactor*) { OnClickClose(); });
}

void AvatarPopup::OnPrepare(const std::any& param, const std::type_info& type) {
    Bind();
    // A parameter of another type leaves the avatar and the tab as they were.
    if (type != typeid(DBTAvatar)) return;
    m_DBTAvatar = std::any_cast<const DBTAvatar&>(param);
    // Called directly as well as through the tab group, so the new avatar's colours are loaded
    // even when no tab group is set.
    OnSelectAvatarTab(static_cast<int>(ColorPart::Hair));
    if (UITabGroup* tabs = tabAvatar.get()) tabs->SelectTab(static_cast<int>(ColorPart::Hair), true);
}

void AvatarPopup::OnChangeLanguage(int) {
    popup_looks::SetCaption(btnAvatarHead.get(), AppRes::Str::avatar_hair);
    popup_looks::SetCaption(btnReset.get(), AppRes::Str::do_reset);
    popup_looks::SetCaption(btnHair.get(), AppRes::Str::avatar_cl_hair);
    popup_looks::SetCaption(btnSkin.get(), AppRes::Str::avatar_cl_skin);
    popup_looks::SetCaption(btnEye.get(), AppRes::Str::avatar_cl_eye);
}

// The two panels always get opposite states, so one of them is the target of the sliders at any
// time.
void AvatarPopup::IsMainColorSelected(bool selected) {
    m_IsMainColorSelected = selected;
    if (UIColorPanel* p = pnlMainColor.get()) p->IsSelected(selected);
    if (UIColorPanel* p = pnlSubColor.get()) p->IsSelected(!selected);
}

// Changes the head alone and reports it; no colour depends on it, so nothing is redrawn here.
void AvatarPopup::SetAvatarHeadId(int headId) {
    m_DBTAvatar.head_id = headId;
    ActionChangeSetting();
}

void AvatarPopup::OnSelectAvatarTab(int index) {
    // Part and selection are set before any colour is shown. If the sliders moved first, their
    // reports would overwrite a colour of the tab being left.
    colorPart = static_cast<ColorPart>(index);
    if (UIColorPanel* p = pnlSubColor.get()) p->gameObject()->SetActive(colorPart == ColorPart::Skin);
    IsMainColorSelected(true);
    const bool hair = colorPart == ColorPart::Hair;
    if (UISoundButton* b = btnAvatarHead.get()) b->gameObject()->SetActive(hair);
    switch (colorPart) {
        case ColorPart::Hair: SetMainColor(ToColor(m_DBTAvatar.color_hair), true); break;
        case ColorPart::Skin:
            SetMainColor(ToColor(m_DBTAvatar.color_skin_l), true);
            // Only the light tone goes to the sliders; the dark one just colours its panel, as the
            // main colour is selected on entry.
            SetSubColor(ToColor(m_DBTAvatar.color_skin_d), false);
            break;
        case ColorPart::Eye: SetMainColor(ToColor(m_DBTAvatar.color_eye), true); break;
        default: break;
    }
}

// isMainColor matters for skin alone; hair and eyes have a single colour and return it for either
// value.
engine::Color AvatarPopup::GetSelectedPartColor(bool isMainColor) const {
    switch (colorPart) {
        case ColorPart::Hair: return ToColor(m_DBTAvatar.color_hair);
        case ColorPart::Skin: return ToColor(isMainColor ? m_DBTAvatar.color_skin_l : m_DBTAvatar.color_skin_d);
        case ColorPart::Eye: return ToColor(m_DBTAvatar.color_eye);
        default: return {0, 0, 0, 0};
    }
}

void AvatarPopup::SetSelectedPartColor(engine::Color color, bool isMainColor) {
    switch (colorPart) {
        case ColorPart::Hair: m_DBTAvatar.color_hair = FromColor(color); break;
        case ColorPart::Skin: (isMainColor ? m_DBTAvatar.color_skin_l : m_DBTAvatar.color_skin_d) = FromColor(color); break;
        case ColorPart::Eye: m_DBTAvatar.color_eye = FromColor(color); break;
        default: break;
    }
    // This sets the sliders again, and their reports lead back here. The loop relies on a slider
    // staying silent when it is set to the value it already has.
    SetAvatarSetting();
    ActionChangeSetting();
}

void AvatarPopup::OnChangeColorValue(UISlider* sender, float value) {
    // Starts from the stored colour and replaces one channel, so the alpha and the other two
    // channels survive. It also lets SetSelectedColor move the sliders one by one without mixing
    // in old positions of the rest.
    engine::Color c = GetSelectedPartColor(m_IsMainColorSelected);
    if (sender == sliderRed.get()) c.r = value;
    else if (sender == sliderGreen.get()) c.g = value;
    else if (sender == sliderBlue.get()) c.b = value;
    else return;
    SetSelectedPartColor(c, m_IsMainColorSelected);
}

void AvatarPopup::SetAvatarSetting() {
    // Both panels are recoloured, but the flags let only the selected one drive the sliders and
    // the value labels.
    SetMainColor(GetSelectedPartColor(true), m_IsMainColorSelected);
    SetSubColor(GetSelectedPartColor(false), !m_IsMainColorSelected);
}

void AvatarPopup::ActionChangeSetting() {
    // The listener gets its own copy, so later edits here do not alter what it received.
    if (onChangeSetting) onChangeSetting(this, m_DBTAvatar.DeepCopy());
}

// Resets the part of the current tab only; on the skin tab both tones go back together, whichever
// is selected. The head stays as chosen.
void AvatarPopup::OnClickReset() {
    switch (colorPart) {
        case ColorPart::Hair: m_DBTAvatar.color_hair = DBTAvatarColor::ColorDefHair; break;
        case ColorPart::Skin:
            m_DBTAvatar.color_skin_l = DBTAvatarColor::ColorDefSkinLight;
            m_DBTAvatar.color_skin_d = DBTAvatarColor::ColorDefSkinDark;
            break;
        case ColorPart::Eye: m_DBTAvatar.color_eye = DBTAvatarColor::ColorDefEye; break;
        default: break;
    }
    SetAvatarSetting();
    ActionChangeSetting();
}

void AvatarPopup::OnClickClose() {
    // The final state is sent before hiding, even if nothing was changed.
    ActionChangeSetting();
    Hide();
}

void AvatarPopup::SetMainColor(engine::Color color, bool isSelected) {
    // The panel is drawn opaque whatever the stored alpha; the colour passed on below keeps its
    // own.
    if (UIColorPanel* p = pnlMainColor.get()) p->color({color.r, color.g, color.b, 1.0f});
    if (isSelected) SetSelectedColor(color);
}

void AvatarPopup::SetSubColor(engine::Color color, bool isSelected) {
    if (UIColorPanel* p = pnlSubColor.get()) p->color({color.r, color.g, color.b, 1.0f});
    if (isSelected) SetSelectedColor(color);
}

void AvatarPopup::SetSelectedColor(engine::Color color) {
    // Each slider reports its change like a player's move; that stores the same colour again.
    if (UISlider* s = sliderRed.get()) s->SetValue(color.r);
    if (UISlider* s = sliderGreen.get()) s->SetValue(color.g);
    if (UISlider* s = sliderBlue.get()) s->SetValue(color.b);
    if (engine::ui::Text* t = lblRValue.get()) t->SetText(ChannelText(color.r));
    if (engine::ui::Text* t = lblGValue.get()) t->SetText(ChannelText(color.g));
    if (engine::ui::Text* t = lblBValue.get()) t->SetText(ChannelText(color.b));
}

ENGINE_REGISTER_COMPONENT(AvatarPopup);
