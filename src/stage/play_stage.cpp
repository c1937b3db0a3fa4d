/*
 * Builds a stage as a frame-stepped routine, then relays its events during play. GenerateStage
 * wraps GenerateSteps: a failing step throws, and the wrapper passes the text to Fail, which
 * clears the blocks and reports. m_BlockObjects follows the order of m_Layout's blocks, so an
 * index means the same block in both; the front one takes the entrance, the back one the exit.
 * m_Random drives the layout, boss and enemy draws, while chests use XORandom's static calls.
 * m_IsStartup stays true until the last step, which keeps LateUpdate quiet while objects come and
 * go.
 */
#include "stage/play_stage.h"

#include <time.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/layer_names.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/debug_log.h"
#include "engine/physics/physics2d.h"
#include "models/area_stage_model.h"
#include "models/enemy_model.h"
#include "models/item_model.h"
#include "play/chara_core.h"
#include "play/chara_health.h"
#include "play/combat/play_effector.h"
#include "play/enemy_action.h"
#include "play/player_action.h"
#include "shell/follower_camera_2d.h"
#include "stage/stage_background.h"
#include "stage/stage_error.h"
#include "stage/stage_layout_run.h"
#include "stage/stage_reward_drop.h"
#include "stage/weather.h"

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {
// CPU time used by the calling thread, so time spent asleep does not count. Just the difference of
// two readings has a use, and both must come from the same thread.
double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}
}  // namespace

void PlayStage::DeclareFields(engine::FieldList& f) {
    f.Add("offset", &PlayStage::offset);
    f.Add("m_Weather", &PlayStage::m_Weather);
    f.Add("enterGate", &PlayStage::enterGate);
    f.Add("exitGate", &PlayStage::exitGate);
    f.Add("outerFilter", &PlayStage::outerFilter);
    f.Add("m_PlayEffector", &PlayStage::m_PlayEffector);
}

void PlayStage::Start() {
    if (!m_PlayEffector) m_PlayEffector = GetComponent<PlayEffector>();
}

// The two calls work as a pair around each stretch of work: StopClock adds the time since the
// latest StartClock. A wait added to GenerateSteps needs StopClock before it and StartClock after
// it, or the next stretch is measured from an old start.
void PlayStage::StartClock() { m_ClockStart = ThreadCpuSeconds(); }
void PlayStage::StopClock() { m_GenerateCpuSeconds += ThreadCpuSeconds() - m_ClockStart; }

engine::Routine PlayStage::GenerateStage(PlayerAction* player, DBMArea dbMArea, int32_t stageNo, bool isBossStage,
                                         int32_t seed) {
    const int startFrame = engine::Time::frameCount();
    // StopClock only adds to this sum, so it has to be cleared for each generation.
    m_GenerateCpuSeconds = 0.0;
    m_LastError.clear();
    std::string error;
    try {
        co_await GenerateSteps(player, std::move(dbMArea), stageNo, isBossStage, seed);
    } catch (const std::exception& e) {
        error = e.what();
    }
    // Stored before Fail runs, so a listener of onGenerateFailed can already read the frame count
    // of the failed generation.
    m_GenerateFrames = engine::Time::frameCount() - startFrame;
    if (!error.empty()) Fail(error);
}

// The blocks are gone and lastError() is set before the callback runs, so the listener may look at
// the stage or start a new generation from a settled state.
void PlayStage::Fail(const std::string& message) {
    m_LastError = message;
    m_IsStartup = true;
    ReleaseBlocks();
    engine::DebugLog("error seed:" + std::to_string(m_Random.SeedW()) + " / " + message);
    if (onGenerateFailed) onGenerateFailed(message);
}

