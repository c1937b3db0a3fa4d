/*
 * Turns JSON documents into trees of game objects, turns such trees back into JSON, and copies
 * live trees directly. Text comes from a replaceable loader, is parsed and checked by a Walk that
 * builds nothing, and is then kept in a cache shared by the loading functions. Instantiating runs
 * a second Walk over the same document with building switched on, and object references are filled
 * in only once the tree exists, since they are stored as name paths. Cloning skips JSON and maps
 * each source object to its copy instead. Building and cloning both run inside an awake batch,
 * which is closed on success and on failure.
 */
#include "engine/core/template.h"

#include <climits>
#include <cstdint>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_map>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/layer_names.h"

#ifndef BLOCKRUN_ASSETS_DIR
// Fallback used when the build does not define the directory; being relative, it is looked up from
// the process's working directory.
#define BLOCKRUN_ASSETS_DIR "assets"
#endif

namespace engine {

using nlohmann::json;

namespace {

// ---------------------------------------------------------------------------------------------
// Loading text

TextLoader& CustomLoader() {
    // A function-local static is constructed on first use, so a loader can be installed from
    // another file's static initialisation. While it is empty, LoadTemplateText falls back to
    // DefaultLoad.
    static TextLoader loader;
    return loader;
}

// Maps a template path to a file by adding the assets directory and the extension: with the
// fallback directory, "Scenes/Main" becomes "assets/Scenes/Main.json". The runtime_error thrown
// here becomes a TemplateMissingError in LoadTemplateText.
std::string DefaultLoad(const std::string& path) {
    std::string file = std::string(BLOCKRUN_ASSETS_DIR) + "/" + path + ".json";
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + file);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Keyed by the path exactly as given, so two spellings of one file are parsed and stored
// separately. Entries are shared pointers: whoever holds a template keeps it alive after the cache
// is cleared.
std::map<std::string, std::shared_ptr<const Template>>& Cache() {
    static std::map<std::string, std::shared_ptr<const Template>> cache;
    return cache;
}

// ---------------------------------------------------------------------------------------------
// Paths and errors

std::string Join(const std::string& prefix, const std::string& key) { return prefix.empty() ? key : prefix + "." + key; }
// Together with Join this spells the position shown in error messages: Join("", "components")
// gives "components", At adds "[0]", and Join with "speed" gives "components[0].speed".
std::string At(const std::string& path, std::size_t i) { return path + "[" + std::to_string(i) + "]"; }

// Leaves out the position part when jpath is empty, which means the document's root. Callers rely
// on it not returning and use the checked value right after the call.
[[noreturn]] void Fail(const std::string& file, const std::string& jpath, const std::string& message) {
    throw TemplateError(file + ": " + (jpath.empty() ? std::string() : jpath + ": ") + message);
}

// Drops empty parts and ".", so "a//b/./c/" gives a, b, c, while "" and "." both give an empty
// list, which the tree lookups read as the root itself. ".." gets no special treatment and is
// matched as an ordinary name.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Uses <= because after a trailing slash start equals the size; substr then returns an empty
    // part, which is dropped, and the missing next slash ends the loop.
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty() && part != ".") parts.push_back(part);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return parts;
}

// The default must stay the same as the one in BuildObject, or a path to an unnamed object would
// be checked against a different name than the built object gets.
std::string JsonName(const json& obj) {
    auto it = obj.find("name");
    return (it != obj.end() && it->is_string()) ? it->get<std::string>() : std::string("GameObject");
}

// The root of the template an object names with "template", or null (none, or it cannot be loaded).
const json* NestedRoot(const json& obj);

