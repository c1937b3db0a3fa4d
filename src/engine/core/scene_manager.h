#pragma once
// Scenes: named groups of root objects, loaded beside each other over frames.
//
// A scene is built either by a builder registered with SceneManager::RegisterScene, or, when no
// builder has that name, from the scene file "Scenes/<name>" read through the resource text
// loader (see template.h): {"roots": [ <object>, ... ]} with objects as in templates; references
// in a scene file are paths that start with a root object's name.
//
// Loads and unloads are carried out at the end of the frame in which they were asked for
// (after queued destruction), so their operation reports isDone from the next frame on. Objects of
// a loaded scene get Awake/OnEnable when the build completes, Start on the next frame.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
struct SceneData;

// A value handle to a scene; invalid once the scene is unloaded.
class Scene {
public:
    Scene() = default;
    bool IsValid() const;
    bool isLoaded() const;
    std::string name() const;  // "" when invalid
    int handle() const { return m_handle; }
    int rootCount() const;
    std::vector<GameObject*> GetRootGameObjects() const;
    bool operator==(const Scene& o) const { return m_handle == o.m_handle; }

    // Internal: resolves the handle on the current engine (nullptr when gone).
    SceneData* data() const;
    explicit Scene(int handle) : m_handle(handle) {}

private:
    int m_handle = 0;
};

// Progress of an asynchronous scene load or unload.
class AsyncOperation {
public:
    bool isDone() const { return m_done; }
    float progress() const { return m_done ? 1.0f : 0.0f; }
    // True when the operation could not be carried out (unknown scene, builder error, ...).
    bool failed() const { return m_failed; }
    const std::string& error() const { return m_error; }
    // The scene the operation concerns (invalid when it failed).
    Scene scene() const { return Scene(m_sceneHandle); }

    void Complete() { m_done = true; }
    void Fail(std::string message) {
        m_done = true;
        m_failed = true;
        m_error = std::move(message);
    }
    int m_sceneHandle = 0;

private:
    bool m_done = false;
    bool m_failed = false;
    std::string m_error;
};

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
public:
    static constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";

    // Registers (or replaces) the builder of a named scene on the current engine.
    static void RegisterScene(const std::string& name, SceneBuilder builder);
    static bool HasScene(const std::string& name);

    // Starts loading a scene beside the loaded ones. The scene appears at once in the scene list
    // (isLoaded false) and is built at the end of the frame. A name with neither a builder nor a
    // scene file gives an operation that is done and failed.
    static std::shared_ptr<AsyncOperation> LoadSceneAdditiveAsync(const std::string& name);
    // Starts unloading the first loaded scene of that name (or the given scene): its objects
    // are destroyed at the end of the frame. Unknown or not-loaded scenes, the persistent scene
    // and the only loaded scene give a failed operation.
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene scene);

    static Scene GetActiveScene();
    // Only a loaded scene can become active.
    static bool SetActiveScene(Scene scene);
    // First scene in the list with that name (loaded or loading); invalid when none.
    static Scene GetSceneByName(const std::string& name);
    // The scene list (without the persistent scene), in load order.
    static int sceneCount();
    static Scene GetSceneAt(int index);
    static std::vector<Scene> GetLoadedScenes();
    // Moves a root object (and its children) to the persistent scene, which is never unloaded.
    // A non-root object is left where it is.
    static void DontDestroyOnLoad(GameObject* object);
    static Scene GetPersistentScene();
};

inline void DontDestroyOnLoad(GameObject* object) { SceneManager::DontDestroyOnLoad(object); }

}  // namespace engine
