#pragma once
// The test card: the first scene until the title scene exists. It draws the
// engine's own primitives straight through a frame drawer, so a look at one
// screenshot tells whether sprites, skinned meshes, spline shapes, text in every
// language and touch input all work on this machine:
//  - a row of icons cut from the system sprite deck, on nine-sliced panels;
//  - a CPU-skinned strip whose upper bone swings with time;
//  - a closed spline shape, filled and stroked;
//  - "touch_screen" and "loading" in English, Japanese, Simplified and
//    Traditional Chinese, read from the language files;
//  - a marker that flashes where each touch began.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/mesh.h"
#include "engine/render/spline_shape.h"
#include "engine/render/texture.h"

namespace engine {
class AudioDevice;
class AudioClip;
class FontLibrary;
class GlyphAtlas;
class Renderer;
}  // namespace engine

class TestCard : public engine::Component {
public:
    static constexpr const char* SceneName = "TestCard";
    // How long a touch marker stays on screen (seconds of unscaled time); it is
    // fully opaque for the first MarkerHoldSeconds, then fades out.
    static constexpr float MarkerSeconds = 2.0f;
    static constexpr float MarkerHoldSeconds = 1.25f;

    // `audio` (may be null) plays a short sound at each touch.
    explicit TestCard(engine::AudioDevice* audio = nullptr);
    ~TestCard() override;

    // Registers the scene builder "TestCard" on the current engine.
    static void RegisterScene(engine::AudioDevice* audio);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Draws the whole card into `r` (screen pixels, origin bottom-left).
    void Draw(engine::Renderer& r);

private:
    struct DeckSprite {
        engine::Sprite sprite;
        int left = 0, top = 0, right = 0, bottom = 0;  // nine-slice border, pixels
    };
    struct Marker {
        engine::RVec2 position;
        float bornAt = 0;
    };
    struct Caption {
        std::string language;  // text layout language tag
        std::string label;
        std::string touchScreen;
        std::string loading;
    };

    void LoadDeck();
    void LoadCaptions();
    void LoadFonts();
    void BuildSkinnedStrip();
    void BuildSplineShape();
    const DeckSprite* Find(const std::string& name) const;

    void DrawBackground(engine::Renderer& r, float w, float h);
    void DrawNineSlice(engine::Renderer& r, const DeckSprite& s, engine::RRect rect, engine::RColor tint, int order);
    void DrawIcon(engine::Renderer& r, const std::string& name, engine::RVec2 centre, float size, int order);
    void DrawLabel(engine::Renderer& r, const std::string& text, const std::string& language, int fontSize,
                   engine::RVec2 topLeft, float boxWidth, int align, engine::RColor color, int order);
    void DrawSkinnedStrip(engine::Renderer& r, engine::RVec2 base, float seconds);
    void DrawMarkers(engine::Renderer& r, float now);

    engine::AudioDevice* m_audio = nullptr;
    std::shared_ptr<engine::AudioClip> m_tapClip;
    std::unique_ptr<engine::Texture> m_deckTexture;
    std::map<std::string, DeckSprite> m_deck;
    std::unique_ptr<engine::FontLibrary> m_fonts;
    std::unique_ptr<engine::GlyphAtlas> m_atlas;
    std::vector<Caption> m_captions;
    engine::Mesh m_strip;
    engine::SplineShape m_shape;
    engine::SplineShape m_ring;   // the touch marker, a unit circle
    engine::SplineShape m_joint;  // a bone joint, a unit circle
    std::vector<Marker> m_markers;
    int m_drawerId = 0;
};