// Walks `parts` down the "children" of a JSON object (and of the template it is made from).
bool JsonPathExists(const json& obj, const std::vector<std::string>& parts, std::size_t from) {
    // When no parts are left from index `from`, the loop does not run and the result is true: the
    // path names obj itself.
    const json* cur = &obj;
    for (std::size_t i = from; i < parts.size(); ++i) {
        const json* next = nullptr;
        // The object's own children are searched before those of its template, and the first match
        // in either ends the search for this part.
        for (const json* holder : {cur, NestedRoot(*cur)}) {
            if (!holder || next) continue;
            auto ch = holder->find("children");
            if (ch == holder->end() || !ch->is_array()) continue;
            for (const auto& c : *ch)
                if (c.is_object() && JsonName(c) == parts[i]) {
                    next = &c;
                    break;
                }
        }
        if (!next) return false;
        cur = next;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Value codecs: each checks `v` and, when `out` is given, stores the value.

bool ReadFloat(const json& v, float* out) {
    // Accepts integers as well as fractions, so 3 is a valid float; ReadInt64 is stricter and
    // refuses 3.0.
    if (!v.is_number()) return false;
    if (out) *out = v.get<float>();
    return true;
}
bool ReadInt64(const json& v, std::int64_t* out) {
    if (!v.is_number_integer()) return false;
    // The library keeps non-negative integers it parses as unsigned, so a value above INT64_MAX
    // would turn negative in the conversion below unless it is refused here.
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) return false;
    if (out) *out = v.get<std::int64_t>();
    return true;
}
bool ReadInt(const json& v, int* out) {
    std::int64_t x = 0;
    // Goes through 64 bits so that a number outside the int range, such as 3000000000, is reported
    // as an error and not truncated.
    if (!ReadInt64(v, &x) || x < INT_MIN || x > INT_MAX) return false;
    if (out) *out = static_cast<int>(x);
    return true;
}
bool ReadBool(const json& v, bool* out) {
    if (!v.is_boolean()) return false;
    if (out) *out = v.get<bool>();
    return true;
}
bool ReadString(const json& v, std::string* out) {
    if (!v.is_string()) return false;
    if (out) *out = v.get<std::string>();
    return true;
}
// Reads up to 4 numbers from [a, b, ...] (between minCount and names.size() of them) or from an
// object with those member names (the first minCount required).
bool ReadNumbers(const json& v, const std::vector<const char*>& names, std::size_t minCount, float* out) {
    if (v.is_array()) {
        // The names also set the maximum length: with x, y, z and a minCount of 2, arrays of two
        // or three numbers pass and one or four are refused.
        if (v.size() < minCount || v.size() > names.size()) return false;
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) return false;
            // Values are written while the array is still being checked, so out may be partly
            // filled when false is returned. Callers therefore pass a local array and copy it only
            // on success.
            out[i] = v[i].get<float>();
        }
        return true;
    }
    if (v.is_object()) {
        // Every member is checked first, so a misspelt name is refused instead of ignored, and the
        // loop below can read the values as numbers without testing them again.
        for (const auto& [key, value] : v.items()) {
            bool known = false;
            for (const char* n : names) known = known || key == n;
            if (!known || !value.is_number()) return false;
        }
        for (std::size_t i = 0; i < names.size(); ++i) {
            auto it = v.find(names[i]);
            if (it == v.end()) {
                if (i < minCount) return false;
                // A missing optional member leaves out[i] as the caller set it, which is how a
                // colour without "a" keeps its alpha of 1.
                continue;
            }
            out[i] = it->get<float>();
        }
        return true;
    }
    return false;
}
bool ReadVector2(const json& v, Vector2* out) {
    float f[2] = {0, 0};
    if (!ReadNumbers(v, {"x", "y"}, 2, f)) return false;
    if (out) *out = {f[0], f[1]};
    return true;
}
// Two numbers are enough: z stays 0, so [4, 5] reads as (4, 5, 0). BuildObject corrects this for a
// scale.
bool ReadVector3(const json& v, Vector3* out) {
    float f[3] = {0, 0, 0};
    if (!ReadNumbers(v, {"x", "y", "z"}, 2, f)) return false;
    if (out) *out = {f[0], f[1], f[2]};
    return true;
}
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
// Takes "#RRGGBB", "#RRGGBBAA", an array of three or four numbers, or an object with r, g, b and
// optionally a. Alpha is 1 unless given. Numbers from arrays and objects are stored unscaled,
// while hex pairs are divided by 255.
bool ReadColor(const json& v, Color* out) {
    float f[4] = {0, 0, 0, 1};
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (s.empty() || s[0] != '#' || (s.size() != 7 && s.size() != 9)) return false;
        // Steps over pairs of digits, with the '#' offset added inside: for "#FF8000" i is 0, 2,
        // 4, giving 255/255, 128/255 and 0/255. The length test above guarantees that s[i + 2]
        // exists.
        for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
            int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
            if (hi < 0 || lo < 0) return false;
            f[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
    } else if (!ReadNumbers(v, {"r", "g", "b", "a"}, 3, f)) {
        return false;
    }
    if (out) *out = {f[0], f[1], f[2], f[3]};
    return true;
}

// V must be the exact element type of the vector behind address, because the cast from void*
// cannot be checked. An error names the single element, for example "points[2]".
template <class V, class R>
void ReadList(const json& v, void* address, R read, const char* expected, const std::string& file, const std::string& jpath) {
    if (!v.is_array()) Fail(file, jpath, "expected array");
    std::vector<V> values;
    values.reserve(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        V x{};
        if (!read(v[i], &x)) Fail(file, At(jpath, i), expected);
        values.push_back(x);
    }
    // Assigned only after every element has been read, so a bad element leaves the field's old
    // list in place. A null address means checking only.
    if (address) *static_cast<std::vector<V>*>(address) = std::move(values);
}

