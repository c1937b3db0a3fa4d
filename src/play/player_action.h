#pragma once
// The player character's controller: it runs by itself, and one-finger taps on the left or
// right half of the screen make it jump, drift, turn, roll, dive, hang on walls and ropes,
// climb, slide and jump off again. Everything is decided once per physics step from the touch
// state of that step. The home screen uses the same component to walk the character to an x
// position and idle there (the remote walk).
//
// Files: player_action.cpp (state, ground, air, remote walk), player_action_hang.cpp (walls and
// ropes), player_action_avatar.cpp (the dressing interfaces).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/core/vector_math.h"
#include "engine/reactive/observable.h"
#include "engine/scene_render/particle_system.h"
#include "engine/tween/tween.h"
#include <functional>
#include "models/character_services.h"
#include "play/chara_core.h"
#include "play/chara_physics.h"
#include "play/combat/hit_info.h"
#include "play/drop_item_receiver.h"
#include "play/player_play_link.h"

class FollowerCamera2D;
class RopeNode;
class AvatarMaterial;
class CharaHealth;
class DropItem;
class PlayEvent;
class StampWave;
class TreasureChest;
class Weapon;
struct PlayerStatus;
namespace engine {
class CameraComponent;
class Collision2D;
}

class PlayerAction : public CharaCore, public IPlayerAction, public IAvatarMaterial, public IDropItemReceiver {
public:
    enum class MoveAction : int32_t { Walk = 0, Drift = 1, Rolling = 2, Hang = 3, Idle = 4 };

    static constexpr float ModelScale = 0.16f;
    static constexpr float ScaleDriftMove = 0.3f;
    static constexpr float ScaleHangDown = 3.0f;
    static constexpr float TimeUnbeatable = 3.0f;
    static constexpr float TimeWaitCheckFall = 0.2f;
    static constexpr float TimeJumpPlus = 0.5f;
    static constexpr float TimeFallJumpable = 0.1f;
    static constexpr float GroundRollingSpeed = 5.344f;
    static constexpr float TimeRolling = 0.6f;
    static constexpr float TimeDrift = 0.3f;
    static constexpr float TimeRollable = 0.5f;
    static constexpr float TimeGroundedSmoke = 0.15f;
    static constexpr float TimeGroundedRolling = 0.6f;
    static constexpr float TimeIdleActionCycle = 5.0f;
    static constexpr float TimeHangReady = 0.1f;
    static constexpr float TimeHangRopeReady = 0.2f;
    static constexpr float BlinkTime = 0.1f;
    static constexpr float NearTarget = 0.1f;
    static constexpr engine::Vector2 VecDown{0, -3.5f * 0.16f};
    static constexpr engine::Vector2 VecUp{0, 3.5f * 0.16f};
    // Rope amounts per physics step.
    static constexpr float RopeSlideStep = 0.56f * 0.06f;
    static constexpr float RopeClimbStep = 0.56f * 0.03f;

    // Template values.
    engine::Handle<FollowerCamera2D> m_followerCamera2D;
    int32_t PlayerAttackPercent = 50;
    engine::Handle<engine::ParticleSystem> m_SmokeGround;
    engine::Handle<engine::ParticleSystem> m_SmokeSide;
    float m_VelocityWalkMove = 1.6f;
    float m_VelocityAirMove = 1.28f;
    float m_VelocityJump = 3.36f;
    float m_JumpExtendScale = 2.0f;
    int32_t m_MaxAirJumps = 0;
    int32_t m_RestJumps = 1;
    float m_VelocityDive = 4.8f;
    int32_t m_JumpFrame = 0;
    bool UseAirDive = false;
    int32_t AirDiveRest = 0;
    float RollingTimeScale = 1.0f;
    float MoveSpeedRate = 1.0f;
    bool IsPause = false;
    bool IsRemoteAction = false;
    float TargetPositonX = 0;
    bool IsTargetDirRight = false;
    float RunningDistance = 0;
    bool IsUnbeatable = false;

    static void DeclareFields(engine::FieldList& f);

