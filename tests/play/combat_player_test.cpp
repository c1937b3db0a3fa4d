// The player's combat side in the arena: the status numbers, stomps, rolls and touch damage
// through real contacts between the player's body and an enemy's hit area, evasion and the
// entrance's unbeatable time, the damage blink, life bonuses, cures and the stamp waves.
#include <gtest/gtest.h>

#include <algorithm>

#include "combat_arena.h"
#include "engine/core/template.h"
#include "engine/scene_render/skinned_mesh_renderer.h"
#include "models/player_status.h"
#include "play/avatar_material.h"
#include "play/combat/stamp_wave.h"
#include "play/combat/weapon.h"
#include "play/drop_item.h"

namespace play_test {
namespace {

// Sets the player against enemies made in code, mostly through real contacts while the arena is
// stepped, and reads the outcome from life totals and the collected hit records. Every test begins
// with SpawnFighter, since the player and the hit subscription come from it. No input is given:
// the player walks right, lands and rolls by itself, so enemies are placed in its path and the
// tests step until something happens. Loops have a step limit, and where needed an assertion after
// them tells a missing event from a wrong result.
class CombatPlayer : public CombatArena {};

TEST_F(CombatPlayer, StatusBecomesAttackPowerRatesAndSwitches) {
    SpawnFighter(0, 0);
    EXPECT_EQ(player->attackPow(), 100) << "before the first status";
    PlayerStatus s;
    s.attack = 301;
    s.buff_speed_percent = 10;
    s.skill_move_speed_percent = 20;
    s.skill_rolling_extend_percent = 50;
    s.skill_rolling_attack_percent = 50;
    s.skill_stamp_wave = 150;
    s.skill_use_air_jump = true;
    s.skill_use_air_dive = true;
    s.skill_use_guts_life = true;
    s.skill_weapon_death_attack_percent = 7;
    s.buff_evasion_percent = 5;
    player->SetStatus(s);
    // Half of the status attack, rounded down: 301 / 2 gives 150.
    EXPECT_EQ(player->attackPow(), 150);
    EXPECT_EQ(player->CriticalRate, 10);
    EXPECT_EQ(player->DeathAttackRate, 7);
    EXPECT_EQ(player->EvasionRate, 5);
    // The buff and the skill are added before use: 1 + 0.10 + 0.20 = 1.3. Multiplying them would
    // give 1.32.
    EXPECT_FLOAT_EQ(player->MoveSpeedRate, 1.3f);
    // The same 50 percent is an extension here, giving 1 + 0.5, but a plain share of 0.5 for the
    // rolling attack below. The stamp wave's 150 becomes 1.5 units.
    EXPECT_FLOAT_EQ(player->RollingTimeScale, 1.5f);
    EXPECT_FLOAT_EQ(player->RollingAttackRate, 0.5f);
    EXPECT_FLOAT_EQ(player->StampWaveRange, 1.5f);
    EXPECT_EQ(player->MaxAirJumps(), 1);
    EXPECT_TRUE(player->charaHealth()->IsGuts);
    EXPECT_TRUE(player->UseAirDive);
    EXPECT_EQ(player->AirDiveRest, 1) << "a newly gained dive can be used at once";
    player->AirDiveRest = 0;
    player->SetStatus(s);
    EXPECT_EQ(player->AirDiveRest, 0) << "only a newly gained dive refills";
}

TEST_F(CombatPlayer, WeaponExtensionShowsTheCopiesInOrder) {
    struct Case {
        bool front, back;
        int extend;
        bool frontShown, backShown;
    };
    // The number limits how many copies show, front before back. With both weapons, 1 shows the
    // front copy only; with just a back weapon that one copy goes to the back; and 2 cannot show a
    // copy for an empty slot.
    const Case cases[] = {
        {true, true, 1, true, false},
        {true, true, 2, true, true},
        {false, true, 1, false, true},
        {true, false, 2, true, false},
    };
    SpawnFighter(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.front << c.back << c.extend);
        // Passing null empties the slot, so a row does not inherit a weapon from the row before.
        player->SetWeapon(c.front ? Weapon::LoadFromAsset("wpn_sword_iron") : nullptr, DBTEquipment::EquipSlot::Weapon1);
        player->SetWeapon(c.back ? Weapon::LoadFromAsset("wpn_rod_wood") : nullptr, DBTEquipment::EquipSlot::Weapon2);
        EXPECT_EQ(player->CountExtendableWeapon(), (c.front ? 1 : 0) + (c.back ? 1 : 0));
        PlayerStatus s;
        s.skill_weapon_extend = c.extend;
        player->SetStatus(s);
        // An empty slot may have no copy at all, so the pointer is tested before its visibility.
        EXPECT_EQ(player->rightExWeapon() && player->rightExWeapon()->IsVisible(), c.frontShown);
        EXPECT_EQ(player->leftExWeapon() && player->leftExWeapon()->IsVisible(), c.backShown);
        Step();
    }
    player->UnsetWeapon(DBTEquipment::EquipSlot::Weapon2);
    EXPECT_EQ(player->leftWeapon(), nullptr);
    EXPECT_EQ(player->leftExWeapon(), nullptr);
    EXPECT_LE(player->CountExtendableWeapon(), 1);
}

TEST_F(CombatPlayer, WeaponNumbersComeFromTheStatus) {
    SpawnFighter(0, 0);
    player->SetWeapon(Weapon::LoadFromAsset("wpn_sword_iron"), DBTEquipment::EquipSlot::Weapon1);
    Weapon* w = player->rightWeapon();
    EXPECT_FLOAT_EQ(w->AttackSpeed, 30) << "mounted weapons keep the defaults until a status";
    PlayerStatus s;
    s.attack = 20;
    s.weapon1 = {40, 25, 4, 1};
    s.buff_range_percent = 50;
    s.skill_weapon_combo = 1;
    player->SetStatus(s);
    // 4.5 and not 4 x 1.5 = 6: the buff does not simply scale the range in the record.
    EXPECT_NEAR(w->AttackRange, 4.5f, 1e-4f) << "range 4 with a 50 percent buff";
    EXPECT_EQ(w->AttackPow, s.Weapon1Attack() + s.Attack());
    EXPECT_FLOAT_EQ(w->AttackSpeed, static_cast<float>(s.Weapon1Speed()));
    // The skill counts extra blows on top of the first: 1 + 1 = 2.
    EXPECT_EQ(w->AttackCombo, 2);
    EXPECT_FLOAT_EQ(player->rightExWeapon()->AttackSpeed, w->AttackSpeed) << "the copy gets the same numbers";
    s.weapon1.attack = 0;
    // Would visibly change the range if it were applied; the zero attack above keeps the whole
    // range update out.
    s.weapon1.range = 9;
    player->SetStatus(s);
    EXPECT_NEAR(w->AttackRange, 4.5f, 1e-4f) << "a weapon record without attack keeps the numbers";
}

TEST_F(CombatPlayer, LifeBonusesTable) {
    struct Case {
        int life, lifeMax, full, less, lessPercent, damage, expected;
    };
    // For a maximum of 99, 30 percent is 29.7, so 29 is below the limit and 30 above it. In the
    // row with both bonuses, 100 becomes 120 and then 180; adding the percentages would give 170.
    // That row also shows that the limit itself counts as low.
    const Case cases[] = {
        {100, 100, 20, 0, 0, 100, 120},  // full life
        {10, 100, 0, 50, 30, 100, 150},  // low life
        {29, 99, 0, 50, 30, 100, 150},   // 29 is low with a maximum of 99 and 30 percent
        {30, 99, 0, 50, 30, 100, 100},   // 30 is not
        {100, 100, 20, 50, 100, 100, 180},  // both: the low bonus on the full-life result
        {50, 100, 20, 0, 0, 100, 100},
    };
    SpawnFighter(0, 0);
    for (const Case& c : cases) {
        // Life and all three rates are set anew for each row, so the rows do not depend on each
        // other.
        player->charaHealth()->SetLife(c.life, c.lifeMax);
        player->LifeFullAttackRate = c.full;
        player->LifeLessAttackRate = c.less;
        player->LifeLessPercent = c.lessPercent;
        EXPECT_EQ(player->LifeBuffDamage(c.damage), c.expected) << c.life << "/" << c.lifeMax;
    }
}

// An airborne player coming down on an enemy from above: the stomp hits with the attack power
// plus the life bonuses and bounces the player up; the player loses nothing.
TEST_F(CombatPlayer, StompFromAboveHitsAndBounces) {
    // High enough to be airborne on contact, which makes it a stomp and not a walking touch.
    SpawnFighter(0, 1.2f);
    Step();
    Enemy e = MakeEnemy(0.5f, 0, 500, 30);
    player->LifeFullAttackRate = 20;
    for (int i = 0; i < 60 && e.health->Life() == 500; ++i) Step();
    float bounce = 0;
    // The upward speed may show only after the step of the hit, so the peak over the next three
    // steps is taken.
    for (int i = 0; i < 3; ++i) {
        Step();
        bounce = std::max(bounce, vel().y);
    }
    // The attack of 100 plus 20 percent for full life gives 120, and a single hit is counted.
    EXPECT_EQ(e.health->Life(), 500 - 120);
    EXPECT_NEAR(bounce, player->m_VelocityJump, 0.2f) << "the stomp bounce";
    EXPECT_EQ(life(), 100);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.back().damage, 120);
    // A hit dealt to an enemy carries None; a hit the player takes is recorded as PlayerDamage.
    EXPECT_EQ(hits.back().state, DamageState::None);
}

