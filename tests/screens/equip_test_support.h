/*
 * Isolates the singleton models, the clock and the save folder around a test, so that state from
 * one test does not leak into the next. SetUp resets the models, fixes the time, points the data
 * platform at a new folder, runs the base set-up, then fills the master caches and the user before
 * the avatar is initialised. TearDown undoes this in roughly the opposite order. The static
 * helpers write through the models and caches, and the derived fixture adds popup pointers that a
 * test must fill by calling its loader.
 */
#pragma once
// Shared set-up of the equipment popup and handler tests: the out-game fixture plus the master
// tables of enhancement, crafting and quests, a user with coins and gems, an avatar to wear
// pieces, a fixed clock, and a data folder of its own so that saves can be read back; and the
// six equipment popups loaded from their layouts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "datastore/data_platform.h"
#include "models/ad_model.h"
#include "models/avatar_model.h"
#include "models/craft_model.h"
#include "models/quest_model.h"
#include "models/user_model.h"
#include "outgame_test_support.h"
#include "screens/popups/equipment/equip_craft_list_popup.h"
#include "screens/popups/equipment/equip_craft_material_popup.h"
#include "screens/popups/equipment/equip_craft_popup.h"
#include "screens/popups/equipment/equip_detail_popup.h"
#include "screens/popups/equipment/equip_merge_popup.h"
#include "screens/popups/equipment/equip_purge_popup.h"
#include "shell/time_util.h"

namespace equiptest {

inline const std::string kKey = "K3yOfTheEquipPopupTests012345678";

// The local static of an inline function is one object shared by the translation units that
// include this header, in seconds.
inline int64_t& NowSlot() {
    static int64_t now = 1767000000;
    return now;
}
inline void SetNow(int64_t ut) {
    NowSlot() = ut;
    // The clock reads the slot when called, so a later write to NowSlot() moves the time without a
    // new clock. Seconds become milliseconds here: 1767000000 gives 1767000000000.
    TimeUtil::SetClock([] { return NowSlot() * 1000; });
}

inline void ResetMoreModels() {
    UserModel::ResetInstanceForTests();
    CraftModel::ResetInstanceForTests();
    QuestModel::ResetInstanceForTests();
    AvatarModel::ResetInstanceForTests();
    AdModel::ResetInstanceForTests();
}

class EquipFixture : public outgame::OutgameFixture {
public:
    std::filesystem::path dataDir;

    void SetUp() override {
        ResetMoreModels();
        SetNow(1767000000);
        std::string tmpl = (std::filesystem::temp_directory_path() / "equip-popups-XXXXXX").string();
        // mkdtemp overwrites the six trailing X characters in place, hence the writable buffer;
        // afterwards tmpl holds the real folder name.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dataDir = tmpl;
        // Folder and key are set before the base set-up, so whatever it opens already uses them.
        AppModel::SetDataDirectory(dataDir.string());
        AppModel::SetKeyOverrides(kKey, std::nullopt);
        OutgameFixture::SetUp();
        auto source = outgame::MasterSource;
        DBModel& d = DBModel::Instance();
        d.dbMEquipCostCache().ImportText(source("dbm_equip_cost"));
        d.dbMEnchantCache().ImportText(source("dbm_enchant"));
        d.dbMMaterialCache().ImportText(source("dbm_material"));
        d.dbMCraftCache().ImportText(source("dbm_craft"));
        d.dbMCraftMaterialCache().ImportText(source("dbm_craft_material"));
        d.dbMQuestCache().ImportText(source("dbm_quest"));
        DBTUser user;
        user.user_id = 1;
        user.coin = 5000;
        user.free_gem = 100;
        d.dbTUserCache().Upsert(user);
        // Comes last, once the master tables and the user row are in the caches.
        AvatarModel::Instance().Initialization();
    }
    void TearDown() override {
        OutgameFixture::TearDown();
        ResetMoreModels();
        AppModel::SetKeyOverrides(std::nullopt, std::nullopt);
        DataPlatform::Reset();
        TimeUtil::SetClock({});
        // The error_code overload reports a failed delete through ec instead of throwing out of
        // the tear-down.
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    static DBTEquipment Add(int32_t id, int32_t rarity, int32_t lv = 1) {
        DBTEquipment e = EquipmentModel::Instance().AddEquip(id, rarity);
        // AddEquip picks the starting level; a row is written again only when another level is
        // asked for, and the returned copy carries that level.
        if (lv != e.lv) {
            e.lv = lv;
            DBModel::Instance().dbTEquipmentCache().Upsert(e);
        }
        return e;
    }
    static DBTEquipment Wear(const DBTEquipment& e, DBTEquipment::EquipSlot slot) {
        AvatarModel::Instance().SetEquipment(slot, e.equipment_uid);
        // Reads the record again after the avatar has changed, because the caller's copy e is
        // const and is not updated. The piece must exist in the model, since the result is
        // dereferenced.
        return *EquipmentModel::Instance().GetEquipment(e.equipment_uid);
    }
    static void SetItem(int32_t itemId, int32_t count) {
        DBModel::Instance().dbTItemCache().Upsert(DBTItem(itemId, count));
    }
    static int64_t Coins() { return UserModel::Instance().GetUser().coin; }
    static int64_t Gems() { return UserModel::Instance().GetUser().free_gem; }
    static int32_t ItemCount(int32_t itemId) {
        const auto row = ItemModel::Instance().GetItem(itemId);
        // An item without a row counts as zero, so tests need not tell "never owned" from "used
        // up".
        return row ? row->count : 0;
    }
};

// The recipe that makes `equipmentId`.
inline CraftInfo CraftOf(int32_t equipmentId) {
    for (const CraftInfo& info : CraftModel::Instance().GetEquipCrafts())
        if (info.m_equip.equipment_id == equipmentId) return info;
    // A missing recipe throws, which fails the test at once instead of handing back an empty
    // CraftInfo.
    throw std::runtime_error("no recipe for " + std::to_string(equipmentId));
}

// The fixture with the six equipment popups, each loaded from its layout by LoadEquipPopups
// (a popup whose layout is missing stays null).
class EquipPopupsFixture : public EquipFixture {
public:
    EquipDetailPopup* detail = nullptr;
    EquipPurgePopup* purge = nullptr;
    EquipMergePopup* merge = nullptr;
    EquipCraftListPopup* list = nullptr;
    EquipCraftPopup* craft = nullptr;
    EquipCraftMaterialPopup* selector = nullptr;

    void LoadEquipPopups() {
        detail = Load<EquipDetailPopup>("Layouts/Popups/EquipDetailPopup");
        purge = Load<EquipPurgePopup>("Layouts/Popups/EquipPurgePopup");
        merge = Load<EquipMergePopup>("Layouts/Popups/EquipMergePopup");
        list = Load<EquipCraftListPopup>("Layouts/Popups/EquipCraftListPopup");
        craft = Load<EquipCraftPopup>("Layouts/Popups/EquipCraftPopup");
        selector = Load<EquipCraftMaterialPopup>("Layouts/Popups/EquipCraftMaterialPopup");
    }
};

}  // namespace equiptest
