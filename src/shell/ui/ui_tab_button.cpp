/*
 * Implements a tab that acts on the press instead of the click. An accepted press plays the sound
 * and blinks, or goes straight on when m_TimeBlink is 0 or less; FinishReaction then ends the
 * reaction and raises the click event, after which a UITabGroup controller is told to select the
 * tab. Select and Deselect only set the look and m_IsSelected, which blocks further presses. While
 * m_IsTabBlinking is set, the reaction still has to be ended by the routine, by OnDisable or by
 * the failed start.
 */
#include "shell/ui/ui_tab_button.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "shell/time_event.h"
#include "shell/ui/ui_tab_group.h"

ENGINE_REGISTER_COMPONENT(UITabButton);
ENGINE_REGISTER_COMPONENT(NoticeTabButton);

void UITabButton::DeclareFields(engine::FieldList& f) {
    UIButton::DeclareFields(f);
    f.Add("m_IsSelected", &UITabButton::m_IsSelected);
    f.Add("m_NormalColor", &UITabButton::m_NormalColor);
    f.Add("m_NormalButton", &UITabButton::m_NormalButton);
    f.Add("m_SelectedColor", &UITabButton::m_SelectedColor);
    f.Add("m_SoundClick", &UITabButton::m_SoundClick);
    f.Add("m_SoundFocus", &UITabButton::m_SoundFocus);
}

// A selected tab refuses to react, so pressing it again gives no click sound and no second click
// event.
bool UITabButton::CanReaction() const { return UIButton::CanReaction() && !m_IsSelected; }

void UITabButton::Awake() {
    UIButton::Awake();
    if (m_IsSelected) {
        // The rest positions are still zero here: a tab selected in the layout shows its caption
        // and icon at the origin, and m_ButtonDownY higher once deselected.
        m_CaptionDefPosition.y += m_ButtonDownY;
        m_IconDefPosition.y += m_ButtonDownY;
        if (engine::ui::Text* c = caption()) {
            EnsurePlaced(c->transform());
            c->transform()->SetLocalPosition(m_CaptionDefPosition);
        }
        if (engine::ui::Image* i = icon()) {
            EnsurePlaced(i->transform());
            i->transform()->SetLocalPosition(m_IconDefPosition);
        }
    }
}

// Left empty because OnPointerDown has already done the work; the base handler would treat the
// same tap as a click too.
void UITabButton::OnPointerClick(engine::ui::PointerEventData&) {}

void UITabButton::OnPointerDown(engine::ui::PointerEventData&) {
    if (!StartReaction()) return;
    UISound::Play(m_SoundClick);
    if (m_TimeBlink > 0.0f) {
        // Set before the routine starts, because the routine clears it. If the blink finishes
        // inside StartRoutine, the flag is already false below and the reaction is not ended a
        // second time.
        m_IsTabBlinking = true;
        // On an inactive object no routine runs: end the reaction rather than hold the group.
        if (!StartRoutine(TabBlink(m_TimeBlink)).IsRunning() && m_IsTabBlinking) {
            m_IsTabBlinking = false;
            EndReaction();
        }
    } else {
        FinishReaction();
    }
}

void UITabButton::FinishReaction() {
    OnSelectStart();
    // The reaction ends before the click event, so handlers run with this tab no longer holding
    // the controller.
    EndReaction();
    ChangeFocus(false);
    ActionClickEvent();
}

engine::Routine UITabButton::TabBlink(float time) {
    co_await TimeEvent::ToCountdownUnscale(time, [this](float t) { OnBlink(t); });
    // Cleared before FinishReaction: a click handler that deactivates the tab would otherwise make
    // OnDisable end the reaction again.
    m_IsTabBlinking = false;
    FinishReaction();
}

void UITabButton::OnDisable() {
    // Deactivated mid-blink: the routine is gone, so end the reaction here and free the group.
    if (m_IsTabBlinking && !gameObject()->activeInHierarchy()) {
        m_IsTabBlinking = false;
        EndReaction();
    }
    UIButton::OnDisable();
}

void UITabButton::ActionClickEvent() {
    // A click handler may destroy this tab. The handle then tests false, and the return below
    // keeps the destroyed tab from being used.
    engine::Handle<UITabButton> self(this);
    UIButton::ActionClickEvent();
    if (!self) return;
    if (auto* group = dynamic_cast<UITabGroup*>(reactionController())) group->SelectTab(this);
}

void UITabButton::ChangeFocus(bool focus) {
    UIButton::ChangeFocus(focus);
    if (focus) UISound::Play(m_SoundFocus);
}

std::optional<engine::ui::UISprite> UITabButton::NormalSprite() {
    // The sprite is resolved again only when the path changes. A failed lookup is remembered as
    // well, so it is not retried for the same path.
    if (m_NormalButton != m_ResolvedNormal) {
        m_ResolvedNormal = m_NormalButton;
        m_NormalSprite.reset();
        if (!m_NormalButton.empty()) m_NormalSprite = engine::ui::ResolveSprite(m_NormalButton);
    }
    return m_NormalSprite;
}

void UITabButton::Select(bool isSelectAction) {
    if (engine::ui::Graphic* g = targetGraphic()) {
        const auto& down = spriteButtonDown();
        if (auto* image = dynamic_cast<engine::ui::Image*>(g); image && down) image->SetSprite(*down);
        g->SetColor(m_SelectedColor);
    }
    // A selected tab's caption and icon sit lower by m_ButtonDownY: with a rest height of 10 and
    // an offset of 4 they go to 6, and Deselect puts them back at 10.
    const engine::Vector3 offset{0, m_ButtonDownY, 0};
    if (engine::ui::Text* c = caption()) c->transform()->SetLocalPosition(m_CaptionDefPosition - offset);
    if (engine::ui::Image* i = icon()) i->transform()->SetLocalPosition(m_IconDefPosition - offset);
    m_IsSelected = true;
    // With false the tab changes its look and state without telling the listeners.
    if (isSelectAction) onSelect.Invoke(this);
}

void UITabButton::Deselect() {
    m_IsSelected = false;
    if (engine::ui::Graphic* g = targetGraphic()) {
        const auto normal = NormalSprite();
        // Without a normal sprite the image keeps the one it has, and only the colour changes
        // back.
        if (auto* image = dynamic_cast<engine::ui::Image*>(g); image && normal) image->SetSprite(*normal);
        g->SetColor(m_NormalColor);
    }
    if (engine::ui::Text* c = caption()) c->transform()->SetLocalPosition(m_CaptionDefPosition);
    if (engine::ui::Image* i = icon()) i->transform()->SetLocalPosition(m_IconDefPosition);
}

void NoticeTabButton::DeclareFields(engine::FieldList& f) {
    UITabButton::DeclareFields(f);
    f.Add("m_NoticeIcon", &NoticeTabButton::m_NoticeIcon);
}

bool NoticeTabButton::IsNoticeVisible() const {
    engine::ui::Image* icon = m_NoticeIcon.get();
    // Reads the icon's own active flag, so a notice counts as visible even under an inactive
    // parent.
    return icon && icon->gameObject()->activeSelf();
}

void NoticeTabButton::IsNoticeVisible(bool visible) {
    if (engine::ui::Image* icon = m_NoticeIcon.get()) icon->gameObject()->SetActive(visible);
}
