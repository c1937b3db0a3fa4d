/*
 * Empties the tables of the shared data store, which outlives a single test, so that rows left by
 * one test cannot reach the next. GameTablesTest runs it in SetUp, before a derived fixture
 * imports its own rows, and again in TearDown. A cache without a line here would keep its rows
 * between tests, so a new table needs one.
 */
#include "game_tables_fixture.h"

namespace game_tables {

// Out of line: it names every cache, and each test file would otherwise compile all of them.
void ClearAll() {
    DBModel& db = DBModel::Instance();
    // An import replaces what the table held, so an empty list leaves no master rows behind.
    db.dbMQuestCache().ImportText("[]");
    db.dbMLoginBonusCache().ImportText("[]");
    db.dbMLoginBonusDetailCache().ImportText("[]");
    db.dbMEquipmentCache().ImportText("[]");
    db.dbMEquipCostCache().ImportText("[]");
    db.dbMEnchantCache().ImportText("[]");
    db.dbMItemCache().ImportText("[]");
    db.dbMMaterialCache().ImportText("[]");
    db.dbMAreaCache().ImportText("[]");
    db.dbMAreaEnemyCache().ImportText("[]");
    db.dbMAreaDropCache().ImportText("[]");
    db.dbMEnemyCache().ImportText("[]");
    db.dbMEnemyDropCache().ImportText("[]");
    db.dbMSkillCache().ImportText("[]");
    db.dbMTimeBonusCache().ImportText("[]");
    db.dbMTimeBonusRewardCache().ImportText("[]");
    db.dbMLootBoxCache().ImportText("[]");
    db.dbMLootBoxDetailCache().ImportText("[]");
    db.dbMPlayerLvCache().ImportText("[]");
    db.dbMPurchaseItemCache().ImportText("[]");
    db.dbMPresentCache().ImportText("[]");
    db.dbMPresentDetailCache().ImportText("[]");
    db.dbMCraftCache().ImportText("[]");
    db.dbMCraftMaterialCache().ImportText("[]");
    db.dbMCostTierCache().ImportText("[]");

    // User tables have no JSON to load here; they are dropped, and tests can upsert into them
    // again straight away.
    db.dbTUserCache().Drop();
    db.dbTLoginBonusCache().Drop();
    db.dbTEquipmentCache().Drop();
    db.dbTItemCache().Drop();
    db.dbTAvatarCache().Drop();
    db.dbTAreaCache().Drop();
    db.dbTQuestCache().Drop();
    db.dbTAdTimeCache().Drop();
    db.dbTTimeBonusCache().Drop();
    db.dbTPurchaseCache().Drop();
    db.dbTPresentCache().Drop();
    db.dbTLootBoxCache().Drop();
    db.dbTCraftCache().Drop();
    db.dbTSkillCache().Drop();
}

}  // namespace game_tables
