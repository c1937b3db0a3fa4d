#pragma once
// The boot scene "Title": an event system, the title view's canvas (its layout under
// assets/Layouts/Title), the three popups the title holds hidden, and the presenter with its
// references wired.
#include "engine/core/scene_manager.h"

class TitlePresenter;

class TitleScene {
public:
    static constexpr const char* SceneName = "Title";
    static constexpr const char* ViewLayout = "Layouts/Title/TitleView";
    static constexpr const char* TermsOfUseLayout = "Layouts/Title/TermsOfUsePopup";
    static constexpr const char* VersionupLayout = "Layouts/Title/VersionupPopup";
    static constexpr const char* PrivacyPolicyLayout = "Layouts/Popups/PrivacyPolicyPopup";

    // Registers the scene's builder on the current engine.
    static void RegisterScene();
    // Builds the scene's objects into the scene being loaded; returns the presenter.
    static TitlePresenter* Build();
};
