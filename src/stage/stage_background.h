#pragma once
// The parallax background behind a stage: horizontal picture strips that scroll at their own
// rates as the camera moves and wrap endlessly to either side.
//
// The background template carries a StageBackground whose `backParts` name its strips; each strip
// object carries a StageBackParts (its width and scroll factors) and its picture. When the
// background is created every strip becomes a StageBackLayer of four copies side by side (the
// strip itself is hidden); every frame each layer is placed after the camera and a copy more than
// two widths from the camera jumps four widths to its other side.
//
// Scroll factors: 1 keeps a strip fixed in the world like the stage, 0 fixed on the screen,
// values between give the parallax.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/vector_math.h"

class StageBackParts : public engine::Component {
public:
    float layerWidth = 0.0f;  // world units
    float valueScrollX = 1.0f;
    float valueScrollY = 1.0f;

    static void DeclareFields(engine::FieldList& f) {
        f.Add("layerWidth", &StageBackParts::layerWidth);
        f.Add("valueScrollX", &StageBackParts::valueScrollX);
        f.Add("valueScrollY", &StageBackParts::valueScrollY);
    }

    float width() const { return layerWidth; }
    float scrollX() const { return valueScrollX; }
    float scrollY() const { return valueScrollY; }
};

class StageBackLayer : public engine::Component {
public:
    static constexpr int CountParts = 4;
    static constexpr float CountScrollFlip = 2.0f;

    std::vector<engine::Handle<StageBackParts>> partsList;  // left to right as created
    engine::Handle<StageBackParts> refBaseParts;

    // A new layer object named after the strip ("<name>Layer") under the strip's parent at the
    // world origin, holding four copies of the strip; the strip itself is hidden.
    static StageBackLayer* CreateLayer(StageBackParts* bgPartsBase);
    void CreatePartsList(StageBackParts* bgPartsBase);
    // Places the layer after the camera's world position and wraps the copies that fell behind.
    void UpdateScroll(engine::Vector3 posCamera);
};

class StageBackground : public engine::Component {
public:
    engine::Color bgColor{0.5f, 0.5f, 0.5f, 1.0f};  // the camera's clear colour
    std::vector<engine::Handle<StageBackParts>> backParts;
    std::vector<engine::Handle<StageBackLayer>> backLayers;  // built from backParts, same order

    static void DeclareFields(engine::FieldList& f) {
        f.Add("bgColor", &StageBackground::bgColor);
        f.Add("backParts", &StageBackground::backParts);
    }

    void InitLayers();
    void UpdateScroll();

    void Awake() override;   // builds the layers
    void Start() override;   // sets the camera's clear colour
    void Update() override;  // scrolls
};
