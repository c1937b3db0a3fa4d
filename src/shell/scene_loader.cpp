/*
 * Runs a scene switch as one coroutine, WaitForLoading, which awaits smaller routines for the
 * fade, loading, unloading and undoing. StartSwitch admits a single request at a time, and both
 * the successful and the undone ending clear the running state before calling out. Because scenes
 * can vanish while a routine is suspended, presenters and colliders are tracked through handles
 * that are tested again after waiting.
 */
#include "shell/scene_loader.h"

#include "engine/core/time.h"
#include "engine/debug_log.h"
#include "engine/physics/physics_components.h"
#include "shell/fade_scene.h"

namespace {

// Unscaled time keeps the limit running even when the game's time scale is zero.
bool TimedOut(double deadline) { return engine::Time::unscaledTimeAsDouble() >= deadline; }

}  // namespace

void SceneLoader::SetActivePresenter(IScenePresenter* presenter) {
    if (!presenter) return;
    activePresenter(presenter);
}

IScenePresenter* SceneLoader::activePresenter() const {
    return m_ActivePresenterLife ? m_ActivePresenter : nullptr;
}

void SceneLoader::activePresenter(IScenePresenter* presenter) {
    m_ActivePresenter = presenter;
    // Presenters are scene components: their handle tells when their scene has been unloaded.
    m_ActivePresenterLife = dynamic_cast<engine::Component*>(presenter);
    // An object that is not a component gives no handle to watch, so it is not kept as the active
    // presenter either.
    if (!m_ActivePresenterLife) m_ActivePresenter = nullptr;
}

bool SceneLoader::StartSwitch(SwitchRequest request) {
    if (IsLoading()) return false;
    m_Switching = true;
    // The routine's first step runs before StartRoutine returns, when m_LoadCoroutine is not yet
    // set; this flag makes IsLoading answer true during that step, so a nested request is refused.
    m_StartingSwitch = true;
    m_LoadCoroutine = StartRoutine(WaitForLoading(std::move(request)));
    m_StartingSwitch = false;
    return true;
}

void SceneLoader::SuspendPhysics(engine::Scene scene) {
    if (!scene.IsValid() || !scene.isLoaded()) return;
    for (engine::GameObject* root : scene.GetRootGameObjects())
        for (engine::Collider2D* c : root->GetComponentsInChildren<engine::Collider2D>(false)) {
            // Colliders that were already off are not recorded, otherwise ResumePhysics would
            // switch on something the scene had disabled itself.
            if (!c->enabled()) continue;
            c->SetEnabled(false);
            m_SuspendedColliders.emplace_back(c);
        }
}

// Handles of colliders destroyed with their scene test false and are skipped. Emptying the list
// makes a second call harmless.
void SceneLoader::ResumePhysics() {
    for (const engine::Handle<engine::Collider2D>& c : m_SuspendedColliders)
        if (c) c->SetEnabled(true);
    m_SuspendedColliders.clear();
}

engine::Routine SceneLoader::WaitForLoading(SwitchRequest request) {
    // Taken before anything is loaded, so it is the scene being left and not the fade or the
    // target.
    engine::Scene previous = engine::SceneManager::GetActiveScene();
    co_await WaitForFadeIn();
    SuspendPhysics(previous);

    // Set after the fade-in, whose time is thus not counted. The same deadline covers loading, the
    // presenter's appearance and its progress; it is not tested while the load itself is pending.
    const double deadline = engine::Time::unscaledTimeAsDouble() + PresenterReadyTimeout;
    std::shared_ptr<engine::AsyncOperation> load;
    co_await WaitForLoadScene(request.sceneName, &load);
    if (load->failed()) {
        engine::DebugLogError("SceneLoader: cannot load \"" + request.sceneName + "\": " + load->error());
        // The empty scene tells WaitForAbort that there is nothing to unload.
        co_await WaitForAbort(engine::Scene{}, std::move(request.onFailure));
        co_return;
    }
    const engine::Scene next = load->scene();

    // Waiting for the presenter.
    while (!request.findPresenter()) {
        if (TimedOut(deadline) || !next.isLoaded()) {
            engine::DebugLogError("SceneLoader: no presenter appeared in \"" + request.sceneName + "\"");
            co_await WaitForAbort(next, std::move(request.onFailure));
            co_return;
        }
        co_await engine::NextFrame{};
    }
    if (!next.IsValid() || !next.isLoaded()) {
        co_await WaitForAbort(next, std::move(request.onFailure));
        co_return;
    }
    co_await engine::NextFrame{};

    // Preparing.
    IScenePresenter* presenter = request.findPresenter();
    // The presenter is looked up again because a frame has passed, and held by handle because the
    // raw pointer says nothing about whether the object still exists after a wait.
    engine::Handle<engine::Component> presenterLife = dynamic_cast<engine::Component*>(presenter);
    if (!presenterLife) {
        co_await WaitForAbort(next, std::move(request.onFailure));
        co_return;
    }
    if (request.hasParam)
        presenter->OnPrepare(request.param);
    else
        presenter->OnPrepare();
    presenter->OnStart();

    // Progressing: LoadProgress is read before IsLoadFailure from the second frame on.
    for (;;) {
        if (!presenterLife || presenter->IsLoadFailure()) {
            co_await WaitForAbort(next, std::move(request.onFailure));
            co_return;
        }
        if (FadePresenter::ExistInstance()) FadePresenter::Instance()->OnProgress(presenter->LoadProgress());
        co_await engine::NextFrame{};
        if (!presenterLife) continue;  // its scene went: undone at the top of the loop
        // Tested before failure and the deadline, so a presenter that reaches 1 in the same frame
        // as either still completes the switch.
        if (presenter->LoadProgress() >= 1.0f) break;
        if (TimedOut(deadline)) {
            engine::DebugLogError("SceneLoader: the presenter of \"" + request.sceneName +
                                  "\" did not become ready in time");
            co_await WaitForAbort(next, std::move(request.onFailure));
            co_return;
        }
    }
    // The loop ends before passing on the last value: with progress 0.4 and then 1, the fade has
    // seen only 0.4 until this call.
    if (FadePresenter::ExistInstance()) FadePresenter::Instance()->OnProgress(presenter->LoadProgress());

    // Activating.
    engine::SceneManager::SetActiveScene(next);
    SetActivePresenter(presenter);
    // The new scene is already active here, so the old one can go; the comparison avoids unloading
    // the scene that was just activated.
    if (previous.IsValid() && previous.isLoaded() && !(previous == next)) co_await WaitForUnloadScene(previous);
    // Gone with their scene, or (the same scene loaded again) its own again.
    ResumePhysics();

    co_await WaitForFadeOut();

    // Cleared before OnReady so that the hook may itself start the next switch.
    m_Switching = false;
    m_LoadCoroutine = {};
    if (presenterLife) presenter->OnReady();
}

