/*
 * Lets one action at a time control the enemy, with the order of m_AIActions deciding between
 * several that are ready.
 */
#include "play/enemy_ai/enemy_ai_custom.h"

#include "play/enemy_action.h"
#include "play/enemy_ai/ai_action.h"

ENGINE_REGISTER_COMPONENT(EnemyAICustom);

void EnemyAICustom::Action(EnemyAction& enemy, float deltaTime) {
    if (enemy.IsDead()) return;
    for (const engine::Handle<AIAction>& a : m_AIActions)
        if (AIAction* action = a.get()) action->UpdateCoolTime(deltaTime);
    AIAction* running = activeAction.get();
    if (!running || !running->IsActive()) {
        AIAction* chosen = nullptr;
        for (const engine::Handle<AIAction>& a : m_AIActions) {
            AIAction* action = a.get();
            if (action && !action->IsCoolTime() && action->IsMatchTrigger(enemy)) {
                chosen = action;
                break;
            }
        }
        // Without a replacement, an expired action is stepped again, and its false result clears
        // activeAction below. Refresh must precede that step because it loads the timers.
        if (chosen) {
            activeAction = chosen;
            chosen->Refresh(enemy);
            running = chosen;
        } else if (!running) {
            return;
        }
    }
    if (!running->Action(enemy, deltaTime)) activeAction = nullptr;
}
