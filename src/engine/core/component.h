#pragma once
// Component: the base of everything attached to a GameObject, with the engine's callbacks.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Transform;
class Engine;
class Collider2D;   // defined by the physics layer
class Collision2D;  // defined by the physics layer

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return m_gameObject; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    // The enabled flag of this behaviour. Disabled components get no FixedUpdate/Update/LateUpdate
    // and no Start; their routines keep running (only object deactivation stops those).
    bool enabled() const { return m_enabled; }
    void SetEnabled(bool value);
    // Enabled, awake and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const { return m_activeAndEnabled; }
    // Awake has run.
    bool awoken() const { return m_awoken; }

    // Lookups forwarded to the owning object (defined in game_object.h).
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T, class... Args> T* AddComponent(Args&&... args);

    // Routines run on this component: the first step runs inside StartRoutine. They stop when
    // stopped by handle, by StopAllRoutines, or when the object is deactivated or destroyed.
    // Starting on an object that is inactive in the hierarchy does nothing and returns an empty handle.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Engine callbacks. Awake runs when the component is created (during AddComponent, or once
    // the object first becomes active); OnEnable/OnDisable when it becomes active-and-enabled or
    // stops being so; Start before its first FixedUpdate/Update; OnDestroy when it is destroyed
    // (only for components that were awake).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    // Physics notices, sent by the physics layer through GameObject::Send*. They reach every awake
    // component of an active object, enabled or not.
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    // The object's layer changed (GameObject::SetLayer); colliders follow it.
    virtual void OnLayerChanged() {}

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Engine;
    friend class RoutineScheduler;

    enum Phase : int { kFixed = 0, kUpdate = 1, kLate = 2, kPhaseCount = 3 };

    // This component is being destroyed, or its object is inactive or being destroyed: its
    // routines are being stopped and none of them may take another step.
    bool RoutinesHalted() const;

    GameObject* m_gameObject = nullptr;
    std::uint32_t m_phaseMask = 0;          // which of FixedUpdate/Update/LateUpdate it overrides
    int m_phaseIndex[kPhaseCount] = {-1, -1, -1};
    int m_routineCount = 0;                 // live routines owned by this component
    int m_startIndex = -1;                  // place in the engine's start queue
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_activeAndEnabled = false;
    bool m_started = false;
    bool m_startQueued = false;
    bool m_deferAwake = false;              // created inside an instantiation batch
    bool m_destroyQueued = false;
    bool m_destroying = false;
    bool m_isTransform = false;
};

// Unity-style aliases for readers of game code: every component can carry behaviour.
using Behaviour = Component;
using MonoBehaviour = Component;

}  // namespace engine
