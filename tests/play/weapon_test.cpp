// Companion weapons in the arena: cool time and range from their numbers, following, the search
// around the player, hits per combo for dashing weapons, the rod's one shot per attack, and the
// instant-kill and critical rolls from the shared stream.
#include <gtest/gtest.h>

#include <cmath>

#include "combat_arena.h"
#include "engine/core/game_object.h"
#include "models/player_status.h"
#include "play/combat/player_shot.h"
#include "play/combat/weapon.h"

namespace play_test {
namespace {

class WeaponTest : public CombatArena {
protected:
    // A standing player (paused, so it does not run) with a weapon in the front slot.
    Weapon* Mount(const std::string& asset, DBTEquipment::EquipSlot slot = DBTEquipment::EquipSlot::Weapon1) {
        if (!player) {
            SpawnFighter(0, 0);
            UntilGrounded();
            player->IsPause = true;
            body()->SetVelocity({0, 0});
        }
        player->SetWeapon(Weapon::LoadFromAsset(asset), slot);
        return slot == DBTEquipment::EquipSlot::Weapon1 ? player->rightWeapon() : player->leftWeapon();
    }
    int CountShots() { return static_cast<int>(FindObjectsOfType<PlayerShot>().size()); }
};

TEST_F(WeaponTest, CoolTimeAndRangeFromTheNumbers) {
    struct Case {
        float range, speed;
        bool extra;
        float radius, coolTime;
    };
    const Case cases[] = {
        {400, 30, false, 3.0f, 3.0f},
        {400, 30, true, 3.0f, 4.5f},   // the extra copy waits 1.5 times as long
        {600, 0, false, 4.5f, 0.1f},   // speed 0 counts as 1
        {100, 0, true, 0.75f, 0.15f},
        {500, 12.5f, false, 3.75f, 1.25f},
    };
    Weapon* w = Mount("wpn_sword_iron");
    Weapon* copy = player->rightExWeapon();
    for (const Case& c : cases) {
        Weapon* target = c.extra ? copy : w;
        target->SetStatus(c.range, 10, c.speed, 1);
        EXPECT_NEAR(target->AttackRange, c.radius, 1e-4f);
        EXPECT_NEAR(target->CoolTime(), c.coolTime, 1e-5f);
        EXPECT_NEAR(target->waitAction(), c.coolTime, 1e-5f) << "every status restarts the wait";
    }
}

TEST_F(WeaponTest, FollowsAtItsOffsetAndSearchesEveryHalfCoolTime) {
    Weapon* front = Mount("wpn_sword_iron");
    Weapon* back = Mount("wpn_spear_wood", DBTEquipment::EquipSlot::Weapon2);
    front->SetStatus(400, 10, 30, 1);
    Steps(60);
    const Vector3 p = pos();
    EXPECT_NEAR(front->transform()->position().x, p.x + 0.2f, 0.02f) << "0.2 ahead of a right-facing player";
    EXPECT_NEAR(front->transform()->position().y, p.y + 0.3f, 0.02f);
    EXPECT_NEAR(back->transform()->position().x, p.x - 0.2f, 0.02f) << "0.2 behind";
    EXPECT_FALSE(front->IsRight()) << "positive scale while the player faces right";
    EXPECT_FLOAT_EQ(front->transform()->localPosition().z, Weapon::ZOffsetFront);
    EXPECT_FLOAT_EQ(back->transform()->localPosition().z, Weapon::ZOffsetBack);
    EXPECT_EQ(front->transform()->parent(), player->transform()->parent()) << "a sibling of the player";
    // No enemy: after the 3 s cool time a search finds nothing and the next comes 1.5 s later.
    Steps(125);
    EXPECT_FALSE(front->IsAttack());
    EXPECT_GT(front->waitAction(), 1.35f);
    EXPECT_LE(front->waitAction(), 1.5f);
}

TEST_F(WeaponTest, TheSearchIsCentredOnThePlayer) {
    Weapon* w = Mount("wpn_sword_iron");
    w->SetStatus(300, 10, 1, 1);  // radius 2.25
    Enemy e = MakeEnemy(pos().x + 2.0f, 0, 1000, 1);
    w->transform()->SetPosition({pos().x - 3, 5, 0});
    if (Rigidbody2D* rb = w->physRigid2D()) rb->SetVelocity({0, 0});
    Steps(8);
    EXPECT_TRUE(w->IsAttack()) << "within range of the player, far from the weapon";
    EXPECT_EQ(w->targetEnemy(), e.action);
    Enemy dead = MakeEnemy(pos().x - 1.0f, 0, 10, 1);
    dead.health->SetLife(0, 10);
    EXPECT_EQ(w->targetEnemy(), e.action);
}

// A dashing weapon lands at most combo + 1 hits per attack; each entry into an enemy's hit
// area is one hit.
TEST_F(WeaponTest, HitsPerComboForADashingWeapon) {
    struct Case {
        int combo, hitsLanded;
    };
    const Case cases[] = {{0, 1}, {1, 2}, {2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.combo);
        Weapon* w = Mount("wpn_sword_iron");
        player->CriticalRate = 0;
        w->SetStatus(300, 10, 1, c.combo);
        std::vector<Enemy> pack;
        for (int i = 0; i < 4; ++i) pack.push_back(MakeEnemy(pos().x + 1.2f + 0.01f * i, 0, 1000, 1));
        Steps(50);
        int damaged = 0;
        for (Enemy& e : pack) damaged += e.health->Life() < 1000 ? 1 : 0;
        EXPECT_EQ(damaged, c.hitsLanded);
        for (Enemy& e : pack) DestroyImmediate(e.object());
        Steps(60);
    }
}

TEST_F(WeaponTest, ARodFiresOneShotPerAttackAndNoneWithoutCombo) {
    Weapon* rod = Mount("wpn_rod_wood");
    ASSERT_EQ(rod->weaponType(), Weapon::WeaponType::Rod);
    rod->SetStatus(400, 10, 20, 1);  // 2 s cool time: each shot (1.2 s) ends before the next attack
    Enemy e = MakeEnemy(pos().x + 2.5f, 0, 100000, 1);
    int attacks = 0;
    bool was = false;
    int shotsMax = 0;
    for (int i = 0; i < 330; ++i) {
        Step();
        if (rod->IsAttack() && !was) ++attacks;
        was = rod->IsAttack();
        shotsMax = std::max(shotsMax, CountShots());
    }
    EXPECT_GE(attacks, 2);
    EXPECT_LT(e.health->Life(), 100000) << "the shots hit";
    EXPECT_EQ(shotsMax, 1) << "one shot per attack; each ends before the next attack";
    rod->SetStatus(400, 10, 1, 0);
    Steps(100);
    bool attacked = false;
    for (int i = 0; i < 200; ++i) {
        Step();
        attacked = attacked || rod->IsAttack();
        EXPECT_EQ(CountShots(), 0);
    }
    EXPECT_TRUE(attacked) << "it still attacks, without a shot";
}

// One attack per attack length + cool time at most.
TEST_F(WeaponTest, AttackCadence) {
    Weapon* w = Mount("wpn_sword_iron");
    w->SetStatus(400, 1, 10, 1);  // cool time 1 s, attack 0.6 s
    [[maybe_unused]] Enemy e = MakeEnemy(pos().x + 1.0f, 0, 1000000, 1);  // the target in reach
    int attacks = 0;
    bool was = false;
    for (int i = 0; i < 600; ++i) {
        Step();
        if (w->IsAttack() && !was) ++attacks;
        was = w->IsAttack();
    }
    EXPECT_GE(attacks, 5);
    EXPECT_LE(attacks, 7) << "10 s / (0.6 s + 1 s)";
}

// The instant-kill and critical rolls against the shared stream: a boss draws once per hit, any
// other enemy once or twice; a table of seeds and rates checked against the same stream replayed.
TEST_F(WeaponTest, InstantKillAndCriticalUnderASeededStream) {
    struct Case {
        uint32_t seed;
        int death, critical;
        bool boss;
    };
    const Case cases[] = {{1, 20, 10, false}, {7, 0, 50, false}, {42, 100, 30, true}, {99, 30, 30, true},
                          {5, 50, 100, false}};
    SpawnFighter(0, 0);
    Enemy e = MakeEnemy(5, 0, 777, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        e.health->IsBoss = c.boss;
        player->DeathAttackRate = c.death;
        player->CriticalRate = c.critical;
        XORandom::s_Rand().Srand(c.seed);
        XORandom replay(c.seed);
        int deaths = 0;
        for (int i = 0; i < 300; ++i) {
            DamageState state = DamageState::None;
            const int got = player->RollWeaponDamage(15, *e.health, state);
            int want = 15;
            DamageState wantState = DamageState::None;
            if (!c.boss && replay.Range(0, 100) < c.death) {
                want = 777;
                wantState = DamageState::Death;
            } else if (replay.Range(0, 100) < c.critical) {
                want = 22;
                wantState = DamageState::Critical;
            }
            ASSERT_EQ(got, want) << "hit " << i;
            ASSERT_EQ(state, wantState);
            deaths += state == DamageState::Death ? 1 : 0;
        }
        if (c.boss) { EXPECT_EQ(deaths, 0) << "never an instant kill against a boss"; }
        EXPECT_EQ(XORandom::s_Rand().NextUInt(), replay.NextUInt()) << "the same number of draws";
    }
}

// A weapon hit through a real contact applies the rolls, then the life bonuses.
TEST_F(WeaponTest, AWeaponHitIsRolledThenBuffed) {
    Weapon* w = Mount("wpn_sword_iron");
    player->CriticalRate = 100;
    player->LifeFullAttackRate = 20;
    w->SetStatus(300, 15, 1, 0);
    Enemy e = MakeEnemy(pos().x + 1.2f, 0, 1000, 1);
    Steps(50);
    EXPECT_EQ(e.health->Life(), 1000 - 26) << "15 x 1.5 = 22, plus 20 percent = 26";
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0].state, DamageState::Critical);
}

