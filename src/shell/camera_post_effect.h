#pragma once
// Copies the camera's picture through an assigned material (used as it is, not
// copied) while enabled; without a material the picture passes unchanged.
#include <memory>

#include "engine/core/component.h"
#include "engine/render/material.h"

class CameraPostEffect : public engine::Component {
public:
    std::shared_ptr<engine::Material> material;

    void OnEnable() override;
    void OnDisable() override;

private:
    int m_PassId = 0;
};
