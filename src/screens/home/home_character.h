#pragma once
// What the home screen needs of the character standing on it: a walk to a tab page's place, a
// pause while a run starts, what the avatar model dresses and the follow camera on it. The scene's
// character object carries a component implementing this; the presenter finds it there, so the
// home screen works (and is tested) with any character that does.
#include "models/character_services.h"

namespace engine {
class GameObject;
}
class FollowerCamera2D;

class IHomeCharacter {
public:
    virtual ~IHomeCharacter() = default;
    // Walks to world x `posTargetX` and stops there facing right when `stopDirRight`, else left.
    virtual void SetRemoteMove(float posTargetX, bool stopDirRight) = 0;
    virtual bool IsPause() const = 0;
    virtual void IsPause(bool pause) = 0;
    // What the avatar model dresses; null when the character takes no dressing.
    virtual IPlayerAction* avatarCharacter() = 0;
    // The follow camera on the character; null when it has none.
    virtual FollowerCamera2D* followCamera() = 0;
};

// The first component of `character` that is a home character; null when there is none.
IHomeCharacter* FindHomeCharacter(engine::GameObject* character);
