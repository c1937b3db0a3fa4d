// Generation failures reach the stage's owner and leave nothing half-built; the outer wall
// test looks at every collider its box touches; the goal direction on the exit is zero; a boss
// stage keeps its exit hidden while bosses remain. Decks and templates of the cases are served
// in-process in front of the shipped assets.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "datastore/db_model.h"
#include "engine/core/layer_names.h"
#include "engine/scene_render/sprite_shape_collider.h"
#include "engine/scene_render/sprite_shape_renderer.h"
#include "play/chara_core.h"
#include "play/chara_health.h"
#include "stage_scene.h"

namespace {

using stage_test::StageScene;

// A spawn point that creates a boss-to-be at once: a character core with its health.
class FakeBossSpawn : public StageSpawnPoint {
public:
    static inline std::vector<CharaCore*> created;
    static void DeclareFields(engine::FieldList&) {}
    CharaCore* SetEnemy(PlayerAction*, const std::string&, const DBMEnemy&, int32_t, const std::vector<DBMEnemyDrop>*) override {
        engine::GameObject* g = engine::GameObject::Create("boss", transform());
        auto* health = g->AddComponent<CharaHealth>();
        health->LifeMax(250);
        CharaCore* core = g->AddComponent<CharaCore>();
        created.push_back(core);
        return core;
    }
};
ENGINE_REGISTER_COMPONENT(FakeBossSpawn);

std::string ReadAsset(const std::string& path) {
    std::ifstream in(std::string(BLOCKRUN_ASSETS_DIR) + "/" + path + ".json", std::ios::binary);
    if (!in) throw std::runtime_error("no " + path);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class StageFaults : public ::testing::Test {
protected:
    StageFaults() {
        engine::SetTemplateTextLoader([this](const std::string& path) {
            auto it = files.find(path);
            return it != files.end() ? it->second : ReadAsset(path);
        });
    }
    ~StageFaults() override {
        engine::SetTemplateTextLoader(nullptr);
        engine::Template::ClearCache();
    }
    // The meadow deck with some keys replaced (a JSON fragment of "key": value pairs).
    void Deck(const std::string& name, const std::string& replacements) {
        std::string text = ReadAsset("Prefabs/Stages/deck_meadow/deck");
        text = text.substr(0, text.rfind('}'));
        files["Prefabs/Stages/" + name + "/deck"] = text + (replacements.empty() ? "" : ", " + replacements) + "}";
    }
    DBMArea AreaWithDeck(int32_t areaId, const std::string& deck) {
        DBMArea a = *stage_test::Area(areaId);
        a.asset_name = deck;
        return a;
    }
    std::map<std::string, std::string> files;
};

// nlohmann keeps the last of duplicate keys, so a replacement appended at the end wins.
TEST_F(StageFaults, EachFailureEndsGenerationThroughTheCallbackWithNothingLeftBuilt) {
    files["Test/NoColliderWall"] = R"({"name": "W", "layer": "Wall", "components": [{"type": "SpriteShapeRenderer"}]})";
    files["Test/NotARope"] = R"({"name": "R", "components": [{"type": "StageDecoration"}]})";
    Deck("deck_nowall", R"("terrWall": "Test/Absent")");
    Deck("deck_nocollider", R"("terrWall": "Test/NoColliderWall")");
    Deck("deck_badrope", R"("rope": "Test/NotARope")");
    struct Case {
        std::string deck;
        const char* message;  // a part of the failure's message
    };
    const Case cases[] = {
        {"deck_missing", "deck Prefabs/Stages/deck_missing cannot be loaded"},
        {"deck_nowall", "terrWall"},
        {"deck_nocollider", "did not answer within 60 frames"},
        {"deck_badrope", "cannot be built"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deck);
        StageScene s;
        // Seeds until a stage with a rope comes up for the rope case.
        for (int32_t seed = 1; seed < 40 && s.failures.empty(); ++seed) {
            const int frames = s.Generate(AreaWithDeck(2, c.deck), 1, false, seed);
            EXPECT_LT(frames, StageScene::FrameCap) << "generation hung";
        }
        ASSERT_EQ(s.failures.size(), 1u);
        EXPECT_NE(s.failures[0].find(c.message), std::string::npos) << s.failures[0];
        EXPECT_EQ(s.stage->lastError(), s.failures[0]);
        EXPECT_TRUE(s.stage->IsStartup());
        EXPECT_TRUE(s.stage->blockObjects().empty());
        EXPECT_EQ(s.stage->offset->transform()->childCount(), 0) << "blocks left behind";
        EXPECT_EQ(s.stage->exitGate->transform()->parent(), s.root->transform()) << "the gates are kept";
    }
}

TEST_F(StageFaults, DrawingFromAnEmptyEnemyOrChestTableIsAnError) {
    DBModel& db = DBModel::Instance();
    stage_test::LoadAreaTables();
    // Area 90: only a boss row; area 91 no enemy row; area 92 no chest row.
    std::string rows = ReadAsset("Database/master_src/dbm_area_enemy");
    rows = rows.substr(0, rows.rfind(']'));
    const int32_t enemyId = db.dbMAreaEnemyCache().GetAllRecords().front().enemy_id;
    rows += R"(, {"area_id": 90, "enemy_id": )" + std::to_string(enemyId) +
            R"(, "base_lv": 1, "enemy_rate": 0, "boss_group": 1}, {"area_id": 92, "enemy_id": )" +
            std::to_string(enemyId) + R"(, "base_lv": 1, "enemy_rate": 10, "boss_group": 0}])";
    db.dbMAreaEnemyCache().ImportText(rows);
    std::string drops = ReadAsset("Database/master_src/dbm_area_drop");
    drops = drops.substr(0, drops.rfind(']')) + R"(, {"area_id": 90, "detail_no": 1, "drop_rate": 10, "coin": 50}])";
    db.dbMAreaDropCache().ImportText(drops);
    DBMArea area = *stage_test::Area(2);
    area.area_id = 90;
    area.enemy_rate = 100;
    {
        StageScene s;
        s.Generate(area, 1, false, 5);
        ASSERT_EQ(s.failures.size(), 1u);
        EXPECT_EQ(s.failures[0], "a spawn point remains while the enemy table is empty");
    }
    area.area_id = 91;
    {
        StageScene s;
        s.Generate(area, 1, false, 5);
        ASSERT_EQ(s.failures.size(), 1u);
        EXPECT_EQ(s.failures[0], "area 91 has no enemy record");
    }
    area.area_id = 92;
    {
        StageScene s;
        s.Generate(area, 1, false, 5);
        ASSERT_EQ(s.failures.size(), 1u);
        EXPECT_EQ(s.failures[0], "area 92 has no area-drop record");
    }
}

TEST_F(StageFaults, ABossStageKeepsItsExitHiddenUntilTheLastBossDies) {
    files["Test/FakeBossSpawn"] = R"({"name": "Spawn", "components": [{"type": "FakeBossSpawn"}]})";
    files["Prefabs/Stages/deck_boss/deck"] = R"({
      "blocks": [{"name": "g", "type": "generated", "cols": 1, "rows": 1}],
      "bossBlocks": [{"name": "hall", "type": "preset", "cols": 2, "rows": 1,
        "cells": ["...........", "...........", "...........", "...........", "E..S...S..X"],
        "links": [{"place": "top", "at": 5}]}],
      "enemySpawn": "Test/FakeBossSpawn",
      "terrWall": "Prefabs/Stages/deck_meadow/Wall", "terrFloor": "Prefabs/Stages/deck_meadow/Floor"})";
    FakeBossSpawn::created.clear();
    StageScene s;
    std::vector<float> distances;
    s.stage->onUpate = [&](engine::Vector3, float d) { distances.push_back(d); };
    s.Generate(AreaWithDeck(2, "deck_boss"), 5, true, 77);
    ASSERT_TRUE(s.failures.empty()) << s.failures.front();
    ASSERT_EQ(FakeBossSpawn::created.size(), 2u);
    EXPECT_EQ(s.stage->RestBoss(), 2);
    EXPECT_EQ(s.stage->BossLife(), 500);
    EXPECT_TRUE(FakeBossSpawn::created[0]->charaHealth()->IsBoss);
    EXPECT_FALSE(s.stage->exitGate->gameObject()->activeSelf());

