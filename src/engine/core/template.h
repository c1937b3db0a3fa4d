#pragma once
// Templates (prefabs): JSON object trees instantiated by deep copy, and cloning of live objects.
//
// A template file holds one object:
//   { "name": "Enemy", "active": true, "layer": 8 or "CharaWalk", "tag": "Enemy",
//     "position": [x, y] or [x, y, z], "rotation": z-degrees or [x, y, z],
//     "scale": s or [x, y] or [x, y, z],
//     "components": [ { "type": "Mover", "enabled": true, "m_Speed": 2.5, "target": "Body/Arm" } ],
//     "children": [ <object>, ... ] }
// Every key is optional except a component's "type"; absent fields keep the component's defaults.
// An object may be made from another template: { "template": "Prefabs/Player/Player", "name": "Hero",
// "position": [1, 0], "components": [...], "children": [...] } builds that template's tree (its own
// references resolved inside it), then the keys given override its root's and the components and
// children given are added. A template made from itself (directly or not) is refused.
// Vectors are [x, y(, z)] arrays or {"x":..,"y":..} objects; colours [r, g, b(, a)], {"r":..} or
// "#RRGGBB(AA)". A reference is a path of child names from the template's root object ("." or ""
// for the root itself), or null; a component reference names the object holding the component.
//
// Templates are checked when loaded: an unknown key, a mistyped value, an unknown component type
// or a reference path that names no object throws TemplateError with the file and the JSON path,
// e.g. "Prefabs/Stages/b01: children[2].components[0].m_Speed: expected float".

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/game_object.h"

namespace engine {

class TemplateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// The template's text cannot be read (no such resource); a malformed template is a plain TemplateError.
class TemplateMissingError : public TemplateError {
public:
    using TemplateError::TemplateError;
};

// Reads the text of a resource by its path without extension. The default reads
// BLOCKRUN_ASSETS_DIR "/" path ".json"; a loader throws (any exception) when the resource is missing.
using TextLoader = std::function<std::string(const std::string& path)>;
void SetTemplateTextLoader(TextLoader loader);  // an empty loader restores the default
std::string LoadTemplateText(const std::string& path);  // TemplateMissingError when unreadable

class Template {
public:
    // Loads (once; later calls reuse it) and checks a template file.
    static std::shared_ptr<const Template> Load(const std::string& path);
    // For optional pieces: null when the resource does not exist (TemplateMissingError), while a
    // template that exists but is malformed still throws. Missing results are not cached, so a
    // resource added later is found.
    static std::shared_ptr<const Template> TryLoad(const std::string& path);
    // Parses and checks template text; `path` names it in error messages.
    static std::shared_ptr<const Template> Parse(const std::string& path, const std::string& text);
    // Captures a live object tree (its declared fields, references as paths) as a template.
    static std::shared_ptr<const Template> FromObject(const GameObject& root, const std::string& path = "");
    static void ClearCache();

    const std::string& path() const { return m_path; }
    const nlohmann::json& json() const { return *m_json; }
    std::string Dump(int indent = 2) const;

    Template(std::string path, std::shared_ptr<const nlohmann::json> json);

private:
    std::string m_path;
    std::shared_ptr<const nlohmann::json> m_json;
};

// Builds a new object tree from a template under `parent` (root of the active scene when null),
// with the template's local position, rotation and scale. Awake/OnEnable run once the whole tree
// has been built and every field and reference set.
GameObject* Instantiate(const Template& source, Transform* parent = nullptr);
GameObject* Instantiate(const std::string& templatePath, Transform* parent = nullptr);
// Clones a live object tree: names, flags, transforms, components and their declared fields;
// references into the tree point at the clone's counterparts, others stay as they were.
// Unregistered component types cannot be cloned (TemplateError).
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
// Clones the component's object and returns the clone's matching component.
template <class T, class = std::enable_if_t<std::is_base_of_v<Component, T>>>
T* Instantiate(const T& original, Transform* parent = nullptr) {
    const GameObject* src = original.gameObject();
    int index = 0;
    for (int i = 0; i < src->componentCount(); ++i)
        if (src->GetComponentAt(i) == &original) index = i;
    GameObject* clone = Instantiate(*src, parent);
    return dynamic_cast<T*>(clone->GetComponentAt(index));
}

// Writes an object tree as template JSON text.
std::string SerializeObject(const GameObject& root, int indent = 2);

// Scene files: "Scenes/<name>" holding {"roots": [ <object>, ... ]}.
bool SceneFileExists(const std::string& sceneName);
void BuildSceneFromFile(const std::string& sceneName, Scene& scene);

}  // namespace engine