// Checks (and, for a component, stores) a value field.
void ReadValueField(const FieldInfo& f, const json& v, Component* c, const std::string& file, const std::string& jpath) {
    // Stays null when there is no component, and every reader below then validates without
    // storing. This is how one switch serves both the checking and the building walk.
    void* a = (c && f.address) ? f.address(*c) : nullptr;
    auto need = [&](bool ok, const char* expected) {
        if (!ok) Fail(file, jpath, expected);
    };
    switch (f.kind) {
        case FieldKind::Int: need(ReadInt(v, static_cast<int*>(a)), "expected int"); break;
        case FieldKind::Int64: need(ReadInt64(v, static_cast<std::int64_t*>(a)), "expected int"); break;
        case FieldKind::Float: need(ReadFloat(v, static_cast<float*>(a)), "expected float"); break;
        case FieldKind::Bool: need(ReadBool(v, static_cast<bool*>(a)), "expected bool"); break;
        case FieldKind::String: need(ReadString(v, static_cast<std::string*>(a)), "expected string"); break;
        case FieldKind::Enum: {
            int x = 0;
            need(ReadInt(v, &x), "expected int");
            // Enums are set through the field's setInt as a plain int and not through address, so
            // the concrete enum type need not be known here.
            if (c) f.setInt(*c, x);
            break;
        }
        case FieldKind::Vector2: need(ReadVector2(v, static_cast<Vector2*>(a)), "expected Vector2 ([x, y])"); break;
        case FieldKind::Vector3: need(ReadVector3(v, static_cast<Vector3*>(a)), "expected Vector3 ([x, y, z])"); break;
        case FieldKind::Color: need(ReadColor(v, static_cast<Color*>(a)), "expected Color ([r, g, b, a])"); break;
        case FieldKind::IntList: ReadList<int>(v, a, ReadInt, "expected int", file, jpath); break;
        case FieldKind::FloatList: ReadList<float>(v, a, ReadFloat, "expected float", file, jpath); break;
        case FieldKind::BoolList: ReadList<bool>(v, a, ReadBool, "expected bool", file, jpath); break;
        case FieldKind::StringList: ReadList<std::string>(v, a, ReadString, "expected string", file, jpath); break;
        case FieldKind::Vector2List: ReadList<Vector2>(v, a, ReadVector2, "expected Vector2 ([x, y])", file, jpath); break;
        case FieldKind::Vector3List:
            ReadList<Vector3>(v, a, ReadVector3, "expected Vector3 ([x, y, z])", file, jpath);
            break;
        case FieldKind::ColorList: ReadList<Color>(v, a, ReadColor, "expected Color ([r, g, b, a])", file, jpath); break;
        default: break;
    }
}

// ---------------------------------------------------------------------------------------------
// Walking a template: checks it (build == false) or builds it.

GameObject* FindUnderRoot(GameObject* root, const std::string& path);

// One pass over a document, used in two modes so that checking and building apply the same rules.
// For checking, set pathExists before the walk; for building, set resolve after BuildObject and
// then call ResolveFixups. In checking mode no object or component is made, and g is null
// throughout.
struct Walk {
    std::string file;
    bool build = false;
    // Whether a reference path names an object (checking).
    std::function<bool(const std::string&)> pathExists;
    // The object a reference path names (building, after the tree is built).
    std::function<GameObject*(const std::string&)> resolve;
    // A reference waiting for its tree. The value pointer points into the JSON document, so that
    // document must stay alive and unchanged until ResolveFixups has run.
    struct Fixup {
        engine::Component* component;
        const FieldInfo* field;
        const json* value;
        std::string jpath;
    };
    std::vector<Fixup> fixups;
    std::vector<GameObject*> created;  // top-level objects built so far

    // Checks the shape in both modes, but looks the path up only if pathExists is set, which the
    // building walks leave empty. ResolveOne relies on this having run: it reads any non-null
    // value as a string without testing it.
    void CheckReference(const json& v, const std::string& jpath) {
        if (v.is_null()) return;
        if (!v.is_string()) Fail(file, jpath, "expected object path (string or null)");
        if (pathExists && !pathExists(v.get<std::string>()))
            Fail(file, jpath, "no object at path \"" + v.get<std::string>() + "\"");
    }

