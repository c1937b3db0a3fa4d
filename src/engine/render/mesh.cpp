/*
 * Checks that a mesh's arrays agree with each other, and deforms its vertices by weighted bone
 * matrices. SkinVertices does not call Validate; if the weight count differs from the vertex count
 * it copies the positions unskinned.
 */
#include "engine/render/mesh.h"

#include <stdexcept>
#include <string>

namespace engine {

void Mesh::Validate() const {
    size_t n = vertices.size();
    if (!uv.empty() && uv.size() != n) throw std::invalid_argument("mesh uv count differs from vertex count");
    if (!colors.empty() && colors.size() != n) throw std::invalid_argument("mesh colour count differs from vertex count");
    if (!boneWeights.empty() && boneWeights.size() != n)
        throw std::invalid_argument("mesh bone-weight count differs from vertex count");
    if (triangles.size() % 3 != 0) throw std::invalid_argument("mesh triangle index count is not a multiple of 3");
    for (int i : triangles)
        if (i < 0 || static_cast<size_t>(i) >= n)
            throw std::invalid_argument("mesh triangle index " + std::to_string(i) + " out of range");
}

void SkinVertices(const Mesh& mesh, const std::vector<RMat>& bones, std::vector<RVec2>& out) {
    size_t n = mesh.vertices.size();
    out.resize(n);
    bool skinned = mesh.boneWeights.size() == n;
    for (size_t i = 0; i < n; ++i) {
        RVec2 v = mesh.vertices[i];
        if (!skinned) {
            out[i] = v;
            continue;
        }
        const BoneWeight& bw = mesh.boneWeights[i];
        float total = 0;
        RVec2 acc{};
        for (int k = 0; k < 4; ++k) {
            float w = bw.weight[k];
            int b = bw.boneIndex[k];
            if (w <= 0 || b < 0 || static_cast<size_t>(b) >= bones.size()) continue;
            RMat m = bones[b];
            // The bind pose applies first, taking the vertex into bone space. A bone without one
            // uses its matrix alone.
            if (static_cast<size_t>(b) < mesh.bindposes.size()) m = m * mesh.bindposes[b];
            RVec2 p = m.Apply(v);
            acc = acc + p * w;
            total += w;
        }
        // Dividing by the weights actually used makes up for skipped bones: if only 0.5 and 0.25
        // count, the sum is divided by 0.75.
        out[i] = total > 0 ? acc * (1.0f / total) : v;
    }
}

}  // namespace engine
