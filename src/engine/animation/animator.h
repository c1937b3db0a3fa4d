#pragma once
// Animation state machine component: named states playing keyframed clips, parameters
// (triggers, bools, floats, integers) and transitions between states. Registered in
// templates as "Animator"; its controller is a JSON resource named by the field "controller".
//
// (First cut: the component exists so scenes can hold one; the state machine follows.)
#include <string>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"

namespace engine {

class Animator : public Component {
public:
    // Resource path of the controller (e.g. "Animations/loading"), empty for none.
    std::string m_controller;

    static void DeclareFields(FieldList& f) { f.Add("controller", &Animator::m_controller); }
};

}  // namespace engine
