/*
 * Builds the effect pools as inactive children and serves the show calls with the next object of
 * the pool they need. MakePools must have run before a show, through Start or an earlier direct
 * call, or the pools are empty and nothing appears. Take moves a pool's own index on by one at
 * each use, so a busy stage reuses old entries instead of making more.
 */
#include "play/combat/play_effector.h"

#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"

ENGINE_REGISTER_COMPONENT(PlayEffector);

template <class T>
void PlayEffector::MakePool(const std::string& path, int32_t count, std::vector<engine::Handle<T>>& pool) {
    if (path.empty()) return;
    for (int32_t i = 0; i < count; ++i) {
        engine::GameObject* g = engine::Instantiate(path, transform());
        g->transform()->SetLocalPosition({0, 0, ZOffset});
        g->transform()->SetLocalScale({1, 1, 1});
        g->SetActive(false);
        T* effect = g->GetComponent<T>();
        if (!effect) {
            // The copies share one path, so a wrong template normally shows at the first; the
            // rejected object goes at once instead of staying as a child.
            engine::DestroyImmediate(g);
            pool.clear();
            return;  // a template without the effect component leaves the pool empty
        }
        pool.emplace_back(effect);
    }
}

void PlayEffector::MakePools() {
    if (m_PoolsMade) return;
    m_PoolsMade = true;
    MakePool(m_HitEffectBase, CountEffect, m_HitEffects);
    MakePool(m_DyingEffectBase, CountEffect, m_DyingEffects);
    MakePool(m_DamgeEffectBase, CountEffect, m_DamgeEffects);
    MakePool(m_BossDyingEffectBase, CountBossEffect, m_BossDyingEffects);
}

void PlayEffector::Start() { MakePools(); }

template <class T>
T* PlayEffector::Take(std::vector<engine::Handle<T>>& pool, int32_t& index) {
    if (pool.empty()) return nullptr;
    // The indexes are public, so a value outside the pool's range starts again at 0.
    if (index < 0 || index >= static_cast<int32_t>(pool.size())) index = 0;
    T* effect = pool[static_cast<size_t>(index)].get();
    // With 20 entries, index 19 wraps to 0, so the 21st show takes the first object again even if
    // it is still visible.
    index = (index + 1) % static_cast<int32_t>(pool.size());
    return effect;
}

void PlayEffector::ShowDamage(engine::Vector3 pos, int32_t damage, DamageEffect::State state) {
    const engine::Vector2 xy{pos.x, pos.y};
    if (DamageEffect* number = Take(m_DamgeEffects, IndexDamageEffect)) number->ShowDamge(xy, -damage, state);
    if (HitEffect* burst = Take(m_HitEffects, IndexHitEffect)) burst->Show(xy);
}

void PlayEffector::ShowCure(engine::Vector3 pos, int32_t cure) {
    if (DamageEffect* number = Take(m_DamgeEffects, IndexDamageEffect)) number->ShowCure({pos.x, pos.y}, cure);
}

void PlayEffector::ShowEnemyDying(engine::Vector3 pos) {
    if (HitEffect* burst = Take(m_DyingEffects, IndexDyingEffect)) burst->Show({pos.x, pos.y});
}

void PlayEffector::ShowBossDying(engine::Vector3 pos) {
    if (HitEffect* burst = Take(m_BossDyingEffects, IndexBossDyingEffect)) burst->Show({pos.x, pos.y});
}

// The pooled objects are the effector's children and go with it; only the lists are cleared.
void PlayEffector::OnDestroy() {
    m_HitEffects.clear();
    m_DyingEffects.clear();
    m_DamgeEffects.clear();
    m_BossDyingEffects.clear();
}
