/*
 * Builds the fade scene and passes the loader's requests on to its view. The handle to the view is
 * looked up on each call, so a destroyed view makes the queries false and the commands do nothing.
 */
#include "shell/fade_scene.h"

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"

void FadePresenter::RegisterScene() {
    engine::SceneManager::RegisterScene(SceneName, [](engine::Scene&) {
        engine::GameObject* root = engine::GameObject::Create("FadePresenter");
        FadePresenter* presenter = root->AddComponent<FadePresenter>();
        engine::GameObject* view = engine::GameObject::Create("FadeView", root->transform());
        presenter->fadeView = view->AddComponent<FadeView>();
    });
}

bool FadePresenter::IsFadeIn() const {
    FadeView* view = fadeView.get();
    return view && view->IsFadeInNow();
}

bool FadePresenter::IsFadeOut() const {
    FadeView* view = fadeView.get();
    return view && view->IsFadeOutNow();
}

void FadePresenter::StartFadeOut() {
    FadeView* view = fadeView.get();
    // A hide that is already running is not requested again.
    if (!view || view->IsFadeOutNow()) return;
    view->Hide();
}

void FadePresenter::OnProgress(float progress) {
    if (FadeView* view = fadeView.get()) view->SetProgress(progress);
}

void FadePresenter::Start() {
    FadeView* view = fadeView.get();
    if (!view) return;
    view->IsVisible(false);
    view->Show();
    // Showing locks the view, so the unlock has to follow Show; in the opposite order the view
    // would stay locked during the transition.
    view->Unlock();
    SetLoadProgress(1.0f);
}
