#pragma once
// The stage of the play scene. For every stage of a run the play presenter starts
// GenerateStage and waits for it: the routine picks the weather, seeds the stage stream, loads
// the area's deck (once per scene), puts up the deck's background (and, the first time, the
// deck's sky when the scene brought none), prepares the enemy and chest tables, lays the blocks out one
// per frame (the inner builder fills each), plans and builds every block's objects and outer
// ring, waits until the outer colliders answer, places the gates, gives every spawn point an
// enemy and every chest its drop, and puts the player at the entrance. During play it turns
// enemy deaths, chests and the exit into callbacks, counts bosses down and, after each frame's
// updates, reports the direction and distance from the exit to the player.
//
// Failures never leave a stage half-built and silent: a deck that cannot be loaded, a block that
// cannot be built, an empty enemy or chest table that is drawn from, or a collider wait that
// runs past ColliderWaitFrameLimit ends the routine, removes the blocks made so far, writes
// "error seed:<seed> / <message>" to the debug log and raises onGenerateFailed(message);
// IsStartup stays true and lastError() keeps the message.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "datastore/dbm_area.h"
#include "datastore/dbm_enemy.h"
#include "datastore/dbt_item.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "shell/xo_random.h"
#include "stage/stage_block_deck.h"
#include "stage/stage_block_info.h"
#include "stage/stage_block_object.h"
#include "stage/stage_deck_templates.h"
#include "stage/stage_gate.h"
#include "stage/stage_layout.h"

class CharaCore;
class PlayEffector;
class PlayerAction;
class StageBackground;
class Weather;

class PlayStage : public engine::Component {
public:
    static constexpr const char* StagePath = "Prefabs/Stages/";
    static constexpr const char* EnemyPath = "Prefabs/Enemies/";
    static constexpr int32_t MapCellCols = 128;
    static constexpr int32_t MapCellRows = 128;
    static constexpr float ClearingRange = 3.0f;
    static constexpr int32_t RandomWeatherTypeLimit = 6;
    // Frames the collider wait may spend on one block before generation fails.
    static constexpr int32_t ColliderWaitFrameLimit = 60;

    // Scene values.
    engine::Handle<engine::GameObject> offset;       // parent of every block
    engine::Handle<Weather> m_Weather;               // absent: made from the deck's weather template
    engine::Handle<StageEnterGate> enterGate;
    engine::Handle<StageExitGate> exitGate;
    engine::Handle<engine::GameObject> outerFilter;  // made active when a stage is ready
    engine::Handle<PlayEffector> m_PlayEffector;     // absent: the stage object's own, if any

    // Set by the play presenter.
    std::function<void(CharaCore&)> onEnemyDying;
    std::function<void(PlayerAction&)> onExitGate;
    std::function<void(engine::Vector3, float)> onUpate;
    std::function<void(TreasureChest&, PlayerAction&, bool)> onOpenTreasureChest;
    std::function<void(const std::string&)> onGenerateFailed;

    static void DeclareFields(engine::FieldList& f);

    // The frame-stepped generation; the area record is copied. Seed 0: no seed.
    engine::Routine GenerateStage(PlayerAction* player, DBMArea dbMArea, int32_t stageNo, bool isBossStage, int32_t seed);

    bool IsStartup() const { return m_IsStartup; }
    bool IsBossStage() const { return m_IsBossStage; }
    int32_t RestBoss() const { return m_RestBoss; }
    int32_t BossLife() const { return m_BossLife; }
    PlayerAction* player() const { return m_Player.get(); }
    Weather* weather() const { return m_Weather.get(); }
    const std::string& lastError() const { return m_LastError; }
    const StageLayout* layout() const { return m_Layout.get(); }
    const std::vector<engine::Handle<StageBlockObject>>& blockObjects() const { return m_BlockObjects; }
    StageBackground* background() const { return m_Background.get(); }
    // Thread CPU seconds the last generation spent in its own steps (frames it waited excluded).
    double lastGenerateCpuSeconds() const { return m_GenerateCpuSeconds; }
    // Frames the last generation took from its start to its end.
    int32_t lastGenerateFrames() const { return m_GenerateFrames; }

    // A kill: reported, counted against the bosses (the last one opens the exit), marked with
    // the dying effect and its reward dropped where the enemy fell.
    void OnEnemyDying(CharaCore& enemy);
    void OnExitGate(PlayerAction& player);
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // The direction from the exit towards the player (unit, or zero when they stand on one
    // point) and the distance, both in the xy plane.
    static std::pair<engine::Vector3, float> GoalDirection(engine::Vector3 player, engine::Vector3 exit);

    static bool InInsideRect(engine::Rect rect, engine::Vector3 position, float height);
    static bool IsInsideRangeXY(engine::Vector3 a, engine::Vector3 b, float dist);
    // Entries weighted by their rate: each occurs clamp(trunc(rate x 100 / sum), 1, 100) times;
    // the list itself when the sum is 0 or less or it holds fewer than two entries.
    static std::vector<DBMAreaEnemy> SetupAreaEnemyByRate(const std::vector<DBMAreaEnemy>& enemies);
    static std::vector<DBMAreaDrop> SetupAreaDropByRate(const std::vector<DBMAreaDrop>& drops);
    // Without the entries of owned key items (a key item drops only until it is owned).
    template <class Drop>
    static std::vector<Drop> WithoutOwnedKeyItems(const std::vector<Drop>& drops, const std::map<int32_t, DBTItem>& keyItems);
    // The outer wall test: true when any Wall collider the block's box touches belongs to its
    // outer part (every collider is looked at, not only the first).
    static bool IsHitOuterWall(const StageBlockObject& block);
    // Removes the block's spawn points within ClearingRange of its enter marker.
    static void ClearingAroundEnterGate(StageBlockObject& block);

private:
    engine::Routine GenerateSteps(PlayerAction* player, DBMArea area, int32_t stageNo, bool isBossStage, int32_t seed);
    void SetupAreaWeather(int32_t areaWeatherType);
    void ReleaseBlocks();
    void Fail(const std::string& message);
    void StartClock();
    void StopClock();

    engine::Handle<StageBackground> m_Background;
    std::optional<StageBlockDeck> m_BlockDeck;
    StageDeckTemplates m_Templates;
    std::unique_ptr<StageLayout> m_Layout;
    std::vector<engine::Handle<StageBlockObject>> m_BlockObjects;
    engine::Handle<PlayerAction> m_Player;
    bool m_IsStartup = false;
    XORandom m_Random;
    bool m_IsBossStage = false;
    int32_t m_RestBoss = 0;
    int32_t m_BossLife = 0;
    std::string m_LastError;
    double m_GenerateCpuSeconds = 0.0;
    double m_ClockStart = 0.0;
    int32_t m_GenerateFrames = 0;
};
