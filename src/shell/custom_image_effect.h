#pragma once
// Base of the full-screen image effects on a camera that work on a private copy
// of their material: at creation a new material is made, from the shader named
// by shaderName() when none is preset, else as a copy of the preset one (which
// is never changed). Before every pass UpdateMaterial() refreshes the copy's
// values; the pass then draws the camera's picture through it. The copy dies
// with the component.
//
// The pass is added to the camera on the same object while the component is
// enabled.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/render/material.h"

class CustomImageEffect : public engine::Component {
public:
    std::shared_ptr<engine::Material> refMaterial;
    std::shared_ptr<engine::Material> makedMaterial;

    const engine::Material* material() const { return refMaterial.get(); }

    virtual std::string shaderName() const = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    virtual void UpdateMaterial() = 0;

private:
    int m_PassId = 0;
};
