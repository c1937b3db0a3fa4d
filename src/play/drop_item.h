#pragma once
// A pick-up thrown out where an enemy died or a chest opened: it carries one reward, flies out
// with a random impulse, becomes collectable after a short delay, is pulled toward the player
// once the player comes near (coins and treasures), and on contact with the player hands itself
// to the player's IDropItemReceiver. The template's root holds this component, the dynamic body
// and a solid collider; the contact area is a trigger (m_HitCollider) on a child.
#include <cstdint>

#include "datastore/reward_info.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/vector_math.h"
#include "engine/physics/physics_components.h"
#include "shell/app_res.h"

namespace engine {
class ParticleSystem;
}
class PlayerAction;

class DropItem : public engine::Component {
public:
    enum class ItemType : int32_t { None = 0, Coin = 1, Treasure = 2, LifeCure = 3 };

    static constexpr int32_t LargeCoin = 100;
    static constexpr int32_t SmallCoin = 10;
    static constexpr float TimeDelayObtain = 0.5f;
    static constexpr float TimeDelayObtainCure = 0.7f;
    static constexpr float TimeDelayDestroy = 5.0f;
    static constexpr float SuctionDistance = 2.0f;
    static constexpr float SuctionMoveScale = 8.0f;
    static constexpr float TimeCheckDistance = 0.5f;

    ItemType itemType = ItemType::None;
    int32_t itemValue = 0;
    engine::Handle<engine::GameObject> imgItem;
    engine::Handle<engine::Collider2D> m_HitCollider;
    engine::Handle<engine::ParticleSystem> effect;
    float m_Speed = 1.0f;
    AppRes::Sound obtainingSound = AppRes::Sound::Coin;
    bool IsObtained = false;
    RewardInfo rewardInfo;
    engine::Vector2 m_DropVector{0, 1};

    static void DeclareFields(engine::FieldList& f);

    void SetDropCoin(int32_t coin, PlayerAction* player);
    void SetDropInfo(const RewardInfo& reward, PlayerAction* player);
    void SetDropInfoLifeCure(const RewardInfo& reward, int32_t value, PlayerAction* player);

    bool CanObtain() const;
    void CanObtain(bool can);
    engine::Vector3 positionXY() const;
    engine::Rigidbody2D* physRigid2D();
    // True once the suction has taken the body over.
    bool IsSuction() const { return m_IsSuction; }

    // The pull of a pick-up at `from` toward `target`: the unit vector to the target times the
    // distance times SuctionMoveScale, which is the offset times the scale (and no pull at all,
    // rather than a division by zero, for a pick-up already at the target).
    static engine::Vector2 SuctionVelocity(engine::Vector3 from, engine::Vector3 target);

    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    void SetDropPhysics();
    engine::Routine WaitForSuction(engine::Handle<PlayerAction> player);

    engine::Handle<engine::Rigidbody2D> m_PhysRigid2D;
    bool IsCheckRigid = false;
    bool m_IsSuction = false;
};
