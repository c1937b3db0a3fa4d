#pragma once
// The arbiter of a view's widgets: one registered widget reacts at a time, and locking the
// controller locks every registered widget. A controller is itself a reactor, so controllers nest.
#include <memory>
#include <vector>

#include "shell/ui/ui_reactor.h"

class UIReactionController : public UIReactor {
public:
    static void DeclareFields(engine::FieldList& f);

    // Busy while the reactor that last won a reaction is still reacting (or the controller's own
    // reaction flag is set).
    bool IsReactionNow() const override;
    using UIReactor::IsReactionNow;
    bool CanReaction() const override;

    // Lets `reactor` react unless the controller may not react or another reactor still reacts.
    virtual bool SetReaction(UIReactor* reactor);

    // Registered lockers, without duplicates, in registration order.
    void AddLocker(IUILocker* locker);
    void RemoveLocker(IUILocker* locker);
    int lockerCount() const;

    void Lock() override;
    void Unlock() override;

    UIReactor* lastReactor() const { return m_LastReactor.get(); }

private:
    struct Entry {
        IUILocker* locker;
        std::shared_ptr<engine::LifeToken> life;  // set when the locker is an engine object
        bool Alive() const { return !life || life->alive; }
    };
    engine::Handle<UIReactor> m_LastReactor;
    std::vector<Entry> m_LockList;
};
