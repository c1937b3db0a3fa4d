// Text layout, glyph caching and drawing with the real system fonts.
#include <gtest/gtest.h>

#include <memory>

#include <SDL_ttf.h>

#include "engine/platform/display.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/text_layout.h"

using namespace engine;

namespace {

// The library and atlas are built once for all tests of the suite, so glyphs cached by one test
// are still there in the next. Compare cache counts before and after a step and do not expect
// absolute numbers.
struct Text : ::testing::Test {
    static void SetUpTestSuite() {
        fonts = std::make_unique<FontLibrary>();
        atlas = std::make_unique<GlyphAtlas>(*fonts, 512);
    }
    static void TearDownTestSuite() {
        // The atlas was built on *fonts, so it has to go before the library does.
        atlas.reset();
        fonts.reset();
    }
    static std::unique_ptr<FontLibrary> fonts;
    static std::unique_ptr<GlyphAtlas> atlas;

    // The characters of each line, trailing spaces and breaks included.
    static std::vector<std::u32string> Lines(const TextLayout& L) {
        std::vector<std::u32string> out;
        // `first` and `end` count code points in the decoded text, not bytes, and `end` is one
        // past the last, so the difference is the length substr wants.
        for (const TextLine& ln : L.lines) out.push_back(L.text.substr(ln.first, ln.end - ln.first));
        return out;
    }
    // The style goes in as it stands, including a wrap width set earlier, so measure only strings
    // that fit within it.
    static float Width(const std::string& s, const TextStyle& st) { return MeasureText(*atlas, s, st).x; }
};
std::unique_ptr<FontLibrary> Text::fonts;
std::unique_ptr<GlyphAtlas> Text::atlas;

}  // namespace

TEST(TextDecode, Utf8WithMalformedBytes) {
    // One character each of one, two, three and four bytes. For example E3 81 82 carries the bits
    // 3, 01 and 02, which join to 0x3042.
    EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80"), (std::u32string{U'a', 0xE9, 0x3042, 0x1F600}));
    // The bad byte becomes one U+FFFD and decoding goes on with the very next byte. In the cases
    // below a whole malformed sequence gives a single U+FFFD, not one per byte.
    EXPECT_EQ(DecodeUtf8("\xFFx"), (std::u32string{0xFFFD, U'x'}));
    EXPECT_EQ(DecodeUtf8("\xC0\xAF"), (std::u32string{0xFFFD}));  // overlong
    EXPECT_EQ(DecodeUtf8("\xE3\x81"), (std::u32string{0xFFFD}));  // cut short
    EXPECT_EQ(DecodeUtf8("\xED\xA0\x80"), (std::u32string{0xFFFD}));  // surrogate
}

TEST(TextFonts, OneOpenFontPerFaceTakesEverySizeAsAFreshOneWould) {
    FontLibrary shared;
    const int face = FontLibrary::FaceIndexFor("ja");
    TTF_Font* small = shared.Font(face, 16);
    // Read the size 16 figures before asking for 40: both calls return the same TTF_Font, so the
    // later request resizes what `small` points to.
    const int height16 = TTF_FontHeight(small);
    int advance16 = 0, minx, maxx, miny, maxy;
    ASSERT_EQ(TTF_GlyphMetrics32(small, U'W', &minx, &maxx, &miny, &maxy, &advance16), 0);
    TTF_Font* large = shared.Font(face, 40);
    EXPECT_EQ(large, small) << "the face is opened once";
    const int height40 = TTF_FontHeight(large);
    EXPECT_GT(height40, height16);
    EXPECT_NE(shared.Font(FontLibrary::kFallbackFace, 40), large) << "the fallback face has its own";
    // Back to 16 after 40, and against a library that opens the face at 40 first.
    int advance = 0;
    ASSERT_EQ(TTF_GlyphMetrics32(shared.Font(face, 16), U'W', &minx, &maxx, &miny, &maxy, &advance), 0);
    EXPECT_EQ(advance, advance16);
    EXPECT_EQ(TTF_FontHeight(shared.Font(face, 16)), height16);
    FontLibrary fresh;
    // The shared font reached 40 by way of 16, this one directly. Equal heights show that the
    // earlier size leaves no trace.
    EXPECT_EQ(TTF_FontHeight(fresh.Font(face, 40)), height40);
}

TEST(TextFonts, MissingFilesNameTheirPackage) {
    try {
        FontLibrary::FindFontFile("NoSuchFont.ttc", {"/nonexistent"}, "fonts-noto-cjk");
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        // The third argument of FindFontFile has to appear in the message, so that the reader
        // learns what to install.
        EXPECT_NE(std::string(e.what()).find("fonts-noto-cjk"), std::string::npos) << e.what();
    }
    // Missing files are reported by the constructor, not at the first request for a font.
    EXPECT_THROW(FontLibrary(FontLibrary::Paths{"/nonexistent/a.ttc", "/nonexistent/b.ttf"}), std::runtime_error);
    EXPECT_EQ(FontLibrary::FaceIndexFor("ja"), 0);
    EXPECT_EQ(FontLibrary::FaceIndexFor("zh-Hans"), 2);
    EXPECT_EQ(FontLibrary::FaceIndexFor("zh-Hant"), 3);
    // English gets the same face index as Japanese.
    EXPECT_EQ(FontLibrary::FaceIndexFor("en"), 0);
}

