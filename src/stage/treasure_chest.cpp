/*
 * Opens a chest on a player's first touch: the trigger handler looks for a PlayerAction on the
 * parent of the touching collider and hands it to Open, which does the work and reports it.
 */
#include "stage/treasure_chest.h"

#include "engine/core/component_registry.h"
#include "play/chara_core.h"
#include "play/player_action.h"

void TreasureChest::DeclareFields(engine::FieldList& f) {
    f.Add("m_Animator", &TreasureChest::m_Animator);
    f.Add("m_ChestCollider", &TreasureChest::m_ChestCollider);
    f.Add("m_OpenSound", &TreasureChest::m_OpenSound);
}

void TreasureChest::OnTriggerEnter2D(engine::Collider2D& other) {
    if (IsOpened) return;
    engine::Transform* parent = other.transform()->parent();
    PlayerAction* player = parent ? parent->gameObject()->GetComponent<PlayerAction>() : nullptr;
    if (player) Open(*player);
}

void TreasureChest::Open(PlayerAction& player) {
    if (IsOpened) return;
    // The stamp line is read while the collider still has its size (a switched-off collider has none).
    const float top = transform()->position().y + (m_ChestCollider ? m_ChestCollider->bounds().size().y * 0.5f : 0.0f);
    if (m_Animator) m_Animator->SetTrigger(TriggerOpen);
    // Set before the callback runs, so a call made from inside it returns at the first check.
    IsOpened = true;
    if (m_ChestCollider) m_ChestCollider->SetEnabled(false);
    AppRes::Play(m_OpenSound, false);
    // A chest at y 2 with a collider 1 high has its line at 2.5; a player exactly at 2.5 has not
    // stamped it.
    const bool isStamped = player.positionXY().y > top;
    if (onOpenChest) onOpenChest(*this, player, isStamped);
}

ENGINE_REGISTER_COMPONENT(TreasureChest);
