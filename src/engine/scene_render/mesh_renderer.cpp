/*
 * Draws the mesh held by a sibling filter, which is looked up at the first draw and then kept in a
 * handle.
 */
#include "engine/scene_render/mesh_renderer.h"

#include "engine/core/game_object.h"
#include "engine/resources/sprite_deck_loader.h"
#include "engine/scene_render/convert.h"

namespace engine {

void MeshFilter::SetMesh(std::shared_ptr<Mesh> mesh) {
    if (mesh) mesh->Validate();
    m_mesh = std::move(mesh);
}

void MeshRenderer::Awake() {
    // A texture set before waking wins over the path; a loaded one is kept alive by m_owned.
    if (!m_texture && !m_texturePath.empty()) SetTexture(LoadTexture(m_texturePath));
}

void MeshRenderer::Render(Renderer& renderer, const DrawParams& base) {
    if (!m_filter) m_filter = GetComponent<MeshFilter>();
    MeshFilter* f = m_filter.get();
    if (!f || !f->mesh() || f->mesh()->triangles.empty()) return;
    DrawParams p = base;
    p.color = ToRColor(m_color);
    renderer.DrawMesh(*f->mesh(), m_texture, p);
}

}  // namespace engine
