#pragma once
// GameObject: a named scene object with a Transform, an active flag, a layer, a tag and components.
// Also the engine's free functions for destruction and object searches.

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"

namespace engine {

struct SceneData;

namespace detail {
// A component overrides a per-frame callback when &T::X no longer names Component's member.
// When the override is not accessible from here the component is assumed to override it.
template <class T>
constexpr bool kOverridesFixedUpdate =
    !requires { requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>; };
template <class T>
constexpr bool kOverridesUpdate =
    !requires { requires std::is_same_v<decltype(&T::Update), void (Component::*)()>; };
template <class T>
constexpr bool kOverridesLateUpdate =
    !requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>; };
template <class T>
constexpr std::uint32_t PhaseMask() {
    return (kOverridesFixedUpdate<T> ? 1u : 0u) | (kOverridesUpdate<T> ? 2u : 0u) | (kOverridesLateUpdate<T> ? 4u : 0u);
}
}  // namespace detail

class GameObject final : public Object {
public:
    // Creates an active object at the root of the active scene (or of the scene being built).
    static GameObject* Create(const std::string& name = "GameObject");
    // Creates it under a parent (local position zero), in the parent's scene.
    static GameObject* Create(const std::string& name, Transform* parent);
    ~GameObject() override;

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(const std::string& t) const { return m_tag == t; }
    int layer() const { return m_layer; }
    void SetLayer(int layer);  // 0..31, else std::out_of_range

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool value);

    Transform* transform() const { return m_transform; }
    Scene scene() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        static_assert(!std::is_same_v<T, Transform>, "every object already has its Transform");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        static_cast<Component*>(raw)->m_phaseMask = detail::PhaseMask<T>();
        Attach(std::move(owned));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Searches this object, then its descendants depth-first in sibling order. Inactive objects
    // are skipped unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : m_transform->m_children)
            if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // Searches this object, then its ancestors.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* g = this; g; g = g->m_transform->m_parent ? g->m_transform->m_parent->gameObject() : nullptr) {
            if (!includeInactive && !g->m_activeInHierarchy) continue;
            if (T* t = g->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    int componentCount() const { return static_cast<int>(m_components.size()); }
    Component* GetComponentAt(int index) const {
        return index >= 0 && index < componentCount() ? m_components[index].get() : nullptr;
    }

    // Physics notices, delivered to every awake component of this object while it is active.
    void SendCollisionEnter(const Collision2D& collision);
    void SendCollisionExit(const Collision2D& collision);
    void SendTriggerEnter(Collider2D& other);
    void SendTriggerExit(Collider2D& other);

private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    friend class TemplateBuilder;
    GameObject(std::string name, SceneData* scene);
    void Attach(std::unique_ptr<Component> component);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !m_activeInHierarchy) return;
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* child : m_transform->m_children) child->gameObject()->CollectInChildren<T>(out, includeInactive);
    }

    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_destroyQueued = false;
    bool m_destroying = false;
    Transform* m_transform = nullptr;
    SceneData* m_scene = nullptr;
    std::vector<std::unique_ptr<Component>> m_components;  // [0] is the Transform
};

// Queues destruction of an object (with its children) or a component for the end of the frame,
// or for the first end of frame after `delaySeconds` of scaled time. Null is ignored.
void Destroy(GameObject* object, float delaySeconds = 0.0f);
void Destroy(Component* component, float delaySeconds = 0.0f);
// Destroys at once (OnDisable, OnDestroy, freed). For tests and tools.
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);

namespace detail {
std::vector<GameObject*> AllRootObjects();  // every loaded scene's roots, persistent scene last
template <class T>
void CollectOfType(GameObject* g, std::vector<T*>& out, bool includeInactive, bool firstOnly) {
    if (!includeInactive && !g->activeInHierarchy()) return;
    for (int i = 0; i < g->componentCount(); ++i) {
        if (auto* t = dynamic_cast<T*>(g->GetComponentAt(i)); t && t->alive()) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    Transform* tr = g->transform();
    for (int i = 0; i < tr->childCount(); ++i) {
        CollectOfType<T>(tr->GetChild(i)->gameObject(), out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}
}  // namespace detail

// Components of type T in every loaded scene (the persistent one included), scene by scene in
// hierarchy order. Objects inactive in the hierarchy are skipped unless includeInactive.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (GameObject* root : detail::AllRootObjects()) detail::CollectOfType<T>(root, out, includeInactive, false);
    return out;
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (GameObject* root : detail::AllRootObjects()) {
        detail::CollectOfType<T>(root, out, includeInactive, true);
        if (!out.empty()) return out.front();
    }
    return nullptr;
}

// Component's forwarding lookups.
template <class T> T* Component::GetComponent() const { return m_gameObject->GetComponent<T>(); }
template <class T> std::vector<T*> Component::GetComponents() const { return m_gameObject->GetComponents<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inc) const { return m_gameObject->GetComponentInChildren<T>(inc); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
    return m_gameObject->GetComponentsInChildren<T>(inc);
}
template <class T> T* Component::GetComponentInParent(bool inc) const { return m_gameObject->GetComponentInParent<T>(inc); }
template <class T, class... Args> T* Component::AddComponent(Args&&... args) {
    return m_gameObject->AddComponent<T>(std::forward<Args>(args)...);
}

}  // namespace engine
