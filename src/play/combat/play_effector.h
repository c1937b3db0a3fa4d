#pragma once
// The play stage's effects: four pools of ready-made objects (hit bursts, enemy-dying bursts,
// floating numbers, boss-dying bursts) made once before the first frame and handed out round
// robin, so nothing is created or destroyed while playing. The templates are resource paths;
// an empty path leaves its pool empty, and a show on an empty pool does nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/vector_math.h"
#include "play/combat/damage_effect.h"
#include "play/combat/hit_effect.h"

class PlayEffector : public engine::Component {
public:
    static constexpr int32_t CountEffect = 20;
    static constexpr int32_t CountBossEffect = 5;
    static constexpr float ZOffset = -1.0f;

    std::string m_HitEffectBase;
    std::string m_DyingEffectBase;
    std::string m_DamgeEffectBase;
    std::string m_BossDyingEffectBase;

    static void DeclareFields(engine::FieldList& f) {
        f.Add("m_HitEffectBase", &PlayEffector::m_HitEffectBase);
        f.Add("m_DyingEffectBase", &PlayEffector::m_DyingEffectBase);
        f.Add("m_DamgeEffectBase", &PlayEffector::m_DamgeEffectBase);
        f.Add("m_BossDyingEffectBase", &PlayEffector::m_BossDyingEffectBase);
    }

    // A number of -damage in the given state and a hit burst, both at pos.
    void ShowDamage(engine::Vector3 pos, int32_t damage, DamageEffect::State state);
    // A cure number at pos (no burst).
    void ShowCure(engine::Vector3 pos, int32_t cure);
    void ShowEnemyDying(engine::Vector3 pos);
    void ShowBossDying(engine::Vector3 pos);

    // Builds the pools now (also done before the first frame); a second call does nothing.
    void MakePools();

    const std::vector<engine::Handle<HitEffect>>& hitEffects() const { return m_HitEffects; }
    const std::vector<engine::Handle<HitEffect>>& dyingEffects() const { return m_DyingEffects; }
    const std::vector<engine::Handle<DamageEffect>>& damageEffects() const { return m_DamgeEffects; }
    const std::vector<engine::Handle<HitEffect>>& bossDyingEffects() const { return m_BossDyingEffects; }
    int32_t IndexHitEffect = 0;
    int32_t IndexDyingEffect = 0;
    int32_t IndexDamageEffect = 0;
    int32_t IndexBossDyingEffect = 0;

    void Start() override;
    void OnDestroy() override;

private:
    template <class T>
    void MakePool(const std::string& path, int32_t count, std::vector<engine::Handle<T>>& pool);
    template <class T>
    static T* Take(std::vector<engine::Handle<T>>& pool, int32_t& index);

    std::vector<engine::Handle<HitEffect>> m_HitEffects;
    std::vector<engine::Handle<HitEffect>> m_DyingEffects;
    std::vector<engine::Handle<DamageEffect>> m_DamgeEffects;
    std::vector<engine::Handle<HitEffect>> m_BossDyingEffects;
    bool m_PoolsMade = false;
};
