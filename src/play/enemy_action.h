#pragma once
// The body of every enemy: health, physics, animation and the hit collider come from CharaCore;
// the body takes its numbers from the enemy's master record at a level, carries the reward its
// death drops, steps its behaviour once per physics step and handles its own death (the death
// sound, the report to its spawn point, the ragdoll and the removal of its object).
#include <cstdint>
#include <functional>
#include <optional>

#include "datastore/dbm_enemy.h"
#include "datastore/reward_info.h"
#include "engine/core/component_registry.h"
#include "play/chara_core.h"
#include "play/chara_health.h"
#include "shell/app_res.h"

class BoneBreaker;
class EnemyAI;
class PlayerAction;

class EnemyAction : public CharaCore {
public:
    static constexpr float TimeDying = 5.0f;      // with a bone breaker: the pieces lie this long
    static constexpr float TimeDyingFast = 0.1f;  // without one
    static constexpr float DefaultMoveSpeed = 0.5f;
    static constexpr float DyingLocalZ = -1.0f;   // the broken pieces are drawn in front of the stage

    using OnEnemyDying = std::function<void(EnemyAction&)>;

    OnEnemyDying onEnemyDying;
    engine::Handle<EnemyAI> m_EnemyAI;
    AppRes::Sound deadSound = AppRes::Sound::Hit;
    float m_MoveSpeed = DefaultMoveSpeed;
    int32_t enemyLv = 1;
    DBMEnemy enemyInfo;
    RewardInfo dropReward;

    static void DeclareFields(engine::FieldList& f);

    EnemyAI* enemyAI() const;
    float moveSpeed() const { return m_MoveSpeed; }
    // Looked up on first use and remembered, also when there is none.
    BoneBreaker* boneBreaker();
    // The player set at set-up; when none was set, the scene's player, found once.
    PlayerAction* player();
    bool IsDead() { return charaHealth() && charaHealth()->Life() <= 0; }

    // Takes the record's numbers at lv; without a reward the enemy drops its coins by level.
    void SetupEnemy(PlayerAction* player, const DBMEnemy& enemy, int32_t lv, std::optional<RewardInfo> reward);
    // Bound as the health's onChangeLife: runs the death once life reaches 0.
    void OnChangeLife(CharaHealth& health, CharaHealth::HealthState state, int32_t changeVal);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    engine::Handle<BoneBreaker> m_BoneBreaker;
    bool IsChackBoneBreaker = false;
    engine::Handle<PlayerAction> m_Player;
    bool IsCheckPlayer = false;
    bool IsDying = false;
};
