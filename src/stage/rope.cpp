/*
 * Builds a rope or bridge as a chain of segment objects along the lines between its nodes. The Set
 * calls store the line and run UpdateRope, which removes the old segments, measures one template,
 * places new segments and joins each to the one before. UpdateEndsJoints then pins the two ends to
 * a body found there or to the world. It relies on child order, the first child being the first
 * segment, so the rope object should hold no other children. Each rebuild destroys the old
 * segments, so pointers to them must not be kept.
 */
#include "stage/rope.h"

#include <cmath>
#include <exception>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/debug_log.h"
#include "engine/scene_render/sprite_renderer.h"
#include "stage/rope_node.h"

ENGINE_REGISTER_COMPONENT(Rope);

using engine::Vector2;
using engine::Vector3;

namespace {
constexpr float kRadToDeg = 57.29578f;
// A rope longer than this many segments is a mistake in its template (a segment far too
// short for its line); it is refused rather than built.
constexpr int kMaxSegments = 4096;
}  // namespace

void Rope::DeclareFields(engine::FieldList& f) {
    f.Add("SegmentsPrefabs", &Rope::SegmentsPrefabs);
    f.Add("SegmentsMode", &Rope::SegmentsMode);
    f.Add("OverflowMode", &Rope::OverflowMode);
    f.Add("useBendLimit", &Rope::useBendLimit);
    f.Add("bendLimit", &Rope::bendLimit);
    f.Add("HangFirstSegment", &Rope::HangFirstSegment);
    f.Add("FirstSegmentConnectionAnchor", &Rope::FirstSegmentConnectionAnchor);
    f.Add("LastSegmentConnectionAnchor", &Rope::LastSegmentConnectionAnchor);
    f.Add("HangLastSegment", &Rope::HangLastSegment);
    f.Add("BreakableJoints", &Rope::BreakableJoints);
    f.Add("BreakForce", &Rope::BreakForce);
    f.Add("overlapFactor", &Rope::overlapFactor);
    f.Add("nodes", &Rope::nodes);
    f.Add("EnablePhysics", &Rope::EnablePhysics);
}

// The ends are in the rope's local space and also serve as the pin points, which Pin turns into
// world points. Moving the rope afterwards does not move pins made to the world, so it has to be
// in place before this call.
void Rope::SetLine(Vector2 first, Vector2 last) {
    if (nodes.size() != 2) {
        throw RopeError("rope template \"" + gameObject()->name() + "\" has " + std::to_string(nodes.size()) +
                        " nodes; a stage rope or bridge needs exactly 2");
    }
    nodes[0] = {first.x, first.y, 0};
    nodes[1] = {last.x, last.y, 0};
    FirstSegmentConnectionAnchor = first;
    LastSegmentConnectionAnchor = last;
    UpdateRope(*this);
}

void Rope::SetHangingLength(float length) { SetLine({0, 0}, {0, -length}); }
void Rope::SetBridgeLength(float length) { SetLine({0, 0}, {length, 0}); }

Rope* Rope::CreateRope(Vector3 position) {
    engine::GameObject* g = engine::GameObject::Create("Rope");
    g->transform()->SetPosition({position.x, position.y, 0});
    return g->AddComponent<Rope>();
}

// Destruction has to be immediate: the loop ends when childCount falls to 0, and UpdateEndsJoints
// would otherwise find old segments among the children.
void Rope::DestroyChildren(Rope& rope) {
    engine::Transform* t = rope.transform();
    while (t->childCount() > 0) engine::DestroyImmediate(t->GetChild(t->childCount() - 1)->gameObject());
}

// For a line of 5 and a step of 2 the quotient is 2.5: Shrink gives 2, Extend 3, and the default
// 2, as the half goes to the even number. Returns 0 for a line or step that is not positive and
// finite, and -1 above the limit, which callers must tell apart from 0.
int Rope::SegmentCount(float d, float u, LineOverflowMode mode) {
    if (!(u > 0) || !std::isfinite(u) || !std::isfinite(d) || d <= 0) return 0;
    const double q = static_cast<double>(d) / u;
    double c = 0;
    switch (mode) {
        case LineOverflowMode::Shrink: c = std::trunc(q); break;
        case LineOverflowMode::Extend: c = std::ceil(q); break;
        default: c = std::nearbyint(q); break;  // halves to even under the default rounding mode
    }
    if (c > kMaxSegments) return -1;
    return static_cast<int>(c);
}

// A sprite's height can only be read from a live object, so a probe is made, measured and removed
// at once. A failure or a missing sprite gives 0, which UpdateRope treats as nothing to build.
float Rope::TemplateSegmentHeight(const std::string& templatePath, float* localScaleY) {
    engine::GameObject* probe = nullptr;
    try {
        probe = engine::Instantiate(templatePath, nullptr);
    } catch (const std::exception& e) {
        engine::DebugLogError("Rope segment template " + templatePath + ": " + e.what());
        return 0;
    }
    if (!probe) return 0;
    float h = 0;
    if (auto* sprite = probe->GetComponent<engine::SpriteRenderer>()) h = sprite->bounds().height;
    if (localScaleY) *localScaleY = probe->transform()->localScale().y;
    engine::DestroyImmediate(probe);
    return h;
}

