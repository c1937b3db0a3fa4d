/*
 * Turns the first touch into a small set of action bits and remembers the set before it. Check
 * shifts the old result, asks the hit test whether a touch belongs to the interface, then maps the
 * touch point into the world. All touch reads go through two helpers that choose between the
 * physics step's view and the frame's.
 */
#include "shell/app_input.h"

#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/scene_render/camera_component.h"

int32_t AppInput::Check(const engine::CameraComponent* touchCamera) {
    // Shifted on each call, touch or not. A second Check within one step would make a fresh press
    // look held, and IsInputNow would miss it.
    actionBitPrev = actionBitNow;
    int32_t result = 0;
    if (!IsPointerOverUI() && IsTouch()) {
        const int phase = GetTouch();
        if (phase >= PhaseBegan && phase <= PhaseStationary && touchCamera) {
            const engine::Vector3 world = touchCamera->ScreenToWorldPoint(GetTouchPosition());
            // Right gives 1 + 2 = 3 and left 1 + 4 = 5; x exactly 0 counts as left. Ended or
            // cancelled touches and a null camera leave 0.
            result = world.x > 0 ? ActionDone + ActionRight : ActionDone + ActionLeft;
        }
    }
    actionBitNow = result;
    return result;
}

namespace {
// Inside a physics step the step's view of the touches is read, so that a tap that went down
// and up between two steps still counts once.
int TouchCount() {
    return engine::Time::inFixedTimeStep() ? engine::Input::stepTouchCount() : engine::Input::touchCount();
}
engine::Touch TouchAt(int i) {
    return engine::Time::inFixedTimeStep() ? engine::Input::GetStepTouch(i) : engine::Input::GetTouch(i);
}
}  // namespace

bool AppInput::IsTouch() { return TouchCount() > 0; }

int AppInput::GetTouch() {
    if (TouchCount() <= 0) return PhaseCanceled;
    return static_cast<int>(TouchAt(0).phase);
}

engine::Vector3 AppInput::GetTouchPosition() {
    if (TouchCount() <= 0) return {0, 0, 0};
    const engine::Vector2 p = TouchAt(0).position;
    return {p.x, p.y, 0};
}

bool AppInput::IsPointerOverUI() {
    if (!s_Raycaster) return false;
    const int count = TouchCount();
    for (int i = 0; i < count; ++i) {
        // The list is shared and keeps its elements after a hit, so without clearing it an old hit
        // would count again.
        m_RaycastResults.clear();
        s_Raycaster(TouchAt(i).position, m_RaycastResults);
        if (!m_RaycastResults.empty()) return true;
    }
    return false;
}
