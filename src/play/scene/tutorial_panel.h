#pragma once
// The head-up display's tutorial hint panel: the hint and action pictures of a tutorial event
// with its text, in a right-facing or a left-facing arrangement.
#include <string>

#include "engine/core/transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "shell/ui/ui_panel.h"

class TutorialEvent;

class TutorialPanel : public UIPanel {
public:
    engine::Handle<engine::ui::Image> imgRightHint;
    engine::Handle<engine::ui::Image> imgLeftHint;
    engine::Handle<engine::ui::Image> imgRightAction;
    engine::Handle<engine::ui::Image> imgLeftAction;
    engine::Handle<engine::ui::Text> lblTutorial;
    engine::Handle<engine::Transform> tfRight;
    engine::Handle<engine::Transform> tfLeft;

    static void DeclareFields(engine::FieldList& f);

    void SetTutorialHint(const TutorialEvent& tutorialEvent, bool isRight);
    // Shows the right-facing arrangement when isRight, else the left-facing one.
    void SetFlip(bool isRight);
    // With a sprite path that resolves, the image shows it at its native size and is active;
    // otherwise the image is inactive.
    static void SetImageSprite(engine::ui::Image* image, const std::string& sprite);
};
