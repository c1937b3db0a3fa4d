/*
 * Holds one completion callback at a time; a new request replaces the one before it.
 */
#include "services/native_att.h"

#include <utility>

int NativeATT::GetTrackingAuthorizationStatus() { return static_cast<int>(Status::NoCompatible); }

void NativeATT::RequestTrackingAuthorization(std::function<void(int)> onComplete) {
    s_OnComplete = std::move(onComplete);
}

void NativeATT::OnRequestComplete(int status) {
    if (!s_OnComplete) return;
    auto cb = std::move(s_OnComplete);
    // Cleared before the call, so a callback that makes a new request keeps its newly stored
    // completion.
    s_OnComplete = nullptr;
    cb(status);
}
