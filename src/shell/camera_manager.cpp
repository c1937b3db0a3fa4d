#include "shell/camera_manager.h"

#include "engine/core/transform.h"

ENGINE_REGISTER_COMPONENT(CameraManager);

void CameraManager::Awake() {
    SingletonBehaviour<CameraManager>::Awake();
    if (Instance() != this) return;  // a duplicate: its object is on its way out
    if (engine::CameraComponent* cam = m_MainCamera.get()) m_MainCameraPosition = cam->transform()->position();
}

void CameraManager::ResetCamera() {
    if (engine::CameraComponent* cam = m_MainCamera.get()) cam->transform()->SetPosition(m_MainCameraPosition);
}
