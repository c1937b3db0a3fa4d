/*
 * Loads a sprite deck, fonts and captions once in Awake, builds a skinned strip and spline shapes
 * in code, and repaints the whole card through a frame drawer callback. The callback is registered
 * in OnEnable and removed in OnDisable. Update turns new touches into timed markers, which Draw
 * later renders, so the marker list is the state that passes between the two. The rest of what
 * Draw needs is prepared beforehand, and a missing sprite or glyph atlas makes the drawing helpers
 * skip their part. Layout positions count down from the top edge and are flipped for the renderer,
 * whose y axis points up.
 */
#include "app/test_card.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_device.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/debug_log.h"
#include "engine/render/camera.h"
#include "engine/render/frame_renderers.h"
#include "engine/render/renderer.h"
#include "engine/resources/resource_store.h"
#include "engine/text/font_library.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/text_layout.h"

using engine::DrawParams;
using engine::RColor;
using engine::RMat;
using engine::RRect;
using engine::RVec2;

namespace {

constexpr const char* kDeckPath = "Images/sysImages";
constexpr const char* kTapSound = "Sounds/SE/se_decide";

// The card is laid out for a 640 x 1136 screen, measured from the top; taller
// screens get the spare height below it.
constexpr float kMargin = 24.0f;

// Splits 0xRRGGBB into channels from 0 to 1: 0x2b2d42 gives 43/255, 45/255 and 66/255. Alpha is
// passed separately and is not part of the number.
RColor Hex(unsigned rgb, float a = 1.0f) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, a};
}

const RColor kInk = Hex(0x2b2d42);
const RColor kPaper = Hex(0xfffaf0);
const RColor kMarkerRing = Hex(0xe63946);

// Sorting orders, back to front.
enum Order { kBackground = 0, kPanel = 10, kContent = 20, kOverlay = 30, kMarker = 40 };

// Texts of the language files mark line breaks as a backslash and "n" and
// no-break spaces as "&nbsp;".
std::string Unescape(std::string s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        // The bounds test comes before the look at the next character, so a lone backslash at the
        // end of the text is copied as it is.
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            out.push_back('\n');
            ++i;
        } else if (s.compare(i, 6, "&nbsp;") == 0) {
            // The UTF-8 bytes of U+00A0, the no-break space.
            out += "\xC2\xA0";
            // Skips five characters here and the sixth through the loop's own increment.
            i += 5;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

}  // namespace

TestCard::TestCard(engine::AudioDevice* audio) : m_audio(audio) {}

// Defined here rather than in the header, where FontLibrary and GlyphAtlas are only forward
// declared and their unique_ptr members could not be destroyed.
TestCard::~TestCard() = default;

// The builder keeps the raw audio pointer and uses it each time the scene is built, so a non-null
// device must outlive the registration.
void TestCard::RegisterScene(engine::AudioDevice* audio) {
    engine::SceneManager::RegisterScene(SceneName, [audio](engine::Scene&) {
        engine::GameObject* card = engine::GameObject::Create("TestCard");
        card->AddComponent<TestCard>(audio);
    });
}

void TestCard::Awake() {
    // Each part fails on its own: a card missing its fonts still shows its pictures.
    try {
        LoadDeck();
    } catch (const std::exception& e) {
        engine::DebugLogError(std::string("test card: ") + e.what());
    }
    try {
        // The atlas is created before the captions are read, because a failure in either step ends
        // in the handler below, which drops the atlas.
        LoadFonts();
        LoadCaptions();
    } catch (const std::exception& e) {
        engine::DebugLogError(std::string("test card: ") + e.what());
        // Without an atlas DrawLabel returns at once, so the card goes on without any text.
        // Captions read before the failure stay in m_captions, and their chips are still drawn.
        m_atlas.reset();
    }
    BuildSkinnedStrip();
    BuildSplineShape();
    if (m_audio) {
        // The clip stays null when neither extension resolves, and Update then adds markers
        // without a sound.
        if (auto file = engine::ResourceStore::Shared().ResolveFile(kTapSound, {".wav", ".ogg"}))
            m_tapClip = m_audio->LoadClip(*file);
    }
}