// Each stretch between two waits is timed on the thread's CPU clock (StartClock / StopClock),
// so lastGenerateCpuSeconds leaves out the frames in between.
engine::Routine PlayStage::GenerateSteps(PlayerAction* player, DBMArea area, int32_t stageNo, bool isBossStage,
                                         int32_t seed) {
    StartClock();
    // 1.
    m_IsStartup = true;
    // Levels added to base_lv for both the enemy and its drop lookup. In a level-up area stage 3
    // gives 2, so a base level of 5 becomes 7; with seed 0 step 4 adds one more and it becomes 8.
    // A boss stage does not get the stage part.
    int32_t extendLv = 0;
    m_Player = player;
    m_IsBossStage = isBossStage;
    if (!isBossStage && AreaStageModel::IsEnemyLvUpArea(area.area_id)) extendLv = stageNo - 1;
    // 2.
    if (player) {
        // Only x and y go to the origin. The player's z is kept here and again in step 20, so its
        // depth does not change between stages.
        const Vector3 p = player->transform()->position();
        player->transform()->SetPosition({0.0f, 0.0f, p.z});
        if (FollowerCamera2D* cam = player->followerCamera3D()) cam->ForceAdjust();
    }
    StopClock();
    co_await engine::NextFrame{};
    StartClock();
    // 3.
    if (m_Weather && area.wt_conf != 0) SetupAreaWeather(area.wt_type);
    // 4.
    StageLayoutRun::SeedStageStream(m_Random, seed);
    if (seed == 0) ++extendLv;
    // 5.
    if (m_Background) engine::Destroy(m_Background->gameObject());
    // Cleared by hand because step 7 assigns it only when the deck has a background; background()
    // must not go on answering with the old one.
    m_Background = nullptr;
    ReleaseBlocks();
    // 6.
    if (!m_BlockDeck) {
        // The deck stays until OnDestroy, so later stages reuse it and do not look at their area's
        // asset name. It is moved into m_BlockDeck only after its templates have loaded too: a
        // failure in either load leaves the member empty, and the next generation tries again.
        const std::string path = std::string(StagePath) + area.asset_name.value_or("");
        try {
            StageBlockDeck deck = StageBlockDeck::Load(path);
            m_Templates = StageDeckTemplates::Load(deck);
            m_BlockDeck = std::move(deck);
        } catch (const std::exception& e) {
            throw StageError(std::string("deck ") + path + " cannot be loaded: " + e.what());
        }
    }
    const StageBlockDeck& deck = *m_BlockDeck;
    // 7.
    if (offset) offset->transform()->SetLocalPosition({});
    if (m_Templates.background) {
        GameObject* bg = engine::Instantiate(*m_Templates.background, transform());
        bg->transform()->SetLocalPosition({});
        bg->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
        m_Background = bg->GetComponent<StageBackground>();
    }
    // A scene without a sky of its own takes the one its deck names, once: it stays for the
    // rest of the scene (a changing sky keeps its day cycle from stage to stage). Made only now
    // that the deck is known, so the area's weather that step 3 could not set is set here.
    if (!m_Weather && m_Templates.weather) {
        GameObject* w = engine::Instantiate(*m_Templates.weather, transform());
        w->transform()->SetLocalPosition({});
        m_Weather = w->GetComponent<Weather>();
        if (!m_Weather) {
            // Fail removes blocks but knows nothing of this object, so it has to go before the
            // throw.
            engine::DestroyImmediate(w);
            throw StageError("the weather template of " + deck.name + " has no Weather");
        }
        if (area.wt_conf != 0) SetupAreaWeather(area.wt_type);
    }
    // 8.
    std::map<int32_t, DBTItem> kvHasKeyItems;
    // Looked up by item id when enemy drops (step 9) and chest drops (step 18) are filtered, so
    // both leave out the same owned items.
    for (const DBTItem& item : ItemModel::Instance().GetHasKeyItems()) kvHasKeyItems[item.item_id] = item;
    // 9.
    std::vector<DBMAreaEnemy> normalEnemies, bossEnemies;
    std::map<int32_t, std::string> enemyPrefabs;
    std::map<int32_t, std::optional<std::vector<DBMEnemyDrop>>> enemyDrops;
    const auto areaEnemies = EnemyModel::Instance().GetMasterAreaEnemies(area.area_id);
    if (!areaEnemies) throw StageError("area " + std::to_string(area.area_id) + " has no enemy record");
    // Rows with a boss_group below 1 are ordinary enemies. An enemy without a master record still
    // enters its table but gets no prefab path; when step 19 draws such a row, the spawn point is
    // left empty instead of failing the stage.
    for (const DBMAreaEnemy& e : *areaEnemies) {
        (e.boss_group < 1 ? normalEnemies : bossEnemies).push_back(e);
        if (const auto enemy = EnemyModel::Instance().GetMasterEnemy(e.enemy_id)) {
            enemyPrefabs[e.enemy_id] = std::string(EnemyPath) + enemy->asset_name.value_or("");
            auto drops = EnemyModel::Instance().GetMasterEnemyDrop(e.enemy_id, e.base_lv + extendLv);
            if (drops) drops = WithoutOwnedKeyItems(*drops, kvHasKeyItems);
            enemyDrops[e.enemy_id] = std::move(drops);
        }
    }
    // 10.
    int32_t bossGroup = 0;
    StageBlockInfo blockInfo{area.enemy_rate, area.treasure_rate, 0};
    m_Layout = std::make_unique<StageLayout>(m_Random, deck);
    // 11.
    if (isBossStage) {
        if (bossEnemies.empty()) throw StageError("area " + std::to_string(area.area_id) + " has no boss row");
        // One row is drawn, but its whole group will appear: with rows of groups 1, 1 and 2,
        // drawing the second row makes step 17 keep both rows of group 1.
        const DBMAreaEnemy& boss = bossEnemies[static_cast<std::size_t>(m_Random.Range(0, static_cast<int32_t>(bossEnemies.size())))];
        bossGroup = boss.boss_group;
        m_Layout->LayoutBossBlock(boss, blockInfo);
    } else {
        m_Layout->BeginLayoutBlocks(area.block_size, blockInfo);
        // Each StepLayout is followed by a frame's wait for as long as it returns true, which
        // spreads the layout over frames.
        while (m_Layout->StepLayout()) {
            StopClock();
            co_await engine::NextFrame{};
            StartClock();
        }
    }
    if (m_Layout->blocks().empty()) throw StageError("no block was placed");
    // 12. Outer rings (the boss stage's with no spawn points), then the objects of every block.
    StageLayoutRun::PlanOuter(*m_Layout, m_Random, deck, blockInfo, isBossStage);
    const StageBlock& first = *m_Layout->blocks().front();
    // The offset takes its final place before any object exists: ropes and bridges pin their
    // ends to the world where they are made, so the blocks must not move afterwards.
    const Vector3 offsetPlace{0.0f, static_cast<float>(first.innerCellSize().y) * 0.5f + 1.0f, 0.0f};
    if (offset) offset->transform()->SetLocalPosition(offsetPlace);
    Transform* parent = offset ? offset->transform() : transform();
    for (std::size_t i = 0; i < m_Layout->blocks().size(); ++i) {
        const StageBlock& block = *m_Layout->blocks()[i];
        StageBlockObject* obj = nullptr;
        try {
            const Vector3 at = block.PositionFrom(first);
            obj = StageBlockObject::Create(block, parent, at, m_Templates);
            // Stored before CreateOuter, so that if the outer part throws, Fail finds the
            // half-made block in the list and removes it.
            m_BlockObjects.emplace_back(obj);
            obj->CreateOuter(block, m_Templates);
        } catch (const std::exception& e) {
            throw StageError("block " + std::to_string(i) + " (" + block.name + ") cannot be built: " + e.what());
        }
        // Blocks 1, 3, 5 and so on have their outer part moved by -0.01 in z, so two blocks in a
        // row do not share one depth when their outer parts start at the same z.
        if (i % 2 == 1) {
            Transform* outer = obj->outer->transform();
            Vector3 p = outer->localPosition();
            outer->SetLocalPosition({p.x, p.y, p.z - 0.01f});
        }
    }
    // 13. Wait until each block's outer colliders answer, within a frame limit per block. The
    // stage is not shrunk between the tries: our colliders answer once they are made, and
    // scaling the stage would fling the ropes' and bridges' bodies.
    for (std::size_t i = 0; i < m_BlockObjects.size(); ++i) {
        // The count starts anew for each block, and a frame is waited before the first test, so
        // ten blocks take at least ten frames. The hit is tested before the limit: an answer on
        // the 60th frame still counts.
        int32_t frames = 0;
        for (;;) {
            StopClock();
            co_await engine::NextFrame{};
            StartClock();
            ++frames;
            // The handle is checked after each wait because the block may have been destroyed
            // while the routine was suspended.
            if (!m_BlockObjects[i]) throw StageError("block " + std::to_string(i) + " vanished during the collider wait");
            if (IsHitOuterWall(*m_BlockObjects[i])) break;
            if (frames >= ColliderWaitFrameLimit)
                throw StageError("the outer walls of block " + std::to_string(i) + " (" + m_Layout->blocks()[i]->name +
                                 ") did not answer within " + std::to_string(ColliderWaitFrameLimit) + " frames");
        }
    }
    // 14.
    if (offset) offset->transform()->SetLocalPosition(offsetPlace);
    StopClock();
    co_await engine::NextFrame{};
    StartClock();
    // 15.
    StageBlockObject& firstObj = *m_BlockObjects.front();
    StageBlockObject& lastObj = *m_BlockObjects.back();
    if (enterGate && firstObj.enterMarker) {
        Transform* g = enterGate->transform();
        // The gate sits exactly on the marker in x and y but keeps the local z it had before, so
        // its depth survives the change of parent. The exit gate is treated the same way.
        const float z = g->localPosition().z;
        g->SetParent(firstObj.enterMarker->transform(), false);
        g->SetLocalPosition({0.0f, 0.0f, z});
        if (!isBossStage) {
            // Has to come before step 19, which puts an enemy on each spawn point still standing.
            ClearingAroundEnterGate(firstObj);
            StopClock();
            co_await engine::NextFrame{};
            StartClock();
        }
    }
    // 16.
    if (exitGate && lastObj.exitMarker) {
        Transform* g = exitGate->transform();
        const float z = g->localPosition().z;
        g->SetParent(lastObj.exitMarker->transform(), false);
        g->SetLocalPosition({0.0f, 0.0f, z});
    }
    if (exitGate) exitGate->onExitPlayer = [this](PlayerAction& p) { OnExitGate(p); };
    if (enterGate) enterGate->StartGate();
    if (exitGate) exitGate->StartGate();
    // Reset before step 19, which counts the bosses and adds up their life.
    m_RestBoss = 0;
    m_BossLife = 0;
    // Hidden until OnEnemyDying has counted the last boss down; that call activates the gate and
    // starts it again.
    if (isBossStage && exitGate) exitGate->gameObject()->SetActive(false);
    // 17.
    std::vector<DBMAreaEnemy> enemyTable;
    if (isBossStage) {
        for (const DBMAreaEnemy& e : bossEnemies)
            if (e.boss_group == bossGroup) enemyTable.push_back(e);
    } else {
        enemyTable = SetupAreaEnemyByRate(normalEnemies);
    }
    // The shuffle changes the order, not the odds: step 19 draws by random index and puts nothing
    // aside, so one row may serve several spawn points.
    m_Random.SuffleArray(enemyTable);
    // 18.
    const auto areaDrops = AreaStageModel::Instance().GetMasterAreaDrops(area.area_id);
    if (!areaDrops) throw StageError("area " + std::to_string(area.area_id) + " has no area-drop record");
    std::vector<DBMAreaDrop> chestTable = SetupAreaDropByRate(WithoutOwnedKeyItems(*areaDrops, kvHasKeyItems));
    // Chest order and chest draws do not go through m_Random, so they leave the sequence of the
    // stage's own draws untouched.
    XORandom::Suffle(chestTable);
    // 19.
    for (const auto& handle : m_BlockObjects) {
        StageBlockObject& block = *handle;
        // The loop walks a copy, so a change to the block's own list while an enemy is being set
        // up cannot disturb it.
        const auto spawns = block.m_EnemySpawns;
        for (const auto& spawn : spawns) {
            if (!spawn) continue;
            // An empty table is an error only when something has to be drawn from it; a stage
            // without spawn points passes. The chest table below follows the same rule.
            if (enemyTable.empty()) throw StageError("a spawn point remains while the enemy table is empty");
            const DBMAreaEnemy& entry =
                enemyTable[static_cast<std::size_t>(m_Random.Range(0, static_cast<int32_t>(enemyTable.size())))];
            const auto enemy = EnemyModel::Instance().GetMasterEnemy(entry.enemy_id);
            const auto prefab = enemyPrefabs.find(entry.enemy_id);
            if (!enemy || prefab == enemyPrefabs.end()) continue;
            const auto& drops = enemyDrops[entry.enemy_id];
            CharaCore* created = spawn->SetEnemy(player, prefab->second, *enemy, entry.base_lv + extendLv, drops ? &*drops : nullptr);
            spawn->onEnemyDying = [this](CharaCore& e) { OnEnemyDying(e); };
            if (isBossStage && created) {
                if (CharaHealth* health = created->charaHealth()) {
                    // This flag is what OnEnemyDying looks at when it counts down. Two bosses with
                    // a LifeMax of 300 and 200 give m_RestBoss 2 and m_BossLife 500.
                    health->IsBoss = true;
                    ++m_RestBoss;
                    m_BossLife += health->LifeMax();
                }
            }
        }
        for (const auto& chest : block.m_TreasureChests) {
            if (!chest) continue;
            if (chestTable.empty()) throw StageError("a chest stands while the chest table is empty");
            chest->SetDrop(chestTable[static_cast<std::size_t>(XORandom::RandRange(0, static_cast<int32_t>(chestTable.size())))]);
            // onOpenTreasureChest is looked up when the chest opens, not here, so the presenter
            // may set or replace it after the stage is built.
            chest->onOpenChest = [this](TreasureChest& c, PlayerAction& p, bool stamped) {
                if (onOpenTreasureChest) onOpenTreasureChest(c, p, stamped);
            };
        }
    }
    // 20.
    if (player && enterGate) {
        // Read now, after the gate was moved onto the first block's marker, so this is its final
        // world position.
        const Vector3 g = enterGate->transform()->position();
        const Vector3 p = player->transform()->position();
        player->transform()->SetPosition({g.x, g.y, p.z});
    }
    if (outerFilter) outerFilter->SetActive(true);
    // Comes last: from here on LateUpdate reports to the presenter, and it needs the gate and the
    // player in place.
    m_IsStartup = false;
    StopClock();
}

