// Object model: callbacks and their order, Start timing, handles, destruction, hierarchy.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/vector_math.h"

using namespace engine;

namespace {

// Shared by the components in these tests. The fixture clears it before each test, and Take()
// reads and empties it, so a comparison covers only what happened since the previous Take().
std::vector<std::string> g_log;

// Records every callback as "<name>.<Callback>".
class Probe : public Component {
public:
    // This default is what Awake and OnEnable print when they run inside AddComponent, before the
    // caller can assign an id.
    std::string id = "probe";
    void Awake() override { g_log.push_back(id + ".Awake"); }
    void OnEnable() override { g_log.push_back(id + ".OnEnable"); }
    void OnDisable() override { g_log.push_back(id + ".OnDisable"); }
    void Start() override { g_log.push_back(id + ".Start"); }
    void FixedUpdate() override { g_log.push_back(id + ".FixedUpdate"); }
    void Update() override { g_log.push_back(id + ".Update"); }
    void LateUpdate() override { g_log.push_back(id + ".LateUpdate"); }
    void OnDestroy() override { g_log.push_back(id + ".OnDestroy"); }
};

// On an active object the first two entries read "probe.Awake" and "probe.OnEnable", and later
// ones use the given id. On an inactive object both wait, so they already carry the id.
Probe* AddProbe(GameObject* g, const std::string& id) {
    // Awake runs inside AddComponent, before the id can be set: log it under the object's name.
    auto* p = g->AddComponent<Probe>();
    p->id = id;
    return p;
}

// The clock advances 0.02 s per frame. The engine is a member, so it exists before SetUp runs and
// lives through the whole test body.
class CoreObject : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    Engine engine{std::make_unique<VirtualClock>(0.02)};
};

// Copies before clearing, so each call hands over its entries once and the next comparison starts
// from an empty log.
std::vector<std::string> Take() {
    auto out = g_log;
    g_log.clear();
    return out;
}

}  // namespace

TEST_F(CoreObject, AwakeAndOnEnableRunInsideAddComponentStartBeforeFirstUpdate) {
    GameObject* g = GameObject::Create("a");
    AddProbe(g, "a");
    EXPECT_EQ(Take(), (std::vector<std::string>{"probe.Awake", "probe.OnEnable"}));
    // Making the step equal to the 0.02 s frame gives exactly one FixedUpdate per frame in the
    // expected lists.
    Time::SetFixedDeltaTime(0.02f);
    engine.Frame();
    // Start comes before the first FixedUpdate, not just before the first Update, and is not
    // repeated on the second frame.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    engine.Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

namespace {
// Adds a probe to its own object during its first Update.
class Spawner : public Component {
public:
    bool done = false;
    void Update() override {
        // Without this guard a new probe would be added on every frame.
        if (done) return;
        done = true;
        g_log.push_back("spawner.Update");
        // The new component joins while the Update pass is running. Its Awake and OnEnable run on
        // the spot, but it gets neither Update nor LateUpdate until the next frame.
        AddProbe(gameObject(), "late");
    }
};
}  // namespace

TEST_F(CoreObject, ComponentAddedDuringUpdateStartsOnTheNextFrame) {
    GameObject* g = GameObject::Create("a");
    g->AddComponent<Spawner>();
    engine.Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"spawner.Update", "probe.Awake", "probe.OnEnable"}));
    engine.Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"late.Start", "late.FixedUpdate", "late.Update", "late.LateUpdate"}));
}

TEST_F(CoreObject, CallbacksFollowCreationOrderAcrossObjects) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    // Components are added in the order b, a, b although object a was created first. The expected
    // order follows the creation of the components, not of the objects or their grouping.
    AddProbe(b, "b1");
    AddProbe(a, "a1");
    AddProbe(b, "b2");
    Take();
    engine.Frame();
    // Each pass visits all three probes before the next pass begins, so no probe reaches Update
    // before the others have had FixedUpdate.
    EXPECT_EQ(Take(), (std::vector<std::string>{"b1.Start", "a1.Start", "b2.Start", "b1.FixedUpdate", "a1.FixedUpdate",
                                                "b2.FixedUpdate", "b1.Update", "a1.Update", "b2.Update", "b1.LateUpdate",
                                                "a1.LateUpdate", "b2.LateUpdate"}));
}

