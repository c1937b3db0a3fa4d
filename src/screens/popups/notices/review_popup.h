#pragma once
// Asks for a store review with three answers; the good answer opens the store page. No code of
// this build opens it.
#include <cstdint>
#include <functional>

#include "engine/ui/text.h"
#include "shell/ui/ui_base_popup.h"
#include "shell/ui/ui_sound_button.h"

class ReviewPopup : public UIBasePopup {
public:
    enum class ReviewAction : int32_t { None = 0, Good = 1, Bad = 2 };

    engine::Handle<engine::ui::Text> lblMessage;
    engine::Handle<UISoundButton> btnGood;
    engine::Handle<UISoundButton> btnBad;
    engine::Handle<UISoundButton> btnClose;
    ReviewAction reviewAction = ReviewAction::None;

    static void DeclareFields(engine::FieldList& f);

    void ShowReview(UIView* parent, std::function<void(ReviewAction)> close);

    // Opens the store page (AppManager::ShowStorePage unless replaced, for tests).
    static void SetStorePageOpener(std::function<void()> opener);

    void Start() override;
    void OnChangeLanguage(int lang) override;

private:
    void Bind();
    bool m_Bound = false;
};
