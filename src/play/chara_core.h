#pragma once
// The common core of every character (the player and each enemy): finds the character's other
// components once, gives the positions that combat, drops and the stage aim at (the origin is
// at the feet), and holds the attack power that every attack of the character deals.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/vector_math.h"
#include "engine/physics/physics_components.h"

class CharaHealth;
class CharaAnimation;
class CharaPhysics;

class CharaCore : public engine::Component {
public:
    static constexpr int32_t AttackPowMin = 1;
    static constexpr int32_t AttackPowMax = 9999;

    int32_t m_AttackPow = 0;
    int32_t m_AttackBuff = 0;

    static void DeclareFields(engine::FieldList& f) { f.Add("m_AttackPow", &CharaCore::m_AttackPow); }

    CharaHealth* charaHealth();
    CharaAnimation* charaAnim();
    CharaPhysics* charaPhysics();
    // The first active trigger collider of the object or its children on the layer "CharaHit".
    engine::Collider2D* charaCollider();

    engine::Vector3 positionXY() const;
    engine::Vector3 positionTopXY();
    engine::Vector3 positionMidXY();
    float colliderTopY();
    float colliderMidY();
    engine::Vector3 positionHitXY();

    int32_t attackPow() const;
    int32_t baseAttackPow() const { return m_AttackPow; }
    void SetAttackPower(int32_t attack) { m_AttackPow = attack; }
    // Adds the buff; with a time above 0 it is taken back after that many seconds of game time.
    void SetAttackBuff(int32_t buff, float time);
    void SetAttackDebuff(int32_t debuff, float time);

protected:
    engine::Handle<CharaHealth> m_CharaHealth;
    bool IsCheckCharaHealth = false;
    engine::Handle<CharaAnimation> m_CharaAnim;
    bool IsCheckCharaAnimation = false;
    engine::Handle<CharaPhysics> m_CharaPhysics;
    bool IsCheckCharaPhysics = false;
    engine::Handle<engine::Collider2D> m_CharaCollider2D;
    bool IsCheckCharaCollider = false;

private:
    // Capsule height times the vertical scale; 0 without CharaPhysics.
    float CapsuleHeight();
};