TEST_F(CoreObject, DisabledComponentGetsNoCallbacksAndStartsWhenEnabled) {
    GameObject* g = GameObject::Create("a");
    Probe* p = AddProbe(g, "p");
    // Disabled before its first frame, the probe has not started yet. Start is held back, not
    // lost, and runs on the first frame after it is enabled again.
    p->SetEnabled(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"probe.Awake", "probe.OnEnable", "p.OnDisable"}));
    engine.Frame();
    EXPECT_TRUE(Take().empty());
    p->SetEnabled(true);
    engine.Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"p.OnEnable", "p.Start", "p.FixedUpdate", "p.Update", "p.LateUpdate"}));
}

TEST_F(CoreObject, AwakeWaitsForAnInactiveObjectToBecomeActive) {
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    // The child is active itself but sits under an inactive parent, which is enough to hold back
    // Awake and OnEnable for its components.
    GameObject* child = GameObject::Create("child", parent->transform());
    Probe* p = AddProbe(child, "c");
    EXPECT_FALSE(p->awoken());
    EXPECT_TRUE(Take().empty());
    engine.Frame();
    EXPECT_TRUE(Take().empty());
    // Activation runs the held callbacks at once, inside SetActive, without waiting for a frame.
    // They log as "c" because the id was set in the meantime.
    parent->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnDisable"}));
    // Deactivating the parent leaves the child's own flag alone; only the combined state in the
    // hierarchy changes.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
}

TEST_F(CoreObject, HandlesTestAbsentOnlyAfterTheEndOfFrame) {
    GameObject* g = GameObject::Create("a");
    Probe* p = AddProbe(g, "p");
    Handle<GameObject> hg = g;
    Handle<Probe> hp = p;
    // A handle to a derived component converts to one for its base, and both must notice the
    // destruction.
    Handle<Component> hbase = hp;
    engine.Frame();
    // Called between frames, so the object is only queued. It goes through one more full frame and
    // is removed at its end.
    Destroy(g);
    EXPECT_TRUE(hg);
    EXPECT_TRUE(hp);
    Take();
    engine.Frame();
    // The object was still alive during the frame it was destroyed in.
    EXPECT_EQ(Take(), (std::vector<std::string>{"p.FixedUpdate", "p.Update", "p.LateUpdate", "p.OnDisable",
                                                "p.OnDestroy"}));
    EXPECT_FALSE(hg);
    EXPECT_FALSE(hp);
    EXPECT_FALSE(hbase);
    // An expired handle gives null through get() but throws through the arrow, so code that may
    // meet a dead object should test the handle or use get().
    EXPECT_EQ(hp.get(), nullptr);
    EXPECT_THROW((void)hp->id, MissingReferenceError);
    EXPECT_TRUE(hp == nullptr);
}

TEST_F(CoreObject, DestroyingAParentDisablesThenDestroysTheWholeTreeParentFirst) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", root->transform());
    GameObject* grandchild = GameObject::Create("grandchild", child->transform());
    AddProbe(root, "root");
    AddProbe(child, "child");
    AddProbe(grandchild, "grandchild");
    Handle<GameObject> hgc = grandchild;
    Take();
    // The tree is walked twice: OnDisable runs for all three objects before the first OnDestroy. A
    // component's OnDestroy can thus rely on the whole tree being disabled already.
    DestroyImmediate(root);
    EXPECT_EQ(Take(), (std::vector<std::string>{"root.OnDisable", "child.OnDisable", "grandchild.OnDisable",
                                                "root.OnDestroy", "child.OnDestroy", "grandchild.OnDestroy"}));
    EXPECT_FALSE(hgc);
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0);
}

TEST_F(CoreObject, DestroyedComponentLeavesItsObjectAndTheFrameLoop) {
    GameObject* g = GameObject::Create("a");
    Probe* p1 = AddProbe(g, "p1");
    AddProbe(g, "p2");
    engine.Frame();
    Take();
    // Only the component is queued. It still takes part in the coming frame, then leaves, while
    // its object and sibling p2 carry on.
    Destroy(p1);
    engine.Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"p1.FixedUpdate", "p2.FixedUpdate", "p1.Update", "p2.Update",
                                                "p1.LateUpdate", "p2.LateUpdate", "p1.OnDisable", "p1.OnDestroy"}));
    engine.Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"p2.FixedUpdate", "p2.Update", "p2.LateUpdate"}));
    EXPECT_EQ(g->GetComponents<Probe>().size(), 1u);
    EXPECT_EQ(g->GetComponent<Probe>()->id, "p2");
}

