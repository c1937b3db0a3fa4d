#pragma once
// The tracking-authorisation query. The desktop, like the phone platform this
// build targets, offers no such query: the status is always NoCompatible and no
// request ever completes on its own.
#include <functional>

class NativeATT {
public:
    enum class Status : int {
        NoCompatible = -1,
        NotDetermined = 0,
        Restricted = 1,
        Denied = 2,
        Authorized = 3,
    };

    // The native completion entry's type: the status as an int.
    using OnCompleteCallback = void (*)(int status);

    static constexpr const char* DLL_NAME = "__Internal";

    // Always NoCompatible (-1) here.
    static int GetTrackingAuthorizationStatus();
    // Stores the completion; nothing on this platform completes it.
    static void RequestTrackingAuthorization(std::function<void(int)> onComplete);
    // The native completion: runs the stored completion once with `status` and
    // clears it; does nothing when none is stored. Runs on the caller's thread,
    // which is the main thread (the only one the game uses).
    static void OnRequestComplete(int status);

    static inline std::function<void(int)> s_OnComplete;
};