    // --- state ---
    MoveAction moveAction() const { return m_MoveAction; }
    bool IsHangWall() const { return m_IsHangWall; }
    void IsHangWall(bool v) { m_IsHangWall = v; }
    bool IsHangRope() const { return m_IsHangRope; }
    void IsHangRope(bool v) { m_IsHangRope = v; }
    bool IsRopeFallPrev() const { return m_IsRopeFallPrev; }
    void IsRopeFallPrev(bool v) { m_IsRopeFallPrev = v; }
    bool IsIdle() const { return m_IsIdle; }
    void IsIdle(bool idle) {
        m_IsIdle = idle;
        m_MoveAction = MoveAction::Walk;
    }
    int32_t MaxAirJumps() const { return m_MaxAirJumps; }
    void MaxAirJumps(int32_t v) { m_MaxAirJumps = v < 0 ? 0 : v; }
    int32_t RestJumps() const { return m_RestJumps; }
    float VelocityWalkMove() const { return m_VelocityWalkMove * MoveSpeedRate; }
    float VelocityAirMove() const { return m_VelocityAirMove * MoveSpeedRate; }
    bool IsDriftLeftNow() const { return m_MoveAction == MoveAction::Drift && m_IsDriftRight; }
    bool IsDriftRightNow() const { return m_MoveAction == MoveAction::Drift && !m_IsDriftRight; }
    FollowerCamera2D* followerCamera3D() const;
    engine::Vector2 vecWall() const { return m_VecWall; }
    RopeNode* ropeNode() const;
    float waitHangReady() const { return m_WaitHangReady; }
    float waitHangRopeReady() const { return m_WaitHangRopeReady; }
    float waitFallJumpable() const { return m_WaitFallJumpable; }
    float waitMoveAction() const { return m_WaitMoveAction; }
    float fallSpeed() const { return m_FallSpeed; }
    bool IsFacingRight();

    // Raised with the player whenever a timed ground action starts or ends, the character
    // turns at a wall, lands, starts hanging, or turns on a rope.
    engine::rx::Observable<PlayerAction*> onChangeAction() const { return m_SubjectChangeAction.AsObservable(); }

    // The neighbours' link (stamp attack, stamp waves, gate entry); may be null.
    void SetPlayLink(IPlayerPlayLink* link) { m_PlayLink = link; }
    // Back to the combat side's own link (the default).
    void UseCombatLink() { m_PlayLink = &m_CombatLink; }
    // The camera through which touches are read; when none is set, the camera manager's
    // user-interface camera.
    void SetTouchCamera(engine::CameraComponent* camera);

    void RefreshState();
    void SetRemoteMove(float posTargetX, bool stopDirRight);
    // Places the player for a new stage: ends any wall or rope hang (forgetting the rope node),
    // activates the object, resets the movement state, snaps the follow camera and opens the
    // entrance's unbeatable time.
    void SetEnterGate();

    // --- hanging ---
    void EndWallHanging(float coolTime);
    void EndRopeHanging(bool isJump, float coolTime);
    bool CheckLeaveWall();
    void ForcePlayerHangLeave();

    // --- IPlayerAction ---
    IAvatarMaterial* charaAvatar() override;
    void SetWeaponFromAsset(const std::string& assetName, DBTEquipment::EquipSlot slot) override;
    void UnsetWeapon(DBTEquipment::EquipSlot slot) override;
    engine::GameObject* weaponObject(DBTEquipment::EquipSlot slot) const;

    // --- IAvatarMaterial, forwarded to the avatar renderer found on the character ---
    std::shared_ptr<AvatarParts> HeadLoadFromAsset(int32_t headId) override;
    std::shared_ptr<AvatarParts> HeadExtLoadFromAsset(const std::string& assetName) override;
    std::shared_ptr<AvatarParts> BodyLoadFromAsset(const std::string& assetName) override;
    std::shared_ptr<AvatarParts> CloakLoadFromAsset(const std::string& assetName) override;
    std::shared_ptr<AvatarParts> MufflerLoadFromAsset(const std::string& assetName) override;
    void SetAvatarPart(std::shared_ptr<AvatarParts> part) override;
    DataColor colorHair() const override;
    void colorHair(const DataColor& color) override;
    DataColor colorSkinLight() const override;
    void colorSkinLight(const DataColor& color) override;
    DataColor colorSkinDark() const override;
    void colorSkinDark(const DataColor& color) override;
    DataColor colorEye() const override;
    void colorEye(const DataColor& color) override;

