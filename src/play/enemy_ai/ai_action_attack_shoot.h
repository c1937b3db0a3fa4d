#pragma once
// The shooting action: chosen while the player is out of melee reach or above or below the
// enemy; fires one volley per choice. With no shot delay the whole volley leaves at once after
// the wind-up; with a delay the first shot leaves at once and the next every ShootDelay
// seconds, each aimed at where the player is then.
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/core/vector_math.h"
#include "play/enemy_ai/ai_action.h"

class EnemyShot;

class AIActionAttackShoot : public AIActionAttack {
public:
    static constexpr float PreAttackTimeDefault = 0.5f;
    static constexpr float InAttackTimeDefault = 0.5f;
    static constexpr float DistanceYToShotDefault = 0.5f;

    float m_PreAttackTime = PreAttackTimeDefault;
    float m_InAttackTime = InAttackTimeDefault;
    std::string m_EnemyShotBase;  // resource path of the shot template (an EnemyShot)
    int32_t m_ShootCombo = 1;
    int32_t m_RestShoot = 0;  // shots still to fire (run time)
    float m_ShootDelay = 0.1f;
    float m_SpreadAngle = 0;
    engine::Vector2 m_ShootOffset{0, 0};
    engine::Handle<engine::Transform> m_ShootPosition;
    float m_DistanceYToShot = DistanceYToShotDefault;

    static void DeclareFields(engine::FieldList& f);

    float PreAttackTime() const { return m_PreAttackTime; }
    float InAttackTime() const { return m_InAttackTime; }
    const std::string& enemyShotBase() const { return m_EnemyShotBase; }
    int32_t ShootCombo() const { return m_ShootCombo; }
    int32_t RestShoot() const { return m_RestShoot; }
    float ShootDelay() const { return m_ShootDelay; }
    float SpreadAngle() const { return m_SpreadAngle; }
    engine::Vector2 ShootOffset() const { return m_ShootOffset; }
    engine::Transform* ShootPosition() const { return m_ShootPosition.get(); }
    float DistanceYToShot() const { return m_DistanceYToShot; }

    void Refresh(EnemyAction& enemy) override;
    bool IsMatchTrigger(EnemyAction& enemy) override;
    bool Action(EnemyAction& enemy, float deltaTime) override;

    engine::Vector3 GetEnemyShootPosition(EnemyAction& enemy);
    EnemyShot* NewShoot(EnemyAction& enemy, const std::string& shotBase, engine::Vector2 vec);
    EnemyShot* Shoot(EnemyAction& enemy, EnemyShot& shot, engine::Vector2 vec);

private:
    engine::Routine VolleyAfterWindUp(engine::Handle<EnemyAction> enemy);
    engine::Routine ShootEveryDelay(engine::Handle<EnemyAction> enemy, engine::Vector3 muzzle);
};
