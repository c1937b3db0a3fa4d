#pragma once
// One pooled floating number: the damage (with a critical, miss or death picture) or the cure
// rises by MoveUp and fades out over TimeShowEffect seconds of game time, then hides itself.
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/vector_math.h"
#include "engine/scene_render/sprite_renderer.h"
#include "engine/scene_render/text_mesh.h"
#include "engine/tween/tween.h"
#include "play/combat/hit_info.h"

class DamageEffect : public engine::Component {
public:
    using State = DamageState;

    static constexpr float TimeShowEffect = 1.0f;
    static constexpr engine::Color ColorPlayerDamage{1.0f, 0.3f, 0.4f, 1.0f};
    static constexpr engine::Color ColorEnemyDamage{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr engine::Color ColorCure{0.0f, 0.8f, 0.6f, 1.0f};
    static constexpr engine::Color ColorState{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr engine::Vector3 MoveUp{0.0f, 0.3f, 0.0f};

    engine::Handle<engine::TextMesh> txtDamage;
    engine::Handle<engine::SpriteRenderer> imgCritical;
    engine::Handle<engine::SpriteRenderer> imgMiss;
    engine::Handle<engine::SpriteRenderer> imgDeath;

    static void DeclareFields(engine::FieldList& f) {
        f.Add("txtDamage", &DamageEffect::txtDamage);
        f.Add("imgCritical", &DamageEffect::imgCritical);
        f.Add("imgMiss", &DamageEffect::imgMiss);
        f.Add("imgDeath", &DamageEffect::imgDeath);
    }

    bool IsVisible() const;
    void IsVisible(bool visible);
    // The number shows `damage` as given (the effector passes it negated).
    void ShowDamge(engine::Vector2 xy, int32_t damage, State state);
    void ShowCure(engine::Vector2 xy, int32_t cure);
    bool IsAnimating() const { return m_Sequence.IsActive(); }

    void OnDestroy() override;

private:
    void PrepareAnimation(engine::Vector2 xy, engine::SpriteRenderer* picture);
    static void ShowPart(engine::Component* part, bool show);

    engine::Sequence m_Sequence;
};
