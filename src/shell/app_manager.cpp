/*
 * Holds application-wide settings and reacts to the application's life cycle. The camera functions
 * derive view size and offsets from the screen's height-to-width ratio, read afresh on each call,
 * and keep fixed values up to BaseRatio. Focus and pause events are logged and passed to optional
 * hooks that resume or suspend the active presenter.
 */
#include "shell/app_manager.h"

#include <string>

#include "datastore/save_data.h"
#include "engine/core/component_registry.h"
#include "engine/core/time.h"
#include "engine/debug_log.h"
#include "engine/platform/platform.h"
#include "engine/platform/screen.h"
#include "models/app_def.h"
#include "shell/sound_player.h"
#include "shell/ui_shader_updater.h"

ENGINE_REGISTER_COMPONENT(AppManager);

namespace {

// Screen height over width, in single precision.
float ScreenRatio() {
    // Both sides are converted before dividing; in integers 1920 / 1080 would give 1 instead of
    // about 1.78.
    return static_cast<float>(engine::Screen::height()) / static_cast<float>(engine::Screen::width());
}

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

}  // namespace

void AppManager::OnAwake() {
    SingletonBehaviour<AppManager>::OnAwake();
    IsReady = true;
}

void AppManager::Update() { UIShaderUpdater::UpdateUIShader(); }

void AppManager::SetScreenResolution() {
    const int width = engine::Screen::width();
    const int height = engine::Screen::height();
    // Keeps the aspect ratio at the base width and drops the fraction: 1080x1920 gives 1920 / 1080
    // * 640 = 1137.8, so 1137.
    const int newHeight = static_cast<int>(static_cast<float>(height) / static_cast<float>(width) *
                                           static_cast<float>(BaseScreenWidth));
    engine::DebugLog(std::to_string(width) + "x" + std::to_string(height) + " -> " + std::to_string(BaseScreenWidth) +
                     "x" + std::to_string(newHeight));
    // A screen of 640 pixels or narrower keeps its resolution.
    if (width > BaseScreenWidth && height != newHeight) engine::Screen::SetResolution(BaseScreenWidth, newHeight, true);
}

void AppManager::SetFrameRate(int fps) {
    // Frames are paced by the runner to the target rate; there is no vertical sync to turn off.
    engine::Time::SetTargetFrameRate(fps);
}

void AppManager::SetSystemSound(const SystemSetting& setting) {
    SoundPlayer::SetVolume(SoundPlayer::Track::SE, setting.volumeSE);
    SoundPlayer::SetVolume(SoundPlayer::Track::BGM, setting.volumeBGM);
}

float AppManager::WorldCameraViewSize() {
    const float r = ScreenRatio();
    // Above BaseRatio the size grows in proportion to the ratio. At BaseRatio both branches give
    // BaseViewSize, so the view does not jump there.
    return r > BaseRatio ? r * BaseViewSize / BaseRatio : BaseViewSize;
}

engine::Vector3 AppManager::WorldCameraNormalOffset() {
    const float r = ScreenRatio();
    // Taller screens take y from a straight line in the ratio. Slope and intercept belong together
    // with YOffsetNormal: changing one alone moves the point where the two branches meet.
    const float y = r > BaseRatio ? r * NormalCalcSlope + NormalCalcIntercepts : YOffsetNormal;
    return {0, y, -5};
}

engine::Vector3 AppManager::WorldCameraZoomOffset() {
    const float r = ScreenRatio();
    const float y = r > BaseRatio ? r * ZoomCalcSlope + ZoomCalcIntercepts : YOffsetZoom;
    return {0, y, -5};
}

void AppManager::ShowPrivacyPolicy() { engine::OpenURL(AppDef::URLPrivacyPolicy); }
void AppManager::ShowTermsOfUse() { engine::OpenURL(AppDef::URLTermsOfUse); }
void AppManager::ShowStorePage() { engine::OpenURL(AppDef::URLStorePage); }
void AppManager::ShowStoreDeveloperPage() { engine::OpenURL(AppDef::URLDeveloperPage); }
void AppManager::ShowReviewPage() { engine::OpenURL(AppDef::URLStorePage); }

void AppManager::OnApplicationQuit() { engine::DebugLog("OnApplicationQuit"); }

void AppManager::OnApplicationFocus(bool hasFocus) {
    engine::DebugLog(std::string("OnApplicationFocus:") + TrueFalse(hasFocus));
    // Resuming hangs on regaining focus, not on the end of a pause; losing focus is only logged.
    // The hook may be unset, hence the test.
    if (hasFocus && s_ResumeActivePresenter) s_ResumeActivePresenter();
}

void AppManager::OnApplicationPause(bool pauseStatus) {
    engine::DebugLog(std::string("OnApplicationPause:") + TrueFalse(pauseStatus));
    // Only the start of a pause suspends; its end is logged and nothing more.
    if (pauseStatus && s_SuspendActivePresenter) s_SuspendActivePresenter();
}
