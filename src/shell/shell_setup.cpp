/*
 * Hands callbacks to the application manager, the sound helper and the touch reader, with SetupUI
 * run in between. The callbacks capture nothing and look up the presenter or event system at each
 * call, so they hold no pointer that a scene change could leave stale.
 */
#include "shell/shell_setup.h"

#include <vector>

#include "engine/ui/event_system.h"
#include "engine/ui/ui_system.h"
#include "shell/app_input.h"
#include "shell/app_res.h"
#include "shell/app_manager.h"
#include "shell/scene_loader.h"
#include "shell/ui/ui_setup.h"
#include "shell/ui/ui_sound.h"

namespace {

IScenePresenter* ActivePresenter() {
    // Instance() creates a loader when none is live; testing first keeps a mere pause or resume
    // notice from doing that.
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

    // Buttons and tabs play their sounds through the game's sound table.
    UISound::SetPlayer([](int sound) { AppRes::Play(static_cast<AppRes::Sound>(sound)); });
    SetupUI();

    // Without a current event system no touch counts as over the interface.
    AppInput::SetUIRaycaster([](engine::Vector2 screenPoint, std::vector<engine::Handle<engine::GameObject>>& results) {
        if (!engine::ui::EventSystem::current()) return;
        static std::vector<engine::ui::RaycastResult> hits;
        // The list is static to keep its capacity between touches, so old hits must be dropped
        // first. The caller's results are only appended to.
        hits.clear();
        engine::ui::UISystem::Raycast(screenPoint, hits);
        for (const auto& hit : hits) results.emplace_back(hit.gameObject);
    });
}
