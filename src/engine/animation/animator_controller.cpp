/*
 * Turns controller JSON into an AnimatorController whose parts refer to each other by index. Load
 * finds the text in a resource store and caches the result, while Parse takes the text directly
 * and caches nothing; both go through Read, which hands the controller's lists to a
 * ControllerReader. Names are resolved and checked while reading, so an animator can use the
 * indexes at run time without checking them again. A failure throws before anything reaches the
 * controller cache.
 */
#include "engine/animation/animator_controller.h"

#include <map>

#include "engine/animation/animation_json.h"
#include "engine/resources/resource_store.h"

namespace engine {

namespace {

using animjson::json;
using animjson::Where;
using Mode = AnimatorCondition::Mode;
using PType = AnimatorParameterType;

// Stands for every state in a transition's "from", which is why ReadStates refuses it as a state
// name.
constexpr const char* kAny = "any";

PType ReadType(const json& j, const Where& w) {
    const std::string t = animjson::String(j, w);
    if (t == "trigger") return PType::Trigger;
    if (t == "bool") return PType::Bool;
    if (t == "float") return PType::Float;
    if (t == "int") return PType::Int;
    w.Fail("unknown parameter type \"" + t + "\" (trigger, bool, float or int)");
}

// Holds shared ownership, so a loaded controller stays in memory after its last animator lets go,
// until ClearAnimationCache.
std::map<std::string, std::shared_ptr<const AnimatorController>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
    return cache;
}

// Reads a controller file into the controller's lists.
struct ControllerReader {
    // The members are references to the caller's path and store and to the lists of the controller
    // being filled, so the reader must not outlive them.
    const std::string& file;
    ResourceStore& store;
    std::vector<AnimatorParameter>& params;
    std::vector<AnimatorState>& states;
    std::vector<AnimatorTransition>& transitions;
    std::vector<int>& anyTransitions;
    int& defaultState;

    // The order of the steps matters, not the order of keys in the file: transitions and the
    // default state look states up by name, and conditions look up parameters, so those lists must
    // be complete first.
    void Read(const json& root) {
        const Where w(file, "");
        animjson::Object(root, w, {"parameters", "states", "defaultState", "transitions"});
        // Indexing a const json object with a missing key is undefined, so here and below a
        // contains test comes before the lookup of an optional or required key.
        if (root.contains("parameters")) ReadParameters(root["parameters"], w.Key("parameters"));
        if (!root.contains("states")) w.Fail("missing \"states\"");
        ReadStates(root["states"], w.Key("states"));
        // Without this key, defaultState keeps the value the controller was created with.
        if (root.contains("defaultState")) {
            const Where wd = w.Key("defaultState");
            defaultState = StateIndex(animjson::String(root["defaultState"], wd), wd);
        }
        if (root.contains("transitions")) ReadTransitions(root["transitions"], w.Key("transitions"));
    }

    void ReadParameters(const json& j, const Where& w) {
        animjson::Array(j, w);
        for (std::size_t i = 0; i < j.size(); ++i) {
            const Where wi = w.Index(i);
            const json& e = animjson::Object(j[i], wi, {"name", "type", "default"});
            AnimatorParameter p;
            if (!e.contains("name")) wi.Fail("missing \"name\"");
            p.name = animjson::String(e["name"], wi.Key("name"));
            if (p.name.empty()) wi.Key("name").Fail("empty name");
            p.nameHash = AnimatorHash(p.name);
            if (!e.contains("type")) wi.Fail("missing \"type\"");
            p.type = ReadType(e["type"], wi.Key("type"));
            if (e.contains("default")) {
                const Where wv = wi.Key("default");
                switch (p.type) {
                    // Fail does not return, so this case cannot run on into the next one.
                    case PType::Trigger: wv.Fail("a trigger has no default (it starts unset)");
                    case PType::Bool: p.defaultBool = animjson::Bool(e["default"], wv); break;
                    case PType::Float: p.defaultFloat = animjson::Number(e["default"], wv); break;
                    case PType::Int: p.defaultInt = animjson::Integer(e["default"], wv); break;
                }
            }
            // Run-time lookups compare hashes alone and stop at the first match, so two names with
            // equal hashes would make the later parameter unreachable. The message tells a
            // repeated name from a true collision.
            for (const auto& other : params)
                if (other.nameHash == p.nameHash)
                    wi.Key("name").Fail(other.name == p.name ? "parameter \"" + p.name + "\" is listed twice"
                                                             : "parameter \"" + p.name + "\" has the same hash as \"" +
                                                                   other.name + "\"");
            params.push_back(std::move(p));
        }
    }

