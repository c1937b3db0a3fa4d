#pragma once
// Animator: runs an animator controller on its object. It keeps the controller's parameter
// values, plays one state at a time, takes the first transition whose conditions hold, and
// writes the current state's clip to its targets every frame. Registered in templates as
// "Animator" with the fields "controller" (resource path, e.g. "Animations/chest_counter"),
// "speed" and "updateMode" (0 scaled time, 1 unscaled time).
//
// Each frame, after every Update and the routines (in the frame's tweens stage, before
// LateUpdate and drawing), every enabled animator on an active object:
//   1. advances its state's time by the frame's delta (scaled, or unscaled in UnscaledTime mode)
//      x the animator's speed x the state's speed;
//   2. takes at most one transition: transitions from any state first, then the state's own,
//      each in file order; a transition is taken when all its conditions hold and, when it has
//      an exit time, the state's normalised time has reached it. The triggers its conditions
//      test are cleared; a trigger that no transition takes stays set until one does or it is
//      reset. The new state starts at time 0;
//   3. samples the state's clip (wrapped when looping, clamped otherwise) and writes it.
// A disabled animator, or one whose object is inactive, neither advances nor writes. Its
// state, time and parameters are kept, so reactivating it resumes where it stopped.
// Speed 0 holds the pose; transitions are still taken (at time 0 of the new state).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"

namespace engine {

class AnimationSystem;

// The state an animator is playing.
struct AnimatorStateInfo {
    int shortNameHash = 0;     // AnimatorHash of the state's name (0 without a controller)
    float normalizedTime = 0;  // elapsed / length; keeps growing past 1 (loops count in the whole part)
    float length = 0;          // seconds of the state's clip
    float speed = 1;           // the state's own speed
    bool loop = false;
    bool IsName(std::string_view name) const { return AnimatorHash(name) == shortNameHash; }
};

class Animator : public Component {
public:
    enum class UpdateMode { Normal = 0, UnscaledTime = 1 };

    // Resource path of the controller, loaded when the animator wakes; empty for none.
    std::string m_controller;
    float m_speed = 1.0f;
    UpdateMode m_updateMode = UpdateMode::Normal;

    static void DeclareFields(FieldList& f) {
        f.Add("controller", &Animator::m_controller);
        f.Add("speed", &Animator::m_speed);
        f.Add("updateMode", &Animator::m_updateMode);
    }

    // The identifier of a state or parameter name (the same function for both).
    static constexpr int StringToHash(std::string_view name) { return AnimatorHash(name); }

    // Parameters. Unknown identifiers, parameters of another type and calls without a
    // controller are ignored (getters then return false / 0).
    void SetTrigger(int id);
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    // Whether a trigger is set and waiting for a transition.
    bool IsTriggerSet(int id) const;
    void SetBool(int id, bool value);
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    bool GetBool(int id) const;
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    void SetInteger(int id, int value);
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    int GetInteger(int id) const;
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    bool HasParameter(int id) const;

    // Switches to a state at once, at a normalised time (0 = its start); its values are written
    // at the next update. An unknown state changes nothing.
    void Play(int stateNameHash, float normalizedTime = 0.0f);
    void Play(std::string_view stateName, float normalizedTime = 0.0f) { Play(StringToHash(stateName), normalizedTime); }

    // Play speed (0 pauses).
    float speed() const { return m_speed; }
    void SetSpeed(float value) { m_speed = value; }
    UpdateMode updateMode() const { return m_updateMode; }
    void SetUpdateMode(UpdateMode mode) { m_updateMode = mode; }

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex = 0) const;
    bool hasController() const { return m_runtime != nullptr; }

    // The controller run. Setting another one starts its default state with its parameter
    // defaults and points the "controller" field at it (empty for a controller parsed from a
    // text); setting the same one changes nothing; null stops the animator.
    const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const { return m_runtime; }
    void SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller);

    // Finds the curves' target objects again (after children were added, renamed or replaced);
    // the state, its time and the parameters are kept. Targets are otherwise found once, at the
    // first update after a controller is set.
    void Rebind();

    // One update of `deltaTime` seconds (before the speeds): what the frame does for every
    // enabled animator. Tests and tools call it directly.
    using Component::Update;
    void Update(float deltaTime);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;

    struct ParamValue {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct Binding {
        const AnimationCurve* curve = nullptr;
        Handle<Object> target;
        int lastKey = -1;  // stepped curves write only when their key changes
    };

    ParamValue* Param(int id, AnimatorParameterType type);
    const ParamValue* Param(int id, AnimatorParameterType type) const;
    void EnterState(int state, float normalizedTime);
    void Bind();
    const AnimatorTransition* FindTransition() const;
    bool Holds(const AnimatorTransition& t) const;
    void Apply();

    std::shared_ptr<const AnimatorController> m_runtime;
    std::vector<ParamValue> m_params;
    int m_state = -1;
    float m_time = 0;  // seconds into the state (grows past the length)
    bool m_bound = false;
    std::vector<Binding> m_bindings;     // every curve of every state, state by state
    std::vector<int> m_stateBindings;    // first binding of each state, plus the end
    AnimationSystem* m_system = nullptr;
    int m_systemIndex = -1;
};

// Advances the engine's enabled animators once per frame (from the frame's tweens stage). Made
// for an engine when its first animator is enabled.
class AnimationSystem {
public:
    explicit AnimationSystem(Engine& engine);
    ~AnimationSystem();
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    // Every enabled animator, each on its own update mode's delta.
    void Advance();
    int count() const { return m_count; }

private:
    friend class Animator;
    void Add(Animator* animator);
    void Remove(Animator* animator);

    Engine& m_engine;
    int m_hook = 0;
    std::vector<Animator*> m_animators;  // null where one left; compacted after each pass
    int m_count = 0;
};

}  // namespace engine
