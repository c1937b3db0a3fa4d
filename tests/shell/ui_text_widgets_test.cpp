// Text widgets: inline emoji tags and their images, the line-breaking pieces, letter spacing,
// the fit test and the language switchers.
#include "engine/ui_test_support.h"

#include "engine/core/transform.h"
#include "engine/ui/text.h"
#include "shell/ui/emoji_text.h"
#include "shell/ui/text_extentions.h"
#include "shell/ui/ui_multilingual_image.h"
#include "shell/ui/ui_text_spacer.h"

using namespace uitest;

namespace {

// The character that stands in the shown text for one emoji. It is a single character but three
// bytes in UTF-8, so byte offsets and character indices drift apart after it.
const std::string kQuad = "\u2001";

// Every test here runs with the small table set in SetUp, so expectations about keys don't depend
// on the game's own table.
struct TextWidgets : UIFixture {
    void SetUp() override {
        UIFixture::SetUp();
        // A table of our own over the game's emoji deck; the repeated key keeps its first sprite.
        EmojiText::SetAsset({"Images/emoji", {{"ok", "coin"}, {"hp", "hp"}, {"ok", "gem"}}});
    }
    // The table is static and outlives the fixture; the reset keeps this one from reaching tests
    // that want the game's.
    void TearDown() override { EmojiText::ResetAsset(); }

    EmojiText* MakeEmojiText(Vector2 size = {400, 200}) {
        RectTransform* rt = Rect("help", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
        auto* t = rt->gameObject()->AddComponent<EmojiText>();
        t->SetFontSize(28);
        return t;
    }
    // Lists the images in child order, which is also the order of the tags. Children that are
    // switched off are left out, so the length is the number of emojis on show.
    static std::vector<Image*> ActiveEmojis(EmojiText* t) {
        std::vector<Image*> out;
        for (int i = 0; i < t->transform()->childCount(); ++i) {
            GameObject* g = t->transform()->GetChild(i)->gameObject();
            if (g->activeSelf()) out.push_back(g->GetComponent<Image>());
        }
        return out;
    }
};

}  // namespace

TEST_F(TextWidgets, TagsBecomePlaceholdersCountingOnlyGlyphCharactersBeforeThem) {
    struct Case {
        std::string source, shown;
        // Counted in glyph characters: spaces and line breaks don't count, an earlier placeholder
        // does. In "[hp]x\n[ok]" the first placeholder is 0 and x is 1, the line break is skipped,
        // so the second placeholder is 2.
        std::vector<int> positions;
    };
    const std::vector<Case> cases = {
        {"a[ok]b", "a" + kQuad + "b", {1}},
        {"x [ok]", "x " + kQuad, {1}},              // the space is no glyph
        {"[ok]", kQuad, {0}},                        // a tag alone
        {"ab[k]", "ab[k]", {}},                      // fewer than three characters after "["
        {"[hp]x\n[ok]", kQuad + "x\n" + kQuad, {0, 2}},
        {"[abcde]xy", "[abcde]xy", {}},              // key longer than four
        {"[no]xyz", "[no]xyz", {}},                  // key not in the table
        {"[ok", "[ok", {}},                          // no closing bracket
        {"あ[ok]い", "あ" + kQuad + "い", {1}},       // characters, not bytes, are counted
    };
    // One component parses all the sources, which also shows that each call replaces the tags of
    // the one before instead of adding to them.
    EmojiText* t = MakeEmojiText();
    for (const Case& c : cases) {
        EXPECT_EQ(t->ParserText(c.source), c.shown) << c.source;
        std::vector<int> positions;
        for (const auto& e : t->emojis()) positions.push_back(e.posIndex);
        EXPECT_EQ(positions, c.positions) << c.source;
    }
    // "[k]x": a short key is a tag when three characters follow the bracket (not in the table here).
    EmojiText::SetAsset({"Images/emoji", {{"k", "coin"}}});
    EXPECT_EQ(t->ParserText("[k]x"), kQuad + "x");
    // The key is in the table now, so length alone refuses it: just the two characters "k]" follow
    // the bracket, where three are needed.
    EXPECT_EQ(t->ParserText("x[k]"), "x[k]");
}

TEST_F(TextWidgets, RepeatedKeyKeepsItsFirstSprite) {
    const auto& data = EmojiText::data();
    ASSERT_EQ(data.count("ok"), 1u);
    EXPECT_EQ(data.at("ok").sprite.name, "coin");
    // Three entries went in, but "ok" is there twice and the second one, "gem", was dropped.
    EXPECT_EQ(data.size(), 2u);
}

TEST(EmojiTable, TheGameTableLoadsFromTheResourcesWithEveryHelpTag) {
    // Drops any table set earlier, so that the following calls read the one from the resources.
    EmojiText::ResetAsset();
    EXPECT_EQ(EmojiText::asset().deck, "Images/emoji");
    const auto& data = EmojiText::data();
    for (const char* key : {"tapL", "tapR", "coin", "gem", "save"}) {
        // Stops the test when a key is missing, because at() below would throw.
        ASSERT_EQ(data.count(key), 1u) << key;
        EXPECT_GT(data.at(key).sprite.rect.w, 0.0f) << key;
    }
    // Equal sizes mean that no entry was lost on the way: a repeated key would leave fewer sprites
    // than entries.
    EXPECT_EQ(data.size(), EmojiText::asset().datas.size());
}

TEST_F(TextWidgets, EmojiImagesArePlacedOverTheirPlaceholdersAndHiddenWhenNoLongerNeeded) {
    EmojiText* t = MakeEmojiText();
    t->SetText("a[ok]b[hp]");
    EXPECT_EQ(t->text(), "a" + kQuad + "b" + kQuad);
    std::vector<Image*> shown = ActiveEmojis(t);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->sprite()->sprite.name, "coin");
    EXPECT_EQ(shown[1]->sprite()->sprite.name, "hp");
    const Vector2 size = shown[0]->rectTransform()->sizeDelta();
    // The image takes its size from the sprite's rectangle times 3.125, so sprites of different
    // sizes keep their proportions to each other.
    EXPECT_FLOAT_EQ(size.x, shown[0]->sprite()->sprite.rect.w * 3.125f);
    EXPECT_FLOAT_EQ(size.y, shown[0]->sprite()->sprite.rect.h * 3.125f);

