/*
 * Builds scene objects, stores their components and passes layer changes and physics notices on to
 * them. An object has its Transform from the constructor on; later components come in through
 * Attach, which also reports them to the engine. Creation, changes of active state and destruction
 * all go through Engine::Current().
 */
#include "engine/core/game_object.h"

#include <stdexcept>

#include "engine/core/engine.h"

namespace engine {

GameObject::GameObject(std::string name, SceneData* scene) : m_name(std::move(name)), m_scene(scene) {
    // The Transform skips Attach, so OnComponentAttached is not called for it here. Pushed first,
    // it takes index 0; m_components owns it and m_transform only points to it.
    auto t = std::make_unique<Transform>();
    t->m_gameObject = this;
    t->m_isTransform = true;
    m_transform = t.get();
    m_components.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name) {
    Engine& engine = Engine::Current();
    SceneData* scene = engine.creationScene();
    auto* go = new GameObject(name, scene);
    scene->roots.push_back(go);
    return go;
}

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    GameObject* go = Create(name);
    // Create has already listed the object as a root, so the parent is set afterwards. A null
    // parent leaves it there.
    if (parent) go->transform()->SetParent(parent, false);
    return go;
}

Scene GameObject::scene() const { return Scene(m_scene ? m_scene->handle : 0); }

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) throw std::out_of_range("layer must be 0..31");
    if (m_layer == layer) return;
    m_layer = layer;
    // The size is read again on each pass, so a component added by a callback is visited too.
    for (std::size_t i = 0; i < m_components.size(); ++i)
        if (m_components[i]->alive()) m_components[i]->OnLayerChanged();
}

void GameObject::SetActive(bool value) {
    if (m_activeSelf == value) return;
    m_activeSelf = value;
    Engine::Current().RefreshHierarchy(this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // The owner is set and the component stored before the engine is told, so the engine finds it
    // in place.
    c->m_gameObject = this;
    m_components.push_back(std::move(component));
    Engine::Current().OnComponentAttached(c);
}

namespace {
template <class F>
void SendToAwake(GameObject& g, F&& fn) {
    if (!g.activeInHierarchy()) return;
    // A callback may destroy the object at once (DestroyImmediate): stop before touching it.
    Handle<GameObject> self(&g);
    // The handle is tested before g is touched, and the count is read afresh since callbacks may
    // add or remove components.
    for (int i = 0; self && i < g.componentCount(); ++i) {
        Component* c = g.GetComponentAt(i);
        if (c && c->alive() && c->awoken() && c->gameObject() == &g) fn(*c);
    }
}
}  // namespace

void GameObject::SendCollisionEnter(const Collision2D& collision) {
    SendToAwake(*this, [&](Component& c) { c.OnCollisionEnter2D(collision); });
}
void GameObject::SendCollisionExit(const Collision2D& collision) {
    SendToAwake(*this, [&](Component& c) { c.OnCollisionExit2D(collision); });
}
void GameObject::SendTriggerEnter(Collider2D& other) {
    SendToAwake(*this, [&](Component& c) { c.OnTriggerEnter2D(other); });
}
void GameObject::SendTriggerExit(Collider2D& other) {
    SendToAwake(*this, [&](Component& c) { c.OnTriggerExit2D(other); });
}

void Destroy(GameObject* object, float delaySeconds) {
    if (object) Engine::Current().QueueDestroy(object, delaySeconds);
}

void Destroy(Component* component, float delaySeconds) {
    if (component) Engine::Current().QueueDestroy(component, delaySeconds);
}

void DestroyImmediate(GameObject* object) {
    if (object && object->alive()) Engine::Current().DestroyObjectNow(object);
}

void DestroyImmediate(Component* component) {
    if (component && component->alive()) Engine::Current().DestroyComponentNow(component);
}

namespace detail {
std::vector<GameObject*> AllRootObjects() { return Engine::Current().AllRoots(); }
}  // namespace detail

}  // namespace engine
