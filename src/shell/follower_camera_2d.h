#pragma once
// Sits on the followed object (the player in a run, the avatar at home) and
// moves the world camera after it once per physics step: each step closes the
// fraction smoothing x step of the remaining distance (1 or more snaps). The
// camera is kept inside an optional move area, and the synced transforms take
// the camera's position whenever it is placed. Shake gives it a short shake.
//
// Unlike the other single-instance components it only takes the instance slot
// when it is free: it dies with its scene and a second one is not destroyed.
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/vector_math.h"
#include "engine/scene_render/camera_component.h"
#include "shell/singleton_behaviour.h"

class FollowerCamera2D : public SingletonBehaviour<FollowerCamera2D> {
public:
    static constexpr float ShakeDuration = 0.5f;
    static constexpr float ShakeStrength = 0.5f;
    static constexpr int ShakeVibrato = 10;
    static constexpr float ShakeRandomness = 90.0f;

    engine::Handle<engine::CameraComponent> m_TargetCamera;
    bool m_IsAdjustScrool = true;
    float m_Smoothing = 10.0f;
    engine::Vector3 m_Offset{0, 0, 0};
    engine::Rect m_MoveArea{0, 0, 0, 0};
    std::vector<engine::Handle<engine::Transform>> m_SyncObjects;

    static void DeclareFields(engine::FieldList& f) {
        f.Add("m_TargetCamera", &FollowerCamera2D::m_TargetCamera);
        f.Add("m_IsAdjustScrool", &FollowerCamera2D::m_IsAdjustScrool);
        f.Add("m_Smoothing", &FollowerCamera2D::m_Smoothing);
        f.Add("m_Offset", &FollowerCamera2D::m_Offset);
        f.Add("m_SyncObjects", &FollowerCamera2D::m_SyncObjects);
    }

    // The camera moved; taken from the camera manager's world camera when none is set.
    engine::CameraComponent* targetCamera();
    float Smoothing() const { return m_Smoothing; }
    void Smoothing(float s) { m_Smoothing = s; }
    engine::Vector3 offset() const { return m_Offset; }
    void offset(const engine::Vector3& o) { m_Offset = o; }
    // The target camera's orthographic size; throws engine::MissingReferenceError without one.
    float orthographicSize();
    void orthographicSize(float size);

    void SetMoveArea(const engine::Rect& rect) { m_MoveArea = rect; }
    void ClearMoveArea() { m_MoveArea = engine::Rect{0, 0, 0, 0}; }
    // Places the camera on its goal at once.
    void ForceAdjust();
    void Shake();
    void AddSyncObject(engine::Transform* trans);
    void RemoveSyncObject(engine::Transform* trans);

    void Awake() override;
    void FixedUpdate() override;

private:
    // Clamps a wanted position into the move area and places the camera and the synced
    // transforms there.
    void Place(engine::Vector3 wanted);
};
