// Single-instance bases: plain instances and scene component singletons.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "shell/singleton_base.h"
#include "shell/singleton_behaviour.h"

using namespace engine;

namespace {

int g_initCalls = 0;
bool g_existedDuringInit = true;

class Counter : public SingletonBase<Counter> {
public:
    int value = 0;

protected:
    void OnInit() override {
        ++g_initCalls;
        g_existedDuringInit = ExistInstance();
        value = 42;
    }
};

}  // namespace

TEST(SingletonBase, CreatedOnFirstAccessWithOnInitBeforeTheSlotIsFilled) {
    Counter::ResetInstanceForTests();
    g_initCalls = 0;
    EXPECT_FALSE(Counter::ExistInstance());
    EXPECT_FALSE(Counter::ExistInstance());  // asking does not create
    Counter& a = Counter::Instance();
    EXPECT_TRUE(Counter::ExistInstance());
    EXPECT_EQ(g_initCalls, 1);
    EXPECT_FALSE(g_existedDuringInit);
    EXPECT_EQ(a.value, 42);
    a.value = 5;
    EXPECT_EQ(&Counter::Instance(), &a);
    EXPECT_EQ(Counter::Instance().value, 5);
    EXPECT_EQ(g_initCalls, 1);
}

namespace {

std::vector<std::string> g_log;

class Manager : public SingletonBehaviour<Manager> {
public:
    int id = 0;

protected:
    void OnAwake() override { g_log.push_back("OnAwake " + gameObject()->name()); }
};

class Other : public SingletonBehaviour<Other> {};

// Replaces the creation callback the way scene presenters do: claims the slot only.
class PresenterLike : public SingletonBehaviour<PresenterLike> {
public:
    bool claimed = false;
    void Awake() override { claimed = InitInstance(); }
};

class SingletonBehaviourTest : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
};

}  // namespace

TEST_F(SingletonBehaviourTest, InstanceCreatesAnObjectNamedAfterTheTypeThatSurvivesLoads) {
    EXPECT_FALSE(Manager::ExistInstance());
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0);  // ExistInstance did not create
    Manager* m = Manager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->gameObject()->name(), "Manager");
    EXPECT_EQ(g_log, (std::vector<std::string>{"OnAwake Manager"}));
    EXPECT_TRUE(Manager::ExistInstance());
    EXPECT_EQ(Manager::Instance(), m);
    EXPECT_EQ(m->gameObject()->scene(), SceneManager::GetPersistentScene());
    EXPECT_FALSE(Other::ExistInstance());  // one slot per type
}

TEST_F(SingletonBehaviourTest, InstancePrefersAPlacedComponentAndReplacesADestroyedOne) {
    GameObject* placed = GameObject::Create("placed");
    Manager* m = placed->AddComponent<Manager>();
    m->id = 1;
    EXPECT_EQ(Manager::Instance(), m);
    EXPECT_EQ(SceneManager::GetPersistentScene().rootCount(), 1);

    Destroy(placed);
    EXPECT_EQ(Manager::Instance(), m);  // still alive until the end of the frame
    engine.Frame();
    EXPECT_FALSE(Manager::ExistInstance());
    Manager* fresh = Manager::Instance();
    EXPECT_NE(fresh->gameObject()->name(), "placed");
    EXPECT_EQ(fresh->id, 0);
}

TEST_F(SingletonBehaviourTest, InactivePlacedComponentIsSkippedThenBecomesADuplicateWhenActivated) {
    // A component placed without claiming the slot (its object inactive, so no Awake yet)...
    GameObject* holder = GameObject::Create("holder");
    holder->SetActive(false);
    Manager* waiting = holder->AddComponent<Manager>();
    EXPECT_FALSE(Manager::ExistInstance());
    // ...is not found while inactive: Instance creates one.
    Manager* created = Manager::Instance();
    EXPECT_NE(created, waiting);
    // Activating the placed one now makes it a duplicate that destroys its own object.
    Handle<GameObject> h = holder;
    holder->SetActive(true);
    engine.Frame();
    EXPECT_FALSE(h);
    EXPECT_EQ(Manager::Instance(), created);
}

TEST_F(SingletonBehaviourTest, TopMostObjectOfTheHierarchyIsKeptAlive) {
    GameObject* top = GameObject::Create("top");
    GameObject* middle = GameObject::Create("middle", top->transform());
    GameObject* leaf = GameObject::Create("leaf", middle->transform());
    leaf->AddComponent<Manager>();
    EXPECT_EQ(top->scene(), SceneManager::GetPersistentScene());
    EXPECT_EQ(leaf->scene(), SceneManager::GetPersistentScene());
    EXPECT_EQ(leaf->transform()->parent(), middle->transform());
}

TEST_F(SingletonBehaviourTest, DuplicateInALaterSceneDestroysItsOwnObject) {
    Manager* first = Manager::Instance();
    SceneManager::RegisterScene("Later", [](Scene&) {
        GameObject* dup = GameObject::Create("dup");
        dup->AddComponent<Manager>()->id = 2;
        GameObject::Create("bystander");
    });
    SceneManager::LoadSceneAdditiveAsync("Later");
    engine.Frame();  // built; the duplicate's Awake destroys its own object before it sees a frame
    Scene later = SceneManager::GetSceneByName("Later");
    EXPECT_EQ(later.rootCount(), 1);
    EXPECT_EQ(later.GetRootGameObjects().front()->name(), "bystander");
    EXPECT_EQ(Manager::Instance(), first);
    EXPECT_EQ(g_log, (std::vector<std::string>{"OnAwake Manager"}));  // the duplicate never reached OnAwake
}

TEST_F(SingletonBehaviourTest, InitInstanceClaimsOnlyAnEmptySlot) {
    PresenterLike* a = GameObject::Create("a")->AddComponent<PresenterLike>();
    PresenterLike* b = GameObject::Create("b")->AddComponent<PresenterLike>();
    EXPECT_TRUE(a->claimed);
    EXPECT_FALSE(b->claimed);
    EXPECT_TRUE(a->InitInstance());
    EXPECT_FALSE(b->InitInstance());
    // The replaced creation callback neither destroys duplicates nor keeps anything alive.
    engine.Frame();
    EXPECT_TRUE(Handle<PresenterLike>(b));
    EXPECT_EQ(a->gameObject()->scene(), SceneManager::GetActiveScene());
    EXPECT_EQ(PresenterLike::Instance(), a);
    DestroyImmediate(a->gameObject());
    EXPECT_FALSE(PresenterLike::ExistInstance());
    EXPECT_EQ(PresenterLike::Instance(), b);  // found among the loaded scenes
}
