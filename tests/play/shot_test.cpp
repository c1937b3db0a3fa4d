// Shots in the arena: straight flight with the spread from the shared stream, life time, the
// player's shot against enemies (instant kill, critical, no-damage window) and enemy shots
// against the player's hit collider.
#include <gtest/gtest.h>

#include <cmath>

#include "combat_arena.h"
#include "engine/core/template.h"
#include "play/combat/enemy_shot.h"
#include "play/combat/player_shot.h"

namespace play_test {
namespace {

class ShotTest : public CombatArena {
protected:
    // The rod's shot template at (x, y) owned by the player.
    PlayerShot* RodShot(float x, float y) {
        PlayerShot* s = Instantiate("Prefabs/Weapons/Shots/RodShot", nullptr)->GetComponent<PlayerShot>();
        s->transform()->SetPosition({x, y, 0});
        s->m_Player = player;
        return s;
    }
    template <class T>
    T* MakeEnemyShot(float lifeTime = 5.0f) {
        GameObject* g = GameObject::Create("EnemyShot");
        g->SetLayer(PhysLayer::AttackHit());
        g->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        CircleCollider2D* c = g->AddComponent<CircleCollider2D>();
        c->SetRadius(0.05f);
        c->SetIsTrigger(true);
        T* shot = g->AddComponent<T>();
        shot->m_LifeTime = lifeTime;
        return shot;
    }
    static float AngleDeg(Vector2 v) { return std::atan2(v.y, v.x) * 57.2957795f; }
};

TEST_F(ShotTest, KinematicShotsFlyStraightAtTenTimesTheirSpeed) {
    SpawnFighter(-10, 0);
    PlayerShot* s = RodShot(0, 3);
    s->m_ShotSpeed = 1;
    s->Shot(10, {0, 3}, {0.6f, 0.8f}, 0);
    EXPECT_NEAR(s->ShootVector.x, 0.6f, 1e-5f) << "spread 0 flies exactly along the direction";
    EXPECT_NEAR(s->ShootVector.y, 0.8f, 1e-5f);
    Steps(31);
    const Vector3 p = s->transform()->position();
    EXPECT_NEAR(std::hypot(p.x, p.y - 3), 5.0f, 0.2f) << "10 units per second";
    EXPECT_NEAR(p.y - 3, p.x * 0.8f / 0.6f, 0.05f);
    const float pictureAngle = s->shotImage()->transform()->localAngle();
    EXPECT_NEAR(std::remainder(pictureAngle - (AngleDeg({0.6f, 0.8f}) - 180.0f), 360.0f), 0, 0.01f)
        << "the left-pointing picture turned onto the flight";
}

TEST_F(ShotTest, SpreadComesFromTheSharedStream) {
    SpawnFighter(-10, 0);
    XORandom::s_Rand().Srand(1234);
    XORandom copy = XORandom::s_Rand();
    float previous = 1000;
    for (int i = 0; i < 5; ++i) {
        PlayerShot* s = RodShot(0, 3);
        s->Shot(10, {0, 3}, {-1, 0}, 15);
        const float expected = copy.Range(-15.0f, 15.0f);
        float turned = AngleDeg(s->ShootVector) - 180.0f;
        turned = std::remainder(turned, 360.0f);
        EXPECT_NEAR(turned, expected, 1e-3f);
        EXPECT_LE(std::fabs(turned), 15.0f);
        EXPECT_NE(turned, previous) << "each shot of a volley its own angle";
        previous = turned;
    }
}

TEST_F(ShotTest, ShotsEndWithTheirLifeTime) {
    SpawnFighter(-10, 0);
    PlayerShot* s = RodShot(0, 3);
    s->m_LifeTime = 0.5f;
    Handle<GameObject> h = s->gameObject();
    s->Shot(10, {0, 3}, {1, 0}, 0);
    Steps(25);
    EXPECT_TRUE(h);
    Steps(10);
    EXPECT_FALSE(h);

    EnemyShortShot* shortShot = MakeEnemyShot<EnemyShortShot>(0.5f);
    Handle<GameObject> hs = shortShot->gameObject();
    shortShot->Shot(10, {0, 5}, {1, 0}, 0);
    Steps(35);
    ASSERT_TRUE(hs);
    EXPECT_EQ(shortShot->AttackPow, 0) << "spent at the end of its life";
    const float x = shortShot->transform()->position().x;
    Steps(60);
    EXPECT_GT(shortShot->transform()->position().x, x) << "keeps flying meanwhile";
    Steps(250);
    EXPECT_FALSE(hs) << "removed 5 s later";
}

// The player's shot through real contacts with an enemy's hit area, rates at 0 or 100 so that
// every case is certain: instant kill (never against a boss) and the critical factor.
TEST_F(ShotTest, PlayerShotRollsTable) {
    struct Case {
        int death, critical;
        bool boss;
        int attack, expected;
        DamageState state;
    };
    const Case cases[] = {
        {100, 0, false, 7, 80, DamageState::Death},    // the target's maximum life
        {100, 0, true, 7, 7, DamageState::None},       // never against a boss
        {0, 100, false, 7, 10, DamageState::Critical},  // 10.5 truncated
        {100, 100, true, 15, 22, DamageState::Critical},
        {0, 0, false, 7, 7, DamageState::None},
    };
    SpawnFighter(-10, 0);
    float x = -4;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.death << "/" << c.critical << " boss " << c.boss);
        hits.clear();
        player->DeathAttackRate = c.death;
        player->CriticalRate = c.critical;
        Enemy e = MakeEnemy(x, 3, 80, 1, c.boss, false);
        e.health->SetLife(60, 80);
        PlayerShot* s = RodShot(x - 1, 3.2f);
        s->Shot(c.attack, {x - 1, 3.2f}, {1, 0}, 0);
        Handle<GameObject> shot = s->gameObject();
        Handle<GameObject> target = e.health->gameObject();
        Steps(20);
        // A killed fake enemy may already be gone; a living one shows the damage.
        if (target) { EXPECT_EQ(e.health->Life(), std::max(0, 60 - c.expected)); }
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_EQ(hits[0].damage, c.expected);
        EXPECT_EQ(hits[0].state, c.state);
        EXPECT_EQ(hits[0].isBoss, c.boss);
        // A spent shot either stays with no power left or has already gone.
        if (shot) { EXPECT_EQ(s->AttackPow, 0) << "spent"; }
        x += 3;
    }
}