    void ReadStates(const json& j, const Where& w) {
        animjson::Array(j, w);
        if (j.empty()) w.Fail("a controller needs at least one state");
        for (std::size_t i = 0; i < j.size(); ++i) {
            const Where wi = w.Index(i);
            const json& e = animjson::Object(j[i], wi, {"name", "clip", "speed", "loop"});
            AnimatorState s;
            if (!e.contains("name")) wi.Fail("missing \"name\"");
            s.name = animjson::String(e["name"], wi.Key("name"));
            if (s.name.empty() || s.name == kAny) wi.Key("name").Fail("a state cannot be named \"" + s.name + "\"");
            s.nameHash = AnimatorHash(s.name);
            // The same rule as for parameters, since Play finds states by hash. A state and a
            // parameter may share a name, because their lists are searched separately.
            for (const auto& other : states)
                if (other.nameHash == s.nameHash)
                    wi.Key("name").Fail(other.name == s.name ? "state \"" + s.name + "\" is listed twice"
                                                             : "state \"" + s.name + "\" has the same hash as \"" +
                                                                   other.name + "\"");
            if (e.contains("clip")) {
                const Where wc = wi.Key("clip");
                const json& clip = e["clip"];
                if (clip.is_string()) {
                    const std::string clipPath = clip.get<std::string>();
                    // Checking the path here ties a wrong one to this state's "clip" key in the
                    // controller file.
                    if (!store.ResolveFile(clipPath, {".json"})) wc.Fail("no clip at \"" + clipPath + "\"");
                    s.clip = LoadAnimationClip(clipPath, store);
                } else if (clip.is_object()) {
                    // A clip written inside the controller has no file of its own, so it is given
                    // this file's name and JSON path, and a label such as "door.json#open" for
                    // state "open" in "door.json".
                    s.clip = AnimationClip::FromJson(clip, file, wc.path(), file + "#" + s.name);
                } else {
                    wc.Fail("expected a clip object or a clip's resource path");
                }
            }
            if (e.contains("speed")) s.speed = animjson::Number(e["speed"], wi.Key("speed"));
            // The state's own "loop" wins, even when false; otherwise the clip decides, and a
            // state without a clip does not loop.
            s.loop = e.contains("loop") ? animjson::Bool(e["loop"], wi.Key("loop")) : (s.clip && s.clip->loop);
            states.push_back(std::move(s));
        }
    }

    // Compares full names, which ReadStates has made unique. An unknown name throws at the
    // location in w, so callers get a valid index.
    int StateIndex(const std::string& name, const Where& w) const {
        for (std::size_t i = 0; i < states.size(); ++i)
            if (states[i].name == name) return static_cast<int>(i);
        w.Fail("no state named \"" + name + "\"");
    }

    void ReadTransitions(const json& j, const Where& w) {
        animjson::Array(j, w);
        for (std::size_t i = 0; i < j.size(); ++i) {
            const Where wi = w.Index(i);
            const json& e =
                animjson::Object(j[i], wi, {"from", "to", "conditions", "exitTime", "duration", "canTransitionToSelf"});
            AnimatorTransition t;
            if (!e.contains("from")) wi.Fail("missing \"from\" (a state's name or \"any\")");
            const std::string from = animjson::String(e["from"], wi.Key("from"));
            // -1 marks a transition from any state, and the code below files it by that sign.
            t.from = from == kAny ? -1 : StateIndex(from, wi.Key("from"));
            if (!e.contains("to")) wi.Fail("missing \"to\"");
            t.to = StateIndex(animjson::String(e["to"], wi.Key("to")), wi.Key("to"));
            if (e.contains("conditions")) {
                const Where wc = wi.Key("conditions");
                const json& conds = animjson::Array(e["conditions"], wc);
                for (std::size_t k = 0; k < conds.size(); ++k) t.conditions.push_back(ReadCondition(conds[k], wc.Index(k)));
            }
            if (e.contains("exitTime")) {
                t.hasExitTime = true;
                t.exitTime = animjson::Number(e["exitTime"], wi.Key("exitTime"));
                if (!(t.exitTime >= 0)) wi.Key("exitTime").Fail("the exit time cannot be negative");
            }
            if (e.contains("duration")) {
                t.duration = animjson::Number(e["duration"], wi.Key("duration"));
                // A file asking for a blend is refused, so its author learns that the value would
                // have no effect.
                if (t.duration != 0) wi.Key("duration").Fail("states switch at once: the duration must be 0");
            }
            if (e.contains("canTransitionToSelf"))
                t.canTransitionToSelf = animjson::Bool(e["canTransitionToSelf"], wi.Key("canTransitionToSelf"));
            if (t.conditions.empty() && !t.hasExitTime)
                wi.Fail("a transition needs a condition or an exit time (it would be taken every frame)");
            // The index is taken before the push, so it is the position this transition will have.
            // With sources any, "idle", any, the any list becomes 0, 2 and idle's list 1. File
            // order is kept in both, and FindTransition relies on it for priority. Indexes also
            // stay right when the vector grows.
            const int index = static_cast<int>(transitions.size());
            if (t.from < 0)
                anyTransitions.push_back(index);
            else
                states[t.from].transitions.push_back(index);
            transitions.push_back(std::move(t));
        }
    }

