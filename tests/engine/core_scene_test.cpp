// Scenes: additive loads over frames, failures, unloads, the active scene, persistent objects.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"

using namespace engine;

namespace {

// Checks that scenes are loaded beside each other, activated and unloaded through operations that
// finish while frames run. A test asks for a load or unload, runs frames, then looks at the
// operation, the scene handles and a log of component callbacks. Requests that cannot be met come
// back already failed, without a frame. The fixture registers one scene built in code, while other
// tests add a broken builder or serve scene text through a loader that must be removed afterwards.
std::vector<std::string> g_log;

class Marker : public Component {
public:
    int value = 0;
    Handle<GameObject> other;
    void Awake() override { g_log.push_back("Awake " + name() + " value=" + std::to_string(value)); }
    void Start() override { g_log.push_back("Start " + name()); }
    void OnDestroy() override { g_log.push_back("OnDestroy " + name()); }
    // The names given here are the keys a scene file uses for the fields; other is written there
    // as an object path and becomes a handle when the scene is built.
    static void DeclareFields(FieldList& f) {
        f.Add("value", &Marker::value);
        f.Add("other", &Marker::other);
    }
};
ENGINE_REGISTER_COMPONENT(Marker);

class CoreScene : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        SceneManager::RegisterScene("Level", [](Scene& scene) {
            GameObject* g = GameObject::Create("levelRoot");
            // Create is given no scene, so this checks that new objects go to the scene being
            // built even though another one is active.
            EXPECT_EQ(g->scene(), scene);
            // Fields set after AddComponent are in place before Awake runs.
            g->AddComponent<Marker>()->value = 7;
        });
    }
    // The loader is global and would otherwise stay in place for the tests that follow.
    void TearDown() override { SetTemplateTextLoader(nullptr); }
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
};

}  // namespace

