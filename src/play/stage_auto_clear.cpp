#include "play/stage_auto_clear.h"

#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_components.h"
#include "play/chara_health.h"
#include "play/drop_item.h"
#include "play/enemy_action.h"
#include "play/play_presenter.h"
#include "play/player_action.h"
#include "play/scene/play_view.h"
#include "shell/scene_loader.h"
#include "shell/ui/named_objects.h"
#include "stage/play_stage.h"
#include "stage/stage_block_object.h"
#include "stage/stage_gate.h"
#include "stage/treasure_chest.h"

namespace {

// Frames at 60 per second: a popup's show transition before its buttons take a touch, the
// button's blink and the popup's hide after the touch, the pause between two kills, the
// longest wait for the exit to open after the last boss, and the most kills tried.
constexpr int kPopupShowFrames = 24;
constexpr int kTouchFrames = 2;
constexpr int kPopupSettleFrames = 48;
constexpr int kBetweenKillsFrames = 12;
constexpr int kExitOpenFrames = 600;
constexpr int kMostKills = 100;
// Looting: the most kills, and the longest wait for the last pick-up to reach the player.
constexpr int kMostLootKills = 400;
constexpr int kPickUpFrames = 900;

PlayStage* RunningStage() {
    if (!PlayPresenter::ExistInstance()) return nullptr;
    return PlayPresenter::Instance()->playStage.get();
}

}  // namespace

StageAutoClear::StageAutoClear(Steps steps) : m_Steps(steps) {}

bool StageAutoClear::StageRunning() {
    if (!PlayPresenter::ExistInstance() || SceneLoader::Instance()->IsLoading()) return false;
    PlayPresenter& p = *PlayPresenter::Instance();
    return p.flow().IsRunning() && !p.IsPause() && p.playView && !p.playView->IsLocked() && p.player() &&
           !p.player()->IsPause;
}

StageAutoClear::Status StageAutoClear::Fail(const std::string& why) {
    m_Phase = Phase::Failed;
    m_Error = why;
    return Status::Failed;
}

bool StageAutoClear::SkillOffered() const {
    engine::GameObject* popup = NamedObjects::Find("SkillPopup");
    return popup && popup->activeInHierarchy();
}

EnemyAction* StageAutoClear::KillNearestEnemy() {
    if (!PlayPresenter::ExistInstance()) return nullptr;
    PlayerAction* player = PlayPresenter::Instance()->player();
    if (!player) return nullptr;
    const engine::Vector3 me = player->transform()->position();
    EnemyAction* best = nullptr;
    float bestDist = std::numeric_limits<float>::max();
    for (EnemyAction* e : engine::FindObjectsOfType<EnemyAction>(false)) {
        CharaHealth* h = e->charaHealth();
        if (!h || h->Life() <= 0) continue;
        const engine::Vector3 d = e->transform()->position() - me;
        const float dist = d.x * d.x + d.y * d.y;
        if (dist < bestDist) {
            bestDist = dist;
            best = e;
        }
    }
    if (!best) return nullptr;
    CharaHealth* h = best->charaHealth();
    h->IsNoDamage = false;
    h->HitDamage(h->Life() + h->LifeMax());
    return best;
}

bool StageAutoClear::TakeSkillOffer(Phase phase) {
    if (!SkillOffered()) return false;
    // A level-up on the way offers its skills: the first is taken, by a touch.
    m_AfterSkill = phase;
    m_Phase = Phase::TapSkill;
    m_TapStep = 0;
    m_Wait = kPopupShowFrames - 1;
    return true;
}

StageAutoClear::Status StageAutoClear::LootPickUps() {
    if (TakeSkillOffer(Phase::LootPickUps)) return Status::Running;
    PlayerAction* player = PlayPresenter::Instance()->player();
    const engine::Vector3 mid = player->positionMidXY();
    int left = 0;
    for (DropItem* item : engine::FindObjectsOfType<DropItem>(false)) {
        if (item->IsObtained) continue;
        ++left;
        if (!item->CanObtain()) continue;
        // Onto the player's middle: the touch takes it at the next physics step.
        engine::Transform* t = item->transform();
        t->SetPosition({mid.x, mid.y, t->position().z});
        if (engine::Rigidbody2D* body = item->physRigid2D()) {
            body->SetVelocity({0, 0});
            body->WakeUp();
        }
    }
    if (left == 0) {
        m_Phase = Phase::Done;
        return Status::Done;
    }
    if (++m_PickUpFrames > kPickUpFrames)
        return Fail(std::to_string(left) + " pick-ups never reached the player");
    return Status::Running;
}

