#pragma once
// The buttons of every screen. A button's looks come from values of its own copy of its
// graphic's material ("_Enable", "_Focus", "_Close", "_Blink") and from a pressed sprite; its
// click fires after a short blink measured on the real-time clock, and while it blinks the
// button keeps every other widget of its controller from reacting.
#include <optional>
#include <string>

#include "engine/core/vector_math.h"
#include "engine/render/material.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "shell/ui/ui_clickable.h"

class UIButton : public UIClickable {
public:
    // Material values the button writes (each only when its material has it).
    static const std::string PropertyId_Blink;
    static const std::string PropertyId_Enable;
    static const std::string PropertyId_Focus;
    static const std::string PropertyId_Close;

    // Serialised.
    engine::Handle<engine::ui::Text> m_Caption;  // found among the children when not set
    engine::Handle<engine::ui::Image> m_Icon;
    float m_TimeBlink = 0.1f;
    bool m_IsCloseFunction = false;
    std::string m_SpriteButtonDown;  // "deck/name" of the pressed look; empty: none
    float m_ButtonDownY = 0.0f;

    static void DeclareFields(engine::FieldList& f);

    // The caption: the stored one, else the first text among the children (inactive ones
    // included), searched once.
    engine::ui::Text* caption();
    engine::ui::Image* icon() const { return m_Icon.get(); }
    float TimeBlink() const { return m_TimeBlink; }
    void TimeBlink(float seconds) { m_TimeBlink = seconds; }
    bool IsBlinking() const { return m_IsBlinking; }
    bool IsInteractable() const { return m_Interactable; }
    // Sets the switch, writes "_Enable" and re-applies every look. The component ends enabled
    // even when locked; the lock flag still refuses reactions.
    void IsInteractable(bool value);
    bool IsCloseFunction() const { return m_IsCloseFunction; }
    void IsCloseFunction(bool value);
    // Disables and re-enables the component, which re-applies every look.
    void Redraw();
    bool IsBackuped() const { return m_IsBackuped; }

    // A blinking button counts as reacting.
    bool IsReactionNow() const override;
    using UIClickable::IsReactionNow;

    void OnPointerEnter(engine::ui::PointerEventData& eventData) override;
    void OnPointerExit(engine::ui::PointerEventData& eventData) override;
    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;
    void OnDrop(engine::ui::PointerEventData& eventData) override;
    // Starts a reaction and the blink; the click event fires when the blink ends.
    void OnPointerClick(engine::ui::PointerEventData& eventData) override;

    // Looks.
    virtual void ChangeEnable(bool enable);
    virtual void ChangeFocus(bool focus);
    virtual void ChangeButtonDown();
    virtual void ChangeButtonUp();
    void ChangeFunctionClose(bool closed);

    // The button's own material copy (none when its graphic has no material).
    engine::Material* materialTemp() const { return m_MaterialTemp.get(); }
    const std::optional<engine::ui::UISprite>& spriteButtonUp() const { return m_SpriteButtonUp; }
    void SetSpriteButtonUp(const std::optional<engine::ui::UISprite>& sprite) { m_SpriteButtonUp = sprite; }
    // The pressed look named by m_SpriteButtonDown (resolved when the name changes).
    const std::optional<engine::ui::UISprite>& spriteButtonDown();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // Blink hooks: at its start, once per frame while it runs, at its end.
    virtual void StartBlink() {}
    virtual void UpdateBlink() {}
    virtual void EndBlink() {}
    virtual engine::Routine WaitForBlink(float time);

    // Writes a material value when the material has it.
    void SetMaterialValue(const std::string& name, bool on);
    // The blink was cut short by the object's deactivation: end the reaction so the controller
    // is free again (no click event).
    virtual void CancelBlink();
    // The look step shared by enable and disable.
    void ApplyLooks();
    void MakeMaterialCopy();
    // Places an interface rectangle from its layout values when no layout pass has yet, so its
    // local position is the laid-out one (buttons read and move their caption and icon before
    // the first pass).
    static void EnsurePlaced(engine::Transform* t);

    engine::Vector3 m_CaptionDefPosition;
    engine::Vector3 m_IconDefPosition;
    bool m_IsBackuped = false;

private:
    bool m_IsCaptionChecked = false;
    bool m_IsBlinking = false;
    engine::RoutineHandle m_BlinkRoutine;
    std::optional<engine::ui::UISprite> m_SpriteButtonUp;
    std::optional<engine::ui::UISprite> m_SpriteButtonDownSprite;
    std::string m_ResolvedDownPath;
    std::shared_ptr<engine::Material> m_MaterialTemp;
    std::shared_ptr<engine::Material> m_MaterialBackup;
};