// Walking into an enemy hurts the player by the enemy's attack power, starts the blink, and a
// second touch within the no-damage window does nothing.
TEST_F(CombatPlayer, WalkingIntoAnEnemyHurtsOncePerWindow) {
    SpawnFighter(0, 0);
    // On the ground first, so that the contact is a walking touch and not a stomp from above.
    UntilGrounded();
    // The avatar of the template's body blinks.
    AvatarMaterial* avatar = player->GetComponentInChildren<AvatarMaterial>(true);
    ASSERT_NE(avatar, nullptr);
    Enemy a = MakeEnemy(pos().x + 0.8f, 0, 100, 12);
    // Only 0.8 further on, so the player reaches it while the window from the first touch is still
    // open.
    Enemy b = MakeEnemy(pos().x + 1.6f, 0, 100, 12);
    int touched = -1;
    for (int i = 0; i < 90 && touched < 0; ++i) {
        Step();
        if (life() < 100) touched = steps;
    }
    ASSERT_GE(touched, 0) << "the body contact never fired";
    EXPECT_EQ(life(), 88);
    EXPECT_EQ(Count(DamageState::PlayerDamage), 1);
    EXPECT_EQ(a.health->Life(), 100) << "a walking touch is no stomp";
    Steps(3);
    EXPECT_FLOAT_EQ(avatar->blendOverlay(), 0.5f) << "blinking";
    Steps(40);  // walks through the second enemy inside the window
    EXPECT_EQ(life(), 88) << "the second touch falls in the no-damage window";
    // Together with the steps above this is 83 steps after the touch, about 1.4 s.
    Steps(40);
    EXPECT_FLOAT_EQ(avatar->blendOverlay(), 0.0f) << "the blink ends with the window";
    (void)b;
}

