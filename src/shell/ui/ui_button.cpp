/*
 * Drives a button from pointer notices to its click event. Enabling records the normal sprite and
 * the caption and icon positions once, and the press looks are then set from those records. A
 * click first claims a reaction, then a routine runs the blink, raises the event and ends the
 * reaction; deactivating the object midway ends the reaction without the event. Enabling and
 * disabling both write the looks anew from the stored flags, which is what a redraw relies on.
 */
#include "shell/ui/ui_button.h"

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"

ENGINE_REGISTER_COMPONENT(UIButton);

const std::string UIButton::PropertyId_Blink = "_Blink";
const std::string UIButton::PropertyId_Enable = "_Enable";
const std::string UIButton::PropertyId_Focus = "_Focus";
const std::string UIButton::PropertyId_Close = "_Close";

void UIButton::DeclareFields(engine::FieldList& f) {
    UIClickable::DeclareFields(f);
    f.Add("m_Caption", &UIButton::m_Caption);
    f.Add("m_Icon", &UIButton::m_Icon);
    f.Add("m_TimeBlink", &UIButton::m_TimeBlink);
    f.Add("m_IsCloseFunction", &UIButton::m_IsCloseFunction);
    f.Add("m_SpriteButtonDown", &UIButton::m_SpriteButtonDown);
    f.Add("m_ButtonDownY", &UIButton::m_ButtonDownY);
}

engine::ui::Text* UIButton::caption() {
    // The flag also remembers a failed search, so a button without a caption does not walk its
    // children on each call.
    if (!m_Caption && !m_IsCaptionChecked) {
        m_IsCaptionChecked = true;
        m_Caption = GetComponentInChildren<engine::ui::Text>(true);
    }
    return m_Caption.get();
}

bool UIButton::IsReactionNow() const { return m_IsBlinking || UIClickable::IsReactionNow(); }

// ---- material values ----

void UIButton::MakeMaterialCopy() {
    if (m_MaterialTemp) return;
    engine::ui::Graphic* g = targetGraphic();
    if (!g || !g->sharedMaterial()) return;
    // The shared material may serve other graphics too, so the values are written to a copy and
    // the original is kept for OnDestroy to put back.
    m_MaterialBackup = g->sharedMaterial();
    m_MaterialTemp = std::make_shared<engine::Material>(*m_MaterialBackup);
    g->SetMaterial(m_MaterialTemp);
}

void UIButton::SetMaterialValue(const std::string& name, bool on) {
    engine::ui::Graphic* g = targetGraphic();
    engine::Material* m = g ? g->material() : nullptr;
    if (m && m->HasFloat(name)) m->SetFloat(name, on ? 1.0f : 0.0f);
}

// Also stores the switch, so a call made only for the look changes what IsInteractable() returns.
void UIButton::ChangeEnable(bool enable) {
    SetMaterialValue(PropertyId_Enable, enable);
    m_Interactable = enable;
}

void UIButton::ChangeFocus(bool focus) { SetMaterialValue(PropertyId_Focus, focus); }

void UIButton::ChangeFunctionClose(bool closed) { SetMaterialValue(PropertyId_Close, closed); }

// ---- press looks ----

const std::optional<engine::ui::UISprite>& UIButton::spriteButtonDown() {
    // Compares names rather than testing the sprite, so a name that resolves to nothing is not
    // looked up again until it changes.
    if (m_SpriteButtonDown != m_ResolvedDownPath) {
        m_ResolvedDownPath = m_SpriteButtonDown;
        m_SpriteButtonDownSprite.reset();
        if (!m_SpriteButtonDown.empty()) m_SpriteButtonDownSprite = engine::ui::ResolveSprite(m_SpriteButtonDown);
    }
    return m_SpriteButtonDownSprite;
}

void UIButton::ChangeButtonDown() {
    const auto& down = spriteButtonDown();
    // Without a pressed sprite the caption and icon do not move either.
    if (!down) return;
    if (auto* image = dynamic_cast<engine::ui::Image*>(targetGraphic())) image->SetSprite(*down);
    // Taken from the recorded position, not the current one, so repeated calls do not add up: a
    // caption at y 10 with m_ButtonDownY 4 goes to 6 each time.
    const engine::Vector3 offset{0, m_ButtonDownY, 0};
    if (engine::ui::Text* c = caption()) c->transform()->SetLocalPosition(m_CaptionDefPosition - offset);
    if (engine::ui::Image* i = icon()) i->transform()->SetLocalPosition(m_IconDefPosition - offset);
}

void UIButton::ChangeButtonUp() {
    if (!m_SpriteButtonUp) return;
    if (auto* image = dynamic_cast<engine::ui::Image*>(targetGraphic())) image->SetSprite(*m_SpriteButtonUp);
    if (engine::ui::Text* c = caption()) c->transform()->SetLocalPosition(m_CaptionDefPosition);
    if (engine::ui::Image* i = icon()) i->transform()->SetLocalPosition(m_IconDefPosition);
}

// ---- life cycle ----

void UIButton::Awake() {
    UIClickable::Awake();
    // The copy comes before the enabled state is set, so that looks written from there on land on
    // the button's own material.
    MakeMaterialCopy();
    SetEnabled(!IsLocked());
}

void UIButton::EnsurePlaced(engine::Transform* t) {
    auto* rt = t ? t->gameObject()->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (rt) rt->SetAnchoredPosition(rt->anchoredPosition());
}

// Focus is cleared even if the pointer is still over the button; it returns with the next enter
// notice.
void UIButton::ApplyLooks() {
    ChangeButtonUp();
    ChangeFocus(false);
    ChangeEnable(m_Interactable);
    ChangeFunctionClose(m_IsCloseFunction);
}

