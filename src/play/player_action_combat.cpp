// The combat side of the player: the status numbers, body contact with enemies (stomp, rolling
// attack, damage taken), hits by enemy shots and weapons, evasion and the damage blink, life
// bonuses, cures, weapon mounting, the stamp waves, the stage moments and the event streams.
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_manager.h"
#include "models/player_status.h"
#include "play/avatar_material.h"
#include "play/chara_animation.h"
#include "play/chara_health.h"
#include "play/combat/stamp_wave.h"
#include "play/combat/weapon.h"
#include "play/drop_item.h"
#include "play/enemy_action.h"
#include "play/player_action.h"
#include "shell/app_res.h"
#include "shell/phys_layer.h"
#include "shell/time_event.h"
#include "shell/xo_random.h"
#include "stage/treasure_chest.h"

using engine::Vector3;

namespace {
// trunc(percent / 100 * value) in single precision.
int32_t Percent(float percent, float value) { return static_cast<int32_t>(percent / 100.0f * value); }
}  // namespace

void PlayerAction::AwakeCombat() {
    m_AttackPow = 100;  // until the first status
    if (CharaHealth* health = charaHealth()) {
        // The state travels as a plain integer, and OnChangeLife compares it with the enum value
        // cast the same way.
        health->onChangeLife = [this](CharaHealth& h, CharaHealth::HealthState state, int32_t) {
            OnChangeLife(h, static_cast<int32_t>(state));
        };
    }
}

// Stops the running blink, then completes the five event streams so that their subscribers know
// nothing more will come.
void PlayerAction::OnDestroyCombat() {
    if (m_BlinkSequence.IsActive()) m_BlinkSequence.Kill(false);
    m_SubjectChangeHealth.OnCompleted();
    m_SubjectGetDropItem.OnCompleted();
    m_SubjectPlayEvent.OnCompleted();
    m_SubjectOpenChest.OnCompleted();
    m_SubjectHitEvent.OnCompleted();
}

void PlayerAction::OnChangeLife(CharaHealth&, int32_t state) {
    // Only damage makes a sound here, while the stream fires for cures and other changes as well.
    if (state == static_cast<int32_t>(CharaHealth::HealthState::Damage)) AppRes::Play(AppRes::Sound::Hit);
    m_SubjectChangeHealth.OnNext(this);
}

// ---------------------------------------------------------------------------------------------
// Status and weapons

void PlayerAction::SetStatus(const PlayerStatus& status) {
    m_AttackPow = Percent(static_cast<float>(PlayerAttackPercent), static_cast<float>(status.Attack()));
    MaxAirJumps(status.skill_use_air_jump ? 1 : 0);
    // There are 10 points of critical chance before any skill: a skill value of 5 gives 15, which
    // RollWeaponDamage compares with its roll.
    CriticalRate = status.skill_critical_percent + 10;
    DeathAttackRate = status.skill_weapon_death_attack_percent;
    EvasionRate = status.buff_evasion_percent;
    // A bare share with no base: 50 gives half of the attack power, and 0 makes a roll deal no
    // damage at all.
    RollingAttackRate = status.skill_rolling_attack_percent / 100.0f;
    RollingTimeScale = (status.skill_rolling_extend_percent + 100) / 100.0f;
    // Buff and skill are added, not multiplied: 10 and 20 give a rate of 1.3, and zeros give the
    // normal 1.0.
    MoveSpeedRate = (status.buff_speed_percent + status.skill_move_speed_percent + 100) / 100.0f;
    IsIgnoreTrap = status.skill_use_ignore_trap;
    LifeFullAttackRate = status.skill_full_attack_percent;
    LifeLessAttackRate = status.skill_guts_attack_percent;
    LifeLessPercent = status.skill_guts_life_percent;
    CureStageClearRate = status.skill_cure_in_clear_percent;
    if (CharaHealth* health = charaHealth()) health->IsGuts = status.skill_use_guts_life;
    // The dive is granted only when the skill goes from off to on, so a status set again in
    // mid-air does not hand back a spent dive. The test needs the old UseAirDive and must stay
    // above the line that overwrites it.
    if (!UseAirDive && status.skill_use_air_dive) AirDiveRest = 1;
    UseAirDive = status.skill_use_air_dive;
    StampWaveRange = status.skill_stamp_wave / 100.0f;
    auto hidden = [](Weapon* w) { return w && !w->IsVisible(); };
    // SetWeapon mounts the extra copies hidden and this step reveals them. Level 1 shows the right
    // copy, or the left one if the right hand has none; level 2 shows both. After a remount the
    // status has to be set again, or the new copy stays hidden.
    if (status.skill_weapon_extend >= 1) {
        if (hidden(rightExWeapon())) rightExWeapon()->IsVisible(true);
        else if (!rightExWeapon() && hidden(leftExWeapon())) leftExWeapon()->IsVisible(true);
    }
    if (status.skill_weapon_extend >= 2 && hidden(leftExWeapon())) leftExWeapon()->IsVisible(true);
    SetWeapoinStatus(status);
}

