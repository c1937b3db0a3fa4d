/*
 * Shares a screenshot through two routines on one host component. ShareScreen replaces any running
 * share and starts WaitForCaptureShare, which starts CaptureAtEndOfFrame and then polls for the
 * image file. The file is the only signal between the two, so a failed capture leaves the share
 * waiting.
 */
#include "services/social_share_manager.h"

#include "engine/debug_log.h"
#include "models/app_model.h"
#include "services/desktop_share.h"
#include "services/service_routine_host.h"
#include "shell/file_util.h"

// The handler may be set and still return null, in which case the service host is used.
engine::Component* SocialShareManager::Host() {
    if (s_Host) {
        if (engine::Component* c = s_Host()) return c;
    }
    return ServiceRoutineHost::Instance();
}

SocialShareManager::~SocialShareManager() {
    if (engine::Component* host = m_CoroutineHost.get()) host->StopRoutine(m_Coroutine);
}

void SocialShareManager::ShareScreen(const std::string& msg, const std::string& url, std::function<void()> onDone) {
    if (engine::Component* old = m_CoroutineHost.get()) old->StopRoutine(m_Coroutine);
    m_Coroutine = {};
    engine::Component* host = Host();
    // Stored before the routine starts, because WaitForCaptureShare reads it to start the capture.
    m_CoroutineHost = host;
    m_Coroutine = host->StartRoutine(WaitForCaptureShare(msg, url, std::move(onDone)));
}

// The path is taken by value because the routine goes on after the caller's string may be gone.
engine::Routine SocialShareManager::CaptureAtEndOfFrame(std::string path) {
    co_await engine::WaitEndOfFrame{};
    if (!s_Capture) {
        engine::DebugLog("[share] no screen capture available; nothing written to " + path);
        co_return;
    }
    if (!s_Capture(path)) engine::DebugLogError("[share] screen capture to " + path + " failed");
}

engine::Routine SocialShareManager::WaitForCaptureShare(std::string msg, std::string url, std::function<void()> onDone) {
    const std::string imgPath = AppModel::DataPath() + CaptureFilename;
    // A stale image from an earlier share must never be shared again.
    FileUtil::DeleteFile(imgPath);
    if (engine::Component* host = m_CoroutineHost.get()) host->StartRoutine(CaptureAtEndOfFrame(imgPath));
    while (!FileUtil::IxExistFile(imgPath)) co_await engine::NextFrame{};
    DesktopShare::Share(msg, url, imgPath);
    // Cleared before onDone, so a callback that starts another share does not have its new handle
    // wiped here.
    m_Coroutine = {};
    if (onDone) onDone();
}
