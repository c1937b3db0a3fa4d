/*
 * Fills the hint panel from one tutorial event, pictures and text first and then the facing,
 * passing over any part whose handle is empty.
 */
#include "play/scene/tutorial_panel.h"

#include "engine/core/game_object.h"
#include "play/scene/play_event.h"
#include "shell/app_text.h"

void TutorialPanel::DeclareFields(engine::FieldList& f) {
    f.Add("imgRightHint", &TutorialPanel::imgRightHint);
    f.Add("imgLeftHint", &TutorialPanel::imgLeftHint);
    f.Add("imgRightAction", &TutorialPanel::imgRightAction);
    f.Add("imgLeftAction", &TutorialPanel::imgLeftAction);
    f.Add("lblTutorial", &TutorialPanel::lblTutorial);
    f.Add("tfRight", &TutorialPanel::tfRight);
    f.Add("tfLeft", &TutorialPanel::tfLeft);
}

// Both sides get their pictures whichever way the panel faces, so a later SetFlip can turn it
// without the event.
void TutorialPanel::SetTutorialHint(const TutorialEvent& tutorialEvent, bool isRight) {
    SetImageSprite(imgLeftHint.get(), tutorialEvent.leftHintImage());
    SetImageSprite(imgRightHint.get(), tutorialEvent.rightHintImage());
    SetImageSprite(imgLeftAction.get(), tutorialEvent.leftActionImage());
    SetImageSprite(imgRightAction.get(), tutorialEvent.rightActionImage());
    if (engine::ui::Text* t = lblTutorial.get()) t->SetText(AppText::GetStr(tutorialEvent.hintTextKey()));
    SetFlip(isRight);
}

// Each side is switched on its own: with tfLeft empty, false still hides tfRight.
void TutorialPanel::SetFlip(bool isRight) {
    if (engine::Transform* t = tfRight.get()) t->gameObject()->SetActive(isRight);
    if (engine::Transform* t = tfLeft.get()) t->gameObject()->SetActive(!isRight);
}

void TutorialPanel::SetImageSprite(engine::ui::Image* image, const std::string& sprite) {
    if (!image) return;
    // An empty path never reaches the loader. It hides the image just as a failed load does, so an
    // earlier hint's picture does not linger.
    if (!sprite.empty() && image->SetSpriteByPath(sprite)) {
        // Must follow the sprite change, since the native size is taken from the current sprite.
        image->SetNativeSize();
        image->gameObject()->SetActive(true);
    } else {
        image->gameObject()->SetActive(false);
    }
}

ENGINE_REGISTER_COMPONENT(TutorialPanel);
