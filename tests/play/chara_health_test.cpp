// Life, guts, the no-damage window, cures, and the core's attack power and aim points.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/physics_components.h"
#include "play/chara_core.h"
#include "play/chara_health.h"
#include "play/chara_physics.h"

using namespace engine;

namespace {

// Drives CharaHealth and CharaCore on game objects while a virtual clock steps the engine at 60
// frames a second, so windows and buffs are measured in game time. Make builds one character and
// hooks its life-change callback, which appends to heard; the tests then compare return values,
// remaining life and those records. Seconds moves time on between hits. The heard list is shared
// by all characters made in one test and Make does not empty it, so a count taken after some setup
// needs a clear first.
struct Heard {
    CharaHealth::HealthState state;
    int32_t amount;
};

class Health : public ::testing::Test {
protected:
    Health() { Time::SetFixedDeltaTime(1.0f / 60.0f); }
    // heard is declared after engine and so is destroyed before it; resetting here, while both
    // still exist, keeps the callbacks that hold this fixture valid.
    ~Health() override { engine.Reset(); }
    CharaHealth* Make(float window, bool guts = false) {
        GameObject* g = GameObject::Create("Chara");
        core = g->AddComponent<CharaCore>();
        CharaHealth* h = g->AddComponent<CharaHealth>();
        h->TimeNoDamage = window;
        h->IsGuts = guts;
        h->onChangeLife = [this](CharaHealth&, CharaHealth::HealthState s, int32_t a) { heard.push_back({s, a}); };
        return h;
    }
    void Seconds(float s) {
        // Rounds to the nearest whole frame: 1.9 s becomes 114 frames and 0.2 s becomes 12.
        for (int i = 0, n = static_cast<int>(s * 60 + 0.5f); i < n; ++i) engine.Frame();
    }
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
    // Make overwrites this, so it points to the core of the character made last.
    CharaCore* core = nullptr;
    std::vector<Heard> heard;
};

TEST_F(Health, AttackPowerIsClampedAndBuffsWearOffOnGameTime) {
    Make(0);
    core->SetAttackPower(0);
    EXPECT_EQ(core->attackPow(), 1);
    core->SetAttackPower(20000);
    EXPECT_EQ(core->attackPow(), 9999);
    core->SetAttackPower(10);
    core->SetAttackBuff(-50, 0);
    // 10 - 50 is -40, which is raised to the lower limit of 1.
    EXPECT_EQ(core->attackPow(), 1);
    core->SetAttackBuff(50, 0);  // back to no buff; a buff with time 0 stays
    core->SetAttackBuff(5, 2.0f);
    EXPECT_EQ(core->attackPow(), 15);
    // 114 frames here and 12 more below put the two checks on either side of the buff's end at
    // 120.
    Seconds(1.9f);
    EXPECT_EQ(core->attackPow(), 15);
    Seconds(0.2f);
    EXPECT_EQ(core->attackPow(), 10);
    EXPECT_EQ(core->baseAttackPow(), 10);
    // The debuff is passed as a positive number and subtracted: 10 - 3 = 7.
    core->SetAttackDebuff(3, 1.0f);
    EXPECT_EQ(core->attackPow(), 7);
    Seconds(1.1f);
    EXPECT_EQ(core->attackPow(), 10);
}

TEST_F(Health, GutsLeavesOneLifeOnceAndTheNextHitKills) {
    CharaHealth* h = Make(1.2f, true);
    h->SetLife(10, 100);
    // Guts stops the life at 1, so the amount returned and reported is the 9 really lost, not 25.
    EXPECT_EQ(h->HitDamage(25), 9);
    EXPECT_EQ(h->Life(), 1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].amount, 9);
    // Outlasts the 1.2 s window; otherwise the next hit would return 0 for that reason and prove
    // nothing about guts.
    Seconds(1.3f);
    EXPECT_EQ(h->HitDamage(3), 3);
    EXPECT_EQ(h->Life(), 0);
}

TEST_F(Health, WithoutGutsTheFullDamageIsReportedAndTheDeadTakeNoMore) {
    CharaHealth* h = Make(0);
    h->SetLife(10, 100);
    EXPECT_EQ(h->HitDamage(25), 25);
    EXPECT_EQ(h->Life(), 0);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].state, CharaHealth::HealthState::Damage);
    EXPECT_EQ(heard[0].amount, 25);
    // The window is 0 here, so it is the empty life that refuses this hit, and no record is added.
    EXPECT_EQ(h->HitDamage(5), 0);
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(Health, ThePlayersWindowIgnoresHitsForItsLengthAnEnemyHasNone) {
    CharaHealth* player = Make(1.2f);
    EXPECT_EQ(player->HitDamage(10), 10);
    Seconds(0.5f);
    EXPECT_EQ(player->HitDamage(10), 0);
    EXPECT_EQ(player->Life(), 90);
    Seconds(0.8f);  // 1.3 s after the first
    EXPECT_EQ(player->HitDamage(10), 10);
    EXPECT_EQ(player->Life(), 80);
    player->Refresh();  // the state reset closes the window at once
    EXPECT_EQ(player->HitDamage(10), 10);

    CharaHealth* enemy = Make(0);
    EXPECT_EQ(enemy->HitDamage(10), 10);
    EXPECT_EQ(enemy->HitDamage(10), 10);  // same step
    EXPECT_EQ(enemy->Life(), 80);
    EXPECT_FALSE(enemy->IsNoDamage);
}

