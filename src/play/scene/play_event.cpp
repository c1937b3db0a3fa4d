/*
 * Turns trigger contacts into play events for the player. A contact arrives in OnHitEvent,
 * FindPlayer filters out whatever is not the player's body, and the event object then passes
 * itself to PlayerAction::OnPlayEvent, carrying its state in its own fields.
 */
#include "play/scene/play_event.h"

#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "models/time_bonus_model.h"
#include "play/player_action.h"

void PlayEvent::DeclareFields(engine::FieldList& f) { f.Add("m_EventCollider", &PlayEvent::m_EventCollider); }

// Looks only one level up: a collider without a parent, or whose parent lacks a PlayerAction,
// yields null.
PlayerAction* PlayEvent::FindPlayer(engine::Collider2D& collider) {
    engine::Transform* parent = collider.transform()->parent();
    return parent ? parent->gameObject()->GetComponent<PlayerAction>() : nullptr;
}

void TimeBonusEvent::Start() { bonusInfo = TimeBonusModel::Instance().GetTimeBonusRewardInPlay(); }

void TimeBonusEvent::OnHitEvent(engine::Collider2D& collider) {
    if (IsObtained || !bonusInfo) return;
    PlayerAction* player = FindPlayer(collider);
    if (!player) return;
    // Marked and switched off before the report, so a further contact cannot report the bonus
    // again.
    IsObtained = true;
    if (engine::Collider2D* c = eventCollider()) c->SetEnabled(false);
    player->OnPlayEvent(this);
}

void TimeBonusEvent::DeleteTimeBonusEvent() { engine::Destroy(gameObject()); }

void TutorialEvent::DeclareFields(engine::FieldList& f) {
    PlayEvent::DeclareFields(f);
    f.Add("m_RightHintImage", &TutorialEvent::m_RightHintImage);
    f.Add("m_LeftHintImage", &TutorialEvent::m_LeftHintImage);
    f.Add("m_RightActionImage", &TutorialEvent::m_RightActionImage);
    f.Add("m_LeftActionImage", &TutorialEvent::m_LeftActionImage);
    f.Add("m_HintTextKey", &TutorialEvent::m_HintTextKey);
}

void TutorialEvent::OnHitEvent(engine::Collider2D& collider) {
    PlayerAction* player = FindPlayer(collider);
    if (!player) return;
    IsShowImage = true;
    player->OnPlayEvent(this);
}

// Reports the same event once more with IsShowImage cleared; PlayView::SetTutorial hides its panel
// on that value.
void TutorialEvent::OnTriggerExit2D(engine::Collider2D& other) {
    PlayerAction* player = FindPlayer(other);
    if (!player) return;
    IsShowImage = false;
    player->OnPlayEvent(this);
}

ENGINE_REGISTER_COMPONENT(TimeBonusEvent);
ENGINE_REGISTER_COMPONENT(TutorialEvent);
