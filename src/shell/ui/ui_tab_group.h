#pragma once
// The reaction controller of a row of tab buttons: it keeps exactly one of them selected,
// records the selected index and reports each selection through onSelect.
#include <vector>

#include "engine/ui/ui_event.h"
#include "shell/ui/ui_reaction_controller.h"

class UITabButton;

class UITabGroup : public UIReactionController {
public:
    using OnTabSelectEvent = engine::ui::UIEvent<UITabGroup*, int>;
    static constexpr int UnSelectedTabIndex = -1;

    // The tabs in display order (an entry may be empty).
    std::vector<engine::Handle<UITabButton>> m_TabButtons;
    OnTabSelectEvent onSelect;

    static void DeclareFields(engine::FieldList& f);

    const std::vector<engine::Handle<UITabButton>>& TabButtons() const { return m_TabButtons; }
    int SelectedTabIndex() const { return m_SelectedTabIndex; }
    bool IsInitialized() const { return m_IsInitialized; }
    // The selected tab, or the tab that is reacting.
    UIReactor* lastReactor() const { return m_LastTab.get(); }

    // Selects the tab at `index`; a tab action (the player's) also raises the tab's own onSelect
    // and is refused for the tab already selected.
    bool SelectTab(int index, bool isTabAction);
    bool SelectTab(UITabButton* tabButton);
    // Shows every tab as not selected (the selection record stays).
    void UnSelectTabs();
    void SetLockTabButtons(bool isLock);
    UITabButton* UnlockTargetButton(int index);
    void UnlockTargetButton(UITabButton* targetButton);

    // Selects the first tab marked selected (or the first tab) once.
    void Initialize();

    bool IsReactionNow() const override;
    using UIReactionController::IsReactionNow;
    bool SetReaction(UIReactor* reactor) override;
    // Locking the group refuses every tab's reaction; the tabs themselves stay enabled.
    void Lock() override;
    void Unlock() override;

    void Start() override;

private:
    int IndexOf(const UIReactor* reactor) const;

    int m_SelectedTabIndex = UnSelectedTabIndex;
    bool m_IsInitialized = false;
    engine::Handle<UIReactor> m_LastTab;
};
