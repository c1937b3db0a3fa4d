#pragma once
// Keyframed animation clips. A clip is a set of curves over a length in seconds; each curve
// drives one property of the animator's own object or of a descendant named by a path relative
// to it ("" = the animator's object, "Body/Arm" = a grandchild).
//
// Float curves interpolate linearly between keys, or hold each key's value until the next key
// when marked "step". Properties that cannot be blended (the active flag, sprites) always step.
// Before the first key a curve reads its first key, after the last key its last key.
//
// The animated properties are the entries of one table (AnimatedProperty::All, in
// animation_clip.cpp); adding a property is adding an entry there.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class GameObject;
class Object;
class ResourceStore;

// A malformed clip or controller; the message names the resource and the JSON path, e.g.
// "Animations/chest_counter: states[1].clip.curves[0].keys[2]: expected [time, value]".
class AnimationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One animatable property: its name in clip files, what kind of value its keys hold, how its
// target is found on an object, and how a value is written.
struct AnimatedProperty {
    enum class Value {
        Float,   // numbers, linear or step
        Step,    // numbers, always step (1 = on, 0 = off for flags)
        Sprite,  // sprite resource names "<deck>/<name>", always step; "" clears
    };
    const char* name;
    Value value;
    // The object written: a component of the target object, or the object itself; null when the
    // object has nothing this property can drive.
    Object* (*find)(GameObject& target);
    void (*setFloat)(Object& target, float value);
    void (*setSprite)(Object& target, const std::string& sprite);

    bool stepped() const { return value != Value::Float; }
    // Null when no property has this name.
    static const AnimatedProperty* Find(std::string_view name);
    static const std::vector<AnimatedProperty>& All();
};

struct AnimationCurve {
    std::string path;  // "" = the animator's own object
    const AnimatedProperty* property = nullptr;
    bool step = false;                 // hold each key until the next (always true for stepped properties)
    std::vector<float> times;          // seconds, non-decreasing, at least one key
    std::vector<float> values;         // number keys
    std::vector<std::string> sprites;  // sprite keys

    // Index of the key in force at time t: the last key at or before t (0 before the first).
    int KeyAt(float t) const;
    // The number at time t (0 for a sprite curve).
    float Evaluate(float t) const;
};

class AnimationClip {
public:
    std::string name;    // resource path of its file, or "<controller>#<state>" for an inline clip
    float length = 0;    // seconds; 0 is a single pose
    bool loop = false;   // the default for states that play it
    std::vector<AnimationCurve> curves;

    // Clip time for a state's elapsed time: wrapped into [0, length) when looping, clamped to
    // [0, length] otherwise.
    float LocalTime(float elapsed, bool looping) const;

    // Reads a clip from its JSON text; `file` names it in errors.
    static std::shared_ptr<const AnimationClip> Parse(const std::string& file, const std::string& text);
    // Reads the clip at a JSON node; `where` is the prefix of its JSON path in errors ("" at the root).
    static std::shared_ptr<const AnimationClip> FromJson(const nlohmann::json& j, const std::string& file,
                                                         const std::string& where, std::string name);
};

// The clip at a resource path (assets/<path>.json), cached per store and path. Throws
// AnimationError naming the path when it is missing or malformed.
std::shared_ptr<const AnimationClip> LoadAnimationClip(const std::string& path);
std::shared_ptr<const AnimationClip> LoadAnimationClip(const std::string& path, ResourceStore& store);
// Forgets every cached clip; clips already handed out stay valid.
void ClearAnimationClipCache();

}  // namespace engine