TEST_F(CoreObject, DelayedDestroyWaitsForScaledTime) {
    GameObject* g = GameObject::Create("a");
    Handle<GameObject> h = g;
    Destroy(g, 0.1f);  // frames are 0.02 s
    // Four frames make 0.08 s, short of the 0.1 s delay. The fifth reaches 0.10 s and the object
    // goes at the end of that frame.
    engine.RunFrames(4);
    EXPECT_TRUE(h);
    engine.Frame();
    EXPECT_FALSE(h);
}

TEST_F(CoreObject, ComponentLookups) {
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", root->transform());
    GameObject* b = GameObject::Create("b", root->transform());
    Probe* pa = AddProbe(a, "pa");
    Probe* pb = AddProbe(b, "pb");
    // GetComponent looks at the object itself only, while the InChildren lookups also search its
    // descendants.
    EXPECT_EQ(root->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), pa);
    EXPECT_EQ(root->GetComponentsInChildren<Probe>(), (std::vector<Probe*>{pa, pb}));
    // The upward search begins at the component's own object, so it finds a's Transform before the
    // root's.
    EXPECT_EQ(pa->GetComponentInParent<Transform>(), a->transform());
    EXPECT_EQ(a->GetComponent<Transform>(), a->transform());
    // From here on, lookups skip a and its probe unless the true argument asks for inactive
    // objects as well.
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), pb);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(true), pa);
    EXPECT_EQ(root->GetComponentsInChildren<Probe>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<Probe>(), (std::vector<Probe*>{pb}));
    EXPECT_EQ(FindObjectsOfType<Probe>(true), (std::vector<Probe*>{pa, pb}));
    EXPECT_EQ(FindObjectOfType<Probe>(), pb);
}

TEST_F(CoreObject, SiblingOrderOperations) {
    GameObject* root = GameObject::Create("root");
    std::vector<GameObject*> kids;
    for (const char* n : {"a", "b", "c", "d"}) kids.push_back(GameObject::Create(n, root->transform()));
    // Joins the children's names in sibling order, so each reordering can be checked against a
    // short string.
    auto order = [&] {
        std::string s;
        for (int i = 0; i < root->transform()->childCount(); ++i) s += root->transform()->GetChild(i)->gameObject()->name();
        return s;
    };
    EXPECT_EQ(order(), "abcd");
    kids[3]->transform()->SetAsFirstSibling();
    EXPECT_EQ(order(), "dabc");
    kids[3]->transform()->SetAsLastSibling();
    EXPECT_EQ(order(), "abcd");
    // The index is the place after the move: taking a out of "abcd" leaves "bcd", and inserting it
    // at 2 gives "bcad".
    kids[0]->transform()->SetSiblingIndex(2);
    EXPECT_EQ(order(), "bcad");
    EXPECT_EQ(kids[0]->transform()->GetSiblingIndex(), 2);
    kids[1]->transform()->SetSiblingIndex(99);  // clamped
    EXPECT_EQ(order(), "cadb");
    // A negative index is clamped to 0 just as 99 was clamped to the end, so b returns to the
    // front.
    kids[1]->transform()->SetSiblingIndex(-5);
    EXPECT_EQ(order(), "bcad");
    // Roots are ordered within their scene too.
    GameObject* other = GameObject::Create("other");
    // The first root holds index 0, and its four children do not count among the roots.
    EXPECT_EQ(other->transform()->GetSiblingIndex(), 1);
    other->transform()->SetAsFirstSibling();
    EXPECT_EQ(SceneManager::GetActiveScene().GetRootGameObjects().front(), other);
}

TEST_F(CoreObject, FindByPathAndReparenting) {
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", root->transform());
    GameObject* b = GameObject::Create("b", a->transform());
    EXPECT_EQ(root->transform()->Find("a/b"), b->transform());
    EXPECT_EQ(root->transform()->Find("a"), a->transform());
    EXPECT_EQ(root->transform()->Find("a/x"), nullptr);
    EXPECT_EQ(b->transform()->root(), root->transform());
    // A cycle is refused.
    root->transform()->SetParent(b->transform());
    EXPECT_EQ(root->transform()->parent(), nullptr);
    // A null parent makes the object a root of the scene, so the scene now has two roots: root and
    // b.
    b->transform()->SetParent(nullptr);
    EXPECT_EQ(b->transform()->parent(), nullptr);
    EXPECT_EQ(a->transform()->childCount(), 0);
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 2);
}

