// Contact and trigger notices on components, destruction inside them, layers and masks, joints.

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/physics/physics_collider.h"
#include "engine/physics/physics_hinge.h"
#include "engine/physics/physics_system.h"
#include "physics_component_test_support.h"

using namespace physics_component_test;

// Runs small scenes through the engine and checks what Listeners recorded, where bodies ended up
// and what Physics2D queries find. A step's contacts reach components on both objects, and the
// Listener's hooks let a test act inside such a notice, for instance by destroying an object.
// Layer rules are checked through their accessors and also through their effect on queries and
// falling boxes. The joint test follows a component whose physics joint depends on its body, and
// matrix text and files are parsed directly, without a scene.
TEST_F(PhysicsComponentTest, TriggerNoticesReachBothObjectsOncePerPairWithTheOtherReachable) {
    GameObject* zone = Ground("Zone", {0.0f, 0.0f}, {4.0f, 1.0f});
    auto* zoneBox = zone->GetComponent<BoxCollider2D>();
    zoneBox->SetIsTrigger(true);
    auto* zoneEars = zone->AddComponent<Listener>();
    GameObject* ball = Box("Ball", {0.0f, 3.0f});
    // A second collider on the ball: still one pair per collider pair.
    ball->AddComponent<CircleCollider2D>()->SetRadius(0.4f);
    auto* ballEars = ball->GetComponent<Listener>();
    Rigidbody2D* seen = nullptr;
    // The hook receives the other object's collider, and GetComponent on it reaches the components
    // beside it.
    zoneEars->onTriggerEnter = [&](Collider2D& other) { seen = other.GetComponent<Rigidbody2D>(); };
    engine.RunFrames(90);
    // The zone ends at y = -0.5 and the ball's half height is 0.5, so below -2 both of its
    // colliders have left and both exits are due.
    EXPECT_LT(ball->transform()->position().y, -2.0f) << "a trigger does not hold the ball";
    EXPECT_EQ(zoneEars->Count("trigger-enter:Ball"), 2) << "one per collider of the ball";
    EXPECT_EQ(zoneEars->Count("trigger-exit:Ball"), 2);
    EXPECT_EQ(ballEars->Count("trigger-enter:Zone"), 2);
    EXPECT_EQ(ballEars->Count("trigger-exit:Zone"), 2);
    EXPECT_EQ(seen, ball->GetComponent<Rigidbody2D>());
}

TEST_F(PhysicsComponentTest, CollisionsOfChildCollidersReachTheBodyObjectToo) {
    Ground("Floor", {0.0f, 0.0f}, {10.0f, 1.0f});
    GameObject* chara = GameObject::Create("Chara");
    chara->transform()->SetPosition({0.0f, 2.0f, 0.0f});
    // The body's object has no collider of its own; the only shape is on the child, so what the
    // root hears must come from the child's contact.
    chara->AddComponent<Rigidbody2D>();
    auto* rootEars = chara->AddComponent<Listener>();
    GameObject* feet = GameObject::Create("Feet", chara->transform());
    feet->AddComponent<BoxCollider2D>();
    auto* feetEars = feet->AddComponent<Listener>();
    // Only compared with null afterwards, as a sign that the callback ran.
    const Collision2D* last = nullptr;
    Collider2D* own = nullptr;
    feetEars->onCollisionEnter = [&](const Collision2D& c) {
        last = &c;
        // Seen from the receiver, collider() and rigidbody() are the other party, while
        // otherCollider() and otherRigidbody() are its own side.
        own = c.otherCollider();
        EXPECT_EQ(c.collider()->gameObject()->name(), "Floor");
        EXPECT_EQ(c.rigidbody(), nullptr) << "the floor is static";
        EXPECT_EQ(c.otherRigidbody(), chara->GetComponent<Rigidbody2D>());
        // Guards GetContact(0) below; a failed ASSERT returns from this lambda only, not from the
        // test.
        ASSERT_GT(c.contactCount(), 0);
        EXPECT_EQ(c.GetContact(0).otherCollider(), feet->GetComponent<BoxCollider2D>());
        EXPECT_NEAR(c.GetContact(0).point().y, 0.5f, 0.05f);
    };
    engine.RunFrames(60);
    EXPECT_NE(last, nullptr);
    EXPECT_EQ(own, feet->GetComponent<BoxCollider2D>());
    EXPECT_EQ(feetEars->Count("enter:Floor"), 1);
    EXPECT_EQ(rootEars->Count("enter:Floor"), 1);
}