    // --- combat (player_action_combat.cpp) ---
    static constexpr engine::Color ColorDamage{0.8f, 0.2f, 0.3f, 1.0f};

    // Template values: the two shock waves (children of the player on its template).
    engine::Handle<StampWave> m_WaveL;
    engine::Handle<StampWave> m_WaveR;
    // Numbers applied from the status.
    float StampWaveRange = 0;
    int32_t CriticalRate = 10;
    int32_t DeathAttackRate = 0;
    int32_t EvasionRate = 0;
    float RollingAttackRate = 0;
    bool IsIgnoreTrap = false;  // carried for traps; no stage object uses it
    int32_t LifeFullAttackRate = 0;
    int32_t LifeLessAttackRate = 0;
    int32_t LifeLessPercent = 0;
    int32_t CureStageClearRate = 0;

    // The status numbers: attack power, rates, skill switches, weapon copies and weapon numbers.
    void SetStatus(const PlayerStatus& status);
    void SetWeapoinStatus(const PlayerStatus& status);
    // Mounts an already made weapon (may be null) in the front slot (Weapon1) or the back one,
    // with a hidden extra copy; the slot's previous weapon and copy are destroyed.
    void SetWeapon(Weapon* weapon, DBTEquipment::EquipSlot slot);
    int32_t CountExtendableWeapon() const;
    Weapon* rightWeapon() const;
    Weapon* leftWeapon() const;
    Weapon* rightExWeapon() const;
    Weapon* leftExWeapon() const;
    StampWave* waveL() const;
    StampWave* waveR() const;

    // Damage from an enemy shot or weapon; true when life was lost.
    bool HitDamage(int32_t damage, engine::Vector3 posHit);
    // An attack of the player after the full-life and low-life bonuses.
    int32_t LifeBuffDamage(int32_t damage);
    bool IsMissDamage();
    // The instant-kill roll (never against a boss), then the critical roll, from the shared
    // stream: the damage of one weapon or shot hit before the life bonuses.
    int32_t RollWeaponDamage(int32_t damage, const CharaHealth& target, DamageState& state);
    void CureLife(int32_t percent);
    void CureSkillInStageClear();

    void OnGetDropItem(DropItem& dropItem);
    void OnGetDropItem(PlayerAction& player, DropItem& item) override;
    void OnPlayEvent(PlayEvent* playEvent);
    void OnOpenTreasureChest(TreasureChest& treasureChest, bool isStamped);

    void SetExitGate();
    void DoneActionDying(std::function<void()> onDying);
    void DoneActionRecover(std::function<void()> onRecover);

    void SetHitEventDamage(engine::Vector3 pos, int32_t damage, bool isBoss, DamageState state);
    void SetHitEventPlayerDamage(engine::Vector3 pos, int32_t damage);
    void SetHitEventMiss(engine::Vector3 pos);
    void SetHitEventCure(engine::Vector3 pos, int32_t cure);

    engine::rx::Observable<PlayerAction*> onChangeHealth() const { return m_SubjectChangeHealth.AsObservable(); }
    engine::rx::Observable<DropItem*> onGetDropItem() const { return m_SubjectGetDropItem.AsObservable(); }
    engine::rx::Observable<PlayEvent*> onPlayEvent() const { return m_SubjectPlayEvent.AsObservable(); }
    engine::rx::Observable<TreasureChest*> onOpenChest() const { return m_SubjectOpenChest.AsObservable(); }
    engine::rx::Observable<HitInfo> onHitEvent() const { return m_SubjectHitEvent.AsObservable(); }

