#pragma once
// Callbacks bound to the scene object whose work they do, and the test for those that outlived
// their object.
//
// A multicast callback is a list of entries; each entry holds the callable and, when it is bound
// to a scene object (a component's member), a handle to that object. An entry whose object has
// been destroyed since would call into a dead object:
//   MulticastCallback<int> onScore;
//   onScore.push_back({this, [this](int v) { Show(v); }});      // bound to this component
//   onScore.push_back({nullptr, [](int v) { Record(v); }});     // bound to no object
//   for (auto& dead : DelegateExtensions::GetInvalidDelegates(&onScore)) ...
#include <functional>
#include <vector>

#include "engine/core/object.h"

template <class... Args>
struct CallbackEntry {
    engine::Handle<engine::Object> target;  // empty for a callback bound to no object
    std::function<void(Args...)> fn;

    // Bound to an object that has been destroyed since.
    bool IsTargetDestroyed() const { return target.token() != nullptr && !target; }
};

template <class... Args>
using MulticastCallback = std::vector<CallbackEntry<Args...>>;

class DelegateExtensions {
public:
    // The entries bound to an object that has been destroyed, in their order; entries bound to
    // no object are never among them. No callback at all (null) gives an empty list.
    template <class... Args>
    static std::vector<CallbackEntry<Args...>> GetInvalidDelegates(const MulticastCallback<Args...>* callback) {
        std::vector<CallbackEntry<Args...>> invalid;
        if (!callback) return invalid;
        for (const auto& entry : *callback)
            if (entry.IsTargetDestroyed()) invalid.push_back(entry);
        return invalid;
    }
    template <class... Args>
    static std::vector<CallbackEntry<Args...>> GetInvalidDelegates(const MulticastCallback<Args...>& callback) {
        return GetInvalidDelegates(&callback);
    }
};
