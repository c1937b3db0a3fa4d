#pragma once
// The standing searcher (turrets, plants): idle until the player comes near, then it faces the
// player and attacks through its driver; it never moves.
#include "play/enemy_ai/enemy_ai_searcher.h"

class EnemyAIFixed : public EnemyAISearcher {
public:
    float m_WaitAttack = 0;

protected:
    void OnIdleAction(EnemyAction& enemy, float deltaTime) override;
    void OnSearchRangeAction(EnemyAction& enemy, float dist, float deltaTime) override;
};
