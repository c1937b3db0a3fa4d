#pragma once
// The scene switch: one at a time, behind the full-screen "Fade" scene, handing the presenter of
// the new scene its hooks in a fixed order.
//
// A switch (WaitForLoading) remembers the active scene, loads "Fade" beside it and waits for the
// fade-in, loads the target scene beside the others and waits for a live presenter of the
// requested type, waits one frame, calls OnPrepare (with the parameter when one was given) and
// OnStart, then every frame passes the presenter's LoadProgress to the fade presenter until it
// reaches 1. It then makes the new scene active and its presenter the active presenter, unloads
// the previous scene, fades out, unloads "Fade", clears the running switch and calls OnReady.
//
// A target scene that cannot be loaded, a presenter that reports IsLoadFailure while its progress
// is below 1, or a presenter that does not appear or reach progress 1 within
// PresenterReadyTimeout seconds of unscaled time undoes the switch (WaitForAbort): the new scene
// is unloaded, the fade lifted, the running switch cleared and the caller's failure callback run.
// The previous scene and presenter stay active. A refused Load (empty name, or a switch already
// running) returns false and runs the failure callback at once, so a caller that locked its view
// before asking always hears back.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <type_traits>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_manager.h"
#include "shell/i_scene_presenter.h"
#include "shell/singleton_behaviour.h"

namespace engine {
class Collider2D;
}

class SceneLoader : public SingletonBehaviour<SceneLoader> {
public:
    // Called when a switch is undone (or refused).
    using OnLoadFailure = std::function<void()>;

    // Longest unscaled time from asking for the target scene until its presenter reports
    // LoadProgress 1; past it the switch is undone instead of waiting for ever.
    static constexpr float PresenterReadyTimeout = 30.0f;

    // Starts a switch to `sceneName`, whose presenter is of type TPresenter; true when started.
    template <class TPresenter>
    static bool Load(const std::string& sceneName, OnLoadFailure onFailure = {}) {
        return Load<TPresenter, std::any>(sceneName, std::any{}, std::move(onFailure));
    }
    // The same, passing `param` to the new presenter's OnPrepare(param). With TParam std::any,
    // an empty value counts as no parameter (OnPrepare() is called instead).
    template <class TPresenter, class TParam>
    static bool Load(const std::string& sceneName, TParam param, OnLoadFailure onFailure) {
        // A refused request changes nothing: the switch already running (if any) will either
        // replace the scene or run its own failure callback, which unlocks the caller's view.
        if (sceneName.empty()) return false;
        return Instance()->template LoadScene<TPresenter, TParam>(sceneName, std::move(param), std::move(onFailure));
    }

    // The instance operation behind Load: false, changing nothing, while a switch runs.
    template <class TPresenter, class TParam>
    bool LoadScene(const std::string& sceneName, TParam param, OnLoadFailure onFailure) {
        SwitchRequest request;
        request.sceneName = sceneName;
        request.findPresenter = []() -> IScenePresenter* {
            return TPresenter::ExistInstance() ? static_cast<IScenePresenter*>(TPresenter::Instance()) : nullptr;
        };
        if constexpr (std::is_same_v<TParam, std::any>) {
            request.hasParam = param.has_value();
            request.param = std::move(param);
        } else {
            request.hasParam = true;
            request.param = std::any(std::move(param));
        }
        request.onFailure = std::move(onFailure);
        return StartSwitch(std::move(request));
    }

    // Stores the presenter that receives pause and focus notices; a null presenter is ignored.
    void SetActivePresenter(IScenePresenter* presenter);
    // The active presenter (null when none, or when its scene has gone).
    IScenePresenter* activePresenter() const;
    // Writes the active presenter directly (null clears it).
    void activePresenter(IScenePresenter* presenter);

    // Whether a switch is running. A switch routine that ended by an exception or was stopped
    // counts as over, so the loader never stays busy for ever.
    bool IsLoading() const { return m_Switching && (m_StartingSwitch || m_LoadCoroutine.IsRunning()); }

private:
    struct SwitchRequest {
        std::string sceneName;
        std::function<IScenePresenter*()> findPresenter;  // live presenter of the target type, or null
        bool hasParam = false;
        std::any param;
        OnLoadFailure onFailure;
    };

    bool StartSwitch(SwitchRequest request);

    engine::Routine WaitForLoading(SwitchRequest request);
    engine::Routine WaitForFadeIn();
    engine::Routine WaitForFadeOut();
    // Loads a scene beside the loaded ones and waits for the load to end (done or failed);
    // `operation`, when given, receives the load's operation.
    engine::Routine WaitForLoadScene(std::string sceneName,
                                     std::shared_ptr<engine::AsyncOperation>* operation = nullptr);
    engine::Routine WaitForUnloadScene(std::string sceneName);
    engine::Routine WaitForUnloadScene(engine::Scene scene);
    // Undoes a switch: unloads `scene` (when it was loaded), lifts the fade, clears the running
    // switch and runs the failure callback.
    engine::Routine WaitForAbort(engine::Scene scene, OnLoadFailure onFailure);

    // While the next scene loads beside the one being left, the one being left takes no part in
    // the physics: its colliders are switched off once the screen is covered (they would meet
    // the next scene's, a stage's walls pushing the home character through its floor), and
    // switched on again when the switch is undone.
    void SuspendPhysics(engine::Scene scene);
    void ResumePhysics();

    std::vector<engine::Handle<engine::Collider2D>> m_SuspendedColliders;
    IScenePresenter* m_ActivePresenter = nullptr;
    engine::Handle<engine::Component> m_ActivePresenterLife;  // tells when the presenter's scene went
    engine::RoutineHandle m_LoadCoroutine;
    bool m_Switching = false;       // set from the start of a switch until it is cleared at its end
    bool m_StartingSwitch = false;  // the switch routine's first step is running inside LoadScene
};
