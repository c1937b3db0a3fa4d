#pragma once
// Binds the interface canvases of a scene to the camera manager's interface camera before the
// scene's first frame.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"

class CanvasController : public engine::Component {
public:
    std::vector<engine::Handle<engine::ui::Canvas>> m_Canvases;

    static void DeclareFields(engine::FieldList& f) { f.Add("m_Canvases", &CanvasController::m_Canvases); }

    void Start() override;
};
