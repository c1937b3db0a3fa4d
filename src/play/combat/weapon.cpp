/*
 * Runs a weapon that hovers by the player and attacks enemies by itself. SetWeaponInfo binds it to
 * its owner and SetStatus sets its numbers; after that FixedUpdate chooses between two states by
 * m_IsAttack. MoveStep follows the player, counts down the wait and, when Search finds an enemy,
 * opens the attack and starts the timer that calls EndAttack. Until then AttackStep chases the
 * target or, for a rod, stays with the player and fires, while OnTriggerEnter2D turns touches into
 * damage that the player rolls and reports.
 */
#include "play/combat/weapon.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/physics2d.h"
#include "play/chara_animation.h"
#include "play/chara_health.h"
#include "play/combat/player_shot.h"
#include "play/combat/weapon_animation.h"
#include "play/enemy_action.h"
#include "play/player_action.h"
#include "shell/app_res.h"
#include "shell/phys_layer.h"
#include "shell/time_event.h"

ENGINE_REGISTER_COMPONENT(Weapon);

using engine::Vector2;
using engine::Vector3;

namespace {
constexpr float kRadToDeg = 57.29577951308232f;
float AngleOf(Vector2 v) { return std::atan2(v.y, v.x) * kRadToDeg; }
}  // namespace

void Weapon::DeclareFields(engine::FieldList& f) {
    f.Add("m_WeaponType", &Weapon::m_WeaponType);
    f.Add("m_TrailRenderer", &Weapon::m_TrailRenderer);
    f.Add("m_TrailStartWidth", &Weapon::m_TrailStartWidth);
    f.Add("m_TimeAttackEnd", &Weapon::m_TimeAttackEnd);
    f.Add("m_PlayerShotBase", &Weapon::m_PlayerShotBase);
    f.Add("m_ShootOffset", &Weapon::m_ShootOffset);
}

Weapon* Weapon::LoadFromAsset(const std::string& assetName) {
    engine::GameObject* g = engine::Instantiate(std::string(WeaponPath) + assetName);
    Weapon* weapon = g ? g->GetComponent<Weapon>() : nullptr;
    if (!weapon) {
        // The object without a Weapon is removed before the throw, or it would stay behind with no
        // one holding it.
        if (g) engine::DestroyImmediate(g);
        throw std::runtime_error("weapon template without a Weapon: " + assetName);
    }
    return weapon;
}

engine::Rigidbody2D* Weapon::physRigid2D() {
    if (!m_PhysRigid2D) m_PhysRigid2D = GetComponent<engine::Rigidbody2D>();
    return m_PhysRigid2D.get();
}

WeaponAnimation* Weapon::weaponAnim() {
    if (!IsCheckWeaponAnimator) {
        IsCheckWeaponAnimator = true;
        m_WeaponAnimator = gameObject()->GetComponentInChildren<WeaponAnimation>(true);
    }
    return m_WeaponAnimator.get();
}

PlayerAction* Weapon::player() const { return m_Player.get(); }
EnemyAction* Weapon::targetEnemy() const { return m_TargetEnemy.get(); }
bool Weapon::IsVisible() const { return gameObject()->activeSelf(); }
void Weapon::IsVisible(bool visible) { gameObject()->SetActive(visible); }

Vector3 Weapon::positionXY() const {
    Vector3 p = transform()->position();
    return {p.x, p.y, 0};
}

void Weapon::IsAttack(bool attack) {
    m_IsAttack = attack;
    if (engine::TrailRenderer* trail = trailRenderer()) {
        trail->SetEmitting(attack);
        if (!attack) trail->Clear();
    }
}

bool Weapon::IsRight() const { return transform()->localScale().x < 0; }

void Weapon::ChangeRight(bool isDirRight) {
    // Flipping the sign keeps the size of the scale; this return stops a repeated call from
    // undoing the first.
    if (IsRight() == isDirRight) return;
    Vector3 s = transform()->localScale();
    s.x = -s.x;
    transform()->SetLocalScale(s);
}