TEST_F(PhysicsComponentTest, CallbacksMayDestroyEitherObject) {
    struct Case {
        const char* what;
        bool destroyOther;
        bool immediate;
    };
    // Crosses who is destroyed with when: Destroy or DestroyImmediate, on the receiver or on the
    // object it hit.
    for (const Case c : {Case{"Destroy self", false, false}, Case{"Destroy other", true, false},
                         Case{"DestroyImmediate self", false, true}, Case{"DestroyImmediate other", true, true}}) {
        SCOPED_TRACE(c.what);
        GameObject* floor = Ground("Floor", {0.0f, 0.0f}, {10.0f, 1.0f});
        auto* floorEars = floor->AddComponent<Listener>();
        GameObject* a = Box("A", {0.0f, 2.0f});
        // B falls from the same height three units to the side: it never touches A, but lands
        // about when A's callback is destroying something.
        GameObject* b = Box("B", {3.0f, 2.0f});
        // A handle turns false once its object is destroyed, which a raw pointer cannot show.
        Handle<GameObject> ha = a, hb = b, hf = floor;
        a->GetComponent<Listener>()->onCollisionEnter = [&, c](const Collision2D& col) {
            // In the collision handed to A, gameObject() is the floor.
            GameObject* victim = c.destroyOther ? col.gameObject() : ha.get();
            if (c.immediate) DestroyImmediate(victim);
            else Destroy(victim);
        };
        engine.RunFrames(90);
        EXPECT_EQ(static_cast<bool>(ha), c.destroyOther);
        EXPECT_EQ(static_cast<bool>(hf), !c.destroyOther);
        ASSERT_TRUE(hb);
        if (!c.destroyOther) {
            // The floor's listener may be read only in this branch; in the other one it went with
            // the floor.
            EXPECT_EQ(floorEars->Count("enter:B"), 1);
            // This is where A's centre would rest: floor top 0.5 plus half its height, 0.5.
            EXPECT_FALSE(Physics2D::OverlapPoint({0.0f, 1.0f})) << "A's box is gone";
        } else {
            EXPECT_LT(b->transform()->position().y, -2.0f) << "the floor is gone for B too";
            EXPECT_LT(a->transform()->position().y, -2.0f);
        }
        // The cases build at the same coordinates, so one case's objects must be gone before the
        // next begins.
        engine.Reset();
    }
}

TEST_F(PhysicsComponentTest, DestroyImmediateRemovesCollidersFromQueriesAtOnce) {
    GameObject* g = Ground("G", {0.0f, 0.0f}, {1.0f, 1.0f});
    GameObject* child = Ground("Child", {5.0f, 0.0f}, {1.0f, 1.0f});
    child->transform()->SetParent(g->transform());
    // Confirms the child still answers after being given a parent, so that the miss below can only
    // mean removal.
    ASSERT_TRUE(Physics2D::OverlapPoint({5.0f, 0.0f}));
    // Destroying the parent takes the child along, and no frame runs before the queries.
    DestroyImmediate(g);
    EXPECT_FALSE(Physics2D::OverlapPoint({0.0f, 0.0f}));
    EXPECT_FALSE(Physics2D::OverlapPoint({5.0f, 0.0f}));
}

