/*
 * Prepares the widget kit before layouts are built from it. SetupUI runs once and does two
 * independent things: it ties class names to component types, and it gives interface images a
 * function that turns a deck and sprite name into a sprite with borders.
 */
#include "shell/ui/ui_setup.h"

#include "engine/core/component_registry.h"
#include "engine/resources/sprite_deck_loader.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_components.h"
#include "shell/ui/ui_base_popup.h"
#include "shell/ui/ui_base_view.h"
#include "shell/ui/ui_clickable.h"
#include "shell/ui/common_panels.h"
#include "shell/ui/confirm_popup.h"
#include "shell/ui/counting_panel.h"
#include "shell/ui/icon_panel.h"
#include "shell/ui/ui_lockable_widgets.h"
#include "shell/ui/ui_clickable_panel.h"
#include "shell/ui/ui_panel.h"
#include "shell/ui/ui_popup_panel.h"
#include "shell/ui/ui_reaction_controller.h"

// Components whose source files use ENGINE_REGISTER_COMPONENT, such as UISoundButton and
// UITabButton, are not repeated here. The strings are the names layouts use, so changing one
// breaks the layouts that contain it.
void RegisterUIWidgets() {
    using engine::ComponentRegistry;
    engine::ui::RegisterComponents();
    ComponentRegistry::Register<UIReactionController>("UIReactionController");
    ComponentRegistry::Register<UIClickable>("UIClickable");
    ComponentRegistry::Register<UIPanel>("UIPanel");
    ComponentRegistry::Register<UIAlphaPanel>("UIAlphaPanel");
    ComponentRegistry::Register<UIPopupPanel>("UIPopupPanel");
    ComponentRegistry::Register<UIBaseView>("UIBaseView");
    ComponentRegistry::Register<UIBasePopup>("UIBasePopup");
    ComponentRegistry::Register<UIClickablePanel>("UIClickablePanel");
    ComponentRegistry::Register<GuardPanel>("GuardPanel");
    ComponentRegistry::Register<GuidePanel>("GuidePanel");
    ComponentRegistry::Register<CaptionValuePanel>("CaptionValuePanel");
    ComponentRegistry::Register<ConfirmPopup>("ConfirmPopup");
    ComponentRegistry::Register<CountingPanel>("CountingPanel");
    ComponentRegistry::Register<GaugePanel>("GaugePanel");
    ComponentRegistry::Register<IconPanel>("IconPanel");
    ComponentRegistry::Register<UIDropDown>("UIDropDown");
    ComponentRegistry::Register<UIInputField>("UIInputField");
    ComponentRegistry::Register<UIScrollRect>("UIScrollRect");
    ComponentRegistry::Register<UISlider>("UISlider");
    ComponentRegistry::Register<UIToggle>("UIToggle");
}

void InstallUISpriteResolver() {
    // The resolver reports a missing deck or a missing entry in the same way, as nullopt, so
    // callers handle one kind of failure.
    engine::ui::SetSpriteResolver(
        [](const std::string& deck, const std::string& name) -> std::optional<engine::ui::UISprite> {
            std::shared_ptr<engine::SpriteDeck> loaded = engine::LoadSpriteDeck(deck);
            if (!loaded) return std::nullopt;
            const engine::DeckSprite* entry = loaded->FindEntry(name);
            if (!entry) return std::nullopt;
            engine::ui::UISprite out;
            out.sprite = entry->sprite;
            // The border is filled by position in the order left, bottom, right, top: left 4,
            // right 6, top 8 and bottom 2 become {4, 2, 6, 8}.
            out.border = {entry->border.left, entry->border.bottom, entry->border.right, entry->border.top};
            return out;
        });
}

void SetupUI() {
    // The flag covers SetupUI only; calling either function directly runs it again.
    static bool s_done = false;
    if (s_done) return;
    s_done = true;
    RegisterUIWidgets();
    InstallUISpriteResolver();
}
