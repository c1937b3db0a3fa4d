#pragma once
// Holds the world camera and the user-interface camera for the whole process,
// and remembers where the world camera stood when the manager was created, so
// the home screen can put it back (ResetCamera).
#include "engine/core/component_registry.h"
#include "engine/core/vector_math.h"
#include "engine/scene_render/camera_component.h"
#include "shell/singleton_behaviour.h"

class CameraManager : public SingletonBehaviour<CameraManager> {
public:
    engine::Handle<engine::CameraComponent> m_MainCamera;
    engine::Vector3 m_MainCameraPosition{0, 0, 0};
    engine::Handle<engine::CameraComponent> m_UICamera;

    static void DeclareFields(engine::FieldList& f) {
        f.Add("m_MainCamera", &CameraManager::m_MainCamera);
        f.Add("m_MainCameraPosition", &CameraManager::m_MainCameraPosition);
        f.Add("m_UICamera", &CameraManager::m_UICamera);
    }

    engine::CameraComponent* mainCamera() const { return m_MainCamera.get(); }
    // The world camera a scene draws with: the one the manager keeps across scenes, or a new one
    // at the world view's size and offset (with a manager on it when none exists yet).
    static engine::CameraComponent* WorldCamera();
    engine::CameraComponent* uiCamera() const { return m_UICamera.get(); }

    // Puts the world camera back where it stood at creation (nothing without one).
    void ResetCamera();

    void Awake() override;
};
