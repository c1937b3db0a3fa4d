#pragma once
// A chain of sprite segments joined by bend-limited hinges along a polyline of points: the
// stage's hanging ropes and rope bridges. UpdateRope lays segments end to end along each line,
// gives each a dynamic body, joins neighbours and pins the first and last segments where asked.
// Every segment carries a RopeNode linking it to its neighbours, which the player climbs.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/vector_math.h"
#include "engine/physics/physics_components.h"

class RopeNode;

// A rope template the stage cannot use (the message names the template).
class RopeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class SegmentSelectionMode : int32_t { RoundRobin = 0, Random = 1 };
enum class LineOverflowMode : int32_t { Round = 0, Shrink = 1, Extend = 2 };

class Rope : public engine::Component {
public:
    std::vector<std::string> SegmentsPrefabs;  // template paths; the first one's height sets the length
    SegmentSelectionMode SegmentsMode = SegmentSelectionMode::RoundRobin;
    LineOverflowMode OverflowMode = LineOverflowMode::Round;
    bool useBendLimit = true;
    int32_t bendLimit = 45;
    bool HangFirstSegment = false;
    engine::Vector2 FirstSegmentConnectionAnchor{0, 0};
    engine::Vector2 LastSegmentConnectionAnchor{0, 0};
    bool HangLastSegment = false;
    bool BreakableJoints = false;
    float BreakForce = 100.0f;
    float overlapFactor = 0.0f;
    std::vector<engine::Vector3> nodes{{-3, 0, 0}, {3, 0, 0}};
    bool EnablePhysics = true;

    static void DeclareFields(engine::FieldList& f);

    const std::vector<engine::Handle<RopeNode>>& ropeNodes() const { return m_ropeNodes; }

    // The stage's use: a hanging rope of length L goes from (0, 0) to (0, -L), a bridge from
    // (0, 0) to (L, 0), each with its anchors at the two ends; then the rope is rebuilt. The
    // template must carry exactly the two points these set: any other count is refused with
    // a RopeError naming the template (the object's name).
    void SetHangingLength(float length);
    void SetBridgeLength(float length);
    void SetLine(engine::Vector2 first, engine::Vector2 last);

    // Rebuilds all segments from `nodes`.
    static void UpdateRope(Rope& rope);
    static Rope* CreateRope(engine::Vector3 position);
    static void DestroyChildren(Rope& rope);
    static void AddJoint(Rope& rope, float dtheta, float segmentHeight, engine::Rigidbody2D* previousSegment,
                         engine::GameObject* segment);
    static void UpdateEndsJoints(Rope& rope);
    // The first body of the loaded scenes, other than originalObj, whose sprite on the same
    // object contains the point; null when none does.
    static engine::Rigidbody2D* GetConnectedObject(engine::Vector2 position, engine::Rigidbody2D* originalObj);

    // Segment count of a line of length d with spacing u under the overflow mode.
    static int SegmentCount(float d, float u, LineOverflowMode mode);
    // The segment height of the first template: its sprite's height as drawn; 0 when it has
    // no sprite or cannot be loaded.
    static float TemplateSegmentHeight(const std::string& templatePath, float* localScaleY = nullptr);

private:
    std::vector<engine::Handle<RopeNode>> m_ropeNodes;
};
