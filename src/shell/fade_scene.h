#pragma once
// The "Fade" scene that the scene loader lays over every switch, and its presenter.
//
// FadePresenter::RegisterScene registers the scene's builder on the current engine: a root
// object carrying the FadePresenter and a child carrying its FadeView. Before its first frame
// the presenter hides the view without a transition, shows it (the screen closes over the view's
// show time) and unlocks it at once. The loader reads IsFadeIn and IsFadeOut, reports the next
// presenter's progress through OnProgress (shown as the view's bar) and lifts the fade with
// StartFadeOut. The fade presenter never receives OnPrepare, OnStart or OnReady from a switch.
#include "engine/core/object.h"
#include "shell/fade_view.h"
#include "shell/scene_presenter.h"

class FadePresenter : public ScenePresenter<FadePresenter> {
public:
    static constexpr const char* SceneName = "Fade";

    // Set by the scene's builder.
    engine::Handle<FadeView> fadeView;

    // Registers the builder of the "Fade" scene on the current engine.
    static void RegisterScene();

    // The view's show transition is running (false without a view).
    bool IsFadeIn() const;
    // The view's hide transition is running (false without a view).
    bool IsFadeOut() const;
    // Hides the view unless it is missing or already hiding.
    void StartFadeOut();
    // The next presenter's LoadProgress on each frame of a switch.
    void OnProgress(float progress);

    void OnStart() override {}
    void Start() override;
};
