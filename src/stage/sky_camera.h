#pragma once
// The world camera the sky and the background follow: the camera manager's world camera when the
// manager exists (it is never created from here), else the engine's main camera.
#include "engine/scene_render/camera_component.h"
#include "shell/camera_manager.h"

inline engine::CameraComponent* SkyMainCamera() {
    if (CameraManager::ExistInstance()) {
        if (engine::CameraComponent* cam = CameraManager::Instance()->mainCamera()) return cam;
    }
    return engine::CameraComponent::main();
}
