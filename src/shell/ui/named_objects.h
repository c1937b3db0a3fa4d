#pragma once
// Finding interface objects by name, for the automation tools (the executable's --script and the
// in-process run driver of the tests): the first object of a name anywhere, or a child of a
// named object ("Popup/btnOk"), where a touch would land on it, and whether it takes touches now.
#include <optional>
#include <string>

#include "engine/core/vector_math.h"

namespace engine {
class GameObject;
}

namespace NamedObjects {

// The first object named `name` under the root objects (roots first, then depth first),
// active or not; null when none.
engine::GameObject* Find(const std::string& name);
// The first object named `child` under the first object named `parent`; null when none.
engine::GameObject* FindChild(const std::string& parent, const std::string& child);

// The centre of an interface object in the engine's screen space (origin bottom-left); none
// when it is not on a canvas.
std::optional<engine::Vector2> ScreenCentre(engine::GameObject* object);

// Whether a touch at the object's centre reaches it now: it is active, on a canvas, no view
// around it is fading in or out or locked, and the
// top-most interface hit there has its click (or press) handler on this object, inside it or
// around it (a caption on a panel that takes the touch).
bool TakesTouches(engine::GameObject* object);

// The first active object that takes touches for a path: "name" (any object of that name) or
// "parent/name" (a child of the first object named parent). Null when none does.
engine::GameObject* FindTouchable(const std::string& path);

}  // namespace NamedObjects
