// A stage in full play, without drawing: one 60 fps frame (one physics step and every update).
//
// BM_CombatStageFrame: a generated stage of the Endless Labyrinth (area 10, stage 4: its real
// terrain, ropes, gates and chests) with the player running (to and fro in the corridor of its
// entrance, as nobody taps), carrying two weapons (a sword and a rod), 30 enemies of every
// behaviour family (18 of the stage's own, and 12 of all the normal enemies in turn made at the
// spawn points nearest the player, so that it fights among them), 20 enemy shots in flight, 30
// pick-ups lying about and the effect pools showing every hit. Nobody dies (the lives are
// raised), and the shots and pick-ups are topped up a few times a second so that the counts
// hold.
//
// BM_CombatEnemiesOnly: the same stage with the 30 enemies alone (no weapons, shots or pick-ups),
// to see the enemies' own share.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "datastore/db_model.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "models/area_stage_model.h"
#include "play/chara_health.h"
#include "play/combat/enemy_shot.h"
#include "play/combat/play_effector.h"
#include "play/combat/player_shot.h"
#include "play/combat/weapon.h"
#include "play/drop_item.h"
#include "play/enemy_action.h"
#include "play/enemy_spawn.h"
#include "play/player_action.h"
#include "shell/xo_random.h"
#include "stage/play_stage.h"
#include "stage/stage_gate.h"
#include "stage/stage_reward_drop.h"

using namespace engine;

namespace {

constexpr int kEnemies = 30;
constexpr int kExtraEnemies = 12;
constexpr int kShots = 20;
constexpr int kPickUps = 30;
constexpr int32_t kTough = 100000000;

void LoadTables() {
    static bool loaded = false;
    if (loaded) return;
    DBModel& db = DBModel::Instance();
    for (const char* t : {"dbm_area", "dbm_area_enemy", "dbm_area_drop", "dbm_enemy", "dbm_enemy_drop", "dbm_item"}) {
        const std::string text = LoadTemplateText(std::string("Database/master_src/") + t);
        if (std::string(t) == "dbm_area") db.dbMAreaCache().ImportText(text);
        if (std::string(t) == "dbm_area_enemy") db.dbMAreaEnemyCache().ImportText(text);
        if (std::string(t) == "dbm_area_drop") db.dbMAreaDropCache().ImportText(text);
        if (std::string(t) == "dbm_enemy") db.dbMEnemyCache().ImportText(text);
        if (std::string(t) == "dbm_enemy_drop") db.dbMEnemyDropCache().ImportText(text);
        if (std::string(t) == "dbm_item") db.dbMItemCache().ImportText(text);
    }
    loaded = true;
}

struct CombatStage {
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
    PlayStage* stage = nullptr;
    PlayerAction* player = nullptr;
    StageRewardDrop* drops = nullptr;
    PlayEffector* effects = nullptr;
    Transform* dropper = nullptr;
    rx::Disposable hits;
    std::vector<DBMEnemy> kinds;
    int hitsShown = 0;

    explicit CombatStage(bool armed) {
        Time::SetFixedDeltaTime(1.0f / 60.0f);
        XORandom::s_Rand().Srand(3);
        LoadTables();
        GameObject* root = GameObject::Create("PlayStage");
        stage = root->AddComponent<PlayStage>();
        stage->offset = GameObject::Create("offset", root->transform());
        stage->enterGate = Instantiate("Prefabs/Stages/Common/EnterGate", root->transform())->GetComponent<StageEnterGate>();
        stage->exitGate = Instantiate("Prefabs/Stages/Common/ExitGate", root->transform())->GetComponent<StageExitGate>();
        drops = root->AddComponent<StageRewardDrop>();
        effects = GameObject::Create("PlayEffector", root->transform())->AddComponent<PlayEffector>();
        effects->m_HitEffectBase = "Prefabs/Effects/HitEffect";
        effects->m_DyingEffectBase = "Prefabs/Effects/DyingEffect";
        effects->m_DamgeEffectBase = "Prefabs/Effects/DamageEffect";
        effects->m_BossDyingEffectBase = "Prefabs/Effects/BossDyingEffect";
        player = Instantiate("Prefabs/Player/Player", nullptr)->GetComponent<PlayerAction>();
        drops->m_Player = player;
        hits = player->onHitEvent().Subscribe([this](const HitInfo& h) {
            ++hitsShown;
            if (h.cure <= 0) effects->ShowDamage(h.pos, h.damage, static_cast<DamageEffect::State>(h.state));
        });

        const DBMArea area = *AreaStageModel::Instance().GetMasterArea(10);
        RoutineHandle gen = stage->StartRoutine(stage->GenerateStage(player, area, 4, false, 11));
        for (int i = 0; i < 3000 && gen.IsRunning(); ++i) engine.Frame();
        player->IsPause = false;
        player->charaHealth()->SetLife(kTough, kTough);

        for (const DBMEnemy& e : DBModel::Instance().dbMEnemyCache().GetAllRecords())
            if (e.enemy_id < 200) kinds.push_back(e);
        FillEnemies();
        if (armed) {
            player->SetWeapon(Weapon::LoadFromAsset("wpn_sword_iron"), DBTEquipment::EquipSlot::Weapon1);
            player->SetWeapon(Weapon::LoadFromAsset("wpn_rod_crystal"), DBTEquipment::EquipSlot::Weapon2);
            player->rightWeapon()->SetStatus(400, 20, 12, 1);
            player->leftWeapon()->SetStatus(500, 15, 14, 1);
            dropper = GameObject::Create("Dropper", stage->offset->transform())->transform();
        }
        for (int i = 0; i < 120; ++i) engine.Frame();  // everyone settles and starts acting
    }
    ~CombatStage() {
        hits.Dispose();
        engine.Reset();
    }

