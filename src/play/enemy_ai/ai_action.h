#pragma once
// The composable actions of an enemy whose behaviour is EnemyAICustom: small components on the
// behaviour's object, each with a priority, an active time, a cool time and a trigger test. The
// runner keeps one running and, when it ends, takes the highest-priority action that is ready
// and whose trigger matches. This file: the base, idling and moving toward the player, and the
// common base of the attacks (ai_action_attack_shoot.h, ai_action_attack_weapon.h); the jump
// that shakes a hanging player off is ai_action_stamp.h.
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"

class EnemyAction;

class IAIAction {
public:
    virtual ~IAIAction() = default;
    virtual void Refresh(EnemyAction& enemy) = 0;
    virtual bool IsMatchTrigger(EnemyAction& enemy) = 0;
    // One physics step; false when the action has ended.
    virtual bool Action(EnemyAction& enemy, float deltaTime) = 0;
};

class AIAction : public engine::Component, public IAIAction {
public:
    static constexpr float ActiveTimeDefault = 1.0f;

    // Template values.
    int32_t m_PriorityOrder = 0;     // higher runs first
    std::string m_AnimationTrigger;  // used instead of the default attack or jump trigger
    std::string m_AnimationState;    // the state a weapon attack waits for (default "Attack")
    bool m_IsFlip = true;            // face the player when an attack is chosen
    float m_ActiveTime = ActiveTimeDefault;
    float m_CoolTime = 0;

    static void DeclareFields(engine::FieldList& f);

    int32_t PriorityOrder() const { return m_PriorityOrder; }
    int AnimationTriggerId();
    int AnimationStateHash();
    bool IsFlip() const { return m_IsFlip; }
    float ActiveTime() const { return m_ActiveTime; }
    float CoolTime() const { return m_CoolTime; }
    float restTime() const { return m_RestTime; }
    float restCoolTime() const { return m_RestCoolTime; }

    virtual bool IsActive() { return m_RestTime > 0; }
    bool IsCoolTime() const { return m_RestCoolTime > 0; }
    // Loads the active and cool times (when chosen).
    void Refresh(EnemyAction& enemy) override;
    // The cool time runs only while the action is not active.
    void UpdateCoolTime(float deltaTime);

protected:
    static bool IsAlive(EnemyAction& enemy);
    static float Distance(EnemyAction& enemy);  // to the player's feet; -1 without a player
    static void FacePlayer(EnemyAction& enemy);
    // Plays the action's own trigger when it has one, else `fallback`.
    void PlayTrigger(EnemyAction& enemy, int fallback);
    bool HasOwnTrigger() const { return !m_AnimationTrigger.empty(); }

    float m_RestTime = 0;
    float m_RestCoolTime = 0;

private:
    int m_AnimationTriggerId = 0;
    bool m_HasTriggerId = false;
    int m_AnimationStateHash = 0;
    bool m_HasStateHash = false;
};

class AIActionIdle : public AIAction {
public:
    bool IsMatchTrigger(EnemyAction& enemy) override;
    bool Action(EnemyAction& enemy, float deltaTime) override;
};

class AIActionMove : public AIAction {
public:
    static constexpr float DistanceToActionDefault = 2.0f;
    float m_DistanceToAction = DistanceToActionDefault;
    static void DeclareFields(engine::FieldList& f);
    float DistanceToAction() const { return m_DistanceToAction; }
};

// Walks toward the player (faced when chosen) while it is farther than DistanceToAction.
class AIActionMoveSearcher : public AIActionMove {
public:
    void Refresh(EnemyAction& enemy) override;
    bool IsMatchTrigger(EnemyAction& enemy) override;
    bool Action(EnemyAction& enemy, float deltaTime) override;
};

class AIActionAttack : public AIAction {
public:
    static constexpr float DistanceToActionDefault = 2.0f;
    float m_DistanceToAction = DistanceToActionDefault;
    bool IsActionNow = false;  // an attack is under way
    static void DeclareFields(engine::FieldList& f);
    float DistanceToAction() const { return m_DistanceToAction; }
    // Alive and the player within DistanceToAction.
    bool IsMatchTrigger(EnemyAction& enemy) override;
};
