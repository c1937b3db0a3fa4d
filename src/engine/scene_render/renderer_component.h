#pragma once
// The base of every component that draws in the world. While active and
// enabled it is known to the render system, which draws it for every camera
// whose culling mask holds its object's layer.
//
// Order of drawing: sorting layer (by name, see sorting_layers.h), then order
// in layer, then depth (larger world z farther, drawn first), then the order
// in which the renderers were enabled.
#include <string>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/vector_math.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace engine {

class RendererComponent : public Component {
public:
    // Serialised fields.
    std::string m_sortingLayerName = "Default";
    int m_sortingOrder = 0;
    bool m_lit = false;  // tinted by the global light colour

    static void DeclareFields(FieldList& f) {
        f.Add("sortingLayerName", &RendererComponent::m_sortingLayerName);
        f.Add("sortingOrder", &RendererComponent::m_sortingOrder);
        f.Add("lit", &RendererComponent::m_lit);
    }

    const std::string& sortingLayerName() const { return m_sortingLayerName; }
    void SetSortingLayerName(const std::string& name) { m_sortingLayerName = name; }
    int sortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }
    // The value of the sorting layer (its place in the list).
    int sortingLayerValue() const;
    bool lit() const { return m_lit; }
    void SetLit(bool lit) { m_lit = lit; }

    // This renderer's own material: a value bag that draw routines read.
    Material& material() { return m_material; }
    const Material& material() const { return m_material; }
    void SetMaterial(const Material& m) { m_material = m; }

    // Whether the object is drawn by the cameras (enabled on an active object).
    bool isVisible() const { return isActiveAndEnabled(); }

    // Submits this renderer's draws. `base` holds the world transform, sorting
    // values and light flag; implementations set the colour and draw.
    virtual void Render(Renderer& renderer, const DrawParams& base) = 0;
    // Params from the object's world transform and this renderer's sorting values.
    DrawParams BaseParams() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Material m_material;
    mutable std::string m_resolvedName;
    mutable int m_resolvedValue = -1;
};

}  // namespace engine
