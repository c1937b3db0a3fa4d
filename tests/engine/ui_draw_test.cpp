// Drawing checked pixel by pixel on an offscreen screen of 100 x 100 canvas units.
#include "ui_test_support.h"

#include "engine/platform/display.h"
#include "engine/render/renderer.h"
#include "engine/text/font_library.h"
#include "engine/text/glyph_atlas.h"
#include "engine/ui/text.h"

using namespace uitest;

namespace {

struct UIDraw : UIFixture {
    OffscreenDisplay display{100, 100};

    void SetUp() override {
        UIFixture::SetUp();
        canvas->m_referenceWidth = 100;
    }
    // Draws the interface and reads a pixel (canvas units = pixels here).
    RGBA8 At(int x, int y) {
        Renderer& r = display.renderer();
        r.BeginFrame(RColor::Black());
        UISystem::Draw(r);
        r.EndFrame();
        return display.ReadPixel(x, y);
    }
    Image* Square(Color c, Transform* parent = nullptr) {
        Image* img = parent ? Child("sq", parent, {0, 0}, {100, 100}) : Box("sq", nullptr, {50, 50}, {100, 100});
        img->SetColor(c);
        return img;
    }
};

bool Lit(RGBA8 p) { return p.r > 200 && p.g > 200 && p.b > 200; }
bool Dark(RGBA8 p) { return p.r < 30 && p.g < 30 && p.b < 30; }

}  // namespace

TEST_F(UIDraw, FilledImageDrawsItsFraction) {
    Image* img = Square(Color::white());
    img->SetType(Image::Type::Filled);
    struct Case {
        const char* name;
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        std::vector<std::pair<int, int>> lit, dark;
    };
    using M = Image::FillMethod;
    const Case cases[] = {
        {"left 0.3", M::Horizontal, 0, true, 0.3f, {{1, 50}, {28, 10}}, {{32, 50}, {98, 90}}},
        {"right 0.3", M::Horizontal, 1, true, 0.3f, {{72, 50}, {98, 50}}, {{68, 50}, {2, 50}}},
        {"bottom 0.6", M::Vertical, 0, true, 0.6f, {{50, 2}, {50, 58}}, {{50, 62}, {10, 98}}},
        {"top 0.4", M::Vertical, 1, true, 0.4f, {{50, 62}, {50, 98}}, {{50, 58}, {10, 2}}},
        {"radial top cw 0.25", M::Radial360, 2, true, 0.25f, {{75, 75}, {60, 95}}, {{25, 75}, {75, 25}, {25, 25}}},
        {"radial bottom cw 0.5", M::Radial360, 0, true, 0.5f, {{25, 50}, {25, 10}, {25, 90}}, {{75, 50}, {75, 10}}},
        {"radial right ccw 0.75", M::Radial360, 1, false, 0.75f, {{75, 75}, {25, 75}, {25, 25}}, {{75, 25}}},
        {"empty", M::Horizontal, 0, true, 0.0f, {}, {{50, 50}}},
        {"full radial", M::Radial360, 0, true, 1.0f, {{5, 5}, {95, 95}, {50, 50}}, {}},
    };
    for (const Case& c : cases) {
        img->SetFillMethod(c.method);
        img->SetFillOrigin(c.origin);
        img->SetFillClockwise(c.clockwise);
        img->SetFillAmount(c.amount);
        for (auto [x, y] : c.lit) EXPECT_TRUE(Lit(At(x, y))) << c.name << " at " << x << "," << y;
        for (auto [x, y] : c.dark) EXPECT_TRUE(Dark(At(x, y))) << c.name << " at " << x << "," << y;
    }
}

TEST_F(UIDraw, FilledSpriteCutsItsTextureToo) {
    // Four columns red, green, blue, white; half a horizontal fill shows red and green only.
    Texture tex(4, 1);
    tex.SetPixel32(0, 0, {255, 0, 0, 255});
    tex.SetPixel32(1, 0, {0, 255, 0, 255});
    tex.SetPixel32(2, 0, {0, 0, 255, 255});
    tex.SetPixel32(3, 0, {255, 255, 255, 255});
    tex.setFilterMode(FilterMode::Point);
    tex.Upload();
    Image* img = Square(Color::white());
    img->SetTexture(&tex);
    img->SetType(Image::Type::Filled);
    img->SetFillAmount(0.5f);
    RGBA8 a = At(10, 50), b = At(40, 50), c = At(60, 50);
    EXPECT_GT(a.r, 200);
    EXPECT_LT(a.g, 60);
    EXPECT_GT(b.g, 200);
    EXPECT_LT(b.r, 60);
    EXPECT_TRUE(Dark(c));
}

