// An in-process stage for the enemy and pick-up tests: flat ground from x = -20 to 80 (top at
// y = 0), the real enemy, drop and item master tables, the player template (paused, so it
// stands where it is put) with a receiver that tallies what it collects, and a block under which
// spawn points and drops are made. One frame = one physics step of 1/60 s.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "datastore/db_model.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/layer_names.h"
#include "engine/core/random.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/physics/physics_components.h"
#include "play/chara_health.h"
#include "play/drop_item.h"
#include "play/drop_item_receiver.h"
#include "play/enemy_action.h"
#include "play/player_action.h"
#include "shell/xo_random.h"

namespace enemy_test {

using namespace engine;

// What the player was handed, in order, as its pick-up stream reports it; `times` counts
// hand-overs per pick-up.
struct DropTally : Component {
    std::vector<DropItem*> got;
    std::map<DropItem*, int> times;
    int64_t coins = 0;
    std::vector<RewardInfo> loot;
    engine::rx::Disposable subscription;
    void Listen(PlayerAction& player) {
        subscription = player.onGetDropItem().Subscribe([this](DropItem* const& item) { Record(*item); });
    }
    void OnDestroy() override { subscription.Dispose(); }
    void Record(DropItem& item) {
        got.push_back(&item);
        ++times[&item];
        if (item.itemType == DropItem::ItemType::Coin) coins += item.rewardInfo.coin;
        if (item.itemType == DropItem::ItemType::Treasure) loot.push_back(item.rewardInfo);
    }
};

inline std::string ReadAsset(const std::string& rel) {
    std::ifstream in(std::string(BLOCKRUN_ASSETS_DIR) + "/" + rel);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class EnemyArena : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 60.0f;

    EnemyArena() {
        Time::SetFixedDeltaTime(kStep);
        Time::SetTimeScale(1.0f);
        XORandom::s_Rand().Srand(7);
        Random::InitState(11);
        DBModel::ResetInstanceForTests();
        DBModel& db = DBModel::Instance();
        db.dbMEnemyCache().ImportText(ReadAsset("Database/master_src/dbm_enemy.json"));
        db.dbMEnemyDropCache().ImportText(ReadAsset("Database/master_src/dbm_enemy_drop.json"));
        db.dbMItemCache().ImportText(ReadAsset("Database/master_src/dbm_item.json"));
        Box("Ground", -20, -1, 80, 0);
        block = GameObject::Create("Block")->transform();
    }
    ~EnemyArena() override {
        Time::SetTimeScale(1.0f);
        engine.Reset();
        DBModel::ResetInstanceForTests();
    }

    void Box(const std::string& name, float x0, float y0, float x1, float y1) {
        GameObject* g = GameObject::Create(name);
        g->SetLayer(LayerNames::NameToLayer("Wall"));
        g->transform()->SetPosition({(x0 + x1) / 2, (y0 + y1) / 2, 0});
        g->AddComponent<BoxCollider2D>()->SetSize({x1 - x0, y1 - y0});
    }

    // The player, paused (it neither runs nor lets enemies act), standing at x.
    PlayerAction* SpawnPlayer(float x, bool pause = true) {
        GameObject* g = Instantiate("Prefabs/Player/Player", nullptr);
        g->transform()->SetPosition({x, 0, 0});
        player = g->GetComponent<PlayerAction>();
        player->IsPause = pause;
        tally = g->AddComponent<DropTally>();
        tally->Listen(*player);
        return player;
    }
    // Puts the player somewhere else at once.
    void MovePlayer(float x, float y = 0) {
        player->transform()->SetPosition({x, y, 0});
        if (auto* b = player->GetComponent<Rigidbody2D>()) b->SetVelocity({0, 0});
    }

    static std::vector<DBMEnemy> Records() { return DBModel::Instance().dbMEnemyCache().GetAllRecords(); }
    static DBMEnemy Record(const std::string& asset) {
        for (const DBMEnemy& e : Records())
            if (e.asset_name && *e.asset_name == asset) return e;
        throw std::runtime_error("no enemy record " + asset);
    }
    EnemyAction* MakeEnemy(const std::string& asset, float x, float y = 0) {
        GameObject* g = Instantiate("Prefabs/Enemies/" + asset, block);
        g->transform()->SetLocalPosition({x, y, g->transform()->localPosition().z});
        return g->GetComponent<EnemyAction>();
    }

    void Frame() { engine.Frame(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame();
    }
    // Frames for `seconds` of game time (rounded to whole frames).
    void Run(float seconds) { Frames(static_cast<int>(std::lround(seconds / kStep))); }

    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
    Transform* block = nullptr;
    PlayerAction* player = nullptr;
    DropTally* tally = nullptr;
};

}  // namespace enemy_test
