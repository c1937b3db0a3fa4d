#pragma once
// Tabs: a tab button reacts when the finger goes down (not on a click), cannot react while it
// is selected, and shows a selected or a normal look. After its blink (unscaled time) it raises
// onClick and asks its tab group to select it.
#include <string>

#include "engine/core/vector_math.h"
#include "shell/ui/ui_button.h"
#include "shell/ui/ui_sound.h"

class UITabButton : public UIButton {
public:
    bool m_IsSelected = false;
    OnActionEvent onSelect;  // raised with the tab when a tab action selects it
    engine::Color m_NormalColor = engine::Color::white();
    std::string m_NormalButton;  // "deck/name" of the normal look; the selected look is m_SpriteButtonDown
    engine::Color m_SelectedColor = engine::Color::white();
    int m_SoundClick = ui_sound::Select;
    int m_SoundFocus = ui_sound::Choice;

    static void DeclareFields(engine::FieldList& f);

    bool IsSelected() const { return m_IsSelected; }
    // A selected tab never reacts.
    bool CanReaction() const override;

    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    // Tabs react on the down; the click does nothing.
    void OnPointerClick(engine::ui::PointerEventData& eventData) override;
    // Raises onClick, then has the tab group select this tab.
    void ActionClickEvent() override;
    void ChangeFocus(bool focus) override;
    // A tab has no press look.
    void ChangeButtonDown() override {}
    void ChangeButtonUp() override {}

    // Shows the selected look, lowers caption and icon by m_ButtonDownY, and raises onSelect
    // for a tab action.
    virtual void Select(bool isSelectAction);
    virtual void Deselect();

    bool IsTabBlinking() const { return m_IsTabBlinking; }

    void Awake() override;
    void OnDisable() override;

protected:
    // Once per frame of the blink with the remaining fraction, and when it has ended.
    virtual void OnBlink(float /*t*/) {}
    virtual void OnSelectStart() {}

private:
    engine::Routine TabBlink(float time);
    void FinishReaction();
    std::optional<engine::ui::UISprite> NormalSprite();

    bool m_IsTabBlinking = false;
    std::optional<engine::ui::UISprite> m_NormalSprite;
    std::string m_ResolvedNormal;
};

// A tab with a notice badge.
class NoticeTabButton : public UITabButton {
public:
    engine::Handle<engine::ui::Image> m_NoticeIcon;

    static void DeclareFields(engine::FieldList& f);

    engine::ui::Image* noticeIcon() const { return m_NoticeIcon.get(); }
    bool IsNoticeVisible() const;
    void IsNoticeVisible(bool visible);
    void ShowNoticeIcon() { IsNoticeVisible(true); }
    void HideNoticeIcon() { IsNoticeVisible(false); }
};