    static std::vector<EnemyAction*> Enemies() { return FindObjectsOfType<EnemyAction>(); }
    // Enemies within 4 of the player.
    int NearEnemies() const {
        int n = 0;
        const Vector3 p = player->positionXY();
        for (EnemyAction* e : Enemies()) {
            const Vector3 q = e->positionXY();
            n += std::hypot(q.x - p.x, q.y - p.y) < 4.0f;
        }
        return n;
    }

    // The stage's own enemies nearest the player (18 of them), and 12 more made at the four
    // spawn points nearest the player, of the normal enemies in turn (so that every behaviour
    // family is there, and the player fights among them: the busy moment of a stage, not its
    // quiet stretches); all of them made tough.
    void FillEnemies() {
        const Vector3 p = player->positionXY();
        auto dist = [&](Component* c) {
            const Vector3 q = c->transform()->position();
            return std::hypot(q.x - p.x, q.y - p.y);
        };
        std::vector<EnemyAction*> live = Enemies();
        std::sort(live.begin(), live.end(), [&](EnemyAction* a, EnemyAction* b) { return dist(a) < dist(b); });
        while (static_cast<int>(live.size()) > kEnemies - kExtraEnemies) {
            DestroyImmediate(live.back()->gameObject());
            live.pop_back();
        }
        std::vector<EnemySpawn*> spawns = FindObjectsOfType<EnemySpawn>();
        std::sort(spawns.begin(), spawns.end(), [&](EnemySpawn* a, EnemySpawn* b) { return dist(a) < dist(b); });
        if (spawns.size() > 4) spawns.resize(4);
        for (int i = static_cast<int>(live.size()), k = 0; i < kEnemies && !spawns.empty(); ++i, ++k) {
            EnemySpawn* at = spawns[static_cast<std::size_t>(k) % spawns.size()];
            const DBMEnemy& kind = kinds[static_cast<std::size_t>(k) % kinds.size()];
            at->SetEnemy(player, std::string(PlayStage::EnemyPath) + *kind.asset_name, kind, 5, {});
        }
        for (EnemyAction* e : Enemies()) e->charaHealth()->SetLife(kTough, kTough);
    }

    // Enemy shots around the player, each flying its own way, until there are 20.
    void TopUpShots() {
        std::erase_if(shots, [](const Handle<GameObject>& h) { return !h; });
        const Vector3 p = player->positionMidXY();
        while (static_cast<int>(shots.size()) < kShots) {
            GameObject* g = Instantiate("Prefabs/Enemies/Shots/shot_fire", stage->offset->transform());
            const float a = XORandom::RandRange(0.0f, 6.2831853f);
            g->GetComponent<EnemyShot>()->Shot(1, {p.x + 3.0f * std::cos(a), p.y + 3.0f * std::sin(a)},
                                              {-std::cos(a + 0.4f), -std::sin(a + 0.4f)}, 0);
            shots.emplace_back(g);
        }
    }
    // Coins lying about the player's way, until there are 30.
    void TopUpPickUps() {
        std::erase_if(pickUps, [](const Handle<GameObject>& h) { return !h; });
        const Vector3 p = player->positionMidXY();
        while (static_cast<int>(pickUps.size()) < kPickUps) {
            dropper->SetPosition({p.x + XORandom::RandRange(-6.0f, 6.0f), p.y + 0.5f, 0});
            DropItem* d = drops->AddDropItem(*dropper, "Prefabs/Items/drop_coin_s");
            d->SetDropCoin(10, player);
            pickUps.emplace_back(d->gameObject());
        }
    }
    std::vector<Handle<GameObject>> shots, pickUps;
};

void BM_CombatStageFrame(benchmark::State& state) {
    CombatStage s(true);
    s.TopUpShots();
    s.TopUpPickUps();
    int frames = 0;
    for (auto _ : state) {
        s.engine.Frame();
        if (++frames % 15 == 0) {  // a few a second, as a stage in play makes them
            s.TopUpShots();
            s.TopUpPickUps();
        }
    }
    state.counters["near"] = static_cast<double>(s.NearEnemies());
    state.counters["enemies"] = static_cast<double>(CombatStage::Enemies().size());
    state.counters["shots"] = static_cast<double>(FindObjectsOfType<EnemyShot>().size() + FindObjectsOfType<PlayerShot>().size());
    state.counters["pickups"] = static_cast<double>(FindObjectsOfType<DropItem>().size());
    state.counters["hits_per_s"] = benchmark::Counter(s.hitsShown * 60.0 / std::max(frames, 1));
}
BENCHMARK(BM_CombatStageFrame)->Unit(benchmark::kMicrosecond);

void BM_CombatEnemiesOnly(benchmark::State& state) {
    CombatStage s(false);
    for (auto _ : state) s.engine.Frame();
    state.counters["enemies"] = static_cast<double>(CombatStage::Enemies().size());
}
BENCHMARK(BM_CombatEnemiesOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
