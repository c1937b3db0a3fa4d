#pragma once
// The lock interface of views, reactors and the lockable engine widgets: a locked object refuses
// the player's input until it is unlocked.

class IUILocker {
public:
    virtual ~IUILocker() = default;
    virtual bool IsLocked() const = 0;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
};