namespace {
::testing::AssertionResult Near(Vector3 a, Vector3 b, float eps = 1e-4f) {
    // Compared per axis with a strict bound, so a NaN in either vector makes the check fail.
    if (std::fabs(a.x - b.x) < eps && std::fabs(a.y - b.y) < eps && std::fabs(a.z - b.z) < eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                         << ", " << b.z << ")";
}
}  // namespace

TEST_F(CoreObject, WorldAndLocalTransformsComposeRotationAndScale) {
    GameObject* parent = GameObject::Create("parent");
    Transform* p = parent->transform();
    p->SetLocalPosition({10, 0, 1});
    p->SetLocalAngle(90);
    p->SetLocalScale({2, 2, 1});
    GameObject* child = GameObject::Create("child", p);
    Transform* c = child->transform();
    c->SetLocalPosition({1, 0, 0});
    // Scaled by 2, rotated a quarter turn counter-clockwise, moved by (10, 0).
    EXPECT_TRUE(Near(c->position(), {10, 2, 1}));
    EXPECT_FLOAT_EQ(c->angle(), 90);
    EXPECT_TRUE(Near(c->lossyScale(), {2, 2, 1}));
    // (0, 1) is scaled to (0, 2), turned to (-2, 0) and moved by (10, 0), which gives (8, 0).
    // Scaling comes first, then rotation, then translation, and the inverse below undoes them in
    // reverse order.
    EXPECT_TRUE(Near(p->TransformPoint({0, 1, 0}), {8, 0, 1}));
    EXPECT_TRUE(Near(p->InverseTransformPoint({8, 0, 1}), {0, 1, 0}));
    // The child has no rotation of its own; its right axis points up because of the parent's
    // quarter turn.
    EXPECT_TRUE(Near(c->right(), {0, 1, 0}));

    // The world offset from the parent is (0, 4). Turned back by 90 degrees it is (4, 0), and
    // divided by the scale of 2 it becomes the local (2, 0).
    c->SetPosition({10, 4, 1});
    EXPECT_TRUE(Near(c->localPosition(), {2, 0, 0}));
    c->SetAngle(45);
    // The local angle is the world angle less the parent's: 45 - 90 = -45.
    EXPECT_FLOAT_EQ(c->localAngle(), -45);

    // Reparenting keeps the world placement by default, or the local one when asked.
    c->SetParent(nullptr);
    EXPECT_TRUE(Near(c->position(), {10, 4, 1}));
    EXPECT_FLOAT_EQ(c->angle(), 45);
    // Without a parent to supply the scale, the child has to carry the factor of 2 itself to look
    // the same.
    EXPECT_TRUE(Near(c->localScale(), {2, 2, 1}));
    // Passing false keeps the local numbers as they are, so (10, 4, 1) is now read in the parent's
    // space and the child moves in the world.
    c->SetParent(p, false);
    EXPECT_TRUE(Near(c->localPosition(), {10, 4, 1}));
    EXPECT_TRUE(Near(c->localScale(), {2, 2, 1}));

    // The wanted world scale is divided by the parent's: 1 / 2 = 0.5 on x and y, 1 / 1 on z.
    c->SetLossyScale({1, 1, 1});
    EXPECT_TRUE(Near(c->localScale(), {0.5f, 0.5f, 1}));
}

TEST_F(CoreObject, ApplicationNoticesReachAwakeComponentsOfActiveObjects) {
    struct Notice : Component {
        // Dereferenced without a null check, so it has to be set before a notice is sent.
        std::vector<std::string>* log = nullptr;
        void OnApplicationPause(bool p) override { log->push_back(p ? "pause" : "resume"); }
        void OnApplicationFocus(bool f) override { log->push_back(f ? "focus" : "blur"); }
        void OnApplicationQuit() override { log->push_back("quit"); }
    };
    std::vector<std::string> log, hiddenLog;
    GameObject::Create("a")->AddComponent<Notice>()->log = &log;
    GameObject* hidden = GameObject::Create("hidden");
    hidden->AddComponent<Notice>()->log = &hiddenLog;
    // Deactivated after AddComponent, so this component has already had Awake. It misses the
    // notices because its object is inactive, not because it never woke.
    hidden->SetActive(false);
    engine.SendApplicationPause(true);
    engine.SendApplicationFocus(false);
    engine.SendApplicationQuit();
    EXPECT_EQ(log, (std::vector<std::string>{"pause", "blur", "quit"}));
    EXPECT_TRUE(hiddenLog.empty());
}

TEST_F(CoreObject, EngineResetDestroysEverythingWithCallbacks) {
    GameObject* g = GameObject::Create("a");
    AddProbe(g, "p");
    Handle<GameObject> h = g;
    Take();
    // Runs the same disable and destroy callbacks as an ordinary destruction, then leaves an empty
    // scene and a frame count of 0. The handle expires as well.
    engine.Reset();
    EXPECT_EQ(Take(), (std::vector<std::string>{"p.OnDisable", "p.OnDestroy"}));
    EXPECT_FALSE(h);
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0);
}