    // Validates the object's own keys first, then creates it, then adds components and children,
    // recursing for the latter. Returns null when checking. The top flag marks objects that
    // Batched has to destroy on failure; children are passed false because they hang below one
    // that is already recorded.
    GameObject* BuildObject(const json& j, const std::string& jpath, Transform* parent, bool top) {
        if (!j.is_object()) Fail(file, jpath, "expected object");
        static const char* kKeys[] = {"name", "active", "layer", "tag", "position", "rotation", "scale", "components", "children", "template"};
        // Unknown keys are errors, so a new object key has to be added to kKeys as well as read
        // below.
        for (const auto& [key, value] : j.items()) {
            bool known = false;
            for (const char* k : kKeys) known = known || key == k;
            if (!known) Fail(file, Join(jpath, key), "unknown key");
        }
        std::string name = "GameObject", tag = "Untagged";
        bool active = true;
        int layer = 0;
        Vector3 position, euler, scale{1, 1, 1};
        if (auto it = j.find("name"); it != j.end() && !ReadString(*it, &name)) Fail(file, Join(jpath, "name"), "expected string");
        if (auto it = j.find("active"); it != j.end() && !ReadBool(*it, &active)) Fail(file, Join(jpath, "active"), "expected bool");
        if (auto it = j.find("tag"); it != j.end() && !ReadString(*it, &tag)) Fail(file, Join(jpath, "tag"), "expected string");
        if (auto it = j.find("layer"); it != j.end()) {
            if (it->is_string()) {
                // A name is looked up and a negative result means it is unknown; a number must lie
                // in 0..31.
                layer = LayerNames::NameToLayer(it->get<std::string>());
                if (layer < 0) Fail(file, Join(jpath, "layer"), "unknown layer \"" + it->get<std::string>() + "\"");
            } else if (!ReadInt(*it, &layer) || layer < 0 || layer > 31) {
                Fail(file, Join(jpath, "layer"), "expected layer (0..31 or a layer name)");
            }
        }
        if (auto it = j.find("position"); it != j.end() && !ReadVector3(*it, &position))
            Fail(file, Join(jpath, "position"), "expected Vector3 ([x, y, z])");
        if (auto it = j.find("rotation"); it != j.end()) {
            if (it->is_number()) {
                // A single number is an angle about z, so 90 reads as (0, 0, 90). WriteObject uses
                // the same short form.
                euler.z = it->get<float>();
            } else if (!ReadVector3(*it, &euler)) {
                Fail(file, Join(jpath, "rotation"), "expected angle or Vector3 ([x, y, z])");
            }
        }
        if (auto it = j.find("scale"); it != j.end()) {
            if (it->is_number()) {
                float s = it->get<float>();
                scale = {s, s, s};
            } else if (it->is_array() && it->size() == 2 && ReadVector3(*it, &scale)) {
                // ReadVector3 leaves z at 0 for a two-number array, which would flatten the
                // object, so [2, 3] is made into (2, 3, 1).
                scale.z = 1.0f;
            } else if (!ReadVector3(*it, &scale)) {
                Fail(file, Join(jpath, "scale"), "expected number or Vector3 ([x, y, z])");
            }
        }

        // An object made from another template: that tree is built (its own references resolved
        // inside it), then the keys given here override its root's, and the components and
        // children given here are added.
        std::shared_ptr<const Template> nested;
        if (auto it = j.find("template"); it != j.end()) {
            if (!it->is_string()) Fail(file, Join(jpath, "template"), "expected template path (string)");
            try {
                // Runs in checking mode too, so parsing a template also loads, checks and caches
                // the templates it names, and a cycle among them is found by Load before anything
                // is built.
                nested = Template::Load(it->get<std::string>());
            } catch (const TemplateError& e) {
                // Wraps the inner message, so the error shows the chain: this file and key first,
                // then the nested file's own message.
                Fail(file, Join(jpath, "template"), e.what());
            }
        }

        GameObject* g = nullptr;
        if (build && nested) {
            // The nested tree gets a Walk of its own, so its errors carry its own file name and
            // its reference paths start at its own root, not at the outer one.
            Walk inner;
            inner.file = nested->path();
            inner.build = true;
            g = inner.BuildObject(nested->json(), "", parent, false);
            if (top) created.push_back(g);
            inner.resolve = [g](const std::string& p) { return FindUnderRoot(g, p); };
            // Must run before this function returns: the inner fixups point into the JSON held by
            // nested. It also comes before the outer children are added, so inner paths see just
            // the nested tree.
            inner.ResolveFixups();
            // Only keys present in j are applied. The locals hold defaults for absent keys, so
            // setting them unconditionally would, for instance, reset a nested layer of 5 to 0.
            if (j.contains("name")) g->SetName(name);
            if (j.contains("active")) g->SetActive(active);
            if (j.contains("layer")) g->SetLayer(layer);
            if (j.contains("tag")) g->SetTag(tag);
            if (j.contains("position")) g->transform()->SetLocalPosition(position);
            if (j.contains("rotation")) g->transform()->SetLocalEulerAngles(euler);
            if (j.contains("scale")) g->transform()->SetLocalScale(scale);
        } else if (build) {
            g = GameObject::Create(name);
            // Recorded before components and children are added, so an error in any of them still
            // lets Batched find and destroy this object.
            if (top) created.push_back(g);
            // Parented before the local position, rotation and scale are set, so the values from
            // the file are taken relative to the parent.
            if (parent) g->transform()->SetParent(parent, false);
            g->SetActive(active);
            g->SetLayer(layer);
            g->SetTag(tag);
            g->transform()->SetLocalPosition(position);
            g->transform()->SetLocalEulerAngles(euler);
            g->transform()->SetLocalScale(scale);
        }

        if (auto it = j.find("components"); it != j.end()) {
            std::string cpath = Join(jpath, "components");
            if (!it->is_array()) Fail(file, cpath, "expected array");
            for (std::size_t i = 0; i < it->size(); ++i) BuildComponent(g, (*it)[i], At(cpath, i));
        }
        if (auto it = j.find("children"); it != j.end()) {
            std::string cpath = Join(jpath, "children");
            if (!it->is_array()) Fail(file, cpath, "expected array");
            for (std::size_t i = 0; i < it->size(); ++i) BuildObject((*it)[i], At(cpath, i), g ? g->transform() : nullptr, false);
        }
        return g;
    }

    // Adds the component when building, then handles each key: "type" and "enabled" are reserved,
    // and the rest must be registered fields. Plain values are stored at once, while references
    // are only checked and queued.
    void BuildComponent(GameObject* g, const json& j, const std::string& jpath) {
        if (!j.is_object()) Fail(file, jpath, "expected object");
        auto t = j.find("type");
        if (t == j.end()) Fail(file, Join(jpath, "type"), "missing component type");
        if (!t->is_string()) Fail(file, Join(jpath, "type"), "expected string");
        const ComponentType* type = ComponentRegistry::Find(t->get<std::string>());
        if (!type) Fail(file, Join(jpath, "type"), "unknown component type \"" + t->get<std::string>() + "\"");
        engine::Component* c = build ? type->add(*g) : nullptr;
        for (const auto& [key, value] : j.items()) {
            if (key == "type") continue;
            std::string fpath = Join(jpath, key);
            if (key == "enabled") {
                bool enabled = true;
                if (!ReadBool(value, &enabled)) Fail(file, fpath, "expected bool");
                if (c) c->SetEnabled(enabled);
                continue;
            }
            const FieldInfo* f = type->FindField(key);
            if (!f) Fail(file, fpath, "unknown field of " + type->name);
            if (f->isReference()) {
                if (f->isList()) {
                    if (!value.is_array()) Fail(file, fpath, "expected array");
                    for (std::size_t i = 0; i < value.size(); ++i) CheckReference(value[i], At(fpath, i));
                } else {
                    CheckReference(value, fpath);
                }
                // Deferred because the path may name an object that comes later in the document
                // and does not exist yet.
                if (c) fixups.push_back({c, f, &value, fpath});
            } else {
                ReadValueField(*f, value, c, file, fpath);
            }
        }
    }

