/*
 * Keeps one tab of a row selected, with m_LastTab as the record that every path shares. Start and
 * SelectTab both run the one-time Initialize first. SelectTab then clears the old look, shows the
 * new one, stores the index and raises onSelect. SetReaction instead claims the group for a
 * reactor: it moves m_LastTab, and for a tab the index, but raises no event.
 */
#include "shell/ui/ui_tab_group.h"

#include "shell/ui/ui_tab_button.h"

ENGINE_REGISTER_COMPONENT(UITabGroup);

void UITabGroup::DeclareFields(engine::FieldList& f) {
    UIReactionController::DeclareFields(f);
    f.Add("m_TabButtons", &UITabGroup::m_TabButtons);
}

int UITabGroup::IndexOf(const UIReactor* reactor) const {
    if (!reactor) return UnSelectedTabIndex;
    for (std::size_t i = 0; i < m_TabButtons.size(); ++i)
        if (m_TabButtons[i].get() == reactor) return static_cast<int>(i);
    return UnSelectedTabIndex;
}

void UITabGroup::Start() {
    Initialize();
    UIReactionController::Start();  // registers with the group's own controller
}

void UITabGroup::Initialize() {
    // SelectTab can run before Start; this guard keeps Start from then overwriting that choice.
    if (m_IsInitialized) return;
    m_SelectedTabIndex = UnSelectedTabIndex;
    int firstIndex = -1;
    for (std::size_t i = 0; i < m_TabButtons.size(); ++i) {
        UITabButton* tab = m_TabButtons[i].get();
        if (!tab) continue;
        if (firstIndex < 0) firstIndex = static_cast<int>(i);
        // Only the first tab marked selected wins; later marked ones are deselected. With entries
        // {empty, A, B} and none marked, firstIndex is 1, so A is selected below and the index
        // becomes 1.
        if (!m_LastTab && tab->IsSelected()) {
            tab->Select(true);
            m_SelectedTabIndex = static_cast<int>(i);
            m_LastTab = tab;
        } else {
            tab->Deselect();
        }
    }
    if (!m_LastTab && firstIndex >= 0) {
        UITabButton* first = m_TabButtons[firstIndex].get();
        first->Select(true);
        m_LastTab = first;
        m_SelectedTabIndex = firstIndex;
    }
    m_IsInitialized = true;
}

bool UITabGroup::SelectTab(int index, bool isTabAction) {
    Initialize();
    if (index < 0 || index >= static_cast<int>(m_TabButtons.size())) return false;
    UITabButton* tab = m_TabButtons[index].get();
    // An empty entry cannot be selected.
    if (!tab) return false;
    // Only a tab action is refused here; with isTabAction false the selected tab is deselected,
    // selected again and reported again.
    if (isTabAction && tab->IsSelected()) return false;
    if (UIReactor* last = m_LastTab.get()) {
        if (auto* lastTab = dynamic_cast<UITabButton*>(last)) lastTab->Deselect();
    } else {
        for (auto& h : m_TabButtons)
            if (UITabButton* t = h.get()) t->Deselect();
    }
    // Select can raise listeners that destroy this group, so members are touched afterwards only
    // if the handle still resolves.
    engine::Handle<UITabGroup> self(this);
    tab->Select(isTabAction);
    if (!self) return true;
    m_SelectedTabIndex = index;
    m_LastTab = tab;
    // Raised after the index and m_LastTab are stored, so listeners read the new selection.
    onSelect.Invoke(this, index);
    return true;
}

bool UITabGroup::SelectTab(UITabButton* tabButton) {
    if (!tabButton) return false;
    const int index = IndexOf(tabButton);
    if (index < 0) return false;
    return SelectTab(index, true);
}

void UITabGroup::UnSelectTabs() {
    for (auto& h : m_TabButtons)
        if (UITabButton* t = h.get()) t->Deselect();
}

void UITabGroup::SetLockTabButtons(bool isLock) {
    for (auto& h : m_TabButtons) {
        if (UITabButton* t = h.get()) {
            if (isLock) t->Lock();
            else t->Unlock();
        }
    }
}

UITabButton* UITabGroup::UnlockTargetButton(int index) {
    if (index < 0 || index >= static_cast<int>(m_TabButtons.size())) return nullptr;
    // An index out of range has changed nothing by now, but an empty entry leaves all tabs locked
    // and returns null.
    SetLockTabButtons(true);
    UITabButton* tab = m_TabButtons[index].get();
    if (tab) tab->Unlock();
    return tab;
}

void UITabGroup::UnlockTargetButton(UITabButton* targetButton) {
    // A target that is null or not in the list leaves every tab locked.
    for (auto& h : m_TabButtons) {
        if (UITabButton* t = h.get()) {
            if (t == targetButton) t->Unlock();
            else t->Lock();
        }
    }
}

bool UITabGroup::IsReactionNow() const {
    const UIReactor* last = m_LastTab.get();
    if (!last) return false;
    return last->IsReactionNow() || UIReactor::IsReactionNow();
}

bool UITabGroup::SetReaction(UIReactor* reactor) {
    auto* previous = dynamic_cast<UITabButton*>(m_LastTab.get());
    // The controller's rule, on the group's own record of its last reactor.
    if (!CanReaction()) return false;
    UIReactor* last = m_LastTab.get();
    // The reactor that holds the claim may claim again; another one is refused while the last is
    // still reacting.
    if (last && last != reactor && last->IsReactionNow()) return false;
    // The old tab was fetched into previous before this overwrite, so it can still be deselected.
    m_LastTab = reactor;
    // The previous page's tab loses its selected look as soon as the finger lands on another.
    if (previous && IndexOf(previous) >= 0) previous->Deselect();
    // A tab button outside the list sets the index to -1; a reactor of another kind leaves it as
    // it was.
    if (dynamic_cast<UITabButton*>(reactor)) m_SelectedTabIndex = IndexOf(reactor);
    return true;
}

void UITabGroup::Lock() {
    SetEnabled(false);
    SetLockedFlag(true);
}

void UITabGroup::Unlock() {
    SetEnabled(true);
    SetLockedFlag(false);
}
