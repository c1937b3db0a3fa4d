// Checks the shipped content under assets/: language files, sound files, help
// pages, sprite decks and the emoji table. These files are made by scripts or
// by hand, and nothing else would notice a missing key, a broken loop or a
// sprite rectangle outside its atlas until a player saw it.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The build has to define this macro as the path of the assets folder; every file path in these
// tests starts from it.
const fs::path kAssets = BLOCKRUN_ASSETS_DIR;

// Reads in binary mode, so the WAV and PNG offsets and the line feed check see the bytes as
// stored. A file that cannot be opened gives an empty string, not an error: the sound and PNG
// readers then report a bad file, and ReadJson throws.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Malformed or empty text throws a json exception, which GoogleTest by default reports as a
// failure of the running test.
json ReadJson(const fs::path& path) { return json::parse(ReadFile(path)); }

// Every text key the game looks up by name, in the order of its text enumeration.
const std::vector<std::string> kTextKeys = {
    "touch_screen", "loading", "privacy_policy", "terms_of_use", "play", "msg_agree_tou",
    "policy_introduction", "personalized_ad_caption", "personalized_ad_desc",
    "firebase_analytics_caption", "firebase_analytics_desc", "halder_analytics_caption",
    "halder_analytics_desc", "about_collected_data", "halder_optout_button", "privacy",
    "msg_need_update", "open_store", "decide", "yes", "no", "next", "ok", "cancel", "accept",
    "do_ok", "do_get", "do_getall", "do_reset", "do_unlock", "view_ad", "use_gem", "unknown",
    "time_format_hm", "time_format_ms", "home_guild", "home_equip", "home_shop", "home_skill",
    "home_system", "config", "conf_sound", "conf_bgm", "conf_guide", "conf_language",
    "lang_english", "lang_japanese", "lang_simplified_chinese", "lang_traditional_chinese",
    "link_developer", "msg_confirm_link", "daily_quest", "achievement_quest", "msg_get_quest",
    "help", "item_inventory", "x_num", "count_day", "today", "rarity_junk", "rarity_common",
    "rarity_uncommon", "rarity_rare", "rarity_epic", "rarity_legendary", "done_equip",
    "done_unset", "done_enhance", "done_purge", "done_merge", "done_craft", "stat_range",
    "stat_wait", "enchant", "enhance_materials", "get_materials", "msg_no_merge",
    "total_stat_move", "total_stat_dodge", "total_stat_range", "avatar_cl_hair", "avatar_cl_skin",
    "avatar_cl_eye", "avatar_hair", "start_daily", "start_shuffle", "coming_soon",
    "to_be_continued", "caption_less_stamina", "msg_recover_ad", "msg_recover_gem",
    "msg_adbuff_ad", "msg_adbuff_gem", "adbuff_coin_up", "adbuff_exp_up", "adbuff_life_up",
    "adbuff_atk_up", "caption_area_drops", "caption_quest", "caption_daily_bonus",
    "caption_time_bonus", "msg_get_time_bonus", "time_bonus_ad_rest", "msg_ad_use_time_bonus",
    "msg_treasures", "msg_no_treasures", "caption_stage_time", "caption_area_time",
    "clear_time_format", "caption_area_score", "msg_result_ad_use", "msg_continue_ad",
    "msg_continue_gem", "msg_exploration_failure", "msg_retire_hint", "msg_suspend_play", "retire",
    "save", "msg_exist_suspend", "msg_resume_play", "resume_play", "delete_save", "draw_box",
    "box_ad_rest", "buy", "restore", "purchased", "msg_not_available", "notice_conf_title",
    "notice_conf_desc", "notice_stamina_full", "notice_lets_go", "notice_comeback",
    "notice_blacksmith", "notice_craft", "share_def_msg", "caption_present", "pause",
    "msg_choose_skill", "tuto_turn", "tuto_jump", "tuto_hi_jump", "tuto_rolling", "tuto_wall_jump",
    "tuto_wall_down", "tuto_rolling_ex", "tuto_rope_down", "tuto_rope_jump", "tuto_stamp_attack",
    "tuto_goal", "tutorial_ok", "tutorial_skip", "msg_review", "review_good", "review_bad",
    "review_later", "caption_craft", "craft_equipment", "msg_craft_less", "msg_craft_need_equip",
    "craft_materials", "equip_weapon", "equip_head", "equip_body", "equip_accessory",
    "msg_select_mat_equip", "craft_time", "msg_cond_skill_feature", "unlock_skill",
    "caption_get_skill", "msg_skill_unlock_feature", "msg_skill_acquire_feature",
    "msg_skill_unlock_hint", "msg_skill_unlocked", "tuto_enhance", "tuto_merge", "tuto_purge",
    "tuto_craft", "tuto_ability", "msg_load_error", "msg_save_error"
};

