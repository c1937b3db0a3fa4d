/*
 * Connects the buttons of three question popups to outcomes and passes the chosen one to the
 * caller. A show call binds the buttons if needed, fills in the texts and opens the popup modally
 * with the caller's callback wrapped by Relay. A press goes through Closer, and the wrapped
 * callback later picks the result up from doneAction, the only link between the two.
 */
#include "play/scene/play_confirm_popups.h"

#include "screens/popups/common/popup_looks.h"
#include "shell/app_res.h"
#include "shell/app_text.h"

namespace {

// A listener that records `action` in the popup's outcome and hides it.
template <class Popup>
auto Closer(Popup* popup, typename Popup::DoneAction action) {
    // The outcome is stored first because hiding leads to the close callback, which reads it.
    return [popup, action](UIReactor*) {
        popup->doneAction = action;
        popup->Hide();
    };
}

template <class Popup>
UIView::OnViewEvent Relay(Popup* popup, typename Popup::OnDone onClose) {
    // doneAction is read when the event fires, not when the popup is shown, so the caller gets the
    // press made in between. An empty callback is allowed and reports nothing.
    return [popup, onClose = std::move(onClose)](UIView*) {
        if (onClose) onClose(popup->doneAction);
    };
}

}  // namespace

// ------------------------------------------------------------ ContinuePopup

void ContinuePopup::DeclareFields(engine::FieldList& f) {
    UIBasePopup::DeclareFields(f);
    f.Add("lblMessage", &ContinuePopup::lblMessage);
    f.Add("lblHint", &ContinuePopup::lblHint);
    f.Add("btnAdPlay", &ContinuePopup::btnAdPlay);
    f.Add("btnGemUse", &ContinuePopup::btnGemUse);
    f.Add("btnClose", &ContinuePopup::btnClose);
}

void ContinuePopup::Start() { Bind(); }

// Runs from Start and from the show calls, so the buttons work whichever comes first. The flag
// keeps the listeners from being added again, which would run each press twice.
void ContinuePopup::Bind() {
    if (m_Bound) return;
    m_Bound = true;
    if (UISoundButton* b = btnClose.get()) b->onClick.AddListener(Closer(this, DoneAction::None));
    // Both offers answer Decide: ShowOffer leaves just one of these two buttons active, and the
    // caller knows which offer it made.
    if (UISoundButton* b = btnAdPlay.get()) b->onClick.AddListener(Closer(this, DoneAction::Decide));
    if (UISoundButton* b = btnGemUse.get()) b->onClick.AddListener(Closer(this, DoneAction::Decide));
}

// Lays the popup out from m_UseGems, which must be set first: a price of 30 shows the gem button
// with 30 in its caption and hides the advertisement button, while 0 or less does the reverse.
void ContinuePopup::ShowOffer(UIView* parent, OnDone onClose) {
    const bool gems = m_UseGems > 0;
    if (UISoundButton* b = btnGemUse.get()) {
        b->gameObject()->SetActive(gems);
        if (gems)
            if (engine::ui::Text* c = b->caption()) c->SetText(AppRes::ToFormat(AppRes::Str::x_num, m_UseGems));
    }
    if (UISoundButton* b = btnAdPlay.get()) b->gameObject()->SetActive(!gems);
    popup_looks::SetLabel(lblMessage.get(), gems ? AppRes::Str::msg_continue_gem : AppRes::Str::msg_continue_ad);
    ShowModal(parent, Relay(this, std::move(onClose)));
}

void ContinuePopup::ShowAdContinue(UIView* parent, OnDone onClose) {
    Bind();
    m_UseGems = 0;
    ShowOffer(parent, std::move(onClose));
}

void ContinuePopup::ShowGemContinue(UIView* parent, int32_t gem, OnDone onClose) {
    Bind();
    m_UseGems = gem;
    ShowOffer(parent, std::move(onClose));
}

