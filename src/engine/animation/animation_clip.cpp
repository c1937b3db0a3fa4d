/*
 * Reads keyframed clips from JSON, caches them and computes their values over time.
 * LoadAnimationClip fetches the text, and Parse, FromJson and ReadCurve turn it into curves, each
 * bound to an entry of the property table. For playback, LocalTime maps elapsed time into the
 * clip, Evaluate or KeyAt picks the value, and the entry's find and setter functions reach the
 * object. The cache is one map shared by all callers and has no lock, so loading and clearing
 * belong on one thread.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/animation/animation_json.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/resources/resource_store.h"
#include "engine/scene_render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace engine {

namespace {

// ---- the property table ----
// Writers compare before writing: transform writes wake the physics sync, and most frames of
// most clips hold still on some curve.

Object* FindTransform(GameObject& g) { return g.transform(); }
Object* FindObject(GameObject& g) { return &g; }
template <class T>
Object* FindComponent(GameObject& g) { return g.GetComponent<T>(); }

// The cast is unchecked, here and in the other setters: the object must come from the find
// function of the same table row. Only one axis of the copied vector changes, so curves for x, y
// and z can drive one transform independently.
template <int Axis>
void SetPosition(Object& o, float v) {
    auto& t = static_cast<Transform&>(o);
    Vector3 p = t.localPosition();
    float& c = Axis == 0 ? p.x : Axis == 1 ? p.y : p.z;
    if (c == v) return;
    c = v;
    t.SetLocalPosition(p);
}

template <int Axis>
void SetScale(Object& o, float v) {
    auto& t = static_cast<Transform&>(o);
    Vector3 s = t.localScale();
    float& c = Axis == 0 ? s.x : Axis == 1 ? s.y : s.z;
    if (c == v) return;
    c = v;
    t.SetLocalScale(s);
}

void SetAngleZ(Object& o, float v) {
    auto& t = static_cast<Transform&>(o);
    if (t.localAngle() != v) t.SetLocalAngle(v);
}

// Keys are numbers, so the flag is cut at one half: 0.5 turns the object on, 0.49 turns it off.
void SetActive(Object& o, float v) {
    auto& g = static_cast<GameObject&>(o);
    const bool on = v >= 0.5f;
    if (g.activeSelf() != on) g.SetActive(on);
}

// Reads the whole colour back and replaces one channel, which lets separate r, g, b and a curves
// add up on one renderer.
template <int Channel>
void SetSpriteColor(Object& o, float v) {
    auto& r = static_cast<SpriteRenderer&>(o);
    Color c = r.color();
    float& ch = Channel == 0 ? c.r : Channel == 1 ? c.g : Channel == 2 ? c.b : c.a;
    ch = v;
    r.SetColor(c);
}

void SetSpriteRendererSprite(Object& o, const std::string& sprite) {
    static_cast<SpriteRenderer&>(o).SetSpritePath(sprite);
}

void SetImageAlpha(Object& o, float v) {
    auto& img = static_cast<ui::Image&>(o);
    Color c = img.color();
    c.a = v;
    img.SetColor(c);
}

void SetImageSprite(Object& o, const std::string& sprite) {
    auto& img = static_cast<ui::Image&>(o);
    if (sprite.empty())
        img.ClearSprite();
    else
        img.SetSpriteByPath(sprite);
}

void SetGroupAlpha(Object& o, float v) {
    auto& g = static_cast<ui::CanvasGroup&>(o);
    if (g.alpha() != v) g.SetAlpha(v);
}

using V = AnimatedProperty::Value;

// Each row fills just one setter: setSprite for Sprite values, setFloat for the others; the unused
// one is null and must not be called. Curves keep pointers to these rows, which stay valid because
// the vector is const.
const std::vector<AnimatedProperty> kProperties = {
    {"localPosition.x", V::Float, FindTransform, SetPosition<0>, nullptr},
    {"localPosition.y", V::Float, FindTransform, SetPosition<1>, nullptr},
    {"localPosition.z", V::Float, FindTransform, SetPosition<2>, nullptr},
    {"localEulerAngles.z", V::Float, FindTransform, SetAngleZ, nullptr},
    {"localScale.x", V::Float, FindTransform, SetScale<0>, nullptr},
    {"localScale.y", V::Float, FindTransform, SetScale<1>, nullptr},
    {"localScale.z", V::Float, FindTransform, SetScale<2>, nullptr},
    {"active", V::Step, FindObject, SetActive, nullptr},
    {"SpriteRenderer.sprite", V::Sprite, FindComponent<SpriteRenderer>, nullptr, SetSpriteRendererSprite},
    {"SpriteRenderer.color.r", V::Float, FindComponent<SpriteRenderer>, SetSpriteColor<0>, nullptr},
    {"SpriteRenderer.color.g", V::Float, FindComponent<SpriteRenderer>, SetSpriteColor<1>, nullptr},
    {"SpriteRenderer.color.b", V::Float, FindComponent<SpriteRenderer>, SetSpriteColor<2>, nullptr},
    {"SpriteRenderer.color.a", V::Float, FindComponent<SpriteRenderer>, SetSpriteColor<3>, nullptr},
    {"Image.sprite", V::Sprite, FindComponent<ui::Image>, nullptr, SetImageSprite},
    {"Image.color.a", V::Float, FindComponent<ui::Image>, SetImageAlpha, nullptr},
    {"CanvasGroup.alpha", V::Float, FindComponent<ui::CanvasGroup>, SetGroupAlpha, nullptr},
};

std::string PropertyList() {
    std::string s;
    for (const auto& p : kProperties) s += (s.empty() ? "" : ", ") + std::string(p.name);
    return s;
}

using animjson::json;
using animjson::Where;

// Reads and checks one curve; the first violation ends the read through Fail. Evaluate and KeyAt
// do no checks of their own and depend on what is enforced here: at least one key, times in order,
// and one value per time.
AnimationCurve ReadCurve(const json& j, const Where& w, float length, bool lengthGiven) {
    animjson::Object(j, w, {"path", "property", "step", "keys"});
    AnimationCurve c;
    if (j.contains("path")) c.path = animjson::String(j["path"], w.Key("path"));
    if (!j.contains("property")) w.Fail("missing \"property\"");
    const std::string prop = animjson::String(j["property"], w.Key("property"));
    c.property = AnimatedProperty::Find(prop);
    if (!c.property) w.Key("property").Fail("unknown property \"" + prop + "\" (known: " + PropertyList() + ")");
    if (j.contains("step")) c.step = animjson::Bool(j["step"], w.Key("step"));
    // Comes after the file's own flag, so "step": false cannot make a flag or sprite curve blend.
    if (c.property->stepped()) c.step = true;

    if (!j.contains("keys")) w.Fail("missing \"keys\"");
    const Where wk = w.Key("keys");
    const json& keys = animjson::Array(j["keys"], wk);
    // Evaluate reads times[0] and FromJson reads times.back(), so an empty curve must not get
    // through.
    if (keys.empty()) wk.Fail("a curve needs at least one key");
    const bool sprite = c.property->value == AnimatedProperty::Value::Sprite;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const Where wi = wk.Index(i);
        const json& key = keys[i];
        if (!key.is_array() || key.size() != 2)
            wi.Fail(sprite ? "expected [time, \"<deck>/<sprite>\"]" : "expected [time, value]");
        const float t = animjson::Number(key[0], wi.Index(0));
        // Written as a negation so that NaN is refused as well.
        if (!(t >= 0)) wi.Index(0).Fail("key times cannot be negative");
        // Equal times are allowed and make a jump: with keys [0, 0], [1, 5], [1, 9], [2, 9] the
        // value climbs towards 5 and is 9 from time 1 on.
        if (!c.times.empty() && t < c.times.back()) wi.Index(0).Fail("key times must not decrease");
        // The small tolerance absorbs float rounding. Without a given length there is nothing to
        // check, as the keys then define the length.
        if (lengthGiven && t > length + 1e-5f) wi.Index(0).Fail("key after the clip's length");
        c.times.push_back(t);
        // Only one of the two lists is filled, in step with times; an empty values list is how
        // Evaluate recognises a sprite curve.
        if (sprite)
            c.sprites.push_back(animjson::String(key[1], wi.Index(1)));
        else
            c.values.push_back(animjson::Number(key[1], wi.Index(1)));
    }
    return c;
}

struct ClipCache {
    std::map<std::string, std::shared_ptr<const AnimationClip>> clips;
};
ClipCache& Cache() {
    static ClipCache cache;
    return cache;
}

}  // namespace

const std::vector<AnimatedProperty>& AnimatedProperty::All() { return kProperties; }

const AnimatedProperty* AnimatedProperty::Find(std::string_view name) {
    for (const auto& p : kProperties)
        if (name == p.name) return &p;
    return nullptr;
}

int AnimationCurve::KeyAt(float t) const {
    // upper_bound: the first key strictly after t; the one before it is in force.
    auto it = std::upper_bound(times.begin(), times.end(), t);
    // For times 0, 1, 1, 2: t = 1 gives index 2, the later of the equal keys, t = -1 gives 0 and t
    // = 5 gives 3.
    return it == times.begin() ? 0 : static_cast<int>(it - times.begin()) - 1;
}

// Keys 10 at 0 s and 20 at 2 s give 12.5 at 0.5 s, or 10 when stepped.
float AnimationCurve::Evaluate(float t) const {
    if (values.empty()) return 0.0f;
    const int n = static_cast<int>(times.size());
    if (t <= times[0]) return values[0];
    // With both ends handled, t lies strictly before the last key, so key i + 1 exists below.
    if (t >= times[n - 1]) return values[n - 1];
    const int i = KeyAt(t);
    if (step) return values[i];
    const float t0 = times[i], t1 = times[i + 1];
    const float f = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0f;
    return values[i] + (values[i + 1] - values[i]) * f;
}

float AnimationClip::LocalTime(float elapsed, bool looping) const {
    if (length <= 0) return 0.0f;
    if (looping) {
        float t = std::fmod(elapsed, length);
        // fmod keeps the sign of the elapsed time: with length 2, -0.5 stays -0.5 and is moved to
        // 1.5, while 5 gives 1. Exactly 2 wraps to 0 when looping, but stays 2 in the clamped case
        // and so reaches the last key.
        if (t < 0) t += length;
        return t;
    }
    return std::clamp(elapsed, 0.0f, length);
}

std::shared_ptr<const AnimationClip> AnimationClip::FromJson(const nlohmann::json& j, const std::string& file,
                                                             const std::string& where, std::string name) {
    const Where w(file, where);
    animjson::Object(j, w, {"length", "loop", "curves"});
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    // The length is read before the curves because ReadCurve checks key times against it.
    const bool lengthGiven = j.contains("length");
    if (lengthGiven) {
        clip->length = animjson::Number(j["length"], w.Key("length"));
        if (!(clip->length >= 0)) w.Key("length").Fail("the length cannot be negative");
    }
    if (j.contains("loop")) clip->loop = animjson::Bool(j["loop"], w.Key("loop"));
    if (j.contains("curves")) {
        const Where wc = w.Key("curves");
        const json& curves = animjson::Array(j["curves"], wc);
        for (std::size_t i = 0; i < curves.size(); ++i)
            clip->curves.push_back(ReadCurve(curves[i], wc.Index(i), clip->length, lengthGiven));
    }
    // Without a length the clip ends at its latest key: curves ending at 1.5 and 2 give 2, and no
    // curves give 0.
    if (!lengthGiven)
        for (const auto& c : clip->curves) clip->length = std::max(clip->length, c.times.back());
    return clip;
}

std::shared_ptr<const AnimationClip> AnimationClip::Parse(const std::string& file, const std::string& text) {
    return FromJson(animjson::ParseText(file, text), file, "", file);
}

std::shared_ptr<const AnimationClip> LoadAnimationClip(const std::string& path) {
    return LoadAnimationClip(path, ResourceStore::Shared());
}

std::shared_ptr<const AnimationClip> LoadAnimationClip(const std::string& path, ResourceStore& store) {
    // The root is part of the key, so the same path in two stores gets two entries.
    const std::string key = store.Root() + '\n' + path;
    auto& clips = Cache().clips;
    if (auto it = clips.find(key); it != clips.end()) return it->second;
    // Only a path that resolves to a .json file is read; an unresolved path and a failed read end
    // in the same error.
    auto text = store.ResolveFile(path, {".json"}) ? store.LoadText(path) : std::nullopt;
    if (!text) throw AnimationError(path + ": no clip at this resource path");
    auto clip = AnimationClip::Parse(path, *text);
    // Reached only when parsing succeeded, so a malformed clip is not cached and the next call
    // reads the file again.
    clips[key] = clip;
    return clip;
}

void ClearAnimationClipCache() { Cache().clips.clear(); }

}  // namespace engine
