#pragma once
// The small questions of a run: the continue offer after death (for an advertisement or for
// gems), the retire-or-suspend question of the pause menu's exit and the tutorial question of
// a hint. Each button records its outcome in `doneAction` and hides the popup; the close
// callback receives the outcome once the popup has hidden.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/ui/text.h"
#include "shell/ui/ui_base_popup.h"
#include "shell/ui/ui_sound_button.h"

class ContinuePopup : public UIBasePopup {
public:
    enum class DoneAction : int32_t { None = 0, Decide = 1 };
    using OnDone = std::function<void(DoneAction)>;

    engine::Handle<engine::ui::Text> lblMessage;
    engine::Handle<engine::ui::Text> lblHint;
    engine::Handle<UISoundButton> btnAdPlay;
    engine::Handle<UISoundButton> btnGemUse;
    engine::Handle<UISoundButton> btnClose;
    int32_t m_UseGems = 0;  // the gem price shown; 0 for the advertisement offer
    DoneAction doneAction = DoneAction::None;

    static void DeclareFields(engine::FieldList& f);

    void ShowAdContinue(UIView* parent, OnDone onClose);
    void ShowGemContinue(UIView* parent, int32_t gem, OnDone onClose);

    void Start() override;
    void OnChangeLanguage(int lang) override;

private:
    void Bind();
    void ShowOffer(UIView* parent, OnDone onClose);
    bool m_Bound = false;
};

class RetireConfirmPopup : public UIBasePopup {
public:
    enum class DoneAction : int32_t { None = 0, Retire = 1, Suspend = 2 };
    using OnDone = std::function<void(DoneAction)>;

    engine::Handle<engine::ui::Text> lblMessage;
    engine::Handle<UISoundButton> btnRetire;
    engine::Handle<UISoundButton> btnSuspend;
    engine::Handle<UISoundButton> btnClose;
    DoneAction doneAction = DoneAction::None;

    static void DeclareFields(engine::FieldList& f);

    void ShowConfirm(UIView* parent, OnDone onClose);

    void Start() override;
    void OnChangeLanguage(int lang) override;

private:
    void Bind();
    bool m_Bound = false;
};

class TutorialConfirmPopup : public UIBasePopup {
public:
    enum class DoneAction : int32_t { Ok = 0, Skip = 1 };
    using OnDone = std::function<void(DoneAction)>;

    engine::Handle<engine::ui::Text> lblTutorial;
    engine::Handle<UISoundButton> btnOk;
    engine::Handle<UISoundButton> btnSkip;
    DoneAction doneAction = DoneAction::Ok;

    static void DeclareFields(engine::FieldList& f);

    // Asks with the hint text of `keyTutorial`.
    void ShowConfirm(UIView* parent, const std::string& keyTutorial, OnDone onClose);

    void Start() override;
    void OnChangeLanguage(int lang) override;

private:
    void Bind();
    bool m_Bound = false;
};