TEST_F(PhysicsComponentTest, LayersSelectByMaskAndFollowTheObject) {
    const int wall = Layer("Wall"), floorLayer = Layer("StepFloor");
    GameObject* g = Ground("G", {0.0f, 0.0f}, {1.0f, 1.0f}, wall);
    auto* box = g->GetComponent<BoxCollider2D>();
    EXPECT_EQ(box->layer(), wall);
    // A mask has one bit per layer, so 1 << wall selects that layer alone. The line crosses the
    // box, which spans y from -0.5 to 0.5.
    EXPECT_TRUE(Physics2D::Linecast({0.0f, 2.0f}, {0.0f, -2.0f}, 1 << wall));
    EXPECT_FALSE(Physics2D::Linecast({0.0f, 2.0f}, {0.0f, -2.0f}, 1 << floorLayer));
    g->SetLayer(floorLayer);
    // The new layer reaches the physics collider without a frame; from here the old mask must miss
    // and the new one must find it.
    EXPECT_EQ(box->physicsCollider()->Layer(), floorLayer);
    EXPECT_FALSE(Physics2D::Linecast({0.0f, 2.0f}, {0.0f, -2.0f}, 1 << wall));
    EXPECT_TRUE(Physics2D::BoxCast({0.0f, 2.0f}, {0.2f, 0.2f}, 0.0f, {0.0f, -1.0f}, 5.0f, 1 << floorLayer));

    // "Ignore Raycast" is left out by default and found when asked for.
    g->SetLayer(Layer("Ignore Raycast"));
    EXPECT_FALSE(Physics2D::OverlapPoint({0.0f, 0.0f}));
    EXPECT_TRUE(Physics2D::OverlapPoint({0.0f, 0.0f}, Physics2D::AllLayers));
    // A missing layer's mask bit (1 << -1 taken modulo 32) is bit 31 and finds nothing here.
    EXPECT_FALSE(Physics2D::OverlapPoint({0.0f, 0.0f}, static_cast<int>(1u << 31)));
}

TEST_F(PhysicsComponentTest, ProjectMatrixLetsJumpersThroughStepFloorsAndLandsWalkers) {
    const int walk = Layer("CharaWalk"), jump = Layer("CharaJump"), step = Layer("StepFloor");
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(jump, step));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(walk, step));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(walk, Layer("Wall")));
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(walk, jump)) << "characters pass through each other";
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(Layer("AttackHit"), Layer("CharaHit")));
    // The mask is one layer's row of the matrix: the bit for the jump layer is clear in the step
    // layer's row.
    EXPECT_EQ(Physics2D::GetLayerCollisionMask(step) & (1 << jump), 0);

    // The step's top is at 0.1, so a half-unit box resting on it has its centre at 0.1 + 0.25 =
    // 0.35; one let through falls far below.
    Ground("Step", {0.0f, 0.0f}, {10.0f, 0.2f}, step);
    GameObject* walker = Box("Walker", {-2.0f, 2.0f}, RigidbodyType2D::Dynamic, {0.5f, 0.5f}, walk);
    GameObject* jumper = Box("Jumper", {2.0f, 2.0f}, RigidbodyType2D::Dynamic, {0.5f, 0.5f}, jump);
    engine.RunFrames(120);
    EXPECT_GT(walker->transform()->position().y, 0.0f);
    EXPECT_LT(jumper->transform()->position().y, -1.0f);

    Physics2D::IgnoreLayerCollision(walk, step, true);
    // Asked with the layers swapped, since the setting holds for the pair in either order.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(step, walk));
    engine.RunFrames(60);
    EXPECT_LT(walker->transform()->position().y, -1.0f) << "the matrix changes live";
}

TEST_F(PhysicsComponentTest, LayerMatrixTextIsCheckedWhenRead) {
    PhysicsSystem::LayerMatrix m = PhysicsSystem::ParseLayerMatrix(
        R"({"layers": ["Wall", "Rope", "CharaWalk"], "collide": [["Wall", "CharaWalk"]]})");
    const int wall = Layer("Wall"), rope = Layer("Rope"), walk = Layer("CharaWalk");
    // The shift binds tighter than &, so this reads bit walk of row wall. The single listed pair
    // sets the bit in both rows.
    EXPECT_TRUE(m[wall] >> walk & 1u);
    EXPECT_TRUE(m[walk] >> wall & 1u);
    // Both layers are listed but not paired, so they do not collide. The same goes for a listed
    // layer with itself, as the next line shows.
    EXPECT_FALSE(m[wall] >> rope & 1u);
    EXPECT_FALSE(m[wall] >> wall & 1u);
    EXPECT_TRUE(m[wall] >> 0 & 1u) << "an unlisted layer keeps colliding";
    // Among these are an array where an object belongs, an object without layers, an unknown layer
    // name, and a collide entry naming a layer absent from the list.
    for (const char* bad : {"", "[]", R"({"collide": []})", R"({"layers": ["NoSuchLayer"]})",
                            R"({"layers": [], "collide": [["Wall"]]})"})
        EXPECT_THROW(PhysicsSystem::ParseLayerMatrix(bad), std::runtime_error) << bad;
}