void TestCard::OnEnable() {
    // An id of 0 stands for "not registered", so a repeated OnEnable does not add a second drawer.
    // The callback captures this, so it has to be removed before the card is destroyed.
    if (m_drawerId == 0)
        m_drawerId = engine::FrameRenderers::Add(engine::FrameRenderers::WorldOrder, [this](engine::Renderer& r) { Draw(r); });
}

void TestCard::OnDisable() {
    if (m_drawerId != 0) engine::FrameRenderers::Remove(m_drawerId);
    m_drawerId = 0;
}

void TestCard::Update() {
    // Unscaled time keeps markers ageing when the game's time scale changes. Draw passes the same
    // clock to DrawMarkers, and the two must stay on one clock for the ages to be right.
    const float now = engine::Time::unscaledTime();
    std::erase_if(m_markers, [now](const Marker& m) { return now - m.bornAt >= MarkerSeconds; });
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
        engine::Touch t = engine::Input::GetTouch(i);
        // Only the start of a touch counts, so a finger that is held or dragged leaves a single
        // marker where it first came down.
        if (t.phase != engine::TouchPhase::Began) continue;
        m_markers.push_back({RVec2{t.position.x, t.position.y}, now});
        if (m_audio && m_tapClip) m_audio->source(0).PlayOneShot(m_tapClip);
    }
}

// ---- loading ----

void TestCard::LoadDeck() {
    engine::ResourceStore& store = engine::ResourceStore::Shared();
    auto text = store.LoadText(kDeckPath);
    // This and the other exceptions thrown while loading end in Awake, which logs them. Sprites
    // stored before a failure stay usable.
    if (!text) throw std::runtime_error(std::string("missing sprite deck ") + kDeckPath);
    nlohmann::json deck = nlohmann::json::parse(*text);
    // The atlas sits beside its description.
    std::string folder = kDeckPath;
    // Keeps everything up to and including the last slash: "Images/sysImages" becomes "Images/".
    folder = folder.substr(0, folder.rfind('/') + 1);
    std::string image = deck.at("texture").get<std::string>();
    auto dot = image.rfind('.');
    // The extension named in the deck is cut off, as ResolveFile is given the accepted one
    // separately.
    auto file = store.ResolveFile(folder + image.substr(0, dot), {".png"});
    if (!file) throw std::runtime_error("missing sprite atlas " + folder + image);
    // The card owns the texture while the sprites are made from its raw pointer, so it must live
    // as long as the entries of m_deck.
    m_deckTexture = engine::Texture::Load(*file);
    const int texH = m_deckTexture->height();
    for (const auto& s : deck.at("sprites")) {
        DeckSprite d;
        // A missing coordinate throws, whereas pivots and borders have defaults. The flip below
        // turns the top edge into a bottom edge: in an atlas 512 high, a sprite with y 10 and h 60
        // starts at 512 - 10 - 60 = 442.
        const float x = s.at("x").get<float>(), y = s.at("y").get<float>();
        const float w = s.at("w").get<float>(), h = s.at("h").get<float>();
        // The deck measures from the top-left; sprites from the bottom-left.
        // One texel per world unit: the card draws with a pixel camera.
        d.sprite = engine::Sprite::Create(m_deckTexture.get(), RRect{x, texH - y - h, w, h},
                                          RVec2{s.value("pivotX", 0.5f), s.value("pivotY", 0.5f)}, 1.0f);
        d.sprite.name = s.at("name").get<std::string>();
        // Without a border all four widths stay 0, and DrawNineSlice then stretches the whole
        // sprite as one cell.
        if (s.contains("border")) {
            const auto& b = s["border"];
            d.left = b.value("left", 0);
            d.top = b.value("top", 0);
            d.right = b.value("right", 0);
            d.bottom = b.value("bottom", 0);
        }
        // A name that occurs twice in the deck keeps its last entry.
        m_deck[d.sprite.name] = d;
    }
}

