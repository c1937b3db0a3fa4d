#pragma once
// The composable behaviour: it runs the AIAction components on its object (ai_action.h). Each
// physics step every action's cool time runs; when nothing is running, or the running action
// is no longer active, the first action by priority that is not cooling and whose trigger
// matches is chosen and refreshed; the running action then acts (in the step it was chosen).
#include "engine/core/object.h"
#include "play/enemy_ai.h"

class EnemyAICustom : public EnemyAI {
public:
    engine::Handle<AIAction> activeAction;

    AIAction* ActiveAction() const { return activeAction.get(); }
    void Action(EnemyAction& enemy, float deltaTime) override;
};
