#pragma once
// Trigger objects that block templates carry: a time bonus (a pick-up that pauses the run and
// shows a random in-play bonus reward once) and a tutorial hint (shown while the player stands
// in it). A touch by the player's body reports the event on the player's play-event stream; a
// touch by anything else is ignored.
#include <cstdint>
#include <optional>
#include <string>

#include "datastore/dbm_time_bonus.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/physics/physics_components.h"

class PlayerAction;

class PlayEvent : public engine::Component {
public:
    enum class EventType : int32_t { None = 0, TimeBonus = 1, Tutorial = 2 };

    engine::Handle<engine::Collider2D> m_EventCollider;

    static void DeclareFields(engine::FieldList& f);

    engine::Collider2D* eventCollider() const { return m_EventCollider.get(); }
    virtual EventType eventType() const = 0;
    virtual void OnHitEvent(engine::Collider2D& collider) = 0;

    void OnTriggerEnter2D(engine::Collider2D& other) override { OnHitEvent(other); }

    // The player whose body `collider` is (its parent object carries the player), else null.
    static PlayerAction* FindPlayer(engine::Collider2D& collider);
};

class TimeBonusEvent : public PlayEvent {
public:
    bool IsObtained = false;
    // The bonus reward; without an in-play bonus in the master data it stays empty and the
    // event reports nothing.
    std::optional<DBMTimeBonusReward> bonusInfo;

    static void DeclareFields(engine::FieldList& f) { PlayEvent::DeclareFields(f); }

    EventType eventType() const override { return EventType::TimeBonus; }
    int32_t TimeBonusId() const { return bonusInfo ? bonusInfo->time_bonus_id : 0; }

    void Start() override;
    void OnHitEvent(engine::Collider2D& collider) override;
    // Removes the event's object (after the bonus popup has closed).
    void DeleteTimeBonusEvent();
};

class TutorialEvent : public PlayEvent {
public:
    // The hint pictures as "deck/name" sprite paths; an empty path is no picture.
    std::string m_RightHintImage;
    std::string m_LeftHintImage;
    std::string m_RightActionImage;
    std::string m_LeftActionImage;
    std::string m_HintTextKey;
    // The player is inside the trigger.
    bool IsShowImage = false;

    static void DeclareFields(engine::FieldList& f);

    EventType eventType() const override { return EventType::Tutorial; }
    const std::string& rightHintImage() const { return m_RightHintImage; }
    const std::string& leftHintImage() const { return m_LeftHintImage; }
    const std::string& rightActionImage() const { return m_RightActionImage; }
    const std::string& leftActionImage() const { return m_LeftActionImage; }
    const std::string& hintTextKey() const { return m_HintTextKey; }

    void OnHitEvent(engine::Collider2D& collider) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
};