// Weapon pictures point right (+x) in their own frame. The way a picture points in the world is
// its model's world x axis: a following spear (like a sword or a rod) points the way the player
// runs, and an attacking spear points at its target wherever that is.
TEST_F(WeaponTest, ASpearPointsTheWayThePlayerRunsAndThenAtItsTarget) {
    Weapon* spear = Mount("wpn_spear_iron");
    ASSERT_EQ(spear->weaponType(), Weapon::WeaponType::Spear);
    Transform* model = spear->transform()->Find("Model");
    ASSERT_NE(model, nullptr);
    auto pointing = [&] {
        const Vector3 a = model->TransformPoint({0, 0, 0}), b = model->TransformPoint({1, 0, 0});
        const float l = std::hypot(b.x - a.x, b.y - a.y);
        return Vector2{(b.x - a.x) / l, (b.y - a.y) / l};
    };
    spear->SetStatus(100, 10, 30, 1);  // a short reach: nothing to attack yet
    Steps(30);
    ASSERT_TRUE(right());
    EXPECT_GT(pointing().x, 0.99f) << "following a player who faces right";
    struct Target {
        float dx, dy;
    };
    for (const Target t : {Target{1.2f, 0.0f}, Target{-1.2f, 0.0f}, Target{0.9f, 0.8f}, Target{-0.9f, 0.8f}}) {
        SCOPED_TRACE(std::to_string(t.dx) + ", " + std::to_string(t.dy));
        spear->SetStatus(400, 10, 30, 1);
        Enemy e = MakeEnemy(pos().x + t.dx, t.dy, 1000000, 1, false, /*gravity=*/false);
        bool checked = false;
        int attacking = 0;
        for (int i = 0; i < 400 && !checked; ++i) {
            Step();
            attacking = spear->IsAttack() && spear->targetEnemy() == e.action ? attacking + 1 : 0;
            if (attacking < 3) continue;  // turned at the attack's steps after the first
            const Vector3 w = spear->positionXY(), tp = e.action->positionXY();
            const float l = std::hypot(tp.x - w.x, tp.y - w.y);
            if (l < 0.3f) continue;  // too near to tell a direction
            const Vector2 p = pointing();
            EXPECT_GT(p.x * (tp.x - w.x) / l + p.y * (tp.y - w.y) / l, 0.95f) << "points at the target";
            checked = true;
        }
        EXPECT_TRUE(checked) << "the spear attacked the target";
        DestroyImmediate(e.object());
        Steps(90);
    }
}

}  // namespace
}  // namespace play_test
