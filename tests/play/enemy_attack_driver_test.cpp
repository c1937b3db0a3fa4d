// The attack drivers' timelines, started by hand on real enemy templates while the player stands
// paused (so the behaviour itself stays out of it): the shooter's wind-up, volley and recovery
// for every kind of volley, the melee driver's wind-up, live strike with its dash and recovery,
// and what the weapon hitbox hurts when.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "enemy_ai_arena.h"
#include "engine/core/time.h"
#include "play/combat/enemy_ai_attack.h"
#include "play/combat/enemy_ai_attack_weapon.h"
#include "play/combat/enemy_weapon.h"
#include "play/enemy_ai.h"

namespace enemy_test {
namespace {

class AttackDriverTest : public EnemyAIArena {
protected:
    // Frame numbers count from the driver's call (frame 0 is the call itself, between frames).
    struct Timeline {
        std::vector<int> shots;  // shots alive after each frame, [0] right after the call
        int freeAt = -1;         // first frame after which IsActionNow is clear
    };
    // Calls Action once, then steps the world. The hook between(f) runs before frame f, after the
    // readings of frame f - 1, so a change made in between(7) is first seen by frame 7.
    Timeline Follow(EnemyAIAttack& driver, EnemyAction& enemy, int frames, float* wait = nullptr,
                    const std::function<void(int)>& between = {}) {
        Timeline t;
        const float w = driver.Action(enemy, kStep);
        if (wait) *wait = w;
        t.shots.push_back(CountShots());
        // An attack with no times is over before the call returns, and that counts as frame 0.
        if (!driver.IsActionNow) t.freeAt = 0;
        for (int f = 1; f <= frames; ++f) {
            if (between) between(f);
            Frame();
            t.shots.push_back(CountShots());
            if (t.freeAt < 0 && !driver.IsActionNow) t.freeAt = f;
        }
        return t;
    }
    // The frames at which new shots appeared (a frame twice for two shots).
    static std::vector<int> ShotFrames(const Timeline& t) {
        // Works from rises in the number alive: counts of 0, 1, 1, 3 give frames 1, 3, 3. A shot
        // that vanished in the same frame as another appeared would hide it, so the shots must
        // outlive the frames followed.
        std::vector<int> out;
        int before = 0;
        for (int f = 0; f < static_cast<int>(t.shots.size()); ++f) {
            for (int k = before; k < t.shots[f]; ++k) out.push_back(f);
            before = t.shots[f];
        }
        return out;
    }
};

// Times are in seconds and results in frames, 60 to the second: a wind-up of 0.5 puts the first
// shot at frame 30, and 0.5 + 0.5 + 0.5 frees the driver at 90.
struct ShootCase {
    const char* what;
    float pre, in, post;
    int combo;
    float delay;
    std::vector<int> shotFrames;
    int freeAt;
    // Whether the attack animation is expected to play, and so to end by going back to idle.
    bool attackTrigger;
};

TEST_F(AttackDriverTest, ShooterTimelines) {
    const ShootCase cases[] = {
        {"defaults: the wind-up, one shot, strike and recovery", 0.5f, 0.5f, 0.5f, 1, 0.1f, {30}, 90, true},
        {"a positive delay spreads the volley one shot per frame", 0.5f, 0.5f, 0.5f, 3, 0.1f, {30, 31, 32}, 90, true},
        {"no delay fires the volley at once", 0.5f, 0.5f, 0.5f, 3, 0.0f, {30, 30, 30}, 90, true},
        {"a short wind-up and no recovery", 0.2f, 0.0f, 0.0f, 1, 0.0f, {12}, 12, true},
        {"no times, one shot, no delay: at once and nothing keeps running", 0, 0, 0, 1, 0.0f, {0}, 0, false},
        {"no times, one shot and a positive delay: it still fires at once", 0, 0, 0, 1, 0.2f, {0}, 0, false},
        {"no times and no shots: nothing", 0, 0, 0, 0, 0.1f, {}, 0, false},
        {"no times but a volley still plays the attack", 0, 0, 0, 2, 0.0f, {0, 0}, 0, true},
    };
    PlayingPlayer(-3);
    player->IsPause = true;
    for (const ShootCase& c : cases) {
        SCOPED_TRACE(c.what);
        EnemyAction* e = Spawn("enemy_flower", 2);
        Frames(2);
        auto* driver = dynamic_cast<EnemyAIAttackShoot*>(e->enemyAI()->enemyAIAttack());
        ASSERT_NE(driver, nullptr);
        // All the timing fields are overwritten, so the expected frames do not depend on the
        // template's own tuning.
        driver->m_PreAttackTime = c.pre;
        driver->m_InAttackTime = c.in;
        driver->m_PostAttackTime = c.post;
        driver->m_ShootCombo = c.combo;
        driver->m_ShootDelay = c.delay;
        driver->m_SpreadAngle = 0;
        driver->m_AttackCoolTime = 2.0f;
        float wait = 0;
        // The longest case ends at frame 90, which leaves ten frames to notice a late shot.
        const Timeline t = Follow(*driver, *e, 100, &wait);
        EXPECT_EQ(ShotFrames(t), c.shotFrames);
        EXPECT_EQ(t.freeAt, c.freeAt);
        EXPECT_FLOAT_EQ(wait, 2.0f) << "the driver hands back its cool time";
        EXPECT_EQ(e->charaAnim()->LastTrigger() == CharaAnimation::TriggerIdle ||
                      e->charaAnim()->LastTrigger() == CharaAnimation::TriggerAttack,
                  true);
        if (c.attackTrigger) { EXPECT_EQ(e->charaAnim()->LastTrigger(), CharaAnimation::TriggerIdle) << "back to idle"; }
        // CountShots counts whatever is alive, so shots left over from this case would show up as
        // fired at frame 0 of the next.
        for (EnemyShot* s : Shots()) DestroyImmediate(s->gameObject());
        DestroyImmediate(e->gameObject());
    }
}

TEST_F(AttackDriverTest, ShotsLeaveTheMuzzleTowardThePlayerEachAimedWhenItLeaves) {
    PlayingPlayer(-3);
    player->IsPause = true;
    EnemyAction* e = Spawn("enemy_flower", 2);
    Frames(2);
    auto* driver = dynamic_cast<EnemyAIAttackShoot*>(e->enemyAI()->enemyAIAttack());
    // 0.1 s is six frames, so the first shot leaves at frame 6 and, with a positive delay, the
    // second at frame 7.
    driver->m_PreAttackTime = 0.1f;
    driver->m_ShootCombo = 2;
    driver->m_ShootDelay = 0.1f;
    driver->m_SpreadAngle = 0;
    // Taken while the enemy faces left and before it fires; the aims below are measured from this
    // point.
    const Vector3 muzzle = driver->GetEnemyShootPosition(*e);
    ASSERT_LT(driver->ShootOffset().x, 0) << "pictures face left: the muzzle is ahead";
    const Vector3 feet = e->positionXY();
    EXPECT_NEAR(muzzle.x, feet.x + driver->ShootOffset().x, 1e-5f) << "facing left the offset is taken as it is";
    EXPECT_NEAR(muzzle.y, feet.y + driver->ShootOffset().y, 1e-5f);
    // With an offset of, say, -0.5 the muzzle is at feet.x - 0.5 facing left and at feet.x + 0.5
    // facing right.
    e->charaAnim()->SetRight();
    EXPECT_NEAR(driver->GetEnemyShootPosition(*e).x, feet.x - driver->ShootOffset().x, 1e-5f) << "mirrored facing right";
    // Turned back before firing, because the stored muzzle belongs to the left-facing pose.
    e->charaAnim()->SetLeft();
    Follow(*driver, *e, 12, nullptr, [&](int f) {
        if (f == 7) MovePlayer(-3, 2);  // the second shot leaves a frame after the first
    });
    ASSERT_EQ(CountShots(), 2);
    std::vector<Vector2> dirs;
    for (EnemyShot* s : Shots()) dirs.push_back(s->ShootVector);
    // The unit vector from the muzzle to a point, comparable with ShootVector.
    auto aimAt = [&](float px, float py) {
        const Vector2 d{px - muzzle.x, py - muzzle.y};
        const float l = std::hypot(d.x, d.y);
        return Vector2{d.x / l, d.y / l};
    };
    const Vector2 first = aimAt(-3, 0), second = aimAt(-3, 2);
    bool sawFirst = false, sawSecond = false;
    // Matched in either order, since nothing here relies on the order in which Shots() lists them.
    for (Vector2 d : dirs) {
        sawFirst |= std::fabs(d.x - first.x) < 1e-2f && std::fabs(d.y - first.y) < 1e-2f;
        sawSecond |= std::fabs(d.x - second.x) < 1e-2f && std::fabs(d.y - second.y) < 1e-2f;
    }
    EXPECT_TRUE(sawFirst) << "the first shot went where the player stood";
    EXPECT_TRUE(sawSecond) << "the second went where it stood a frame later";
}

TEST_F(AttackDriverTest, AVolleyWithASpreadFansOutWithinTheAngle) {
    PlayingPlayer(-3);
    player->IsPause = true;
    EnemyAction* e = Spawn("enemy_cannon", 2);
    Frames(2);
    auto* driver = dynamic_cast<EnemyAIAttackShoot*>(e->enemyAI()->enemyAIAttack());
    driver->m_ShootCombo = 5;
    driver->m_ShootDelay = 0;
    // The angle is the limit to each side of the aim, so the volley may cover up to 40 degrees in
    // all.
    driver->m_SpreadAngle = 20;
    // The wind-up is the template's own here, so it has to end within these 40 frames for the
    // volley to be out.
    Follow(*driver, *e, 40);
    const Vector3 muzzle = driver->GetEnemyShootPosition(*e);
    // The direction to the paused player at (-3, 0), in degrees; 57.29578 is 180 divided by pi.
    const float aim = std::atan2(0 - muzzle.y, -3 - muzzle.x) * 57.29578f;
    std::vector<float> angles;
    for (EnemyShot* s : Shots()) angles.push_back(std::atan2(s->ShootVector.y, s->ShootVector.x) * 57.29578f);
    ASSERT_EQ(angles.size(), 5u);
    float lo = 1e9f, hi = -1e9f;
    for (float a : angles) {
        // Aiming left lies near 180 degrees, where atan2 jumps to -180. A shot at -175 with an aim
        // of 178 differs by -353, which the loops below bring to 7.
        float d = a - aim;
        while (d > 180) d -= 360;
        while (d < -180) d += 360;
        // The extra 0.01 allows for float rounding.
        EXPECT_LE(std::fabs(d), 20.01f);
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    // Five shots in the same direction would pass the limit above, so a minimum width is asked for
    // too.
    EXPECT_GT(hi - lo, 1.0f) << "the shots fan out";
}

struct MeleeCase {
    const char* what;
    float pre, in, post, dash;
    bool ledgeAhead;
    // The end is the first frame that is no longer live: 0.2 s of wind-up and 0.6 s of strike give
    // 12 and 48. With no recovery the driver is free at 48 as well.
    int liveFrom, liveTo, freeAt;  // frames: the strike is live after frames [liveFrom, liveTo)
    float dashSpeed;               // horizontal speed while live (facing left: negative)
};

TEST_F(AttackDriverTest, MeleeTimelines) {
    const MeleeCase cases[] = {
        {"defaults", 0.5f, 0.5f, 0.5f, 1.5f, false, 30, 60, 90, -1.5f},
        {"short wind-up, long strike, no recovery", 0.2f, 0.6f, 0.0f, 3.0f, false, 12, 48, 48, -3.0f},
        {"no floor ahead: the strike does not dash", 0.5f, 0.5f, 0.5f, 1.5f, true, 30, 60, 90, 0.0f},
    };
    PlayingPlayer(-8);
    player->IsPause = true;
    for (const MeleeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // On the shelf's left edge (facing left, nothing ahead) or in the open.
        EnemyAction* e = c.ledgeAhead ? Spawn("enemy_skeleton", kShelfLeft + 0.08f, kShelfTop) : Spawn("enemy_skeleton", 0);
        // Frames below are counted from the Action call, so this lead-in does not shift the
        // expected numbers.
        Frames(30);
        auto* driver = dynamic_cast<EnemyAIAttackWeapon*>(e->enemyAI()->enemyAIAttack());
        ASSERT_NE(driver, nullptr);
        ASSERT_NE(driver->weapon(), nullptr);
        EXPECT_FALSE(driver->weapon()->IsAttackNow());
        driver->m_PreAttackTime = c.pre;
        driver->m_InAttackTime = c.in;
        driver->m_PostAttackTime = c.post;
        driver->m_DashMoveInAttack = c.dash;
        driver->m_AttackCoolTime = 2.0f;
        const float wait = driver->Action(*e, kStep);
        // For the defaults that is 2 + 0.5 + 0.5 = 3 s, for the second case 2 + 0.2 + 0 = 2.2 s.
        // The shooter, by contrast, returns its bare cool time.
        EXPECT_FLOAT_EQ(wait, 2.0f + c.pre + c.post) << "cool time, wind-up and recovery; not the strike";
        EXPECT_TRUE(driver->IsActionNow);
        // The call hands the weapon its owner.
        EXPECT_EQ(driver->weapon()->enemyAction.get(), e);
        int from = -1, to = -1, freeAt = -1;
        for (int f = 1; f <= 120; ++f) {
            Frame();
            const bool live = driver->weapon()->IsAttackNow();
            EXPECT_EQ(live, driver->IsHittingNow);
            if (live && from < 0) from = f;
            // The end counts only once a start was seen, otherwise the wind-up, which is not live
            // either, would be taken for it.
            if (!live && from >= 0 && to < 0) to = f;
            // The first two live frames are left out, so the speed is checked from the third on.
            if (live && f > from + 1) { EXPECT_NEAR(Velocity(e).x, c.dashSpeed, 1e-3f) << "frame " << f; }
            if (freeAt < 0 && !driver->IsActionNow) freeAt = f;
        }
        EXPECT_EQ(from, c.liveFrom);
        EXPECT_EQ(to, c.liveTo);
        EXPECT_EQ(freeAt, c.freeAt);
        DestroyImmediate(e->gameObject());
    }
}

// The player stands in the weapon's reach from the start: nothing in the wind-up, one hit when
// the strike goes live, nothing in the recovery (the player's own no-damage window would also
// hold a second hit back, so the next strike comes after it).
TEST_F(AttackDriverTest, OnlyTheLiveStrikeHurtsEvenAPlayerAlreadyInReach) {
    EnemyAction* e = Spawn("enemy_skeleton", 0);
    SpawnPlayer(-0.45f);  // paused, standing in the weapon's box
    // Enough life that no hit kills the player, so a second one would still show as a loss.
    player->charaHealth()->SetLife(1000, 1000);
    e->SetupEnemy(player, Record("enemy_skeleton"), 1, std::nullopt);
    Frames(30);
    auto* driver = dynamic_cast<EnemyAIAttackWeapon*>(e->enemyAI()->enemyAIAttack());
    driver->m_PreAttackTime = driver->m_InAttackTime = driver->m_PostAttackTime = 0.5f;
    driver->m_AttackCoolTime = 2.0f;
    driver->m_DashMoveInAttack = 0;  // stay put
    // Read after SetupEnemy, so it is the strength the enemy has in this fight.
    const int attack = e->attackPow();
    std::vector<int> hitFrames;
    int life = player->charaHealth()->Life();
    driver->Action(*e, kStep);
    // The attack ends at frame 90; the other 60 frames would show a weapon that stayed live.
    for (int f = 1; f <= 150; ++f) {
        Frame();
        if (player->charaHealth()->Life() != life) {
            EXPECT_EQ(life - player->charaHealth()->Life(), attack);
            hitFrames.push_back(f);
            life = player->charaHealth()->Life();
        }
    }
    // Must stop the test on failure, because the lines below read the first entry.
    ASSERT_EQ(hitFrames.size(), 1u);
    EXPECT_GE(hitFrames[0], 30) << "not in the wind-up";
    // Two frames of leeway for the physics to report the contact.
    EXPECT_LE(hitFrames[0], 32) << "at once when the strike goes live";
}

TEST_F(AttackDriverTest, ADeadOwnersWeaponHurtsNobody) {
    EnemyAction* e = Spawn("enemy_skeleton", 0);
    SpawnPlayer(-3);
    player->charaHealth()->SetLife(1000, 1000);
    Frames(5);
    EnemyWeapon* w = dynamic_cast<EnemyAIAttackWeapon*>(e->enemyAI()->enemyAIAttack())->weapon();
    Collider2D* playerHit = player->charaCollider();
    ASSERT_NE(playerHit, nullptr);
    // Sets the owner but does not start a strike, so the contact that follows must do nothing.
    w->PrepareAction(*e);
    // The contact is delivered by hand, so the player can stand out of reach at -3 and the result
    // depends on the weapon's own conditions.
    w->OnTriggerEnter2D(*playerHit);
    EXPECT_EQ(player->charaHealth()->Life(), 1000) << "not live";
    // The number is the damage of the strike: 1000 - 7 = 993.
    w->ToAttack(7);
    w->OnTriggerEnter2D(*playerHit);
    EXPECT_EQ(player->charaHealth()->Life(), 993);
    // Without this wait the player's no-damage window alone would keep the life at 993, and the
    // two checks below would prove nothing.
    Frames(90);  // past the player's no-damage window
    w->OnTriggerEnter2D(*e->charaCollider());
    EXPECT_EQ(player->charaHealth()->Life(), 993) << "only the player's hit area counts";
    // The strike is not ended and the collider is the one that was hurt before, so the owner's
    // death is what must make the difference.
    e->charaHealth()->SetLife(0, 100);
    w->OnTriggerEnter2D(*playerHit);
    EXPECT_EQ(player->charaHealth()->Life(), 993) << "the owner is dead";
}

}  // namespace
}  // namespace enemy_test