    // Null in the file means no reference and is not an error. For a path, the object must exist
    // and the field's own resolve must find something of the wanted type on it; the two failures
    // give different messages.
    engine::Object* ResolveOne(const json& v, const FieldInfo& f, const std::string& jpath) {
        if (v.is_null()) return nullptr;
        std::string path = v.get<std::string>();
        GameObject* g = resolve(path);
        if (!g) Fail(file, jpath, "no object at path \"" + path + "\"");
        engine::Object* o = f.resolve(*g);
        if (!o) Fail(file, jpath, "object at path \"" + path + "\" has no " + f.refType);
        return o;
    }

    void ResolveFixups() {
        for (const Fixup& fx : fixups) {
            std::vector<engine::Object*> refs;
            if (fx.field->isList()) {
                // Null entries of a list are kept as null pointers, so the other entries keep
                // their positions. A single null reference instead reaches setRefs as an empty
                // vector.
                for (std::size_t i = 0; i < fx.value->size(); ++i)
                    refs.push_back(ResolveOne((*fx.value)[i], *fx.field, At(fx.jpath, i)));
            } else if (engine::Object* o = ResolveOne(*fx.value, *fx.field, fx.jpath)) {
                refs.push_back(o);
            }
            fx.field->setRefs(*fx.component, refs);
        }
    }
};

// Matches names among direct children, one level per part. With siblings of the same name the
// first wins, and there is no return to try the second if a deeper part is missing. The root's own
// name is not part of the path; an empty path returns the root.
GameObject* FindUnderRoot(GameObject* root, const std::string& path) {
    std::vector<std::string> parts = SplitPath(path);
    Transform* t = root->transform();
    for (const std::string& part : parts) {
        Transform* next = nullptr;
        for (int i = 0; i < t->childCount(); ++i)
            if (t->GetChild(i)->gameObject()->name() == part) {
                next = t->GetChild(i);
                break;
            }
        if (!next) return nullptr;
        t = next;
    }
    return t->gameObject();
}

// Builds under an open awake batch; on failure destroys what was built and rethrows.
template <class F>
void Batched(Walk& walk, F&& body) {
    Engine& e = Engine::Current();
    e.BeginAwakeBatch();
    try {
        body();
    } catch (...) {
        // Runs while the batch is still open, and skips objects that are no longer alive.
        // Destroying the top-level objects is enough for what hangs below them. The same exception
        // then continues to the caller.
        for (GameObject* g : walk.created)
            if (g->alive()) e.DestroyObjectNow(g);
        e.EndAwakeBatch();
        throw;
    }
    e.EndAwakeBatch();
}

// ---------------------------------------------------------------------------------------------
// Writing

std::string PathFrom(const GameObject* root, const GameObject* target) {
    std::vector<std::string> names;
    for (const GameObject* g = target; g; ) {
        if (g == root) {
            if (names.empty()) return ".";
            std::string out;
            for (auto it = names.rbegin(); it != names.rend(); ++it) out += (out.empty() ? "" : "/") + *it;
            return out;
        }
        names.push_back(g->name());
        Transform* p = g->transform()->parent();
        g = p ? p->gameObject() : nullptr;
    }
    return {};  // outside the tree
}

json V2(Vector2 v) { return json::array({v.x, v.y}); }
json V3(Vector3 v) { return json::array({v.x, v.y, v.z}); }
json C4(Color c) { return json::array({c.r, c.g, c.b, c.a}); }

// The reverse of ReadList, with the same demand that V be the element type of the vector behind a.
template <class V, class W>
json ListOf(void* a, W write) {
    json out = json::array();
    for (const auto& x : *static_cast<std::vector<V>*>(a)) out.push_back(write(x));
    return out;
}

// Must stay in step with ReadValueField: each kind is written in a form that function accepts.
// Kinds not listed become null; reference fields are handled in WriteObject and do not come here.
json WriteValue(const FieldInfo& f, Component& c) {
    void* a = f.address ? f.address(c) : nullptr;
    auto same = [](const auto& x) { return json(x); };
    switch (f.kind) {
        case FieldKind::Int: return *static_cast<int*>(a);
        case FieldKind::Int64: return *static_cast<std::int64_t*>(a);
        case FieldKind::Float: return *static_cast<float*>(a);
        case FieldKind::Bool: return *static_cast<bool*>(a);
        case FieldKind::String: return *static_cast<std::string*>(a);
        case FieldKind::Enum: return f.getInt(c);
        case FieldKind::Vector2: return V2(*static_cast<Vector2*>(a));
        case FieldKind::Vector3: return V3(*static_cast<Vector3*>(a));
        case FieldKind::Color: return C4(*static_cast<Color*>(a));
        case FieldKind::IntList: return ListOf<int>(a, same);
        case FieldKind::FloatList: return ListOf<float>(a, same);
        case FieldKind::BoolList: {
            json out = json::array();
            // vector<bool> yields proxy objects rather than real bools, so each element is copied
            // into a plain bool before it goes into the JSON.
            for (bool b : *static_cast<std::vector<bool>*>(a)) out.push_back(b);
            return out;
        }
        case FieldKind::StringList: return ListOf<std::string>(a, same);
        case FieldKind::Vector2List: return ListOf<Vector2>(a, V2);
        case FieldKind::Vector3List: return ListOf<Vector3>(a, V3);
        case FieldKind::ColorList: return ListOf<Color>(a, C4);
        default: return nullptr;
    }
}