// Needs m_Weather to be set; both callers make sure of that. The type counts from 1, so type 4
// reads table[3], Cloudy with day 0. A type outside 1 to 6 that is not None leaves the weather as
// it is.
void PlayStage::SetupAreaWeather(int32_t areaWeatherType) {
    if (areaWeatherType == static_cast<int32_t>(DBMArea::AreaWeatherType::None))
        areaWeatherType = XORandom::RandRange(1, RandomWeatherTypeLimit);
    using WT = WeatherInfo::WeatherType;
    struct Row { WT type; int day; };
    static const Row table[] = {{WT::Sunny, 0}, {WT::Sunny, 1}, {WT::Sunny, 2}, {WT::Cloudy, 0}, {WT::Cloudy, 1}, {WT::Red, 2}};
    if (areaWeatherType < 1 || areaWeatherType > 6) return;
    const Row& r = table[areaWeatherType - 1];
    m_Weather->SetWeather(r.type, r.day, false);
}

// Used before a rebuild and after a failure. The blocks go at once, so none of the old ones is
// left when new ones are made. The deck and its templates stay for the next stage.
void PlayStage::ReleaseBlocks() {
    // The gates are scene objects: take them back before the blocks holding them go.
    if (enterGate) enterGate->transform()->SetParent(transform(), false);
    if (exitGate) exitGate->transform()->SetParent(transform(), false);
    for (auto& b : m_BlockObjects)
        if (b) engine::DestroyImmediate(b->gameObject());
    m_BlockObjects.clear();
    m_Layout.reset();
}