// English has to stay first: the tests take index 0 as the reference the other languages are
// compared with.
const std::vector<std::string> kLanguageFiles = {
    "Database/lang/game_text_en", "Database/lang/game_text_jp", "Database/lang/game_text_cs",
    "Database/lang/game_text_ct"};

// Keys that callers fill as composite formats, with the number of values they pass.
// Every other key is shown as it stands and must hold no placeholder.
const std::map<std::string, int> kFormatKeys = {
    {"time_format_hm", 2},     {"time_format_ms", 2},   {"x_num", 1},
    {"count_day", 1},          {"total_stat_move", 1},  {"total_stat_dodge", 1},
    {"total_stat_range", 1},   {"time_bonus_ad_rest", 2}, {"clear_time_format", 3},
    {"box_ad_rest", 2},        {"share_def_msg", 1},    {"craft_equipment", 1},
    {"msg_cond_skill_feature", 1}, {"msg_skill_unlock_hint", 1}};

// Placeholder indices of a composite format; sets `ok` false on a malformed item
// (an unclosed "{", a stray "}", or an item that does not start with a number).
std::set<int> Placeholders(const std::string& text, bool& ok) {
  // A set, because a translation may repeat a value or change the order. The text "{1} / {0:00}"
  // gives 0 and 1, and "{{x}}" gives nothing, since doubled braces stand for literal ones.
  std::set<int> found;
  ok = true;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '{') {
      if (i + 1 < text.size() && text[i + 1] == '{') {
        ++i;
        continue;
      }
      // The item runs to the next closing brace. For "{0:00}" it is "0:00", with one leading digit
      // followed by a colon, so index 0 is recorded and the rest is ignored.
      size_t close = text.find('}', i);
      if (close == std::string::npos) {
        ok = false;
        return found;
      }
      std::string item = text.substr(i + 1, close - i - 1);
      size_t digits = 0;
      while (digits < item.size() && std::isdigit(static_cast<unsigned char>(item[digits])))
        ++digits;
      // After the number only a colon (a format) or a comma (a width) may follow, so "{0x}" and
      // "{name}" are malformed.
      if (digits == 0 || (digits < item.size() && item[digits] != ':' && item[digits] != ',')) {
        ok = false;
        return found;
      }
      found.insert(std::stoi(item.substr(0, digits)));
      // Continues after the closing brace; otherwise the next round would take it for a stray one.
      i = close;
    } else if (c == '}') {
      if (i + 1 < text.size() && text[i + 1] == '}') {
        ++i;
        continue;
      }
      ok = false;
      return found;
    }
  }
  return found;
}

std::map<std::string, std::string> ReadLanguage(const std::string& resource) {
  json j = ReadJson(kAssets / (resource + ".json"));
  std::map<std::string, std::string> table;
  EXPECT_TRUE(j.is_object()) << resource;
  for (auto& [key, value] : j.items()) {
    EXPECT_TRUE(value.is_string()) << resource << ": " << key;
    // A value that is not text fails the test but is left out of the table, so the caller can go
    // on and report the remaining keys.
    if (value.is_string()) table[key] = value.get<std::string>();
  }
  return table;
}

}  // namespace

// ---------------------------------------------------------------- texts

