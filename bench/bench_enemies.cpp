// Enemy and pick-up costs in one frame (one physics step) of a stage.
//
// BM_StageFramePulledPickUpsAndEnemies: the standing player; standing enemy bodies made from the
// real templates (their physics step and behaviour call); pick-ups being pulled toward the
// player and checked for contact every frame. The player's contact area is switched off so
// that nothing is collected, and a pick-up that has closed in to 0.3 of the player is put back
// on a ring 1.8 away, so that every pick-up is always in flight toward the player (as a real
// pick-up is for the fraction of a second before it is collected). Arguments: enemies, pick-ups, whether the enemies act (0: they only stand).
//
// BM_DropOnePickUp: what one pick-up costs from the stage's drop to its removal: created from
// its template, thrown, collectable, pulled, collected and destroyed.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "datastore/dbm_enemy.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/layer_names.h"
#include "engine/core/random.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/physics/physics_components.h"
#include "play/drop_item.h"
#include "play/enemy_action.h"
#include "play/player_action.h"
#include "shell/xo_random.h"
#include "stage/stage_reward_drop.h"

using namespace engine;

namespace {

void Box(const char* name, float x0, float y0, float x1, float y1) {
    GameObject* g = GameObject::Create(name);
    g->SetLayer(LayerNames::NameToLayer("Wall"));
    g->transform()->SetPosition({(x0 + x1) / 2, (y0 + y1) / 2, 0});
    g->AddComponent<BoxCollider2D>()->SetSize({x1 - x0, y1 - y0});
}

DBMEnemy Record(const char* asset) {
    DBMEnemy e;
    e.enemy_id = 101;
    e.asset_name = asset;
    e.life_min = 20;
    e.life_max = 200;
    e.attack_min = 4;
    e.attack_max = 36;
    e.speed_min = 4;
    e.speed_max = 8;
    e.coin_min = 10;
    e.coin_max = 50;
    return e;
}

struct Stage {
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
    Transform* block = nullptr;
    PlayerAction* player = nullptr;
    StageRewardDrop* drops = nullptr;
    Transform* dropper = nullptr;

    Stage() {
        Time::SetFixedDeltaTime(1.0f / 60.0f);
        XORandom::s_Rand().Srand(3);
        Random::InitState(5);
        Box("Floor", -30, -1, 30, 0);
        Box("WallL", -31, 0, -30, 10);
        Box("WallR", 30, 0, 31, 10);
        block = GameObject::Create("Block")->transform();
        GameObject* pg = Instantiate("Prefabs/Player/Player", nullptr);
        pg->transform()->SetPosition({0, 0.02f, 0});
        player = pg->GetComponent<PlayerAction>();
        player->IsIdle(true);  // stands (not paused: the enemies step only while the player plays)
        drops = GameObject::Create("Stage")->AddComponent<StageRewardDrop>();
        drops->m_Player = player;
        dropper = GameObject::Create("Dropper", block)->transform();
    }
    // `acting` false: the bodies stand (their physics step, no behaviour), as before the enemies
    // had their families.
    void Enemies(int count, bool acting = true) {
        const char* kinds[] = {"enemy_slime", "enemy_mushroom", "enemy_rabbit", "enemy_boar", "enemy_bat",
                               "enemy_flower", "enemy_goblin", "enemy_skeleton", "enemy_knight", "enemy_cannon"};
        for (int i = 0; i < count; ++i) {
            GameObject* g = Instantiate(std::string("Prefabs/Enemies/") + kinds[i % 10], block);
            g->transform()->SetLocalPosition({-28.0f + 1.8f * static_cast<float>(i), 0.02f, 0});
            auto* enemy = g->GetComponent<EnemyAction>();
            enemy->SetupEnemy(player, Record(kinds[i % 10]), 5, std::nullopt);
            if (!acting) enemy->m_EnemyAI = {};
        }
    }
    DropItem* Drop(Vector3 at) {
        dropper->SetLocalPosition(at);
        DropItem* d = drops->AddDropItem(*dropper, "Prefabs/Items/drop_coin_s");
        d->SetDropCoin(10, player);
        return d;
    }
};

Vector3 Ring(Vector3 centre, int i, float radius) {
    const float a = 0.7f + 2.399963f * static_cast<float>(i);  // golden-angle steps
    return {centre.x + radius * std::cos(a), std::max(0.15f, centre.y + radius * std::sin(a)), 0};
}

void BM_StageFramePulledPickUpsAndEnemies(benchmark::State& state) {
    Stage s;
    s.Enemies(static_cast<int>(state.range(0)), state.range(2) != 0);
    for (int i = 0; i < 30; ++i) s.engine.Frame();  // settle on the floor
    // Nothing is collected: the player's contact area is off.
    s.player->charaCollider()->SetEnabled(false);
    const Vector3 mid = s.player->positionMidXY();
    std::vector<DropItem*> live;
    for (int i = 0; i < state.range(1); ++i) live.push_back(s.Drop(Ring(mid, i, 1.0f)));
    for (int i = 0; i < 90; ++i) s.engine.Frame();  // thrown, collectable, tested, pulled
    int pulled = 0;
    for (DropItem* d : live) pulled += d->IsSuction();
    int turn = 0;
    for (auto _ : state) {
        s.engine.Frame();  // one frame = one physics step
        for (DropItem* d : live) {
            const Vector3 p = d->positionXY();
            if (std::hypot(p.x - mid.x, p.y - mid.y) < 0.3f) d->transform()->SetPosition(Ring(mid, ++turn, 1.8f));
        }
    }
    state.counters["enemies"] = static_cast<double>(state.range(0));
    state.counters["acting"] = static_cast<double>(state.range(2));
    state.counters["pulled"] = pulled;
}
BENCHMARK(BM_StageFramePulledPickUpsAndEnemies)
    ->Args({0, 0, 1})
    ->Args({30, 0, 1})
    ->Args({0, 100, 1})
    ->Args({30, 100, 1})
    ->Args({30, 100, 0})
    ->Unit(benchmark::kMicrosecond);

void BM_DropOnePickUp(benchmark::State& state) {
    Stage s;
    for (int i = 0; i < 30; ++i) s.engine.Frame();
    const Vector3 mid = s.player->positionMidXY();
    int frames = 0;
    for (auto _ : state) {
        DropItem* d = s.Drop({mid.x + 0.6f, 0.5f, 0});
        Handle<GameObject> obj = d->gameObject();
        while (obj) {
            s.engine.Frame();
            ++frames;
        }
    }
    state.counters["frames_each"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DropOnePickUp)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
