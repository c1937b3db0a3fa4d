#pragma once
// A shape given by a list of points: closed shapes get a triangulated fill and
// an outline stroke, open shapes a stroke along the polyline. The same cleaned
// points, fill triangles and stroke outline are exposed so that colliders can
// be baked from exactly what is drawn.
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/render_types.h"

namespace engine {

class Renderer;
class Texture;
struct DrawParams;

// Ear-clipping triangulation of a simple polygon (either winding). Returns
// index triples into `polygon`, each triangle counter-clockwise. Consecutive
// duplicate points and straight-through points are skipped. A polygon that is
// not simple still yields triangles covering it roughly; fewer than three
// distinct points yield none.
std::vector<int> Triangulate(const std::vector<RVec2>& polygon);
// Signed area: positive for counter-clockwise.
float SignedArea(const std::vector<RVec2>& polygon);

class SplineShape {
public:
    // Editing the points marks the shape for rebuilding.
    void Clear() { points_.clear(); dirty_ = true; }
    void InsertPoint(int index, RVec2 p);
    void AddPoint(RVec2 p) { InsertPoint(static_cast<int>(points_.size()), p); }
    void SetPoint(int index, RVec2 p);
    void RemovePoint(int index);
    int pointCount() const { return static_cast<int>(points_.size()); }
    RVec2 point(int index) const { return points_.at(index); }
    const std::vector<RVec2>& points() const { return points_; }

    bool closed() const { return closed_; }
    void setClosed(bool c) { closed_ = c; dirty_ = true; }
    float strokeWidth() const { return strokeWidth_; }
    void setStrokeWidth(float w) { strokeWidth_ = w < 0 ? 0 : w; dirty_ = true; }
    // World units per repeat of the fill and the stroke textures.
    void setFillTextureScale(float unitsPerRepeat) { fillScale_ = unitsPerRepeat > 0 ? unitsPerRepeat : 1; dirty_ = true; }
    void setStrokeTextureLength(float unitsPerRepeat) { strokeScale_ = unitsPerRepeat > 0 ? unitsPerRepeat : 1; dirty_ = true; }

    RColor fillColor = RColor::White();
    RColor strokeColor = RColor::White();
    Texture* fillTexture = nullptr;
    Texture* strokeTexture = nullptr;

    // Rebuilds the fill and stroke meshes from the points.
    void Refresh();
    bool needsRefresh() const { return dirty_; }

    // Triangles of the fill (indices into points(), counter-clockwise); empty for open shapes.
    const std::vector<int>& fillTriangles() const { return fillTriangles_; }
    // The stroke's outer boundary as one polygon: for an open shape the band
    // around the polyline, for a closed shape the loop offset outwards by half the width.
    const std::vector<RVec2>& strokeOutline() const { return strokeOutline_; }
    const Mesh& fillMesh() const { return fill_; }
    const Mesh& strokeMesh() const { return stroke_; }

    // Draws the fill, then the stroke one order above it. Refreshes first when needed.
    void Draw(Renderer& r, const DrawParams& params);

private:
    std::vector<RVec2> points_;
    bool closed_ = true;
    bool dirty_ = true;
    float strokeWidth_ = 0.2f;
    float fillScale_ = 1.0f;
    float strokeScale_ = 1.0f;
    std::vector<int> fillTriangles_;
    std::vector<RVec2> strokeOutline_;
    Mesh fill_, stroke_;
};

}  // namespace engine
