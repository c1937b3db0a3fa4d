#pragma once
// Base of the game's single-instance scene components (the application root, scene loader,
// sound player, camera manager, presenters...).
//
// Instance() returns the live component of the slot, else the first live one found among the
// loaded scenes, else a new object named after the type carrying a new component. Awake (the
// creation callback) claims the slot; a duplicate destroys its own object; the first keeps its
// top-most object alive across scene loads, then OnAwake runs. OnDestroy clears the slot;
// overrides call the base first. Presenters replace Awake.

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/type_name.h"

template <class T>
class SingletonBehaviour : public engine::Component {
public:
    static T* Instance() {
        if (T* live = s_Instance.get()) return live;
        if (T* found = engine::FindObjectOfType<T>()) {
            s_Instance = found;
            return found;
        }
        engine::GameObject* object = engine::GameObject::Create(engine::SimpleTypeName<T>());
        T* added = object->AddComponent<T>();
        s_Instance = added;
        return added;
    }

    // Whether a live component holds the slot; never creates or searches.
    static bool ExistInstance() { return static_cast<bool>(s_Instance); }

    // Claims the slot for this component; false when another live component holds it.
    bool InitInstance() {
        T* self = static_cast<T*>(this);
        if (T* live = s_Instance.get()) return live == self;
        s_Instance = self;
        return true;
    }

    void Awake() override {
        if (!InitInstance()) {
            engine::Destroy(gameObject());
            return;
        }
        engine::DontDestroyOnLoad(transform()->root()->gameObject());
        OnAwake();
    }

    void OnDestroy() override {
        if (s_Instance.get() == static_cast<T*>(this)) s_Instance.reset();
    }

protected:
    virtual void OnAwake() {}

private:
    static inline engine::Handle<T> s_Instance;
};
