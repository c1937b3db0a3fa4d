/*
 * Passes events between the title's panels and its presenter, and keeps the two error notices.
 * Start plays the splash, whose end goes out as onCompleteSplash; a touch on the screen panel
 * locks the view and plays the flashes, whose end goes out as onStartApp. An error is remembered
 * in a flag as well as shown, so that Start and OnChangeLanguage can take account of it.
 */
#include "screens/title/title_view.h"

#include "models/app_model.h"
#include "shell/app_res.h"

void TitleView::DeclareFields(engine::FieldList& f) {
    UIBaseView::DeclareFields(f);
    f.Add("pnlTitleScreen", &TitleView::pnlTitleScreen);
    f.Add("pnlLogoSplash", &TitleView::pnlLogoSplash);
    f.Add("animLoading", &TitleView::animLoading);
    f.Add("txtAppVersion", &TitleView::txtAppVersion);
    f.Add("SLTSView", &TitleView::SLTSView);
    f.Add("txtLoadError", &TitleView::txtLoadError);
    f.Add("saveErrorPanel", &TitleView::saveErrorPanel);
    f.Add("txtSaveError", &TitleView::txtSaveError);
}

std::string TitleView::VersionText() { return std::string("ver") + AppModel::AppVersion; }

void TitleView::Start() {
    engine::Handle<TitleView> self = this;
    if (LogoSplashPanel* splash = pnlLogoSplash.get()) splash->onCompleteSplash = [self] {
        if (self) self->OnCompleteSplash();
    };
    if (TitleScreenPanel* panel = pnlTitleScreen.get()) {
        panel->onClick.AddListener([self](UIClickablePanel*) {
            if (self) self->OnClickTitleScreen();
        });
        panel->onCompleteAnimation = [self] {
            if (self) self->OnCompleteTouchedAnimation();
        };
    }
    // An error may be raised before this Start runs; the flags keep these two lines from hiding it
    // again.
    if (engine::ui::Text* error = txtLoadError.get(); error && !m_HasLoadError) error->gameObject()->SetActive(false);
    if (engine::GameObject* panel = saveErrorPanel.get(); panel && !m_HasSaveError) panel->SetActive(false);

    HideLoadAnimation();
    if (LogoSplashPanel* splash = pnlLogoSplash.get()) {
        splash->Show();
        splash->StartAnimation();
    }
    if (TitleScreenPanel* panel = pnlTitleScreen.get()) panel->Show();
    if (engine::ui::Text* version = txtAppVersion.get()) version->SetText(VersionText());
}

void TitleView::OnChangeLanguage(int lang) {
    if (TitleScreenPanel* panel = pnlTitleScreen.get()) panel->OnChangeLanguage(lang);
    // A text already set does not follow a change of language by itself, so a raised error is
    // looked up again from its stored key.
    if (m_HasLoadError)
        if (engine::ui::Text* error = txtLoadError.get()) error->SetText(AppRes::ToText(m_LoadErrorKey));
    if (m_HasSaveError)
        if (engine::ui::Text* error = txtSaveError.get()) error->SetText(AppRes::ToText(AppRes::Str::msg_save_error));
}

void TitleView::ShowLoadAnimation() {
    if (engine::Animator* anim = animLoading.get(); anim && !anim->gameObject()->activeSelf())
        anim->gameObject()->SetActive(true);
}

void TitleView::HideLoadAnimation() {
    if (engine::Animator* anim = animLoading.get(); anim && anim->gameObject()->activeSelf())
        anim->gameObject()->SetActive(false);
}

bool TitleView::IsLoadAnimationVisible() const {
    const engine::Animator* anim = animLoading.get();
    return anim && anim->gameObject()->activeSelf();
}

void TitleView::PlayReadyAnimation() {
    if (TitleScreenPanel* panel = pnlTitleScreen.get()) panel->PlayReadyAnimation();
}

void TitleView::ShowSLTSView() {
    if (engine::GameObject* g = SLTSView.get()) g->SetActive(true);
}

void TitleView::HideSLTSView() {
    if (engine::GameObject* g = SLTSView.get()) g->SetActive(false);
}

void TitleView::ShowLoadError(AppRes::Str key) {
    m_HasLoadError = true;
    m_LoadErrorKey = key;
    // Loading has ended with this error, so the animation must not go on promising progress.
    HideLoadAnimation();
    if (engine::ui::Text* error = txtLoadError.get()) {
        error->SetText(AppRes::ToText(key));
        error->gameObject()->SetActive(true);
    }
}

bool TitleView::IsLoadErrorVisible() const {
    const engine::ui::Text* error = txtLoadError.get();
    // activeInHierarchy is also false when a parent object is off, so the answer covers more than
    // the text's own switch.
    return m_HasLoadError && error && error->gameObject()->activeInHierarchy();
}

void TitleView::ShowSaveError() {
    m_HasSaveError = true;
    if (engine::ui::Text* error = txtSaveError.get()) error->SetText(AppRes::ToText(AppRes::Str::msg_save_error));
    if (engine::GameObject* panel = saveErrorPanel.get()) panel->SetActive(true);
}

bool TitleView::IsSaveErrorVisible() const {
    const engine::ui::Text* error = txtSaveError.get();
    // Asks the text although ShowSaveError switches the panel, so a missing text or an inactive
    // parent counts as not visible.
    return m_HasSaveError && error && error->gameObject()->activeInHierarchy();
}

void TitleView::OnCompleteSplash() {
    // Without a handler the step ends here and the splash panel is not hidden. With one, the
    // handler runs first and Hide follows, when the panel has already faded to alpha 0.
    if (!onCompleteSplash) return;
    onCompleteSplash(this);
    if (LogoSplashPanel* splash = pnlLogoSplash.get()) splash->Hide();
}

void TitleView::OnClickTitleScreen() {
    // Locked before the flashes start, so that a second touch during their 0.5 s cannot restart
    // them. The lock stays on through onStartApp; the presenter takes it off again if the switch
    // to home is undone.
    Lock();
    AppRes::Play(AppRes::Sound::Decide);
    if (TitleScreenPanel* panel = pnlTitleScreen.get()) panel->PlayTouchedAnimation();
}

void TitleView::OnCompleteTouchedAnimation() {
    if (onStartApp) onStartApp(this);
}

ENGINE_REGISTER_COMPONENT(TitleView);