TEST(LanguageFiles, EnglishHoldsEveryTextKeyWithText) {
  auto en = ReadLanguage(kLanguageFiles[0]);
  for (const auto& key : kTextKeys) {
    auto it = en.find(key);
    // This one is an ASSERT because the next line dereferences the iterator; a missing key
    // therefore ends the test at the first one found.
    ASSERT_NE(it, en.end()) << "missing key " << key;
    EXPECT_FALSE(it->second.empty()) << key;
  }
}

TEST(LanguageFiles, EveryLanguageHasExactlyTheEnglishKeysAndNoEmptyText) {
  auto en = ReadLanguage(kLanguageFiles[0]);
  // The two inner loops check one direction each: a key missing from this language, then a key
  // English does not have. English is also compared with itself, which is how its own texts are
  // checked for being empty.
  for (const auto& file : kLanguageFiles) {
    auto table = ReadLanguage(file);
    for (const auto& [key, text] : en)
      EXPECT_TRUE(table.count(key)) << file << " lacks " << key;
    for (const auto& [key, text] : table) {
      EXPECT_TRUE(en.count(key)) << file << " has a key English lacks: " << key;
      EXPECT_FALSE(text.empty()) << file << ": " << key;
    }
  }
}

TEST(LanguageFiles, PlaceholdersMatchEnglishAndTheCallers) {
  auto en = ReadLanguage(kLanguageFiles[0]);
  for (const auto& file : kLanguageFiles) {
    auto table = ReadLanguage(file);
    for (const auto& [key, text] : table) {
      bool ok = true;
      std::set<int> got = Placeholders(text, ok);
      EXPECT_TRUE(ok) << file << ": malformed format in " << key << ": " << text;
      // Not checked here: a malformed English text is already reported when the outer loop reads
      // the English file.
      bool okEn = true;
      if (en.count(key)) {
        EXPECT_EQ(got, Placeholders(en[key], okEn)) << file << ": " << key;
      }
      auto fmt = kFormatKeys.find(key);
      std::set<int> want;
      // A key with a count of 2 needs exactly the indices 0 and 1, so a text that uses only {0},
      // or {0} and {2}, fails. A key without an entry wants the empty set.
      if (fmt != kFormatKeys.end())
        for (int i = 0; i < fmt->second; ++i) want.insert(i);
      bool known = fmt != kFormatKeys.end() ||
                   std::find(kTextKeys.begin(), kTextKeys.end(), key) != kTextKeys.end();
      // A key in neither list has no known caller, so it is only compared with the English text
      // above.
      if (known) {
        EXPECT_EQ(got, want) << file << ": " << key << " is shown with " << want.size()
                             << " values";
      }
    }
  }
}

TEST(LanguageFiles, LineBreaksAndNoBreakSpacesUseTheirEscapes) {
  // A real line feed or a raw no-break space would bypass the text store's escapes.
  for (const auto& file : kLanguageFiles) {
    for (const auto& [key, text] : ReadLanguage(file)) {
      EXPECT_EQ(text.find('\n'), std::string::npos) << file << ": " << key;
      // These two bytes are the UTF-8 form of the no-break space, U+00A0.
      EXPECT_EQ(text.find("\xC2\xA0"), std::string::npos) << file << ": " << key;
      size_t amp = text.find('&');
      while (amp != std::string::npos) {
        // "&" alone is plain text; an entity must be the one the store knows
        if (text.compare(amp, 2, "&n") == 0) {
          EXPECT_EQ(text.compare(amp, 6, "&nbsp;"), 0) << file << ": " << key;
        }
        amp = text.find('&', amp + 1);
      }
    }
  }
}

// ---------------------------------------------------------------- sounds

