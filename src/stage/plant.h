#pragma once
// A decorative plant that grows itself when its object starts. A stochastic rewriting system
// (rules for F and G from a PlantConfig) turns the config's start string into an instruction
// string; the instructions, read as turtle moves, grow a tree of bones under an "origin" child;
// a skinned mesh of stem segments, tip caps and leaves is built over the bones from the config's
// pictures. Block templates carry plants; nothing else calls them.
//
// Instructions: F and G grow a segment (length between distMin and distMax) turned by the angle
// gathered since the last segment; + and - turn by an angle between angleMin and angleMax (only
// the z angle takes part in 2D); [ and ] open and close a branch; anything else is skipped. Every
// tip gets a cap and a leaf. All draws come from the plant's own stream, seeded by randomSeed (0:
// a new seed from the shared stream each time), so a plant with a fixed seed always grows alike.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/transform.h"
#include "engine/core/vector_math.h"
#include "engine/render/mesh.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/scene_render/skinned_mesh_renderer.h"
#include "shell/xo_random.h"
#include "stage/plant_config.h"
#include "stage/plant_node.h"

class Plant : public engine::Component {
public:
    static constexpr engine::Vector3 angleZero{0, 0, 0};

    // Template values.
    std::string refConfig;  // resource path of the PlantConfig
    int randomSeed = 0;
    engine::Handle<engine::SkinnedMeshRenderer> refMeshRenderer;
    engine::Handle<engine::MeshFilter> refMeshFilter;

    XORandom random;
    std::shared_ptr<engine::Mesh> plantMesh;
    engine::Handle<engine::Transform> refBoneOrigin;
    PlantNode* nodeOrigin = nullptr;
    int maxDepth = 0;
    float depthScale = 0.0f;

    static void DeclareFields(engine::FieldList& f) {
        f.Add("refConfig", &Plant::refConfig);
        f.Add("randomSeed", &Plant::randomSeed);
        f.Add("refMeshRenderer", &Plant::refMeshRenderer);
        f.Add("refMeshFilter", &Plant::refMeshFilter);
    }

    // The config (loaded from refConfig on first use); a config set here takes its place.
    PlantConfig* config();
    void SetConfig(std::shared_ptr<PlantConfig> config) { m_config = std::move(config); }
    engine::Transform* boneOrigin() const { return refBoneOrigin.get(); }
    // The nodes of the last growth, in bone order.
    const std::vector<std::unique_ptr<PlantNode>>& nodes() const { return m_nodes; }
    // The instruction string of the last growth.
    const std::string& dna() const { return m_dna; }

    // Grows (or grows again) the plant: string, bones, mesh.
    void GeneratePlant();
    // The instruction string for this config, drawn from the plant's stream; none when the config
    // asks for no generations.
    std::optional<std::string> GenerateDNA();
    // Builds the bones from an instruction string; returns the node list.
    const std::vector<std::unique_ptr<PlantNode>>& CreateNodes(const std::string& dna);
    // Builds the mesh over the nodes, filling `bones` (one per node).
    std::shared_ptr<engine::Mesh> CreateMesh(std::vector<engine::Handle<engine::Transform>>& bones);

    void Start() override;
    void OnDestroy() override;

private:
    size_t DecodeNodes(PlantNode* current, const std::string& dna, size_t position, engine::Vector3 angle);
    PlantNode* AddNode(PlantNode::NodeType type, PlantNode* parentNode, engine::Vector3 angle);
    void EndBranch(PlantNode* current);
    void BuildNodes(PlantNode* node, engine::Vector3 originPos);
    float Draw01() { return random.Range(0.0f, 1.0f); }

    std::shared_ptr<PlantConfig> m_config;
    std::vector<std::unique_ptr<PlantNode>> m_nodes;
    std::string m_dna;
};
