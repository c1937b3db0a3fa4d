/*
 * Enters a renderer in the render system's list while it is enabled, and turns its sorting layer
 * name into a number that is cached until the name changes.
 */
#include "engine/scene_render/renderer_component.h"

#include "engine/core/transform.h"
#include "engine/scene_render/convert.h"
#include "engine/scene_render/render_system.h"
#include "engine/scene_render/sorting_layers.h"

namespace engine {

int RendererComponent::sortingLayerValue() const {
    // Comparing names catches changes made directly to the public field, which bypass the setter;
    // the negative start value forces the first lookup.
    if (m_resolvedValue < 0 || m_resolvedName != m_sortingLayerName) {
        m_resolvedName = m_sortingLayerName;
        m_resolvedValue = SortingLayers::ValueOf(m_sortingLayerName);
    }
    return m_resolvedValue;
}

DrawParams RendererComponent::BaseParams() const {
    DrawParams p;
    p.transform = ToRMat(transform()->WorldMatrix());
    p.sortingLayer = sortingLayerValue();
    p.orderInLayer = m_sortingOrder;
    p.lit = m_lit;
    return p;
}

void RendererComponent::OnEnable() { RenderSystem::Register(this); }
void RendererComponent::OnDisable() { RenderSystem::Unregister(this); }
void RendererComponent::OnDestroy() { RenderSystem::Unregister(this); }

}  // namespace engine
