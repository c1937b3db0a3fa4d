#pragma once
// The controller of one scene as the scene loader and the application root see it.
//
// The loader hands the presenter of a newly loaded scene its hooks in a fixed order: OnPrepare
// (with the caller's parameter when one was given, else without) and OnStart in one frame, then
// reads LoadProgress every frame until it reaches 1 (IsLoadFailure undoes the switch while it is
// below 1), and finally OnReady once the scene is active and the fade has lifted. OnSuspend and
// OnResume carry the application's pause and regained-focus notices to the active presenter.
#include <any>

class IScenePresenter {
public:
    virtual ~IScenePresenter() = default;

    // How far the presenter's start-up has come, 0 to 1.
    virtual float LoadProgress() const = 0;
    // The presenter could not start; the switch to its scene is undone.
    virtual bool IsLoadFailure() const = 0;

    // The caller's parameter of the switch, of a type the caller chose.
    virtual void OnPrepare(const std::any& param) = 0;
    virtual void OnPrepare() = 0;
    virtual void OnStart() = 0;
    virtual void OnReady() = 0;
    virtual void OnSuspend() = 0;
    virtual void OnResume() = 0;
};
