/*
 * Hands the interface camera to each canvas still alive; a manager must exist unless the list is
 * empty.
 */
#include "shell/canvas_controller.h"

#include "shell/camera_manager.h"

ENGINE_REGISTER_COMPONENT(CanvasController);

void CanvasController::Start() {
    if (m_Canvases.empty()) return;
    engine::CameraComponent* uiCamera = CameraManager::Instance()->uiCamera();
    for (auto& canvas : m_Canvases) {
        if (canvas) canvas->SetWorldCamera(uiCamera);
    }
}