// A reference may hold a game object or a component, but a path can only name an object. On
// reading, the field's resolve picks the component from that object again.
GameObject* OwnerOf(engine::Object* o) {
    if (!o) return nullptr;
    if (auto* g = dynamic_cast<GameObject*>(o)) return g;
    if (auto* c = dynamic_cast<engine::Component*>(o)) return c->gameObject();
    return nullptr;
}

// Writes the whole subtree in full, without a "template" key, even for parts that were built from
// one. The root is passed down unchanged because reference paths are relative to it at every
// depth.
json WriteObject(const GameObject& g, const GameObject& root) {
    json j;
    j["name"] = g.name();
    j["active"] = g.activeSelf();
    j["layer"] = g.layer();
    // The tag, like "enabled" below, is left out when it has the default that reading would
    // supply.
    if (g.tag() != "Untagged") j["tag"] = g.tag();
    Transform* t = g.transform();
    j["position"] = V3(t->localPosition());
    Vector3 e = t->localEulerAngles();
    if (e.x == 0.0f && e.y == 0.0f) {
        j["rotation"] = e.z;
    } else {
        j["rotation"] = V3(e);
    }
    j["scale"] = V3(t->localScale());
    json comps = json::array();
    // Starts at 1, so the component in slot 0 is not listed; the transform's values are already
    // written as position, rotation and scale.
    for (int i = 1; i < g.componentCount(); ++i) {
        engine::Component* c = g.GetComponentAt(i);
        const ComponentType* type = ComponentRegistry::Find(typeid(*c));
        // An unregistered component stops the writing, so that it is not silently lost from the
        // output.
        if (!type) throw TemplateError("cannot write \"" + g.name() + "\": component type " + SimpleTypeName(typeid(*c)) + " is not registered");
        json jc;
        jc["type"] = type->name;
        if (!c->enabled()) jc["enabled"] = false;
        for (const FieldInfo& f : type->fields) {
            if (!f.isReference()) {
                jc[f.name] = WriteValue(f, *c);
                continue;
            }
            auto path = [&](engine::Object* o) -> json {
                // A reference to something outside the written tree has no path from root, so it
                // is stored as null, the same as an empty reference.
                std::string p = o ? PathFrom(&root, OwnerOf(o)) : std::string();
                return p.empty() ? json(nullptr) : json(p);
            };
            std::vector<engine::Object*> refs = f.getRefs(*c);
            if (f.isList()) {
                json list = json::array();
                for (engine::Object* o : refs) list.push_back(path(o));
                jc[f.name] = list;
            } else {
                jc[f.name] = refs.empty() ? json(nullptr) : path(refs.front());
            }
        }
        comps.push_back(std::move(jc));
    }
    if (!comps.empty()) j["components"] = std::move(comps);
    json children = json::array();
    for (int i = 0; i < t->childCount(); ++i) children.push_back(WriteObject(*t->GetChild(i)->gameObject(), root));
    if (!children.empty()) j["children"] = std::move(children);
    return j;
}

// ---------------------------------------------------------------------------------------------
// Cloning

template <class V>
void CopyAs(void* dst, void* src) { *static_cast<V*>(dst) = *static_cast<V*>(src); }

// The cast type for each kind must match the field's real type. Lists are copied by value, so the
// clone gets its own vector. Enums return early because they go through getInt and setInt, not
// address.
void CopyValue(const FieldInfo& f, Component& src, Component& dst) {
    if (f.kind == FieldKind::Enum) {
        f.setInt(dst, f.getInt(src));
        return;
    }
    void* s = f.address(src);
    void* d = f.address(dst);
    switch (f.kind) {
        case FieldKind::Int: CopyAs<int>(d, s); break;
        case FieldKind::Int64: CopyAs<std::int64_t>(d, s); break;
        case FieldKind::Float: CopyAs<float>(d, s); break;
        case FieldKind::Bool: CopyAs<bool>(d, s); break;
        case FieldKind::String: CopyAs<std::string>(d, s); break;
        case FieldKind::Vector2: CopyAs<Vector2>(d, s); break;
        case FieldKind::Vector3: CopyAs<Vector3>(d, s); break;
        case FieldKind::Color: CopyAs<Color>(d, s); break;
        case FieldKind::IntList: CopyAs<std::vector<int>>(d, s); break;
        case FieldKind::FloatList: CopyAs<std::vector<float>>(d, s); break;
        case FieldKind::BoolList: CopyAs<std::vector<bool>>(d, s); break;
        case FieldKind::StringList: CopyAs<std::vector<std::string>>(d, s); break;
        case FieldKind::Vector2List: CopyAs<std::vector<Vector2>>(d, s); break;
        case FieldKind::Vector3List: CopyAs<std::vector<Vector3>>(d, s); break;
        case FieldKind::ColorList: CopyAs<std::vector<Color>>(d, s); break;
        default: break;
    }
}

