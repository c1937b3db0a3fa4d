#pragma once
// A persistent scene object that hosts the routines of plain single-instance
// services that have no object of their own (the screen share's capture routine).
// The services take their host through a seam, so the application root can host
// them instead once it exists.
#include "engine/core/component.h"

class ServiceRoutineHost : public engine::Component {
public:
    // The live host, else a new object "ServiceRoutineHost" kept across scene loads.
    static ServiceRoutineHost* Instance();
    void Awake() override;
};