namespace {

// What ReadWav found in a file. When ok is false, error holds the reason and the other fields may
// be only partly filled.
struct Wav {
  bool ok = false;
  std::string error;
  int format = 0, channels = 0, rate = 0, bits = 0;
  std::vector<int16_t> samples;
};

// WAV numbers are little-endian: the bytes 22 56 00 00 (hex) give 0x5622, which is 22050. Each
// char goes through uint8_t first, because a signed char of 0x80 or more would otherwise spread
// its sign into the upper bits. The caller makes sure that four bytes exist at this offset.
uint32_t U32(const std::string& d, size_t at) {
  return uint32_t(uint8_t(d[at])) | uint32_t(uint8_t(d[at + 1])) << 8 |
         uint32_t(uint8_t(d[at + 2])) << 16 | uint32_t(uint8_t(d[at + 3])) << 24;
}
uint16_t U16(const std::string& d, size_t at) {
  return uint16_t(uint8_t(d[at]) | uint8_t(d[at + 1]) << 8);
}

// Walks the chunks after the 12-byte RIFF header and keeps the format fields and the samples.
// Chunks with other ids are skipped, so extra metadata in a file does no harm.
Wav ReadWav(const fs::path& path) {
  Wav w;
  std::string d = ReadFile(path);
  if (d.size() < 12 || d.compare(0, 4, "RIFF") != 0 || d.compare(8, 4, "WAVE") != 0) {
    w.error = "not a RIFF/WAVE file";
    return w;
  }
  bool haveFmt = false, haveData = false;
  for (size_t at = 12; at + 8 <= d.size();) {
    std::string id = d.substr(at, 4);
    uint32_t size = U32(d, at + 4);
    size_t body = at + 8;
    // Has to come before the chunk is read: the field reads and the sample loop below index the
    // string without checks of their own.
    if (body + size > d.size()) {
      w.error = "chunk " + id + " runs past the end";
      return w;
    }
    // The first 16 bytes hold all the fields used here, so a longer format chunk is accepted and
    // its tail ignored.
    if (id == "fmt " && size >= 16) {
      w.format = U16(d, body);
      w.channels = U16(d, body + 2);
      w.rate = int(U32(d, body + 4));
      w.bits = U16(d, body + 14);
      haveFmt = true;
    } else if (id == "data") {
      // Samples are read as 16-bit whatever the format chunk says; ExpectGameFormat later fails a
      // file with another width. An odd last byte is dropped.
      w.samples.resize(size / 2);
      for (size_t i = 0; i < w.samples.size(); ++i)
        w.samples[i] = int16_t(U16(d, body + 2 * i));
      haveData = true;
    }
    // RIFF pads chunks to an even length without counting the pad byte, so a chunk of 5 bytes
    // takes up 6. Without this the next id would be read one byte too early.
    at = body + size + (size & 1);
  }
  if (!haveFmt || !haveData) {
    w.error = "missing fmt or data chunk";
    return w;
  }
  w.ok = true;
  return w;
}

// The sound effects and tunes the game loads, by resource name under "Sounds/".
const std::vector<std::string> kEffects = {
    "SE/se_select", "SE/se_decide", "SE/se_cancel", "SE/se_choice", "SE/se_jump",
    "SE/se_landing", "SE/se_drift", "SE/se_coin", "SE/se_register", "SE/se_itemget",
    "SE/se_cure", "SE/se_hit", "SE/se_break_wood", "SE/se_break_stone", "SE/se_break_rock",
    "JINGLE/Stinger_01", "JINGLE/Prize Wheel Spin 2 Reward", "JINGLE/Magical Harp (7)",
    "JINGLE/You Win (2)", "JINGLE/You Win (5)", "JINGLE/You Lose (6)"};
const std::vector<std::string> kTunes = {
    "BGM/bgm_tunewell_fantasy05", "BGM/Emergency", "BGM/bgm_tunewell_fantasy04",
    "BGM/bgm_tunewell_fantasy15", "BGM/game_tunewell_6_dangeon08",
    "BGM/game_tunewell_6_dangeon22", "BGM/bgm_exploration", "BGM/bgm_in_farthest_land"};

fs::path SoundPath(const std::string& name) { return kAssets / "Sounds" / (name + ".wav"); }

// The ASSERT returns from this helper only, not from the test that called it, so callers check ok
// again before they use the samples.
void ExpectGameFormat(const Wav& w, const std::string& name) {
  ASSERT_TRUE(w.ok) << name << ": " << w.error;
  EXPECT_EQ(w.format, 1) << name << " is not PCM";
  EXPECT_EQ(w.channels, 1) << name;
  EXPECT_EQ(w.rate, 22050) << name;
  EXPECT_EQ(w.bits, 16) << name;
}

}  // namespace

