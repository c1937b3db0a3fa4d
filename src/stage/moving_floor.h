#pragma once
// A platform that drives its 2D body round a closed loop of waypoints, placed in block templates
// and acting on its own every frame.
//
// Waypoints are offsets from where the floor starts. The floor moves at `moveSpeed`, at half speed
// within 0.2 units of a waypoint, turns to the next one within 0.05 and loops for ever. The body
// should be kinematic (velocity-driven, not pushed by gravity). A floor whose next waypoint lies
// where it already is (a single waypoint, or two equal ones in a row) stands still instead of
// heading nowhere.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/vector_math.h"
#include "engine/physics/physics_components.h"

class MoveFloor : public engine::Component {
public:
    static constexpr float ArriveDistance = 0.05f;
    static constexpr float SlowDistance = 0.2f;

    engine::Handle<engine::Rigidbody2D> refTragetRigidBody2D;
    float moveSpeed = 1.0f;
    std::vector<engine::Vector3> points;
    int indexMove = 0;
    engine::Vector3 posOrigin{0, 0, 0};
    engine::Vector3 posNext{0, 0, 0};

    static void DeclareFields(engine::FieldList& f) {
        f.Add("moveSpeed", &MoveFloor::moveSpeed);
        f.Add("points", &MoveFloor::points);
    }

    // The floor's body, found on this object on first use.
    engine::Rigidbody2D* targetRigid2D();
    // The body's position, or the start position without a body.
    engine::Vector3 targetPosition();
    // The current waypoint's world position (the last one when there are no waypoints).
    engine::Vector3 nextPosition();
    // One frame's steering.
    void Move();

    void Awake() override;
    void Update() override;

private:
    bool m_lookedUp = false;
};
