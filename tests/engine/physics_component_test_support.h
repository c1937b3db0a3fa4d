// A small world of physics components for the component tests: an engine at 60 frames and 60
// physics steps per second, object builders, and a component that records what it hears.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/layer_names.h"
#include "engine/core/time.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_components.h"

namespace physics_component_test {

using namespace engine;

// Records every physics notice its object hears, as "kind:otherObjectName".
class Listener : public Component {
public:
    std::vector<std::string> heard;
    std::vector<Vector2> normals;
    std::vector<int> otherLayers;
    std::function<void(const Collision2D&)> onCollisionEnter;
    std::function<void(Collider2D&)> onTriggerEnter;

    void OnCollisionEnter2D(const Collision2D& c) override {
        heard.push_back("enter:" + (c.gameObject() ? c.gameObject()->name() : std::string("?")));
        for (const ContactPoint2D& p : c.contacts()) normals.push_back(p.normal());
        if (c.gameObject()) otherLayers.push_back(c.gameObject()->layer());
        if (onCollisionEnter) onCollisionEnter(c);
    }
    void OnCollisionExit2D(const Collision2D& c) override {
        heard.push_back("exit:" + (c.gameObject() ? c.gameObject()->name() : std::string("?")));
    }
    void OnTriggerEnter2D(Collider2D& other) override {
        heard.push_back("trigger-enter:" + other.gameObject()->name());
        if (onTriggerEnter) onTriggerEnter(other);
    }
    void OnTriggerExit2D(Collider2D& other) override { heard.push_back("trigger-exit:" + other.gameObject()->name()); }

    int Count(const std::string& what) const {
        int n = 0;
        for (const auto& h : heard) n += h == what;
        return n;
    }
};

class PhysicsComponentTest : public ::testing::Test {
protected:
    PhysicsComponentTest() { Time::SetFixedDeltaTime(1.0f / 60.0f); }
    ~PhysicsComponentTest() override { engine.Reset(); }

    static int Layer(const char* name) { return LayerNames::NameToLayer(name); }

    // A static box: a collider without a body.
    GameObject* Ground(const std::string& name, Vector2 center, Vector2 size, int layer = 0) {
        GameObject* g = GameObject::Create(name);
        g->SetLayer(layer);
        g->transform()->SetPosition({center.x, center.y, 0.0f});
        g->AddComponent<BoxCollider2D>()->SetSize(size);
        return g;
    }
    // A body with a box collider and a listener.
    GameObject* Box(const std::string& name, Vector2 center, RigidbodyType2D type = RigidbodyType2D::Dynamic,
                    Vector2 size = {1.0f, 1.0f}, int layer = 0) {
        GameObject* g = GameObject::Create(name);
        g->SetLayer(layer);
        g->transform()->SetPosition({center.x, center.y, 0.0f});
        g->AddComponent<Rigidbody2D>()->SetBodyType(type);
        g->AddComponent<BoxCollider2D>()->SetSize(size);
        g->AddComponent<Listener>();
        return g;
    }

    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
};

}  // namespace physics_component_test
