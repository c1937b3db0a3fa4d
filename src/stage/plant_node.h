#pragma once
// One bone of a procedural plant's tree, with the joint points its stem pieces are built on.
// Plant owns its nodes; each node's transform is a child object under the plant's origin.
#include <vector>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/vector_math.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

class PlantNode {
public:
    enum class NodeType { Node = 0, Origin = 1, Terminal = 2, Leaf = 3 };

    struct JointPoints {
        engine::Vector3 right{0, 0, 0};
        engine::Vector3 left{0, 0, 0};
        static constexpr JointPoints zero() { return {}; }
    };

    static constexpr engine::Vector3 vecUp{0, 1, 0};
    static constexpr engine::Vector3 vecDown{0, -1, 0};
    static constexpr engine::Vector3 vecLeft{-1, 0, 0};
    static constexpr engine::Vector3 vecRight{1, 0, 0};
    static constexpr engine::Vector3 posZero{0, 0, 0};
    static constexpr engine::Vector3 scaleOne{1, 1, 1};
    static constexpr float RateUp = 0.25f;
    static constexpr float RateDown = 0.75f;
    static constexpr float UVTop = 0.1f;
    static constexpr float UVBottom = 0.9f;

    NodeType nodeType = NodeType::Node;
    int index = 0;  // place in the node list and bone index
    int depth = 0;  // 0 at the origin
    PlantNode* parent = nullptr;
    std::vector<PlantNode*> childNodes;
    float growLength = 0.0f;
    float thickness = 0.0f;
    engine::Handle<engine::Transform> refTransform;
    JointPoints jointP;
    engine::Vector3 posCurrent{0, 0, 0};  // relative to the origin
    JointPoints jointPUp;
    JointPoints jointPBase;
    JointPoints jointPDown;

    NodeType type() const { return nodeType; }
    int Index() const { return index; }
    int Depth() const { return depth; }
    std::vector<PlantNode*>& children() { return childNodes; }
    engine::Transform* transform() const { return refTransform.get(); }

    // Puts the node under `parentNode` (null for the root) on `bone`, at local zero, scale one.
    void SetNode(NodeType type, int nodeIndex, PlantNode* parentNode, engine::Transform* bone, float nodeThickness);
    // Grows the node `length` along its own rotation from its parent.
    void SetGrowLength(float length);
    // The node's own joint points at width scale `s`, then its children's upper, base and lower
    // points; positions relative to `originPos`.
    void SetNodeJointPoints(engine::Vector3 originPos, float s);
    void SetChildJointPoints(const JointPoints& jp, float s);

    // Geometry of this node for the mesh; `stem`/`leaf` are its pictures (null: none).
    void GetVertices(std::vector<engine::RVec2>& out, const engine::Sprite* leaf, float leafScale) const;
    void GetTriangles(std::vector<int>& out, int k) const;
    void GetUV(std::vector<engine::RVec2>& out, const engine::Sprite* picture) const;
    void GetBoneWeights(std::vector<engine::BoneWeight>& out) const;
    // Four vertices of a full weight on one bone.
    static void FullBoneWeights(std::vector<engine::BoneWeight>& out, int bone, int count);
    // The sprite's quad corners: left-top, right-top, left-bottom, right-bottom.
    static void SpriteToVerteces(const engine::Sprite& sprite, engine::RVec2 out[4]);
    // Two triangles over such a quad, starting at vertex k.
    static void SpriteToTriangles(std::vector<int>& out, int k);
    // Number of vertices this node adds to the mesh.
    int VertexCount(bool hasLeafPicture) const;

private:
    const PlantNode* Ancestor(int generations) const;
};