void Weapon::SetWeaponInfo(PlayerAction* owner, bool isForwardEquip, bool isExtra) {
    m_Player = owner;
    engine::Transform* t = transform();
    if (owner) {
        // The weapon becomes a sibling of the player, not a child, so changes to the player's
        // transform do not reach it and the local position copied next is in the same space.
        t->SetParent(owner->transform()->parent(), false);
        Vector3 p = owner->transform()->localPosition();
        t->SetLocalPosition({p.x, p.y, isForwardEquip ? ZOffsetFront : ZOffsetBack});
    }
    t->SetLocalScale({1, 1, 1});
    t->SetLocalAngle(0);
    if (engine::TrailRenderer* trail = trailRenderer()) trail->SetStartWidth(m_TrailStartWidth);
    IsAttack(false);
    m_IsForward = isForwardEquip;
    m_IsExtra = isExtra;
    if (engine::Rigidbody2D* rb = physRigid2D()) rb->SetIsKinematic(true);
    SetStatus(1, 1, 30, 1);
}

void Weapon::SetStatus(float range, int32_t attack, float speed, int32_t combo) {
    AttackRange = range * RangeUnit;
    AttackSpeed = speed < 1 ? 1 : speed;
    AttackPow = attack;
    AttackCombo = combo;
    m_WaitAction = CoolTime();
}

void Weapon::FixedUpdate() {
    if (m_IsAttack) AttackStep();
    else MoveStep(engine::Time::fixedDeltaTime());
}

void Weapon::Follow() {
    PlayerAction* owner = player();
    if (!owner) return;
    const bool playerRight = owner->IsFacingRight();
    ChangeRight(!playerRight);
    const Vector3 o = m_IsExtra ? (m_IsForward ? ForwardExPosition : BackExPosition)
                                : (m_IsForward ? ForwardPosition : BackPosition);
    const Vector3 pp = owner->positionXY();
    // The offset is mirrored with the player: with an x offset of 1 and the player at x = 5, the
    // goal is 4 when it faces right and 6 when it faces left.
    const Vector2 goal{pp.x + (playerRight ? -o.x : o.x), pp.y + o.y};
    const Vector3 wp = positionXY();
    // The speed grows with the gap, so the weapon slows down as it nears its goal.
    if (engine::Rigidbody2D* rb = physRigid2D())
        rb->SetVelocity(Vector2{goal.x - wp.x, goal.y - wp.y} * ChaseMoveScale);
}

EnemyAction* Weapon::Search() {
    PlayerAction* owner = player();
    if (!owner) return nullptr;
    const Vector3 c = owner->positionXY();
    // The shift turns the layer number into a bit mask. The player's own hit collider shares this
    // layer, so each result is checked for an EnemyAction. The first living enemy in the query's
    // order is taken, which need not be the nearest.
    for (engine::Collider2D* hit :
         engine::Physics2D::OverlapCircleAll({c.x, c.y}, AttackRange, 1 << PhysLayer::CharaHit())) {
        engine::Rigidbody2D* body = hit->attachedRigidbody();
        engine::GameObject* g = body ? body->gameObject() : hit->gameObject();
        EnemyAction* enemy = g->GetComponent<EnemyAction>();
        if (enemy && enemy->charaHealth() && enemy->charaHealth()->Life() > 0) return enemy;
    }
    return nullptr;
}

void Weapon::MoveStep(float dt) {
    Follow();
    m_WaitAction -= dt;
    if (m_WaitAction > 0) return;
    // Without a target the next search comes after half a cool time. An attack replaces this with
    // the full one below, which counts down only in MoveStep and so begins when the attack is
    // over.
    m_WaitAction = CoolTime() * 0.5f;
    EnemyAction* target = Search();
    m_TargetEnemy = target;
    if (!target) return;
    ChangeRight(positionXY().x < target->positionXY().x);
    Vector3 lp = transform()->localPosition();
    transform()->SetLocalPosition({lp.x, lp.y, ZOffsetAttack});
    IsAttack(true);
    m_ComboRest = AttackCombo;
    m_WaitAction = CoolTime();
    if (WeaponAnimation* anim = weaponAnim()) anim->ToAttack();
    // A timer still running from an attack cut short, for example by SetWeaponInfo, would end this
    // one too early.
    if (m_AttackEnd) StopRoutine(m_AttackEnd);
    m_AttackEnd = StartRoutine(TimeEvent::DelayAction(m_TimeAttackEnd, [this] { EndAttack(); }));
}

