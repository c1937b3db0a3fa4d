/*
 * Numbers objects from 1 upward and marks their life token dead on destruction.
 */
#include "engine/core/object.h"

namespace engine {
namespace {
std::int64_t g_nextInstanceId = 1;
}

Object::Object() : m_life(std::make_shared<LifeToken>()), m_instanceId(g_nextInstanceId++) {}

Object::~Object() { m_life->alive = false; }

}  // namespace engine
