/*
 * Passes scene requests to the current engine and wraps what it finds in Scene values that hold
 * only an integer handle. Each Scene query looks that handle up again, so a kept Scene answers
 * with empty defaults once the lookup fails. Lookups that find nothing return handle 0, the same
 * as a default Scene.
 */
#include "engine/core/scene_manager.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {

SceneData* Scene::data() const { return Engine::Current().FindScene(m_handle); }
bool Scene::IsValid() const { return data() != nullptr; }
bool Scene::isLoaded() const {
    SceneData* d = data();
    return d && d->loaded;
}
std::string Scene::name() const {
    SceneData* d = data();
    return d ? d->name : std::string();
}
int Scene::rootCount() const {
    SceneData* d = data();
    return d ? static_cast<int>(d->roots.size()) : 0;
}
// Returns a copy of the list, so moving roots between scenes while walking it does not disturb the
// loop; the objects themselves are not kept alive by it.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    SceneData* d = data();
    return d ? d->roots : std::vector<GameObject*>{};
}

void SceneManager::RegisterScene(const std::string& name, SceneBuilder builder) {
    Engine::Current().RegisterScene(name, std::move(builder));
}
bool SceneManager::HasScene(const std::string& name) { return Engine::Current().HasSceneBuilder(name); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAdditiveAsync(const std::string& name) {
    return Engine::Current().LoadSceneAsync(name);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    Engine& e = Engine::Current();
    SceneData* target = nullptr;
    // Skips scenes already queued, so with two loaded scenes of one name and the first queued, the
    // second is chosen.
    for (const auto& s : e.scenes())
        if (s->name == name && s->loaded && !s->unloadQueued) {
            target = s.get();
            break;
        }
    // The fallback may be a scene still loading or already queued, or null; the engine decides
    // what operation that gives.
    if (!target) target = e.FindSceneByName(name);
    return e.UnloadSceneAsync(target);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene scene) {
    return Engine::Current().UnloadSceneAsync(scene.data());
}

Scene SceneManager::GetActiveScene() {
    SceneData* s = Engine::Current().activeScene();
    return Scene(s ? s->handle : 0);
}

bool SceneManager::SetActiveScene(Scene scene) { return Engine::Current().SetActiveScene(scene.data()); }

Scene SceneManager::GetSceneByName(const std::string& name) {
    SceneData* s = Engine::Current().FindSceneByName(name);
    return Scene(s ? s->handle : 0);
}

int SceneManager::sceneCount() { return static_cast<int>(Engine::Current().scenes().size()); }

Scene SceneManager::GetSceneAt(int index) {
    const auto& list = Engine::Current().scenes();
    if (index < 0 || index >= static_cast<int>(list.size())) return Scene();
    return Scene(list[index]->handle);
}

std::vector<Scene> SceneManager::GetLoadedScenes() {
    std::vector<Scene> out;
    // Scenes still loading are left out, so the result can be shorter than sceneCount().
    for (const auto& s : Engine::Current().scenes())
        if (s->loaded) out.emplace_back(s->handle);
    return out;
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
    if (!object || !object->alive() || object->transform()->parent()) return;
    Engine& e = Engine::Current();
    SceneData* persistent = e.persistentScene();
    SceneData* from = e.FindScene(object->scene().handle());
    // An object already in the persistent scene stops here, so repeated calls never list it twice.
    if (!persistent || from == persistent) return;
    // Both root lists are updated here, keeping the object in just one of them; without a source
    // scene only the append happens.
    if (from) std::erase(from->roots, object);
    persistent->roots.push_back(object);
    e.MoveToScene(object, persistent);
}

Scene SceneManager::GetPersistentScene() {
    SceneData* s = Engine::Current().persistentScene();
    return Scene(s ? s->handle : 0);
}

}  // namespace engine