TEST_F(Text, GlyphsAreCachedAndSymbolsFallBack) {
    const Glyph& a = atlas->Get(0, 24, U'A');
    // Counted after the first Get, so the second request for the same glyph must leave the number
    // unchanged.
    size_t cached = atlas->cachedGlyphs();
    // Equal addresses show that the cached entry itself is returned, not an equal copy.
    EXPECT_EQ(&atlas->Get(0, 24, U'A'), &a);
    EXPECT_EQ(atlas->cachedGlyphs(), cached);
    EXPECT_GE(a.page, 0);
    EXPECT_GT(a.advance, 0);
    EXPECT_FALSE(a.fromFallback);
    // The chess king is not in the CJK faces; DejaVu Sans draws it.
    const Glyph& king = atlas->Get(0, 24, U'\u2654');
    EXPECT_TRUE(king.fromFallback);
    EXPECT_GE(king.page, 0);
    // Simplified and Traditional faces are different faces of the collection.
    EXPECT_NE(&atlas->Get(2, 24, U'\u9AA8'), &atlas->Get(3, 24, U'\u9AA8'));
}

TEST_F(Text, EnglishWrapsAtSpaces) {
    TextStyle st;
    st.fontSize = 20;
    // The extra unit keeps rounding from pushing the last word onto the next line.
    st.wrapWidth = Width("hello world", st) + 1;
    TextLayout L = LayoutText(*atlas, "hello world again and again", st);
    auto lines = Lines(L);
    ASSERT_GE(lines.size(), 2u);
    // The space at the break belongs to the line it ends, although it does not count towards that
    // line's width.
    EXPECT_EQ(lines[0], U"hello world ");
    for (const TextLine& ln : L.lines) EXPECT_LE(ln.width, st.wrapWidth);
    EXPECT_NEAR(L.lines[0].width, Width("hello world", st), 0.01f) << "trailing space not counted";

    // A word longer than the wrap width is cut inside itself.
    st.wrapWidth = Width("abc", st) + 1;
    auto cut = Lines(LayoutText(*atlas, "abcdefg", st));
    EXPECT_EQ(cut, (std::vector<std::u32string>{U"abc", U"def", U"g"}));
}

