/*
 * Blocks the calling thread on each Update through one replaceable function shared by all
 * instances, or with a real sleep when none is set.
 */
#include "screens/popups/debug/debug_fps_delay.h"

#include <chrono>
#include <thread>

namespace {

DebugFPSDelay::Blocker& BlockerSlot() {
    // Built on first use, so SetBlocker works even when called during static initialisation.
    static DebugFPSDelay::Blocker blocker;
    return blocker;
}

}  // namespace

void DebugFPSDelay::DeclareFields(engine::FieldList& f) { f.Add("m_DelayFrameMS", &DebugFPSDelay::m_DelayFrameMS); }

void DebugFPSDelay::SetBlocker(Blocker blocker) { BlockerSlot() = std::move(blocker); }

void DebugFPSDelay::BlockMainThread(int32_t milliseconds) {
    if (BlockerSlot()) {
        BlockerSlot()(milliseconds);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void DebugFPSDelay::Update() {
    if (m_DelayFrameMS > 0) BlockMainThread(m_DelayFrameMS);
}

ENGINE_REGISTER_COMPONENT(DebugFPSDelay);
