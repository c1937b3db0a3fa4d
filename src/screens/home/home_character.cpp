/*
 * Walks an object's components in order and returns the first that dynamic_cast accepts as an
 * IHomeCharacter.
 */
#include "screens/home/home_character.h"

#include "engine/core/game_object.h"

IHomeCharacter* FindHomeCharacter(engine::GameObject* character) {
    if (!character) return nullptr;
    for (engine::Component* c : character->GetComponents<engine::Component>())
        if (auto* found = dynamic_cast<IHomeCharacter*>(c)) return found;
    return nullptr;
}
