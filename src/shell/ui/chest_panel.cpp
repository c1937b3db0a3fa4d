/*
 * Adds the chest's open and close requests to the counter. Each drops the opposite trigger before
 * setting its own, so a request still pending cannot play after a newer one.
 */
#include "shell/ui/chest_panel.h"

ENGINE_REGISTER_COMPONENT(ChestPanel);

void ChestPanel::DeclareFields(engine::FieldList& f) {
    // Keeps the counter's own fields declared beside the chest's.
    CountingPanel::DeclareFields(f);
    f.Add("animChest", &ChestPanel::animChest);
}

void ChestPanel::ToOpen() {
    engine::Animator* anim = animChest.get();
    if (!anim) return;
    anim->ResetTrigger(TriggerClose);
    anim->SetTrigger(TriggerOpen);
}

void ChestPanel::ToClose() {
    engine::Animator* anim = animChest.get();
    if (!anim) return;
    anim->ResetTrigger(TriggerOpen);
    anim->SetTrigger(TriggerClose);
}
