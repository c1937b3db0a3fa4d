/*
 * Puts the boot scene together from its layouts and hands the presenter its views. RegisterScene
 * ties the builder to the scene name, and Build runs when that scene is loaded. The canvas comes
 * first because the popups are created under it, and the presenter comes last because it needs
 * them all.
 */
#include "screens/title/title_scene.h"
#include "shell/scene_layout.h"

#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/ui/event_system.h"
#include "screens/title/title_presenter.h"

namespace {

using scene_layout::Require;

}  // namespace

void TitleScene::RegisterScene() {
    engine::SceneManager::RegisterScene(SceneName, [](engine::Scene&) { Build(); });
}

TitlePresenter* TitleScene::Build() {
    engine::GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();

    engine::GameObject* canvas = engine::Instantiate(ViewLayout);
    engine::Transform* parent = canvas->transform();
    engine::GameObject* terms = engine::Instantiate(TermsOfUseLayout, parent);
    engine::GameObject* versionup = engine::Instantiate(VersionupLayout, parent);
    engine::GameObject* privacy = engine::Instantiate(PrivacyPolicyLayout, parent);

    auto* presenter = engine::GameObject::Create("TitlePresenter")->AddComponent<TitlePresenter>();
    // These must be set before the presenter's Start runs: it passes over a null view silently,
    // which would leave the title without its callbacks.
    presenter->titleView = Require<TitleView>(canvas, ViewLayout);
    presenter->termsOfUsePopup = Require<TermsOfUsePopup>(terms, TermsOfUseLayout);
    presenter->versionupPopup = Require<VersionupPopup>(versionup, VersionupLayout);
    presenter->privacyPolicyPopup = Require<PrivacyPolicyPopup>(privacy, PrivacyPolicyLayout);
    return presenter;
}