    // Each image's left edge sits where its placeholder starts, its bottom on the line's baseline.
    const TextLayout& layout = t->layout();
    // Finds the first placeholder in the laid-out text. Its index also picks the matching entry in
    // charX, which holds where each character starts.
    int firstQuad = -1;
    for (int i = 0; i < layout.characterCount(); ++i)
        if (layout.text[i] == EmojiText::emSpace) { firstQuad = i; break; }
    ASSERT_GE(firstQuad, 0);
    const Vector2 base = t->LayoutToLocal({layout.charX[firstQuad], layout.lines[0].baseline});
    const Vector3 p = shown[0]->transform()->localPosition();
    // The image's position is its centre, so half the size is taken off to reach the left and the
    // bottom edge.
    EXPECT_NEAR(p.x - size.x / 2, base.x, 0.01f);
    EXPECT_NEAR(p.y - size.y / 2, base.y, 0.01f);
    EXPECT_GT(shown[1]->transform()->localPosition().x, p.x);

    // Fewer tags reuse the first child and hide the rest.
    Image* reused = shown[0];
    t->SetText("[hp] only");
    shown = ActiveEmojis(t);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], reused);
    EXPECT_EQ(shown[0]->sprite()->sprite.name, "hp");
    // The child no longer needed is switched off and not destroyed, so a later text with more tags
    // can use it again.
    EXPECT_EQ(t->transform()->childCount(), 2);

    // An empty text keeps the previous tags; their image stays until a text is laid out again.
    t->SetText("");
    // The one tag left is the [hp] of the text before.
    EXPECT_EQ(t->emojis().size(), 1u);
    engine.RunFrames(3);
    EXPECT_EQ(ActiveEmojis(t).size(), 1u);
    // The waiting routine places once the text has characters again; a text without tags hides all.
    t->SetText("plain");
    EXPECT_TRUE(ActiveEmojis(t).empty());
}

TEST_F(TextWidgets, EmojiTagsGivenByTheLayoutAreParsedOnWake) {
    GameObject* g = GameObject::Create("help", canvas->transform());
    g->AddComponent<RectTransform>()->SetSizeDelta({300, 100});
    auto* t = g->AddComponent<EmojiText>();  // awake inside AddComponent: nothing to parse
    EXPECT_TRUE(t->emojis().empty());
    // Writing the field directly goes around SetText and its parsing, as a value filled in by a
    // layout would. Awake is then called by hand, because the one inside AddComponent ran on an
    // empty text.
    t->m_text = "[ok]!";
    t->Awake();
    EXPECT_EQ(t->text(), kQuad + "!");
    EXPECT_EQ(t->emojis().size(), 1u);
}