void PlayStage::OnDestroy() {
    // Queued: the stage may be going down together with the blocks under it.
    for (auto& b : m_BlockObjects)
        if (b) engine::Destroy(b->gameObject());
    m_BlockObjects.clear();
    m_Layout.reset();
    m_BlockDeck.reset();
    m_Templates = {};
}

// The presenter is told before the count changes: for the last boss, RestBoss() still reads 1
// inside onEnemyDying. With two bosses the first death leaves 1 and the exit stays shut; the
// second reaches 0 and opens it.
void PlayStage::OnEnemyDying(CharaCore& enemy) {
    if (onEnemyDying) onEnemyDying(enemy);
    CharaHealth* health = enemy.charaHealth();
    if (health && health->IsBoss) {
        --m_RestBoss;
        if (m_RestBoss <= 0 && exitGate) {
            exitGate->gameObject()->SetActive(true);
            exitGate->StartGate();
        }
    }
    // The effect follows the stage's kind, not the enemy's: every kill on a boss stage bursts big.
    const engine::Vector3 at = enemy.transform()->position();
    if (PlayEffector* fx = m_PlayEffector.get()) {
        if (m_IsBossStage) fx->ShowBossDying(at);
        else fx->ShowEnemyDying(at);
    }
    // Rewards need an EnemyAction and a StageRewardDrop on the stage's own object; without either
    // the kill drops nothing.
    if (auto* action = dynamic_cast<EnemyAction*>(&enemy))
        if (auto* drops = GetComponent<StageRewardDrop>()) drops->DropEnemyKillReward(*action);
}