    // Body contact with an enemy: stomp, rolling attack or damage taken.
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    // per-step modes
    void CheckFall(float dt);
    void GroundStep(float dt);
    void AirStep(float dt);
    void AirJump(float dt, float vx);
    void RemoteStep(float dt);
    void WallStep(float dt);
    void RopeStep(float dt);

    void StartDrift();
    void StartRolling(bool isTurnRoll);
    void StartGroundSmoke(float wait);
    void StopGroundSmoke();
    void PlaySideSmoke();
    void StopSideSmoke();
    void JumpGround();
    void StartJump(float waitFall);
    void StartIdle();
    engine::Routine IdleAction(float cycle);
    void OnChangeGrounded(bool grounded);
    void OnTouchEnterWall(CharaPhysics::TouchWall side, engine::Vector2 point, const engine::Collision2D& collision);
    void OnTouchExitWall();
    void StartWallHanging(engine::Vector2 dir);
    void StartRopeHanging(engine::Vector2 dir);
    void SetLayer(int layer);
    int layer() const;
    void RaiseChangeAction();
    void ReadTouch();
    engine::Rigidbody2D* body();
    void Face(bool right);
    IAvatarMaterial* avatar() const;

    engine::rx::Subject<PlayerAction*> m_SubjectChangeAction;
    // The combat side's own link (stamp waves); tests may set another.
    struct CombatLink : IPlayerPlayLink {
        void StampAttack(PlayerAction& player) override;
        void HideStampWaves(PlayerAction& player) override;
        void EnterGate(PlayerAction& player) override;
    };
    CombatLink m_CombatLink;
    IPlayerPlayLink* m_PlayLink = &m_CombatLink;
    engine::Handle<engine::CameraComponent> m_TouchCamera;
    mutable engine::Handle<engine::Component> m_CharaAvatar;
    mutable bool IsCheckAvatarMaterial = false;
    // combat
    void AwakeCombat();
    void OnDestroyCombat();
    void OnChangeLife(CharaHealth& health, int32_t state);
    void StartDamageBlink();
    void StartStampWaves();
    void HideStampWaves();
    AvatarMaterial* avatarMaterial() const;
    engine::Handle<Weapon> m_RightWeapon;
    engine::Handle<Weapon> m_LeftWeapon;
    engine::Handle<Weapon> m_RightExWeapon;
    engine::Handle<Weapon> m_LeftExWeapon;
    engine::rx::Subject<PlayerAction*> m_SubjectChangeHealth;
    engine::rx::Subject<DropItem*> m_SubjectGetDropItem;
    engine::rx::Subject<PlayEvent*> m_SubjectPlayEvent;
    engine::rx::Subject<TreasureChest*> m_SubjectOpenChest;
    engine::rx::Subject<HitInfo> m_SubjectHitEvent;
    engine::Sequence m_BlinkSequence;

    bool m_IsIdle = false;
    float m_PrevPositionY = 0;
    float m_WaitCheckFall = 0;
    float m_WaitJumpExtend = 0;
    float m_WaitFallJumpable = 0;
    float m_FallSpeed = 0;
    engine::Vector3 m_PrevRuningPosision;
    float m_WaitMoveAction = 0;
    float m_WaitRollable = 0;
    bool m_IsDriftRight = false;
    MoveAction m_MoveAction = MoveAction::Walk;
    engine::RoutineHandle m_CoroutineSmoke;
    engine::RoutineHandle m_CoroutineIdle;
    engine::RoutineHandle m_CoroutineRopeReady;
    engine::RoutineHandle m_CoroutineUnbeatable;
    bool m_IsHangWall = false;
    engine::Vector2 m_VecWall;
    float m_WaitHangReady = 0;
    bool m_IsHangRope = false;
    float m_WaitHangRopeReady = 0;
    bool m_IsRopeFallPrev = false;
    // Weak: a rope destroyed with its stage reads as gone, never as a dangling node.
    engine::Handle<RopeNode> m_RopeNode;
    bool m_Started = false;
};
