// The home screen through the real executable, headless, from a fresh data directory: the
// title's touch reaches the home screen, whose first start of the day grants the login bonus
// once; a weapon is taken off and, in a second start the same day (the home scene alone), put on
// again from the inventory while every tab is opened. Then the save's check time is moved back
// to the previous local day, as a start after midnight finds it, and a third start grants the
// next day's bonus. The save is decoded after each run. Tap points are those listed in
// docs/home_scene.md.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "datastore/db_model.h"
#include "e2e/run_blockrun.h"
#include "models/app_model.h"
#include "models/avatar_model.h"
#include "models/equipment_model.h"
#include "models/user_model.h"

using e2e::RunBlockrun;
using e2e::RunResult;
using e2e::TempDir;

namespace {

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// What the save file holds, read back through the game's own data store.
struct SaveView {
    DBTUser user;
    DBTAvatar avatar;
    std::vector<DBTEquipment> equipments;
    int32_t loginBonusTotal = 0;  // days granted, over every running login bonus
};

void ResetModels() {
    AppModel::ResetInstanceForTests();
    UserModel::ResetInstanceForTests();
    EquipmentModel::ResetInstanceForTests();
    AvatarModel::ResetInstanceForTests();
    DBModel::ResetInstanceForTests();
}

SaveView DecodeSave(const std::string& dataDir) {
    ResetModels();
    AppModel::SetDataDirectory(dataDir);
    SaveView out;
    DBModel::Instance().StepMasterLoadingToEnd();
    EXPECT_TRUE(DBModel::Instance().Load(true));
    out.user = UserModel::Instance().GetUser();
    out.avatar = AvatarModel::Instance().GetAvatar();
    out.equipments = EquipmentModel::Instance().GetEquipments();
    for (const DBTLoginBonus& b : DBModel::Instance().dbTLoginBonusCache().GetAllRecords()) out.loginBonusTotal += b.bonus_count;
    AppModel::SetDataDirectory("");
    ResetModels();
    return out;
}

// Moves the save's day check back by a day, as a start after local midnight would find it
// (the executable has no clock of its own to set).
void MoveCheckBackADay(const std::string& dataDir) {
    ResetModels();
    AppModel::SetDataDirectory(dataDir);
    DBModel::Instance().StepMasterLoadingToEnd();
    ASSERT_TRUE(DBModel::Instance().Load(true));
    UserModel::Instance().ModifyLoginCheck(UserModel::Instance().GetUser().check_ut - 24 * 3600);
    ASSERT_TRUE(DBModel::Instance().Save());
    AppModel::SetDataDirectory("");
    ResetModels();
}

std::string Tap(int x, int y, int frame) { return std::to_string(x) + "," + std::to_string(y) + "@" + std::to_string(frame); }

}  // namespace

TEST(HomeFlow, TitleTouchReachesHomeGrantsTheDayOnceAndAWeaponGoesOffAndOnAgain) {
    TempDir dir;

    // Run 1: boot, touch the title, close the day's login bonus, open the equipment tab and
    // take the first weapon off.
    const RunResult first = RunBlockrun({"--headless", "--data-dir", dir.path(), "--frames", "520",
                                         "--tap", Tap(320, 568, 200),    // the title
                                         "--tap", Tap(590, 128, 340),    // the login bonus's close
                                         "--tap", Tap(212, 1076, 380),   // the equipment tab
                                         "--tap", Tap(62, 163, 420),     // the first weapon slot
                                         "--tap", Tap(225, 1004, 460)});  // the detail popup's Unequip
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(Count(first.output, "home: first start of the day"), 1) << first.output;
    EXPECT_NE(first.output.find("home: tab 2"), std::string::npos);  // the home screen started on the guild
    EXPECT_NE(first.output.find("home: tab 1"), std::string::npos);
    const SaveView save1 = DecodeSave(dir.path());
    EXPECT_GT(save1.user.check_ut, 0);
    EXPECT_GT(save1.loginBonusTotal, 0) << "the first day's bonus was granted";
    EXPECT_EQ(save1.avatar.weapon1_equip_uid, 0);
    int64_t offUid = 0;
    for (const DBTEquipment& e : save1.equipments)
        if (e.slot == 0) offUid = e.equipment_uid;
    ASSERT_GT(offUid, 0) << "no piece was taken off";

    // Run 2, the same day, the home scene alone: nothing is granted; the piece goes on again
    // from the inventory and every tab opens.
    const RunResult second = RunBlockrun({"--headless", "--data-dir", dir.path(), "--scene", "Home", "--frames", "320",
                                          "--tap", Tap(212, 1076, 40),    // the equipment tab
                                          "--tap", Tap(320, 763, 80),     // the first piece of the inventory
                                          "--tap", Tap(320, 1004, 110),   // the detail popup's Equip
                                          "--tap", Tap(118, 1076, 150),   // shop
                                          "--tap", Tap(428, 1076, 190),   // skills
                                          "--tap", Tap(522, 1076, 230),   // settings
                                          "--tap", Tap(310, 1076, 270)}); // guild
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(Count(second.output, "home: first start of the day"), 0) << second.output;
    for (int page : {1, 0, 3, 4, 2})
        EXPECT_NE(second.output.find("home: tab " + std::to_string(page)), std::string::npos) << page << second.output;
    const SaveView save2 = DecodeSave(dir.path());
    EXPECT_EQ(save2.user.check_ut, save1.user.check_ut);
    EXPECT_EQ(save2.user.coin, save1.user.coin);
    EXPECT_EQ(save2.avatar.weapon1_equip_uid, offUid);
    for (const DBTEquipment& e : save2.equipments)
        if (e.equipment_uid == offUid) { EXPECT_EQ(e.slot, 1); }

    // Run 3, after midnight (the check moved back a day): the title's touch reaches home again
    // and the next day's login bonus is granted once; the worn weapon stays on.
    MoveCheckBackADay(dir.path());
    const SaveView moved = DecodeSave(dir.path());
    const RunResult third = RunBlockrun({"--headless", "--data-dir", dir.path(), "--frames", "400",
                                         "--tap", Tap(320, 568, 200),    // the title
                                         "--tap", Tap(590, 128, 340)});  // the login bonus's close
    ASSERT_EQ(third.exitCode, 0) << third.output;
    EXPECT_EQ(Count(third.output, "home: first start of the day"), 1) << third.output;
    const SaveView save3 = DecodeSave(dir.path());
    EXPECT_GT(save3.user.check_ut, moved.user.check_ut);
    EXPECT_GE(save3.user.check_ut, save2.user.check_ut);
    EXPECT_GT(save3.loginBonusTotal, save2.loginBonusTotal) << "the next day's bonus was granted";
    EXPECT_EQ(save2.loginBonusTotal, save1.loginBonusTotal) << "the same day granted nothing";
    EXPECT_EQ(save3.avatar.weapon1_equip_uid, offUid);
}
