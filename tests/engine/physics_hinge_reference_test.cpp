// A hinge's reference angle: by default the bodies' relative angle when the joint is made;
// fixed at 0, limits are absolute bends between the two bodies.

#include <cmath>

#include "engine/core/template.h"
#include "physics_component_test_support.h"

namespace physics_component_test {
namespace {

// A pinned bar and a second bar hung below it, already turned by `startAngle` degrees.
struct Chain {
    GameObject* top;
    GameObject* bottom;
    HingeJoint2D* joint;
};

Chain MakeChain(float startAngle, bool zeroReference, float lo, float hi) {
    GameObject* top = GameObject::Create("Top");
    top->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
    top->AddComponent<BoxCollider2D>()->SetSize({0.1f, 1.0f});
    GameObject* bottom = GameObject::Create("Bottom");
    // Placed so that its top end meets the top bar's lower end.
    const float rad = startAngle * 3.14159265f / 180.0f;
    bottom->transform()->SetPosition({0.5f * std::sin(rad), -0.5f - 0.5f * std::cos(rad), 0});
    bottom->transform()->SetAngle(startAngle);
    bottom->AddComponent<Rigidbody2D>();
    bottom->AddComponent<BoxCollider2D>()->SetSize({0.1f, 1.0f});
    auto* j = bottom->AddComponent<HingeJoint2D>();
    j->SetConnectedBody(top->GetComponent<Rigidbody2D>());
    j->SetAnchor({0, 0.5f});
    j->SetConnectedAnchor({0, -0.5f});
    if (zeroReference) j->SetReferenceAngle(0);
    j->SetUseLimits(true);
    j->SetLimits({lo, hi});
    return {top, bottom, j};
}

TEST_F(PhysicsComponentTest, ZeroReferenceMeasuresLimitsAgainstThePlainAngleDifference) {
    // Limits [45, 135] around a bend of 90: a bar made at 90 stays in range.
    Chain c = MakeChain(90, true, 90 - 45, 90 + 45);
    for (int i = 0; i < 120; ++i) engine.Frame();
    const float a = c.joint->jointAngle();
    EXPECT_GE(a, 45 - 1.0f);
    EXPECT_LE(a, 135 + 1.0f);
    EXPECT_FALSE(c.joint->autoConfigureReferenceAngle());
    EXPECT_FLOAT_EQ(c.joint->referenceAngle(), 0);
    // It reads the body's own rotation against the static bar's 0.
    EXPECT_NEAR(a, c.bottom->GetComponent<Rigidbody2D>()->rotation(), 0.5f);
}

TEST_F(PhysicsComponentTest, DefaultReferenceTakesTheAngleAtCreation) {
    Chain c = MakeChain(90, false, -1, 1);
    engine.Frame();
    EXPECT_NEAR(c.joint->jointAngle(), 0, 1.0f);  // 90 at creation reads as 0
    for (int i = 0; i < 60; ++i) engine.Frame();
    // Held within one degree of the creation angle, though gravity pulls it down.
    EXPECT_NEAR(c.bottom->GetComponent<Rigidbody2D>()->rotation(), 90, 2.0f);
}

TEST_F(PhysicsComponentTest, TemplatesCarryTheReferenceAngle) {
    auto t = Template::Parse("Prefabs/Test/hinge", R"({"name": "H", "components": [
        {"type": "Rigidbody2D"},
        {"type": "HingeJoint2D", "autoConfigureReferenceAngle": false, "referenceAngle": 0}]})");
    GameObject* g = Instantiate(*t, nullptr);
    auto* j = g->GetComponent<HingeJoint2D>();
    EXPECT_FALSE(j->autoConfigureReferenceAngle());
    EXPECT_FLOAT_EQ(j->referenceAngle(), 0);
}

}  // namespace
}  // namespace physics_component_test