TEST_F(UIDraw, SlicedImageKeepsItsBorders) {
    // 3 x 3 texture: red border ring, green centre; a one-pixel border on every side.
    Texture tex(3, 3);
    tex.Fill({1, 0, 0, 1});
    tex.SetPixel32(1, 1, {0, 255, 0, 255});
    tex.setFilterMode(FilterMode::Point);
    tex.Upload();
    Image* img = Box("panel", nullptr, {50, 50}, {60, 30});
    img->SetSprite(Sprite::Create(&tex, {0, 0, 3, 3}, {0.5f, 0.5f}), SpriteBorder{1, 1, 1, 1});
    img->SetType(Image::Type::Sliced);
    EXPECT_EQ(At(20, 50).r, 255);  // left border column
    EXPECT_EQ(At(50, 35).r, 255);  // bottom border row
    RGBA8 centre = At(50, 50);
    EXPECT_EQ(centre.g, 255);
    EXPECT_EQ(centre.r, 0);
    RGBA8 nearEdge = At(22, 50);  // already the stretched centre, two units in
    EXPECT_EQ(nearEdge.g, 255);
}

TEST_F(UIDraw, SlicedImageAtFractionalPlacesLeavesNoSeams) {
    // A window whose frame is not the reference height puts panels off the pixel grid. Each
    // corner is one texel per pixel, its neighbours stretched: all nine pieces must meet on
    // the same pixel rows and columns, or the white behind shows through at the corners.
    Texture tex(32, 32);
    tex.Fill({40 / 255.0f, 40 / 255.0f, 60 / 255.0f, 1});
    tex.setFilterMode(FilterMode::Linear);
    tex.Upload();
    Square(Color::white());
    Image* img = Box("panel", nullptr, {50, 50}, {60, 40});
    img->SetSprite(Sprite::Create(&tex, {0, 0, 32, 32}, {0.5f, 0.5f}), SpriteBorder{8, 8, 8, 8});
    img->SetType(Image::Type::Sliced);
    const float offsets[] = {0.0f, 0.25f, 0.5f, 0.7f, 0.9f};
    for (float dx : offsets)
        for (float dy : offsets) {
            img->rectTransform()->SetAnchoredPosition({50 + dx, 50 + dy});
            Renderer& r = display.renderer();
            r.BeginFrame(RColor::Black());
            UISystem::Draw(r);
            r.EndFrame();
            const std::vector<RGBA8> px = display.ReadFrame();  // rows top first
            // The panel spans x 20+dx..80+dx and y 30+dy..70+dy (y up); every pixel whole
            // inside it, a pixel clear of the edges, is the panel's colour.
            int bad = 0;
            std::string first;
            for (int y = 32; y <= 68; ++y)
                for (int x = 21; x <= 79; ++x) {
                    const RGBA8 p = px[static_cast<size_t>(99 - y) * 100 + x];
                    if (p.r == 40 && p.g == 40 && p.b == 60) continue;
                    if (bad++ == 0)
                        first = "(" + std::to_string(x) + "," + std::to_string(y) + ") = " + std::to_string(p.r) +
                                "," + std::to_string(p.g) + "," + std::to_string(p.b);
                }
            EXPECT_EQ(bad, 0) << "offset " << dx << "," << dy << ": first " << first;
        }
}

TEST_F(UIDraw, FilledNineSliceSpriteKeepsItsEndsAtEveryAmount) {
    // A 3 x 3 sprite: red border ring, green centre, one-pixel borders. Filled to 0.5 from the
    // left, the bar ends in a red border column at its cut, not in a stretched half texture.
    Texture tex(3, 3);
    tex.Fill({1, 0, 0, 1});
    tex.SetPixel32(1, 1, {0, 255, 0, 255});
    tex.setFilterMode(FilterMode::Point);
    tex.Upload();
    Image* img = Box("gauge", nullptr, {50, 50}, {80, 20});  // x 10..90
    img->SetSprite(Sprite::Create(&tex, {0, 0, 3, 3}, {0.5f, 0.5f}), SpriteBorder{1, 1, 1, 1});
    img->SetType(Image::Type::Filled);
    img->SetFillMethod(Image::FillMethod::Horizontal);
    img->SetFillAmount(0.5f);  // x 10..50
    EXPECT_EQ(At(10, 50).r, 255) << "the left end";
    EXPECT_EQ(At(30, 50).g, 255) << "the centre stretched";
    EXPECT_EQ(At(49, 50).r, 255) << "the right end moved to the cut";
    EXPECT_TRUE(Dark(At(55, 50)));
    img->SetFillOrigin(static_cast<int>(Image::OriginHorizontal::Right));  // x 50..90
    EXPECT_EQ(At(50, 50).r, 255);
    EXPECT_EQ(At(70, 50).g, 255);
    EXPECT_TRUE(Dark(At(45, 50)));
    img->SetFillMethod(Image::FillMethod::Vertical);
    img->SetFillOrigin(static_cast<int>(Image::OriginVertical::Bottom));
    img->SetFillAmount(1.0f);
    EXPECT_EQ(At(50, 50).g, 255);
    EXPECT_EQ(At(89, 50).r, 255);
}

