/*
 * Scans the enemy's stage block for floor points and, while hunting, moves the enemy among them.
 * The scan fills WarpPositions; OnSetup repeats it only when the list is still empty. Both timers
 * run down in the hunting step alone, so they stand still while idle. An attack that is running or
 * has just begun takes the whole step, and a warp can happen only in a step the attack leaves
 * free.
 */
#include "play/enemy_ai/enemy_ai_telepoter.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics2d.h"
#include "play/combat/enemy_ai_attack.h"
#include "play/enemy_action.h"
#include "play/player_action.h"
#include "shell/phys_layer.h"
#include "shell/xo_random.h"
#include "stage/stage_block_object.h"

ENGINE_REGISTER_COMPONENT(EnemyAITelepoter);

namespace {
float Distance(engine::Vector3 a, engine::Vector3 b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

void EnemyAITelepoter::DeclareFields(engine::FieldList& f) {
    EnemyAI::DeclareFields(f);
    f.Add("m_CoolTime", &EnemyAITelepoter::m_CoolTime);
    f.Add("m_WarpRange", &EnemyAITelepoter::m_WarpRange);
}

void EnemyAITelepoter::OnInit(EnemyAction& /*enemy*/) { SetupWarpPositions(); }

void EnemyAITelepoter::OnSetup(EnemyAction& /*enemy*/) {
    if (WarpPositions.empty()) SetupWarpPositions();
}

void EnemyAITelepoter::SetupWarpPositions() {
    StageBlockObject* block = GetComponentInParent<StageBlockObject>();
    if (!block) return;
    // The block's cell area: its object stands at the block's centre.
    const engine::Vector3 c = block->transform()->position();
    const engine::Vector3 s = block->transform()->lossyScale();
    // The absolute scale keeps the area positive for a block mirrored by a negative scale.
    const float width = block->cellSize.x * std::fabs(s.x);
    const float height = block->cellSize.y * std::fabs(s.y);
    const float left = c.x - width / 2;
    const float top = c.y + height / 2;
    const int mask = PhysLayer::BitMaskGround();
    std::vector<engine::Vector3> found;
    // The small addition keeps a width of 9.9999 from flooring to 9. A width of 10 gives inner
    // corners 1 to 9.
    const int cols = static_cast<int>(std::floor(width + 1e-3f));
    const int rows = static_cast<int>(std::floor(height + 1e-3f));
    for (int i = 1; i <= cols - 1; ++i) {
        const float x = left + static_cast<float>(i);
        for (int j = 1; j <= rows - 1; ++j) {
            const float y = top - height + static_cast<float>(j);
            if (engine::Physics2D::OverlapBox({x, y}, SizeHitCheck, 0.0f, mask)) continue;  // inside a wall
            // The cast reaches one unit down, so a corner higher above the floor yields no point.
            // What is stored is where the box touched, not the corner.
            const engine::RaycastHit2D hit = engine::Physics2D::BoxCast({x, y}, SizeHitCheck, 0.0f, {0, -1}, 1.0f, mask);
            if (hit) found.push_back({hit.point().x, hit.point().y, 0});
        }
    }
    WarpPositions = std::move(found);
    if (!WarpPositions.empty()) XORandom::Suffle(WarpPositions);
    TempPositions.assign(WarpPositions.size(), engine::Vector3{});
}

engine::Vector3 EnemyAITelepoter::PickupWarpPosition(engine::Vector3 posEnemy, engine::Vector3 posPlayer) {
    int32_t kept = 0;
    if (TempPositions.size() < WarpPositions.size()) TempPositions.resize(WarpPositions.size());
    for (const engine::Vector3& p : WarpPositions) {
        if (Distance(p, posPlayer) < MinDistanceToPlayer) continue;
        const float d = Distance(p, posEnemy);
        // Kept points are packed at the front of TempPositions; entries from kept onward are
        // leftovers. With a WarpRange of 2, a point 1.5 away is kept, while 0.1 and 2.5 are not.
        if (d >= MinDistanceToNow && d <= m_WarpRange) TempPositions[static_cast<std::size_t>(kept++)] = p;
    }
    if (kept > 0) return TempPositions[static_cast<std::size_t>(XORandom::RandRange(0, kept))];
    // The fallback ignores the distance limits, so this warp may be longer than WarpRange or end
    // beside the player.
    return WarpPositions[static_cast<std::size_t>(XORandom::RandRange(0, static_cast<int32_t>(WarpPositions.size())))];
}

void EnemyAITelepoter::OnIdleAction(EnemyAction& enemy, float /*deltaTime*/) { ToIdle(enemy); }

void EnemyAITelepoter::OnSearchRangeAction(EnemyAction& enemy, float dist, float deltaTime) {
    FacePlayer(enemy);
    if (m_WaitAction > 0) m_WaitAction -= deltaTime;
    if (m_WaitAttack > 0) m_WaitAttack -= deltaTime;
    if (EnemyAIAttack* attack = enemyAIAttack()) {
        if (attack->IsActionNow) return;
        if (m_WaitAttack <= 0) {
            m_WaitAttack = 0;
            const float range = attack->DistanceAttackRange();
            // A range of zero or less sets no distance limit on the attack.
            if (range <= 0 || dist <= range) {
                m_WaitAttack = attack->Action(enemy, deltaTime);
                return;
            }
        }
    }
    if (m_WaitAction > 0) return;
    // The wait restarts before the checks below, so an empty list is tried again only after
    // another CoolTime.
    m_WaitAction = m_CoolTime;
    PlayerAction* player = enemy.player();
    if (WarpPositions.empty() || !player) return;
    const engine::Vector3 to = PickupWarpPosition(enemy.positionXY(), player->positionXY());
    engine::Transform* t = enemy.transform();
    t->SetPosition({to.x, to.y, t->position().z});
}
