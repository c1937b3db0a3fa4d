/*
 * Walks a home character along x towards a target set by SetRemoteMove, one step per Update, then
 * turns it to the requested side and stops.
 */
#include "screens/home/home_walker.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"

ENGINE_REGISTER_COMPONENT(HomeWalker);

IHomeCharacter* FindHomeCharacter(engine::GameObject* character) {
    if (!character) return nullptr;
    for (engine::Component* c : character->GetComponents<engine::Component>())
        if (auto* found = dynamic_cast<IHomeCharacter*>(c)) return found;
    return nullptr;
}

void HomeWalker::DeclareFields(engine::FieldList& f) {
    f.Add("m_WalkSpeed", &HomeWalker::m_WalkSpeed);
    f.Add("m_FollowCamera", &HomeWalker::m_FollowCamera);
}

FollowerCamera2D* HomeWalker::followCamera() {
    // Looked up on first use when the field is unset; the result can still be null.
    if (!m_FollowCamera) m_FollowCamera = GetComponent<FollowerCamera2D>();
    return m_FollowCamera.get();
}

void HomeWalker::SetRemoteMove(float posTargetX, bool stopDirRight) {
    m_TargetX = posTargetX;
    m_StopDirRight = stopDirRight;
    m_IsWalking = true;
}

bool HomeWalker::IsFacingRight() const { return transform()->localScale().x < 0; }

// Positive x scale faces left, so turning flips only the sign and keeps the size.
void HomeWalker::Face(bool right) {
    engine::Vector3 s = transform()->localScale();
    const float ax = std::fabs(s.x);
    s.x = right ? -ax : ax;
    transform()->SetLocalScale(s);
}

void HomeWalker::Update() {
    if (m_IsPause || !m_IsWalking) return;
    engine::Transform* t = transform();
    engine::Vector3 p = t->position();
    const float dx = m_TargetX - p.x;
    const float step = m_WalkSpeed * engine::Time::deltaTime();
    // Snapping to the target prevents overshoot: with 0.06 left and a step of 0.1, x lands exactly
    // and walking ends, instead of swinging back and forth.
    if (std::fabs(dx) <= step) {
        p.x = m_TargetX;
        t->SetPosition(p);
        m_IsWalking = false;
        Face(m_StopDirRight);
        return;
    }
    Face(dx > 0);
    p.x += dx > 0 ? step : -step;
    t->SetPosition(p);
}