TEST(TextExtentionsWords, PiecesKeepLatinWordsAndForbiddenLineEdgesTogether) {
    // A line may break between two pieces. A space goes with the word after it, "。" joins the
    // character before it since it must not begin a line, and "「" joins the one after it since it
    // must not end a line. An empty text gives no pieces at all.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"ab cd", {"ab", " cd"}},
        {"あい。", {"あ", "い。"}},
        {"「あ」い", {"「あ", "」", "い"}},
        {"", {}},
        {"a", {"a"}},
        {"(x)", {"(x)"}},
    };
    for (const auto& [text, pieces] : cases) EXPECT_EQ(TextExtentions::GetWordList(text), pieces) << text;
    EXPECT_TRUE(TextExtentions::IsLatin(U'Z'));
    EXPECT_FALSE(TextExtentions::IsLatin(U' '));
    EXPECT_FALSE(TextExtentions::IsLatin(0));
    EXPECT_TRUE(TextExtentions::CHECK_HYP_FRONT(U'。'));
    EXPECT_TRUE(TextExtentions::CHECK_HYP_BACK(U'「'));
    EXPECT_FALSE(TextExtentions::CHECK_HYP_BACK(U'あ'));
    // The sizes pin the character tables: a character dropped or added by mistake, for instance
    // through a wrong encoding, shows up here.
    EXPECT_EQ(TextExtentions::HYP_BACK.size(), 17u);
    EXPECT_EQ(TextExtentions::HYP_LATIN.size(), 71u);
    EXPECT_EQ(TextExtentions::HYP_FRONT.size(), 61u);
    EXPECT_EQ(TextExtentions::RITCH_TEXT_REPLACE.size(), 61u);
}

TEST_F(TextWidgets, FitTestAndMeasuredLineBreaks) {
    RectTransform* rt = Rect("hint", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 40});
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->SetFontSize(28);
    t->SetText("one two three four five six seven");
    EXPECT_FALSE(TextExtentions::CanShowTextWithinRange(*t));
    // Raises the height by one font size at a time until the text fits. The limit of 20 steps
    // stops the loop at 600 units, and the check after it tells a fit from a loop that ran out.
    for (int grow = 0; grow < 20 && !TextExtentions::CanShowTextWithinRange(*t); ++grow)
        rt->SetSizeDelta({200, rt->sizeDelta().y + 28});
    EXPECT_TRUE(TextExtentions::CanShowTextWithinRange(*t));
    EXPECT_GT(rt->sizeDelta().y, 40);

    // Rich-text tags take no width.
    const TextStyle style = t->style(200, 100);
    EXPECT_FLOAT_EQ(TextExtentions::GetTextWidth(*t, style, "<b>ab</b>"), TextExtentions::GetTextWidth(*t, style, "ab"));
    EXPECT_GT(TextExtentions::GetSpaceWidth(*t, style), 0.0f);

    // Breaks go in before the piece that would pass the width, never before "。".
    rt->SetSizeDelta({90, 200});
    const std::string broken = TextExtentions::GetHyphenationJpn(*t, "あいうえおかきくけこ。");
    EXPECT_NE(broken.find('\n'), std::string::npos);
    EXPECT_EQ(broken.find("\n。"), std::string::npos);
    // With the line breaks taken out the text must equal the source: breaks are added, and no
    // character is lost or moved.
    std::string joined;
    for (char c : broken) if (c != '\n') joined += c;
    EXPECT_EQ(joined, "あいうえおかきくけこ。");
    EXPECT_EQ(TextExtentions::GetHyphenationJpn(*t, ""), "");
}