TEST(CoreVectorMath, Basics) {
    Vector2 a{3, 4};
    EXPECT_FLOAT_EQ(a.Magnitude(), 5);
    EXPECT_EQ(a.Normalized(), Vector2(0.6f, 0.8f));
    // A zero vector has no direction, so it normalises to itself and not to the NaN a division by
    // its length would give.
    EXPECT_EQ(Vector2().Normalized(), Vector2());
    EXPECT_FLOAT_EQ(Vector2::Dot({1, 2}, {3, 4}), 11);
    EXPECT_FLOAT_EQ(Vector2::Distance({0, 0}, {3, 4}), 5);
    EXPECT_EQ(Vector2::Lerp({0, 0}, {10, 20}, 0.5f), Vector2(5, 10));
    // The factor is clamped to 1; unclamped, 2.0 would give (20, 40).
    EXPECT_EQ(Vector2::Lerp({0, 0}, {10, 20}, 2.0f), Vector2(10, 20));
    Vector3 v = Vector2{1, 2};
    EXPECT_EQ(v, Vector3(1, 2, 0));
    EXPECT_EQ(Vector3::Cross({1, 0, 0}, {0, 1, 0}), Vector3(0, 0, 1));
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    // The lower edges belong to the rectangle and the upper ones do not. So (0, 0) is inside and
    // (10, 5) is outside, and a rectangle that starts at x = 10 only touches it without
    // overlapping.
    Rect r{0, 0, 10, 5};
    EXPECT_TRUE(r.Contains({0, 0}));
    EXPECT_FALSE(r.Contains({10, 5}));
    // This one spans 9 to 12 by 4 to 7, so the two share a 1 by 1 corner.
    EXPECT_TRUE(r.Overlaps({9, 4, 3, 3}));
    EXPECT_FALSE(r.Overlaps({10, 0, 3, 3}));
    EXPECT_EQ(r.center(), Vector2(5, 2.5f));
}

namespace {
// Destroys another object, or its own parent, from its OnDestroy.
class Chain : public Component {
public:
    // A handle and not a raw pointer, because the victim may already be gone when the callback
    // runs. get() then yields null where the arrow would throw.
    Handle<GameObject> victim;
    void OnDestroy() override {
        g_log.push_back("chain.OnDestroy");
        DestroyImmediate(victim.get());
    }
};
}  // namespace

TEST_F(CoreObject, DestroyImmediateFromADestructionCallbackWaitsForTheCurrentOne) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->transform());
    GameObject* other = GameObject::Create("other");
    AddProbe(parent, "parent");
    AddProbe(other, "other");
    Chain* chain = child->AddComponent<Chain>();
    chain->victim = parent;  // its own parent, already being destroyed
    Handle<GameObject> hp = parent;
    Handle<GameObject> ho = other;
    Take();
    // The chain asks again for the parent whose destruction is under way. The log shows a single
    // "parent.OnDestroy", so the nested request does not restart it or run its callbacks twice.
    DestroyImmediate(parent);
    EXPECT_FALSE(hp);
    EXPECT_EQ(Take(), (std::vector<std::string>{"parent.OnDisable", "parent.OnDestroy", "chain.OnDestroy"}));

    GameObject* holder = GameObject::Create("holder");
    holder->AddComponent<Chain>()->victim = other;
    DestroyImmediate(holder);
    // No entry from "other" appears: its destruction was requested inside the callback but has not
    // begun when DestroyImmediate(holder) returns. The next frame carries it out.
    EXPECT_EQ(Take(), (std::vector<std::string>{"chain.OnDestroy"}));
    EXPECT_TRUE(ho);  // queued behind the destruction under way
    engine.Frame();
    EXPECT_FALSE(ho);
}

