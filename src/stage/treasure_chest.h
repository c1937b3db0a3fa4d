#pragma once
// A treasure chest standing on a dead end of a block. Generation stores its area drop; the
// first touch of the player's body opens it once: the animator's "ToOpen" trigger fires, the
// collider is switched off, the open sound plays and onOpenChest reports the opening (the
// player's reaction and the reward drop are the play scene's).
#include <functional>
#include <optional>

#include "datastore/dbm_area.h"
#include "datastore/reward_info.h"
#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "engine/physics/physics_components.h"
#include "shell/app_res.h"
#include "stage/stage_obj_base.h"

class PlayerAction;

class TreasureChest : public StageObjBase {
public:
    static constexpr int TriggerOpen = engine::Animator::StringToHash("ToOpen");
    static inline const RewardInfo EmptyReward{};

    engine::Handle<engine::Animator> m_Animator;
    engine::Handle<engine::Collider2D> m_ChestCollider;
    AppRes::Sound m_OpenSound = AppRes::Sound::ItemGet;
    std::optional<DBMAreaDrop> m_AreaDrop;
    bool IsOpened = false;

    // (chest, player, isStamped): set by the stage; isStamped when the player stood strictly
    // above the chest's top half-height line.
    std::function<void(TreasureChest&, PlayerAction&, bool)> onOpenChest;

    StageObjType objType() const override { return StageObjType::TreasureBox; }
    static void DeclareFields(engine::FieldList& f);

    void SetDrop(const DBMAreaDrop& drop) { m_AreaDrop = drop; }
    RewardInfo dropReward() const { return m_AreaDrop ? m_AreaDrop->ToRewardInfo() : EmptyReward; }
    engine::Animator* animator() const { return m_Animator.get(); }
    engine::Collider2D* chestCollider() const { return m_ChestCollider.get(); }

    void OnTriggerEnter2D(engine::Collider2D& other) override;
    // The opening itself, for a touch by this player.
    void Open(PlayerAction& player);
};
