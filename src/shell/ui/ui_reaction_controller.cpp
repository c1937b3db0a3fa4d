/*
 * Lets one widget of a group react at a time and spreads a lock over the group. SetReaction
 * remembers the widget it accepted, and IsReactionNow asks that widget whether it is still busy,
 * so nothing has to be reported back when a reaction ends.
 */
#include "shell/ui/ui_reaction_controller.h"

#include <algorithm>


void UIReactionController::DeclareFields(engine::FieldList& f) { UIReactor::DeclareFields(f); }

bool UIReactionController::IsReactionNow() const {
    const UIReactor* last = m_LastReactor.get();
    if (!last) return false;
    return last->IsReactionNow() || UIReactor::IsReactionNow();
}

bool UIReactionController::CanReaction() const {
    if (IsReactionNow()) return false;
    // The base test covers the controller's own switches and lock, then asks its parent
    // controller, if it has one.
    return UIReactor::CanReaction();
}

bool UIReactionController::SetReaction(UIReactor* reactor) {
    if (!CanReaction()) return false;
    UIReactor* last = m_LastReactor.get();
    if (last && last != reactor && last->IsReactionNow()) return false;
    m_LastReactor = reactor;
    return true;
}

void UIReactionController::AddLocker(IUILocker* locker) {
    if (!locker) return;
    // A dead entry with the same address is no duplicate: a new widget may occupy the memory of a
    // destroyed one.
    for (const Entry& e : m_LockList)
        if (e.locker == locker && e.Alive()) return;
    std::erase_if(m_LockList, [](const Entry& e) { return !e.Alive(); });
    Entry entry{locker, nullptr};
    // A locker that is not an engine object gets no life token and counts as alive until
    // RemoveLocker is called, so it must be removed before it is destroyed.
    if (auto* object = dynamic_cast<engine::Object*>(locker)) entry.life = object->lifeToken();
    m_LockList.push_back(std::move(entry));
}

void UIReactionController::RemoveLocker(IUILocker* locker) {
    std::erase_if(m_LockList, [locker](const Entry& e) { return e.locker == locker || !e.Alive(); });
}

int UIReactionController::lockerCount() const {
    return static_cast<int>(std::count_if(m_LockList.begin(), m_LockList.end(),
                                          [](const Entry& e) { return e.Alive(); }));
}

void UIReactionController::Lock() {
    // A copy: a locker's Lock may register or remove others.
    const std::vector<Entry> list = m_LockList;
    // Alive is tested just before the call, since an earlier locker's Lock may have destroyed a
    // later one.
    for (const Entry& e : list)
        if (e.Alive()) e.locker->Lock();
    SetLockedFlag(true);
}

void UIReactionController::Unlock() {
    const std::vector<Entry> list = m_LockList;
    for (const Entry& e : list)
        if (e.Alive()) e.locker->Unlock();
    SetLockedFlag(false);
}

