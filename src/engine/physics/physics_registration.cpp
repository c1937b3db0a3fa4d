// Registers the physics components by name for templates. Nothing calls into this file: the
// programs link the engine library whole so that it is kept.
#include "engine/core/component_registry.h"
#include "engine/physics/physics_components.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Rigidbody2D);
ENGINE_REGISTER_COMPONENT(BoxCollider2D);
ENGINE_REGISTER_COMPONENT(CircleCollider2D);
ENGINE_REGISTER_COMPONENT(CapsuleCollider2D);
ENGINE_REGISTER_COMPONENT(PolygonCollider2D);
ENGINE_REGISTER_COMPONENT(EdgeCollider2D);
ENGINE_REGISTER_COMPONENT(HingeJoint2D);

}  // namespace engine
