#pragma once
// Force modes on a 2D body. Every mode ends as an ordinary continuous force, applied at the
// body's next physics step; the mass and the physics step length are read at the call.
#include "engine/core/vector_math.h"

namespace engine {
class Rigidbody2D;
}

// The three-dimensional engine's force-mode values; 3 and 4 mean nothing here.
enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

class Physics2DExtensions {
public:
    // Force: as given; Impulse: / step; VelocityChange: x mass / step; Acceleration: x mass.
    // Any other mode does nothing and leaves the body alone. A null body with a valid mode
    // throws std::invalid_argument.
    static void AddForce(engine::Rigidbody2D* rigidbody2D, engine::Vector2 force, ForceMode mode);
    static void AddForce(engine::Rigidbody2D* rigidbody2D, float x, float y, ForceMode mode);
};
