/*
 * Holds one element of the plant's tree and produces its share of the skinned mesh. SetNode links
 * it to its parent and bone, SetGrowLength places the bone, and the joint points are then worked
 * out from the root down. Only after that can vertices be read. GetVertices, GetTriangles, GetUV
 * and GetBoneWeights switch on the same node types and must agree on the number and order of
 * vertices. Joint positions are offsets from the origin bone's position.
 */
#include "stage/plant_node.h"

#include <cmath>

using engine::RVec2;
using engine::Vector3;

namespace {

// The node's world rotation applied to a vector (only the z angle takes part in 2D).
Vector3 Rotate(const engine::Transform* t, Vector3 v) {
    if (!t) return v;
    const float a = t->angle() * 3.14159265358979f / 180.0f;
    const float c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

RVec2 R2(Vector3 v) { return {v.x, v.y}; }

engine::BoneWeight Weight(int a, float wa, int b = 0, float wb = 0.0f) {
    engine::BoneWeight w;
    w.boneIndex = {a, b, 0, 0};
    w.weight = {wa, wb, 0, 0};
    return w;
}

}  // namespace

void PlantNode::SetNode(NodeType type, int nodeIndex, PlantNode* parentNode, engine::Transform* bone,
                        float nodeThickness) {
    // A bone is required when there is a parent. Links between nodes are plain pointers and own
    // nothing; calling this twice with the same parent would list the node twice among its
    // children.
    nodeType = type;
    index = nodeIndex;
    parent = parentNode;
    depth = parentNode ? parentNode->depth + 1 : 0;
    thickness = nodeThickness;
    growLength = 0.0f;
    refTransform = bone;
    if (parentNode) {
        bone->SetParent(parentNode->transform(), false);
        bone->SetLocalPosition(posZero);
        bone->SetLocalScale(scaleOne);
        parentNode->childNodes.push_back(this);
    }
}

void PlantNode::SetGrowLength(float length) {
    growLength = length;
    engine::Transform* t = transform();
    if (!t) return;
    const float a = t->localAngle() * 3.14159265358979f / 180.0f;
    // The bone stands at the far end of its segment, so its own turn has to be applied to the
    // offset here: length 0.4 gives (0, 0.4) at 0 degrees and (-0.4, 0) at 90.
    t->SetLocalPosition(Vector3{-std::sin(a) * length, std::cos(a) * length, 0});
}

// Sets the cross line at this bone, thickness * s to either side, and hands it to the children.
// Must run on a parent before its children, which read its posCurrent.
void PlantNode::SetNodeJointPoints(Vector3 originPos, float s) {
    engine::Transform* t = transform();
    posCurrent = (t ? t->position() : originPos) - originPos;
    jointP.right = posCurrent + Rotate(t, vecRight * (thickness * s));
    jointP.left = posCurrent + Rotate(t, vecLeft * (thickness * s));
    for (PlantNode* child : childNodes) child->SetChildJointPoints(jointP, s);
}

void PlantNode::SetChildJointPoints(const JointPoints& jp, float s) {
    // Directly above the origin there is no bend to smooth, so the three lines coincide.
    if (depth < 2 || !parent) {
        jointPUp = jointPBase = jointPDown = jp;
        return;
    }
    const float t = thickness * s;
    const Vector3 P = parent->posCurrent;
    const engine::Transform* R = transform();
    const engine::Transform* Q = parent->transform();
    // Softens the bend at the parent's position: rate 0 follows this node's direction and 1 the
    // parent's. The up line lies half a thickness ahead of the joint and the down line half a
    // thickness behind it.
    auto between = [&](Vector3 dir, float rate) {
        return Vector3::Lerp(P + Rotate(R, dir * t), P + Rotate(Q, dir * t), rate);
    };
    jointPUp.right = between({1, 0.5f, 0}, RateUp);
    jointPUp.left = between({-1, 0.5f, 0}, RateUp);
    jointPDown.right = between({1, -0.5f, 0}, RateDown);
    jointPDown.left = between({-1, -0.5f, 0}, RateDown);
    jointPBase = jp;
}

const PlantNode* PlantNode::Ancestor(int generations) const {
    const PlantNode* n = this;
    // Ancestor(0) is the node itself, and walking past the root gives null.
    for (int i = 0; i < generations && n; ++i) n = n->parent;
    return n;
}

// These counts have to match what GetVertices appends.
int PlantNode::VertexCount(bool hasLeafPicture) const {
    switch (nodeType) {
        case NodeType::Leaf: return hasLeafPicture ? 4 : 0;
        case NodeType::Node: return parent ? 10 : 0;
        case NodeType::Terminal: return 4;
        default: return 0;
    }
}

void PlantNode::SpriteToVerteces(const engine::Sprite& sprite, RVec2 out[4]) {
    const RVec2 lo = sprite.localMin(), hi = sprite.localMax();
    out[0] = {lo.x, hi.y};
    out[1] = {hi.x, hi.y};
    out[2] = {lo.x, lo.y};
    out[3] = {hi.x, lo.y};
}

void PlantNode::SpriteToTriangles(std::vector<int>& out, int k) {
    // Expects corners in the order left-top, right-top, left-bottom, right-bottom; both triangles
    // wind the same way.
    const int tri[6] = {k, k + 1, k + 2, k + 1, k + 3, k + 2};
    out.insert(out.end(), tri, tri + 6);
}

void PlantNode::GetVertices(std::vector<RVec2>& out, const engine::Sprite* leaf, float leafScale) const {
    switch (nodeType) {
        case NodeType::Leaf: {
            // A leaf without a picture adds no vertices, but the triangle, uv and weight methods
            // do not know that, so the caller must skip them too.
            if (!leaf) return;
            RVec2 q[4];
            SpriteToVerteces(*leaf, q);
            // Leaves are not turned with their bone.
            for (const RVec2& v : q) out.push_back(v * leafScale + R2(posCurrent));
            return;
        }
        case NodeType::Node: {
            if (!parent) return;
            const bool rootParent = parent->nodeType == NodeType::Origin || !parent->parent;
            const JointPoints& top = rootParent ? parent->jointP : parent->jointPUp;
            // The strip covers the joint at the parent's position and the parent's segment back to
            // the joint before it, not this node's own segment; a child or the Terminal draws
            // that. For a child of the origin, all five rows fall on one line and have no area.
            // The base row appears twice so that it can carry two uv rows.
            const RVec2 v[10] = {R2(jointPUp.left),   R2(jointPUp.right),   R2(jointPBase.left), R2(jointPBase.right),
                                 R2(jointPBase.left), R2(jointPBase.right), R2(jointPDown.left), R2(jointPDown.right),
                                 R2(top.left),        R2(top.right)};
            out.insert(out.end(), v, v + 10);
            return;
        }
        case NodeType::Terminal: {
            // The cap spans the last segment, from the tip back to the joint where the parent's
            // strip begins.
            const JointPoints& top = parent ? parent->jointPUp : jointP;
            const RVec2 v[4] = {R2(jointP.left), R2(jointP.right), R2(top.left), R2(top.right)};
            out.insert(out.end(), v, v + 4);
            return;
        }
        default:
            return;
    }
}

void PlantNode::GetTriangles(std::vector<int>& out, int k) const {
    switch (nodeType) {
        case NodeType::Leaf:
        case NodeType::Terminal:
            SpriteToTriangles(out, k);
            return;
        case NodeType::Node: {
            if (!parent) return;
            // Three quads over rows 0-1, 2-3 and 3-4; rows 1 and 2 share their positions and need
            // none between them.
            const int tri[18] = {k,     k + 1, k + 2, k + 1, k + 3, k + 2, k + 4, k + 5, k + 6,
                                 k + 5, k + 7, k + 6, k + 6, k + 7, k + 8, k + 7, k + 9, k + 8};
            out.insert(out.end(), tri, tri + 18);
            return;
        }
        default:
            return;
    }
}

void PlantNode::GetUV(std::vector<RVec2>& out, const engine::Sprite* picture) const {
    // A missing picture maps the whole texture.
    const engine::RRect r = picture ? picture->uvRect() : engine::RRect{0, 0, 1, 1};
    // The picture's corners: left-top, right-top, left-bottom, right-bottom (uv grows upwards).
    const float left = r.x, right = r.xMax(), top = r.yMax(), bottom = r.y;
    // Runs from 0 at the picture's top to 1 at its bottom; for the whole texture v(0) is 1 and
    // v(1) is 0.
    auto v = [&](float f) { return top + f * (bottom - top); };
    switch (nodeType) {
        case NodeType::Leaf: {
            const RVec2 q[4] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
            out.insert(out.end(), q, q + 4);
            return;
        }
        case NodeType::Node: {
            if (!parent) return;
            const bool rootParent = parent->nodeType == NodeType::Origin || !parent->parent;
            // The picture ends at the joint with v(1) and starts again there with v(0). The last
            // row stops at UVBottom, where the parent's own strip takes over, so a segment shows
            // one full run of the picture.
            const float rows[5] = {v(UVBottom), v(1.0f), v(0.0f), v(UVTop), rootParent ? v(1.0f) : v(UVBottom)};
            for (float row : rows) {
                out.push_back({left, row});
                out.push_back({right, row});
            }
            return;
        }
        case NodeType::Terminal: {
            const RVec2 q[4] = {{left, v(0.0f)}, {right, v(0.0f)}, {left, v(UVBottom)}, {right, v(UVBottom)}};
            out.insert(out.end(), q, q + 4);
            return;
        }
        default:
            return;
    }
}

void PlantNode::FullBoneWeights(std::vector<engine::BoneWeight>& out, int bone, int count) {
    for (int i = 0; i < count; ++i) out.push_back(Weight(bone, 1.0f));
}

void PlantNode::GetBoneWeights(std::vector<engine::BoneWeight>& out) const {
    switch (nodeType) {
        case NodeType::Leaf:
            FullBoneWeights(out, index, 4);
            return;
        case NodeType::Node: {
            if (!parent) return;
            const bool rootParent = parent->nodeType == NodeType::Origin || !parent->parent;
            const int p = parent->index;
            const int g = rootParent ? p : parent->parent->index;
            // Weights follow the row order of GetVertices: up and both base rows sit at the
            // parent's bone, the down row is blended, and the last row sits at the grandparent's
            // bone.
            FullBoneWeights(out, p, 6);
            for (int i = 0; i < 2; ++i) out.push_back(rootParent ? Weight(p, 1.0f) : Weight(p, RateUp, g, RateDown));
            FullBoneWeights(out, g, 2);
            return;
        }
        case NodeType::Terminal: {
            // A cap sits on its grandparent and great-grandparent; close to the root, where those
            // are missing, the nearest bone above stands in.
            const PlantNode* g = Ancestor(2);
            // With an empty instruction string the cap hangs directly on the origin: Ancestor(2)
            // is null, and both g and gg become the origin, index 0.
            if (!g) g = parent ? parent : this;
            const PlantNode* gg = g->parent ? g->parent : g;
            FullBoneWeights(out, g->index, 2);
            for (int i = 0; i < 2; ++i) out.push_back(Weight(g->index, RateDown, gg->index, RateUp));
            return;
        }
        default:
            return;
    }
}
