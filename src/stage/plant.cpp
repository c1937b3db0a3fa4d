/*
 * Grows a procedural plant in stages that GeneratePlant runs in order: rewrite the start string,
 * decode it into nodes with one bone apiece, then skin a mesh over the bones. The stages draw from
 * one random stream, so an added or reordered draw changes everything after it for a fixed seed. A
 * node's index is its place in m_nodes and also addresses its bone, bind pose and weights. Joint
 * widths wait until the tree is complete, because the taper depends on the greatest depth.
 */
#include "stage/plant.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/scene_render/convert.h"

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

ENGINE_REGISTER_COMPONENT(Plant);

namespace {

const char* TypeName(PlantNode::NodeType t) {
    switch (t) {
        case PlantNode::NodeType::Node: return "Node";
        case PlantNode::NodeType::Origin: return "Origin";
        case PlantNode::NodeType::Terminal: return "Terminal";
        case PlantNode::NodeType::Leaf: return "Leaf";
    }
    return "Node";
}

// Brings an angle into [0, 360): 370 gives 10, -30 gives 330. fmod keeps the sign, hence the added
// turn; for a tiny negative angle that sum rounds to 360 itself, which becomes 0.
float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0.0f) a += 360.0f;
    return a >= 360.0f ? 0.0f : a;
}

Vector3 Wrap360(Vector3 v) { return {Wrap360(v.x), Wrap360(v.y), Wrap360(v.z)}; }

}  // namespace

PlantConfig* Plant::config() {
    if (!m_config && !refConfig.empty()) m_config = PlantConfig::Load(refConfig);
    return m_config.get();
}

void Plant::Start() { GeneratePlant(); }

void Plant::OnDestroy() { plantMesh.reset(); }

void Plant::GeneratePlant() {
    PlantConfig* cfg = config();
    if (!cfg) return;
    const int seed = randomSeed != 0 ? randomSeed : XORandom::RandRange(0, 2147483647);
    random = XORandom(static_cast<uint32_t>(seed));
    maxDepth = 0;
    std::optional<std::string> dna = GenerateDNA();
    // Stopping here leaves the nodes, string and mesh of an earlier growth in place.
    if (!dna) return;
    m_dna = std::move(*dna);
    CreateNodes(m_dna);
    plantMesh.reset();
    std::vector<engine::Handle<Transform>> bones;
    plantMesh = CreateMesh(bones);
    if (engine::SkinnedMeshRenderer* r = refMeshRenderer.get()) {
        r->SetRootBone(boneOrigin());
        r->SetSharedMesh(plantMesh);
        r->SetBones(bones);
        if (!r->texture()) {
            for (const engine::Sprite* s : cfg->nodeSprites())
                if (s && s->texture) {
                    r->SetTexture(s->texture);
                    break;
                }
        }
    }
    if (engine::MeshFilter* f = refMeshFilter.get()) f->SetMesh(plantMesh);
}

std::optional<std::string> Plant::GenerateDNA() {
    PlantConfig* cfg = config();
    if (!cfg) return std::nullopt;
    // GetRule compares shares with a draw from 0 to 1, so the rates must be normalized before the
    // first draw.
    cfg->Normalize();
    if (cfg->generations <= 0) return std::nullopt;
    std::string current = cfg->initiator;
    std::string next;
    for (int g = 0; g < cfg->generations; ++g) {
        next.clear();
        next.reserve(current.size() * 3);
        // A pass reads current and writes next, so inserted letters wait for the next generation.
        // With the rule F[+F]F, the string F grows to 6 characters, then to 3 * 6 + 3 = 21.
        for (char c : current) {
            std::vector<PlantConfig::Rule>* rules = c == 'F' ? &cfg->ruleFs : c == 'G' ? &cfg->ruleGs : nullptr;
            // A letter without any rule stays as it is.
            if (!rules || rules->empty()) {
                next.push_back(c);
                continue;
            }
            PlantConfig::Rule* rule = PlantConfig::GetRule(*rules, Draw01());
            const std::vector<char>& chars = rule->ToCharArrayRule();
            next.insert(next.end(), chars.begin(), chars.end());
        }
        current.swap(next);
    }
    return current;
}

// parentNode and the config must not be null. The index is taken before the push, so it equals the
// node's place in m_nodes; nodes are held by pointer, so parent and child links survive when the
// vector grows.
PlantNode* Plant::AddNode(PlantNode::NodeType type, PlantNode* parentNode, Vector3 angle) {
    auto node = std::make_unique<PlantNode>();
    const int index = static_cast<int>(m_nodes.size());
    GameObject* bone = GameObject::Create(std::string(TypeName(type)) + "_" + std::to_string(index), parentNode->transform());
    node->SetNode(type, index, parentNode, bone->transform(), config()->thickness);
    // The angle must be on the bone before SetGrowLength, which reads it back to place the bone.
    bone->transform()->SetLocalAngle(angle.z);
    m_nodes.push_back(std::move(node));
    return m_nodes.back().get();
}

// Caps a tip, unless a branch or a further segment already hangs from it. maxDepth counts the
// Terminal but not the Leaf below it.
void Plant::EndBranch(PlantNode* current) {
    if (!current->childNodes.empty()) return;
    PlantNode* terminal = AddNode(PlantNode::NodeType::Terminal, current, angleZero);
    maxDepth = std::max(maxDepth, terminal->depth);
    AddNode(PlantNode::NodeType::Leaf, terminal, angleZero);
}