TEST_F(Health, PositionedHitReportsOnlyWhatCounted) {
    CharaHealth* h = Make(1.2f);
    std::vector<int32_t> at;
    h->onHitDamage = [&](Vector3, int32_t d) { at.push_back(d); };
    EXPECT_EQ(h->HitDamage(7, Vector3{1, 2, 0}), 7);
    // The second hit falls in the window opened by the first: it returns 0 and must not reach
    // onHitDamage.
    EXPECT_EQ(h->HitDamage(7, Vector3{1, 2, 0}), 0);
    EXPECT_EQ(at, (std::vector<int32_t>{7}));
}

TEST_F(Health, CuresRevivalAndSetLife) {
    CharaHealth* h = Make(1.2f);
    h->SetLife(0, 100);
    h->CureLife(30);
    EXPECT_EQ(h->Life(), 0);
    // Neither SetLife nor the refused cure adds a record.
    EXPECT_TRUE(heard.empty());
    // Revival works from zero life, unlike a cure, and opens the no-damage window.
    h->ReviveLife(30);
    EXPECT_EQ(h->Life(), 30);
    EXPECT_TRUE(h->IsNoDamage);
    Seconds(1.3f);
    EXPECT_FALSE(h->IsNoDamage);
    h->SetLife(90, 100);
    heard.clear();
    h->RecoverLife(50);
    EXPECT_EQ(h->Life(), 100);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].state, CharaHealth::HealthState::Cure);
    // Life goes from 90 to the cap of 100, yet the record carries the full 50 and not the 10
    // gained.
    EXPECT_EQ(heard[0].amount, 50);
    EXPECT_TRUE(h->IsFullLife());

    h->SetLife(50, 80);
    h->SetLife(120, 100);  // the maximum takes only a value at least the life
    EXPECT_EQ(h->LifeMax(), 80);
    // 120 is above the offered maximum of 100, so the old maximum of 80 stays and cuts the life to
    // 80.
    EXPECT_EQ(h->Life(), 80);
    h->SetLife(60, 100);
    EXPECT_EQ(h->LifeMax(), 100);
    EXPECT_EQ(h->Life(), 60);
}

TEST_F(Health, AimPointsFollowTheCapsuleAndTheVerticalScale) {
    GameObject* g = GameObject::Create("Chara");
    g->transform()->SetPosition({2, 3, 5});
    g->transform()->SetLocalScale({1, 0.5f, 1});
    auto* c = g->AddComponent<CharaCore>();
    EXPECT_EQ(c->positionMidXY(), (Vector3{2, 3, 0}));  // no CharaPhysics yet: the origin
    g->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    g->AddComponent<CapsuleCollider2D>()->SetSize({0.4f, 1.2f});
    GameObject* g2 = GameObject::Create("Chara2");
    g2->transform()->SetPosition({2, 3, 5});
    g2->transform()->SetLocalScale({1, 0.5f, 1});
    g2->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    g2->AddComponent<CapsuleCollider2D>()->SetSize({0.4f, 1.2f});
    g2->AddComponent<CharaPhysics>();
    auto* c2 = g2->AddComponent<CharaCore>();
    // The height of 1.2 scaled by 0.5 is 0.6, counted up from the origin at y = 3: half of it
    // gives 3.3, all of it 3.6.
    EXPECT_NEAR(c2->positionMidXY().y, 3.3f, 1e-5f);
    EXPECT_NEAR(c2->positionTopXY().y, 3.6f, 1e-5f);
    EXPECT_NEAR(c2->colliderMidY(), 3.3f, 1e-5f);
    EXPECT_EQ(c2->positionXY().z, 0);
    EXPECT_EQ(c2->positionHitXY(), c2->positionXY());  // no hit collider found yet
    // The look-up is made once: the physics added later is not seen by the first core.
    g->AddComponent<CharaPhysics>();
    EXPECT_EQ(c->positionMidXY(), (Vector3{2, 3, 0}));
}

}  // namespace