// Returns without an error to the caller when the fade cannot load, disappears or takes too long;
// the switch then carries on regardless. The time limit here is separate from the one for the
// target scene.
engine::Routine SceneLoader::WaitForFadeIn() {
    if (!engine::SceneManager::HasScene(FadePresenter::SceneName)) FadePresenter::RegisterScene();
    std::shared_ptr<engine::AsyncOperation> load;
    co_await WaitForLoadScene(FadePresenter::SceneName, &load);
    if (load->failed()) {
        // The switch still goes on, without covering the screen.
        engine::DebugLogError("SceneLoader: cannot load the fade scene: " + load->error());
        co_return;
    }
    const double deadline = engine::Time::unscaledTimeAsDouble() + PresenterReadyTimeout;
    while (!FadePresenter::ExistInstance() || FadePresenter::Instance()->IsFadeIn()) {
        if (TimedOut(deadline) || !load->scene().isLoaded()) co_return;
        co_await engine::NextFrame{};
    }
}

// Without a fade presenter there is no wait for the animation, and the unload does nothing if the
// fade scene is not loaded.
engine::Routine SceneLoader::WaitForFadeOut() {
    if (FadePresenter::ExistInstance()) FadePresenter::Instance()->StartFadeOut();
    while (FadePresenter::ExistInstance() && FadePresenter::Instance()->IsFadeOut()) co_await engine::NextFrame{};
    co_await WaitForUnloadScene(std::string(FadePresenter::SceneName));
}

engine::Routine SceneLoader::WaitForLoadScene(std::string sceneName,
                                              std::shared_ptr<engine::AsyncOperation>* operation) {
    std::shared_ptr<engine::AsyncOperation> op = engine::SceneManager::LoadSceneAdditiveAsync(sceneName);
    // Handed over before the wait, through a pointer into the awaiting routine's frame, which must
    // stay alive until this routine ends.
    if (operation) *operation = op;
    while (!op->isDone()) co_await engine::NextFrame{};
}

engine::Routine SceneLoader::WaitForUnloadScene(std::string sceneName) {
    // Only a loaded scene is unloaded; a name that is not loaded has nothing to wait for.
    engine::Scene scene = engine::SceneManager::GetSceneByName(sceneName);
    if (!scene.IsValid() || !scene.isLoaded()) co_return;
    co_await WaitForUnloadScene(scene);
}

engine::Routine SceneLoader::WaitForUnloadScene(engine::Scene scene) {
    if (!scene.IsValid() || !scene.isLoaded()) co_return;
    std::shared_ptr<engine::AsyncOperation> op = engine::SceneManager::UnloadSceneAsync(scene);
    while (!op->isDone()) co_await engine::NextFrame{};
}

// The new scene is unloaded before the old colliders return, so the two sets never meet. The
// callback comes last, after the running state is cleared, and may therefore request another
// switch.
engine::Routine SceneLoader::WaitForAbort(engine::Scene scene, OnLoadFailure onFailure) {
    co_await WaitForUnloadScene(scene);
    ResumePhysics();
    if (FadePresenter::ExistInstance()) FadePresenter::Instance()->StartFadeOut();
    co_await WaitForFadeOut();
    m_Switching = false;
    m_LoadCoroutine = {};
    if (onFailure) onFailure();
}