// Returns the index after the last character consumed, so the caller resumes behind the branch's
// ']'. F[+F]F gives, after origin 0: Node 1; in the branch Node 2, Terminal 3, Leaf 4; then Node 5
// under Node 1, Terminal 6, Leaf 7.
size_t Plant::DecodeNodes(PlantNode* current, const std::string& dna, size_t position, Vector3 angle) {
    PlantConfig* cfg = config();
    while (position < dna.size()) {
        const char c = dna[position++];
        if (c == '+') {
            angle = Wrap360(angle + Vector3::Lerp(cfg->angleMin, cfg->angleMax, Draw01()));
        } else if (c == '-') {
            angle = Wrap360(angle - Vector3::Lerp(cfg->angleMin, cfg->angleMax, Draw01()));
        } else if (c == 'F' || c == 'G') {
            const float length = engine::math::Lerp(cfg->distMin, cfg->distMax, Draw01());
            PlantNode* node = AddNode(PlantNode::NodeType::Node, current, angle);
            node->SetGrowLength(length);
            current = node;
            angle = angleZero;
        } else if (c == '[') {
            // The branch uses up the gathered angle: in +[F]F the first F is turned and the second
            // grows straight. The callee moves its own copy of current, so this level goes on from
            // the fork.
            position = DecodeNodes(current, dna, position, angle);
            angle = angleZero;
        } else if (c == ']') {
            break;
        }
    }
    EndBranch(current);
    return position;
}

const std::vector<std::unique_ptr<PlantNode>>& Plant::CreateNodes(const std::string& dna) {
    PlantConfig* cfg = config();
    Transform* origin = boneOrigin();
    if (!origin) {
        GameObject* o = GameObject::Create("origin", transform());
        o->transform()->SetLocalPosition(Vector3{0, 0, 0});
        refBoneOrigin = o->transform();
        origin = o->transform();
    }
    // Growing again replaces the old bones.
    while (origin->childCount() > 0) engine::DestroyImmediate(origin->GetChild(origin->childCount() - 1)->gameObject());
    m_nodes.clear();
    auto root = std::make_unique<PlantNode>();
    root->SetNode(PlantNode::NodeType::Origin, 0, nullptr, origin, cfg ? cfg->thickness : 0.0f);
    nodeOrigin = root.get();
    m_nodes.push_back(std::move(root));
    maxDepth = 0;
    if (cfg) DecodeNodes(nodeOrigin, dna, 0, angleZero);
    // Width falls evenly from 1 at the origin to tipScale at the deepest Terminal: maxDepth 2 and
    // tipScale 0.5 give a step of 0.25, so 1, 0.75, 0.5.
    depthScale = maxDepth > 0 ? (1.0f - (cfg ? cfg->tipScale : 0.0f)) / static_cast<float>(maxDepth) : 0.0f;
    BuildNodes(nodeOrigin, origin->position());
    return m_nodes;
}

// A parent goes before its children, because their joints are computed from its fresh position;
// the order of siblings does not matter.
void Plant::BuildNodes(PlantNode* node, Vector3 originPos) {
    node->SetNodeJointPoints(originPos, 1.0f - depthScale * static_cast<float>(node->depth));
    for (size_t i = node->childNodes.size(); i-- > 0;) BuildNodes(node->childNodes[i], originPos);
}

std::shared_ptr<engine::Mesh> Plant::CreateMesh(std::vector<engine::Handle<Transform>>& bones) {
    PlantConfig* cfg = config();
    auto mesh = std::make_shared<engine::Mesh>();
    bones.assign(m_nodes.size(), engine::Handle<Transform>());
    mesh->bindposes.assign(m_nodes.size(), engine::RMat::Identity());
    const engine::RMat plantToWorld = engine::ToRMat(transform()->WorldMatrix());
    const std::vector<const engine::Sprite*> none;
    const auto& stems = cfg ? cfg->nodeSprites() : none;
    const auto& leaves = cfg ? cfg->leafSprites() : none;
    const float leafScale = cfg ? cfg->leafScale : 1.0f;
    auto pick = [this](const std::vector<const engine::Sprite*>& from) -> const engine::Sprite* {
        const int i = random.Range(0, static_cast<int>(from.size()));
        return i >= 0 && static_cast<size_t>(i) < from.size() ? from[static_cast<size_t>(i)] : nullptr;
    };
    for (const auto& owned : m_nodes) {
        PlantNode* node = owned.get();
        // Taken before the node appends its vertices, this is the offset for its triangle indices.
        const int k = mesh->vertexCount();
        switch (node->nodeType) {
            case PlantNode::NodeType::Leaf: {
                const engine::Sprite* leaf = pick(leaves);
                // This leaves the switch, not the loop: the leaf gets no geometry, but its bone
                // slot is still filled below.
                if (!leaf) break;
                node->GetVertices(mesh->vertices, leaf, leafScale);
                node->GetTriangles(mesh->triangles, k);
                node->GetUV(mesh->uv, leaf);
                node->GetBoneWeights(mesh->boneWeights);
                break;
            }
            case PlantNode::NodeType::Node:
            case PlantNode::NodeType::Terminal: {
                if (node->nodeType == PlantNode::NodeType::Node && !node->parent) break;
                node->GetVertices(mesh->vertices, nullptr, leafScale);
                node->GetTriangles(mesh->triangles, k);
                node->GetUV(mesh->uv, pick(stems));
                node->GetBoneWeights(mesh->boneWeights);
                break;
            }
            case PlantNode::NodeType::Origin:
                break;
        }
        const size_t i = static_cast<size_t>(node->index);
        bones[i] = node->refTransform;
        // The bind pose carries a vertex from plant space into the bone's space at rest, so an
        // unmoved skeleton shows the mesh as built.
        if (Transform* bone = node->transform())
            mesh->bindposes[i] = engine::ToRMat(bone->WorldMatrix()).Inverse() * plantToWorld;
    }
    return mesh;
}