TEST_F(CombatPlayer, EvasionAndUnbeatableTimeShowMisses) {
    SpawnFighter(0, 0);
    UntilGrounded();
    // At 100 percent every draw is a miss, so the result does not depend on the random stream.
    player->EvasionRate = 100;
    Enemy e = MakeEnemy(pos().x + 0.8f, 0, 100, 12);
    Steps(60);
    EXPECT_EQ(life(), 100);
    EXPECT_GE(Count(DamageState::Miss), 1);
    EXPECT_FALSE(player->HitDamage(30, pos()));
    // Cleared so that the refusals below can come only from the unbeatable time.
    player->EvasionRate = 0;
    player->SetEnterGate();
    EXPECT_TRUE(player->IsUnbeatable);
    EXPECT_FALSE(player->HitDamage(30, pos())) << "unbeatable";
    Steps(170);
    EXPECT_FALSE(player->HitDamage(30, pos())) << "still within 3 s";
    // 170 + 20 steps are about 3.2 s, just past the 3 s; 170 alone are about 2.8 s.
    Steps(20);
    EXPECT_FALSE(player->IsUnbeatable);
    EXPECT_TRUE(player->HitDamage(30, pos()));
    EXPECT_EQ(life(), 70);
    (void)e;
}

// The draw for evasion comes from the shared stream and only when the rate is above 0.
TEST_F(CombatPlayer, EvasionDrawsFromTheSharedStreamOnlyWithARate) {
    SpawnFighter(0, 0);
    XORandom::s_Rand().Srand(99);
    // A copy by value stands at the same point of the sequence and then advances on its own.
    XORandom copy = XORandom::s_Rand();
    player->EvasionRate = 0;
    EXPECT_FALSE(player->IsMissDamage());
    // The next numbers agree only if IsMissDamage took nothing from the shared stream.
    EXPECT_EQ(XORandom::s_Rand().NextUInt(), copy.NextUInt()) << "no draw without a rate";
    // The comparison itself drew a number, so the stream is seeded again before copying.
    XORandom::s_Rand().Srand(99);
    copy = XORandom::s_Rand();
    player->EvasionRate = 40;
    int misses = 0, expected = 0;
    for (int i = 0; i < 200; ++i) {
        misses += player->IsMissDamage() ? 1 : 0;
        // Repeats the rule on the copy: one draw from 0 to 99 per call, a miss when below the
        // rate. At 40 percent about 80 of 200 are expected, so the bounds below only catch a
        // result that is far off.
        expected += copy.Range(0, 100) < 40 ? 1 : 0;
    }
    EXPECT_EQ(misses, expected);
    EXPECT_GT(misses, 40);
    EXPECT_LT(misses, 120);
}