void TestCard::LoadFonts() {
    m_fonts = std::make_unique<engine::FontLibrary>();
    // The atlas is built on the font library, so the library must exist first. The member order in
    // the class also destroys the atlas before the library.
    m_atlas = std::make_unique<engine::GlyphAtlas>(*m_fonts, 1024);
}

void TestCard::LoadCaptions() {
    struct Source {
        const char* file;
        const char* language;
        const char* label;
    };
    // The file suffix and the layout language tag differ for three of the four entries, so both
    // are listed. The order here is the order of the rows on the card.
    static const Source kSources[] = {
        {"en", "en", "EN"},
        {"jp", "ja", "日本語"},
        {"cs", "zh-Hans", "简体"},
        {"ct", "zh-Hant", "繁體"},
    };
    for (const Source& s : kSources) {
        const std::string path = std::string("Database/lang/game_text_") + s.file;
        auto text = engine::ResourceStore::Shared().LoadText(path);
        if (!text) {
            engine::DebugLogError("test card: missing language file " + path);
            continue;
        }
        // With exceptions turned off, malformed JSON yields a discarded value. That is not an
        // object, so the test below skips this language and the others still load.
        nlohmann::json table = nlohmann::json::parse(*text, nullptr, false);
        if (!table.is_object()) {
            engine::DebugLogError("test card: unreadable language file " + path);
            continue;
        }
        Caption c;
        c.language = s.language;
        c.label = s.label;
        // An absent key shows its own name on the card. A key whose value is not a string throws
        // instead, which ends the loading of captions.
        c.touchScreen = Unescape(table.value("touch_screen", std::string("touch_screen")));
        c.loading = Unescape(table.value("loading", std::string("loading")));
        m_captions.push_back(std::move(c));
    }
}