void Weapon::EndAttack() {
    if (WeaponAnimation* anim = weaponAnim()) anim->ToIdle();
    m_TargetEnemy = nullptr;
    IsAttack(false);
    Vector3 lp = transform()->localPosition();
    // The attack moved the weapon to the attack depth, so it goes back to the front or back depth
    // of its slot.
    transform()->SetLocalPosition({lp.x, lp.y, m_IsForward ? ZOffsetFront : ZOffsetBack});
    transform()->SetLocalAngle(0);
}

void Weapon::AttackStep() {
    EnemyAction* target = targetEnemy();
    if (!target) return;  // gone: the weapon keeps its last velocity until the attack ends
    const Vector3 wp = positionXY();
    const Vector3 tp = target->positionXY();
    const Vector2 delta{tp.x - wp.x, tp.y - wp.y};
    const float d = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    const Vector2 u = d > 1e-6f ? Vector2{delta.x / d, delta.y / d} : Vector2{0, 0};
    if (m_WeaponType == WeaponType::Rod) {
        // Follow may mirror the rod again, so it must run before the angle is worked out from
        // IsRight.
        Follow();
    } else if (engine::Rigidbody2D* rb = physRigid2D()) {
        rb->SetVelocity(u * (d * AttackMoveScale));
    }
    // Spear and rod pictures point right (+x), like every weapon picture: the point or head is
    // turned onto the target (a mirrored weapon points left before it is turned).
    if (m_WeaponType == WeaponType::Spear) transform()->SetLocalAngle(AngleOf(u) - (IsRight() ? 180.0f : 0.0f));
    if (m_WeaponType == WeaponType::Rod && !m_PlayerShotBase.empty()) {
        // For a mirrored rod and a target straight above, 90 - 180 = -90 degrees turns the
        // left-pointing picture upwards.
        transform()->SetLocalAngle(AngleOf(u) - (IsRight() ? 180.0f : 0.0f));
        // MoveStep sets the count when the attack begins and it is zeroed here, so one attack
        // fires at most one shot, whatever its combo.
        if (m_ComboRest > 0) {
            NewShoot(m_PlayerShotBase, u);
            m_ComboRest = 0;
        }
    }
}

void Weapon::OnTriggerEnter2D(engine::Collider2D& other) {
    // The count is tested before it is lowered: a combo of 1 admits touches at 1 and at 0, and the
    // next one finds -1.
    if (!m_IsAttack || m_ComboRest < 0) return;
    if (other.layer() == PhysLayer::AttackHit()) return;
    engine::Transform* parent = other.transform()->parent();
    CharaHealth* target = parent ? parent->gameObject()->GetComponent<CharaHealth>() : nullptr;
    if (!target || target->belong() != CharaHealth::Belong::EnemySide) return;
    PlayerAction* owner = player();
    if (!owner) return;
    const Vector3 wp = transform()->position();
    const Vector2 c = other.ClosestPoint({wp.x, wp.y});
    DamageState state = DamageState::None;
    const int32_t damage = owner->RollWeaponDamage(AttackPow, *target, state);
    AppRes::Play(AppRes::Sound::Hit);
    const int32_t dealt = target->HitDamage(owner->LifeBuffDamage(damage));
    if (dealt > 0) owner->SetHitEventDamage({c.x, c.y, 0}, dealt, target->IsBoss, state);
    // A touch on an enemy lowers the count even when it deals no damage.
    --m_ComboRest;
}

PlayerShot* Weapon::NewShoot(const std::string& shotBase, Vector2 direction) {
    if (shotBase.empty()) return nullptr;
    // Made under the weapon's parent, so the shot does not move with the weapon.
    engine::GameObject* g = engine::Instantiate(shotBase, transform()->parent());
    PlayerShot* shot = g->GetComponent<PlayerShot>();
    if (!shot) {
        engine::Destroy(g);
        return nullptr;
    }
    if (!g->activeSelf()) g->SetActive(true);
    g->transform()->SetLocalScale({1, 1, 1});
    return Shoot(*shot, direction);
}

PlayerShot* Weapon::Shoot(PlayerShot& shot, Vector2 direction) {
    const Vector3 wp = transform()->position();
    // A mirrored weapon has its muzzle on the other side: an x offset of 0.5 becomes -0.5.
    const Vector2 start{wp.x + (IsRight() ? -m_ShootOffset.x : m_ShootOffset.x), wp.y + m_ShootOffset.y};
    shot.Shot(*this, start, direction, 0);
    return &shot;
}