TEST(Sounds, EffectsAreShortMonoPcmThatStartAndEndSilent) {
  for (const auto& name : kEffects) {
    Wav w = ReadWav(SoundPath(name));
    ExpectGameFormat(w, name);
    if (!w.ok) continue;
    // There is one channel, so samples divided by rate is the length: 11025 samples at 22050 Hz
    // last 0.5 s.
    double seconds = double(w.samples.size()) / w.rate;
    EXPECT_GE(seconds, 0.05) << name;
    EXPECT_LE(seconds, 1.5) << name;
    // a one-shot that stops on a non-zero sample clicks
    EXPECT_LE(std::abs(w.samples.front()), 64) << name;
    // 64 is about 0.2 % of the 16-bit full scale of 32768.
    EXPECT_LE(std::abs(w.samples.back()), 64) << name;
    int peak = 0;
    // Widened to int before the absolute value, since 32768, the size of the lowest sample, does
    // not fit in 16 bits. The limit of 8000 below is about a quarter of full scale.
    for (int16_t s : w.samples) peak = std::max(peak, std::abs(int(s)));
    EXPECT_GT(peak, 8000) << name << " is nearly silent";
  }
}

TEST(Sounds, TunesLoopWithoutAClick) {
  for (const auto& name : kTunes) {
    Wav w = ReadWav(SoundPath(name));
    ExpectGameFormat(w, name);
    if (!w.ok) continue;
    double seconds = double(w.samples.size()) / w.rate;
    EXPECT_GE(seconds, 8.0) << name;
    EXPECT_LE(seconds, 20.0) << name;
    const auto& s = w.samples;
    // the loop point: both ends near zero, and the step from the last sample
    // back to the first no bigger than the tune's ordinary steps
    EXPECT_LE(std::abs(s.front()), 1200) << name;
    EXPECT_LE(std::abs(s.back()), 1200) << name;
    double meanStep = 0;
    int maxStep = 0;
    for (size_t i = 1; i < s.size(); ++i) {
      // Two 16-bit samples can lie up to 65535 apart, so the difference is taken in int.
      int step = std::abs(int(s[i]) - int(s[i - 1]));
      meanStep += step;
      maxStep = std::max(maxStep, step);
    }
    meanStep /= double(s.size() - 1);
    int wrapStep = std::abs(int(s.front()) - int(s.back()));
    // The limit grows with how lively the tune is: a mean step of 150 allows a jump of 600 at the
    // loop point. For a quiet tune with a mean step of 50 the floor of 400 applies instead of 200.
    EXPECT_LE(wrapStep, std::max(4.0 * meanStep, 400.0)) << name;
    // Keeps the floor of 400 from letting through a jump that is larger than any step inside the
    // tune.
    EXPECT_LE(wrapStep, maxStep) << name;
    // no constant offset, which would thump when the tune starts and stops
    double mean = 0;
    for (int16_t v : s) mean += v;
    // The samples of a centred wave average out near zero; a mean beyond 200 either way shows an
    // offset.
    EXPECT_LE(std::abs(mean / double(s.size())), 200.0) << name;
  }
}

// Counts whatever lies in the folder, including files the two lists do not name. At 44100 bytes a
// second, eight tunes of 20 s and 21 effects of 1.5 s come to about 8.4 million bytes, so the
// listed sounds fit under the limit with room to spare.
TEST(Sounds, AllAudioStaysSmall) {
  uintmax_t total = 0;
  for (const auto& entry : fs::recursive_directory_iterator(kAssets / "Sounds"))
    if (entry.is_regular_file()) total += entry.file_size();
  EXPECT_LT(total, uintmax_t(12) * 1000 * 1000);
}

// ---------------------------------------------------------------- help pages

