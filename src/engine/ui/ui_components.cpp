/*
 * Registers the UI component types with ComponentRegistry, each under a string equal to its class
 * name. The work sits in one function that may be called repeatedly but registers once.
 */
#include "engine/ui/ui_components.h"

#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine::ui {

// The lambda initialises a function-local static, so it runs on the first call and later calls
// skip it; a second thread arriving meanwhile waits until it has finished. A new UI component
// needs its own line in the list.
void RegisterComponents() {
    static const bool done = [] {
        ComponentRegistry::Register<RectTransform>("RectTransform");
        ComponentRegistry::Register<Canvas>("Canvas");
        ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
        ComponentRegistry::Register<RectMask>("RectMask");
        ComponentRegistry::Register<Image>("Image");
        ComponentRegistry::Register<Text>("Text");
        ComponentRegistry::Register<EventSystem>("EventSystem");
        ComponentRegistry::Register<Selectable>("Selectable");
        ComponentRegistry::Register<Toggle>("Toggle");
        ComponentRegistry::Register<Slider>("Slider");
        ComponentRegistry::Register<Dropdown>("Dropdown");
        ComponentRegistry::Register<InputField>("InputField");
        ComponentRegistry::Register<ScrollRect>("ScrollRect");
        ComponentRegistry::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
        ComponentRegistry::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
        ComponentRegistry::Register<GridLayoutGroup>("GridLayoutGroup");
        ComponentRegistry::Register<ContentSizeFitter>("ContentSizeFitter");
        // The value carries no result; it merely gives the static something to hold.
        return true;
    }();
    (void)done;
}

}  // namespace engine::ui
