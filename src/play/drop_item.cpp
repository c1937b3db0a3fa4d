/*
 * Runs a pick-up from its launch to its removal. A set-up call stores the reward and, for coins
 * and treasures with a player, starts a routine that polls the distance. Start reads the item type
 * and drop vector, so set-up has to come before it; it launches the body, closes the contact area
 * and reopens it after a delay. Contact with the player sets IsObtained, which ends the pull loop,
 * blocks a second hand-over and schedules the object's removal.
 */
#include "play/drop_item.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/scene_render/particle_system.h"
#include "play/drop_item_receiver.h"
#include "play/player_action.h"
#include "shell/time_event.h"

ENGINE_REGISTER_COMPONENT(DropItem);

void DropItem::DeclareFields(engine::FieldList& f) {
    f.Add("itemType", &DropItem::itemType);
    f.Add("itemValue", &DropItem::itemValue);
    f.Add("imgItem", &DropItem::imgItem);
    f.Add("m_HitCollider", &DropItem::m_HitCollider);
    f.Add("effect", &DropItem::effect);
    f.Add("m_Speed", &DropItem::m_Speed);
    f.Add("obtainingSound", &DropItem::obtainingSound);
    f.Add("m_DropVector", &DropItem::m_DropVector);
}

void DropItem::SetDropCoin(int32_t coin, PlayerAction* player) {
    itemType = ItemType::Coin;
    rewardInfo = RewardInfo::CreteCoinReward(coin);
    if (player) StartRoutine(WaitForSuction(player));
}

void DropItem::SetDropInfo(const RewardInfo& reward, PlayerAction* player) {
    rewardInfo = reward;
    itemType = reward.kind() == RewardInfo::Kind::Coin ? ItemType::Coin : ItemType::Treasure;
    if (player) StartRoutine(WaitForSuction(player));
}

// Unlike the other two set-ups this starts no suction routine, so a cure stays where it lands
// until the player touches it. Without a player the template's drop vector is kept.
void DropItem::SetDropInfoLifeCure(const RewardInfo& reward, int32_t value, PlayerAction* player) {
    // The cure flies out behind the player.
    if (player) m_DropVector = player->IsFacingRight() ? engine::Vector2{-0.5f, 1.0f} : engine::Vector2{0.5f, 1.0f};
    itemType = ItemType::LifeCure;
    itemValue = value;
    rewardInfo = reward;
}

bool DropItem::CanObtain() const {
    // The collider's enabled state is the only record of being collectable; without a collider the
    // answer is always false, and the suction never begins.
    const engine::Collider2D* c = m_HitCollider.get();
    return c && c->enabled();
}

void DropItem::CanObtain(bool can) {
    engine::Collider2D* c = m_HitCollider.get();
    if (!c) return;
    c->SetEnabled(can);
    // A pick-up that came to rest sleeps, and a sleeping pair finds no new contact: wake the body
    // so that a player already standing on the pick-up collects it.
    if (can) {
        if (engine::Rigidbody2D* body = physRigid2D()) body->WakeUp();
    }
}

engine::Vector3 DropItem::positionXY() const {
    engine::Vector3 p = transform()->position();
    p.z = 0;
    return p;
}

engine::Rigidbody2D* DropItem::physRigid2D() {
    if (!IsCheckRigid) {
        IsCheckRigid = true;
        m_PhysRigid2D = GetComponent<engine::Rigidbody2D>();
    }
    return m_PhysRigid2D.get();
}

engine::Vector2 DropItem::SuctionVelocity(engine::Vector3 from, engine::Vector3 target) {
    const engine::Vector2 offset{target.x - from.x, target.y - from.y};
    // A NaN or infinite offset would end up in the body's velocity, so it gives no pull. Otherwise
    // an offset of (0.5, -1) gives (4, -8), and the speed drops as the gap closes.
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) return {0, 0};
    return {offset.x * SuctionMoveScale, offset.y * SuctionMoveScale};
}

void DropItem::Start() {
    if (engine::ParticleSystem* e = effect.get()) e->Stop();
    SetDropPhysics();
    CanObtain(false);
    // The wait is chosen from itemType here, once: 0.7 s for a cure, 0.5 s for the rest.
    const float wait = itemType == ItemType::LifeCure ? TimeDelayObtainCure : TimeDelayObtain;
    StartRoutine(TimeEvent::DelayAction(wait, [this] { CanObtain(true); }));
}

