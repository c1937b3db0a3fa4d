/*
 * Steers the floor by setting its body's velocity each frame, never its position. Each update
 * compares the body's place with the current waypoint, moves the index on when close enough, and
 * aims at the result. Waypoints are added to the origin taken on waking, so the loop stays fixed
 * while the body moves.
 */
#include "stage/moving_floor.h"

#include <cmath>

#include "engine/core/game_object.h"

using engine::Vector2;
using engine::Vector3;

ENGINE_REGISTER_COMPONENT(MoveFloor);

engine::Rigidbody2D* MoveFloor::targetRigid2D() {
    // The flag also remembers a failed search, so a body added after the first lookup is not
    // found.
    if (!m_lookedUp) {
        refTragetRigidBody2D = gameObject()->GetComponent<engine::Rigidbody2D>();
        m_lookedUp = true;
    }
    return refTragetRigidBody2D.get();
}

Vector3 MoveFloor::targetPosition() {
    engine::Rigidbody2D* body = targetRigid2D();
    if (!body) return posOrigin;
    const Vector2 p = body->position();
    return {p.x, p.y, posOrigin.z};
}

Vector3 MoveFloor::nextPosition() {
    if (!points.empty()) {
        const int n = static_cast<int>(points.size());
        const int i = ((indexMove % n) + n) % n;
        posNext = posOrigin + points[static_cast<size_t>(i)];
    }
    return posNext;
}

void MoveFloor::Move() {
    engine::Rigidbody2D* body = targetRigid2D();
    if (points.empty() || !body) return;
    const int n = static_cast<int>(points.size());
    Vector3 here = targetPosition();
    Vector3 next = nextPosition();
    const float d = Vector2::Distance({next.x, next.y}, {here.x, here.y});
    if (d < ArriveDistance) {
        indexMove = ((indexMove + 1) % n + n) % n;
        next = nextPosition();
    }
    const Vector2 toward{next.x - here.x, next.y - here.y};
    const float length = toward.Magnitude();
    // The negated test also catches a NaN length, and it keeps the division below away from zero.
    if (!(length >= ArriveDistance)) {
        // Already at the waypoint it turned to: nothing to head for this frame.
        body->SetVelocity({0, 0});
        return;
    }
    // The distance was taken before any turn, so the frame that turns to a new waypoint still runs
    // at half speed: 1 for a moveSpeed of 2, however far the new one is.
    const float speed = moveSpeed * (d < SlowDistance ? 0.5f : 1.0f);
    body->SetVelocity({toward.x / length * speed, toward.y / length * speed});
}

void MoveFloor::Awake() {
    indexMove = 0;
    posOrigin = targetPosition();
    // Without a body the start is where the object stands.
    if (!targetRigid2D()) posOrigin = transform()->position();
}

void MoveFloor::Update() { Move(); }