// Copies a live tree in two passes: Clone creates all objects and components and fills map, then
// CopyFields copies the field values. The order matters, because a reference can be redirected
// only when its target's copy is in the map.
struct Cloner {
    std::unordered_map<const engine::Object*, engine::Object*> map;
    struct Pair {
        engine::Component* src;
        engine::Component* dst;
        const ComponentType* type;
    };
    std::vector<Pair> pairs;
    std::vector<GameObject*> created;

    GameObject* Clone(const GameObject& src, Transform* parent, bool top) {
        GameObject* g = GameObject::Create(src.name());
        if (top) created.push_back(g);
        map[&src] = g;
        // The transform is mapped separately since the component loop below starts at 1, so
        // references to it are redirected too.
        map[src.transform()] = g->transform();
        if (parent) g->transform()->SetParent(parent, false);
        g->SetActive(src.activeSelf());
        g->SetLayer(src.layer());
        g->SetTag(src.tag());
        Transform* st = src.transform();
        Transform* dt = g->transform();
        // A clone without a parent takes the original's world values, so it appears in the same
        // place: a child at local x 1 under an unrotated, unscaled parent at x 10 is cloned to x
        // 11. With a parent given, the local values are kept and the clone moves to that parent's
        // space.
        if (top && !parent) {
            dt->SetPosition(st->position());
            dt->SetEulerAngles(st->eulerAngles());
            dt->SetLossyScale(st->lossyScale());
        } else {
            dt->SetLocalPosition(st->localPosition());
            dt->SetLocalEulerAngles(st->localEulerAngles());
            dt->SetLocalScale(st->localScale());
        }
        for (int i = 1; i < src.componentCount(); ++i) {
            engine::Component* c = src.GetComponentAt(i);
            const ComponentType* type = ComponentRegistry::Find(typeid(*c));
            if (!type)
                throw TemplateError("cannot clone \"" + src.name() + "\": component type " + SimpleTypeName(typeid(*c)) +
                                    " is not registered");
            engine::Component* nc = type->add(*g);
            nc->SetEnabled(c->enabled());
            map[c] = nc;
            pairs.push_back({c, nc, type});
        }
        for (int i = 0; i < st->childCount(); ++i) Clone(*st->GetChild(i)->gameObject(), g->transform(), false);
        return g;
    }

    void CopyFields() {
        for (const Pair& p : pairs) {
            for (const FieldInfo& f : p.type->fields) {
                if (!f.isReference()) {
                    CopyValue(f, *p.src, *p.dst);
                    continue;
                }
                std::vector<engine::Object*> refs = f.getRefs(*p.src);
                // References inside the cloned tree are switched to the copies. Those pointing
                // outside it, and null ones, are not in the map and stay as they are.
                for (auto& o : refs)
                    if (auto it = map.find(o); it != map.end()) o = it->second;
                f.setRefs(*p.dst, refs);
            }
        }
    }
};

