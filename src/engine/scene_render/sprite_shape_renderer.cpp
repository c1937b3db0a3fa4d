/*
 * Copies the component's editable fields into a SplineShape, which builds and draws the fill and
 * stroke. Edits to the points, the closed flag or the stroke width wait in the fields until
 * Refresh, while colours and textures are copied again at each draw. The outline getters read the
 * built shape rather than the fields, so they lag behind unrefreshed edits as well.
 */
#include "engine/scene_render/sprite_shape_renderer.h"

#include "engine/core/transform.h"
#include "engine/resources/sprite_deck_loader.h"
#include "engine/scene_render/convert.h"
#include "engine/scene_render/sprite_shape_collider.h"

namespace engine {

void SpriteShapeRenderer::Awake() {
    // A texture set before Awake wins over the path. The shared pointer keeps a loaded texture
    // alive for the raw pointer that drawing uses.
    if (!m_fillTexture && !m_fillTexturePath.empty()) {
        m_ownedFill = LoadTexture(m_fillTexturePath);
        m_fillTexture = m_ownedFill.get();
    }
    if (!m_strokeTexture && !m_strokeTexturePath.empty()) {
        m_ownedStroke = LoadTexture(m_strokeTexturePath);
        m_strokeTexture = m_ownedStroke.get();
    }
    Refresh();
}

void SpriteShapeRenderer::Refresh() {
    m_shape.Clear();
    for (const Vector2& p : m_points) m_shape.AddPoint(ToRVec(p));
    m_shape.setClosed(m_closed);
    m_shape.setStrokeWidth(m_strokeWidth);
    m_shape.fillColor = ToRColor(m_fillColor);
    m_shape.strokeColor = ToRColor(m_strokeColor);
    m_shape.fillTexture = m_fillTexture;
    m_shape.strokeTexture = m_strokeTexture;
    m_shape.Refresh();
    // Colliders baked from this shape follow every refresh.
    for (SpriteShapeCollider2D* collider : GetComponents<SpriteShapeCollider2D>()) collider->Bake();
}

std::vector<Vector2> SpriteShapeRenderer::GetOutlinePoints() const {
    std::vector<Vector2> out;
    const auto& pts = m_shape.points();
    out.reserve(pts.size() + 1);
    for (const RVec2& p : pts) out.push_back(ToVector2(p));
    // Corners A, B, C come back as A, B, C, A. The size check also keeps front() from being called
    // on an empty vector.
    if (m_shape.closed() && pts.size() > 2) out.push_back(out.front());
    return out;
}

std::vector<Vector2> SpriteShapeRenderer::GetWorldOutlinePoints() const {
    std::vector<Vector2> out = GetOutlinePoints();
    for (Vector2& p : out) p = Vector2(transform()->TransformPoint(Vector3(p)));
    return out;
}

void SpriteShapeRenderer::Render(Renderer& renderer, const DrawParams& base) {
    if (m_shape.pointCount() < 2) return;
    // Colours and textures may change between refreshes without rebuilding the meshes.
    m_shape.fillColor = ToRColor(m_fillColor);
    m_shape.strokeColor = ToRColor(m_strokeColor);
    m_shape.fillTexture = m_fillTexture;
    m_shape.strokeTexture = m_strokeTexture;
    DrawParams p = base;
    p.color = ToRColor(m_color);
    m_shape.Draw(renderer, p);
}

}  // namespace engine
