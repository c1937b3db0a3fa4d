/*
 * Draws two full-screen effects and holds the arithmetic of the round-horizon bend. Register files
 * both routines under their material names; each then receives the renderer, the source picture
 * and the material, whose values it reads afresh on every call. Both build a triangle mesh in
 * target pixels, draw it through the screen camera and put the earlier camera back. The bend
 * routine asks SrcUV what to sample at each grid vertex, while DestUV serves the opposite
 * direction.
 */
#include "shell/post_effect_shaders.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene_render/shader_library.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// Copies the picture first and then lays the cover over it, so the hole is simply the part that
// the ring of triangles leaves undrawn.
void DrawHole(engine::Renderer& r, engine::Texture& source, const engine::Material& m) {
    r.Blit(source);
    const float w = static_cast<float>(r.target() ? r.target()->width() : r.width());
    const float h = static_cast<float>(r.target() ? r.target()->height() : r.height());
    const engine::RColor centre = m.GetColor("_Center", engine::RColor::Clear());
    const float anim = std::clamp(m.GetFloat("_AnimTime"), 0.0f, 1.0f);
    // In pixels: _Size 0.5, _AnimTime 0.25 and a height of 800 give 0.5 x 0.75 x 800 = 300. A
    // negative size ends at 0, which leaves no hole.
    const float radius = std::max(0.0f, m.GetFloat("_Size") * (1.0f - anim) * h);
    const engine::RColor cover = m.GetColor("_Color", engine::RColor::Black());
    const float cx = centre.r * w, cy = centre.g * h;
    // A ring from the hole's edge out past every corner of the screen.
    const float outer = radius + std::hypot(std::max(cx, w - cx), std::max(cy, h - cy)) + 2.0f;
    // Straight segments cut inside the true circle, with 96 of them by about 0.05% of the radius;
    // at an outer radius of 1000 that is some 0.5 pixels, which the 2 added above absorb.
    constexpr int kSegments = 96;
    // Buffers kept between frames: a warm pass allocates nothing.
    thread_local std::vector<engine::RVec2> pos;
    thread_local std::vector<int> idx;
    pos.clear();
    idx.clear();
    for (int i = 0; i < kSegments; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / kSegments;
        const float c = std::cos(a), s = std::sin(a);
        pos.push_back({cx + c * radius, cy + s * radius});
        pos.push_back({cx + c * outer, cy + s * outer});
    }
    for (int i = 0; i < kSegments; ++i) {
        // Even vertices lie on the hole's edge, odd ones on the outer edge. The modulo closes the
        // ring: segment 95 has a = 190 and b = 0.
        const int a = 2 * i, b = 2 * ((i + 1) % kSegments);
        idx.insert(idx.end(), {a, a + 1, b + 1, a, b + 1, b});
    }
    const engine::Camera saved = r.camera();
    r.SetCamera(r.ScreenCamera());
    engine::DrawParams p;
    p.color = cover;
    r.DrawTriangles(nullptr, pos.data(), nullptr, nullptr, static_cast<int>(pos.size()), idx.data(),
                    static_cast<int>(idx.size()), p);
    r.SetCamera(saved);
}

// The bend is worked out only at the grid's vertices and interpolated between them, so the cell
// count decides how smooth the curve looks.
void DrawRoundHorizon(engine::Renderer& r, engine::Texture& source, const engine::Material& m) {
    const float w = static_cast<float>(r.target() ? r.target()->width() : r.width());
    const float h = static_cast<float>(r.target() ? r.target()->height() : r.height());
    const RoundHorizonMap map = RoundHorizonMap::FromMaterial(m);
    const float aspect = w / h;
    // A grid over the screen whose vertices sample the unbent picture where the bend says.
    constexpr int kCols = 32, kRows = 56;
    // Points outside the picture take its edge. The uvs stay a texel and a half inside the
    // picture: the software triangle path maps 0..1 onto texels 0..size-1 and lets the very
    // last column wrap round to the first.
    const float sw = static_cast<float>(source.width()), sh = static_cast<float>(source.height());
    const float uMin = 0.5f / sw, uMax = 1.0f - 1.5f / sw, vMin = 0.5f / sh, vMax = 1.0f - 1.5f / sh;
    thread_local std::vector<engine::RVec2> pos, uv;
    thread_local std::vector<int> idx;
    pos.clear();
    uv.clear();
    idx.clear();
    for (int j = 0; j <= kRows; ++j) {
        for (int i = 0; i <= kCols; ++i) {
            const engine::Vector2 vp{static_cast<float>(i) / kCols, static_cast<float>(j) / kRows};
            const engine::Vector2 s = map.SrcUV(vp, aspect);
            pos.push_back({vp.x * w, vp.y * h});
            uv.push_back({std::clamp(s.x, uMin, uMax), std::clamp(s.y, vMin, vMax)});
        }
    }
    for (int j = 0; j < kRows; ++j) {
        for (int i = 0; i < kCols; ++i) {
            // Rows are kCols + 1 vertices apart, so the first cell has a = 0, b = 1, c = 33, d =
            // 34 and is split along a-d.
            const int a = j * (kCols + 1) + i, b = a + 1, c = a + kCols + 1, d = c + 1;
            idx.insert(idx.end(), {a, b, d, a, d, c});
        }
    }
    const engine::Camera saved = r.camera();
    r.SetCamera(r.ScreenCamera());
    engine::DrawParams p;
    p.blend = engine::BlendMode::None;
    r.DrawTriangles(&source, pos.data(), uv.data(), nullptr, static_cast<int>(pos.size()), idx.data(),
                    static_cast<int>(idx.size()), p);
    r.SetCamera(saved);
}