    // A kill of something else and the first boss's death leave the exit hidden.
    engine::GameObject* other = engine::GameObject::Create("minion");
    other->AddComponent<CharaHealth>();
    s.stage->OnEnemyDying(*other->AddComponent<CharaCore>());
    s.stage->OnEnemyDying(*FakeBossSpawn::created[0]);
    EXPECT_EQ(s.stage->RestBoss(), 1);
    EXPECT_FALSE(s.stage->exitGate->gameObject()->activeSelf());
    s.stage->OnEnemyDying(*FakeBossSpawn::created[1]);
    EXPECT_EQ(s.stage->RestBoss(), 0);
    EXPECT_TRUE(s.stage->exitGate->gameObject()->activeSelf());
}

TEST(StageGoal, TheDirectionPointsFromTheExitToThePlayerAndIsZeroOnTheExit) {
    const auto [d, dist] = PlayStage::GoalDirection({3, 4, 9}, {0, 0, -2});
    EXPECT_FLOAT_EQ(d.x, 0.6f);
    EXPECT_FLOAT_EQ(d.y, 0.8f);
    EXPECT_FLOAT_EQ(dist, 5.0f);
    const auto [z, zd] = PlayStage::GoalDirection({1.5f, -2, 0}, {1.5f, -2, 7});
    EXPECT_EQ(z.x, 0.0f);
    EXPECT_EQ(z.y, 0.0f);
    EXPECT_FALSE(std::isnan(z.x) || std::isnan(z.y));
    EXPECT_EQ(zd, 0.0f);
}

