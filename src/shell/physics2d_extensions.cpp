/*
 * Turns each force mode into the continuous force that has the same effect over one physics step,
 * then hands it to the body.
 */
#include "shell/physics2d_extensions.h"

#include <stdexcept>

#include "engine/core/time.h"
#include "engine/physics/physics_components.h"

void Physics2DExtensions::AddForce(engine::Rigidbody2D* rigidbody2D, engine::Vector2 force, ForceMode mode) {
    // Tested before the null check, so an unknown mode never throws, even without a body.
    if (mode != ForceMode::Force && mode != ForceMode::Impulse && mode != ForceMode::VelocityChange &&
        mode != ForceMode::Acceleration)
        return;
    if (!rigidbody2D) throw std::invalid_argument("Physics2DExtensions::AddForce: no body");
    const float step = engine::Time::fixedDeltaTime();
    const float mass = rigidbody2D->mass();
    engine::Vector2 applied = force;
    switch (mode) {
        case ForceMode::Impulse: applied = force / step; break;
        // With mass 2 and step 0.02, a change of 3 becomes 300; 300 / 2 * 0.02 gives back 3.
        case ForceMode::VelocityChange: applied = force * mass / step; break;
        case ForceMode::Acceleration: applied = force * mass; break;
        default: break;
    }
    rigidbody2D->AddForce(applied);
}

void Physics2DExtensions::AddForce(engine::Rigidbody2D* rigidbody2D, float x, float y, ForceMode mode) {
    AddForce(rigidbody2D, engine::Vector2{x, y}, mode);
}
