#pragma once
// A counter with a chest that opens and closes: the chest is an animator whose controller
// answers the triggers "ToOpen" and "ToClose" (assets/Animations/chest_counter.json).
#include "engine/animation/animator.h"
#include "engine/core/component_registry.h"
#include "shell/ui/counting_panel.h"

class ChestPanel : public CountingPanel {
public:
    // The animator triggers of the chest, by the animator's name-to-identifier function.
    static constexpr int TriggerOpen = engine::Animator::StringToHash("ToOpen");
    static constexpr int TriggerClose = engine::Animator::StringToHash("ToClose");

    engine::Handle<engine::Animator> animChest;  // may be absent

    static void DeclareFields(engine::FieldList& f);

    // Clears "ToClose" and sets "ToOpen" on the chest (nothing without an animator).
    void ToOpen();
    // Clears "ToOpen" and sets "ToClose".
    void ToClose();
};
