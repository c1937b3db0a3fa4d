/*
 * Turns the JSON text of a mesh file into a Mesh and keeps loaded meshes in the shared
 * LoadedAssets record. LoadMesh reads and parses a file only when its key is not held yet. A
 * missing file gives null and a malformed one throws; neither leaves an entry behind.
 */
#include "engine/resources/mesh_loader.h"

#include <nlohmann/json.hpp>

#include "engine/debug_log.h"
#include "engine/resources/loaded_assets.h"
#include "engine/resources/resource_store.h"

namespace engine {

namespace {

// Keeps mesh keys apart from those of other asset kinds: LoadedAssets holds one object per key, so
// a shared key would make two types replace each other.
const char* kKeyPrefix = "mesh:";

// A missing key gives an empty result, and the caller decides whether that is allowed. The length
// check lets callers step by whole groups without running past the end: with group 2, five numbers
// are refused.
std::vector<float> Numbers(const std::string& path, const nlohmann::json& doc, const char* key, size_t group) {
    std::vector<float> out;
    auto it = doc.find(key);
    if (it == doc.end()) return out;
    if (!it->is_array()) throw MeshLoadError(path + ": " + key + " is not an array");
    out.reserve(it->size());
    for (const auto& v : *it) {
        if (!v.is_number()) throw MeshLoadError(path + ": " + key + " holds a value that is not a number");
        out.push_back(v.get<float>());
    }
    if (out.size() % group != 0)
        throw MeshLoadError(path + ": " + key + " length " + std::to_string(out.size()) + " is not a multiple of " +
                            std::to_string(group));
    return out;
}

}  // namespace

Mesh ParseMesh(const std::string& path, const std::string& json) {
    // With exceptions turned off, bad JSON comes back as a discarded value, so it can be reported
    // as a MeshLoadError like the other faults.
    nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) throw MeshLoadError(path + ": not a JSON object");
    Mesh m;
    auto pos = Numbers(path, doc, "vertices", 2);
    if (pos.empty()) throw MeshLoadError(path + ": no vertices");
    for (size_t i = 0; i < pos.size(); i += 2) m.vertices.push_back({pos[i], pos[i + 1]});
    auto uv = Numbers(path, doc, "uv", 2);
    for (size_t i = 0; i < uv.size(); i += 2) m.uv.push_back({uv[i], uv[i + 1]});
    auto tri = Numbers(path, doc, "triangles", 3);
    for (float v : tri) m.triangles.push_back(static_cast<int>(v));
    auto bw = Numbers(path, doc, "boneWeights", 8);
    for (size_t i = 0; i < bw.size(); i += 8) {
        BoneWeight w;
        for (int k = 0; k < 4; ++k) {
            // Index and weight alternate within the eight numbers: for k = 2 the index is bw[i +
            // 4] and the weight bw[i + 5].
            w.boneIndex[k] = static_cast<int>(bw[i + 2 * k]);
            w.weight[k] = bw[i + 2 * k + 1];
        }
        m.boneWeights.push_back(w);
    }
    auto bp = Numbers(path, doc, "bindposes", 6);
    for (size_t i = 0; i < bp.size(); i += 6) m.bindposes.push_back({bp[i], bp[i + 1], bp[i + 2], bp[i + 3], bp[i + 4], bp[i + 5]});
    try {
        m.Validate();
    } catch (const std::invalid_argument& e) {
        // Rethrown so that callers have one exception type to catch, with the path in its message.
        throw MeshLoadError(path + ": " + e.what());
    }
    // A slot of weight 0 may hold any index. With three bindposes a weighted index of 3 is
    // refused; without bindposes the bone count is unknown, so only negative indices are.
    for (const BoneWeight& w : m.boneWeights)
        for (int k = 0; k < 4; ++k)
            if (w.weight[k] != 0.0f && (w.boneIndex[k] < 0 || (!m.bindposes.empty() && w.boneIndex[k] >= static_cast<int>(m.bindposes.size()))))
                throw MeshLoadError(path + ": a bone weight names bone " + std::to_string(w.boneIndex[k]) + " of " +
                                    std::to_string(m.bindposes.size()));
    return m;
}

std::shared_ptr<Mesh> LoadMesh(const std::string& path) { return LoadMesh(path, ResourceStore::Shared()); }

std::shared_ptr<Mesh> LoadMesh(const std::string& path, ResourceStore& store) {
    const std::string key = MeshAssetKey(path, store);
    // The lambda ignores its argument, which is the cache key, and reads by the captured resource
    // path instead.
    return LoadedAssets::Shared().Load<Mesh>(key, [&](const std::string&) -> std::shared_ptr<Mesh> {
        auto text = store.LoadText(path);
        if (!text) {
            DebugLogError("mesh not found: " + path);
            return nullptr;
        }
        return std::make_shared<Mesh>(ParseMesh(path, *text));
    });
}

std::string MeshAssetKey(const std::string& path, const ResourceStore& store) {
    // The root is part of the key, so after SetRoot the same path loads afresh, and ReleaseMesh
    // reaches only the entry made under the store's present root.
    return kKeyPrefix + store.Root() + '\n' + path;
}

bool ReleaseMesh(const std::string& path) { return ReleaseMesh(path, ResourceStore::Shared()); }
bool ReleaseMesh(const std::string& path, ResourceStore& store) {
    return LoadedAssets::Shared().Release(MeshAssetKey(path, store));
}

}  // namespace engine
