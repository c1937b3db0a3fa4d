// Models find the data store's tables at each use, so a data store built anew (a reset, a test's
// fresh store) is the one they read and write: no model keeps a table of the store it first met.
#include <gtest/gtest.h>

#include <functional>

#include "models/ad_model.h"
#include "models/area_stage_model.h"
#include "models/loot_box_model.h"
#include "models/present_model.h"
#include "models/skill_model.h"
#include "user_tables_fixture.h"

namespace {
struct Case {
    const char* name;
    std::function<void()> touch;   // makes the model exist (with the store of the moment)
    std::function<void()> act;     // a write (or the set-up of a read) after the store is rebuilt
    std::function<bool()> check;   // true when the new store's table holds the result
};
}  // namespace

TEST_F(ModelFixture, ModelsUseTheCurrentDataStoreAfterItIsRebuilt) {
    const Case cases[] = {
        {"present", [] { PresentModel::Instance(); }, [] { PresentModel::Instance().UpsertPresent(DBTPresent(7)); },
         [] { return db().dbTPresentCache().Find(7).has_value(); }},
        {"loot box", [] { LootBoxModel::Instance(); }, [] { LootBoxModel::Instance().UpsertAdTime(3); },
         [] { return db().dbTLootBoxCache().Find(3).has_value(); }},
        {"ad time", [] { AdModel::Instance(); },
         [] { AdModel::Instance().UpsertAdTime(DBTAdTime::AdType::AfterPlay, kNow); },
         [] { return db().dbTAdTimeCache().Find(static_cast<int32_t>(DBTAdTime::AdType::AfterPlay)).has_value(); }},
        {"skill", [] { SkillModel::Instance(); },
         [] {
             db().dbMSkillCache().ImportText(R"([{"skill_id": 41}])");
             DBTSkill row = DBTSkill::CreateById(41);
             row.acquire_lv = 1;
             db().dbTSkillCache().Upsert(row);
         },
         [] { return SkillModel::Instance().GetAcquiredSkills().size() == 1; }},
        {"area", [] { AreaStageModel::Instance(); },
         [] {
             db().dbMAreaCache().ImportText(R"([{"area_id": 5}])");
             AreaStageModel::Instance().ClearStage(5, 2);
         },
         [] {
             auto row = db().dbTAreaCache().Find(5);
             return row && row->stage_no == 2;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.touch();
        DBModel::ResetInstanceForTests();
        c.act();
        EXPECT_TRUE(c.check());
    }
}