void TestCard::BuildSkinnedStrip() {
    // A vertical strip 36 wide and 220 tall, standing on its base at (0, 0).
    // Bone 0 holds the lower part, bone 1 (its joint at half height) the upper
    // part; rows in between blend, so the strip bends smoothly at the joint.
    constexpr int kRows = 12;
    constexpr float kWidth = 36.0f, kHeight = 220.0f, kJoint = kHeight * 0.5f;
    m_strip.Clear();
    for (int i = 0; i <= kRows; ++i) {
        // Runs from 0 at the base to 1 at the tip. The 13 rows of two vertices make 26 vertices
        // and 24 triangles.
        const float t = static_cast<float>(i) / kRows;
        const float y = t * kHeight;
        // The half width goes from 18 at the base to 9.9 at the tip.
        const float half = kWidth * 0.5f * (1.0f - 0.45f * t);  // tapers toward the tip
        // Share of the upper bone: 0 up to t = 0.3, 0.5 at the joint (t = 0.5) and 1 from t = 0.7.
        const float upper = std::clamp((t - 0.3f) / 0.4f, 0.0f, 1.0f);
        engine::BoneWeight w;
        w.boneIndex = {0, 1, 0, 0};
        // The two bone weights add up to 1; the unused slots name bone 0 with weight 0 and so
        // contribute nothing.
        w.weight = {1.0f - upper, upper, 0, 0};
        const RColor c = RColor::Lerp(Hex(0xf77f00), Hex(0xfcbf49), t);
        for (float x : {-half, half}) {
            m_strip.vertices.push_back({x, y});
            m_strip.colors.push_back(c);
            m_strip.boneWeights.push_back(w);
        }
        if (i < kRows) {
            // Row i owns vertices 2i (left) and 2i + 1 (right). For i = 0 the quad up to the next
            // row is split into triangles 0, 1, 3 and 0, 3, 2.
            const int a = 2 * i;
            m_strip.triangles.insert(m_strip.triangles.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
        }
    }
    // Bind poses take a mesh point into its bone's space. Bone 1 subtracts the joint height, so
    // the tip at y = 220 lies at 110 there and rotates about the joint, not the base.
    m_strip.bindposes = {RMat::Identity(), RMat::Translate(0, -kJoint)};
    m_strip.Validate();
}

void TestCard::BuildSplineShape() {
    // A rounded ten-pointed star, 1 unit in radius; drawn scaled.
    m_shape.Clear();
    constexpr int kPoints = 20;
    for (int i = 0; i < kPoints; ++i) {
        // Starts a quarter turn round, so the first tip points straight up. Neighbouring points
        // are 18 degrees apart and alternate between radius 1 and 0.72, which gives ten tips.
        const float a = static_cast<float>(i) / kPoints * 6.2831853f + 1.5707963f;
        const float r = (i % 2 == 0) ? 1.0f : 0.72f;
        m_shape.AddPoint({r * std::cos(a), r * std::sin(a)});
    }
    m_shape.setClosed(true);
    m_shape.setStrokeWidth(0.07f);
    m_shape.fillColor = Hex(0x52b788);
    m_shape.strokeColor = Hex(0x1b4332);
    m_shape.Refresh();

    m_ring.Clear();
    m_joint.Clear();
    // The marker ring and the bone joint share this circle but need separate shapes, because
    // stroke width and colours belong to the shape. Each is enlarged by its transform when drawn.
    constexpr int kRingPoints = 32;
    for (int i = 0; i < kRingPoints; ++i) {
        const float a = static_cast<float>(i) / kRingPoints * 6.2831853f;
        m_ring.AddPoint({std::cos(a), std::sin(a)});
        m_joint.AddPoint({std::cos(a), std::sin(a)});
    }
    m_joint.setClosed(true);
    m_joint.setStrokeWidth(0.35f);
    m_joint.fillColor = kPaper;
    m_joint.strokeColor = kInk;
    m_joint.Refresh();
    m_ring.setClosed(true);
    m_ring.setStrokeWidth(0.16f);
    m_ring.fillColor = RColor(1, 1, 1, 0.55f);
    m_ring.strokeColor = kMarkerRing;
    m_ring.Refresh();
}

const TestCard::DeckSprite* TestCard::Find(const std::string& name) const {
    // The pointer refers to the entry inside m_deck and holds as long as that entry exists. Null
    // means the deck lacks the name, and callers skip the drawing.
    auto it = m_deck.find(name);
    return it == m_deck.end() ? nullptr : &it->second;
}

// ---- drawing ----

void TestCard::Draw(engine::Renderer& r) {
    // A rectangle is placed by its lower-left corner, so panels pass their bottom edge: up(124)
    // with height 100 covers 24 to 124 below the top. Labels pass their top edge instead.
    const float w = static_cast<float>(r.width());
    const float h = static_cast<float>(r.height());
    r.SetCamera(engine::Camera::PixelCamera(w, h));
    // Layout coordinates: y measured down from the top edge.
    auto up = [h](float yTop) { return h - yTop; };
    // Scaled time drives the strip and the star, so they follow the game's time scale, unlike the
    // touch markers.
    const float seconds = engine::Time::time();
    const float inner = w - 2 * kMargin;

    DrawBackground(r, w, h);

    // Header.
    if (const DeckSprite* dark = Find("panel_dark"))
        DrawNineSlice(r, *dark, RRect{kMargin, up(124), inner, 100}, RColor::White(), kPanel);
    DrawLabel(r, "blockrun", "en", 46, {kMargin + 28, up(44)}, 0, 0, kPaper, kContent);
    // The box starts at the margin and is 28 narrower than the panel, so the right-aligned text
    // ends 28 before the panel's right edge.
    DrawLabel(r, "test card", "en", 26, {kMargin, up(58)}, inner - 28, 2, Hex(0xa8dadc), kContent);

    // Sprites: icons, stretched nine-slice buttons and the rarity gems.
    const DeckSprite* paper = Find("panel");
    if (paper) DrawNineSlice(r, *paper, RRect{kMargin, up(388), inner, 240}, RColor::White(), kPanel);
    static const char* kIcons[] = {"coin", "gem", "stamina", "heart", "exp", "star", "icon_key", "icon_present"};
    constexpr int kIconCount = static_cast<int>(sizeof(kIcons) / sizeof(kIcons[0]));
    // On a screen 640 wide, inner is 592 and the step is 552 / 8 = 69, which puts the first icon's
    // centre at 24 + 20 + 34.5 = 78.5.
    const float iconStep = (inner - 40) / kIconCount;
    for (int i = 0; i < kIconCount; ++i)
        DrawIcon(r, kIcons[i], {kMargin + 20 + iconStep * (i + 0.5f), up(196)}, 60, kContent);
    static const char* kButtons[] = {"button_green", "button_blue", "button_red", "button_yellow"};
    // At width 640 each column is 138 wide. The button takes 122 of it, with 8 free on either
    // side.
    const float buttonStep = (inner - 40) / 4;
    for (int i = 0; i < 4; ++i) {
        if (const DeckSprite* b = Find(kButtons[i]))
            DrawNineSlice(r, *b, RRect{kMargin + 20 + buttonStep * i + 8, up(306), buttonStep - 16, 62}, RColor::White(),
                          kContent);
    }
    // The rarity gems and three arrows share the icons' columns.
    static const char* kSmall[] = {"rarity1", "rarity2", "rarity3", "rarity4", "rarity5", "arrow_left", "arrow_up", "arrow_down"};
    // The loop is bounded by the icon count, so kSmall must have at least as many entries as
    // kIcons.
    for (int i = 0; i < kIconCount; ++i)
        DrawIcon(r, kSmall[i], {kMargin + 20 + iconStep * (i + 0.5f), up(350)}, 40, kContent);

    // Skinned mesh (left) and spline shape (right).
    const float half = (inner - 24) * 0.5f;
    const DeckSprite* dark = Find("panel_dark");
    if (dark) {
        DrawNineSlice(r, *dark, RRect{kMargin, up(712), half, 300}, RColor::White(), kPanel);
        DrawNineSlice(r, *dark, RRect{kMargin + half + 24, up(712), half, 300}, RColor::White(), kPanel);
    }
    DrawSkinnedStrip(r, {kMargin + half * 0.5f, up(668)}, seconds);
    DrawLabel(r, "skinned mesh", "en", 22, {kMargin, up(676)}, half, 1, Hex(0xa8dadc), kContent);
    {
        DrawParams p;
        // The star turns 24 degrees a second, a full turn in 15 seconds, and the scale gives its
        // unit outline a radius of 100.
        p.transform = RMat::TRS({kMargin + half * 1.5f + 24, up(548)}, seconds * 24.0f, {100, 100});
        p.orderInLayer = kContent;
        m_shape.Draw(r, p);
    }
    DrawLabel(r, "spline shape", "en", 22, {kMargin + half + 24, up(676)}, half, 1, Hex(0xa8dadc), kContent);

    // Texts in the four languages.
    if (paper) DrawNineSlice(r, *paper, RRect{kMargin, up(1112), inner, 376}, RColor::White(), kPanel);
    const DeckSprite* chip = Find("button_blue");
    for (std::size_t i = 0; i < m_captions.size(); ++i) {
        const Caption& c = m_captions[i];
        // Rows start at 752, 842, 932 and 1022. The last chip ends at 1080, inside the panel's
        // bottom edge at 1112; a fifth row would begin right on that edge.
        const float top = 752 + 90.0f * static_cast<float>(i);
        if (chip) DrawNineSlice(r, *chip, RRect{kMargin + 20, up(top + 58), 112, 56}, RColor::White(), kContent);
        // Uses the overlay order so that the label lies above its chip, which is drawn at content
        // order.
        DrawLabel(r, c.label, c.language, 24, {kMargin + 20, up(top + 13)}, 112, 1, kPaper, kOverlay);
        DrawLabel(r, c.touchScreen, c.language, 30, {kMargin + 152, up(top - 4)}, inner - 172, 0, kInk, kContent);
        DrawLabel(r, c.loading, c.language, 22, {kMargin + 152, up(top + 38)}, inner - 172, 0, Hex(0x5c677d), kContent);
    }

    DrawMarkers(r, engine::Time::unscaledTime());
}

void TestCard::DrawBackground(engine::Renderer& r, float w, float h) {
    // Rebuilt on each draw because the quad takes the renderer's current size. The first two
    // vertices are the bottom corners, so the darker blue lies below and fades to the lighter one
    // above.
    engine::Mesh sky;
    sky.vertices = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    sky.colors = {Hex(0x3d7ab8), Hex(0x3d7ab8), Hex(0x8ecae6), Hex(0x8ecae6)};
    sky.triangles = {0, 1, 2, 0, 2, 3};
    DrawParams p;
    p.orderInLayer = kBackground;
    r.DrawMesh(sky, nullptr, p);
}

void TestCard::DrawNineSlice(engine::Renderer& r, const DeckSprite& s, RRect rect, RColor tint, int order) {
    // Corners keep their size, edges stretch along one axis and the centre along
    // both. Borders shrink when the rectangle is smaller than they are.
    const RRect src = s.sprite.rect;
    const float tw = static_cast<float>(s.sprite.texture->width());
    const float th = static_cast<float>(s.sprite.texture->height());
    float l = static_cast<float>(s.left), rt = static_cast<float>(s.right);
    float b = static_cast<float>(s.bottom), t = static_cast<float>(s.top);
    // The inner max keeps the divisor at 1 or more when there are no borders. With borders of 40
    // and 40 in a width of 60 the factor is 0.75, so each corner becomes 30 wide and the middle
    // column vanishes.
    const float sx = std::min(1.0f, rect.w / std::max(1.0f, l + rt));
    const float sy = std::min(1.0f, rect.h / std::max(1.0f, b + t));
    const float dx[4] = {rect.x, rect.x + l * sx, rect.xMax() - rt * sx, rect.xMax()};
    const float dy[4] = {rect.y, rect.y + b * sy, rect.yMax() - t * sy, rect.yMax()};
    // The source cuts use the full border widths, so a shrunken corner still shows its whole
    // picture, only smaller.
    const float ux[4] = {src.x, src.x + l, src.xMax() - rt, src.xMax()};
    const float uy[4] = {src.y, src.y + b, src.yMax() - t, src.yMax()};
    DrawParams p;
    p.color = tint;
    p.orderInLayer = order;
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            const RRect dst{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
            // Drops the empty cells that zero borders or a fully used width or height leave
            // behind.
            if (dst.w <= 0 || dst.h <= 0) continue;
            const RRect uv{ux[i] / tw, uy[j] / th, (ux[i + 1] - ux[i]) / tw, (uy[j + 1] - uy[j]) / th};
            r.DrawTexture(s.sprite.texture, dst, uv, p);
        }
    }
}

