#pragma once
// Meshes from resource files: "<path>.json" holding flat number arrays
//   { "vertices": [x0, y0, x1, y1, ...],          positions (required)
//     "uv": [u0, v0, ...],                         optional, one pair per vertex
//     "triangles": [i0, i1, i2, ...],              three indices per triangle
//     "boneWeights": [b0, w0, b1, w1, b2, w2, b3, w3, ...],  optional, eight per vertex
//     "bindposes": [a, b, c, d, tx, ty, ...] }     optional, six per bone (see RMat)
// Loaded meshes are kept by path (LoadedAssets) until released.
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/render/mesh.h"

namespace engine {

class ResourceStore;

// A malformed mesh file (the message names the path and the fault).
class MeshLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The mesh of `path`; null (logged) when there is no such file. Throws
// MeshLoadError for a file that does not describe a valid mesh.
std::shared_ptr<Mesh> LoadMesh(const std::string& path);
std::shared_ptr<Mesh> LoadMesh(const std::string& path, ResourceStore& store);
// Builds a mesh from the text of a mesh file (throws MeshLoadError naming `path`).
Mesh ParseMesh(const std::string& path, const std::string& json);
// Forgets the loaded mesh of `path` (false when none was held).
bool ReleaseMesh(const std::string& path);
bool ReleaseMesh(const std::string& path, ResourceStore& store);
// The key under which LoadedAssets holds the mesh of `path`.
std::string MeshAssetKey(const std::string& path, const ResourceStore& store);

}  // namespace engine
