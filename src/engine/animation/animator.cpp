#include "engine/animation/animator.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Animator);

}  // namespace engine
