#pragma once
// The warping searcher (spirits, mages): while hunting it faces the player, attacks through its
// driver and every CoolTime seconds warps to a floor point of its block near itself and not too
// near the player. The floor points are found once from the block's cell area (a box cast down
// from every inner cell corner), shuffled with the shared stream.
#include <vector>

#include "play/enemy_ai/enemy_ai_searcher.h"

class EnemyAITelepoter : public EnemyAISearcher {
public:
    static constexpr float CoolTimeDefault = 3.0f;
    static constexpr float WarpRangeDefault = 2.0f;
    static constexpr float MinDistanceToNow = 0.2f;     // a warp moves at least this far
    static constexpr float MinDistanceToPlayer = 1.0f;  // and lands at least this far from the player

    float m_CoolTime = CoolTimeDefault;
    float m_WarpRange = WarpRangeDefault;
    float m_WaitAction = 0;
    std::vector<engine::Vector3> WarpPositions;
    std::vector<engine::Vector3> TempPositions;
    float m_WaitAttack = 0;

    static void DeclareFields(engine::FieldList& f);

    float CoolTime() const { return m_CoolTime; }
    float WarpRange() const { return m_WarpRange; }

    // Finds the floor points of the block among this object's parents; without a block the list
    // is kept as it is.
    void SetupWarpPositions();
    // A kept point (near the enemy, away from the player) drawn uniformly; when none is kept, any
    // of the points. Requires a non-empty list.
    engine::Vector3 PickupWarpPosition(engine::Vector3 posEnemy, engine::Vector3 posPlayer);

protected:
    void OnInit(EnemyAction& enemy) override;
    void OnSetup(EnemyAction& enemy) override;
    void OnIdleAction(EnemyAction& enemy, float deltaTime) override;
    void OnSearchRangeAction(EnemyAction& enemy, float dist, float deltaTime) override;
};
