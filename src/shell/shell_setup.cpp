#include "shell/shell_setup.h"

#include <vector>

#include "engine/ui/event_system.h"
#include "engine/ui/ui_system.h"
#include "shell/app_input.h"
#include "shell/app_manager.h"
#include "shell/scene_loader.h"

namespace {

IScenePresenter* ActivePresenter() {
    if (!SceneLoader::ExistInstance()) return nullptr;
    return SceneLoader::Instance()->activePresenter();
}

}  // namespace

void InstallShell() {
    AppManager::SetPresenterNotices(
        [] {
            if (IScenePresenter* p = ActivePresenter()) p->OnResume();
        },
        [] {
            if (IScenePresenter* p = ActivePresenter()) p->OnSuspend();
        });

    // Without a current event system no touch counts as over the interface.
    AppInput::SetUIRaycaster([](engine::Vector2 screenPoint, std::vector<engine::Handle<engine::GameObject>>& results) {
        if (!engine::ui::EventSystem::current()) return;
        static std::vector<engine::ui::RaycastResult> hits;
        hits.clear();
        engine::ui::UISystem::Raycast(screenPoint, hits);
        for (const auto& hit : hits) results.emplace_back(hit.gameObject);
    });
}
