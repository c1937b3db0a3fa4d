#pragma once
// Animator controllers: the shared, immutable state machine an Animator runs. A controller lists
// parameters (triggers, bools, floats, integers with their defaults), states (a name, a clip,
// a play speed, looping) with a default state, and transitions from a state or from any state
// to a state, taken when all their conditions hold and their exit time (if any) has come.
// Controllers are JSON resources (assets/Animations/<name>.json); docs/engine_animation.md
// gives the format.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"

namespace engine {

class ResourceStore;

// The identifier of a state or parameter name: 32-bit FNV-1a of its UTF-8 bytes, as a signed
// int. Stable across runs and builds, so it may be kept in constants.
constexpr int AnimatorHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

enum class AnimatorParameterType { Float = 0, Int = 1, Bool = 2, Trigger = 3 };

struct AnimatorParameter {
    std::string name;
    int nameHash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;  // also a trigger's (always false)
};

struct AnimatorCondition {
    enum class Mode {
        If,        // trigger set / bool true
        IfNot,     // bool false
        Greater,   // float or int above the threshold
        Less,      // below
        Equals,    // float or int equal
        NotEqual,  // float or int different
    };
    int parameter = 0;  // index into the controller's parameters
    Mode mode = Mode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int from = -1;  // state index; -1 = from any state
    int to = 0;     // state index
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 0;        // normalised time of the source state at which it may be taken
    float duration = 0;        // always 0: states switch at once
    bool canTransitionToSelf = false;  // for "any" transitions: may restart the state already playing
};

struct AnimatorState {
    std::string name;
    int nameHash = 0;
    std::shared_ptr<const AnimationClip> clip;  // null: an empty state (length 0, drives nothing)
    float speed = 1;
    bool loop = false;
    std::vector<int> transitions;  // indices into transitions(), in file order

    float length() const { return clip ? clip->length : 0.0f; }
};

class AnimatorController {
public:
    // The controller at a resource path, cached per store and path: loading it again returns the
    // same object. Throws AnimationError naming the path (and the JSON path inside it) when the
    // resource is missing or malformed, or a clip it names is.
    static std::shared_ptr<const AnimatorController> Load(const std::string& path);
    static std::shared_ptr<const AnimatorController> Load(const std::string& path, ResourceStore& store);
    // Reads a controller from its text; clips named by resource path are loaded from `store`
    // (the shared store when null). `path` names it in errors.
    static std::shared_ptr<const AnimatorController> Parse(const std::string& path, const std::string& text,
                                                           ResourceStore* store = nullptr);

    const std::string& path() const { return m_path; }
    // Loaded from the resource store (so `path` can load it again), not parsed from a text.
    bool isResource() const { return m_isResource; }
    const std::vector<AnimatorParameter>& parameters() const { return m_parameters; }
    const std::vector<AnimatorState>& states() const { return m_states; }
    const std::vector<AnimatorTransition>& transitions() const { return m_transitions; }
    // Indices of the transitions from any state, in file order (checked before the state's own).
    const std::vector<int>& anyStateTransitions() const { return m_anyTransitions; }
    int defaultState() const { return m_defaultState; }

    // Index of the state / parameter with this name hash; -1 when there is none.
    int FindState(int nameHash) const;
    int FindParameter(int nameHash) const;

private:
    static std::shared_ptr<AnimatorController> Read(const std::string& path, const std::string& text,
                                                    ResourceStore& store);

    std::string m_path;
    bool m_isResource = false;
    std::vector<AnimatorParameter> m_parameters;
    std::vector<AnimatorState> m_states;
    std::vector<AnimatorTransition> m_transitions;
    std::vector<int> m_anyTransitions;
    int m_defaultState = 0;
};

// Forgets every cached controller and clip (tests, content reloads); objects already handed
// out stay valid.
void ClearAnimationCache();

}  // namespace engine
