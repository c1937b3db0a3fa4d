/*
 * Launches a shot, keeps it flying, passes its touches to the subclass and ends it after its life
 * time. Shot sets the power, direction and timer; FixedUpdate then drives a kinematic body, while
 * a dynamic one gets just its launch impulse. AttackPow doubles as the live flag: touches reach
 * OnHit only while it is above 0, so a subclass spends the shot by setting it to 0.
 */
#include "play/combat/shot_base.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "shell/physics2d_extensions.h"
#include "shell/time_event.h"
#include "shell/xo_random.h"

namespace {
constexpr float kRadToDeg = 57.29577951308232f;
constexpr float kDegToRad = 0.017453292519943295f;

engine::Vector2 Turn(engine::Vector2 v, float degrees) {
    const float r = degrees * kDegToRad;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
engine::Vector2 Normalised(engine::Vector2 v) {
    const float len = std::sqrt(v.x * v.x + v.y * v.y);
    // A vector too short to divide by becomes zero, so a kinematic shot launched without a
    // direction stays where it is.
    return len > 1e-6f ? engine::Vector2{v.x / len, v.y / len} : engine::Vector2{0, 0};
}
}  // namespace

void ShotBase::DeclareFields(engine::FieldList& f) {
    f.Add("m_ShotSpeed", &ShotBase::m_ShotSpeed);
    f.Add("m_LifeTime", &ShotBase::m_LifeTime);
    f.Add("m_Effect", &ShotBase::m_Effect);
    f.Add("m_EffectHit", &ShotBase::m_EffectHit);
    f.Add("m_ShotImage", &ShotBase::m_ShotImage);
}

engine::Rigidbody2D* ShotBase::physRigid2D() {
    // The flag makes this a single lookup, even when there is no body to find.
    if (!m_IsCheckRigid) {
        m_IsCheckRigid = true;
        m_PhysRigid2D = GetComponent<engine::Rigidbody2D>();
    }
    return m_PhysRigid2D.get();
}

void ShotBase::Start() {
    if (engine::ParticleSystem* hit = effectHit()) hit->Stop(true);
    OnStart();
}

void ShotBase::Shot(int32_t attackPow, engine::Vector2 xy, engine::Vector2 vec, float spreadAngle) {
    AttackPow = attackPow;
    const float angle = std::atan2(vec.y, vec.x) * kRadToDeg;
    const float spread = XORandom::RandRange(-spreadAngle, spreadAngle);
    const engine::Vector2 dir = Normalised(Turn(vec, spread));
    engine::Transform* t = transform();
    t->SetPosition({xy.x, xy.y, t->position().z});
    if (engine::Rigidbody2D* rb = physRigid2D()) {
        if (rb->isKinematic()) {
            // Forces do not move a kinematic body, so its direction is kept for FixedUpdate.
            ShootVector = dir;
        } else {
            t->SetAngle(angle);
            Physics2DExtensions::AddForce(rb, dir * m_ShotSpeed, ForceMode::Impulse);
        }
    }
    StartRoutine(TimeEvent::DelayAction(m_LifeTime, [this] { OnEndLifeTime(); }));
}

void ShotBase::FixedUpdate() {
    engine::Rigidbody2D* rb = physRigid2D();
    if (rb && rb->isKinematic()) {
        // The default speed of 1 gives 1 * 10 = 10 units a second, or 50 units in the default life
        // of 5 s.
        rb->SetVelocity(ShootVector * (m_ShotSpeed * ShotSpeedScale));
        // Flying straight up gives 90 - 180 = -90 degrees, which turns the left-pointing picture
        // upwards; a zero direction keeps the old angle.
        if (engine::SpriteRenderer* img = shotImage()) {
            // The picture points left: turn (-1, 0) onto the flight direction.
            if (ShootVector.x != 0 || ShootVector.y != 0)
                img->transform()->SetLocalAngle(std::atan2(ShootVector.y, ShootVector.x) * kRadToDeg - 180.0f);
        }
    }
    OnUpdate(engine::Time::fixedDeltaTime());
}

void ShotBase::OnTriggerEnter2D(engine::Collider2D& other) {
    if (AttackPow > 0) OnHit(other);
}

void ShotBase::OnEndLifeTime() { engine::Destroy(gameObject()); }

void ShotBase::ShowHitEffect() {
    if (engine::ParticleSystem* e = effect()) e->Stop();
    if (engine::ParticleSystem* hit = effectHit()) hit->Play();
}

engine::Vector3 ShotBase::ClosestPoint(engine::Collider2D& other) const {
    const engine::Vector3 p = transform()->position();
    const engine::Vector2 c = other.ClosestPoint({p.x, p.y});
    return {c.x, c.y, 0};
}
