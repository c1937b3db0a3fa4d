#pragma once
// Engine: owns the scenes, objects, routines, time and input of one game, and runs the frame loop.
//
// Every frame, in this order:
//   1. input          hooks().input, then queued touches and text become this frame's input,
//                     then hooks().pointerEvents (the interface reacts to this frame's touches)
//   2. start          Start of components created since the last start pass
//   3. fixed steps    as many as the scaled time allows; each: start pass, FixedUpdate of every
//                     component, hooks().physicsStep(fixedDeltaTime), hooks().physicsEvents
//   4. update         start pass, then Update
//   5. routines       NextFrame / WaitSeconds / WaitRealSeconds resumptions
//   6. tweens         hooks().tweens
//   7. late update    LateUpdate
//   8. render         hooks().render
//   9. end of frame   WaitEndOfFrame resumptions
//  10. destruction    queued (and due delayed) Destroy calls
//  11. scenes         queued scene loads and unloads
// Within a pass components are called in creation order. Components created during a pass are
// not called in that pass; they start in the next start pass.
//
// One Engine is "current" at a time: the most recently constructed one still alive. Static
// facades (Time, Input, SceneManager, GameObject::Create, ...) act on it. When none has been
// constructed, a default one (real clock) is created on first use.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"

namespace engine {

class Component;
class GameObject;

// A list of callbacks at one point of the frame. Add returns an id for Remove.
template <class... Args>
class HookList {
public:
    int Add(std::function<void(Args...)> fn) {
        m_items.emplace_back(++m_nextId, std::move(fn));
        return m_nextId;
    }
    void Remove(int id) {
        for (auto& item : m_items)
            if (item.first == id) item.second = nullptr;
    }
    void Clear() {
        for (auto& item : m_items) item.second = nullptr;
    }
    bool empty() const {
        for (const auto& item : m_items)
            if (item.second) return false;
        return true;
    }
    void operator()(Args... args) {
        for (std::size_t i = 0; i < m_items.size(); ++i)
            if (m_items[i].second) m_items[i].second(args...);
        std::erase_if(m_items, [](const auto& item) { return !item.second; });
    }

private:
    // deque: a callback that adds another callback does not move the one running.
    std::deque<std::pair<int, std::function<void(Args...)>>> m_items;
    int m_nextId = 0;
};

// The points where other engine parts plug into the frame (see the order above).
struct EngineHooks {
    HookList<> input;              // pump the window's events into Input
    HookList<> pointerEvents;      // react to this frame's touches (the interface's event system)
    HookList<float> physicsStep;   // step the physics world by the fixed step
    HookList<> physicsEvents;      // deliver the contacts queued during the step
    HookList<> tweens;             // advance tweens and reactive schedulers
    HookList<> render;             // draw the frame
};

struct SceneData {
    int handle = 0;
    std::string name;
    bool loaded = false;
    bool persistent = false;
    bool unloadQueued = false;
    std::vector<GameObject*> roots;
};

class Engine {
public:
    explicit Engine(std::unique_ptr<Clock> clock = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();

    // Runs one frame (see the order above).
    void Frame();
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // Destroys every object (with their OnDisable/OnDestroy), every routine and scene, and resets
    // time and input. Hooks, registered scene builders and the clock are kept.
    void Reset();

    EngineHooks& hooks() { return m_hooks; }
    TimeState& time() { return m_time; }
    const TimeState& time() const { return m_time; }
    Clock& clock() { return *m_clock; }
    void SetClock(std::unique_ptr<Clock> clock);
    InputState& input() { return m_input; }
    RoutineScheduler& routines() { return *m_routines; }
    std::uint64_t id() const { return m_id; }
    double RealtimeSinceStartup() const { return m_clock->Now() - m_time.startClock; }

    // Per-engine services (the physics world...): made on first request with T(Engine&), kept
    // through Reset, freed after every object when the engine goes.
    template <class T>
    T& Service() {
        auto& slot = m_services[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>(*this);
        return *static_cast<T*>(slot.get());
    }
    template <class T>
    T* FindService() const {
        auto it = m_services.find(std::type_index(typeid(T)));
        return it == m_services.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // Application notices, sent to every awake component of every active object.
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void SendApplicationQuit();

    // While a batch is open, components added do not get Awake/OnEnable until the outermost
    // batch closes (so instantiation can set every field first).
    void BeginAwakeBatch() { ++m_awakeBatchDepth; }
    void EndAwakeBatch();

    // Scenes (used by SceneManager, Scene and the template builder).
    SceneData* FindScene(int handle);
    SceneData* FindSceneByName(const std::string& name);
    SceneData* activeScene() { return m_activeScene; }
    SceneData* persistentScene() { return m_persistent.get(); }
    const std::vector<std::unique_ptr<SceneData>>& scenes() const { return m_scenes; }
    std::vector<GameObject*> AllRoots() const;
    // Scene that new objects go to: the scene being built, else the active scene.
    SceneData* creationScene();
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasSceneBuilder(const std::string& name) const;
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(SceneData* scene);
    bool SetActiveScene(SceneData* scene);
    void MoveToScene(GameObject* root, SceneData* scene);

    // Object life (used by GameObject, Component and the free functions).
    void QueueDestroy(Object* target, float delaySeconds);
    void DestroyObjectNow(GameObject* object);
    void DestroyComponentNow(Component* component);
    void OnComponentAttached(Component* component);
    void RefreshComponent(Component* component);
    void RefreshHierarchy(GameObject* object);

private:
    friend class Component;
    void BuildDefaultScene();
    void BuildFallbackActiveScene();
    void UpdateTime();
    void StartPass();
    static bool QueuedForDestruction(const Component* component);
    void RunPhase(int phase);
    void RunFixedSteps();
    void ProcessDestroyQueue();
    void ProcessSceneOps();
    void CompactLists();
    void FreeTree(GameObject* object);
    void ReleaseComponent(Component* component);
    void TearDown();
    template <class F>
    void ForEachAwakeComponent(F&& fn);

    std::uint64_t m_id;
    Engine* m_previous = nullptr;
    std::unique_ptr<Clock> m_clock;
    TimeState m_time;
    InputState m_input;
    EngineHooks m_hooks;
    std::unique_ptr<RoutineScheduler> m_routines;

    std::vector<Component*> m_phase[3];
    std::size_t m_phaseDead[3] = {0, 0, 0};
    std::vector<Component*> m_startQueue;
    std::size_t m_startDead = 0;
    std::vector<Handle<Component>> m_batchPending;
    int m_awakeBatchDepth = 0;

    struct PendingDestroy {
        Handle<Object> target;
        double at = 0.0;
    };
    std::vector<PendingDestroy> m_destroyQueue;
    std::vector<PendingDestroy> m_delayedDestroy;
    int m_destroyDepth = 0;  // > 0 while destruction callbacks run

    std::vector<std::unique_ptr<SceneData>> m_scenes;
    std::unique_ptr<SceneData> m_persistent;
    SceneData* m_activeScene = nullptr;
    SceneData* m_buildingScene = nullptr;
    int m_nextSceneHandle = 1;
    std::vector<std::pair<std::string, SceneBuilder>> m_builders;
    struct SceneOp {
        bool load = true;
        int handle = 0;
        std::shared_ptr<AsyncOperation> op;
    };
    std::vector<SceneOp> m_sceneOps;
    bool m_tearingDown = false;
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_services;
};

}  // namespace engine
