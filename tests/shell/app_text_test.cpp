// The localised text store and the text entry points of the resource tables.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>

#include "datastore/data_platform.h"
#include "shell/app_res.h"
#include "shell/app_text.h"
#include "shell/string_extensions.h"

using Lang = AppRes::Language;
using Str = AppRes::Str;

namespace {

// The three members are what a test steers and checks with: files stands in for the disk, loads
// counts the requests per path, and deviceTag is the system language. The hooks read them at call
// time, so a test may change them after SetUp, but only what is changed before the first
// Instance() call affects how the store starts.
struct AppTextTest : ::testing::Test {
    std::map<std::string, std::string> files;
    std::map<std::string, int> loads;
    std::string deviceTag = "en";

    void SetUp() override {
        // Drop any store left by an earlier test first. The next Instance() call then builds a new
        // one through the hooks installed below.
        AppText::ResetInstanceForTests();
        AppText::SetTextLoader([this](const std::string& path) -> std::optional<std::string> {
            // Counted before the search, so a request for a path with no file counts too.
            ++loads[path];
            auto it = files.find(path);
            if (it == files.end()) return std::nullopt;
            return it->second;
        });
        AppText::SetDeviceLanguageTag([this] { return deviceTag; });
        // In this raw string the two backslashes reach the JSON parser, which turns them into one,
        // so the parsed text holds a backslash and an n rather than a line break. Turning that
        // pair into a real line break, and the entity into U+00A0, is left to the store.
        files["Database/lang/game_text_en"] =
            R"({"touch_screen": "Touch the screen", "msg_agree_tou": "Line one\\nline two&nbsp;end",
                "lang_english": "English", "lang_japanese": "Japanese", "lang_simplified_chinese": "Chinese S",
                "lang_traditional_chinese": "Chinese T", "rarity_junk": "Junk", "rarity_legendary": "Legendary",
                "x_num": "x {0:#,0} of {1}", "loading": null, "share_def_msg": "Play with me now"})";
        files["Database/lang/game_text_jp"] = R"({"touch_screen": "JP touch"})";
    }
    void TearDown() override {
        // Both hooks capture this fixture, so they must be gone before it is destroyed. The store
        // goes first, while its hooks still point at live members.
        AppText::ResetInstanceForTests();
        AppText::SetTextLoader(nullptr);
        AppText::SetDeviceLanguageTag(nullptr);
    }
};

