/*
 * Runs a first start and a suspended run through several models at once, on the tables of
 * ModelFixture. One test lets StartupDB fill an empty user database and checks that the user,
 * equipment and avatar rows fit together. The other stores a snapshot of a run, replaces the
 * AppModel instance and resumes from what was stored. SkillModel is reset around each test, so
 * skills added in one do not reach the next.
 */
#include <gtest/gtest.h>

#include "models/avatar_model.h"
#include "models/equipment_model.h"
#include "models/skill_model.h"
#include "models/user_model.h"
#include "user_tables_fixture.h"

namespace {

class AppModelStartupTest : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        SkillModel::ResetInstanceForTests();
    }
    void TearDown() override {
        SkillModel::ResetInstanceForTests();
        ModelFixture::TearDown();
    }
};

TEST_F(AppModelStartupTest, FirstRunUserWearsTheStartingPieces) {
    ImportEquipmentWorld();
    AppModel::Instance().StartupDB();
    ASSERT_EQ(db().dbTUserCache().RecordCount(), 1);
    const DBTUser u = UserModel::Instance().GetUser();
    EXPECT_EQ(u.user_id, 1);
    EXPECT_EQ(u.stamina_now, 10);
    EXPECT_EQ(u.stamina_max, 10);
    ASSERT_TRUE(u.nickname);
    // Six letters of "player" and ten more characters.
    EXPECT_EQ(u.nickname->size(), 16u);
    EXPECT_EQ(u.nickname->rfind("player", 0), 0u);
    EXPECT_EQ(u.local_token->size(), 32u);

    ASSERT_EQ(db().dbTEquipmentCache().RecordCount(), 3);
    const DBTAvatar a = AvatarModel::Instance().GetAvatar();
    // Uids count up from 1 in an empty table, so they show the order in which the pieces were
    // added.
    EXPECT_EQ(a.weapon1_equip_uid, 1);
    EXPECT_EQ(a.body_equip_uid, 2);
    EXPECT_EQ(a.ex1_equip_uid, 3);
    EXPECT_EQ(EquipmentModel::Instance().GetEquipment(3)->slot, static_cast<int32_t>(DBTEquipment::EquipSlot::Accessory1));
}

TEST_F(AppModelStartupTest, SnapshotOfARunIsStoredAndResumable) {
    auto& app = AppModel::Instance();
    app.StartArea(2, AppDef::AdBuff::CoinUp, AppDef::RunMode::Shuffle);
    // StartArea begins at stage 1, so two steps make the 3 expected in the snapshot.
    app.SetNextStage();
    app.SetNextStage();
    app.DoneContinue();
    PlayerStatus status;
    status.lv = 4;
    status.exp = 7;
    status.life = 88;
    auto& skills = SkillModel::Instance();
    skills.AddSkill(5, status);
    skills.AddSkill(9, status);

    ASSERT_TRUE(app.SetQuitData(status, skills, 123.5));
    EXPECT_TRUE(app.IsExistSuspendGame());

    // The new instance has to get the run from the stored record, not from memory.
    AppModel::ResetInstanceForTests();
    auto& again = AppModel::Instance();
    ASSERT_TRUE(again.LoadQuitData());
    const QuitSaveData q = again.quitSaveData();
    EXPECT_EQ(q.areaId, 2);
    EXPECT_EQ(q.stageNo, 3);
    EXPECT_EQ(q.mode, 1);
    EXPECT_EQ(q.buff, 1);
    EXPECT_EQ(q.countContinue, 1);
    EXPECT_DOUBLE_EQ(q.timeInArea, 123.5);
    EXPECT_EQ(q.lv, 4);
    EXPECT_EQ(q.exp, 7);
    EXPECT_EQ(q.life, 88);
    EXPECT_EQ(q.skills, (std::vector<int32_t>{5, 9}));
    EXPECT_TRUE(again.IsExistSuspendGame());
    ASSERT_TRUE(again.ResumeArea());
    EXPECT_EQ(again.PlayStageNo(), 3);
}

}  // namespace