void UIButton::OnEnable() {
    UIClickable::OnEnable();
    // Done once only: on a later enable the pressed sprite or shifted positions could be showing,
    // and would be recorded as the normal look.
    if (!m_IsBackuped) {
        if (auto* image = dynamic_cast<engine::ui::Image*>(targetGraphic()); image && image->sprite())
            m_SpriteButtonUp = *image->sprite();
        if (engine::ui::Text* c = caption()) {
            EnsurePlaced(c->transform());
            m_CaptionDefPosition = c->transform()->localPosition();
        }
        if (engine::ui::Image* i = icon()) {
            EnsurePlaced(i->transform());
            m_IconDefPosition = i->transform()->localPosition();
        }
        m_IsBackuped = true;
    }
    ApplyLooks();
}

void UIButton::OnDisable() {
    UIClickable::OnDisable();
    // Deactivating the object stops the blink routine; a mere disable (a lock, a redraw) does not.
    if (m_IsBlinking && !gameObject()->activeInHierarchy()) CancelBlink();
    ApplyLooks();
}

// EndBlink may run here without a StartBlink, when the routine never began, or a second time, when
// the cut falls in the frame between the blink's end and the click. Overrides must allow for both.
void UIButton::CancelBlink() {
    StopRoutine(m_BlinkRoutine);
    m_BlinkRoutine = {};
    m_IsBlinking = false;
    EndBlink();
    SetMaterialValue(PropertyId_Blink, false);
    EndReaction();
}

void UIButton::OnDestroy() {
    if (m_MaterialTemp) {
        engine::ui::Graphic* g = targetGraphic();
        // A material that someone else has set on the graphic since then is left in place.
        if (g && g->sharedMaterial() == m_MaterialTemp) g->SetMaterial(m_MaterialBackup);
        m_MaterialTemp.reset();
    }
    UIClickable::OnDestroy();
}

// The component ends enabled whatever its state was before.
void UIButton::Redraw() {
    SetEnabled(false);
    SetEnabled(true);
}

void UIButton::IsInteractable(bool value) {
    m_Interactable = value;
    ChangeEnable(value);
    Redraw();
}

void UIButton::IsCloseFunction(bool value) {
    if (m_IsCloseFunction == value) return;
    m_IsCloseFunction = value;
    ChangeFunctionClose(value);
    Redraw();
}

// ---- pointer ----

void UIButton::OnPointerDown(engine::ui::PointerEventData& eventData) {
    UIClickable::OnPointerDown(eventData);
    if (CanReaction()) ChangeButtonDown();
}

void UIButton::OnPointerUp(engine::ui::PointerEventData& eventData) {
    UIClickable::OnPointerUp(eventData);
    // Not tied to CanReaction(), so the pressed look is dropped even if reactions were refused
    // after the press.
    ChangeButtonUp();
}

void UIButton::OnPointerEnter(engine::ui::PointerEventData& eventData) {
    UIClickable::OnPointerEnter(eventData);  // ends a marked long press
    const bool held = engine::Input::GetMouseButton(0);
    // Sliding onto the button with the pointer held counts as a new press and starts the
    // long-press wait again.
    if (held) OnPointerDown(eventData);
    if (CanReaction()) {
        ChangeFocus(true);
        if (held) ChangeButtonDown();
        else ChangeButtonUp();
    }
}

void UIButton::OnPointerExit(engine::ui::PointerEventData& eventData) {
    UIClickable::OnPointerExit(eventData);
    ChangeFocus(false);
    ChangeButtonUp();
}

void UIButton::OnDrop(engine::ui::PointerEventData& eventData) {
    // Treated as a release only in the frame in which the mouse button goes up.
    if (engine::Input::GetMouseButtonUp(0)) OnPointerUp(eventData);
}

void UIButton::OnPointerClick(engine::ui::PointerEventData&) {
    // A refused reaction drops the click; it is not kept for later.
    if (!StartReaction()) return;
    if (m_TimeBlink <= 0.0f) {
        ActionClickEvent();
        EndReaction();
        return;
    }
    if (m_IsBlinking) StopRoutine(m_BlinkRoutine);
    // Set before the routine starts, so IsReactionNow() is already true during its first step.
    m_IsBlinking = true;
    m_BlinkRoutine = StartRoutine(WaitForBlink(m_TimeBlink));
    // On an inactive object (a click sent by code) no routine runs: end the reaction at once
    // rather than hold the controller.
    if (!m_BlinkRoutine.IsRunning() && m_IsBlinking) CancelBlink();
}

engine::Routine UIButton::WaitForBlink(float time) {
    SetMaterialValue(PropertyId_Blink, true);
    StartBlink();
    // Real time keeps the blink's length independent of the time scale. With 0.1 and a start at
    // 5.0, frames before 5.1 call UpdateBlink.
    const double end = engine::Time::realtimeSinceStartupAsDouble() + time;
    while (engine::Time::realtimeSinceStartupAsDouble() < end) {
        UpdateBlink();
        co_await engine::NextFrame{};
    }
    EndBlink();
    SetMaterialValue(PropertyId_Blink, false);
    // Gives the look without the blink one frame before the listeners run.
    co_await engine::NextFrame{};
    // A listener may destroy the button; nothing is touched after that.
    engine::Handle<UIButton> self(this);
    ActionClickEvent();
    if (!self) co_return;
    EndReaction();
    m_IsBlinking = false;
    m_BlinkRoutine = {};
    // Writes the switch as it stands now, including a change made by a listener.
    ChangeEnable(m_Interactable);
}
