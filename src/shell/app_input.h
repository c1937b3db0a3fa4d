#pragma once
// Reads the one touch that steers the player in a run: a touch on the right half
// of the world (x > 0) is "right", elsewhere "left", and nothing while the touch
// lies over a user-interface element. Check runs once per physics step; the
// previous result is kept so IsInputNow tells when an action has just started.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/vector_math.h"

namespace engine {
class CameraComponent;
}

class AppInput {
public:
    static constexpr int32_t ActionDone = 1;
    static constexpr int32_t ActionRight = 2;
    static constexpr int32_t ActionLeft = 4;

    // Touch phases of the engine.
    static constexpr int PhaseBegan = 0, PhaseMoved = 1, PhaseStationary = 2, PhaseEnded = 3, PhaseCanceled = 4;

    // Evaluates this frame's touch through `touchCamera` and returns the new action set.
    static int32_t Check(const engine::CameraComponent* touchCamera);
    static bool IsInput(int32_t bits) { return (actionBitNow & bits) != 0; }
    static bool IsInputNow(int32_t bits) { return IsInput(bits) && (actionBitPrev & bits) == 0; }

    static bool IsTouch();
    // Phase of the first touch; Canceled (4) without one.
    static int GetTouch();
    // Screen point of the first touch with z 0; zero without one.
    static engine::Vector3 GetTouchPosition();
    // Whether any touch lies over a user-interface element.
    static bool IsPointerOverUI();

    // The user interface's hit test: fills `results` with the elements under a screen
    // point (topmost first). The widget kit's event system installs it; without one no
    // touch counts as over the user interface.
    using UIRaycaster = std::function<void(engine::Vector2 screenPoint, std::vector<engine::Handle<engine::GameObject>>& results)>;
    static void SetUIRaycaster(UIRaycaster raycaster) { s_Raycaster = std::move(raycaster); }
    static bool HasEventSystem() { return static_cast<bool>(s_Raycaster); }

    // Both action sets back to 0 (a new run, tests).
    static void ResetActions() { actionBitNow = actionBitPrev = 0; }

    static inline int32_t actionBitNow = 0;
    static inline int32_t actionBitPrev = 0;

private:
    static inline std::vector<engine::Handle<engine::GameObject>> m_RaycastResults;
    static inline UIRaycaster s_Raycaster;
};