void TestCard::DrawIcon(engine::Renderer& r, const std::string& name, RVec2 centre, float size, int order) {
    const DeckSprite* s = Find(name);
    if (!s) return;
    // Fits the longer side to size and keeps the proportions: a 120 x 60 sprite at size 60 is
    // scaled by 0.5 to 60 x 30.
    const float scale = size / std::max(s->sprite.rect.w, s->sprite.rect.h);
    DrawParams p;
    p.transform = RMat::TRS(centre, 0, {scale, scale});
    p.orderInLayer = order;
    r.DrawSprite(s->sprite, p);
}

void TestCard::DrawLabel(engine::Renderer& r, const std::string& text, const std::string& language, int fontSize,
                         RVec2 topLeft, float boxWidth, int align, RColor color, int order) {
    if (!m_atlas) return;
    engine::TextStyle style;
    style.language = language;
    style.fontSize = fontSize;
    style.wrapWidth = boxWidth;
    style.boxWidth = boxWidth;
    // 1 centres and 2 aligns right; any other value aligns left.
    style.hAlign = align == 1 ? engine::HAlign::Center : align == 2 ? engine::HAlign::Right : engine::HAlign::Left;
    style.color = color;
    engine::TextLayout layout = engine::LayoutText(*m_atlas, text, style);
    DrawParams p;
    p.orderInLayer = order;
    engine::DrawText(r, *m_atlas, layout, RMat::Translate(topLeft.x, topLeft.y), p);
}

