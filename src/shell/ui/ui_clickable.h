#pragma once
// The reactor that receives pointer notices (enter, exit, down, up, click, drop) and raises
// events for them; a press held for TimeKeepDown unscaled seconds raises onKeepDown once.
#include <functional>

#include "engine/core/routine.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_event.h"
#include "shell/ui/ui_reactor.h"

class UIClickable : public UIReactor,
                    public engine::ui::IPointerEnterHandler,
                    public engine::ui::IPointerExitHandler,
                    public engine::ui::IPointerDownHandler,
                    public engine::ui::IPointerUpHandler,
                    public engine::ui::IPointerClickHandler,
                    public engine::ui::IDropHandler {
public:
    // Listeners hear the reacting widget.
    using OnActionEvent = engine::ui::UIEvent<UIReactor*>;
    // Declared for screens that want a plain sender callback.
    using OnTouchEvent = std::function<void(engine::Object* sender)>;

    OnActionEvent onClick;
    OnActionEvent onPointerUp;
    OnActionEvent onPointerDown;
    OnActionEvent onPointerExit;
    OnActionEvent onKeepDown;

    // Serialised: the drawn graphic (found on the widget's own object when not set) and the
    // long-press time in seconds.
    engine::Handle<engine::ui::Graphic> m_TargetGraphic;
    float m_TimeKeepDown = 1.0f;

    static void DeclareFields(engine::FieldList& f);

    // The stored graphic, else the graphic on this object (looked up once).
    engine::ui::Graphic* targetGraphic();

    float TimeKeepDown() const { return m_TimeKeepDown; }
    void TimeKeepDown(float seconds) { m_TimeKeepDown = seconds; }
    bool IsKeepDown() const { return m_IsKeepDown; }

    void OnPointerEnter(engine::ui::PointerEventData& eventData) override;
    void OnPointerExit(engine::ui::PointerEventData& eventData) override;
    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;
    void OnDrop(engine::ui::PointerEventData& eventData) override;
    void OnPointerClick(engine::ui::PointerEventData& eventData) override;

    // Raises onClick with this widget.
    virtual void ActionClickEvent();

    // A locked clickable is disabled, so it receives no pointer notices.
    void Lock() override;
    void Unlock() override;

protected:
    // Long-press hooks: before the wait, each waiting frame with the progress 0..1, when it
    // fires, and when a press ends (up, enter or exit).
    virtual void OnKeepDownPrepare() {}
    virtual void OnKeepDownWait(float /*t*/) {}
    virtual void OnKeepDownStart() {}
    virtual void OnKeepDownEnded() {}

    bool IsGraphicSearched = false;

private:
    engine::Routine KeepDownRoutine(float wait);
    void EndKeepDown();

    bool m_IsKeepDown = false;
    engine::RoutineHandle m_KeepDownRoutine;
};