namespace {

const std::vector<std::string> kHelpPages = {"Help/help01_en", "Help/help02_en",
                                             "Help/help01_jp", "Help/help02_jp",
                                             "Help/help01_text_cs"};

// Tags as the emoji text widget reads them: "[" with at least three characters
// after it, and a "]" at most four characters later.
std::vector<std::string> EmojiTags(const std::string& text) {
  std::vector<std::string> tags;
  // The bound asks for three characters after the bracket, so "[ab]" at the very end of a text is
  // still a tag, while "[a]" there is not.
  for (size_t i = 0; i + 3 < text.size(); ++i) {
    if (text[i] != '[') continue;
    size_t close = text.find(']', i + 1);
    // "[abcd]" is the longest tag; "[abcde]" has five characters between the brackets and is left
    // as plain text.
    if (close != std::string::npos && close - (i + 1) <= 4) {
      tags.push_back(text.substr(i + 1, close - i - 1));
      i = close;
    }
  }
  return tags;
}

std::set<std::string> EmojiKeys() {
  std::set<std::string> keys;
  json table = ReadJson(kAssets / "EmojiData/EmojiData.json");
  // at() throws when a field is missing, so a damaged table fails the test instead of giving an
  // empty key set.
  for (const auto& d : table.at("datas")) keys.insert(d.at("key").get<std::string>());
  return keys;
}

}  // namespace

TEST(HelpPages, ExistAndEveryIconTagIsInTheEmojiTable) {
  auto keys = EmojiKeys();
  for (const auto& page : kHelpPages) {
    fs::path path = kAssets / (page + ".txt");
    ASSERT_TRUE(fs::exists(path)) << page;
    std::string text = ReadFile(path);
    // Counts bytes, not characters; in UTF-8 a Japanese or Chinese character usually takes three.
    EXPECT_GT(text.size(), 200u) << page;
    auto tags = EmojiTags(text);
    EXPECT_FALSE(tags.empty()) << page << " shows no icons";
    for (const auto& tag : tags) EXPECT_TRUE(keys.count(tag)) << page << ": [" << tag << "]";
    // a "[" that does not close into a tag would show as a stray bracket
    size_t opens = 0;
    for (char c : text) opens += c == '[';
    // A page with "[abcde]" has one opening bracket but no tag from it, so the counts differ. An
    // opening bracket within a tag also makes them differ, as EmojiTags jumps past it.
    EXPECT_EQ(opens, tags.size()) << page;
  }
}

// ---------------------------------------------------------------- sprite decks

namespace {

struct PngSize {
  bool ok = false;
  uint32_t w = 0, h = 0;
};

// PNG numbers are big-endian, the reverse of U32: the bytes 00 00 02 00 (hex) give 512.
uint32_t Be32(const std::string& d, size_t at) {
  return uint32_t(uint8_t(d[at])) << 24 | uint32_t(uint8_t(d[at + 1])) << 16 |
         uint32_t(uint8_t(d[at + 2])) << 8 | uint32_t(uint8_t(d[at + 3]));
}

PngSize ReadPngSize(const fs::path& path) {
  PngSize p;
  std::string d = ReadFile(path);
  static const std::string kSig("\x89PNG\r\n\x1a\n", 8);
  // 45 bytes is the signature (8), the whole IHDR chunk (25) and the IEND chunk (12), so the fixed
  // offsets below exist. IHDR's name sits at 12, after the signature and the chunk length, and its
  // width and height follow at 16 and 20.
  if (d.size() < 45 || d.compare(0, 8, kSig) != 0 || d.compare(12, 4, "IHDR") != 0) return p;
  // A PNG ends with the IEND name and a 4-byte checksum, so the name starts 8 bytes before the
  // end.
  if (d.compare(d.size() - 8, 4, "IEND") != 0) return p;  // truncated file
  p.w = Be32(d, 16);
  p.h = Be32(d, 20);
  p.ok = p.w > 0 && p.h > 0;
  return p;
}

const std::vector<std::string> kDecks = {
    "Images/itemIcons", "Images/equipIcons", "Images/skillIcons", "Images/sysImages",
    "Images/hairIcons", "Images/Area/areaThumbnails", "Images/emoji"};

// Repeated names merge in the set; duplicates are caught by the test that walks the sprite list
// itself.
std::set<std::string> DeckNames(const std::string& deck) {
  std::set<std::string> names;
  json j = ReadJson(kAssets / (deck + ".json"));
  for (const auto& s : j.at("sprites")) names.insert(s.at("name").get<std::string>());
  return names;
}

}  // namespace

