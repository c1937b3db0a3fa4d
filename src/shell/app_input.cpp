#include "shell/app_input.h"

#include "engine/core/input.h"
#include "engine/scene_render/camera_component.h"

int32_t AppInput::Check(const engine::CameraComponent* touchCamera) {
    actionBitPrev = actionBitNow;
    int32_t result = 0;
    if (!IsPointerOverUI() && IsTouch()) {
        const int phase = GetTouch();
        if (phase >= PhaseBegan && phase <= PhaseStationary && touchCamera) {
            const engine::Vector3 world = touchCamera->ScreenToWorldPoint(GetTouchPosition());
            result = world.x > 0 ? ActionDone + ActionRight : ActionDone + ActionLeft;
        }
    }
    actionBitNow = result;
    return result;
}

bool AppInput::IsTouch() { return engine::Input::touchCount() > 0; }

int AppInput::GetTouch() {
    if (engine::Input::touchCount() <= 0) return PhaseCanceled;
    return static_cast<int>(engine::Input::GetTouch(0).phase);
}

engine::Vector3 AppInput::GetTouchPosition() {
    if (engine::Input::touchCount() <= 0) return {0, 0, 0};
    const engine::Vector2 p = engine::Input::GetTouch(0).position;
    return {p.x, p.y, 0};
}

bool AppInput::IsPointerOverUI() {
    if (!s_Raycaster) return false;
    const int count = engine::Input::touchCount();
    for (int i = 0; i < count; ++i) {
        m_RaycastResults.clear();
        s_Raycaster(engine::Input::GetTouch(i).position, m_RaycastResults);
        if (!m_RaycastResults.empty()) return true;
    }
    return false;
}