void PlayerAction::SetWeapoinStatus(const PlayerStatus& status) {
    auto apply = [&status](const WeaponStatus& ws, int32_t attack, int32_t speed, Weapon* main, Weapon* extra) {
        // No attack value means there is nothing to apply for this slot, so its weapons keep the
        // numbers they had.
        if (ws.attack <= 0) return;
        // The buff is a truncated share of the scaled range: a range of 2 with a 25 percent buff
        // gives 200 + 50 = 250.
        const float range = static_cast<float>(ws.range * 100 +
                                               Percent(static_cast<float>(status.buff_range_percent),
                                                       static_cast<float>(ws.range * 100)));
        const int32_t combo = status.skill_weapon_combo + ws.combo;
        // The main weapon and its extra copy get the same numbers. The status attack is added
        // whole here, unlike m_AttackPow, which takes only PlayerAttackPercent of it.
        for (Weapon* w : {main, extra})
            if (w) w->SetStatus(range, attack + status.Attack(), static_cast<float>(speed), combo);
    };
    apply(status.weapon1, status.Weapon1Attack(), status.Weapon1Speed(), rightWeapon(), rightExWeapon());
    apply(status.weapon2, status.Weapon2Attack(), status.Weapon2Speed(), leftWeapon(), leftExWeapon());
}

// Replaces both weapons of a hand, the main one and its extra copy; null empties the hand. The
// references pick the hand once, so the steps below serve both sides.
void PlayerAction::SetWeapon(Weapon* weapon, DBTEquipment::EquipSlot slot) {
    const bool front = slot == DBTEquipment::EquipSlot::Weapon1;
    engine::Handle<Weapon>& main = front ? m_RightWeapon : m_LeftWeapon;
    engine::Handle<Weapon>& extra = front ? m_RightExWeapon : m_LeftExWeapon;
    // Mounting the weapon that is already there must not destroy it, hence the comparison; the
    // extra copy is rebuilt in any case.
    if (Weapon* old = main.get(); old && old != weapon) engine::Destroy(old->gameObject());
    main = weapon;
    if (weapon) weapon->SetWeaponInfo(this, front, false);
    if (Weapon* old = extra.get()) engine::Destroy(old->gameObject());
    extra.reset();
    if (!weapon) return;
    // The copy goes under the parent the weapon has at this point, so this has to come after
    // SetWeaponInfo on the original.
    engine::GameObject* copy = engine::Instantiate(*weapon->gameObject(), weapon->transform()->parent());
    if (Weapon* w = copy->GetComponent<Weapon>()) {
        extra = w;
        // The last argument tells the copy (true) from the main weapon (false).
        w->SetWeaponInfo(this, front, true);
        w->IsVisible(false);
    }
}

// Tells how many more extra weapons could still be revealed, from 0 to 2; a hand with no copy adds
// nothing.
int32_t PlayerAction::CountExtendableWeapon() const {
    int32_t n = 0;
    for (Weapon* w : {rightExWeapon(), leftExWeapon()})
        if (w && !w->IsVisible()) ++n;
    return n;
}

Weapon* PlayerAction::rightWeapon() const { return m_RightWeapon.get(); }
Weapon* PlayerAction::leftWeapon() const { return m_LeftWeapon.get(); }
Weapon* PlayerAction::rightExWeapon() const { return m_RightExWeapon.get(); }
Weapon* PlayerAction::leftExWeapon() const { return m_LeftExWeapon.get(); }
StampWave* PlayerAction::waveL() const { return m_WaveL.get(); }
StampWave* PlayerAction::waveR() const { return m_WaveR.get(); }

// ---------------------------------------------------------------------------------------------
// Damage