void PlayStage::OnExitGate(PlayerAction& player) {
    if (onExitGate) onExitGate(player);
}

// A player at (3, 4) with the exit at (0, 0) gives (0.6, 0.8) and 5. The negated comparison also
// sends a NaN distance to the zero result, so nothing is divided by it.
std::pair<Vector3, float> PlayStage::GoalDirection(Vector3 player, Vector3 exit) {
    const Vector3 d{player.x - exit.x, player.y - exit.y, 0.0f};
    const float dist = std::sqrt(d.x * d.x + d.y * d.y);
    if (!(dist > 1e-6f)) return {Vector3{}, 0.0f};
    return {Vector3{d.x / dist, d.y / dist, 0.0f}, dist};
}

void PlayStage::LateUpdate() {
    if (m_IsStartup || !m_Player || !exitGate) return;
    const auto [direction, distance] = GoalDirection(m_Player->positionXY(), exitGate->transform()->position());
    // While the exit is hidden on a boss stage the distance is reported as 0, though the direction
    // is still the real one.
    if (onUpate) onUpate(direction, exitGate->gameObject()->activeInHierarchy() ? distance : 0.0f);
}

// The position is the bottom of a body that reaches up by height; its width is not considered. In
// a rect from y 0 to 10, a height of 2 fits at y = 8 but not at 8.5. The edges count as inside.
bool PlayStage::InInsideRect(engine::Rect rect, Vector3 position, float height) {
    return position.x >= rect.xMin() && position.x <= rect.xMax() && position.y >= rect.yMin() &&
           position.y + height <= rect.yMax();
}