TEST(SpriteDecks, RectsLieInsideTheirAtlasAndNamesAreUnique) {
  for (const auto& deck : kDecks) {
    fs::path jsonPath = kAssets / (deck + ".json");
    ASSERT_TRUE(fs::exists(jsonPath)) << deck;
    json j = ReadJson(jsonPath);
    EXPECT_EQ(j.at("pixelsPerUnit").get<double>(), 100.0) << deck;
    // The texture name is relative to the folder of the deck's JSON file.
    fs::path png = jsonPath.parent_path() / j.at("texture").get<std::string>();
    PngSize size = ReadPngSize(png);
    // Without a size every rectangle would be reported as outside, so the test stops here.
    ASSERT_TRUE(size.ok) << deck << ": bad or missing atlas " << png;
    std::set<std::string> names;
    ASSERT_FALSE(j.at("sprites").empty()) << deck;
    for (const auto& s : j.at("sprites")) {
      std::string name = s.at("name").get<std::string>();
      EXPECT_TRUE(names.insert(name).second) << deck << ": duplicate " << name;
      int x = s.at("x"), y = s.at("y"), w = s.at("w"), h = s.at("h");
      // The signs are tested first, because a negative sum turned into uint32_t would become a
      // huge number. In an atlas 512 wide, x 480 with w 32 just fits and x 481 does not.
      EXPECT_TRUE(x >= 0 && y >= 0 && w > 0 && h > 0 && uint32_t(x + w) <= size.w &&
                  uint32_t(y + h) <= size.h)
          << deck << ": " << name << " lies outside " << size.w << "x" << size.h;
      double px = s.at("pivotX"), py = s.at("pivotY");
      // Pivots are fractions of the sprite's own size, not pixels.
      EXPECT_TRUE(px >= 0 && px <= 1 && py >= 0 && py <= 1) << deck << ": " << name;
      if (s.contains("border")) {
        const auto& b = s["border"];
        // Strictly less, so at least one pixel is left between the borders to stretch: borders of
        // 10 and 10 need a width of 21 or more.
        EXPECT_LT(int(b.at("left")) + int(b.at("right")), w) << deck << ": " << name;
        EXPECT_LT(int(b.at("top")) + int(b.at("bottom")), h) << deck << ": " << name;
      }
    }
  }
}

TEST(SpriteDecks, HoldTheNamesTheGameAsksFor) {
  struct Need {
    std::string deck;
    std::vector<std::string> names;
  };
  const std::vector<Need> needs = {
      {"Images/sysImages",
       {"icon_skill", "icon_lock", "rarity1", "rarity2", "rarity3", "rarity4", "rarity5"}},
      {"Images/itemIcons", {"coin", "gem"}},
      {"Images/Area/areaThumbnails", {"coming_soon"}},
  };
  for (const auto& need : needs) {
    auto names = DeckNames(need.deck);
    for (const auto& n : need.names) EXPECT_TRUE(names.count(n)) << need.deck << ": " << n;
  }
  // No particular hair names are required here, only that the deck offers more than one.
  EXPECT_GT(DeckNames("Images/hairIcons").size(), 1u);
}

TEST(EmojiTable, KeysAreShortAndUniqueAndSpritesExistInTheDeck) {
  json table = ReadJson(kAssets / "EmojiData/EmojiData.json");
  std::string deck = table.at("deck");
  auto names = DeckNames(deck);
  std::set<std::string> keys;
  ASSERT_FALSE(table.at("datas").empty());
  for (const auto& d : table.at("datas")) {
    std::string key = d.at("key"), sprite = d.at("sprite");
    EXPECT_TRUE(keys.insert(key).second) << "duplicate key " << key;
    // Matches what EmojiTags can find: a longer key, or one holding a closing bracket, could never
    // be written as a tag in a text.
    EXPECT_TRUE(!key.empty() && key.size() <= 4 && key.find(']') == std::string::npos) << key;
    // The table names its own deck, so the sprite is looked up there and not in a fixed one.
    EXPECT_TRUE(names.count(sprite)) << key << " -> " << sprite << " not in " << deck;
  }
}