int32_t PlayerAction::LifeBuffDamage(int32_t damage) {
    CharaHealth* health = charaHealth();
    if (!health) return damage;
    // The full-life bonus is a share of the incoming damage: 100 with a rate of 50 becomes 150.
    if (LifeFullAttackRate > 0 && health->IsFullLife())
        damage += Percent(static_cast<float>(LifeFullAttackRate), static_cast<float>(damage));
    // The low-life bonus works on the damage as already raised above, so the two compound when
    // both apply. The limit is a share of the maximum life: 25 percent of 200 makes it active at
    // 50 life or less.
    if (LifeLessAttackRate > 0 &&
        health->Life() <= Percent(static_cast<float>(LifeLessPercent), static_cast<float>(health->LifeMax())))
        damage += Percent(static_cast<float>(LifeLessAttackRate), static_cast<float>(damage));
    return damage;
}

// IsUnbeatable is tested first, so that state uses no random draw, and neither does an evasion
// rate of zero.
bool PlayerAction::IsMissDamage() {
    if (IsUnbeatable) return true;
    return EvasionRate > 0 && XORandom::RandRange(0, 100) < EvasionRate;
}

// Makes up to two separate rolls, instant death first, and sets state on each path. Bosses skip
// the death roll entirely. A death hit returns the target's maximum life as the damage, which
// covers whatever life it has left.
int32_t PlayerAction::RollWeaponDamage(int32_t damage, const CharaHealth& target, DamageState& state) {
    if (!target.IsBoss && XORandom::RandRange(0, 100) < DeathAttackRate) {
        state = DamageState::Death;
        return target.LifeMax();
    }
    if (XORandom::RandRange(0, 100) < CriticalRate) {
        state = DamageState::Critical;
        // Two different rates share this name: the player's is the chance in percent, the weapon's
        // is the factor applied to the damage.
        return static_cast<int32_t>(static_cast<float>(damage) * Weapon::CriticalRate);
    }
    state = DamageState::None;
    return damage;
}

// Returns true only if life was really lost. The order decides what is shown: a roll on the ground
// avoids the hit silently, an evaded hit raises a miss notice, and a hit that the health turns
// down shows nothing and starts no blink.
bool PlayerAction::HitDamage(int32_t damage, Vector3 posHit) {
    CharaPhysics* phys = charaPhysics();
    if (phys && phys->IsGrounded() && moveAction() == MoveAction::Rolling) return false;
    if (IsMissDamage()) {
        SetHitEventMiss(posHit);
        return false;
    }
    CharaHealth* health = charaHealth();
    const int32_t d = health ? health->HitDamage(damage) : 0;
    if (d <= 0) return false;
    SetHitEventPlayerDamage(posHit, d);
    StartDamageBlink();
    return true;
}

void PlayerAction::OnTriggerEnter2D(engine::Collider2D& other) {
    CharaHealth* own = charaHealth();
    // A dead or paused player neither deals nor takes contact damage.
    if (!own || own->Life() <= 0 || IsPause) return;
    // The touched collider sits on a child, and the enemy's health and action components are
    // looked up on its parent.
    engine::Transform* parent = other.transform()->parent();
    if (!parent) return;
    CharaHealth* health = parent->gameObject()->GetComponent<CharaHealth>();
    if (!health || health->belong() != CharaHealth::Belong::EnemySide) return;
    const Vector3 me = transform()->position();
    // The point of the enemy collider nearest to the player is where the hit notices appear.
    const engine::Vector2 c = other.ClosestPoint({me.x, me.y});
    const Vector3 p{c.x, c.y, 0};
    CharaPhysics* phys = charaPhysics();
    const bool grounded = phys && phys->IsGrounded();
    // Rolling on the ground is decided first and always returns, so the roll protects the player
    // even when RollingAttackRate is zero and it deals no damage.
    if (grounded && moveAction() == MoveAction::Rolling) {
        if (RollingAttackRate > 0) {
            const int32_t damage = LifeBuffDamage(static_cast<int32_t>(RollingAttackRate * static_cast<float>(attackPow())));
            AppRes::Play(AppRes::Sound::Hit);
            const int32_t d = health->HitDamage(damage);
            if (d > 0) SetHitEventDamage(p, d, health->IsBoss, DamageState::None);
        }
        return;
    }
    EnemyAction* enemy = parent->gameObject()->GetComponent<EnemyAction>();
    if (health->Life() <= 0 || !enemy) return;
    // The falling layer counts as airborne even if the physics reports ground; StartWallHanging
    // uses that layer too.
    const bool airborne = !grounded || layer() == PhysLayer::CharaFall();
    // A stomp needs the player's middle above the enemy's top edge, on the enemy's hit collider.
    // It is tested before evasion and damage, so a successful stomp never hurts the player.
    if (airborne && colliderMidY() > enemy->colliderTopY() && other.layer() == PhysLayer::CharaHit()) {
        AppRes::Play(AppRes::Sound::Hit);
        const int32_t d = health->HitDamage(LifeBuffDamage(attackPow()));
        if (d > 0) SetHitEventDamage(p, d, health->IsBoss, DamageState::None);
        // The player bounces even if the enemy took no damage, but not when a jump already belongs
        // to this frame, as with two enemies touched at once.
        if (!grounded && m_JumpFrame != engine::Time::frameCount()) JumpGround();
        return;
    }
    if (IsMissDamage()) {
        SetHitEventMiss(p);
        return;
    }
    const int32_t d = own->HitDamage(enemy->attackPow());
    if (d > 0) {
        // The notice is lifted by half the body height: 0.5 for a collider 1.0 high.
        const float half = phys ? phys->physCollideSize().y * 0.5f : 0.0f;
        SetHitEventPlayerDamage({p.x, p.y + half, 0}, d);
        StartDamageBlink();
    }
}

