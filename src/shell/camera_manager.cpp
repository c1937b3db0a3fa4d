/*
 * Finds or builds the world camera, and records its starting position so that a later reset can
 * restore it. Awake records the position when the camera handle is already set by then;
 * WorldCamera does it itself when it creates both camera and manager.
 */
#include "shell/camera_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/scene_render/camera_component.h"
#include "shell/app_manager.h"

ENGINE_REGISTER_COMPONENT(CameraManager);

void CameraManager::Awake() {
    SingletonBehaviour<CameraManager>::Awake();
    if (Instance() != this) return;  // a duplicate: its object is on its way out
    if (engine::CameraComponent* cam = m_MainCamera.get()) m_MainCameraPosition = cam->transform()->position();
}

void CameraManager::ResetCamera() {
    if (engine::CameraComponent* cam = m_MainCamera.get()) cam->transform()->SetPosition(m_MainCameraPosition);
}

engine::CameraComponent* CameraManager::WorldCamera() {
    if (ExistInstance())
        if (engine::CameraComponent* cam = Instance()->mainCamera()) return cam;
    engine::GameObject* g = engine::GameObject::Create("MainCamera");
    auto* cam = g->AddComponent<engine::CameraComponent>();
    cam->SetOrthographicSize(AppManager::WorldCameraViewSize());
    g->transform()->SetPosition(AppManager::WorldCameraNormalOffset());
    if (!ExistInstance()) {
        // Both fields are set after the camera has been moved to its offset, so ResetCamera
        // returns it there and not to the zero default.
        auto* manager = g->AddComponent<CameraManager>();
        manager->m_MainCamera = cam;
        manager->m_MainCameraPosition = g->transform()->position();
    }
    return cam;
}