TEST_F(Text, JapaneseBreaksBetweenCharactersButNotBeforeClosersOrSmallKana) {
    TextStyle st;
    st.language = "ja";
    st.fontSize = 20;
    st.wrapWidth = Width("あいう", st) + 1;  // three full-width characters a line
    // `lines` is the expected split. In "あいう。えお" three characters would fit, but then "。" would
    // open the second line, so "う" moves down with it and gives "あい", "う。え", "お". "カップ" stays
    // whole for the same reason, as its second character is a small kana.
    struct Case {
        const char* text;
        std::vector<std::u32string> lines;
    } cases[] = {
        {"あいうえおかき", {U"あいう", U"えおか", U"き"}},
        {"あいう。えお", {U"あい", U"う。え", U"お"}},  // "。" never starts a line
        {"あいきょう", {U"あい", U"きょう"}},            // nor a small kana
        {"あいカップ", {U"あい", U"カップ"}},
        {"あいう\nえ", {U"あいう\n", U"え"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Lines(LayoutText(*atlas, c.text, st)), c.lines) << c.text;
}

TEST_F(Text, NewlinesAndNoBreakSpace) {
    TextStyle st;
    st.fontSize = 20;
    auto lines = Lines(LayoutText(*atlas, "one\ntwo\r\nthree", st));
    // "\r\n" counts as one break, and both of its characters stay at the end of the line they
    // close.
    EXPECT_EQ(lines, (std::vector<std::u32string>{U"one\n", U"two\r\n", U"three"}));
    // A final break opens an empty last line.
    TextLayout two = LayoutText(*atlas, "one\n", st);
    TextLayout one = LayoutText(*atlas, "one", st);
    EXPECT_EQ(two.lines.size(), 2u);
    EXPECT_GT(two.height, one.height);

    st.wrapWidth = Width("aaa bbb", st) + 1;  // room for "aaa bbb" but not for "xx aaa bbb"
    EXPECT_EQ(Lines(LayoutText(*atlas, "xx aaa bbb", st)), (std::vector<std::u32string>{U"xx aaa ", U"bbb"}));
    // The no-break space ties "aaa" and "bbb" together, so the break falls back to the ordinary
    // space after "xx". With a plain space the line above breaks one word later.
    EXPECT_EQ(Lines(LayoutText(*atlas, "xx aaa\u00A0bbb", st)), (std::vector<std::u32string>{U"xx ", U"aaa\u00A0bbb"}));
}

TEST_F(Text, MeasurementGrowsWithTextAndNarrowerWrapMakesTallerText) {
    TextStyle st;
    st.fontSize = 18;
    std::string s = "Mixed テキスト and 漢字 with words";
    // Prefixes are cut from the decoded text, because cutting the UTF-8 string could split a
    // character.
    std::u32string u = DecodeUtf8(s);
    float prev = -1;
    for (size_t k = 1; k <= u.size(); ++k) {
        TextLayout L = LayoutText(*atlas, u.substr(0, k), st);
        // Equal widths are allowed: a prefix that ends in a space is no wider than the one before
        // it.
        EXPECT_GE(L.width, prev) << k;
        prev = L.width;
    }
    float prevH = 0;
    for (float wrap : {1000.0f, 200.0f, 120.0f, 60.0f}) {
        st.wrapWidth = wrap;
        TextLayout L = LayoutText(*atlas, s, st);
        EXPECT_GE(L.height, prevH) << wrap;
        prevH = L.height;
    }
    st.wrapWidth = 0;
    st.lineSpacing = 2.0f;
    // The two layouts differ only in lineSpacing, so any difference in height comes from it.
    TextLayout spaced = LayoutText(*atlas, "a\nb", st);
    st.lineSpacing = 1.0f;
    TextLayout normal = LayoutText(*atlas, "a\nb", st);
    EXPECT_GT(spaced.height, normal.height);
}

TEST_F(Text, AlignmentAndCharacterMap) {
    TextStyle st;
    st.fontSize = 20;
    st.boxWidth = 200;
    st.boxHeight = 100;
    const char* s = "ab c";
    for (auto [h, v] : {std::pair{HAlign::Left, VAlign::Top}, std::pair{HAlign::Center, VAlign::Middle},
                        std::pair{HAlign::Right, VAlign::Bottom}}) {
        st.hAlign = h;
        st.vAlign = v;
        TextLayout L = LayoutText(*atlas, s, st);
        // The offset is the space left over: a text 40 wide in the box of 200 starts at 0, 80 or
        // 160. The vertical offset follows the same rule with the height of 100.
        float expectX = h == HAlign::Left ? 0 : h == HAlign::Center ? (200 - L.width) / 2 : 200 - L.width;
        float expectY = v == VAlign::Top ? 0 : v == VAlign::Middle ? (100 - L.height) / 2 : 100 - L.height;
        EXPECT_NEAR(L.lines[0].x, expectX, 1e-3);
        EXPECT_NEAR(L.top, expectY, 1e-3);
        ASSERT_EQ(L.charToQuad.size(), 4u);
        EXPECT_EQ(L.charToQuad[2], -1);  // the space has no quad
        for (int i : {0, 1, 3}) {
            // Must stop the test on failure, since -1 would be used as an index on the next line.
            ASSERT_GE(L.charToQuad[i], 0);
            // The two tables have to agree in both directions. After the space, character and quad
            // numbers no longer run in step.
            EXPECT_EQ(L.quads[L.charToQuad[i]].charIndex, i);
        }
        EXPECT_LT(L.quads[L.charToQuad[0]].rect.x, L.quads[L.charToQuad[3]].rect.x);
    }
}

TEST_F(Text, DrawsOnlyTheVisibleCharactersInTheirColour) {
    OffscreenDisplay d(120, 40);
    Renderer& r = d.renderer();
    TextStyle st;
    st.fontSize = 32;
    st.color = RColor(1, 1, 0);
    TextLayout L = LayoutText(*atlas, "HH", st);
    // Counts the lit pixels in columns x0 up to but not including x1. Each counted pixel must also
    // be yellow: red and green high, blue low.
    auto inked = [&](float x0, float x1) {
        int n = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x) {
                RGBA8 p = d.ReadPixel(x, y);
                if (p.r > 128) {
                    ++n;
                    EXPECT_GT(p.g, 128);
                    EXPECT_LT(p.b, 64);
                }
            }
        return n;
    };
    // The left edge of the second H splits the picture, so ink on either side can be put down to
    // one letter.
    const GlyphQuad& second = L.quads[1];
    for (int visible : {-1, 0, 1}) {
        r.BeginFrame(RColor::Black());
        DrawText(r, *atlas, L, RMat::Translate(0, 40), {}, visible);
        r.EndFrame();
        int firstInk = inked(0, second.rect.x), secondInk = inked(second.rect.x, 120);
        // Both sides are booleans: the first H shows for -1 and 1, the second only for -1, which
        // means no limit.
        EXPECT_EQ(firstInk > 20, visible != 0) << visible;
        EXPECT_EQ(secondInk > 20, visible < 0) << visible;
    }
}