void Rope::UpdateRope(Rope& rope) {
    DestroyChildren(rope);
    rope.m_ropeNodes.clear();
    if (rope.SegmentsPrefabs.empty()) {
        engine::DebugLog("warning: Rope Segments Prefabs is Empty");
        return;
    }
    float scaleY = 1;
    const float h = TemplateSegmentHeight(rope.SegmentsPrefabs[0], &scaleY);
    // The distance between segment centres. With a height of 0.5 and an overlapFactor of -0.2 it
    // is 0.4, so neighbours overlap by 0.1.
    const float u = h * (1 + rope.overlapFactor);
    // A segment of no height would need endlessly many segments for any line.
    if (!(u > 0) || !std::isfinite(u)) {
        engine::DebugLog("warning: Rope segment " + rope.SegmentsPrefabs[0] + " has no height; rope " +
                         rope.gameObject()->name() + " left empty");
        return;
    }
    // Brings the step back to the segment's unscaled units, since ScaledToBody multiplies by the
    // scale again. A step of 0.4 at scale 2 gives 0.2 here.
    const float segmentHeight = scaleY != 0 ? u / scaleY : u;
    const int templates = static_cast<int>(rope.SegmentsPrefabs.size());
    float prevAngle = 0;
    int k = 0;
    int n = 0;
    engine::Rigidbody2D* prevBody = nullptr;
    RopeNode* prevNode = nullptr;
    for (std::size_t i = 0; i + 1 < rope.nodes.size(); ++i) {
        const Vector2 a{rope.nodes[i].x, rope.nodes[i].y};
        const Vector2 b{rope.nodes[i + 1].x, rope.nodes[i + 1].y};
        const float theta = std::atan2(b.y - a.y, b.x - a.x);
        const float d = std::hypot(b.x - a.x, b.y - a.y);
        const int count = SegmentCount(d, u, rope.OverflowMode);
        if (count < 0) {
            engine::DebugLog("warning: rope " + rope.gameObject()->name() + " would need more than " +
                             std::to_string(kMaxSegments) + " segments on one line; line skipped");
            continue;
        }
        float delta = 0;
        if (count >= 1) {
            // The bend from the previous line, brought into -180 to 180 so that it takes the short
            // way round: from 170 to -170 degrees the raw difference is -340, which becomes 20.
            delta = (theta - prevAngle) * kRadToDeg;
            if (delta > 180) delta -= 360;
            if (delta < -180) delta += 360;
        }
        const Vector2 dir{std::cos(theta), std::sin(theta)};
        for (int j = 0; j < count; ++j) {
            if (rope.SegmentsMode == SegmentSelectionMode::Random) k = engine::Random::Range(0, templates);
            else k = (k + 1) % templates;
            engine::GameObject* seg = nullptr;
            try {
                seg = engine::Instantiate(rope.SegmentsPrefabs[static_cast<std::size_t>(k)], rope.transform());
            } catch (const std::exception& e) {
                engine::DebugLogError("Rope segment template " + rope.SegmentsPrefabs[static_cast<std::size_t>(k)] + ": " + e.what());
                continue;
            }
            // prevNode is kept across lines, so the chain of nodes runs on through corners. A
            // segment without a RopeNode is passed over, and the next node links to the last one
            // found.
            if (RopeNode* node = seg->GetComponent<RopeNode>()) {
                if (prevNode) node->SetPrevNode(prevNode);
                rope.m_ropeNodes.push_back(node);
                node->SetParent(&rope);
                prevNode = node;
            }
            seg->SetName("Segment_" + std::to_string(n + j));
            // Centres lie half a step in from the line's start: a step of 0.4 gives 0.2, 0.6, 1.0.
            const float along = u * (static_cast<float>(j) + 0.5f);
            seg->transform()->SetLocalPosition({a.x + dir.x * along, a.y + dir.y * along, 0});
            // Less 90 degrees because a segment's length is its local y axis: after the turn +y
            // points along the line towards its end. AddJoint counts on this when it takes -y as
            // the near end.
            seg->transform()->SetLocalAngle(theta * kRadToDeg - 90.0f);
            if (rope.EnablePhysics) {
                auto* body = seg->GetComponent<engine::Rigidbody2D>();
                if (!body) body = seg->AddComponent<engine::Rigidbody2D>();
                // The very first segment has no predecessor and gets no joint here, so a pin added
                // later is its own. Only the first segment of a line carries the corner's bend;
                // the others continue straight.
                if (n + j != 0) AddJoint(rope, j == 0 ? delta : 0.0f, segmentHeight, prevBody, seg);
                prevBody = body;
            }
        }
        n += count;
        prevAngle = theta;
    }
    UpdateEndsJoints(rope);
}

