#include "engine/scene_render/trail_renderer.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/scene_render/convert.h"

namespace engine {

void TrailRenderer::Apply() {
    m_trail.time = m_time;
    m_trail.minVertexDistance = m_minVertexDistance;
    m_trail.widthStart = m_startWidth;
    m_trail.widthEnd = m_endWidth;
    m_trail.colorStart = ToRColor(m_startColor);
    m_trail.colorEnd = ToRColor(m_endColor);
    m_trail.emitting = m_emitting;
}

void TrailRenderer::OnEnable() {
    RendererComponent::OnEnable();
    // A trail shown again starts afresh rather than bridging the gap since it was hidden.
    m_trail.Clear();
}

void TrailRenderer::LateUpdate() {
    Apply();
    float now = Time::time();
    m_trail.AddPoint(ToRVec(transform()->position()), now);
    m_trail.Update(now);
}

void TrailRenderer::Render(Renderer& renderer, const DrawParams& base) {
    if (m_trail.points().size() < 2) return;
    Apply();
    DrawParams p = base;
    p.transform = RMat::Identity();  // the points are in world space
    m_trail.Draw(renderer, p);
}

}  // namespace engine