AvatarMaterial* PlayerAction::avatarMaterial() const {
    // Called only to fill m_CharaAvatar. The result is null when the renderer found is some other
    // kind of IAvatarMaterial, and the blink then changes nothing.
    avatar();
    return dynamic_cast<AvatarMaterial*>(m_CharaAvatar.get());
}

void PlayerAction::StartDamageBlink() {
    CharaHealth* health = charaHealth();
    // One flash is an on half and an off half of BlinkTime each: 2 seconds without damage and a
    // BlinkTime of 0.125 give 8 flashes. The count is cut down, so the flashing does not outlast
    // the protected time.
    const int times = health ? static_cast<int>(health->TimeNoDamage / (BlinkTime * 2)) : 0;
    // A second sequence running alongside would switch the same overlay on and off out of step.
    if (m_BlinkSequence.IsActive()) m_BlinkSequence.Kill(false);
    // The callbacks run long after this method returns, so they hold handles and check them each
    // time instead of keeping raw pointers.
    engine::Handle<engine::Component> avatarHandle = avatarMaterial();
    engine::Handle<engine::GameObject> self = gameObject();
    auto setOverlay = [avatarHandle](engine::Color color, float blend, bool setColor) {
        if (auto* a = dynamic_cast<AvatarMaterial*>(avatarHandle.get())) {
            if (setColor) a->colorOverlay(color);
            a->blendOverlay(blend);
        }
    };
    engine::Sequence seq = engine::TweenManager::Instance().NewSequence();
    for (int i = 0; i < times; ++i) {
        seq.AppendCallback([setOverlay] { setOverlay(ColorDamage, 0.5f, true); });
        seq.AppendInterval(BlinkTime);
        // The off half only takes the blend to zero and leaves the colour; the colour goes back to
        // white once, on completion.
        seq.AppendCallback([setOverlay] { setOverlay(ColorDamage, 0.0f, false); });
        seq.AppendInterval(BlinkTime);
    }
    seq.OnComplete([setOverlay] { setOverlay(engine::Color::white(), 0.0f, true); });
    // Ties the sequence to the player's object: the check turns false once that object is gone.
    seq.SetLink([self] { return static_cast<bool>(self); });
    m_BlinkSequence = seq;
}

// ---------------------------------------------------------------------------------------------
// Cures and notices

void PlayerAction::CureLife(int32_t percent) {
    if (percent <= 0) return;
    CharaHealth* health = charaHealth();
    if (!health) return;
    // The share is of the maximum life, not of what is left: 25 percent of 120 cures 30. The
    // notice shows this amount even if less was missing.
    const int32_t cure = Percent(static_cast<float>(percent), static_cast<float>(health->LifeMax()));
    health->CureLife(cure);
    SetHitEventCure(positionXY(), cure);
}

void PlayerAction::CureSkillInStageClear() { CureLife(CureStageClearRate); }

void PlayerAction::OnGetDropItem(DropItem& dropItem) {
    if (dropItem.itemType == DropItem::ItemType::LifeCure) {
        if (CharaHealth* health = charaHealth()) {
            const int32_t cure = Percent(static_cast<float>(dropItem.itemValue), static_cast<float>(health->LifeMax()));
            health->CureLife(cure);
            SetHitEventCure(positionXY(), cure);
        }
    }
    // Sent for all item types, and after the cure, so subscribers already see the new life.
    m_SubjectGetDropItem.OnNext(&dropItem);
}