    // Maps a comparison key to a mode according to the parameter's type, so ReadParameters must
    // have run. A trigger takes no comparison, a bool takes "equals" or none, and a number needs
    // exactly one.
    AnimatorCondition ReadCondition(const json& j, const Where& w) const {
        const json& e = animjson::Object(j, w, {"parameter", "equals", "notEquals", "greater", "less"});
        if (!e.contains("parameter")) w.Fail("missing \"parameter\"");
        const std::string name = animjson::String(e["parameter"], w.Key("parameter"));
        AnimatorCondition c;
        // -1 means not found yet; the check after the loop keeps it from leaving this method.
        c.parameter = -1;
        for (std::size_t i = 0; i < params.size(); ++i)
            if (params[i].name == name) c.parameter = static_cast<int>(i);
        if (c.parameter < 0) w.Key("parameter").Fail("no parameter named \"" + name + "\"");
        const AnimatorParameter& p = params[c.parameter];

        const char* op = nullptr;
        for (const char* k : {"equals", "notEquals", "greater", "less"})
            if (e.contains(k)) {
                // A range therefore takes two conditions, such as greater 1 and less 5, which
                // works because all conditions of a transition must hold.
                if (op) w.Fail("a condition has one comparison");
                op = k;
            }
        const std::string sop = op ? op : "";
        switch (p.type) {
            case PType::Trigger:
                if (op) w.Key(sop).Fail("a trigger condition has no comparison: it holds while the trigger is set");
                c.mode = Mode::If;
                return c;
            case PType::Bool:
                if (!op) {
                    c.mode = Mode::If;
                    return c;
                }
                if (sop != "equals") w.Key(sop).Fail("a bool is compared with \"equals\"");
                // Folds the expected value into the mode, so no threshold is needed: "equals":
                // false becomes IfNot, and true is the same as giving no comparison.
                c.mode = animjson::Bool(e[sop], w.Key(sop)) ? Mode::If : Mode::IfNot;
                return c;
            case PType::Float:
            case PType::Int:
                if (!op) w.Fail("a number condition needs \"greater\", \"less\", \"equals\" or \"notEquals\"");
                // An int parameter refuses a threshold such as 2.5, while a float parameter
                // accepts 2 as well as 2.5.
                c.threshold = p.type == PType::Int ? static_cast<float>(animjson::Integer(e[sop], w.Key(sop)))
                                                   : animjson::Number(e[sop], w.Key(sop));
                c.mode = sop == "greater" ? Mode::Greater
                         : sop == "less"  ? Mode::Less
                         : sop == "equals" ? Mode::Equals
                                           : Mode::NotEqual;
                return c;
        }
        return c;
    }
};

}  // namespace

// The reader fills the new controller in place. If it throws, the partly filled controller is
// released with c and the caller sees only the exception.
std::shared_ptr<AnimatorController> AnimatorController::Read(const std::string& path, const std::string& text,
                                                             ResourceStore& store) {
    auto c = std::make_shared<AnimatorController>();
    c->m_path = path;
    const json root = animjson::ParseText(path, text);
    ControllerReader reader{path,          store,             c->m_parameters,      c->m_states,
                            c->m_transitions, c->m_anyTransitions, c->m_defaultState};
    reader.Read(root);
    return c;
}

// A null store means the shared one, which is where clip paths in the text are looked up. The
// result is not marked as a resource, so an animator given it leaves its "controller" field empty.
std::shared_ptr<const AnimatorController> AnimatorController::Parse(const std::string& path, const std::string& text,
                                                                    ResourceStore* store) {
    return Read(path, text, store ? *store : ResourceStore::Shared());
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& path) {
    return Load(path, ResourceStore::Shared());
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& path, ResourceStore& store) {
    // The root is part of the key, so the same path under two stores with different roots gives
    // two entries.
    const std::string key = store.Root() + '\n' + path;
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::optional<std::string> text;
    // text stays empty both when the file does not resolve and when loading gives nothing, so one
    // check below covers the two cases.
    if (store.ResolveFile(path, {".json"})) text = store.LoadText(path);
    if (!text) throw AnimationError(path + ": no animator controller at this resource path");
    auto c = Read(path, *text, store);
    // Set before the controller is shared as const; it lets an animator store the path and load
    // the controller again from it.
    c->m_isResource = true;
    cache[key] = c;
    return c;
}

// Returns the first match or -1, so callers must test the result before indexing with it.
int AnimatorController::FindState(int nameHash) const {
    for (std::size_t i = 0; i < m_states.size(); ++i)
        if (m_states[i].nameHash == nameHash) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(int nameHash) const {
    for (std::size_t i = 0; i < m_parameters.size(); ++i)
        if (m_parameters[i].nameHash == nameHash) return static_cast<int>(i);
    return -1;
}

// Animators keep their controllers through their own shared pointers and play on unchanged; a
// later Load reads the file again and returns a new object. Clips are dropped too, because
// otherwise a reloaded controller could be given the old ones.
void ClearAnimationCache() {
    Cache().clear();
    ClearAnimationClipCache();
}

}  // namespace engine
