/*
 * Asks for a review and reports which button was pressed. A button stores its answer in
 * reviewAction and hides the popup; the close step reads it, opens the store page for the good
 * answer and then calls the caller.
 */
#include "screens/popups/notices/review_popup.h"

#include "screens/popups/common/popup_looks.h"
#include "shell/app_manager.h"

namespace {
// One opener shared by all popups of this type, created on first use and returned by reference so
// that it can be replaced. While it is empty, AppManager::ShowStorePage is used.
std::function<void()>& StoreOpener() {
    static std::function<void()> opener;
    return opener;
}
}  // namespace

void ReviewPopup::SetStorePageOpener(std::function<void()> opener) { StoreOpener() = std::move(opener); }

void ReviewPopup::DeclareFields(engine::FieldList& f) {
    UIBasePopup::DeclareFields(f);
    f.Add("lblMessage", &ReviewPopup::lblMessage);
    f.Add("btnGood", &ReviewPopup::btnGood);
    f.Add("btnBad", &ReviewPopup::btnBad);
    f.Add("btnClose", &ReviewPopup::btnClose);
}

void ReviewPopup::Start() { Bind(); }

void ReviewPopup::Bind() {
    if (m_Bound) return;
    m_Bound = true;
    auto answer = [this](ReviewAction action) {
        // The action is captured by value, as the listener outlives this call. It is stored before
        // Hide because the close step reads it.
        return [this, action](UIReactor*) {
            reviewAction = action;
            Hide();
        };
    };
    if (UISoundButton* b = btnGood.get()) b->onClick.AddListener(answer(ReviewAction::Good));
    if (UISoundButton* b = btnBad.get()) b->onClick.AddListener(answer(ReviewAction::Bad));
    if (UISoundButton* b = btnClose.get()) b->onClick.AddListener(answer(ReviewAction::None));
}

void ReviewPopup::ShowReview(UIView* parent, std::function<void(ReviewAction)> close) {
    Bind();
    // Without this reset, a popup hidden without a button would report the answer from its
    // previous showing.
    reviewAction = ReviewAction::None;
    ShowModal(parent, [this, close = std::move(close)](UIView*) {
        if (reviewAction == ReviewAction::Good) {
            if (StoreOpener())
                StoreOpener()();
            else
                AppManager::ShowStorePage();
        }
        if (close) close(reviewAction);
    });
}

void ReviewPopup::OnChangeLanguage(int) {
    popup_looks::SetLabel(lblMessage.get(), AppRes::Str::msg_review);
    popup_looks::SetCaption(btnGood.get(), AppRes::Str::review_good);
    popup_looks::SetCaption(btnBad.get(), AppRes::Str::review_bad);
    popup_looks::SetCaption(btnClose.get(), AppRes::Str::review_later);
}

ENGINE_REGISTER_COMPONENT(ReviewPopup);