// Repeats the choice of ShowOffer from the stored price, so the texts still match the offer after
// a language change.
void ContinuePopup::OnChangeLanguage(int) {
    if (m_UseGems > 0) {
        if (UISoundButton* b = btnGemUse.get())
            if (engine::ui::Text* c = b->caption()) c->SetText(AppRes::ToFormat(AppRes::Str::x_num, m_UseGems));
        popup_looks::SetLabel(lblMessage.get(), AppRes::Str::msg_continue_gem);
    } else {
        popup_looks::SetLabel(lblMessage.get(), AppRes::Str::msg_continue_ad);
    }
    popup_looks::SetCaption(btnAdPlay.get(), AppRes::Str::view_ad);
    if (engine::ui::Text* t = lblHint.get()) t->SetText("");
}

// ------------------------------------------------------------ RetireConfirmPopup

void RetireConfirmPopup::DeclareFields(engine::FieldList& f) {
    UIBasePopup::DeclareFields(f);
    f.Add("lblMessage", &RetireConfirmPopup::lblMessage);
    f.Add("btnRetire", &RetireConfirmPopup::btnRetire);
    f.Add("btnSuspend", &RetireConfirmPopup::btnSuspend);
    f.Add("btnClose", &RetireConfirmPopup::btnClose);
}

void RetireConfirmPopup::Start() { Bind(); }

void RetireConfirmPopup::Bind() {
    if (m_Bound) return;
    m_Bound = true;
    if (UISoundButton* b = btnClose.get()) b->onClick.AddListener(Closer(this, DoneAction::None));
    if (UISoundButton* b = btnRetire.get()) b->onClick.AddListener(Closer(this, DoneAction::Retire));
    if (UISoundButton* b = btnSuspend.get()) b->onClick.AddListener(Closer(this, DoneAction::Suspend));
}

void RetireConfirmPopup::ShowConfirm(UIView* parent, OnDone onClose) {
    Bind();
    // Clears the answer of an earlier showing; if the popup hides without a button press, the
    // callback gets None.
    doneAction = DoneAction::None;
    ShowModal(parent, Relay(this, std::move(onClose)));
}

void RetireConfirmPopup::OnChangeLanguage(int) {
    popup_looks::SetLabel(lblMessage.get(), AppRes::Str::msg_suspend_play);
    popup_looks::SetCaption(btnRetire.get(), AppRes::Str::retire);
    popup_looks::SetCaption(btnSuspend.get(), AppRes::Str::save);
}

// ------------------------------------------------------------ TutorialConfirmPopup

void TutorialConfirmPopup::DeclareFields(engine::FieldList& f) {
    UIBasePopup::DeclareFields(f);
    f.Add("lblTutorial", &TutorialConfirmPopup::lblTutorial);
    f.Add("btnOk", &TutorialConfirmPopup::btnOk);
    f.Add("btnSkip", &TutorialConfirmPopup::btnSkip);
}

void TutorialConfirmPopup::Start() { Bind(); }

void TutorialConfirmPopup::Bind() {
    if (m_Bound) return;
    m_Bound = true;
    if (UISoundButton* b = btnOk.get()) b->onClick.AddListener(Closer(this, DoneAction::Ok));
    if (UISoundButton* b = btnSkip.get()) b->onClick.AddListener(Closer(this, DoneAction::Skip));
}

void TutorialConfirmPopup::ShowConfirm(UIView* parent, const std::string& keyTutorial, OnDone onClose) {
    Bind();
    // Ok is preset, so a popup that hides without a press of Skip reports Ok.
    doneAction = DoneAction::Ok;
    if (engine::ui::Text* t = lblTutorial.get()) t->SetText(AppText::GetStr(keyTutorial));
    ShowModal(parent, Relay(this, std::move(onClose)));
}

void TutorialConfirmPopup::OnChangeLanguage(int) {
    popup_looks::SetCaption(btnOk.get(), AppRes::Str::tutorial_ok);
    popup_looks::SetCaption(btnSkip.get(), AppRes::Str::tutorial_skip);
}

ENGINE_REGISTER_COMPONENT(ContinuePopup);
ENGINE_REGISTER_COMPONENT(RetireConfirmPopup);
ENGINE_REGISTER_COMPONENT(TutorialConfirmPopup);