// Goes through the enum and string entry points alike, so both have to apply the same
// replacements.
TEST_F(AppTextTest, LookupReplacesLineBreaksAndNoBreakSpaces) {
    EXPECT_EQ(AppRes::ToText(Str::touch_screen), "Touch the screen");
    EXPECT_EQ(AppText::GetStr(Str::msg_agree_tou), "Line one\nline two\u00A0end");
    EXPECT_EQ(AppRes::ToTextNoBreak(Str::share_def_msg), "Play\u00A0with\u00A0me\u00A0now");
    EXPECT_EQ(AppText::GetStrNoBreak("touch_screen"), "Touch\u00A0the\u00A0screen");
    // Offsets into the two runs.
    EXPECT_EQ(AppRes::ToText(Str::lang_english, 2), "Chinese S");
    // The language number is itself the offset from lang_english. The language-name keys must
    // therefore stay in the order of the Language enum.
    EXPECT_EQ(AppRes::ToText(Str::lang_english, static_cast<int>(Lang::ChineseTraditional)), "Chinese T");
    // Offset 5 from rarity_junk has to land on rarity_legendary, so a key added inside that run
    // would shift the result.
    EXPECT_EQ(AppRes::ToText(Str::rarity_junk, 5), "Legendary");
    // A key mapped to null is empty and logs nothing.
    testing::internal::CaptureStderr();
    EXPECT_EQ(AppRes::ToText(Str::loading), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A failed lookup never throws: it returns an empty string and reports the language and key on
// stderr.
TEST_F(AppTextTest, MissingKeysTablesAndOffsetsLogThreeLinesAndGiveEmpty) {
    struct Case {
        std::function<std::string()> lookup;
        std::string lang, key;
    };
    // The order matters. The last case switches the store to another language and does not switch
    // back, while the cases before it expect English in the log.
    const Case cases[] = {
        {[] { return AppRes::ToText(Str::tuto_ability); }, "English", "tuto_ability"},
        // Past the last member, whichever it is.
        {[] { return AppRes::ToText(static_cast<Str>(static_cast<int>(Str::Count) - 1), 1); }, "English",
         std::to_string(static_cast<int>(Str::Count))},
        {[] { return AppText::GetStr("no_such_key"); }, "English", "no_such_key"},
        {[] {
             // Switching to a language whose file is absent does not throw. The failure shows up
             // at the next lookup, which names the new language and does not fall back to the
             // English text.
             AppText::Instance().language(Lang::ChineseTraditional);  // no file for it
             return AppRes::ToText(Str::touch_screen);
         },
         "ChineseTraditional", "touch_screen"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(c.lookup(), "");
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("lang:" + c.lang + "\nkey:<color=#FF0000>" + c.key + "</color>\n"), std::string::npos) << err;
        // The search above covers two neighbouring lines of the report. Counting line breaks pins
        // the whole report at three lines, so a second report for the same lookup would fail here.
        int lines = 0;
        for (char ch : err) lines += ch == '\n';
        EXPECT_EQ(lines, 3) << err;
    }
}

TEST_F(AppTextTest, LanguagesLoadOnceAndStayLoaded) {
    // This first Instance() call builds the store and loads the device language, and nothing else.
    EXPECT_EQ(AppText::Instance().language(), Lang::English);
    EXPECT_EQ(loads["Database/lang/game_text_en"], 1);
    // Uses count() because indexing the map would insert an entry for the path.
    EXPECT_EQ(loads.count("Database/lang/game_text_jp"), 0u);
    AppText::Instance().language(Lang::Japanese);
    EXPECT_EQ(AppRes::ToText(Str::touch_screen), "JP touch");
    // Goes back and forth and also selects Japanese twice in a row. Neither a return to a loaded
    // language nor a repeated choice may ask the loader again, so both counters stay at 1.
    AppText::Instance().language(Lang::English);
    AppText::Instance().language(Lang::Japanese);
    AppText::Instance().language(Lang::Japanese);
    AppText::Instance().language(Lang::English);
    EXPECT_EQ(loads["Database/lang/game_text_en"], 1);
    EXPECT_EQ(loads["Database/lang/game_text_jp"], 1);
    EXPECT_EQ(AppRes::ToText(Str::touch_screen), "Touch the screen");
    // The data store's settings read the store's language.
    AppText::Instance().language(Lang::Japanese);
    // The settings give the language as a plain number, and 1 is Japanese.
    EXPECT_EQ(DataPlatform::CurrentLanguage(), 1);
}

TEST_F(AppTextTest, DeviceLanguagePicksTheStartingLanguage) {
    // Covers a bare language, a region after an underscore, and a script after a hyphen. Plain zh
    // counts as Simplified, while Hant or TW selects Traditional. The tag jav shows that starting
    // with ja is not enough, and unknown or empty tags fall back to English.
    const std::pair<const char*, Lang> tags[] = {
        {"ja", Lang::Japanese},          {"ja_JP.UTF-8", Lang::Japanese},   {"zh", Lang::ChineseSimplified},
        {"zh-Hans", Lang::ChineseSimplified}, {"zh_CN", Lang::ChineseSimplified}, {"zh-Hant", Lang::ChineseTraditional},
        {"zh_TW", Lang::ChineseTraditional}, {"ko", Lang::English},          {"en", Lang::English},
        {"", Lang::English},             {"jav", Lang::English},
    };
    for (auto [tag, lang] : tags) EXPECT_EQ(AppText::DeviceLanguageFromTag(tag), lang) << tag;
    // Has to change before the first Instance() call below, since the starting language is chosen
    // when the store is built.
    deviceTag = "zh-Hans";
    EXPECT_EQ(AppText::Instance().language(), Lang::ChineseSimplified);
    EXPECT_EQ(loads["Database/lang/game_text_cs"], 1);
    EXPECT_EQ(DataPlatform::DeviceLanguage(), 2);
}

TEST_F(AppTextTest, MalformedLanguageFileIsReportedWithItsPathAndBuildsNoStore) {
    // The closing quote and brace are missing, so parsing itself fails.
    files["Database/lang/game_text_en"] = R"({"touch_screen": "unterminated)";
    try {
        AppText::Instance();
        FAIL() << "expected a LanguageFileError";
    } catch (const LanguageFileError& e) {
        EXPECT_NE(std::string(e.what()).find("Database/lang/game_text_en"), std::string::npos) << e.what();
    }
    // ExistInstance() asks without building. The failed construction must leave nothing behind, so
    // that the next Instance() call starts over with the repaired file.
    EXPECT_FALSE(AppText::ExistInstance());

    // A later switch to a malformed language leaves the current one in place.
    files["Database/lang/game_text_en"] = R"({"touch_screen": "ok"})";
    // Valid JSON this time, but a list at the top level, so the shape is rejected and not the
    // syntax.
    files["Database/lang/game_text_jp"] = R"(["not", "a", "map"])";
    // Instance() succeeds here with the repaired English file; the exception comes from the switch
    // to Japanese.
    EXPECT_THROW(AppText::Instance().language(Lang::Japanese), LanguageFileError);
    EXPECT_EQ(AppText::Instance().language(), Lang::English);
    EXPECT_FALSE(AppText::Instance().IsLoaded(Lang::Japanese));
    EXPECT_EQ(AppRes::ToText(Str::touch_screen), "ok");
}

TEST_F(AppTextTest, FormatFillsPlaceholdersAndNeverThrows) {
    // The format after the colon groups thousands, so 12345 becomes 12,345, while 7 in the next
    // check has nothing to group and stays 7.
    EXPECT_EQ(AppRes::ToFormat(Str::x_num, 12345, "all"), "x 12,345 of all");
    EXPECT_EQ(AppRes::ToFormat(Str::x_num, 7), "x 7 of {1}");  // a placeholder without value stays
    EXPECT_EQ(AppRes::ToFormat(Str::x_num), "x {0:#,0} of {1}");
}

// The help popup's pages per language. The Chinese rows deliberately reuse English pages where
// no translation exists; a page or language outside the table gives an empty path.
TEST(AppResTables, HelpPagesAndLanguageFilesPerLanguage) {
    struct Row {
        Lang lang;
        const char* file;
        const char* page1;
        const char* page2;
    };
    const Row rows[] = {
        {Lang::English, "Database/lang/game_text_en", "Help/help01_en", "Help/help02_en"},
        {Lang::Japanese, "Database/lang/game_text_jp", "Help/help01_jp", "Help/help02_jp"},
        {Lang::ChineseSimplified, "Database/lang/game_text_cs", "Help/help01_text_cs", "Help/help02_en"},
        {Lang::ChineseTraditional, "Database/lang/game_text_ct", "Help/help01_en", "Help/help02_en"},
    };
    for (const Row& r : rows) {
        const int i = static_cast<int>(r.lang);
        EXPECT_EQ(AppRes::ToLangFile(r.lang), r.file) << i;
        // Reads the raw table by language number and compares characters, not pointers. The
        // HelpPath checks below must agree with it.
        EXPECT_STREQ(AppRes::PathHelpTexts[i][0], r.page1) << i;
        EXPECT_STREQ(AppRes::PathHelpTexts[i][1], r.page2) << i;
        EXPECT_EQ(AppRes::HelpPath(r.lang, 0), r.page1) << i;
        EXPECT_EQ(AppRes::HelpPath(r.lang, 1), r.page2) << i;
        // Each language has pages 0 and 1, so 2 and -1 are the nearest indexes outside on either
        // side.
        EXPECT_EQ(AppRes::HelpPath(r.lang, 2), "") << i;
        EXPECT_EQ(AppRes::HelpPath(r.lang, -1), "") << i;
    }
    // Count is one past the last language, the first value the bounds check has to refuse.
    EXPECT_EQ(AppRes::HelpPath(Lang::Count, 0), "");
    EXPECT_EQ(AppRes::ToLangFile(Lang::Count), "");
}

TEST(StringExtensions, ColourTags) {
    EXPECT_EQ(StringExtensions::ToColor("hi", "00FF7F"), "<color=#00FF7F>hi</color>");
    EXPECT_EQ(StringExtensions::ToColor("hi", engine::Color{1, 0, 0, 1}), "<color=#FF0000>hi</color>");
    // Channels are clamped to 0..1 and then rounded: 0.5 x 255 = 127.5 gives 80 in hex, 1.2
    // becomes FF and -1 becomes 00. Alpha is left out, and empty text still gets both tags.
    EXPECT_EQ(StringExtensions::ToColor("", engine::Color{0.5f, 1.2f, -1, 0}), "<color=#80FF00></color>");
}

// Every shipped language file, read through the real lookup, holds every key of the
// English file and the same placeholders in each text.
TEST(AppTextFiles, EveryLanguageMatchesEnglishKeysAndPlaceholders) {
    // Without the fixture this test has to clear the store itself. It sets no loader, so the texts
    // do not come from the fixture's map.
    AppText::ResetInstanceForTests();
    AppText::SetDeviceLanguageTag([] { return "en"; });
    AppText& store = AppText::Instance();
    // Captures only the number and skips an optional format, so a translation may format a value
    // differently. For example, x {0:#,0} of {1} yields 0 and 1.
    const std::regex placeholder(R"(\{(\d+)(?::[^}]*)?\})");
    auto placeholders = [&](const std::string& text) {
        // A multiset ignores order, which a translation may change, but still notices a
        // placeholder that is dropped or repeated.
        std::multiset<std::string> found;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it)
            found.insert((*it)[1].str());
        return found;
    };
    std::map<std::string, std::multiset<std::string>> english;
    for (int i = 0; i < static_cast<int>(Str::Count); ++i) {
        const std::string key = AppRes::KeyName(i);
        // An empty result alone cannot tell a missing key from one mapped to null. The captured
        // log can, since only the missing key writes to it.
        testing::internal::CaptureStderr();
        const std::string text = AppText::GetStr(key);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, "") << "English lacks " << key;
        EXPECT_FALSE(text.empty()) << key;
        english[key] = placeholders(text);
    }
    for (Lang lang : {Lang::Japanese, Lang::ChineseSimplified, Lang::ChineseTraditional}) {
        store.language(lang);
        // Stops here if the language did not load; otherwise each key would fail in turn and bury
        // the cause.
        ASSERT_TRUE(store.IsLoaded(lang)) << AppRes::LanguageName(lang);
        for (const auto& [key, marks] : english) {
            testing::internal::CaptureStderr();
            const std::string text = AppText::GetStr(key);
            const std::string err = testing::internal::GetCapturedStderr();
            EXPECT_EQ(err, "") << AppRes::LanguageName(lang) << " lacks " << key;
            EXPECT_EQ(placeholders(text), marks) << AppRes::LanguageName(lang) << " " << key << ": " << text;
        }
    }
    // The store is now in Traditional Chinese and was built with this test's tag, so it must not
    // reach a later test.
    AppText::ResetInstanceForTests();
    AppText::SetDeviceLanguageTag(nullptr);
}

}  // namespace
