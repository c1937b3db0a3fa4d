#pragma once
// The application root: one component for the whole process. Each frame it
// refreshes the user interface's global shader values; on request it sets the
// screen resolution and the frame rate, applies the sound volumes of the
// settings record and opens the game's web pages; it gives the world camera's
// view size and offsets for the screen's shape; and it passes the platform's
// pause and focus notices on to the scene loader's active presenter. Plain
// singletons without an object of their own run their routines on it.
#include <functional>

#include "engine/core/vector_math.h"
#include "shell/singleton_behaviour.h"

struct SystemSetting;

class AppManager : public SingletonBehaviour<AppManager> {
public:
    static constexpr int BaseScreenWidth = 640;
    static constexpr int FPSOutGame = 30;
    static constexpr int FPSInGame = 60;
    static constexpr float BaseViewSize = 4.5f;
    static constexpr float BaseRatio = 16.0f / 9.0f;
    static constexpr float YOffsetNormal = -1.5f;
    static constexpr float NormalCalcSlope = -0.8333f;
    static constexpr float NormalCalcIntercepts = 0.0f;
    static constexpr float YOffsetZoom = -1.15f;
    static constexpr float ZoomCalcSlope = -1.19f;
    static constexpr float ZoomCalcIntercepts = 0.97f;

    bool IsReady = false;

    // Fits the screen to 640 pixels wide, keeping its shape (see the .cpp).
    void SetScreenResolution();
    // Frame pacing: no vertical sync, `fps` frames per second.
    void SetFrameRate(int fps);
    static void SetSystemSound(const SystemSetting& setting);

    // The world camera for the screen's shape: orthographic half-height and the two
    // camera offsets (normal and closer).
    static float WorldCameraViewSize();
    static engine::Vector3 WorldCameraNormalOffset();
    static engine::Vector3 WorldCameraZoomOffset();

    static void ShowPrivacyPolicy();
    static void ShowTermsOfUse();
    static void ShowStorePage();
    static void ShowStoreDeveloperPage();
    static void ShowReviewPage();

    void StartupLocalNotice() {}
    void ReserveNotice() {}

    // The scene loader's hand-over of the notices: `resume` calls OnResume of its active
    // presenter, `suspend` its OnSuspend; each does nothing while no presenter is active.
    // Empty slots (no scene loader) make the notices log only.
    static void SetPresenterNotices(std::function<void()> resume, std::function<void()> suspend) {
        s_ResumeActivePresenter = std::move(resume);
        s_SuspendActivePresenter = std::move(suspend);
    }
    static void ClearPresenterNotices() { SetPresenterNotices(nullptr, nullptr); }

    void Update() override;
    void OnApplicationQuit() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool pauseStatus) override;

protected:
    void OnAwake() override;

private:
    static inline std::function<void()> s_ResumeActivePresenter;
    static inline std::function<void()> s_SuspendActivePresenter;
};
