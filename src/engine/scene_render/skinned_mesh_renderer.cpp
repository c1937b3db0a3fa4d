/*
 * Bends a mesh to its bones and draws it. Awake loads the texture and mesh from their paths unless
 * code has already set them. Render then runs Skin, which overwrites the member buffers of bone
 * matrices and positions, and draws the result with the texture ResolveTexture picks.
 */
#include "engine/scene_render/skinned_mesh_renderer.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/resources/mesh_loader.h"
#include "engine/scene_render/avatar_shader.h"
#include "engine/resources/sprite_deck_loader.h"
#include "engine/scene_render/convert.h"

namespace engine {

void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    // Checked before the assignment, so if Validate throws, the previous mesh stays in place.
    if (mesh) mesh->Validate();
    m_mesh = std::move(mesh);
}

void SkinnedMeshRenderer::Awake() {
    if (!m_texture && !m_texturePath.empty()) SetTexture(LoadTexture(m_texturePath));
    if (!m_mesh && !m_meshPath.empty()) SetSharedMesh(LoadMesh(m_meshPath));
}

Texture* SkinnedMeshRenderer::ResolveTexture() {
    if (material().shader != AvatarShader::Name) return m_texture;
    if (!m_avatarShader) m_avatarShader = std::make_shared<AvatarShader>();
    Texture* t = m_avatarShader->Resolve(material());
    return t ? t : m_texture;
}

void SkinnedMeshRenderer::Skin() {
    if (!m_mesh) {
        m_positions.clear();
        return;
    }
    const Mesh& mesh = *m_mesh;
    // Bones are given in world space, but DrawMesh receives the object's world transform through
    // base. Taking it out here keeps it from being applied twice.
    RMat toMesh = ToRMat(transform()->WorldMatrix()).Inverse();
    size_t n = std::max(mesh.bindposes.size(), m_bones.size());
    m_boneMatrices.resize(n);
    for (size_t i = 0; i < n; ++i) {
        Transform* bone = i < m_bones.size() ? m_bones[i].get() : nullptr;
        // bone -> mesh space now; a missing bone keeps its bind place (the bind pose's inverse).
        if (bone)
            m_boneMatrices[i] = toMesh * ToRMat(bone->WorldMatrix());
        else
            m_boneMatrices[i] = i < mesh.bindposes.size() ? mesh.bindposes[i].Inverse() : RMat::Identity();
    }
    SkinVertices(mesh, m_boneMatrices, m_positions);
}

void SkinnedMeshRenderer::Render(Renderer& renderer, const DrawParams& base) {
    if (!m_mesh || m_mesh->triangles.empty()) return;
    Skin();
    DrawParams p = base;
    p.color = ToRColor(m_color);
    renderer.DrawMesh(*m_mesh, m_positions, ResolveTexture(), p);
}

}  // namespace engine