void PlayerAction::OnGetDropItem(PlayerAction&, DropItem& item) { OnGetDropItem(item); }

void PlayerAction::OnPlayEvent(PlayEvent* playEvent) { m_SubjectPlayEvent.OnNext(playEvent); }

void PlayerAction::OnOpenTreasureChest(TreasureChest& treasureChest, bool isStamped) {
    CharaPhysics* phys = charaPhysics();
    // A chest stamped from the air bounces the player up as a stomped enemy does; on the ground
    // there is no bounce.
    if (isStamped && !(phys && phys->IsGrounded())) JumpGround();
    m_SubjectOpenChest.OnNext(&treasureChest);
}

void PlayerAction::SetHitEventDamage(Vector3 pos, int32_t damage, bool isBoss, DamageState state) {
    m_SubjectHitEvent.OnNext(HitInfo::InitDamage(pos, damage, state, isBoss));
}
void PlayerAction::SetHitEventPlayerDamage(Vector3 pos, int32_t damage) {
    m_SubjectHitEvent.OnNext(HitInfo::InitDamage(pos, damage, DamageState::PlayerDamage, false));
}
void PlayerAction::SetHitEventMiss(Vector3 pos) {
    m_SubjectHitEvent.OnNext(HitInfo::InitDamage(pos, 0, DamageState::Miss, false));
}
void PlayerAction::SetHitEventCure(Vector3 pos, int32_t cure) {
    m_SubjectHitEvent.OnNext(HitInfo::InitCure(pos, cure, false));
}

// ---------------------------------------------------------------------------------------------
// Stage moments

void PlayerAction::SetExitGate() {
    if (CharaAnimation* anim = charaAnim()) {
        // Unscaled time lets the idle animation play on while the game's time scale is zero.
        if (engine::Animator* a = anim->charaAnimator()) a->SetUpdateMode(engine::Animator::UpdateMode::UnscaledTime);
        anim->ToIdle();
    }
}

namespace {
// Shared ending for dying and recovering: plays the animation for one second of real time, then
// calls onDone, which may be empty.
void PlayEndAnimation(PlayerAction& player, bool dying, std::function<void()> onDone) {
    CharaAnimation* anim = player.charaAnim();
    if (anim) {
        if (engine::Animator* a = anim->charaAnimator()) a->SetUpdateMode(engine::Animator::UpdateMode::UnscaledTime);
        if (dying) anim->ToDying();
        else anim->ToRecover();
    }
    // The animation may be destroyed during that second, so the callback goes through a handle;
    // onDone is called either way.
    engine::Handle<CharaAnimation> h = anim;
    // The delay is unscaled like the animator; a scaled one would never end while time is stopped.
    // The animator returns to normal time before onDone runs.
    player.StartRoutine(TimeEvent::DelayActionUnscaled(1.0f, [h, onDone] {
        if (CharaAnimation* an = h.get())
            if (engine::Animator* a = an->charaAnimator()) a->SetUpdateMode(engine::Animator::UpdateMode::Normal);
        if (onDone) onDone();
    }));
}
}  // namespace

void PlayerAction::DoneActionDying(std::function<void()> onDying) { PlayEndAnimation(*this, true, std::move(onDying)); }
void PlayerAction::DoneActionRecover(std::function<void()> onRecover) {
    PlayEndAnimation(*this, false, std::move(onRecover));
}

// ---------------------------------------------------------------------------------------------
// Stamp waves

void PlayerAction::StartStampWaves() {
    if (StampWaveRange <= 0) return;
    // The waves carry the plain attack power; the life bonuses of LifeBuffDamage are not added
    // here.
    for (StampWave* w : {waveL(), waveR()})
        if (w) w->StartWave(this, positionXY(), attackPow(), StampWaveRange);
}

void PlayerAction::HideStampWaves() {
    // Under the player's parent the waves are its siblings, so the player's own movement and
    // turning no longer carry them along.
    engine::Transform* parent = transform()->parent();
    for (StampWave* w : {waveL(), waveR()}) {
        if (!w) continue;
        w->IsVisible(false);
        w->transform()->SetParent(parent, false);  // keeps its own mirror, which sets its course
    }
}

void PlayerAction::CombatLink::StampAttack(PlayerAction& player) { player.StartStampWaves(); }
void PlayerAction::CombatLink::HideStampWaves(PlayerAction& player) { player.HideStampWaves(); }
// The interface demands a body, but the combat side has nothing to do when the player enters a
// stage.
void PlayerAction::CombatLink::EnterGate(PlayerAction&) {}