// Failures give null instead of an error, because BuildObject visits the same key and reports the
// problem with its position. The returned pointer is kept valid by the cache entry, so it is for
// immediate use and must not be held across ClearCache.
const json* NestedRoot(const json& obj) {
    auto it = obj.find("template");
    if (it == obj.end() || !it->is_string()) return nullptr;
    try {
        return &Template::Load(it->get<std::string>())->json();
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Public API

void SetTemplateTextLoader(TextLoader loader) {
    CustomLoader() = std::move(loader);
    // Cached templates came from the previous loader's text, so they are dropped and read again
    // through the new one.
    Template::ClearCache();
}

// A TemplateError from a custom loader passes through unchanged; any other standard exception is
// turned into a TemplateMissingError, which is what TryLoad looks for.
std::string LoadTemplateText(const std::string& path) {
    try {
        return CustomLoader() ? CustomLoader()(path) : DefaultLoad(path);
    } catch (const TemplateError&) {
        throw;
    } catch (const std::exception& e) {
        throw TemplateMissingError(path + ": cannot read: " + e.what());
    }
}

Template::Template(std::string path, std::shared_ptr<const nlohmann::json> json)
    : m_path(std::move(path)), m_json(std::move(json)) {}

// Gives out a template only after the whole document has passed the checking walk. It does not
// touch the cache for its own path; Load does that.
std::shared_ptr<const Template> Template::Parse(const std::string& path, const std::string& text) {
    auto doc = std::make_shared<nlohmann::json>();
    try {
        *doc = json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw TemplateError(path + ": invalid JSON: " + e.what());
    }
    Walk walk;
    walk.file = path;
    const nlohmann::json& root = *doc;
    // Paths are checked against the JSON itself, since no objects exist at this point. References
    // in this document are relative to its root object.
    walk.pathExists = [&root](const std::string& p) { return root.is_object() && JsonPathExists(root, SplitPath(p), 0); };
    walk.BuildObject(root, "", nullptr, true);
    return std::make_shared<const Template>(path, std::move(doc));
}

// Returns the cached template if there is one, otherwise reads and parses. A failed load is not
// cached, so the next call tries again.
std::shared_ptr<const Template> Template::Load(const std::string& path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    // Templates made from templates: one that (through others) is made from itself is refused.
    static thread_local std::vector<std::string> loading;
    // Lists the loads in progress on this thread. If a names b and b names a, the list holds a and
    // b when a is asked for again, and the load is refused instead of recursing without end.
    for (const std::string& p : loading)
        if (p == path) throw TemplateError(path + ": is made from itself");
    loading.push_back(path);
    std::shared_ptr<const Template> t;
    try {
        t = Parse(path, LoadTemplateText(path));
    } catch (...) {
        // The entry has to be removed on failure as well, or later attempts to load this path
        // would be reported as a cycle.
        loading.pop_back();
        throw;
    }
    loading.pop_back();
    cache[path] = t;
    return t;
}

// Null stands only for text that could not be read; a template that exists but is invalid still
// throws.
std::shared_ptr<const Template> Template::TryLoad(const std::string& path) {
    try {
        return Load(path);
    } catch (const TemplateMissingError&) {
        return nullptr;
    }
}

// Takes a snapshot: later changes to the object do not reach the template. The path is only a
// label here, as nothing is put into the cache under it.
std::shared_ptr<const Template> Template::FromObject(const GameObject& root, const std::string& path) {
    auto doc = std::make_shared<nlohmann::json>(WriteObject(root, root));
    return std::make_shared<const Template>(path, std::move(doc));
}

void Template::ClearCache() { Cache().clear(); }

std::string Template::Dump(int indent) const { return m_json->dump(indent); }

GameObject* Instantiate(const Template& source, Transform* parent) {
    Walk walk;
    walk.file = source.path();
    walk.build = true;
    GameObject* root = nullptr;
    Batched(walk, [&] {
        root = walk.BuildObject(source.json(), "", parent, true);
        // Set only now because it needs the finished root. ResolveFixups stays inside the batch,
        // so references are in place before the batch ends, and a bad one still triggers the
        // clean-up.
        walk.resolve = [root](const std::string& p) { return FindUnderRoot(root, p); };
        walk.ResolveFixups();
    });
    return root;
}

GameObject* Instantiate(const std::string& templatePath, Transform* parent) {
    // The temporary shared pointer lives until the whole call expression ends, so the template
    // outlasts the build.
    return Instantiate(*Template::Load(templatePath), parent);
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    Cloner cloner;
    Walk walk;  // only for the clean-up on failure
    GameObject* root = nullptr;
    Batched(walk, [&] {
        try {
            root = cloner.Clone(original, parent, true);
            cloner.CopyFields();
        } catch (...) {
            // Batched destroys what it finds in walk.created, so the cloner's list is handed over
            // before the exception goes on.
            walk.created = cloner.created;
            throw;
        }
    });
    return root;
}

std::string SerializeObject(const GameObject& root, int indent) { return WriteObject(root, root).dump(indent); }

// Reads the text without parsing it, so a scene file with invalid JSON still counts as existing.
bool SceneFileExists(const std::string& sceneName) {
    try {
        LoadTemplateText("Scenes/" + sceneName);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void BuildSceneFromFile(const std::string& sceneName, Scene& /*scene*/) {
    const std::string file = "Scenes/" + sceneName;
    json doc;
    try {
        doc = json::parse(LoadTemplateText(file));
    } catch (const json::exception& e) {
        throw TemplateError(file + ": invalid JSON: " + e.what());
    }
    if (!doc.is_object()) Fail(file, "", "expected object");
    for (const auto& [key, value] : doc.items())
        if (key != "roots") Fail(file, key, "unknown key");
    auto rootsIt = doc.find("roots");
    // A scene without "roots" is valid and creates nothing.
    if (rootsIt == doc.end()) return;
    if (!rootsIt->is_array()) Fail(file, "roots", "expected array");
    const json& roots = *rootsIt;

    // References start with a root's name.
    Walk check;
    check.file = file;
    check.pathExists = [&roots](const std::string& p) {
        std::vector<std::string> parts = SplitPath(p);
        if (parts.empty()) return false;
        for (const auto& r : roots)
            if (r.is_object() && JsonName(r) == parts[0] && JsonPathExists(r, parts, 1)) return true;
        return false;
    };
    // All roots are checked before the first is built, so an error in the last one is found while
    // nothing has been created.
    for (std::size_t i = 0; i < roots.size(); ++i) check.BuildObject(roots[i], At("roots", i), nullptr, true);

    Walk walk;
    walk.file = file;
    walk.build = true;
    Batched(walk, [&] {
        // Passing true for top records each root in walk.created, which serves both the clean-up
        // and the lookup of references below.
        for (std::size_t i = 0; i < roots.size(); ++i) walk.BuildObject(roots[i], At("roots", i), nullptr, true);
        std::vector<GameObject*> built = walk.created;
        walk.resolve = [built](const std::string& p) -> GameObject* {
            std::vector<std::string> parts = SplitPath(p);
            if (parts.empty()) return nullptr;
            for (GameObject* r : built) {
                if (r->name() != parts[0]) continue;
                std::string rest;
                for (std::size_t i = 1; i < parts.size(); ++i) rest += (rest.empty() ? "" : "/") + parts[i];
                // For a path of just the root's name rest is empty and the root itself is
                // returned. If this root lacks the rest of the path, the loop goes on to the next
                // one with the same name.
                if (GameObject* g = FindUnderRoot(r, rest)) return g;
            }
            return nullptr;
        };
        walk.ResolveFixups();
    });
}

}  // namespace engine