TEST_F(UIDraw, GroupAlphaMultipliesDownTheTree) {
    Image* outer = Square(Color::white());
    auto* g1 = outer->gameObject()->AddComponent<CanvasGroup>();
    g1->SetAlpha(0.5f);
    EXPECT_NEAR(At(50, 50).r, 128, 2);
    Image* inner = Child("inner", outer->transform(), {0, 0}, {20, 20});
    inner->SetColor(Color::white());
    inner->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    outer->SetColor(Color::clear());
    EXPECT_NEAR(At(50, 50).r, 64, 2);  // 0.5 x 0.5
    EXPECT_TRUE(Dark(At(5, 5)));
    EXPECT_NEAR(CanvasGroup::EffectiveAlpha(inner->gameObject()), 0.25f, 1e-6f);
    inner->GetComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
    EXPECT_NEAR(At(50, 50).r, 128, 2);
}

TEST_F(UIDraw, ChildrenOverParentsLaterSiblingsOverEarlierAndMasksClip) {
    Image* parent = Square(Color::red());
    Image* child = Child("child", parent->transform(), {-25, 0}, {50, 100});
    child->SetColor(Color::green());
    Image* later = Box("later", nullptr, {75, 50}, {50, 100});
    later->SetColor(Color::blue());
    EXPECT_EQ(At(25, 50), (RGBA8{0, 255, 0, 255}));
    EXPECT_EQ(At(75, 50), (RGBA8{0, 0, 255, 255}));
    later->gameObject()->SetActive(false);
    EXPECT_EQ(At(75, 50), (RGBA8{255, 0, 0, 255}));
    // A 40 x 40 mask in the middle clips its big child.
    Image* mask = Box("mask", nullptr, {50, 50}, {40, 40});
    mask->SetColor(Color::clear());
    mask->gameObject()->AddComponent<RectMask>();
    Image* big = Child("big", mask->transform(), {0, 0}, {100, 100});
    big->SetColor(Color::white());
    EXPECT_TRUE(Lit(At(50, 50)));
    EXPECT_TRUE(Lit(At(31, 31)));
    EXPECT_EQ(At(25, 50), (RGBA8{0, 255, 0, 255}));  // outside the mask the child does not draw
}

TEST_F(UIDraw, CanvasesDrawInSortingOrder) {
    auto* top = GameObject::Create("Top")->AddComponent<Canvas>();
    top->m_referenceWidth = 100;
    top->SetSortingOrder(2);
    Box("red", top->transform(), {50, 50}, {40, 40})->SetColor(Color::red());
    Square(Color::blue());  // on the default canvas (order 0), created later
    EXPECT_EQ(At(50, 50), (RGBA8{255, 0, 0, 255}));
    EXPECT_EQ(At(10, 10), (RGBA8{0, 0, 255, 255}));
    top->SetSortingOrder(-1);
    EXPECT_EQ(At(50, 50), (RGBA8{0, 0, 255, 255}));
}

// ---- text ----