TEST_F(PhysicsComponentTest, HingeJointsHoldAndBreakAndTheirComponentNotices) {
    // No connected body is set, so the hinge ties the box to a point in the world. The anchor is
    // local: a box at (x, 0) hangs straight below its pivot (x, 1), with no swing to start.
    auto pendulum = [&](const std::string& name, float x, float breakForce) {
        GameObject* g = Box(name, {x, 0.0f});
        auto* j = g->AddComponent<HingeJoint2D>();
        j->SetAnchor({0.0f, 1.0f});  // held by its top, one unit above the centre
        j->SetBreakForce(breakForce);
        return j;
    };
    // FLT_MAX is a limit the load does not reach, whereas holding the second box against gravity
    // takes more than its limit of 5.
    HingeJoint2D* strong = pendulum("Strong", 0.0f, FLT_MAX);
    HingeJoint2D* weak = pendulum("Weak", 5.0f, 5.0f);
    int breaks = 0;
    HingeJoint2D* broken = nullptr;
    weak->onJointBreak = [&](HingeJoint2D& j) {
        ++breaks;
        broken = &j;
    };
    engine.RunFrames(60);
    EXPECT_NEAR(strong->transform()->position().y, 0.0f, 0.05f) << "held at its pivot";
    EXPECT_NEAR(strong->connectedAnchor().y, 1.0f, 1e-4f) << "the world point found at creation";
    EXPECT_FALSE(strong->broken());
    EXPECT_TRUE(weak->broken());
    EXPECT_EQ(breaks, 1);
    EXPECT_EQ(broken, weak);
    EXPECT_LT(weak->transform()->position().y, -1.0f) << "falls once free";

    // A joint whose body is made again is made again too; a broken one stays broken.
    auto* strongBody = strong->GetComponent<Rigidbody2D>();
    strongBody->SetEnabled(false);
    engine.Frame();
    // Accepts either no physics joint or an inactive one; the null check has to come first.
    EXPECT_FALSE(strong->physicsJoint() && strong->physicsJoint()->IsActive()) << "no body, no joint";
    strongBody->SetEnabled(true);
    engine.RunFrames(30);
    ASSERT_NE(strong->physicsJoint(), nullptr);
    EXPECT_TRUE(strong->physicsJoint()->IsActive());
    // The remade hinge must keep the old pivot, or the box would hang somewhere else.
    EXPECT_NEAR(strong->transform()->position().y, 0.0f, 0.05f);
    // The weak one's body was never switched off, yet no joint has come back in all the frames
    // since the break.
    EXPECT_FALSE(weak->physicsJoint() && weak->physicsJoint()->IsActive());
}

TEST_F(PhysicsComponentTest, LayerMatrixFileMustExistAndIsNamedWhenBad) {
    // The project's file loads and is the matrix the system uses.
    const std::string project = std::string(BLOCKRUN_ASSETS_DIR) + "/Physics/layers.json";
    EXPECT_EQ(PhysicsSystem::LoadLayerMatrix(project), PhysicsSystem::ProjectLayerMatrix());

    const std::string dir = ::testing::TempDir();
    const std::string missing = dir + "blockrun-no-such-layers.json";
    // The block below writes through a temporary stream, which is closed at the end of its
    // statement, so the text is on disk before the loop reads it.
    const std::string damaged = dir + "blockrun-damaged-layers.json";
    // A leftover file of this name would defeat the missing-file case.
    std::remove(missing.c_str());
    { std::ofstream(damaged) << R"({"layers": ["NoSuchLayer"]})"; }
    // The third path is a directory: it exists but is no readable file, and has to fail in the
    // same way.
    for (const std::string& file : {missing, damaged, dir}) {
        try {
            PhysicsSystem::LoadLayerMatrix(file);
            // Reached only if nothing was thrown; ADD_FAILURE records that and lets the loop go on
            // to the next path.
            ADD_FAILURE() << "no error for " << file;
        } catch (const std::runtime_error& e) {
            // The message must contain the full path. An exception of an unrelated type is not
            // caught here and fails the test.
            EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
        }
    }
    std::remove(damaged.c_str());
}
