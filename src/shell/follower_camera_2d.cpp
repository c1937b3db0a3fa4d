/*
 * Moves a camera after the object this component sits on. FixedUpdate eases towards the object and
 * ForceAdjust jumps to it; both go through Place, which applies the limits and moves the synced
 * transforms along. The camera is the one assigned or, failing that, the camera manager's main
 * camera. Shake works apart from this, through a tween.
 */
#include "shell/follower_camera_2d.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_manager.h"
#include "shell/camera_manager.h"

ENGINE_REGISTER_COMPONENT(FollowerCamera2D);

void FollowerCamera2D::Awake() { InitInstance(); }

engine::CameraComponent* FollowerCamera2D::targetCamera() {
    // The handle also tests empty once its camera is destroyed, so the next call picks up the
    // manager's current camera.
    if (!m_TargetCamera) {
        if (CameraManager* manager = CameraManager::Instance()) m_TargetCamera = manager->mainCamera();
    }
    return m_TargetCamera.get();
}

float FollowerCamera2D::orthographicSize() {
    engine::CameraComponent* cam = targetCamera();
    // Reading or setting the size has no sensible result without a camera, so it throws, whereas
    // the movement methods just return.
    if (!cam) throw engine::MissingReferenceError("FollowerCamera2D has no target camera");
    return cam->orthographicSize();
}

void FollowerCamera2D::orthographicSize(float size) {
    engine::CameraComponent* cam = targetCamera();
    if (!cam) throw engine::MissingReferenceError("FollowerCamera2D has no target camera");
    cam->SetOrthographicSize(size);
}

void FollowerCamera2D::FixedUpdate() {
    engine::CameraComponent* cam = targetCamera();
    if (!cam) return;
    // The offset is taken off before easing, so that camera and object are compared at the same
    // point, and is added back for Place.
    engine::Vector3 c = cam->transform()->position() - m_Offset;
    const engine::Vector3 p = transform()->position();
    // With a smoothing of 5 and a step of 0.02, t is 0.1 and a gap of 10 shrinks to 9. The clamp
    // to 1 stops large values from overshooting the object.
    const float t = std::clamp(m_Smoothing * engine::Time::fixedDeltaTime(), 0.0f, 1.0f);
    c = c + (p - c) * t;
    Place(c + m_Offset);
}

void FollowerCamera2D::ForceAdjust() {
    if (!targetCamera()) return;
    Place(transform()->position() + m_Offset);
}

void FollowerCamera2D::Place(engine::Vector3 w) {
    engine::CameraComponent* cam = targetCamera();
    if (!cam) return;
    if (m_IsAdjustScrool) {
        // A width or height of zero or less leaves that axis unlimited. The limits apply to the
        // camera's position with its offset, not to the edges of its view: with x = -4 and width
        // 8, a position of 6 becomes 4.
        if (m_MoveArea.width > 0) {
            const float xMin = m_MoveArea.x, xMax = m_MoveArea.x + m_MoveArea.width;
            if (w.x < xMin) w.x = xMin;
            if (w.x > xMax) w.x = xMax;
        }
        if (m_MoveArea.height > 0) {
            const float yMin = m_MoveArea.y, yMax = m_MoveArea.y + m_MoveArea.height;
            if (w.y > yMax) w.y = yMax;
            if (w.y < yMin) w.y = yMin;
        }
    }
    cam->transform()->SetPosition(w);
    // Synced transforms take the camera's exact position after limiting, z included; destroyed
    // ones are skipped.
    for (const engine::Handle<engine::Transform>& h : m_SyncObjects)
        if (engine::Transform* t = h.get()) t->SetPosition(w);
}

void FollowerCamera2D::Shake() {
    engine::CameraComponent* cam = targetCamera();
    if (!cam) return;
    // The tween goes on after this method returns, so its callbacks hold handles and check them on
    // each use. They write to the camera directly, so neither the move area nor the synced
    // transforms take part.
    engine::Handle<engine::Transform> camTransform = cam->transform();
    engine::Handle<engine::GameObject> owner = gameObject();
    const engine::Vector3 zero{0, 0, 0};
    engine::TweenManager::Instance()
        .Shake(
            [camTransform, zero]() {
                engine::Transform* t = camTransform.get();
                const engine::Vector3 p = t ? t->position() : zero;
                return engine::TweenVec3{p.x, p.y, p.z};
            },
            [camTransform](engine::TweenVec3 v) {
                if (engine::Transform* t = camTransform.get()) t->SetPosition({v.x, v.y, v.z});
            },
            ShakeDuration, engine::TweenVec3{ShakeStrength, ShakeStrength, ShakeStrength}, ShakeVibrato,
            ShakeRandomness, true)
        .SetLink([owner, camTransform]() { return static_cast<bool>(owner) && static_cast<bool>(camTransform); })
        .SetUpdate(false)
        .OnComplete([]() {});
}

void FollowerCamera2D::AddSyncObject(engine::Transform* trans) {
    if (!trans) return;
    // A transform is listed once at most, so a single RemoveSyncObject undoes repeated adds.
    for (const auto& h : m_SyncObjects)
        if (h.get() == trans) return;
    m_SyncObjects.emplace_back(trans);
}

void FollowerCamera2D::RemoveSyncObject(engine::Transform* trans) {
    auto it = std::find_if(m_SyncObjects.begin(), m_SyncObjects.end(),
                           [trans](const engine::Handle<engine::Transform>& h) { return h.get() == trans; });
    // An unlisted transform leaves the list unchanged.
    if (it != m_SyncObjects.end()) m_SyncObjects.erase(it);
}
