#pragma once
// Base of every scene's presenter: a single-instance scene component that lives and dies with
// its scene and receives its start-up hooks from the scene loader.
//
// The creation callback (Awake) only claims the slot: a duplicate stays in its scene and takes no
// part in anything, nothing is kept alive across loads and OnAwake is not called. It resets
// LoadProgress and IsLoadFailure. When no SceneLoader exists yet the presenter starts alone: it
// marks itself IsStartStandAlone, creates the loader, becomes its active presenter and runs
// WaitForSingleLoad (one frame later OnPrepare() and OnStart(), then OnReady() at the first
// check at which LoadProgress is 1 or more; no fade, and IsLoadFailure is never read).
#include <any>

#include "engine/core/routine.h"
#include "shell/i_scene_presenter.h"
#include "shell/scene_loader.h"
#include "shell/singleton_behaviour.h"

template <class T>
class ScenePresenter : public SingletonBehaviour<T>, public IScenePresenter {
public:
    void Awake() override {
        if (!this->InitInstance()) return;
        m_LoadProgress = 0.0f;
        m_IsLoadFailure = false;
        if (SceneLoader::ExistInstance()) return;  // the running switch drives this presenter
        m_IsStartStandAlone = true;
        SceneLoader::Instance()->SetActivePresenter(this);
        this->StartRoutine(WaitForSingleLoad());
    }

    float LoadProgress() const override { return m_LoadProgress; }
    bool IsLoadFailure() const override { return m_IsLoadFailure; }
    bool IsStartStandAlone() const { return m_IsStartStandAlone; }

    void OnPrepare(const std::any& /*param*/) override {}
    void OnPrepare() override {}
    void OnStart() override = 0;
    void OnReady() override {}
    void OnSuspend() override {}
    void OnResume() override {}

protected:
    // Set by the derived presenter as its start-up advances (1 when it is done).
    void SetLoadProgress(float progress) { m_LoadProgress = progress; }
    // Set by the derived presenter when its start-up cannot complete.
    void SetIsLoadFailure(bool failure) { m_IsLoadFailure = failure; }

    // The start of a presenter that found no scene loader.
    engine::Routine WaitForSingleLoad() {
        co_await engine::NextFrame{};
        OnPrepare();
        OnStart();
        while (m_LoadProgress < 1.0f) co_await engine::NextFrame{};
        OnReady();
    }

    float m_LoadProgress = 0.0f;
    bool m_IsStartStandAlone = false;
    bool m_IsLoadFailure = false;
};