TEST_F(CoreObject, ObjectDestroyedBeforeItsFirstFrameNeverStarts) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->transform());
    AddProbe(child, "c");
    // Queued before the child's probe has had a frame. Unlike a started object, which keeps its
    // updates until the end of the frame, it gets no Start and no updates, only the two
    // destruction callbacks.
    Destroy(parent);
    Take();
    engine.Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnDisable", "c.OnDestroy"}));
}

namespace {
// From one of its destruction callbacks, moves `mover` under `target` (null: to the scene's roots).
class Reparenter : public Probe {
public:
    // Picks the callback that does the move: true for OnDisable, false for OnDestroy.
    bool inDisable = true;
    // Used without a null check in the chosen callback, so it has to be set before the component
    // is disabled or destroyed. A null target is valid and means the scene's roots.
    Transform* mover = nullptr;
    Transform* target = nullptr;
    void OnDisable() override {
        // The base version is called first so the callback is still logged before the move is
        // tried.
        Probe::OnDisable();
        if (inDisable) mover->SetParent(target);
    }
    void OnDestroy() override {
        Probe::OnDestroy();
        if (!inDisable) mover->SetParent(target);
    }
};
}  // namespace

TEST_F(CoreObject, ATreeBeingDestroyedGoesWholeWhateverItsCallbacksMove) {
    struct Case {
        const char* name;
        bool inDisable;
        bool toRoot;
    };
    // Each case has the child try to leave its dying parent from inside a callback. The log, the
    // expired handle and the root count together show that it neither escapes nor is destroyed
    // twice.
    for (const Case& c : {Case{"to another object in OnDisable", true, false},
                          Case{"to another object in OnDestroy", false, false},
                          Case{"to the scene's roots in OnDisable", true, true}}) {
        SCOPED_TRACE(c.name);
        GameObject* keeper = GameObject::Create("keeper");
        GameObject* parent = GameObject::Create("parent");
        GameObject* child = GameObject::Create("child", parent->transform());
        Reparenter* r = child->AddComponent<Reparenter>();
        r->id = "child";
        r->inDisable = c.inDisable;
        r->mover = child->transform();
        r->target = c.toRoot ? nullptr : keeper->transform();
        Handle<GameObject> hc = child;
        const std::size_t roots = keeper->scene().GetRootGameObjects().size();
        Take();
        DestroyImmediate(parent);
        EXPECT_FALSE(hc) << "destroyed with its tree";
        EXPECT_EQ(Take(), (std::vector<std::string>{"child.OnDisable", "child.OnDestroy"}));
        EXPECT_EQ(keeper->transform()->childCount(), 0);
        // Only the parent leaves the roots: with keeper and parent there are two before and one
        // after. A child that had escaped to the roots would keep the count at two.
        EXPECT_EQ(keeper->scene().GetRootGameObjects().size(), roots - 1);
        // Removed by hand so that objects do not pile up from one case to the next.
        DestroyImmediate(keeper);
    }

    // A live object moved under a dying one stays where it was, alive.
    GameObject* keeper = GameObject::Create("keeper");
    GameObject* outsider = GameObject::Create("outsider", keeper->transform());
    AddProbe(outsider, "outsider");
    GameObject* doomed = GameObject::Create("doomed");
    Reparenter* r = doomed->AddComponent<Reparenter>();
    r->id = "doomed";
    r->inDisable = false;
    // Here the moved object is outside the doomed tree, the reverse of the cases above.
    r->mover = outsider->transform();
    r->target = doomed->transform();
    Handle<GameObject> ho = outsider;
    engine.Frame();
    Take();
    DestroyImmediate(doomed);
    EXPECT_EQ(Take(), (std::vector<std::string>{"doomed.OnDisable", "doomed.OnDestroy"}));
    // Asserted because the next line uses the raw pointer, which is valid only if the outsider
    // survived.
    ASSERT_TRUE(ho);
    EXPECT_EQ(outsider->transform()->parent(), keeper->transform());
    engine.Frame();
    // Keeping its parent is not enough: the outsider must also still be served by the frame loop.
    // A search is used because the frame logs its other callbacks too.
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "outsider.Update"), g_log.end());
}
