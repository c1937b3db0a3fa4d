#pragma once
// A shape given by points in the object's local space: a closed shape is filled
// (triangulated) and outlined by a stroke, an open one is a stroke along its
// polyline. Edit the points (field or SetPoints) and call Refresh() to rebuild;
// the outline points are exposed so colliders can be baked from exactly what is
// drawn.
#include <string>
#include <vector>

#include "engine/render/spline_shape.h"
#include "engine/render/texture.h"
#include "engine/scene_render/renderer_component.h"

namespace engine {

class SpriteShapeRenderer : public RendererComponent {
public:
    std::vector<Vector2> m_points;
    bool m_closed = true;
    float m_strokeWidth = 0.2f;
    Color m_fillColor = Color::white();
    Color m_strokeColor = Color::white();
    std::string m_fillTexturePath;
    std::string m_strokeTexturePath;
    Color m_color = Color::white();  // tint over both

    static void DeclareFields(FieldList& f) {
        RendererComponent::DeclareFields(f);
        f.Add("points", &SpriteShapeRenderer::m_points);
        f.Add("closed", &SpriteShapeRenderer::m_closed);
        f.Add("strokeWidth", &SpriteShapeRenderer::m_strokeWidth);
        f.Add("fillColor", &SpriteShapeRenderer::m_fillColor);
        f.Add("strokeColor", &SpriteShapeRenderer::m_strokeColor);
        f.Add("fillTexture", &SpriteShapeRenderer::m_fillTexturePath);
        f.Add("strokeTexture", &SpriteShapeRenderer::m_strokeTexturePath);
        f.Add("color", &SpriteShapeRenderer::m_color);
    }

    const std::vector<Vector2>& points() const { return m_points; }
    void SetPoints(std::vector<Vector2> points) { m_points = std::move(points); }
    int pointCount() const { return static_cast<int>(m_points.size()); }
    void SetPoint(int index, Vector2 p) { m_points.at(index) = p; }
    void AddPoint(Vector2 p) { m_points.push_back(p); }
    bool closed() const { return m_closed; }
    void SetClosed(bool c) { m_closed = c; }
    float strokeWidth() const { return m_strokeWidth; }
    void SetStrokeWidth(float w) { m_strokeWidth = w; }
    Color fillColor() const { return m_fillColor; }
    void SetFillColor(const Color& c) { m_fillColor = c; }
    Color strokeColor() const { return m_strokeColor; }
    void SetStrokeColor(const Color& c) { m_strokeColor = c; }
    void SetFillTexture(Texture* t) { m_fillTexture = t; }
    void SetStrokeTexture(Texture* t) { m_strokeTexture = t; }
    Color color() const { return m_color; }
    void SetColor(const Color& c) { m_color = c; }

    // Rebuilds the fill and stroke from the current points and settings.
    void Refresh();

    // The outline in local space as drawn at the last Refresh: the points in order, with the
    // first repeated at the end for a closed shape (an edge chain through them traces the shape).
    std::vector<Vector2> GetOutlinePoints() const;
    // The same in world space.
    std::vector<Vector2> GetWorldOutlinePoints() const;
    // The built shape (fill triangles, stroke outline, meshes).
    const SplineShape& shape() const { return m_shape; }

    void Awake() override;
    void Render(Renderer& renderer, const DrawParams& base) override;

private:
    SplineShape m_shape;
    Texture* m_fillTexture = nullptr;
    Texture* m_strokeTexture = nullptr;
    std::shared_ptr<Texture> m_ownedFill, m_ownedStroke;
};

}  // namespace engine
