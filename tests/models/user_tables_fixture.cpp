/*
 * Clears the game model singletons between tests and fills the master tables for tests about
 * equipment. The import writes into the current data store, so it has to run after the fixture's
 * SetUp, which replaces that store. The tables refer to one another by id: equipment names an
 * enchantment kind or a fixed enchantment and a material set, and the set names items.
 */
#include "user_tables_fixture.h"

#include "models/avatar_model.h"
#include "models/equipment_model.h"
#include "models/inventory_model.h"
#include "models/stamina_model.h"
#include "models/user_model.h"

// Runs both before and after a test, so no model carries state across. A new singleton in this
// folder needs a line here too.
void ResetGameModels() {
    AppModel::ResetInstanceForTests();
    ConfigModel::ResetInstanceForTests();
    ItemModel::ResetInstanceForTests();
    UserModel::ResetInstanceForTests();
    StaminaModel::ResetInstanceForTests();
    EquipmentModel::ResetInstanceForTests();
    AvatarModel::ResetInstanceForTests();
    InventoryModel::ResetInstanceForTests();
}

void ModelFixture::ImportEquipmentWorld() {
    auto& d = DBModel::Instance();
    // Each minimum equals its maximum, so a roll between them has one outcome and tests can expect
    // exact numbers.
    d.dbMEquipmentCache().ImportText(R"([
      {"equipment_id": 1301, "equip_type": 1, "base_rarity": 1, "asset_name": "sword01", "range": 2,
       "attack_min": 10, "attack_max": 10, "speed_min": 30, "speed_max": 30, "combo_min": 1, "combo_max": 1,
       "enchant_kind": 1, "material_id": 100, "sell_coin": 50},
      {"equipment_id": 1302, "equip_type": 1, "base_rarity": 2, "asset_name": "bow01", "range": 5,
       "attack_min": 6, "attack_max": 6, "speed_min": 20, "speed_max": 20, "combo_min": 2, "combo_max": 2,
       "enchant_kind": 0, "enchant_id": 7, "material_id": 100, "sell_coin": 40},
      {"equipment_id": 3001, "equip_type": 3, "base_rarity": 3, "asset_name": "body01",
       "defense_min": 20, "defense_max": 20, "enchant_kind": 2, "material_id": 100, "sell_coin": 30},
      {"equipment_id": 5001, "equip_type": 5, "base_rarity": 0, "asset_name": "muffler01",
       "defense_min": 5, "defense_max": 5, "enchant_kind": 2, "material_id": 100, "sell_coin": 10},
      {"equipment_id": 4001, "equip_type": 4, "base_rarity": 0, "asset_name": "cloak01",
       "defense_min": 4, "defense_max": 4, "enchant_kind": 2, "material_id": 100, "sell_coin": 10},
      {"equipment_id": 2001, "equip_type": 2, "base_rarity": 0, "asset_name": "hat01",
       "defense_min": 3, "defense_max": 3, "enchant_kind": 2, "material_id": 100, "sell_coin": 10},
      {"equipment_id": 6001, "equip_type": 6, "base_rarity": 0, "asset_name": "ring01",
       "defense_min": 1, "defense_max": 1, "enchant_kind": 2, "material_id": 100, "sell_coin": 10}
    ])");
    // Enchantment 7 is of kind 3, which no equipment row names, so here it is reached only through
    // the fixed enchant_id of bow 1302.
    d.dbMEnchantCache().ImportText(R"([
      {"enchant_id": 1, "enchant_kind": 1, "enchant_type": 11, "value1": 3},
      {"enchant_id": 2, "enchant_kind": 1, "enchant_type": 12, "value1": 10},
      {"enchant_id": 4, "enchant_kind": 2, "enchant_type": 21, "value1": 5},
      {"enchant_id": 7, "enchant_kind": 3, "enchant_type": 31, "value1": 5},
      {"enchant_id": 9, "enchant_kind": 2, "enchant_type": 22, "value1": 10}
    ])");
    // One set is several rows with the same material_id; item 12 stands before item 11, so the row
    // order is not the id order.
    d.dbMMaterialCache().ImportText(R"([
      {"material_id": 100, "item_id": 12, "item_count": 1},
      {"material_id": 100, "item_id": 11, "item_count": 2}
    ])");
    // The costs are uneven on purpose of contrast: taking a neighbouring level gives a clearly
    // different number, such as 4 in place of 101, and levels 1 to 3 add up to 141.
    d.dbMEquipCostCache().ImportText(R"([
      {"lv": 1, "cost": 10}, {"lv": 2, "cost": 30}, {"lv": 3, "cost": 101}, {"lv": 4, "cost": 4}, {"lv": 5, "cost": 120}
    ])");
    // Items 11 and 12 make up material set 100; kinds 2 to 5 have one item each.
    d.dbMItemCache().ImportText(R"([
      {"item_id": 11, "item_kind": 1, "value": 0},
      {"item_id": 12, "item_kind": 1, "value": 0},
      {"item_id": 13, "item_kind": 4, "value": 0},
      {"item_id": 14, "item_kind": 5, "value": 0},
      {"item_id": 21, "item_kind": 2, "value": 30},
      {"item_id": 22, "item_kind": 3, "value": 5}
    ])");
    // Level 3 is the last row, so there is no entry to move on to after it.
    d.dbMPlayerLvCache().ImportText(R"([
      {"lv": 1, "next_exp": 10, "life": 100, "attack": 5},
      {"lv": 2, "next_exp": 20, "life": 150, "attack": 7},
      {"lv": 3, "next_exp": 30, "life": 200, "attack": 9}
    ])");
}
