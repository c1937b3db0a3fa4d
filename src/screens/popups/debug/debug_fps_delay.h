#pragma once
// A development component that slows every frame down: once per frame, while m_DelayFrameMS is
// above 0, it blocks the main thread for that many milliseconds. Nothing in the game adds it; a
// scene may place it to see the game at a low frame rate.
#include <cstdint>
#include <functional>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"

class DebugFPSDelay : public engine::Component {
public:
    int32_t m_DelayFrameMS = 0;

    static void DeclareFields(engine::FieldList& f);

    // How the main thread is blocked; tests install a recorder. Empty restores the real sleep.
    using Blocker = std::function<void(int32_t milliseconds)>;
    static void SetBlocker(Blocker blocker);
    static void BlockMainThread(int32_t milliseconds);

    void Update() override;
};