TEST_F(TextWidgets, LetterSpacingWidensLinesKeepsAlignmentAndWrapsLowerLaterLines) {
    RectTransform* rt = Rect("label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->SetFontSize(28);
    t->SetHorizontalOverflow(Text::HorizontalWrap::Overflow);
    t->SetAlignment(TextAnchor::UpperCenter);
    t->SetText("abcd");
    // Copied on purpose: layout() gives a reference, and the spacing set below changes what it
    // refers to.
    const TextLayout plain = t->layout();
    auto* spacer = rt->gameObject()->AddComponent<UITextSpacer>();
    spacer->SetTextSpacing(10);
    const TextLayout& spaced = t->layout();
    ASSERT_EQ(spaced.quads.size(), plain.quads.size());
    const float plainSpan = plain.quads.back().rect.xMax() - plain.quads.front().rect.x;
    const float spacedSpan = spaced.quads.back().rect.xMax() - spaced.quads.front().rect.x;
    // Four letters have three gaps, and 3 x 10 = 30. Nothing is added after the last letter.
    EXPECT_NEAR(spacedSpan - plainSpan, 30.0f, 0.5f);
    // Centred before and after.
    const float plainMid = (plain.quads.back().rect.xMax() + plain.quads.front().rect.x) / 2;
    const float spacedMid = (spaced.quads.back().rect.xMax() + spaced.quads.front().rect.x) / 2;
    EXPECT_NEAR(plainMid, spacedMid, 1.0f);
    // The range loop has no index, so it is worked out from the quad's address. Spacing on a
    // single line must leave the vertical positions alone.
    for (const auto& q : spaced.quads) EXPECT_FLOAT_EQ(q.rect.y, plain.quads[&q - &spaced.quads[0]].rect.y);

    // Overflow never wraps; Wrap breaks a too-long line and lowers what follows by one font size.
    t->SetAlignment(TextAnchor::UpperLeft);
    rt->SetSizeDelta({200, 200});
    spacer->SetTextSpacing(0);
    t->SetText("abcdefghij");
    // With spacing 0 this is the base line for both modes below, kept as a copy for the same
    // reason as before.
    const TextLayout unspaced = t->layout();
    spacer->SetTextSpacing(30);
    const TextLayout overflow = t->layout();
    // Ten letters have nine gaps of 30, which makes 270 units before any glyph width, so the line
    // must run past the box of 200.
    EXPECT_GT(overflow.quads.back().rect.xMax(), 200.0f);
    for (std::size_t i = 0; i < overflow.quads.size(); ++i)
        EXPECT_FLOAT_EQ(overflow.quads[i].rect.y, unspaced.quads[i].rect.y) << i;
    spacer->SetHorizontalOverflow(UITextSpacer::HorizontalWrapMode::Wrap);
    const TextLayout& wrapped = t->layout();
    float maxRight = 0, lastDrop = 0;
    for (std::size_t i = 0; i < wrapped.quads.size(); ++i) {
        maxRight = std::max(maxRight, wrapped.quads[i].rect.xMax());
        const float drop = wrapped.quads[i].rect.y - unspaced.quads[i].rect.y;
        // The layout's y grows downwards. A quad may sit as low as the one before it or lower,
        // never higher, since a break moves everything that follows.
        EXPECT_GE(drop, lastDrop) << i;
        EXPECT_NEAR(drop / 28.0f, std::round(drop / 28.0f), 1e-4f) << "whole font sizes, " << i;
        lastDrop = drop;
    }
    // Half a unit of tolerance for rounding at the right edge of the box.
    EXPECT_LE(maxRight, 200.5f);
    // At least one break took place; without this check a text that never wrapped would pass the
    // loop above.
    EXPECT_GE(lastDrop, 28.0f);
    EXPECT_EQ(wrapped.quads.front().rect.y, unspaced.quads.front().rect.y);
}

TEST_F(TextWidgets, LanguageSwitchersPickTheJapaneseAssetOnlyForJapanese) {
    GameObject* jp = GameObject::Create("jp", canvas->transform());
    GameObject* en = GameObject::Create("en", canvas->transform());
    auto* changer = GameObject::Create("changer", canvas->transform())->AddComponent<UIMultilingualChanger>();
    changer->tfJp = jp->transform();
    changer->tfEn = en->transform();
    // English 0, Japanese 1, Simplified 2, Traditional 3.
    for (int language : {0, 1, 2, 3}) {
        changer->OnChangeLanguage(language);
        EXPECT_EQ(jp->activeSelf(), language == 1) << language;
        EXPECT_EQ(en->activeSelf(), language != 1) << language;
    }
    changer->tfEn = nullptr;  // a missing one is skipped
    changer->OnChangeLanguage(0);
    EXPECT_FALSE(jp->activeSelf());

    Image* image = Box("logo", nullptr, {320, 568}, {10, 10});
    auto* multi = image->gameObject()->AddComponent<UIMultilingualImage>();
    multi->targetImage = image;
    multi->spriteJp = "Images/emoji/coin";
    multi->spriteEn = "Images/emoji/gem";
    multi->OnChangeLanguage(1);
    ASSERT_NE(image->sprite(), nullptr);
    EXPECT_EQ(image->sprite()->sprite.name, "coin");
    // Switching also resizes the image to the sprite: the box was made 10 wide and now has the
    // sprite's own width.
    EXPECT_FLOAT_EQ(image->rectTransform()->sizeDelta().x, image->sprite()->sprite.rect.w);
    // Traditional Chinese gets the English sprite, the same fallback as in the changer above.
    multi->OnChangeLanguage(3);
    EXPECT_EQ(image->sprite()->sprite.name, "gem");
}
