#pragma once
// The title's full-screen view: the maker's logo splash, the loading animation, the version
// text and the touch-to-start panel. It tells its presenter when the splash has ended and when
// the player has touched the screen (after the touched animation).
#include <string>

#include "engine/animation/animator.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "screens/title/logo_splash_panel.h"
#include "screens/title/title_screen_panel.h"
#include "shell/app_res.h"
#include "shell/ui/ui_base_view.h"

class TitleView : public UIBaseView {
public:
    // Serialised.
    engine::Handle<TitleScreenPanel> pnlTitleScreen;
    engine::Handle<LogoSplashPanel> pnlLogoSplash;
    engine::Handle<engine::Animator> animLoading;
    engine::Handle<engine::ui::Text> txtAppVersion;
    engine::Handle<engine::GameObject> SLTSView;
    // Where a start-up that cannot go on says so (hidden otherwise).
    engine::Handle<engine::ui::Text> txtLoadError;
    // Where the title tells the player that progress cannot be saved: a backed panel (hidden
    // otherwise) and its text.
    engine::Handle<engine::GameObject> saveErrorPanel;
    engine::Handle<engine::ui::Text> txtSaveError;

    OnViewEvent onStartApp;
    OnViewEvent onCompleteSplash;

    static void DeclareFields(engine::FieldList& f);

    // Binds the panels, hides the loading animation, plays the splash, shows the touch panel
    // and writes the version text.
    void Start() override;

    void OnChangeLanguage(int lang) override;

    void ShowLoadAnimation();
    void HideLoadAnimation();
    bool IsLoadAnimationVisible() const;
    void PlayReadyAnimation();
    void ShowSLTSView();
    void HideSLTSView();

    // Shows the text of `key` as the start-up's error (in the current language, and again in
    // each new language).
    void ShowLoadError(AppRes::Str key);
    bool IsLoadErrorVisible() const;

    // Tells the player, in the current language (and again in each new one), that the
    // save file cannot be written; the title goes on.
    void ShowSaveError();
    bool IsSaveErrorVisible() const;

    // The version line: "ver" followed by the application's version.
    static std::string VersionText();

private:
    void OnCompleteSplash();
    void OnClickTitleScreen();
    void OnCompleteTouchedAnimation();

    bool m_HasLoadError = false;
    bool m_HasSaveError = false;
    AppRes::Str m_LoadErrorKey = AppRes::Str::touch_screen;
};