// A hard landing rolls the player on; rolling through an enemy hits it with the rolling attack
// and costs no life, and no shot or weapon hits a rolling player on the ground.
TEST_F(CombatPlayer, RollingThroughAnEnemy) {
    // Dropped from higher than in the stomp test, so that the landing is hard enough to roll.
    SpawnFighter(0, 2.0f);
    player->RollingAttackRate = 0.5f;
    Enemy e = MakeEnemy(1.6f, 0, 300, 40);
    bool rolled = false;
    for (int i = 0; i < 120; ++i) {
        Step();
        if (grounded() && player->moveAction() == PlayerAction::MoveAction::Rolling) {
            // Shows that the check inside this branch ran at least once; without it the test could
            // pass with no roll.
            rolled = true;
            EXPECT_FALSE(player->HitDamage(50, pos())) << "a roll on the ground passes under attacks";
        }
    }
    ASSERT_TRUE(rolled) << "the landing did not roll";
    // 300 - 50 also shows that one pass hits only once.
    EXPECT_EQ(e.health->Life(), 250) << "rolling attack 50 percent of 100";
    EXPECT_EQ(life(), 100);
}

TEST_F(CombatPlayer, CuresAndLifeCurePickUps) {
    SpawnFighter(0, 0);
    Step();
    player->charaHealth()->SetLife(50, 200);
    int healthChanges = 0;
    auto sub = player->onChangeHealth().Subscribe([&](PlayerAction* const&) { ++healthChanges; });
    DropItem* item = GameObject::Create("Cure")->AddComponent<DropItem>();
    item->itemType = DropItem::ItemType::LifeCure;
    item->itemValue = 30;
    int got = 0;
    auto sub2 = player->onGetDropItem().Subscribe([&](DropItem* const&) { ++got; });
    player->OnGetDropItem(*item);
    // The item's value is a percentage of the maximum: 30 percent of 200 is 60, and 50 + 60 = 110.
    EXPECT_EQ(player->charaHealth()->Life(), 110);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.back().cure, 60);
    EXPECT_EQ(got, 1);
    EXPECT_EQ(healthChanges, 1);
    player->charaHealth()->SetLife(0, 200);
    player->OnGetDropItem(*item);
    EXPECT_EQ(player->charaHealth()->Life(), 0) << "the dead are not cured";
    EXPECT_EQ(hits.back().cure, 60) << "the number still shows";
    player->CureLife(0);
    // The two records are from the two pick-ups, the one at zero life included.
    EXPECT_EQ(hits.size(), 2u) << "a cure of 0 percent shows nothing";
    player->charaHealth()->SetLife(100, 200);
    player->CureStageClearRate = 10;
    player->CureSkillInStageClear();
    // 10 percent of the maximum of 200 adds 20.
    EXPECT_EQ(player->charaHealth()->Life(), 120);
}