bool PlayStage::IsInsideRangeXY(Vector3 a, Vector3 b, float dist) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy) <= dist;
}

namespace {
// Turns rates into repeated rows, so a plain random index draws by weight. Rates 1 and 3 give 25
// and 75 copies. The total need not be 100: three equal rates give 33 each, 99 in all. Once the
// sum is positive, a row with rate 0 still gets one copy because of the lower clamp.
template <class Row>
std::vector<Row> ByRate(const std::vector<Row>& rows, int32_t Row::*rate) {
    float sum = 0.0f;
    for (const Row& r : rows) sum += static_cast<float>(r.*rate);
    if (sum <= 0.0f || rows.size() < 2) return rows;
    std::vector<Row> out;
    for (const Row& r : rows) {
        const int32_t n = std::clamp(static_cast<int32_t>(std::trunc(static_cast<float>(r.*rate) * 100.0f / sum)), 1, 100);
        out.insert(out.end(), static_cast<std::size_t>(n), r);
    }
    return out;
}
}  // namespace

std::vector<DBMAreaEnemy> PlayStage::SetupAreaEnemyByRate(const std::vector<DBMAreaEnemy>& enemies) {
    return ByRate(enemies, &DBMAreaEnemy::enemy_rate);
}
std::vector<DBMAreaDrop> PlayStage::SetupAreaDropByRate(const std::vector<DBMAreaDrop>& drops) {
    return ByRate(drops, &DBMAreaDrop::drop_rate);
}

