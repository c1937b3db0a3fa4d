/*
 * Restarts one burst at a new point and sets a timer to switch its object off again.
 */
#include "play/combat/hit_effect.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "shell/time_event.h"

ENGINE_REGISTER_COMPONENT(HitEffect);

void HitEffect::Show(engine::Vector2 xy) {
    engine::Transform* t = transform();
    t->SetPosition({xy.x, xy.y, t->position().z});
    gameObject()->SetActive(true);
    if (engine::ParticleSystem* p = effect()) {
        // A reused burst may still be playing, so it is stopped before it starts over.
        p->Stop(true);
        p->Play();
    }
    engine::GameObject* self = gameObject();
    StartRoutine(TimeEvent::DelayAction(TimeShow, [self] { self->SetActive(false); }));
}
