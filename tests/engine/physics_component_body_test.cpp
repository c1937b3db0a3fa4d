// Bodies and colliders on objects: transforms driven by and followed by the simulation, shapes
// placed relative to their body, templates carrying bodies.

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/template.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/physics_collider.h"
#include "engine/physics/physics_system.h"
#include "physics_component_test_support.h"

using namespace physics_component_test;

// Drives scene objects through components, the engine's frame loop and Physics2D queries, then
// reads the outcome back from the transform and from the physics body or collider underneath.
// Ground builds a collider with no Rigidbody2D, which makes it static; Box builds a body, a box
// collider and a Listener. Falling, contact notices and joint creation need frames to run. Other
// checks query right after a change, with no frame between, because edits to transforms, scales
// and components have to take effect at once.
TEST_F(PhysicsComponentTest, DynamicBodyFallsOntoStaticColliderAndRestsWithItsTransformWrittenBack) {
    GameObject* ground = Ground("Ground", {0.0f, 0.0f}, {10.0f, 1.0f});
    // Ground adds no Listener, unlike Box, so the static side needs its own to hear the landing.
    ground->AddComponent<Listener>();
    GameObject* box = Box("Box", {0.0f, 3.0f});
    auto* rb = box->GetComponent<Rigidbody2D>();
    engine.RunFrames(20);
    EXPECT_LT(box->transform()->position().y, 3.0f) << "falling moves the transform";
    engine.RunFrames(160);
    EXPECT_NEAR(box->transform()->position().y, 1.0f, 0.05f) << "rests on the ground's top (0.5) by half its height";
    EXPECT_NEAR(box->transform()->position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(rb->velocity().y, 0.0f, 0.05f);
    // The body and the transform each hold a position; after a frame the two must agree.
    EXPECT_NEAR(rb->position().y, box->transform()->position().y, 1e-4f);

    // Each side heard of the other once, with the normal turned toward itself.
    auto* mine = box->GetComponent<Listener>();
    auto* theirs = ground->GetComponent<Listener>();
    // Comparing the whole list, not a count, also rules out an exit or a second enter during the
    // long rest.
    EXPECT_EQ(mine->heard, std::vector<std::string>{"enter:Ground"});
    EXPECT_EQ(theirs->heard, std::vector<std::string>{"enter:Box"});
    // Stops the test before normals[0] would read an empty vector.
    ASSERT_FALSE(mine->normals.empty());
    EXPECT_NEAR(mine->normals[0].y, 1.0f, 1e-3f);
    ASSERT_FALSE(theirs->normals.empty());
    EXPECT_NEAR(theirs->normals[0].y, -1.0f, 1e-3f);
}

TEST_F(PhysicsComponentTest, MovingATransformMovesItsBodyBeforeTheNextQueryInTheSameFrame) {
    GameObject* mover = Box("Mover", {0.0f, 0.0f}, RigidbodyType2D::Kinematic);
    GameObject* wall = Ground("Wall", {-20.0f, 0.0f}, {1.0f, 1.0f});
    engine.Frame();
    // The mover is still at x = 0 and the wall at x = -20, so a ray down x = 5 meets nothing; the
    // hit below can then only come from the move.
    EXPECT_FALSE(Physics2D::Raycast({5.0f, 5.0f}, {0.0f, -1.0f}, 10.0f));

    mover->transform()->SetPosition({5.0f, 0.0f, 0.0f});
    // No frame runs after the move. The ray starts at y = 5 and the unit box has its top at 0.5,
    // hence the distance 5 - 0.5 = 4.5.
    RaycastHit2D hit = Physics2D::Raycast({5.0f, 5.0f}, {0.0f, -1.0f}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider()->gameObject(), mover);
    EXPECT_EQ(hit.rigidbody(), mover->GetComponent<Rigidbody2D>());
    EXPECT_NEAR(hit.point().y, 0.5f, 1e-4f);
    EXPECT_NEAR(hit.distance(), 4.5f, 1e-4f);

    // A static collider follows its transform too; turning it turns its shape.
    wall->transform()->SetPosition({8.0f, 0.0f, 0.0f});
    // Turned by 45 degrees, a unit box points a corner upward at half its diagonal, sqrt(0.5) or
    // about 0.707; unturned it would be hit at 0.5.
    wall->transform()->SetAngle(45.0f);
    hit = Physics2D::Raycast({8.0f, 5.0f}, {0.0f, -1.0f}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider()->gameObject(), wall);
    EXPECT_NEAR(hit.point().y, std::sqrt(0.5f), 1e-3f) << "the corner of the turned box";
}

TEST_F(PhysicsComponentTest, ChildCollidersJoinTheBodyAtTheirPlaceAndMirrorWithTheirObject) {
    GameObject* chara = Box("Chara", {0.0f, 0.0f}, RigidbodyType2D::Kinematic, {0.2f, 0.2f});
    // The arm gets no Rigidbody2D, so its collider belongs to the parent's body, placed there by
    // the arm's local position.
    GameObject* arm = GameObject::Create("Arm", chara->transform());
    arm->transform()->SetLocalPosition({1.0f, 0.0f, 0.0f});
    auto* armBox = arm->AddComponent<BoxCollider2D>();
    armBox->SetSize({0.5f, 0.5f});
    EXPECT_EQ(armBox->attachedRigidbody(), chara->GetComponent<Rigidbody2D>());
    EXPECT_EQ(armBox->physicsCollider()->Body(), chara->GetComponent<Rigidbody2D>()->body());
    // The arm's box spans x from 0.75 to 1.25 and the character's own only -0.1 to 0.1, so a hit
    // at x = 1 is the arm's. Mirrored, the span becomes -1.25 to -0.75.
    EXPECT_EQ(Physics2D::OverlapPoint({1.0f, 0.0f}), armBox);

    // Facing left: the whole object is mirrored, the arm's shape with it.
    chara->transform()->SetLocalScale({-1.0f, 1.0f, 1.0f});
    EXPECT_EQ(Physics2D::OverlapPoint({1.0f, 0.0f}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({-1.0f, 0.0f}), armBox);

    // An offset capsule mirrors its offset; a symmetric centred one is left as it is.
    auto* capsule = chara->AddComponent<CapsuleCollider2D>();
    // Set while the object is mirrored: the component is given the plain 0.2 and the physics
    // collider holds -0.2. Scaling back to 1 brings 0.2 back without setting the offset again.
    capsule->SetOffset({0.2f, 0.5f});
    EXPECT_NEAR(capsule->physicsCollider()->Offset().x, -0.2f, 1e-6f);
    chara->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    EXPECT_EQ(Physics2D::OverlapPoint({1.0f, 0.0f}), armBox);
    EXPECT_NEAR(capsule->physicsCollider()->Offset().x, 0.2f, 1e-6f);
}

// No frame runs in this test, so each add, remove, enable and destroy has to show in the very next
// call.
TEST_F(PhysicsComponentTest, BodiesComeAndGoWithTheirComponentsAndObjects) {
    GameObject* plate = Ground("Plate", {0.0f, 0.0f}, {2.0f, 0.2f});
    auto* box = plate->GetComponent<BoxCollider2D>();
    EXPECT_EQ(box->attachedRigidbody(), nullptr) << "no body: static";
    ASSERT_TRUE(Physics2D::OverlapPoint({0.0f, 0.0f}));

    // A body added later takes the collider over; removing it makes the collider static again.
    auto* rb = plate->AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    EXPECT_EQ(box->attachedRigidbody(), rb);
    // Only the component is destroyed; the plate and its collider stay, and the collider must
    // still be found in the same place.
    DestroyImmediate(rb);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    EXPECT_TRUE(Physics2D::OverlapPoint({0.0f, 0.0f}));

    // The component's own switch and the object's active state are tried separately: either one
    // being off takes the collider out of queries.
    box->SetEnabled(false);
    EXPECT_FALSE(Physics2D::OverlapPoint({0.0f, 0.0f})) << "a disabled collider is gone";
    box->SetEnabled(true);
    plate->SetActive(false);
    EXPECT_FALSE(Physics2D::OverlapPoint({0.0f, 0.0f})) << "so is one on an inactive object";
    plate->SetActive(true);
    EXPECT_TRUE(Physics2D::OverlapPoint({0.0f, 0.0f}));
    DestroyImmediate(plate);
    EXPECT_FALSE(Physics2D::OverlapPoint({0.0f, 0.0f}));
    // Looks at the world's own list, which would show a body that outlived its object even with no
    // shape left for a query to find.
    EXPECT_TRUE(PhysicsSystem::Current().world().Bodies().empty()) << "nothing is left behind";
}

TEST_F(PhysicsComponentTest, BodySettingsReachTheSimulation) {
    GameObject* a = Box("A", {0.0f, 10.0f});
    GameObject* b = Box("B", {5.0f, 10.0f});
    GameObject* c = Box("C", {10.0f, 10.0f});
    a->GetComponent<Rigidbody2D>()->SetGravityScale(0.0f);
    b->GetComponent<Rigidbody2D>()->SetSimulated(false);
    auto* crb = c->GetComponent<Rigidbody2D>();
    crb->SetMass(2.0f);
    EXPECT_FLOAT_EQ(crb->body()->Mass(), 2.0f);
    // A zero force must leave the velocity alone. The impulse then acts at once, before any frame:
    // 4 / 2 = 2.
    crb->AddForce({0.0f, 0.0f});
    crb->AddForce({4.0f, 0.0f}, ForceMode2D::Impulse);
    EXPECT_NEAR(crb->velocity().x, 2.0f, 1e-4f) << "an impulse of 4 on a mass of 2";
    // Half a second at 60 frames per second. At 2 units per second C drifts about one unit, from x
    // = 10 to 11, so the bound of 10.5 leaves room.
    engine.RunFrames(30);
    EXPECT_NEAR(a->transform()->position().y, 10.0f, 1e-4f) << "no gravity";
    EXPECT_NEAR(b->transform()->position().y, 10.0f, 1e-4f) << "not simulated";
    EXPECT_LT(c->transform()->position().y, 9.0f);
    EXPECT_GT(c->transform()->position().x, 10.5f);
    EXPECT_FALSE(Physics2D::OverlapPoint({5.0f, 10.0f})) << "an unsimulated body is left out of queries";

    // A velocity set while the body is away is kept for when it comes back.
    c->SetActive(false);
    // The component outlives the deactivation, so crb can still be used here; body() is read only
    // after the object is active again.
    crb->SetVelocity({0.0f, 3.0f});
    c->SetActive(true);
    EXPECT_NEAR(crb->body()->Velocity().y, 3.0f, 1e-4f);
}

TEST_F(PhysicsComponentTest, TemplatesCarryBodiesCollidersAndJoints) {
    for (const char* type : {"Rigidbody2D", "BoxCollider2D", "CircleCollider2D", "CapsuleCollider2D",
                             "PolygonCollider2D", "EdgeCollider2D", "HingeJoint2D"})
        EXPECT_NE(ComponentRegistry::Find(type), nullptr) << type << " is registered although nothing names it";

    // The children give no position, so their shapes sit at the root's (0, 2). Hit and Floor carry
    // no Rigidbody2D and join the root's body; Pin has its own and is tied to the root by the
    // hinge.
    auto t = Template::Parse("Tests/chara", R"({
        "name": "Chara", "layer": "CharaWalk", "position": [0, 2],
        "components": [
            {"type": "Rigidbody2D", "gravityScale": 0, "mass": 3, "freezeRotation": true},
            {"type": "CapsuleCollider2D", "size": [0.5, 1.5], "offset": [0, 0.75],
             "sharedMaterial.friction": 0.1, "sharedMaterial.bounciness": 0.25}
        ],
        "children": [
            {"name": "Hit", "layer": "CharaHit", "components": [
                {"type": "CircleCollider2D", "radius": 0.3, "isTrigger": true}]},
            {"name": "Floor", "components": [
                {"type": "EdgeCollider2D", "points": [[-1, -1], [1, -1]]},
                {"type": "PolygonCollider2D", "points": [[3, 0], [4, 0], [4, 1]]}]},
            {"name": "Pin", "components": [{"type": "Rigidbody2D"},
                {"type": "HingeJoint2D", "connectedBody": ".", "useLimits": true, "limits.min": -30, "limits.max": 45,
                 "breakForce": 100}]}
        ]})");
    GameObject* g = Instantiate(*t);
    auto* rb = g->GetComponent<Rigidbody2D>();
    auto* capsule = g->GetComponent<CapsuleCollider2D>();
    ASSERT_NE(rb->body(), nullptr);
    EXPECT_FLOAT_EQ(rb->body()->Mass(), 3.0f);
    EXPECT_EQ(rb->body()->Layer(), Layer("CharaWalk"));
    // Dotted keys set single fields inside a struct. Friction is read from the component and
    // bounciness from the physics collider, so both ends are covered.
    EXPECT_FLOAT_EQ(capsule->sharedMaterial().friction, 0.1f);
    EXPECT_FLOAT_EQ(capsule->physicsCollider()->Material().bounciness, 0.25f);
    EXPECT_EQ(capsule->physicsCollider()->Layer(), Layer("CharaWalk"));
    auto* hit = g->transform()->Find("Hit")->gameObject()->GetComponent<CircleCollider2D>();
    EXPECT_TRUE(hit->physicsCollider()->IsTrigger());
    EXPECT_EQ(hit->physicsCollider()->Layer(), Layer("CharaHit"));
    EXPECT_EQ(hit->attachedRigidbody(), rb);
    auto* joint = g->transform()->Find("Pin")->gameObject()->GetComponent<HingeJoint2D>();
    // The "." in the template resolves to the root object, not to Pin, which holds the joint.
    EXPECT_EQ(joint->connectedBody(), rb);
    EXPECT_FLOAT_EQ(joint->limits().max, 45.0f);
    engine.Frame();
    ASSERT_NE(joint->physicsJoint(), nullptr) << "made at the first step";
    EXPECT_TRUE(joint->physicsJoint()->Def().useLimits);
    // Raised by the root's y = 2, the triangle has corners (3, 2), (4, 2) and (4, 3). At x = 3.8
    // its slope is at y = 2.8, so 2.2 lies inside.
    EXPECT_EQ(Physics2D::OverlapPoint({3.8f, 2.2f}), g->transform()->Find("Floor")->gameObject()->GetComponent<PolygonCollider2D>());

    // A clone carries the same bodies.
    GameObject* copy = Instantiate(*g);
    // Rules out null first, since a null body would also count as different from the original's.
    ASSERT_NE(copy->GetComponent<Rigidbody2D>()->body(), nullptr);
    EXPECT_NE(copy->GetComponent<Rigidbody2D>()->body(), rb->body());
}
