#pragma once
// Shares a screenshot: deletes the old "screen.png" in the data directory, asks
// for a capture of the frame being drawn, waits (one test per frame) until the
// file exists and then hands message, link and image to the share sheet.
//
// The capture is a seam: the runner sets a function that writes the last drawn
// frame to a path (the display's SavePNG). It runs at the end of the frame of
// the request. Without one nothing is captured and the share waits until the
// next ShareScreen replaces it.
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "shell/singleton_base.h"

class SocialShareManager : public SingletonBase<SocialShareManager> {
public:
    static constexpr const char* CaptureFilename = "screen.png";

    using CaptureFn = std::function<bool(const std::string& path)>;
    using HostFn = std::function<engine::Component*()>;

    // Stops the running share (its onDone never runs) and starts a new one.
    void ShareScreen(const std::string& msg, const std::string& url, std::function<void()> onDone = {});
    // The share routine.
    engine::Routine WaitForCaptureShare(std::string msg, std::string url, std::function<void()> onDone);
    // Whether a share routine is running.
    bool IsSharing() const { return m_Coroutine.IsRunning(); }

    static void SetCaptureFunction(CaptureFn capture) { s_Capture = std::move(capture); }
    // The component whose object runs the routines; by default ServiceRoutineHost.
    static void SetRoutineHost(HostFn host) { s_Host = std::move(host); }

    ~SocialShareManager() override;

private:
    friend class SingletonBase<SocialShareManager>;
    SocialShareManager() = default;

    static engine::Routine CaptureAtEndOfFrame(std::string path);
    static engine::Component* Host();

    engine::RoutineHandle m_Coroutine;
    engine::Handle<engine::Component> m_CoroutineHost;

    static inline CaptureFn s_Capture;
    static inline HostFn s_Host;
};