TEST(UIRichText, ColourTagsSplitIntoSpans) {
    struct Case {
        const char* in;
        const char32_t* text;
        const char* colouredMask;  // '1' where a tag colour applies
    };
    const Case cases[] = {
        {"a<color=#FF0000>bc</color>d", U"abcd", "0110"},
        {"<color=red>x</color>y", U"xy", "10"},
        {"<color=#00ff0080>o<color=blue>i</color>o</color>", U"oio", "111"},
        {"plain </color> end", U"plain </color> end", "000000000000000000"},
        {"<color=nope>q", U"<color=nope>q", "0000000000000"},
        {"<b>bold</b>", U"<b>bold</b>", "00000000000"},
    };
    for (const Case& c : cases) {
        RichText r = ParseRichText(c.in);
        EXPECT_EQ(r.text, std::u32string(c.text)) << c.in;
        std::string mask;
        for (bool b : r.hasColor) mask += b ? '1' : '0';
        EXPECT_EQ(mask, c.colouredMask) << c.in;
    }
    RichText nested = ParseRichText("<color=#00ff0080>o<color=blue>i</color>o</color>");
    EXPECT_EQ(nested.colors[1], (RColor{0, 0, 1, 1}));
    EXPECT_NEAR(nested.colors[2].g, 1.0f, 1e-6f);
    EXPECT_NEAR(nested.colors[2].a, 128 / 255.0f, 1e-6f);
}

TEST_F(UIDraw, TextDrawsTagColoursAndItsOwnColour) {
    RectTransform* rt = Rect("label", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->SetFontSize(40);
    text->SetColor(Color::white());
    text->SetText("<color=#00FF00>HH</color>HH");
    // Find the brightest pixels of the left and right halves of the first line.
    auto scan = [&](int x0, int x1) {
        RGBA8 best{};
        Renderer& r = display.renderer();
        r.BeginFrame(RColor::Black());
        UISystem::Draw(r);
        r.EndFrame();
        for (int y = 60; y < 100; ++y)
            for (int x = x0; x < x1; ++x) {
                RGBA8 p = display.ReadPixel(x, y);
                if (p.r + p.g + p.b > best.r + best.g + best.b) best = p;
            }
        return best;
    };
    const TextLayout& L = text->layout();
    ASSERT_EQ(L.characterCount(), 4);
    int splitX = static_cast<int>(L.charX[2]);
    RGBA8 green = scan(0, splitX - 1), white = scan(splitX + 1, 100);
    EXPECT_GT(green.g, 200);
    EXPECT_LT(green.r, 60);
    EXPECT_GT(white.r, 200);
    EXPECT_GT(white.g, 200);
    // Showing no characters draws nothing.
    text->SetVisibleCharacters(0);
    RGBA8 none = scan(0, 100);
    EXPECT_TRUE(Dark(none));
}

TEST_F(UIDraw, TextMeasuresAndMapsCharactersToQuads) {
    RectTransform* rt = Rect("label", nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {60, 200});
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->SetFontSize(20);
    text->SetText("ab cd efgh ijkl");
    EXPECT_EQ(text->characterCount(), 15);
    EXPECT_EQ(text->CharacterQuad(2), -1);  // a space has no quad
    EXPECT_GE(text->CharacterQuad(3), 0);
    EXPECT_EQ(text->CharacterQuad(99), -1);
    float oneLine = text->preferredWidth();
    EXPECT_GT(oneLine, 60.0f);
    EXPECT_GT(text->layout().lines.size(), 1u);  // wraps at the rectangle's width
    EXPECT_GT(text->preferredHeight(), 40.0f);
    EXPECT_EQ(text->fittedCharacterCount(), 15);
    // A rectangle one line high keeps only the first line's characters.
    FontMetrics m = SharedGlyphAtlas().Metrics(FontLibrary::FaceIndexFor("en"), 20);
    rt->SetSizeDelta({60, m.height + 2});
    int first = text->layout().lines[0].end;
    EXPECT_EQ(text->fittedCharacterCount(), first);
    EXPECT_LT(text->layout().quads.size(), 12u);
    text->SetHorizontalOverflow(Text::HorizontalWrap::Overflow);
    EXPECT_EQ(text->layout().lines.size(), 1u);
    EXPECT_EQ(text->fittedCharacterCount(), 15);
}

TEST_F(UIDraw, NativeSizeAndPreserveAspect) {
    Texture tex(40, 20);
    tex.Fill({1, 1, 1, 1});
    tex.Upload();
    Image* img = Square(Color::white());
    img->SetTexture(&tex);
    img->SetNativeSize();
    EXPECT_EQ(img->rectTransform()->rect().size(), (Vector2{40, 20}));
    img->rectTransform()->SetSizeDelta({100, 100});
    img->SetPreserveAspect(true);
    EXPECT_TRUE(Lit(At(50, 50)));
    EXPECT_TRUE(Dark(At(50, 20)));  // a 100 x 50 picture centred in the square
    EXPECT_TRUE(Lit(At(50, 30)));
}