StageAutoClear::Status StageAutoClear::Step() {
    if (m_Phase == Phase::Failed) return Status::Failed;
    if (m_Wait > 0) {
        --m_Wait;
        return Status::Running;
    }
    if (m_Phase == Phase::Done) return Status::Done;
    PlayStage* stage = RunningStage();
    if (!stage) return Fail("no stage is being played");
    if (!stage->exitGate) return Fail("the stage has no exit gate");
    PlayerAction* player = PlayPresenter::Instance()->player();
    if (!player) return Fail("the stage has no player");

    switch (m_Phase) {
    case Phase::Start:
        if (m_Steps == Steps::Loot) m_Phase = Phase::LootEnemies;
        else if (m_Steps == Steps::ExitOnly) m_Phase = Phase::LiftPlayer;
        // With no boss left (or none at all) the exit is open or about to open.
        else if (m_Steps == Steps::Whole && stage->RestBoss() <= 0) m_Phase = Phase::WaitExit;
        else m_Phase = Phase::Bosses;
        m_ExitFrames = 0;
        return Step();

    case Phase::Bosses:
        if (TakeSkillOffer(Phase::Bosses)) return Status::Running;
        if (stage->RestBoss() <= 0) {
            m_Phase = Phase::WaitExit;
            m_ExitFrames = 0;
            return Step();
        }
        if (m_Kills >= kMostKills) return Fail(std::to_string(stage->RestBoss()) + " bosses left after " +
                                               std::to_string(m_Kills) + " kills");
        if (!KillNearestEnemy()) return Fail(std::to_string(stage->RestBoss()) + " bosses left and no enemy to hit");
        ++m_Kills;
        m_Wait = kTouchFrames + kBetweenKillsFrames - 1;
        return Status::Running;

    case Phase::TapSkill: {
        engine::GameObject* button = NamedObjects::FindChild("SkillPopup", "btnSkill1");
        if (m_TapStep == 0) {
            if (!button || !button->activeInHierarchy()) return Fail("the skill choice shows no btnSkill1");
            const std::optional<engine::Vector2> at = NamedObjects::ScreenCentre(button);
            if (!at) return Fail("the skill choice's btnSkill1 is not on a canvas");
            m_TapX = at->x;
            m_TapY = at->y;
            engine::Input::InjectTouch(m_TapX, m_TapY, engine::TouchPhase::Began, 0);
            m_TapStep = 1;
            m_Wait = kTouchFrames - 1;
            return Status::Running;
        }
        engine::Input::InjectTouch(m_TapX, m_TapY, engine::TouchPhase::Ended, 0);
        m_Phase = m_AfterSkill;
        m_Wait = kTouchFrames + kPopupSettleFrames - 1;
        return Status::Running;
    }

    case Phase::WaitExit:
        if (TakeSkillOffer(Phase::WaitExit)) return Status::Running;
        if (stage->exitGate->gameObject()->activeInHierarchy()) {
            m_Phase = m_Steps == Steps::BossesOnly ? Phase::Done : Phase::LiftPlayer;
            return m_Phase == Phase::Done ? Status::Done : Step();
        }
        if (++m_ExitFrames > kExitOpenFrames) return Fail("the exit did not open after the last boss");
        return Status::Running;

    case Phase::LootEnemies:
        if (TakeSkillOffer(Phase::LootEnemies)) return Status::Running;
        // Spawners that keep sending enemies are left to it once the kills reach the bound.
        if (m_Kills < kMostLootKills && KillNearestEnemy()) {
            ++m_Kills;
            m_Wait = kTouchFrames + kBetweenKillsFrames - 1;
            return Status::Running;
        }
        m_Phase = Phase::LootChests;
        return Step();

    case Phase::LootChests:
        for (const auto& block : stage->blockObjects()) {
            if (!block) continue;
            for (const auto& chest : block->m_TreasureChests)
                if (chest && !chest->IsOpened && chest->gameObject()->activeInHierarchy()) chest->Open(*player);
        }
        m_Phase = Phase::LootPickUps;
        m_PickUpFrames = 0;
        // The pick-ups fly out and become collectable after a short delay.
        m_Wait = kBetweenKillsFrames - 1;
        return Status::Running;

    case Phase::LootPickUps:
        return LootPickUps();

    case Phase::LiftPlayer: {
        // Away from the gate first, so that arriving on it is a new contact even when the player
        // already stood where the gate opened.
        const engine::Vector3 exit = stage->exitGate->transform()->position();
        engine::Transform* t = player->transform();
        t->SetPosition({exit.x, exit.y + 4.0f, t->position().z});
        m_Phase = Phase::PlacePlayer;
        m_Wait = 1;
        return Status::Running;
    }

    case Phase::PlacePlayer: {
        const engine::Vector3 exit = stage->exitGate->transform()->position();
        engine::Transform* t = player->transform();
        t->SetPosition({exit.x, exit.y + 0.1f, t->position().z});
        // A body at rest sleeps, and a sleeping body meets nothing new: wake it where it now is.
        if (auto* body = player->GetComponent<engine::Rigidbody2D>()) body->WakeUp();
        m_Phase = Phase::Done;
        m_Wait = 2;
        // The caller's next three frames run the physics step that meets the gate.
        return Status::Running;
    }

    case Phase::Done:
    case Phase::Failed:
        break;
    }
    return m_Phase == Phase::Done ? Status::Done : Status::Failed;
}
