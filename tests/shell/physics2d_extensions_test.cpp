// Force modes: each becomes a continuous force for one physics step, so the velocity change
// after one step shows what was handed to the body.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/physics_components.h"
#include "engine/physics/physics_system.h"
#include "shell/physics2d_extensions.h"

using namespace engine;

namespace {

// Steps the body once and returns its velocity change along x.
float VelocityAfterOneStep(ForceMode mode, float force, float mass) {
    Engine engine{std::make_unique<VirtualClock>(0.0)};
    Time::SetFixedDeltaTime(0.02f);
    GameObject* g = GameObject::Create("Body");
    auto* rb = g->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0.0f);
    rb->SetMass(mass);
    g->AddComponent<BoxCollider2D>();
    Physics2DExtensions::AddForce(rb, force, 0.0f, mode);
    PhysicsSystem::Current().Step(0.02f);
    return rb->velocity().x;
}

}  // namespace

TEST(Physics2DExtensions, ModesScaleByMassAndStep) {
    struct Case {
        ForceMode mode;
        float force;
        float mass;
        float expected;  // dv = F * dt / m
    };
    const Case cases[] = {
        {ForceMode::Force, 10.0f, 2.0f, 10.0f * 0.02f / 2.0f},
        {ForceMode::Impulse, 10.0f, 2.0f, 10.0f / 2.0f},          // F / dt: an impulse of F
        {ForceMode::VelocityChange, 3.0f, 2.0f, 3.0f},            // F * m / dt: dv = F whatever the mass
        {ForceMode::Acceleration, 50.0f, 4.0f, 50.0f * 0.02f},    // F * m: a = F whatever the mass
    };
    for (const Case& c : cases)
        EXPECT_NEAR(VelocityAfterOneStep(c.mode, c.force, c.mass), c.expected, 1e-4f) << static_cast<int>(c.mode);
}

TEST(Physics2DExtensions, UnknownModesDoNothingAndANullBodyIsAnError) {
    for (int mode : {3, 4, 6, -1})
        EXPECT_EQ(VelocityAfterOneStep(static_cast<ForceMode>(mode), 10.0f, 1.0f), 0.0f) << mode;
    EXPECT_NO_THROW(Physics2DExtensions::AddForce(nullptr, {1.0f, 0.0f}, static_cast<ForceMode>(3)));
    EXPECT_THROW(Physics2DExtensions::AddForce(nullptr, {1.0f, 0.0f}, ForceMode::Force), std::invalid_argument);
}
