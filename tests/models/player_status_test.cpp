/*
 * Checks the arithmetic that turns base values, equipment, skills and buffs into a player's
 * effective status. Percent terms are computed in integers and truncated one by one, so adding
 * them up first would give other results. The advertisement buff is not part of PlayerStatus but
 * is read from AppModel at each call, which is why SetBuff changes the results of an existing
 * object.
 */
#include <gtest/gtest.h>

#include "models/player_status.h"
#include "user_tables_fixture.h"

namespace {

using PlayerStatusTest = ModelFixture;

void SetBuff(AppDef::AdBuff buff) { AppModel::Instance().adBuff(buff); }

TEST_F(PlayerStatusTest, LifeMaxTruncatesEachPercentTermAndAppliesTheLifeBuff) {
    PlayerStatus s = PlayerStatus::Initialize();
    s.life_max = 100;
    s.life_equip = 30;
    s.buff_life = 10;
    s.buff_life_percent = 15;
    EXPECT_EQ(s.LifeMax(), 159);  // 130 + 10 + 19 (19.5 truncated)
    s.skill_life_percent = 15;
    // 130 + 10 + 19 + 19 = 178; a joint 30 percent would add 39 and give 179.
    EXPECT_EQ(s.LifeMax(), 178);  // each term truncated on its own
    s.skill_life_percent = 0;
    SetBuff(AppDef::AdBuff::LifeUp);
    // The buff works on the finished sum: a fifth of 159 is 31.8, truncated to 31.
    EXPECT_EQ(s.LifeMax(), 190);
    SetBuff(AppDef::AdBuff::AttackUp);
    EXPECT_EQ(s.LifeMax(), 159);
}

TEST_F(PlayerStatusTest, AttacksUseTheirOwnBaseAndTheAttackBuff) {
    PlayerStatus s;
    s.weapon1.attack = 7;
    s.buff_attack = 3;
    s.buff_attack_percent = 50;
    s.skill_weapon_attack_percent = 10;
    // 7 + 3 + 3 (3.5 truncated) + 0 (0.7 truncated).
    EXPECT_EQ(s.Weapon1Attack(), 13);
    EXPECT_EQ(s.Weapon2Attack(), 3);  // an empty slot still gets the flat bonus
    s.attack = 25;
    s.skill_player_attack_percent = 10;
    // 25 + 2 (2.5 truncated); the flat 3 and the 50 percent above count for weapons only.
    EXPECT_EQ(s.Attack(), 27);
    EXPECT_EQ(s.AttackBase(), 25);
    SetBuff(AppDef::AdBuff::AttackUp);
    EXPECT_EQ(s.Weapon1Attack(), 15);
    EXPECT_EQ(s.Attack(), 32);
    SetBuff(AppDef::AdBuff::LifeUp);
    EXPECT_EQ(s.Weapon1Attack(), 13);
}

TEST_F(PlayerStatusTest, WeaponSpeedRangeComboAndRates) {
    PlayerStatus s;
    s.weapon1 = WeaponStatus{0, 3, 2, 2};
    s.skill_weapon_speed_percent = 90;
    // Speed has a floor of 1, which also catches the unset speed of 0 below.
    EXPECT_EQ(s.Weapon1Speed(), 1);
    s.weapon1.speed = 0;
    EXPECT_EQ(s.Weapon1Speed(), 1);
    s.weapon2.speed = 20;
    s.skill_weapon_speed_percent = 25;
    // The skill lowers the value: 20 less 25 percent is 15.
    EXPECT_EQ(s.Weapon2Speed(), 15);
    s.buff_range_percent = 25;
    // Scaled by 100 to keep the fraction: a range of 2 plus 25 percent is 2.5.
    EXPECT_EQ(s.Weapon1ScaledRange(), 250);
    s.skill_weapon_combo = 1;
    EXPECT_EQ(s.Weapon1Combo(), 3);
    EXPECT_EQ(s.CriticalRate(), 10);
    EXPECT_EQ(s.RollingTimeScale(), 100);
    s.buff_speed_percent = 10;
    s.skill_move_speed_percent = 5;
    EXPECT_EQ(s.MoveSpeedRate(), 115);
}

TEST_F(PlayerStatusTest, SetStatusStartsFullThenKeepsTheLifeShare) {
    PlayerStatus s = PlayerStatus::Initialize();
    // Clears the equipment share so that the maximum equals the level row's life.
    s.life_equip = 0;
    DBMPlayerLv lv1{1, 10, 100, 5};
    s.SetStatus(lv1);
    EXPECT_EQ(s.lv, 1);
    EXPECT_EQ(s.life, 100);
    EXPECT_EQ(s.next_exp, 10);
    EXPECT_EQ(s.attack, 5);

    s.life = 50;
    s.exp = 25;  // above next_exp: not carried over
    DBMPlayerLv lv2{2, 20, 150, 7};
    PlayerStatus copy = s.SetStatus(lv2);
    // Half of 100 becomes half of 150.
    EXPECT_EQ(s.life, 75);
    EXPECT_EQ(s.exp, 0);
    EXPECT_EQ(s.next_exp, 20);
    EXPECT_EQ(copy.life, 75);
    EXPECT_EQ(copy.lv, 2);
}

TEST(PlayerStatusRules, LevelUpPercentAndLifeShare) {
    PlayerStatus s;
    // Comparing exp with next_exp alone would pass at 0 and 0, so a next_exp of 0 must be ruled
    // out first.
    EXPECT_FALSE(s.IsLevelUp());  // exp 0, next_exp 0
    s.exp = 5;
    EXPECT_FALSE(s.IsLevelUp());  // no next level to reach
    s.next_exp = 5;
    EXPECT_TRUE(s.IsLevelUp());
    s.next_exp = 6;
    EXPECT_FALSE(s.IsLevelUp());

    EXPECT_EQ(PlayerStatus::CalcPercent(130, 15), 19);
    EXPECT_EQ(PlayerStatus::CalcPercent(-130, 15), -19);  // toward zero
    EXPECT_EQ(PlayerStatus::CalcPercent(7, 0), 0);
    // Dividing first in integers would lose the share: 1 / 3 is 0, while 1 * 3 / 3 is 1.
    EXPECT_EQ(PlayerStatus::RecalcLife(1, 3, 3), 1);
    EXPECT_EQ(PlayerStatus::RecalcLife(50, 100, 150), 75);
    // An old maximum of 0 cannot be divided by, so life becomes the new maximum.
    EXPECT_EQ(PlayerStatus::RecalcLife(10, 0, 80), 80);  // no share to keep
}

}  // namespace