// An enemy in its no-damage window (or already dead) takes nothing and the shot flies on to
// the next enemy.
TEST_F(ShotTest, PlayerShotPassesEnemiesThatTakeNothing) {
    SpawnFighter(-10, 0);
    player->CriticalRate = 0;
    Enemy shielded = MakeEnemy(0, 3, 50, 1, false, false);
    shielded.health->IsNoDamage = true;
    Enemy dead = MakeEnemy(1, 3, 50, 1, false, false);
    dead.health->SetLife(0, 50);
    Enemy open = MakeEnemy(2, 3, 50, 1, false, false);
    PlayerShot* s = RodShot(-1, 3.2f);
    s->Shot(20, {-1, 3.2f}, {1, 0}, 0);
    Steps(40);
    EXPECT_EQ(shielded.health->Life(), 50);
    EXPECT_EQ(open.health->Life(), 30);
    EXPECT_EQ(hits.size(), 1u);
}

TEST_F(ShotTest, EnemyShotsHurtThePlayerThroughItsHitArea) {
    SpawnFighter(0, 0);
    UntilGrounded();
    player->IsPause = true;  // stand still
    const Vector3 p = pos();
    EnemyShot* a = MakeEnemyShot<EnemyShot>();
    a->Shot(15, {p.x - 1.5f, p.y + 0.3f}, {1, 0}, 0);
    EnemyShot* b = MakeEnemyShot<EnemyShot>();
    b->Shot(15, {p.x - 2.5f, p.y + 0.3f}, {1, 0}, 0);
    Steps(30);
    EXPECT_EQ(life(), 85);
    EXPECT_EQ(a->AttackPow, 0) << "the first is spent";
    EXPECT_EQ(b->AttackPow, 15) << "the second met the no-damage window and flies on";
    EXPECT_EQ(Count(DamageState::PlayerDamage), 1);
}

}  // namespace
}  // namespace play_test