engine::Vector2 Mix(engine::Vector2 flat, engine::Vector2 bent, float weight) {
    const float t = std::clamp(weight, 0.0f, 1.0f);
    return flat + (bent - flat) * t;
}

}  // namespace

void PostEffectShaders::Register() {
    // Each name is tested by itself, so a routine already registered under one is kept and does
    // not stop the other being added.
    if (!engine::ShaderLibrary::Exists(Hole)) engine::ShaderLibrary::Register(Hole, DrawHole);
    if (!engine::ShaderLibrary::Exists(RoundHorizon)) engine::ShaderLibrary::Register(RoundHorizon, DrawRoundHorizon);
}

RoundHorizonMap RoundHorizonMap::FromMaterial(const engine::Material& m) {
    RoundHorizonMap map;
    const engine::RColor off = m.GetColor("_Offset", engine::RColor::Clear());
    map.offset = {off.r, off.g};
    map.scale = m.GetFloat("_Scale", 1);
    map.weight = m.GetFloat("_Weight", 1);
    map.originY = m.GetFloat("_OriginY", 1);
    map.scaleX = m.GetFloat("_ScaleX", 1);
    return map;
}

// With the default values and aspect 0.5, the bottom right corner (1, 0) gives X = 0.25, Y = 1, an
// angle of 0.245 and r = 1.031, hence uv (1.48, 0.031). Results may therefore lie outside 0..1,
// and the caller has to limit them.
engine::Vector2 RoundHorizonMap::SrcUV(engine::Vector2 vp, float aspect) const {
    engine::Vector2 u = (vp - engine::Vector2{0.5f, 0.5f}) * (1.0f / scale);
    u.y = u.y + 0.5f;
    u = u + offset;
    const float X = aspect * u.x;
    const float Y = u.y + originY;
    // Measured from straight up, hence X before Y, about a centre that lies originY below the
    // picture's bottom edge.
    const float angle = std::atan2(X, Y);
    const float r = std::sqrt(X * X + Y * Y);
    const engine::Vector2 flat{X / aspect + 0.5f, u.y};
    // Across, uv follows the arc length at radius originY + 1, the picture's top edge; upwards it
    // follows the distance from the centre.
    const engine::Vector2 bent{angle / scaleX * (originY + 1) / aspect + 0.5f, r - originY};
    return Mix(flat, bent, weight);
}

// At weight 1 this undoes SrcUV: with default values and aspect 0.5, uv (1.48, 0.031) comes back
// to (1, 0).
engine::Vector2 RoundHorizonMap::DestUV(engine::Vector2 uv, float aspect) const {
    // Keeps the scaling centred on mid-height: at scale 2, k is 0.5 and a height of 0.5 stays 1 -
    // 0.5 = 0.5.
    const float k = (scale - 1) * 0.5f;
    const float angle = scaleX * ((uv.x - 0.5f) * (aspect * 0.5f / (originY + 1)) * 2);
    const float R = uv.y + originY;
    const engine::Vector2 bent = engine::Vector2{scale * (R * std::sin(angle) / aspect) + 0.5f,
                                                 scale * (R * std::cos(angle) - originY) - k} -
                                 offset * scale;
    const engine::Vector2 flat{(uv.x - 0.5f) * scale + 0.5f, uv.y * scale - k};
    return Mix(flat, bent, weight);
}