// A row is dropped only if it has a positive item id, a positive count and an owned item; rows
// that carry no item stay, so the chance of getting nothing is kept.
template <class Drop>
std::vector<Drop> PlayStage::WithoutOwnedKeyItems(const std::vector<Drop>& drops, const std::map<int32_t, DBTItem>& keyItems) {
    if (keyItems.empty()) return drops;
    std::vector<Drop> out;
    for (const Drop& d : drops)
        if (!(d.item_id > 0 && d.item_count > 0 && keyItems.count(d.item_id))) out.push_back(d);
    return out;
}
// The template's body lives in this source file, so other files can link only against the row
// types named here. A new row type needs its own line.
template std::vector<DBMAreaDrop> PlayStage::WithoutOwnedKeyItems(const std::vector<DBMAreaDrop>&, const std::map<int32_t, DBTItem>&);
template std::vector<DBMEnemyDrop> PlayStage::WithoutOwnedKeyItems(const std::vector<DBMEnemyDrop>&, const std::map<int32_t, DBTItem>&);

// The box is centred on the block and is its cell size times its world scale. A collider counts
// only as a direct child of the outer object, so a neighbour's wall reaching into the box does not
// end the wait in step 13. Without an outer object the answer is false.
bool PlayStage::IsHitOuterWall(const StageBlockObject& block) {
    const Vector3 p = block.transform()->position();
    const Vector3 s = block.transform()->lossyScale();
    const int mask = 1 << engine::LayerNames::NameToLayer("Wall");
    const Transform* outer = block.outer ? block.outer->transform() : nullptr;
    if (!outer) return false;
    for (engine::Collider2D* c : engine::Physics2D::OverlapBoxAll({p.x, p.y}, {block.cellSize.x * s.x, block.cellSize.y * s.y}, 0.0f, mask))
        if (c && c->transform()->parent() == outer) return true;
    return false;
}

void PlayStage::ClearingAroundEnterGate(StageBlockObject& block) {
    if (!block.enterMarker) return;
    const Vector3 enter = block.enterMarker->transform()->position();
    // A copy, because RemoveEnemySpawn works on the block while the loop is running.
    const auto spawns = block.m_EnemySpawns;
    for (const auto& spawn : spawns)
        if (spawn && IsInsideRangeXY(spawn->transform()->position(), enter, ClearingRange)) block.RemoveEnemySpawn(spawn.get());
}

ENGINE_REGISTER_COMPONENT(PlayStage);
