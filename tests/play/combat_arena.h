// The character arena with what combat needs: tweens advanced every frame, enemies made in
// code (a body on "CharaWalk" with a capsule standing on its origin and a trigger hit area on
// "CharaHit", enemy side, no no-damage window), and the player's hit records collected.
#pragma once

#include <vector>

#include "engine/physics/physics_components.h"
#include "engine/tween/tween_manager.h"
#include "play/chara_health.h"
#include "play/chara_physics.h"
#include "play/combat/hit_info.h"
#include "play/enemy_action.h"
#include "play_arena.h"
#include "shell/phys_layer.h"

namespace play_test {

class CombatArena : public Arena {
protected:
    CombatArena() {
        tweenHook = engine.hooks().tweens.Add([] {
            TweenManager::Instance().Update(Time::deltaTime(), Time::unscaledDeltaTime());
        });
    }
    ~CombatArena() override {
        TweenManager::Instance().KillAll();
        engine.hooks().tweens.Remove(tweenHook);
    }

    struct Enemy {
        EnemyAction* action = nullptr;
        CharaHealth* health = nullptr;
        BoxCollider2D* hitArea = nullptr;
        GameObject* object() const { return action->gameObject(); }
    };

    // An enemy standing at (x, y): capsule 0.3 x 0.4 on its feet, hit area of the same size.
    Enemy MakeEnemy(float x, float y, int life = 100, int attack = 10, bool boss = false, bool gravity = true) {
        GameObject* g = GameObject::Create("Enemy");
        g->SetLayer(PhysLayer::CharaWalk());
        g->transform()->SetPosition({x, y, 0});
        Rigidbody2D* rb = g->AddComponent<Rigidbody2D>();
        rb->SetFreezeRotation(true);
        if (!gravity) rb->SetGravityScale(0);
        CapsuleCollider2D* cap = g->AddComponent<CapsuleCollider2D>();
        cap->SetSize({0.3f, 0.4f});
        cap->SetOffset({0, 0.2f});
        g->AddComponent<CharaPhysics>();
        CharaHealth* h = g->AddComponent<CharaHealth>();
        h->belong(CharaHealth::Belong::EnemySide);
        h->SetLife(life, life);
        h->IsBoss = boss;
        EnemyAction* e = g->AddComponent<EnemyAction>();
        e->SetAttackPower(attack);
        GameObject* hit = GameObject::Create("HitArea", g->transform());
        hit->SetLayer(PhysLayer::CharaHit());
        BoxCollider2D* box = hit->AddComponent<BoxCollider2D>();
        box->SetIsTrigger(true);
        box->SetSize({0.3f, 0.4f});
        box->SetOffset({0, 0.2f});
        return Enemy{e, h, box};
    }

    // The player at (x, y) with its hit records collected into `hits`.
    PlayerAction* SpawnFighter(float x, float y) {
        PlayerAction* p = Spawn(x, y);
        hitSubscription = p->onHitEvent().Subscribe([this](const HitInfo& info) { hits.push_back(info); });
        return p;
    }
    int life() { return player->charaHealth()->Life(); }
    int Count(DamageState state) const {
        int n = 0;
        for (const HitInfo& h : hits)
            if (h.state == state && !h.IsCure()) ++n;
        return n;
    }

    int tweenHook = -1;
    std::vector<HitInfo> hits;
    engine::rx::Disposable hitSubscription;
};

}  // namespace play_test
