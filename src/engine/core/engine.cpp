/*
 * Drives one game through its frames and keeps its objects, scenes and callbacks consistent while
 * game code changes them in mid-pass. Attached components enter per-phase lists and a start queue;
 * RefreshComponent turns activity changes into Awake, OnEnable and OnDisable, and the frame passes
 * then call whatever is started and active. Destruction nulls list slots instead of erasing them,
 * so index loops under way stay valid, and compaction waits until no pass is running. Destroy
 * requests and scene loads or unloads are queued and carried out at the end of the frame. Handles
 * stand in for raw pointers wherever a callback may free the target.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/template.h"

namespace engine {
namespace {

// Never destroyed, so engines that outlive static destruction still find it.
std::vector<Engine*>& LiveEngines() {
    static auto* engines = new std::vector<Engine*>();
    return *engines;
}
Engine* g_defaultEngine = nullptr;
std::uint64_t g_nextEngineId = 1;

constexpr double kFixedEpsilon = 1e-6;

}  // namespace

// A null clock selects SteadyClock. The engine goes to the back of the live list, which makes it
// the one Current() returns.
Engine::Engine(std::unique_ptr<Clock> clock)
    : m_id(g_nextEngineId++), m_clock(clock ? std::move(clock) : std::make_unique<SteadyClock>()) {
    m_routines = std::make_unique<RoutineScheduler>(*this);
    LiveEngines().push_back(this);
    // Both marks start equal, so the first frame's delta counts from construction.
    m_time.startClock = m_time.lastClock = m_clock->Now();
    BuildDefaultScene();
}

Engine::~Engine() {
    // Runs while this engine is still in the live list, so Current() can still return it to
    // OnDisable and OnDestroy callbacks.
    TearDown();
    m_services.clear();  // after the objects, which may still reach their services while going
    auto& live = LiveEngines();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

Engine& Engine::Current() {
    auto& live = LiveEngines();
    // The constructor adds the new engine to the same list, so back() below is valid in either
    // case.
    if (live.empty()) g_defaultEngine = new Engine();  // the process-wide default engine; never released
    return *live.back();
}

void Engine::SetClock(std::unique_ptr<Clock> clock) {
    m_clock = clock ? std::move(clock) : std::make_unique<SteadyClock>();
    double now = m_clock->Now();
    // Keeps the elapsed real time across the change. With start 10, last 25 and a new clock
    // reading 100, start becomes 85 and last 100: still 15 seconds elapsed, and the next frame
    // sees no jump.
    m_time.startClock = now - (m_time.lastClock - m_time.startClock);
    m_time.lastClock = now;
}

void Engine::BuildDefaultScene() {
    // Takes the lower handle of the two: 1 for "Main" and 2 for the persistent scene on a new
    // engine. Reset does not rewind the counter, so a handle from before it matches no later
    // scene.
    BuildFallbackActiveScene();
    m_persistent = std::make_unique<SceneData>();
    m_persistent->handle = m_nextSceneHandle++;
    m_persistent->name = SceneManager::kPersistentSceneName;
    m_persistent->loaded = true;
    m_persistent->persistent = true;
}

// Objects go first, while scenes, routines and queues still exist for their callbacks; the
// bookkeeping is emptied afterwards.
void Engine::TearDown() {
    m_tearingDown = true;
    // OnDestroy may create new objects, so the roots are gathered again until none are left. The
    // limit of 16 stops callbacks that keep creating objects from looping forever.
    for (int round = 0; round < 16; ++round) {
        std::vector<Handle<GameObject>> roots;
        for (auto& s : m_scenes)
            for (GameObject* g : s->roots) roots.emplace_back(g);
        if (m_persistent)
            for (GameObject* g : m_persistent->roots) roots.emplace_back(g);
        if (roots.empty()) break;
        // A callback can move a later root under the tree being destroyed, and it is then freed
        // along with it. Its handle turns null and the root is skipped.
        for (auto& h : roots)
            if (GameObject* g = h.get()) DestroyObjectNow(g);
    }
    m_routines->Clear();
    m_destroyQueue.clear();
    m_delayedDestroy.clear();
    // Whoever still holds one of these operations sees it end in failure instead of waiting on it
    // forever.
    for (auto& op : m_sceneOps) op.op->Fail("engine reset");
    m_sceneOps.clear();
    m_batchPending.clear();
    m_awakeBatchDepth = 0;
    for (auto& list : m_phase) list.clear();
    for (auto& d : m_phaseDead) d = 0;
    m_startQueue.clear();
    m_startDead = 0;
    m_scenes.clear();
    m_persistent.reset();
    m_activeScene = nullptr;
    m_buildingScene = nullptr;
    m_tearingDown = false;
}

void Engine::Reset() {
    TearDown();
    // The whole state is replaced, so timeScale, fixedDeltaTime and maximumDeltaTime also go back
    // to their TimeState defaults.
    m_time = TimeState{};
    m_time.startClock = m_time.lastClock = m_clock->Now();
    m_input.Clear();
    BuildDefaultScene();
}

// ---------------------------------------------------------------------------------------------
// Frame loop

void Engine::Frame() {
    // Counted before anything else, so the hooks and callbacks of this frame all read the new
    // number.
    ++m_time.frameCount;
    UpdateTime();

    m_hooks.input();
    m_input.BeginFrame();
    m_hooks.pointerEvents();

    StartPass();
    RunFixedSteps();

    // Picks up components created by the fixed steps, which can then receive Update in this same
    // frame.
    StartPass();
    RunPhase(Component::kUpdate);

    m_routines->RunFramePass();
    m_hooks.tweens();
    RunPhase(Component::kLate);
    m_hooks.render();
    m_routines->RunEndOfFramePass();

    // Runs before the scene operations, so objects already queued for destruction are gone when
    // scenes are built or unloaded.
    ProcessDestroyQueue();
    ProcessSceneOps();
    // Moves list entries and rewrites their indices, which must not happen while RunPhase is
    // walking a list.
    CompactLists();
}

void Engine::UpdateTime() {
    // Comes before Now(), so whatever the clock changes here counts towards this frame's delta.
    m_clock->OnFrameBegin();
    double now = m_clock->Now();
    // A clock that steps backwards gives a delta of zero, never a negative one.
    double raw = std::max(0.0, now - m_time.lastClock);
    m_time.lastClock = now;
    m_time.unscaledDeltaTime = static_cast<float>(raw);
    m_time.unscaledTime += raw;
    // The limit applies before scaling and leaves unscaled time alone. With a raw delta of 0.5, a
    // maximum of 0.1 and a timeScale of 2, deltaTime is 0.2 while unscaledDeltaTime stays 0.5.
    double clamped = std::min(raw, static_cast<double>(m_time.maximumDeltaTime));
    double scaled = clamped * m_time.timeScale;
    m_time.deltaTime = static_cast<float>(scaled);
    m_time.time += scaled;
    m_time.fixedAccumulator += scaled;
}

void Engine::RunFixedSteps() {
    // Read once, so a callback that changes fixedDeltaTime affects the next frame, not the
    // remaining steps of this one.
    double step = m_time.fixedDeltaTime;
    // A step of zero or less would keep the loop below from ending. Dropping the accumulated time
    // also prevents a burst of steps once a positive step is set again.
    if (step <= 0.0) {
        m_time.fixedAccumulator = 0.0;
        return;
    }
    // Clears inFixedStep on leaving the scope, even when a callback throws.
    struct FixedFlag {
        TimeState& t;
        explicit FixedFlag(TimeState& s) : t(s) { t.inFixedStep = true; }
        ~FixedFlag() { t.inFixedStep = false; }
    };
    // The remainder carries over to the next frame: 0.05 accumulated at a step of 0.02 runs two
    // steps and leaves 0.01. With a timeScale of zero nothing accumulates, so no steps become due.
    while (m_time.fixedAccumulator >= step - kFixedEpsilon) {
        m_time.fixedAccumulator -= step;
        if (std::abs(m_time.fixedAccumulator) < kFixedEpsilon) m_time.fixedAccumulator = 0.0;
        m_time.fixedTime += step;
        FixedFlag flag(m_time);
        StartPass();
        RunPhase(Component::kFixed);
        m_input.EndFixedStep();
        m_hooks.physicsStep(static_cast<float>(step));
        m_hooks.physicsEvents();
    }
}

// A component whose object (or an ancestor) or itself awaits destruction gets no Start.
bool Engine::QueuedForDestruction(const Component* c) {
    if (c->m_destroyQueued) return true;
    // The walk begins at the component's own object. A delayed Destroy sets no flag until it falls
    // due, so components waiting on one still start.
    for (const Transform* t = c->transform(); t; t = t->parent())
        if (t->gameObject()->m_destroyQueued) return true;
    return false;
}

// Skipped entries that are inactive or queued for destruction stay in the queue and are looked at
// again in the next pass.
void Engine::StartPass() {
    if (m_startQueue.empty()) return;
    // The count is fixed up front, so components queued by a Start call wait for the next pass.
    // Access is by index because push_back may reallocate the vector.
    const std::size_t n = m_startQueue.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = m_startQueue[i];
        if (!c || !c->m_activeAndEnabled || c->m_started || QueuedForDestruction(c)) continue;
        // Set before Start runs, so a component that disables and re-enables itself there is not
        // queued a second time.
        c->m_started = true;
        c->m_startQueued = false;
        c->m_startIndex = -1;
        // Emptied before the call too: if Start leads to the component's release, ReleaseComponent
        // finds m_startQueued false and leaves the queue alone.
        m_startQueue[i] = nullptr;
        c->Start();
    }
    // Closes the gaps in order. [null, A, null, B] becomes [A, B] with indices 0 and 1; the
    // indices must match because ReleaseComponent uses them to find the slot.
    std::size_t w = 0;
    for (std::size_t i = 0; i < m_startQueue.size(); ++i) {
        Component* c = m_startQueue[i];
        if (!c) continue;
        c->m_startIndex = static_cast<int>(w);
        m_startQueue[w++] = c;
    }
    m_startQueue.resize(w);
    m_startDead = 0;
}

// Null slots belong to components released since the last compaction. The started check keeps a
// component from being updated before its Start, even if it is already enabled.
void Engine::RunPhase(int phase) {
    auto& list = m_phase[phase];
    // Components attached during the pass land beyond n and are not called until a later one.
    const std::size_t n = list.size();
    switch (phase) {
        case Component::kFixed:
            for (std::size_t i = 0; i < n; ++i) {
                Component* c = list[i];
                if (c && c->m_started && c->m_activeAndEnabled) c->FixedUpdate();
            }
            break;
        case Component::kUpdate:
            for (std::size_t i = 0; i < n; ++i) {
                Component* c = list[i];
                if (c && c->m_started && c->m_activeAndEnabled) c->Update();
            }
            break;
        default:
            for (std::size_t i = 0; i < n; ++i) {
                Component* c = list[i];
                if (c && c->m_started && c->m_activeAndEnabled) c->LateUpdate();
            }
            break;
    }
}

void Engine::CompactLists() {
    for (int p = 0; p < Component::kPhaseCount; ++p) {
        auto& list = m_phase[p];
        // A list without null slots has nothing to close up, so its indices are already right.
        if (m_phaseDead[p] == 0) continue;
        std::size_t w = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            Component* c = list[i];
            if (!c) continue;
            // Kept equal to the slot number, since ReleaseComponent clears the slot this index
            // names. The order of the survivors does not change.
            c->m_phaseIndex[p] = static_cast<int>(w);
            list[w++] = c;
        }
        list.resize(w);
        m_phaseDead[p] = 0;
    }
}

// ---------------------------------------------------------------------------------------------
// Component and object life

void Engine::OnComponentAttached(Component* c) {
    // Registration happens even for inactive or disabled components; RunPhase filters them on each
    // call. A mask of binary 101 enters lists 0 and 2.
    for (int p = 0; p < Component::kPhaseCount; ++p) {
        if (c->m_phaseMask & (1u << p)) {
            c->m_phaseIndex[p] = static_cast<int>(m_phase[p].size());
            m_phase[p].push_back(c);
        }
    }
    if (m_awakeBatchDepth > 0) {
        c->m_deferAwake = true;
        // Held by handle because the component may be destroyed before the batch closes.
        m_batchPending.emplace_back(c);
        return;
    }
    RefreshComponent(c);
}

void Engine::EndAwakeBatch() {
    if (m_awakeBatchDepth <= 0) return;
    // Nested batches only count down; the outermost one does the waking.
    if (--m_awakeBatchDepth > 0) return;
    std::vector<Handle<Component>> pending;
    // Taken out first, so a batch opened by one of the Awake calls below collects into an empty
    // list of its own.
    pending.swap(m_batchPending);
    // All flags are cleared before the first Awake. An Awake that activates another object of the
    // batch can then wake its components at once.
    for (auto& h : pending)
        if (Component* c = h.get()) c->m_deferAwake = false;
    for (auto& h : pending)
        if (Component* c = h.get()) RefreshComponent(c);
}

// Compares the wanted state with the current one and makes just the callbacks needed to close the
// difference, so repeated calls without a change do nothing.
void Engine::RefreshComponent(Component* c) {
    if (!c || c->m_isTransform || !c->alive() || c->m_destroying) return;
    GameObject* go = c->m_gameObject;
    if (go->m_destroying) return;
    if (!c->m_awoken) {
        // Awake waits for the object to be active but does not depend on m_enabled: a disabled
        // component on an active object still wakes.
        if (!go->m_activeInHierarchy || c->m_deferAwake) return;
        // Set before the call, so a refresh triggered from inside Awake does not run it again.
        c->m_awoken = true;
        Handle<Component> keep(c);
        c->Awake();
        // Awake may have destroyed the component or its object. The handle is tested first because
        // c and go may no longer be readable.
        if (!keep || c->m_destroying || go->m_destroying) return;
    }
    // Worked out after Awake, which may have changed m_enabled or the object's activity.
    bool want = c->m_enabled && go->m_activeInHierarchy;
    if (want && !c->m_activeAndEnabled) {
        c->m_activeAndEnabled = true;
        // Queued on the first enabling only. Disabling and enabling again before Start keeps the
        // old place, and after Start nothing is queued.
        if (!c->m_started && !c->m_startQueued) {
            c->m_startQueued = true;
            c->m_startIndex = static_cast<int>(m_startQueue.size());
            m_startQueue.push_back(c);
        }
        c->OnEnable();
    } else if (!want && c->m_activeAndEnabled) {
        c->m_activeAndEnabled = false;
        c->OnDisable();
    }
}

// Works in two stages: the activity flags of the whole subtree are updated first, then the
// callbacks run, so they see a consistent tree.
void Engine::RefreshHierarchy(GameObject* root) {
    std::vector<Handle<GameObject>> changed;
    struct Walker {
        std::vector<Handle<GameObject>>& out;
        void Walk(GameObject* g, bool parentActive) {
            bool now = g->m_activeSelf && parentActive;
            // If this object's state is unchanged, so is that of everything below it. Activating a
            // child under an inactive parent stops here with no callbacks.
            if (now == g->m_activeInHierarchy) return;  // descendants depend only on this
            g->m_activeInHierarchy = now;
            out.emplace_back(g);
            for (Transform* child : g->m_transform->m_children) Walk(child->gameObject(), now);
        }
    };
    Transform* parent = root->m_transform->m_parent;
    // A root counts as having an active parent, so its own m_activeSelf decides.
    bool parentActive = parent ? parent->gameObject()->m_activeInHierarchy : true;
    Walker{changed}.Walk(root, parentActive);

    for (auto& h : changed) {
        GameObject* g = h.get();
        if (!g || g->m_destroying) continue;
        // Deactivating the object stops its components' routines before OnDisable is called.
        // RefreshComponent does not stop routines when a component is merely disabled.
        if (!g->m_activeInHierarchy) {
            for (std::size_t i = 0; i < g->m_components.size(); ++i) {
                Component* c = g->m_components[i].get();
                if (c->m_routineCount > 0) m_routines->StopAllOf(c);
            }
        }
        // Callbacks may free the object or add components, so the handle and the size are checked
        // again on every turn.
        for (std::size_t i = 0; h && i < g->m_components.size(); ++i) RefreshComponent(g->m_components[i].get());
    }
}

void Engine::QueueDestroy(Object* target, float delaySeconds) {
    if (!target || !target->alive()) return;
    // Tested before the Component branch below, which would otherwise accept a Transform.
    if (auto* t = dynamic_cast<Transform*>(target)) {
        std::fprintf(stderr, "[engine] a Transform cannot be destroyed; destroy its object (\"%s\")\n", t->name().c_str());
        return;
    }
    if (delaySeconds > 0.0f) {
        // The deadline is in scaled game time: a delay of 2 requested at time 3 falls due at 5,
        // and does not approach while timeScale is zero.
        m_delayedDestroy.push_back({Handle<Object>(target), m_time.time + delaySeconds});
        return;
    }
    if (auto* g = dynamic_cast<GameObject*>(target)) {
        // A second request for the same target is dropped, so it enters the queue once.
        if (g->m_destroyQueued) return;
        g->m_destroyQueued = true;
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        if (c->m_destroyQueued) return;
        c->m_destroyQueued = true;
    }
    m_destroyQueue.push_back({Handle<Object>(target), 0.0});
}

void Engine::ProcessDestroyQueue() {
    if (!m_delayedDestroy.empty()) {
        std::vector<PendingDestroy> keep;
        for (auto& d : m_delayedDestroy) {
            if (!d.target) continue;
            if (m_time.time + 1e-6 >= d.at) {
                // Goes into m_destroyQueue and leaves the delayed list being walked untouched.
                QueueDestroy(d.target.get(), 0.0f);
            } else {
                keep.push_back(std::move(d));
            }
        }
        m_delayedDestroy.swap(keep);
    }
    // Destruction callbacks may queue more targets, which go in the next round. Whatever remains
    // after 64 rounds stays queued for the next call.
    for (int round = 0; round < 64 && !m_destroyQueue.empty(); ++round) {
        std::vector<PendingDestroy> batch;
        batch.swap(m_destroyQueue);
        for (auto& d : batch) {
            Object* o = d.target.get();
            // The target may have gone earlier in the batch, such as a child whose parent was
            // queued before it.
            if (!o) continue;
            if (auto* g = dynamic_cast<GameObject*>(o)) {
                DestroyObjectNow(g);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                DestroyComponentNow(c);
            }
        }
        if (m_destroyQueue.empty()) {
            batch.clear();
            m_destroyQueue.swap(batch);  // keep the capacity
        }
    }
}

namespace {
// Marks that destruction callbacks are running and restores the depth even if one throws. While it
// is above zero, the two Destroy...Now methods queue their target instead.
struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
};
}  // namespace

// Runs in strict stages over the whole tree: mark, stop routines, OnDisable, OnDestroy, detach,
// free. No memory is released until every callback has returned, so callbacks can still reach
// other objects of the tree.
void Engine::DestroyObjectNow(GameObject* g) {
    if (!g || !g->alive() || g->m_destroying) return;
    if (m_destroyDepth > 0) {
        // Called from a destruction callback: finish the destruction under way first.
        QueueDestroy(g, 0.0f);
        return;
    }
    DepthGuard depth(m_destroyDepth);
    std::vector<GameObject*> nodes;
    struct Collector {
        std::vector<GameObject*>& out;
        void Walk(GameObject* x) {
            // RefreshComponent ignores marked objects, so nothing in the tree can be woken or
            // enabled again by the callbacks.
            x->m_destroying = true;
            out.push_back(x);
            for (Transform* child : x->m_transform->m_children) Walk(child->gameObject());
        }
    };
    Collector{nodes}.Walk(g);

    for (GameObject* n : nodes)
        for (std::size_t i = 0; i < n->m_components.size(); ++i) {
            Component* c = n->m_components[i].get();
            c->m_destroying = true;
            if (c->m_routineCount > 0) m_routines->StopAllOf(c);
        }
    for (GameObject* n : nodes)
        for (std::size_t i = 0; i < n->m_components.size(); ++i) {
            Component* c = n->m_components[i].get();
            if (c->m_activeAndEnabled) {
                // Cleared before the call, as in RefreshComponent, so OnDisable is not delivered
                // twice.
                c->m_activeAndEnabled = false;
                c->OnDisable();
            }
        }
    for (GameObject* n : nodes)
        for (std::size_t i = 0; i < n->m_components.size(); ++i) {
            Component* c = n->m_components[i].get();
            // A component that never had Awake gets no OnDestroy either.
            if (c->m_awoken && !c->m_isTransform) c->OnDestroy();
        }

    // The top object alone is unlinked, from its parent or from the scene's roots; the links below
    // it vanish with the objects.
    Transform* t = g->m_transform;
    if (t->m_parent) {
        auto& list = t->m_parent->m_children;
        list.erase(std::remove(list.begin(), list.end(), t), list.end());
        t->m_parent = nullptr;
    } else if (g->m_scene) {
        auto& roots = g->m_scene->roots;
        roots.erase(std::remove(roots.begin(), roots.end(), g), roots.end());
    }
    FreeTree(g);
}

// Frees children before their parent. It makes no callbacks, so DestroyObjectNow must have
// finished those first.
void Engine::FreeTree(GameObject* g) {
    std::vector<Transform*> children = g->m_transform->m_children;
    for (Transform* child : children) FreeTree(child->gameObject());
    auto& comps = g->m_components;
    // Components go from the last to the first. Slot 0 stays until the object itself is deleted,
    // so the list must hold at least one component.
    while (comps.size() > 1) {
        ReleaseComponent(comps.back().get());
        comps.pop_back();
    }
    ReleaseComponent(comps.front().get());
    delete g;
}

// Removes the raw pointers the engine holds to a component, and so must run before its memory is
// freed.
void Engine::ReleaseComponent(Component* c) {
    if (c->m_routineCount > 0) m_routines->StopAllOf(c);
    if (c->m_routineCount > 0) m_routines->DetachOwner(c);
    for (int p = 0; p < Component::kPhaseCount; ++p) {
        int idx = c->m_phaseIndex[p];
        // An index of -1 means the component is not in this list. Comparing the slot guards
        // against an index that no longer names this component, for instance after the list was
        // cleared.
        if (idx >= 0 && idx < static_cast<int>(m_phase[p].size()) && m_phase[p][idx] == c) {
            // Nulled rather than erased, because a pass may be walking this list by index. The
            // count tells CompactLists there is a gap to close.
            m_phase[p][idx] = nullptr;
            ++m_phaseDead[p];
        }
        c->m_phaseIndex[p] = -1;
    }
    if (c->m_startQueued) {
        int idx = c->m_startIndex;
        if (idx >= 0 && idx < static_cast<int>(m_startQueue.size()) && m_startQueue[idx] == c) {
            m_startQueue[idx] = nullptr;
            ++m_startDead;
        }
        c->m_startQueued = false;
    }
}

void Engine::DestroyComponentNow(Component* c) {
    if (!c || !c->alive() || c->m_destroying) return;
    if (c->m_isTransform) {
        std::fprintf(stderr, "[engine] a Transform cannot be destroyed; destroy its object\n");
        return;
    }
    GameObject* g = c->m_gameObject;
    // The object's own destruction already covers this component.
    if (g->m_destroying) return;
    if (m_destroyDepth > 0) {
        QueueDestroy(c, 0.0f);
        return;
    }
    DepthGuard depth(m_destroyDepth);
    c->m_destroying = true;
    Handle<Component> keep(c);
    if (c->m_routineCount > 0) m_routines->StopAllOf(c);
    if (c->m_activeAndEnabled) {
        c->m_activeAndEnabled = false;
        c->OnDisable();
    }
    if (c->m_awoken) c->OnDestroy();
    // The callbacks above may have freed the component, in which case there is nothing left to
    // release.
    if (!keep) return;
    ReleaseComponent(c);
    auto& comps = g->m_components;
    for (auto it = comps.begin(); it != comps.end(); ++it)
        if (it->get() == c) {
            comps.erase(it);
            break;
        }
}

template <class F>
void Engine::ForEachAwakeComponent(F&& fn) {
    // Targets are collected before any call, so callbacks may create or destroy objects freely.
    // Components added meanwhile miss this notice.
    std::vector<Handle<Component>> targets;
    for (GameObject* root : AllRoots()) {
        struct Walker {
            std::vector<Handle<Component>>& out;
            void Walk(GameObject* g) {
                if (!g->activeInHierarchy()) return;
                // Starts past slot 0. Disabled components are included, since being awake is what
                // counts here.
                for (int i = 1; i < g->componentCount(); ++i) {
                    Component* c = g->GetComponentAt(i);
                    if (c->awoken()) out.emplace_back(c);
                }
                for (int i = 0; i < g->transform()->childCount(); ++i) Walk(g->transform()->GetChild(i)->gameObject());
            }
        };
        Walker{targets}.Walk(root);
    }
    for (auto& h : targets)
        if (Component* c = h.get(); c && c->gameObject()->activeInHierarchy()) fn(*c);
}

void Engine::SendApplicationPause(bool paused) {
    ForEachAwakeComponent([&](Component& c) { c.OnApplicationPause(paused); });
}
void Engine::SendApplicationFocus(bool focused) {
    ForEachAwakeComponent([&](Component& c) { c.OnApplicationFocus(focused); });
}
void Engine::SendApplicationQuit() {
    ForEachAwakeComponent([&](Component& c) { c.OnApplicationQuit(); });
}

// ---------------------------------------------------------------------------------------------
// Scenes

SceneData* Engine::FindScene(int handle) {
    // Handles are given out from 1 upwards, so 0 can stand for no scene.
    if (handle == 0) return nullptr;
    if (m_persistent && m_persistent->handle == handle) return m_persistent.get();
    for (auto& s : m_scenes)
        if (s->handle == handle) return s.get();
    return nullptr;
}

SceneData* Engine::FindSceneByName(const std::string& name) {
    // Also finds scenes still waiting to load, but not the persistent one. If a name was loaded
    // twice, the earlier entry wins.
    for (auto& s : m_scenes)
        if (s->name == name) return s.get();
    return nullptr;
}

std::vector<GameObject*> Engine::AllRoots() const {
    std::vector<GameObject*> out;
    // Unloaded scenes are left out, except the one under construction, whose objects can thus be
    // found during its own build.
    for (const auto& s : m_scenes)
        if (s->loaded || s.get() == m_buildingScene) out.insert(out.end(), s->roots.begin(), s->roots.end());
    if (m_persistent) out.insert(out.end(), m_persistent->roots.begin(), m_persistent->roots.end());
    return out;
}

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
    // A name has at most one builder; registering it again replaces the old one for later loads.
    for (auto& b : m_builders)
        if (b.first == name) {
            b.second = std::move(builder);
            return;
        }
    m_builders.emplace_back(name, std::move(builder));
}

bool Engine::HasSceneBuilder(const std::string& name) const {
    for (const auto& b : m_builders)
        if (b.first == name) return true;
    return false;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    if (name.empty() || name == SceneManager::kPersistentSceneName) {
        op->Fail("scene \"" + name + "\" does not exist");
        return op;
    }
    if (!HasSceneBuilder(name) && !SceneFileExists(name)) {
        op->Fail("scene \"" + name + "\" does not exist");
        return op;
    }
    // The entry exists from now on but stays unloaded until ProcessSceneOps builds it. Loading a
    // name again makes a second scene with its own handle.
    auto data = std::make_unique<SceneData>();
    data->handle = m_nextSceneHandle++;
    data->name = name;
    op->m_sceneHandle = data->handle;
    m_sceneOps.push_back({true, data->handle, op});
    m_scenes.push_back(std::move(data));
    return op;
}

std::shared_ptr<AsyncOperation> Engine::UnloadSceneAsync(SceneData* scene) {
    auto op = std::make_shared<AsyncOperation>();
    if (!scene) {
        op->Fail("no such scene");
        return op;
    }
    if (scene->persistent) {
        op->Fail("the persistent scene cannot be unloaded");
        return op;
    }
    if (!scene->loaded || scene->unloadQueued) {
        op->Fail("scene \"" + scene->name + "\" is not loaded");
        return op;
    }
    // At least one loaded scene must remain. With A and B loaded, unloading A is accepted, but B
    // then fails because A is already queued. A scene still waiting to load does not count.
    int others = 0;
    for (auto& s : m_scenes)
        if (s.get() != scene && s->loaded && !s->unloadQueued) ++others;
    if (others == 0) {
        op->Fail("scene \"" + scene->name + "\" is the only loaded scene");
        return op;
    }
    scene->unloadQueued = true;
    op->m_sceneHandle = scene->handle;
    m_sceneOps.push_back({false, scene->handle, op});
    return op;
}

bool Engine::SetActiveScene(SceneData* scene) {
    if (!scene || !scene->loaded || scene->persistent || scene->unloadQueued) return false;
    m_activeScene = scene;
    return true;
}

// Changes just the m_scene pointers of the subtree. The roots lists are not touched, though
// DestroyObjectNow looks for a root in the list of its m_scene.
void Engine::MoveToScene(GameObject* g, SceneData* scene) {
    g->m_scene = scene;
    for (Transform* child : g->m_transform->m_children) MoveToScene(child->gameObject(), scene);
}

void Engine::ProcessSceneOps() {
    if (m_sceneOps.empty()) return;
    std::vector<SceneOp> ops;
    // Loads and unloads requested by the callbacks below collect in the emptied list and wait for
    // the next frame.
    ops.swap(m_sceneOps);
    for (auto& op : ops) {
        SceneData* s = FindScene(op.handle);
        if (!s) {
            op.op->Fail("scene is gone");
            continue;
        }
        if (op.load) {
            std::string error;
            // Holds back Awake until the whole scene is built, so the order of creation does not
            // leave early objects awake in a half-built scene.
            BeginAwakeBatch();
            m_buildingScene = s;
            try {
                Scene scene(s->handle);
                // A copy of the builder is run, so a builder that registers further scenes cannot
                // disturb the one executing.
                SceneBuilder builder;
                for (auto& b : m_builders)
                    if (b.first == s->name) builder = b.second;
                if (builder) {
                    builder(scene);
                } else {
                    BuildSceneFromFile(s->name, scene);
                }
            } catch (const std::exception& e) {
                error = e.what();
                // A non-empty string is what marks failure below, so an exception without a
                // message needs a text here.
                if (error.empty()) error = "scene build failed";
            }
            m_buildingScene = nullptr;
            if (!error.empty()) {
                // Drop what was built; nothing of it was awake yet.
                std::vector<GameObject*> roots = s->roots;
                // Walks a copy, since each destruction removes its object from s->roots.
                for (GameObject* g : roots) DestroyObjectNow(g);
                EndAwakeBatch();
                m_scenes.erase(std::remove_if(m_scenes.begin(), m_scenes.end(), [&](auto& p) { return p.get() == s; }),
                               m_scenes.end());
                std::fprintf(stderr, "[engine] scene load failed: %s\n", error.c_str());
                op.op->Fail(error);
                continue;
            }
            // Set before the batch closes, so Awake already sees the scene as loaded.
            // m_buildingScene is null by then, and objects created in Awake go to the active
            // scene.
            s->loaded = true;
            EndAwakeBatch();
            op.op->Complete();
        } else {
            // Repeated because OnDestroy may create new objects in the scene being unloaded.
            for (int round = 0; round < 16 && !s->roots.empty(); ++round) {
                std::vector<GameObject*> roots = s->roots;
                for (GameObject* g : roots) DestroyObjectNow(g);
            }
            if (m_activeScene == s) {
                // m_activeScene is a raw pointer into m_scenes and must be moved off this scene
                // before the entry is erased.
                m_activeScene = nullptr;
                for (auto& other : m_scenes)
                    if (other.get() != s && other->loaded) {
                        m_activeScene = other.get();
                        break;
                    }
            }
            m_scenes.erase(std::remove_if(m_scenes.begin(), m_scenes.end(), [&](auto& p) { return p.get() == s; }),
                           m_scenes.end());
            if (!m_activeScene) BuildFallbackActiveScene();
            op.op->Complete();
        }
    }
    // Objects that destroyed themselves while the new scenes woke up (duplicate singletons)
    // go now, before they see a frame.
    if (!m_destroyQueue.empty()) ProcessDestroyQueue();
}

SceneData* Engine::creationScene() {
    // While a scene is being built its objects go there, whichever scene is active. The fallback
    // below means the result is never null.
    if (m_buildingScene) return m_buildingScene;
    if (!m_activeScene) BuildFallbackActiveScene();
    return m_activeScene;
}

void Engine::BuildFallbackActiveScene() {
    auto main = std::make_unique<SceneData>();
    main->handle = m_nextSceneHandle++;
    main->name = "Main";
    main->loaded = true;
    // The pointer is taken before ownership moves into m_scenes, and stays valid when that vector
    // grows because the scene itself does not move.
    m_activeScene = main.get();
    m_scenes.push_back(std::move(main));
}

}  // namespace engine
