#pragma once
// A shock wave of the stamp skill: started at the player's landing point, it slides along the
// ground for its distance in 0.1 s (a negative horizontal scale travels right, any other left),
// hurting every enemy it crosses with the plain attack power, then hides itself.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/vector_math.h"
#include "engine/physics/physics_components.h"

class PlayerAction;

class StampWave : public engine::Component {
public:
    static constexpr float ZOffset = -1.5f;
    static constexpr float YOffset = 0.1f;

    int32_t AttackPow = 0;
    float MoveScale = 1.0f;

    static void DeclareFields(engine::FieldList& f) { f.Add("MoveScale", &StampWave::MoveScale); }

    void StartWave(PlayerAction* playerAct, engine::Vector3 position, int32_t attack, float dist);
    bool IsVisible() const;
    void IsVisible(bool visible);
    PlayerAction* player() const;
    engine::Rigidbody2D* physRigid2D();
    float targetX() const { return m_TargetX; }
    bool IsMoveRight() const;

    void FixedUpdate() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    engine::Handle<engine::Rigidbody2D> m_PhysRigid2D;
    float m_TargetX = 0;
    engine::Handle<PlayerAction> m_Player;
};