namespace {
// Joint anchors are given in a body's own frame (position and rotation, no scale), while the
// segment height is measured in the segment's local, scaled units.
Vector2 ScaledToBody(const engine::Transform* t, Vector2 local) {
    const Vector3 s = t->lossyScale();
    return {local.x * s.x, local.y * s.y};
}
// A world point in the frame of the body on object t.
Vector2 WorldToBody(const engine::Transform* t, Vector3 p) {
    // Undoes the position and the rotation but not the scale. For a body turned by 90 degrees, a
    // point one unit above it becomes (1, 0).
    const Vector3 o = t->position();
    const float a = -t->angle() * 0.017453292f;
    const float dx = p.x - o.x, dy = p.y - o.y;
    return {dx * std::cos(a) - dy * std::sin(a), dx * std::sin(a) + dy * std::cos(a)};
}
}  // namespace

void Rope::AddJoint(Rope& rope, float dtheta, float segmentHeight, engine::Rigidbody2D* previousSegment,
                    engine::GameObject* segment) {
    auto* joint = segment->AddComponent<engine::HingeJoint2D>();
    joint->SetConnectedBody(previousSegment);
    // Joins this segment's near end to the far end of the previous one, each half a segment from
    // its centre.
    joint->SetAnchor(ScaledToBody(segment->transform(), {0, -segmentHeight / 2}));
    joint->SetConnectedAnchor(previousSegment ? ScaledToBody(previousSegment->transform(), {0, segmentHeight / 2})
                                              : Vector2{0, segmentHeight / 2});
    // Limits are bends between the two segments' own angles, not from the angle they happen
    // to have when the joint is made.
    joint->SetReferenceAngle(0);
    if (rope.useBendLimit) {
        joint->SetUseLimits(true);
        // The limits are centred on the corner's own bend: a corner of 30 degrees with a bendLimit
        // of 45 allows -15 to 75.
        joint->SetLimits({dtheta - static_cast<float>(rope.bendLimit), dtheta + static_cast<float>(rope.bendLimit)});
    }
    if (rope.BreakableJoints) joint->SetBreakForce(rope.BreakForce);
}

namespace {
void Pin(engine::HingeJoint2D* joint, engine::Transform* ropeT, Vector2 anchor) {
    const Vector3 p = ropeT->TransformPoint({anchor.x, anchor.y, 0});
    joint->SetAnchor(WorldToBody(joint->transform(), p));
    engine::Rigidbody2D* own = joint->attachedRigidbody();
    // The segment's own body is left out, as it normally covers the pin point itself. With no
    // other body there, the connected anchor is a world point instead of one in a body's frame.
    engine::Rigidbody2D* other = Rope::GetConnectedObject({p.x, p.y}, own);
    joint->SetConnectedBody(other);
    if (other) {
        joint->SetConnectedAnchor(WorldToBody(other->transform(), p));
    } else {
        joint->SetConnectedAnchor({p.x, p.y});
    }
}
}  // namespace

void Rope::UpdateEndsJoints(Rope& rope) {
    engine::Transform* t = rope.transform();
    if (t->childCount() == 0) return;  // nothing was built: nothing to pin
    engine::GameObject* first = t->GetChild(0)->gameObject();
    engine::GameObject* last = t->GetChild(t->childCount() - 1)->gameObject();
    if (rope.EnablePhysics && rope.HangFirstSegment) {
        auto* joint = first->GetComponent<engine::HingeJoint2D>();
        if (!joint) joint = first->AddComponent<engine::HingeJoint2D>();
        Pin(joint, t, rope.FirstSegmentConnectionAnchor);
    } else if (auto* joint = first->GetComponent<engine::HingeJoint2D>()) {
        engine::DestroyImmediate(joint);
    }
    std::vector<engine::HingeJoint2D*> joints = last->GetComponents<engine::HingeJoint2D>();
    if (rope.EnablePhysics && rope.HangLastSegment) {
        // On a longer rope joints[0] holds the last segment to the one before it, so the end pin
        // is the second joint. With a single segment, joints[0] is the pin of the first end, and a
        // second joint is added for the other.
        engine::HingeJoint2D* joint = joints.size() > 1 ? joints[1] : last->AddComponent<engine::HingeJoint2D>();
        Pin(joint, t, rope.LastSegmentConnectionAnchor);
    } else {
        for (std::size_t i = 1; i < joints.size(); ++i) engine::DestroyImmediate(joints[i]);
    }
}

// Returns the first body, in search order, whose sprite bounds contain the point, edges included.
// Bodies without a sprite are passed over, so a rope cannot be pinned to them.
engine::Rigidbody2D* Rope::GetConnectedObject(Vector2 position, engine::Rigidbody2D* originalObj) {
    for (engine::Rigidbody2D* body : engine::FindObjectsOfType<engine::Rigidbody2D>()) {
        if (body == originalObj) continue;
        auto* sprite = body->GetComponent<engine::SpriteRenderer>();
        if (!sprite) continue;
        const engine::Rect b = sprite->bounds();
        if (position.x >= b.xMin() && position.x <= b.xMax() && position.y >= b.yMin() && position.y <= b.yMax()) return body;
    }
    return nullptr;
}