void DropItem::SetDropPhysics() {
    engine::Rigidbody2D* body = physRigid2D();
    if (!body) return;
    engine::Vector2 dir = itemType == ItemType::LifeCure ? m_DropVector
                                                         : engine::Vector2{engine::Random::Range(-0.5f, 0.5f), 1.0f};
    // Only the direction of the vector counts: (0.5, 1) has length about 1.118 and becomes about
    // (0.45, 0.89). A vector of almost no length cannot be normalised and turns into straight up.
    // The strength comes from m_Speed alone, so a speed of 2 gives an impulse between 2 and 3.
    const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    dir = len > 1e-6f ? engine::Vector2{dir.x / len, dir.y / len} : engine::Vector2{0, 1};
    const float power = m_Speed * engine::Random::Range(1.0f, 1.5f);
    body->AddForce({dir.x * power, dir.y * power}, engine::ForceMode2D::Impulse);
}

engine::Routine DropItem::WaitForSuction(engine::Handle<PlayerAction> player) {
    co_await engine::WaitSeconds{TimeCheckDistance};
    for (;;) {
        // The handle is resolved again after each wait, because the player may be gone by then;
        // the routine then simply ends.
        PlayerAction* p = player.get();
        if (!p) co_return;
        const engine::Vector3 mid = p->positionMidXY();
        const engine::Vector3 me = positionXY();
        const float dx = mid.x - me.x, dy = mid.y - me.y;
        // Compares squares to spare a root: offsets 1 and 1.5 give 3.25, within the limit of 4.
        // CanObtain keeps the pull from starting while contact would still be ignored.
        if (dx * dx + dy * dy <= SuctionDistance * SuctionDistance && CanObtain()) break;
        co_await engine::WaitSeconds{TimeCheckDistance};
    }
    engine::Rigidbody2D* body = physRigid2D();
    if (!body) co_return;
    m_IsSuction = true;
    // A kinematic body ignores gravity and forces, so the velocity set below is all that moves it.
    body->SetIsKinematic(true);
    // The pull drives the body from now on: its solid shape has nothing left to land on (a
    // kinematic body meets no ground), so it is switched off and only the contact area is tested.
    for (engine::Collider2D* c : GetComponents<engine::Collider2D>())
        if (!c->isTrigger()) c->SetEnabled(false);
    // The velocity is renewed every frame because the player keeps moving; OnTriggerEnter2D ends
    // the loop by setting IsObtained.
    while (!IsObtained) {
        PlayerAction* p = player.get();
        if (!p) co_return;
        body->SetVelocity(SuctionVelocity(positionXY(), p->positionMidXY()));
        co_await engine::NextFrame{};
    }
}

void DropItem::OnTriggerEnter2D(engine::Collider2D& other) {
    if (IsObtained || !CanObtain()) return;
    // The player is looked for on the direct parent of the touching collider, so a collider on the
    // player's root object or deeper down does not collect.
    engine::Transform* parent = other.transform()->parent();
    PlayerAction* player = parent ? parent->gameObject()->GetComponent<PlayerAction>() : nullptr;
    if (!player) return;
    AppRes::Play(obtainingSound, false);
    IsObtained = true;
    if (engine::GameObject* img = imgItem.get()) img->SetActive(false);
    if (engine::ParticleSystem* e = effect.get()) e->Play();
    IDropItemReceiver* receiver = dynamic_cast<IDropItemReceiver*>(player);
    // Runs only when the controller is no receiver itself; the first component that implements the
    // interface wins.
    for (int i = 0; !receiver && i < player->gameObject()->componentCount(); ++i)
        receiver = dynamic_cast<IDropItemReceiver*>(player->gameObject()->GetComponentAt(i));
    if (receiver) receiver->OnGetDropItem(*player, *this);
    // Hidden from now on: its body has nothing left to do while the effect plays out.
    if (engine::Rigidbody2D* body = physRigid2D()) body->SetSimulated(false);
    StartRoutine(TimeEvent::DelayAction(TimeDelayDestroy, [this] { engine::Destroy(gameObject()); }));
}