void TestCard::DrawSkinnedStrip(engine::Renderer& r, RVec2 base, float seconds) {
    // Must equal the joint height used for the bind pose in BuildSkinnedStrip, 220 * 0.5.
    // Otherwise the strip would be distorted even with both angles at 0.
    constexpr float kJoint = 110.0f;
    // Bone matrices map each bone's space to the mesh: the lower bone leans a
    // little, the upper one swings wide on top of it.
    const float lower = 10.0f * std::sin(seconds * 1.7f);
    // A different rate and phase from the lower bone keep the two swings out of step.
    const float upper = 38.0f * std::sin(seconds * 2.3f + 0.6f);
    const RMat bone0 = RMat::Rotate(lower);
    // Read from right to left: turn about the joint, lift to the joint height, then follow the
    // lower bone.
    const RMat bone1 = bone0 * RMat::Translate(0, kJoint) * RMat::Rotate(upper);
    DrawParams p;
    p.transform = RMat::Translate(base.x, base.y);
    p.orderInLayer = kContent;
    // The rest pose, faint, behind the moving strip.
    DrawParams ghost = p;
    // The copy was taken before the order is raised below, so the ghost stays one layer behind the
    // moving strip.
    ghost.color = RColor(1, 1, 1, 0.3f);
    r.DrawMesh(m_strip, nullptr, ghost);
    p.orderInLayer = kContent + 1;
    // The bones are listed in the order of the bind poses. With both angles at 0 each bone matrix
    // cancels its bind pose, and the strip matches the ghost.
    r.DrawSkinnedMesh(m_strip, {bone0, bone1}, nullptr, p);
    // The joints: the base and the moving elbow.
    for (RVec2 joint : {RVec2{0, 0}, bone1.Apply({0, 0})}) {
        DrawParams j;
        // Joint positions are relative to the strip, so the base is added to reach the screen. The
        // elbow is bone 1's origin, at (0, 110) when the lower bone is upright.
        j.transform = RMat::TRS(base + joint, 0, {8, 8});
        j.orderInLayer = kContent + 2;
        m_joint.Draw(r, j);
    }
}

