/*
 * Offers a stamina recovery through one of two buttons and reports the choice when the popup
 * closes. ShowCureStamina picks the button from the advertisement state and the gem count, then
 * opens the popup modally. A press stores its result in doneAction before hiding, so the close
 * callback can read it from the popup.
 */
#include "screens/shop/stamina_popup.h"

#include "screens/popups/common/popup_looks.h"

void StaminaPopup::DeclareFields(engine::FieldList& f) {
    UIBasePopup::DeclareFields(f);
    f.Add("lblCaption", &StaminaPopup::lblCaption);
    f.Add("lblMesage", &StaminaPopup::lblMesage);
    f.Add("btnAdPlay", &StaminaPopup::btnAdPlay);
    f.Add("btnGemUse", &StaminaPopup::btnGemUse);
    f.Add("btnClose", &StaminaPopup::btnClose);
}

void StaminaPopup::Start() { Bind(); }

void StaminaPopup::Bind() {
    if (m_Bound) return;
    m_Bound = true;
    // Builds one listener per button, each holding its own copy of the action. Both offer buttons
    // report Decide, so the result alone does not tell which was pressed.
    auto close = [this](DoneAction action) {
        return [this, action](UIReactor*) {
            doneAction = action;
            Hide();
        };
    };
    if (UISoundButton* b = btnClose.get()) b->onClick.AddListener(close(DoneAction::None));
    if (UISoundButton* b = btnAdPlay.get()) b->onClick.AddListener(close(DoneAction::Decide));
    if (UISoundButton* b = btnGemUse.get()) b->onClick.AddListener(close(DoneAction::Decide));
}

void StaminaPopup::ShowCureStamina(UIView* parent, bool canAdPlay, int64_t gem, int32_t cost, OnViewEvent onClose) {
    Bind();
    // Clears the result of an earlier showing.
    doneAction = DoneAction::None;
    // With no advertisement and a cost of 50, 30 gems give the disabled advertisement button,
    // while exactly 50 give the gem button.
    const bool offerAd = canAdPlay || gem < cost;
    if (UISoundButton* b = btnAdPlay.get()) {
        b->gameObject()->SetActive(offerAd);
        popup_looks::SetUsable(b, canAdPlay);
    }
    if (UISoundButton* b = btnGemUse.get()) {
        b->gameObject()->SetActive(!offerAd);
        popup_looks::SetUsable(b, true);
        if (engine::ui::Text* caption = b->caption()) caption->SetText(AppRes::ToFormat(AppRes::Str::x_num, cost));
    }
    ShowModal(parent, std::move(onClose));
}

void StaminaPopup::OnChangeLanguage(int) {
    popup_looks::SetLabel(lblCaption.get(), AppRes::Str::caption_less_stamina);
    popup_looks::SetLabel(lblMesage.get(), AppRes::Str::msg_recover_ad);
    popup_looks::SetCaption(btnAdPlay.get(), AppRes::Str::view_ad);
}

ENGINE_REGISTER_COMPONENT(StaminaPopup);