TEST_F(CoreScene, AdditiveLoadCompletesOverFramesAndBuildsIntoTheNewScene) {
    auto op = SceneManager::LoadSceneAdditiveAsync("Level");
    ASSERT_FALSE(op->failed());
    EXPECT_FALSE(op->isDone());
    // The scene can be found and counts in sceneCount from the moment of the request; only
    // isLoaded tells that its objects are there.
    Scene level = SceneManager::GetSceneByName("Level");
    EXPECT_TRUE(level.IsValid());
    EXPECT_FALSE(level.isLoaded());
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    engine.Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(level.isLoaded());
    EXPECT_EQ(g_log, (std::vector<std::string>{"Awake levelRoot value=7"}));
    EXPECT_EQ(level.rootCount(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Main");  // loading does not change the active scene
    // Awake ran in the frame that built the scene; Start has to wait for the following one.
    engine.Frame();
    EXPECT_EQ(g_log.back(), "Start levelRoot");
}

TEST_F(CoreScene, UnknownSceneGivesAFailedOperation) {
    auto op = SceneManager::LoadSceneAdditiveAsync("Nowhere");
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_NE(op->error().find("Nowhere"), std::string::npos);
    EXPECT_FALSE(SceneManager::GetSceneByName("Nowhere").IsValid());
    // The failed request must not leave a scene that turns up later, so the count is taken after a
    // frame.
    engine.Frame();
    EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(CoreScene, BuilderErrorFailsTheOperationAndLeavesNothingBehind) {
    SceneManager::RegisterScene("Broken", [](Scene&) {
        GameObject::Create("half")->AddComponent<Marker>();
        // The builder throws with one object already made. The operation catches the exception and
        // keeps its text as the error, so Frame itself does not throw.
        throw std::runtime_error("bad scene data");
    });
    auto op = SceneManager::LoadSceneAdditiveAsync("Broken");
    engine.Frame();
    EXPECT_TRUE(op->failed());
    EXPECT_EQ(op->error(), "bad scene data");
    EXPECT_FALSE(SceneManager::GetSceneByName("Broken").IsValid());
    EXPECT_TRUE(g_log.empty());  // nothing was awake, so nothing is destroyed with callbacks
    EXPECT_TRUE(FindObjectsOfType<Marker>(true).empty());
}

TEST_F(CoreScene, ActiveSceneReceivesNewObjectsAndUnloadDestroysASceneObjects) {
    SceneManager::LoadSceneAdditiveAsync("Level");
    engine.Frame();
    Scene level = SceneManager::GetSceneByName("Level");
    Scene main = SceneManager::GetActiveScene();
    // An empty scene handle is refused and the active scene stays as it was.
    EXPECT_FALSE(SceneManager::SetActiveScene(Scene()));
    ASSERT_TRUE(SceneManager::SetActiveScene(level));
    GameObject* spawned = GameObject::Create("spawned");
    EXPECT_EQ(spawned->scene(), level);
    Handle<GameObject> h = spawned;

    auto unload = SceneManager::UnloadSceneAsync("Level");
    EXPECT_FALSE(unload->isDone());
    // The request alone destroys nothing; both the object and the scene last until the frame runs.
    EXPECT_TRUE(h);
    engine.Frame();
    EXPECT_TRUE(unload->isDone());
    EXPECT_FALSE(unload->failed());
    EXPECT_FALSE(h);
    EXPECT_FALSE(level.IsValid());
    // spawned carries no Marker and logs nothing, so the last entry comes from the object the
    // builder made.
    EXPECT_EQ(g_log.back(), "OnDestroy levelRoot");
    EXPECT_EQ(SceneManager::GetActiveScene(), main);  // the active scene passed to one still loaded
}

TEST_F(CoreScene, UnloadRefusals) {
    EXPECT_TRUE(SceneManager::UnloadSceneAsync("Nowhere")->failed());
    // Refused because no loaded scene would remain. The persistent scene is refused as well,
    // although it is not counted among the scenes.
    EXPECT_TRUE(SceneManager::UnloadSceneAsync("Main")->failed());  // the only loaded scene
    EXPECT_TRUE(SceneManager::UnloadSceneAsync(SceneManager::GetPersistentScene())->failed());
    SceneManager::LoadSceneAdditiveAsync("Level");
    EXPECT_TRUE(SceneManager::UnloadSceneAsync("Level")->failed());  // not loaded yet
}

TEST_F(CoreScene, PersistentObjectsSurviveTheUnloadOfTheirScene) {
    SceneManager::LoadSceneAdditiveAsync("Level");
    engine.Frame();
    Scene level = SceneManager::GetSceneByName("Level");
    SceneManager::SetActiveScene(level);
    GameObject* keep = GameObject::Create("keep");
    GameObject* child = GameObject::Create("child", keep->transform());
    DontDestroyOnLoad(child);  // not a root: stays where it is
    EXPECT_EQ(child->scene(), level);
    // Moving a root takes its children along, which is how child gets into the persistent scene
    // after its own call had no effect.
    DontDestroyOnLoad(keep);
    EXPECT_EQ(keep->scene(), SceneManager::GetPersistentScene());
    EXPECT_EQ(child->scene(), SceneManager::GetPersistentScene());
    Handle<GameObject> hk = keep;
    SceneManager::UnloadSceneAsync(level);
    engine.RunFrames(2);
    EXPECT_TRUE(hk);
    // The object built by the Level scene had a Transform too, so a count of two also shows that
    // the unload removed it.
    EXPECT_EQ(FindObjectsOfType<Transform>().size(), 2u);  // keep and child, found in the persistent scene
    EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(CoreScene, SceneFilesBuildObjectsWithReferencesBetweenRoots) {
    std::map<std::string, std::string> files = {
        {"Scenes/FromFile", R"({"roots": [
            {"name": "a", "components": [{"type": "Marker", "value": 3, "other": "b/inner"}]},
            {"name": "b", "children": [{"name": "inner"}]}
        ]})"},
        {"Scenes/BadFile", R"({"roots": [{"name": "a", "components": [{"type": "Marker", "value": "x"}]}]})"},
    };
    // The map is captured by copy, so the loader does not depend on this function's local
    // variable.
    SetTemplateTextLoader([files](const std::string& path) {
        auto it = files.find(path);
        if (it == files.end()) throw std::runtime_error("missing");
        return it->second;
    });
    auto ok = SceneManager::LoadSceneAdditiveAsync("FromFile");
    auto bad = SceneManager::LoadSceneAdditiveAsync("BadFile");
    // Both loads finish in one frame, and the failure of the second must not harm the first.
    engine.Frame();
    EXPECT_FALSE(ok->failed());
    Marker* m = FindObjectOfType<Marker>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->value, 3);
    ASSERT_TRUE(m->other);
    EXPECT_EQ(m->other->name(), "inner");
    EXPECT_TRUE(bad->failed());
    EXPECT_EQ(bad->error(), "Scenes/BadFile: roots[0].components[0].value: expected int");
}

namespace {
class Switcher : public Component {};

// A scene switch as the game's loader runs it: on a persistent object, load beside, wait,
// activate, unload the previous scene.
Routine Switch(std::vector<std::string>& steps, std::string target) {
    std::string previous = SceneManager::GetActiveScene().name();
    auto load = SceneManager::LoadSceneAdditiveAsync(target);
    while (!load->isDone()) co_await NextFrame{};
    // An unknown scene gives an operation that is already done, so the loop above is skipped and
    // this runs in the routine's first step. Leaving here keeps the old scene loaded and active.
    if (load->failed()) {
        steps.push_back("failed " + target);
        co_return;
    }
    steps.push_back("loaded@" + std::to_string(Time::frameCount()));
    // Done before the unload so that objects created while the previous scene goes away land in
    // the target.
    SceneManager::SetActiveScene(SceneManager::GetSceneByName(target));
    auto unload = SceneManager::UnloadSceneAsync(previous);
    while (!unload->isDone()) co_await NextFrame{};
    steps.push_back("unloaded " + previous + "@" + std::to_string(Time::frameCount()));
}
}  // namespace

TEST_F(CoreScene, ASwitchRoutineComposesLoadActivationAndUnload) {
    GameObject* loader = GameObject::Create("loader");
    // The routine belongs to this object. In Main it would be destroyed with that scene, and the
    // step after the unload would never be logged.
    DontDestroyOnLoad(loader);
    Switcher* s = loader->AddComponent<Switcher>();
    GameObject::Create("inMain");
    std::vector<std::string> steps;
    RoutineHandle h = s->StartRoutine(Switch(steps, "Level"));
    engine.RunFrames(4);
    EXPECT_FALSE(h);
    // Asked before the first frame: built at the end of frame 1, seen by the routine on frame 2.
    EXPECT_EQ(steps, (std::vector<std::string>{"loaded@2", "unloaded Main@3"}));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Level");
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(FindObjectsOfType<Marker>().size(), 1u);
    s->StartRoutine(Switch(steps, "Nowhere"));
    // No frame has run since the start, so the failure was recorded inside StartRoutine.
    EXPECT_EQ(steps.back(), "failed Nowhere");
}