TEST_F(CombatPlayer, StampWavesTravelTheirRangeAndHitWithThePlainAttack) {
    SpawnFighter(0, 0.6f);
    // Called before the waves are fetched and before the landing that starts them.
    player->UseCombatLink();
    player->StampWaveRange = 1.5f;
    player->LifeFullAttackRate = 20;  // waves skip the life bonuses
    StampWave* wl = player->waveL();
    StampWave* wr = player->waveR();
    ASSERT_TRUE(wl && wr);
    EXPECT_FALSE(wl->IsVisible());
    EXPECT_TRUE(wr->IsMoveRight());
    EXPECT_FALSE(wl->IsMoveRight());
    int started = -1;
    float x0 = 0;
    for (int i = 0; i < 120 && started < 0; ++i) {
        Step();
        if (wl->IsVisible()) {
            started = steps;
            // The waves measure their range from where the player stands when they start, so
            // enemies and targets are placed from this x.
            x0 = pos().x;
        }
    }
    ASSERT_GE(started, 0) << "the landing started no wave";
    Enemy left = MakeEnemy(x0 - 0.9f, 0, 500, 1);
    Enemy right = MakeEnemy(x0 + 0.9f, 0, 500, 1);
    // Its hit area reaches to 2.05 from the start, beyond the 1.5 the wave travels.
    Enemy far = MakeEnemy(x0 - 2.2f, 0, 500, 1);
    EXPECT_NEAR(wl->targetX(), x0 - 1.5f, 0.05f);
    EXPECT_NEAR(wr->targetX(), x0 + 1.5f, 0.05f);
    // As children of the player they would be dragged along while it walks on.
    EXPECT_EQ(wl->transform()->parent(), player->transform()->parent()) << "waves keep their own course";
    Steps(9);
    EXPECT_FALSE(wl->IsVisible()) << "1.5 units in about 0.1 s";
    EXPECT_FALSE(wr->IsVisible());
    EXPECT_NEAR(wl->transform()->position().x, x0 - 1.5f, 0.3f);
    // 500 - 100; with the 20 percent for full life it would be 380.
    EXPECT_EQ(left.health->Life(), 400) << "the plain attack power";
    EXPECT_EQ(right.health->Life(), 400);
    EXPECT_EQ(far.health->Life(), 500) << "out of the wave's range";
}

}  // namespace
}  // namespace play_test
