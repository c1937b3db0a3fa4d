#pragma once
// Enemy shots: they hurt only the player, through the player's hit collider (layer "CharaHit").
// EnemyShot is removed at the end of its life; EnemyShortShot is spent at the end of its life
// and removed 5 s later, flying on harmlessly in between.
#include "play/combat/shot_base.h"

class EnemyShot : public ShotBase {
protected:
    void OnHit(engine::Collider2D& other) override;
};

class EnemyShortShot : public EnemyShot {
public:
    static constexpr float TimeDestroyAfterLife = 5.0f;

protected:
    void OnEndLifeTime() override;
};
