#pragma once
// A mesh on an object (MeshFilter) and its drawing (MeshRenderer): the mesh's
// triangles in the object's local space, with its uvs over `texture` (or plain
// vertex colours without one), tinted by `color`.
#include <memory>
#include <string>

#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "engine/scene_render/renderer_component.h"

namespace engine {

class MeshFilter : public Component {
public:
    // The mesh (shared: several filters may hold one). Setting checks it (std::invalid_argument).
    const std::shared_ptr<Mesh>& mesh() const { return m_mesh; }
    void SetMesh(std::shared_ptr<Mesh> mesh);

private:
    std::shared_ptr<Mesh> m_mesh;
};

class MeshRenderer : public RendererComponent {
public:
    std::string m_texturePath;  // resource path of the texture, resolved when waking
    Color m_color = Color::white();

    static void DeclareFields(FieldList& f) {
        RendererComponent::DeclareFields(f);
        f.Add("texture", &MeshRenderer::m_texturePath);
        f.Add("color", &MeshRenderer::m_color);
    }

    // The texture drawn (borrowed unless loaded by path); null for plain colours.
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

    void Awake() override;
    void Render(Renderer& renderer, const DrawParams& base) override;

private:
    Texture* m_texture = nullptr;
    std::shared_ptr<Texture> m_owned;
    Handle<MeshFilter> m_filter;
};

}  // namespace engine
