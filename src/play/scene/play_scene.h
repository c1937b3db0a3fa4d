#pragma once
// The play scene's builder: the world camera, the stage with its gates, reward drops and effect
// pools, the player with its follow camera, the head-up display's canvas with the run's popups
// over it and a fade view, and the presenter with its references set.
class PlayPresenter;

class PlayScene {
public:
    static constexpr const char* SceneName = "Play";
    static constexpr const char* ViewLayout = "Layouts/Play/PlayView";
    static constexpr const char* ResultLayout = "Layouts/Play/ResultPopup";
    static constexpr const char* ContinueLayout = "Layouts/Play/ContinuePopup";
    static constexpr const char* RetireLayout = "Layouts/Play/RetireConfirmPopup";
    static constexpr const char* TutorialLayout = "Layouts/Play/TutorialConfirmPopup";
    static constexpr const char* SkillLayout = "Layouts/Play/SkillPopup";
    static constexpr const char* ConfigLayout = "Layouts/Popups/ConfigPopup";
    static constexpr const char* HelpLayout = "Layouts/Popups/HelpPopup";
    static constexpr const char* TimeBonusLayout = "Layouts/Popups/TimeBonusPopup";
    static constexpr const char* ConfirmLayout = "Layouts/Popups/ConfirmPopup";
    static constexpr const char* PlayerTemplate = "Prefabs/Player/Player";

    // Registers the builder under "Play" on the current engine.
    static void RegisterScene();
    // Builds the scene into the scene being loaded; a layout without its component throws.
    static PlayPresenter* Build();
};
