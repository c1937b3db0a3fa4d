#pragma once
// A mesh skinned on the CPU every frame by bone Transforms.
//
// The shared mesh holds bone weights (up to four bones per vertex) and one bind
// pose per bone: the map from the mesh's space (this object's local space) to
// the bone's local space at bind time. Each frame every vertex becomes the
// weighted sum over its bones of boneWorld * bindpose * vertex, so a vertex
// follows its bones wherever they move; a missing or destroyed bone holds its
// vertices at their bind place.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "engine/scene_render/renderer_component.h"

namespace engine {

class AvatarShader;

class SkinnedMeshRenderer : public RendererComponent {
public:
    std::vector<Handle<Transform>> m_bones;
    Handle<Transform> m_rootBone;
    std::string m_texturePath;
    std::string m_meshPath;  // resource path of the shared mesh (see mesh_loader.h), read at Awake
    Color m_color = Color::white();

    static void DeclareFields(FieldList& f) {
        RendererComponent::DeclareFields(f);
        f.Add("bones", &SkinnedMeshRenderer::m_bones);
        f.Add("rootBone", &SkinnedMeshRenderer::m_rootBone);
        f.Add("texture", &SkinnedMeshRenderer::m_texturePath);
        f.Add("mesh", &SkinnedMeshRenderer::m_meshPath);
        f.Add("color", &SkinnedMeshRenderer::m_color);
    }

    // The mesh (shared with whoever built it). Setting checks it (std::invalid_argument).
    const std::shared_ptr<Mesh>& sharedMesh() const { return m_mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);

    const std::vector<Handle<Transform>>& bones() const { return m_bones; }
    void SetBones(std::vector<Handle<Transform>> bones) { m_bones = std::move(bones); }
    Transform* rootBone() const { return m_rootBone.get(); }
    void SetRootBone(Transform* t) { m_rootBone = t; }

    Texture* texture() const { return m_texture; }
    void SetTexture(Texture* t) {
        m_texture = t;
        m_owned.reset();
    }
    void SetTexture(std::shared_ptr<Texture> t) {
        m_owned = std::move(t);
        m_texture = m_owned.get();
    }
    Color color() const { return m_color; }
    void SetColor(const Color& c) { m_color = c; }

    // Skins the mesh for the bones' current places; the positions are in this object's local
    // space. The result stays readable through skinnedVertices().
    void Skin();
    const std::vector<RVec2>& skinnedVertices() const { return m_positions; }

    // The texture the next draw uses: the own texture, or for a material of the
    // avatar routine (avatar_shader.h) the picture built from its values.
    Texture* ResolveTexture();
    // The avatar routine's state (null until a draw needed it).
    AvatarShader* avatarShader() const { return m_avatarShader.get(); }

    void Awake() override;
    void Render(Renderer& renderer, const DrawParams& base) override;

private:
    std::shared_ptr<Mesh> m_mesh;
    Texture* m_texture = nullptr;
    std::shared_ptr<Texture> m_owned;
    std::shared_ptr<AvatarShader> m_avatarShader;
    std::vector<RMat> m_boneMatrices;  // reused every frame
    std::vector<RVec2> m_positions;
};

}  // namespace engine
