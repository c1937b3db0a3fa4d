#pragma once
// Triangle meshes and CPU skinning.
#include <array>
#include <vector>

#include "engine/render/render_types.h"

namespace engine {

// Up to four bones influence one vertex; weights should sum to 1
// (they are normalised when they don't).
struct BoneWeight {
    std::array<int, 4> boneIndex{0, 0, 0, 0};
    std::array<float, 4> weight{0, 0, 0, 0};
};

struct Mesh {
    std::vector<RVec2> vertices;
    std::vector<RVec2> uv;          // optional, same length as vertices
    std::vector<RColor> colors;     // optional, same length as vertices
    std::vector<int> triangles;     // three indices per triangle
    std::vector<BoneWeight> boneWeights;  // optional, same length as vertices
    std::vector<RMat> bindposes;    // per bone: mesh space -> bone space at bind time

    void Clear() { *this = Mesh{}; }
    int vertexCount() const { return static_cast<int>(vertices.size()); }
    // Throws std::invalid_argument when an optional array has the wrong length or
    // an index is out of range.
    void Validate() const;
};

// Skins `mesh` with the bones' current local-to-mesh matrices: each vertex becomes
// the weighted sum over its bones of bone * bindpose * vertex. Writes the skinned
// positions into `out` (resized to the vertex count). A vertex without weights
// keeps its bind position. Bone indices outside `bones` are ignored.
void SkinVertices(const Mesh& mesh, const std::vector<RMat>& bones, std::vector<RVec2>& out);

}  // namespace engine