void TestCard::DrawMarkers(engine::Renderer& r, float now) {
    for (const Marker& m : m_markers) {
        const float age = now - m.bornAt;
        // An age outside the lifetime would give an alpha above or below the valid range or a
        // wrong radius, so such markers are not drawn even if still listed.
        if (age < 0 || age >= MarkerSeconds) continue;
        float alpha = 1.0f;
        // Falls in a straight line from 1 to 0 over the last 0.75 seconds: at age 1.625 it is 1 -
        // 0.375 / 0.75 = 0.5.
        if (age > MarkerHoldSeconds) alpha = 1.0f - (age - MarkerHoldSeconds) / (MarkerSeconds - MarkerHoldSeconds);
        // A quick pop: the ring starts a little larger and settles.
        const float radius = 34.0f * (1.0f + 0.35f * std::max(0.0f, 1.0f - age / 0.12f));
        DrawParams p;
        p.transform = RMat::TRS(m.position, 0, {radius, radius});
        p.color = RColor(1, 1, 1, alpha);
        p.orderInLayer = kMarker;
        m_ring.Draw(r, p);
        // A cross on the exact point.
        for (float angle : {45.0f, -45.0f}) {
            DrawParams c;
            c.transform = RMat::TRS(m.position, angle, {1, 1});
            c.color = RColor(kMarkerRing.r, kMarkerRing.g, kMarkerRing.b, alpha);
            c.orderInLayer = kMarker + 2;
            // The bar is centred on the origin, so it turns about the touch point, and the two
            // angles form the cross.
            r.DrawRect(RRect{-13, -2.5f, 26, 5}, c);
        }
    }
}