TEST(StageOuterWall, EveryColliderTheBoxTouchesIsLookedAt) {
    engine::Engine engine{std::make_unique<engine::VirtualClock>(1.0 / 60.0)};
    const auto wallT = engine::Template::Load("Prefabs/Stages/deck_meadow/Wall");
    StageBlock block;
    block.name = "b";
    block.m_BlockCols = block.m_BlockRows = 1;  // 7 x 7 cells
    StageDeckTemplates templates;
    templates.terrWall = wallT;
    StageBlockObject* obj = StageBlockObject::Create(block, nullptr, {10, 0, 0}, templates);
    // A large inner wall covering the whole box comes before any outer wall in the query.
    StageBlockObject::AddShapeController(obj->inner->transform(), *wallT, {{-3, 3}, {3, 3}, {3, -3}, {-3, -3}});
    EXPECT_FALSE(PlayStage::IsHitOuterWall(*obj)) << "inner walls do not count";
    // A neighbour's outer wall inside the box does not count either.
    StageBlockObject* other = StageBlockObject::Create(block, nullptr, {16, 0, 0}, templates);
    StageBlockObject::AddShapeController(other->outer->transform(), *wallT, {{-3.5f, 3.5f}, {-2.5f, 3.5f}, {-2.5f, -3.5f}, {-3.5f, -3.5f}});
    EXPECT_FALSE(PlayStage::IsHitOuterWall(*obj));
    // Its own outer wall, at the box's edge, behind the others.
    StageBlockObject::AddShapeController(obj->outer->transform(), *wallT, {{2.5f, 3.5f}, {3.5f, 3.5f}, {3.5f, -3.5f}, {2.5f, -3.5f}});
    EXPECT_TRUE(PlayStage::IsHitOuterWall(*obj));
    engine.Reset();
}

}  // namespace
