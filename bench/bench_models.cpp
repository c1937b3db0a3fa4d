// The game models' hot paths: the player status a run starts with (fully
// equipped avatar, enchantments and skills taken) and granting a stage's loot.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "datastore/db_model.h"
#include "models/app_model.h"
#include "models/avatar_model.h"
#include "models/equipment_model.h"
#include "models/inventory_model.h"
#include "models/item_model.h"
#include "models/skill_model.h"
#include "models/user_model.h"
#include "shell/xo_random.h"

namespace {

// Builds the master tables in DBModel as JSON text, then times two model paths over them. Each
// benchmark seeds the random source with 7 and imports the masters first, since the equipment,
// skills and items used later refer to them by id. The status benchmark then equips the avatar and
// computes the status over and over, while the loot benchmark sets up a user and grants a fixed
// list of rewards into emptied tables. All state lives in the model singletons and database
// caches, so each benchmark drops the owned rows it depends on instead of relying on a fresh
// process.
void ImportWorld() {
    auto& d = DBModel::Instance();
    std::string equipment = "[";
    // Six types, ten masters each, ids type*1000 + n.
    for (int type = 1; type <= 6; ++type) {
        for (int n = 1; n <= 10; ++n) {
            // A length above 1 means that something already follows the opening bracket, so a
            // comma goes before each row but the first.
            if (equipment.size() > 1) equipment += ",";
            equipment += "{\"equipment_id\":" + std::to_string(type * 1000 + n) + ",\"equip_type\":" + std::to_string(type) +
                         ",\"base_rarity\":5,\"asset_name\":\"a\",\"range\":3,\"attack_min\":5,\"attack_max\":80,"
                         "\"speed_min\":40,\"speed_max\":20,\"combo_min\":1,\"combo_max\":3,\"defense_min\":4,"
                         "\"defense_max\":60,\"enchant_kind\":" + std::to_string(1 + type % 3) + ",\"material_id\":1,\"sell_coin\":10}";
        }
    }
    equipment += "]";
    d.dbMEquipmentCache().ImportText(equipment);
    std::string enchants = "[";
    const int types[] = {11, 12, 13, 21, 22, 23, 31};
    for (int i = 1; i <= 30; ++i) {
        if (enchants.size() > 1) enchants += ",";
        // The three remainders vary independently: enchant 7 gets kind 2, type 11 and value 3.
        enchants += "{\"enchant_id\":" + std::to_string(i) + ",\"enchant_kind\":" + std::to_string(1 + i % 3) +
                    ",\"enchant_type\":" + std::to_string(types[i % 7]) + ",\"value1\":" + std::to_string(1 + i % 5) + "}";
    }
    enchants += "]";
    d.dbMEnchantCache().ImportText(enchants);
    std::string levels = "[";
    for (int lv = 1; lv <= 10; ++lv) {
        if (levels.size() > 1) levels += ",";
        // Level 1 gives next_exp 10, life 120 and attack 6; level 10 gives 100, 300 and 15.
        levels += "{\"lv\":" + std::to_string(lv) + ",\"next_exp\":" + std::to_string(lv * 10) +
                  ",\"life\":" + std::to_string(100 + lv * 20) + ",\"attack\":" + std::to_string(5 + lv) + "}";
    }
    levels += "]";
    d.dbMPlayerLvCache().ImportText(levels);
    d.dbMSkillCache().ImportText(R"([
      {"skill_id": 1, "skill_kind": 101, "value1": 10}, {"skill_id": 2, "skill_kind": 103, "value1": 1},
      {"skill_id": 3, "skill_kind": 104, "value1": 10}, {"skill_id": 4, "skill_kind": 202, "value1": 5},
      {"skill_id": 5, "skill_kind": 302, "value1": 10}, {"skill_id": 6, "skill_kind": 105, "value1": 5}
    ])");
    std::string items = "[";
    for (int i = 1; i <= 40; ++i) {
        if (items.size() > 1) items += ",";
        items += "{\"item_id\":" + std::to_string(i) + ",\"item_kind\":" + std::to_string(i % 2 ? 1 : 4) + "}";
    }
    items += "]";
    d.dbMItemCache().ImportText(items);
}

// 200 owned pieces; one in each of the six slots.
void EquipAvatar() {
    auto& d = DBModel::Instance();
    d.dbTEquipmentCache().Drop();
    d.dbTAvatarCache().Drop();
    auto& equip = EquipmentModel::Instance();
    // Type and master number both follow i, so the ids repeat every 30 pieces: i = 0 gives 1001, i
    // = 6 gives 1007 and i = 199 gives 2010. The 200 pieces therefore cover 30 of the 60 masters.
    for (int i = 0; i < 200; ++i) equip.AddEquip((1 + i % 6) * 1000 + 1 + i % 10, -1);
    AvatarModel::Instance().Initialization();
    auto& avatar = AvatarModel::Instance();
    using Slot = DBTEquipment::EquipSlot;
    // The numbers match pieces counted from 1 in the order added. Types repeat every six, so 1 and
    // 7 are both of type 1 and fill the two weapon slots.
    avatar.SetEquipment(Slot::Weapon1, 1);
    avatar.SetEquipment(Slot::Weapon2, 7);
    avatar.SetEquipment(Slot::Head, 2);
    avatar.SetEquipment(Slot::Body, 3);
    avatar.SetEquipment(Slot::Accessory1, 4);
    avatar.SetEquipment(Slot::Accessory2, 6);
}

void BM_RunPlayerStatus(benchmark::State& state) {
    XORandom::s_Rand().Srand(7u);
    ImportWorld();
    EquipAvatar();
    auto& avatar = AvatarModel::Instance();
    auto& skills = SkillModel::Instance();
    for (auto _ : state) {
        // Cleared on every pass, so that the six skills are taken afresh and do not pile up from
        // one iteration to the next.
        skills.ClearSkill();
        PlayerStatus status = avatar.GetPlayerStatus(1);
        for (int id = 1; id <= 6; ++id) skills.AddSkill(id, status);
        benchmark::DoNotOptimize(status.LifeMax());
        benchmark::DoNotOptimize(status.Weapon1Attack());
    }
}
BENCHMARK(BM_RunPlayerStatus);

void BM_GrantStageLoot(benchmark::State& state) {
    XORandom::s_Rand().Srand(7u);
    ImportWorld();
    auto& d = DBModel::Instance();
    d.dbTUserCache().Drop();
    UserModel::Instance().Initialization("", "bench", "");
    std::vector<RewardInfo> loot;
    for (int i = 0; i < 50; ++i) {
        RewardInfo r;
        switch (i % 5) {
            // Of the 50 rewards 20 are items, and their ids wrap at 40: i = 0 and i = 40 both give
            // item 1, with counts 1 and 2.
            case 0: case 1: r.item_id = 1 + i % 40; r.item_count = 1 + i % 3; break;
            case 2: r.coin = 10 + i; break;
            case 3: r.vmoney = 1; break;
            default: r.equip_id = (1 + i % 6) * 1000 + 1; r.equip_rarity = -1; break;
        }
        loot.push_back(r);
    }
    auto& inv = InventoryModel::Instance();
    for (auto _ : state) {
        // Emptying the tables is kept out of the timing. Without it the owned rows would carry
        // over, and later iterations would grant into fuller tables than the first.
        state.PauseTiming();
        d.dbTEquipmentCache().Drop();
        d.dbTItemCache().Drop();
        state.ResumeTiming();
        for (const auto& r : loot) inv.ObtainReward(r, {}, 2);
    }
}
BENCHMARK(BM_GrantStageLoot)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
