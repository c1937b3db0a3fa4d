#pragma once
// A trail behind the object: its recent world positions drawn as a band that
// narrows and fades from the head to the tail; points older than `time`
// seconds (scaled time) vanish. While not emitting no new points are added and
// the old ones still fade out.
#include "engine/render/particles.h"
#include "engine/scene_render/renderer_component.h"

namespace engine {

class TrailRenderer : public RendererComponent {
public:
    float m_time = 0.5f;
    float m_minVertexDistance = 0.05f;
    float m_startWidth = 0.2f, m_endWidth = 0.0f;
    Color m_startColor = Color::white();
    Color m_endColor{1, 1, 1, 0};
    bool m_emitting = true;

    static void DeclareFields(FieldList& f) {
        RendererComponent::DeclareFields(f);
        f.Add("time", &TrailRenderer::m_time);
        f.Add("minVertexDistance", &TrailRenderer::m_minVertexDistance);
        f.Add("startWidth", &TrailRenderer::m_startWidth);
        f.Add("endWidth", &TrailRenderer::m_endWidth);
        f.Add("startColor", &TrailRenderer::m_startColor);
        f.Add("endColor", &TrailRenderer::m_endColor);
        f.Add("emitting", &TrailRenderer::m_emitting);
    }

    float time() const { return m_time; }
    void SetTime(float t) { m_time = t; }
    float startWidth() const { return m_startWidth; }
    void SetStartWidth(float w) { m_startWidth = w; }
    float endWidth() const { return m_endWidth; }
    void SetEndWidth(float w) { m_endWidth = w; }
    bool emitting() const { return m_emitting; }
    void SetEmitting(bool e) { m_emitting = e; }
    void Clear() { m_trail.Clear(); }
    int positionCount() const { return static_cast<int>(m_trail.points().size()); }
    const Trail& trail() const { return m_trail; }

    void LateUpdate() override;
    void OnEnable() override;
    void Render(Renderer& renderer, const DrawParams& base) override;

private:
    void Apply();
    Trail m_trail;
};

}  // namespace engine
