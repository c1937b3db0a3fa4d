/*
 * Maps the numbers of the sound, tune, language and text enumerations to file paths and key names,
 * and holds the loaded clips in two arrays indexed the same way. InitAudio has to run before Play
 * or GetClip can hand on a loaded clip, and FreeAudio empties the arrays again. For texts, a key
 * and an offset are added into one number, KeyName turns it into a name, and AppText looks that
 * name up in the current language. Tables and enumerations are matched purely by position, so both
 * must change together.
 */
#include "shell/app_res.h"

#include "engine/resources/audio_clip_loader.h"
#include "shell/app_text.h"
#include "shell/sound_player.h"

namespace {

// The position of each name is the value of its Str member: "touch_screen" is 0 and "lang_english"
// is 45. A new key goes to the same place in both lists.
constexpr const char* kStrNames[] = {
    "touch_screen",
    "loading",
    "privacy_policy",
    "terms_of_use",
    "play",
    "msg_agree_tou",
    "policy_introduction",
    "personalized_ad_caption",
    "personalized_ad_desc",
    "firebase_analytics_caption",
    "firebase_analytics_desc",
    "halder_analytics_caption",
    "halder_analytics_desc",
    "about_collected_data",
    "halder_optout_button",
    "privacy",
    "msg_need_update",
    "open_store",
    "decide",
    "yes",
    "no",
    "next",
    "ok",
    "cancel",
    "accept",
    "do_ok",
    "do_get",
    "do_getall",
    "do_reset",
    "do_unlock",
    "view_ad",
    "use_gem",
    "unknown",
    "time_format_hm",
    "time_format_ms",
    "home_guild",
    "home_equip",
    "home_shop",
    "home_skill",
    "home_system",
    "config",
    "conf_sound",
    "conf_bgm",
    "conf_guide",
    "conf_language",
    "lang_english",
    "lang_japanese",
    "lang_simplified_chinese",
    "lang_traditional_chinese",
    "link_developer",
    "msg_confirm_link",
    "daily_quest",
    "achievement_quest",
    "msg_get_quest",
    "help",
    "item_inventory",
    "x_num",
    "count_day",
    "today",
    "rarity_junk",
    "rarity_common",
    "rarity_uncommon",
    "rarity_rare",
    "rarity_epic",
    "rarity_legendary",
    "done_equip",
    "done_unset",
    "done_enhance",
    "done_purge",
    "done_merge",
    "done_craft",
    "stat_range",
    "stat_wait",
    "enchant",
    "enhance_materials",
    "get_materials",
    "msg_no_merge",
    "total_stat_move",
    "total_stat_dodge",
    "total_stat_range",
    "avatar_cl_hair",
    "avatar_cl_skin",
    "avatar_cl_eye",
    "avatar_hair",
    "start_daily",
    "start_shuffle",
    "coming_soon",
    "to_be_continued",
    "caption_less_stamina",
    "msg_recover_ad",
    "msg_recover_gem",
    "msg_adbuff_ad",
    "msg_adbuff_gem",
    "adbuff_coin_up",
    "adbuff_exp_up",
    "adbuff_life_up",
    "adbuff_atk_up",
    "caption_area_drops",
    "caption_quest",
    "caption_daily_bonus",
    "caption_time_bonus",
    "msg_get_time_bonus",
    "time_bonus_ad_rest",
    "msg_ad_use_time_bonus",
    "msg_treasures",
    "msg_no_treasures",
    "caption_stage_time",
    "caption_area_time",
    "clear_time_format",
    "caption_area_score",
    "msg_result_ad_use",
    "msg_continue_ad",
    "msg_continue_gem",
    "msg_exploration_failure",
    "msg_retire_hint",
    "msg_suspend_play",
    "retire",
    "save",
    "msg_exist_suspend",
    "msg_resume_play",
    "resume_play",
    "delete_save",
    "draw_box",
    "box_ad_rest",
    "buy",
    "restore",
    "purchased",
    "msg_not_available",
    "notice_conf_title",
    "notice_conf_desc",
    "notice_stamina_full",
    "notice_lets_go",
    "notice_comeback",
    "notice_blacksmith",
    "notice_craft",
    "share_def_msg",
    "caption_present",
    "pause",
    "msg_choose_skill",
    "tuto_turn",
    "tuto_jump",
    "tuto_hi_jump",
    "tuto_rolling",
    "tuto_wall_jump",
    "tuto_wall_down",
    "tuto_rolling_ex",
    "tuto_rope_down",
    "tuto_rope_jump",
    "tuto_stamp_attack",
    "tuto_goal",
    "tutorial_ok",
    "tutorial_skip",
    "msg_review",
    "review_good",
    "review_bad",
    "review_later",
    "caption_craft",
    "craft_equipment",
    "msg_craft_less",
    "msg_craft_need_equip",
    "craft_materials",
    "equip_weapon",
    "equip_head",
    "equip_body",
    "equip_accessory",
    "msg_select_mat_equip",
    "craft_time",
    "msg_cond_skill_feature",
    "unlock_skill",
    "caption_get_skill",
    "msg_skill_unlock_feature",
    "msg_skill_acquire_feature",
    "msg_skill_unlock_hint",
    "msg_skill_unlocked",
    "tuto_enhance",
    "tuto_merge",
    "tuto_purge",
    "tuto_craft",
    "tuto_ability",
    "msg_load_error",
    "msg_save_error",
    "msg_confirm_equip",
    "msg_confirm_unset",
    "msg_purge_confirm",
    "caption_credits",
    "msg_credits",
};
// The array takes its length from its entries, so a name added or dropped on one side alone stops
// the build. Only the count is compared: two swapped names would compile and fetch each other's
// texts.
static_assert(std::size(kStrNames) == static_cast<size_t>(AppRes::Str::Count));

constexpr const char* kLanguageNames[] = {"English", "Japanese", "ChineseSimplified", "ChineseTraditional"};

}  // namespace

// Entry i belongs to the Sound member of value i, so "JINGLE/Stinger_01", entry 15, plays for
// LevelUp. The length is fixed by Sound::Count: too many entries do not compile, but too few do,
// leaving null pointers that InitAudio must not add to a string.
const std::array<const char*, static_cast<int>(AppRes::Sound::Count)> AppRes::SoundFiles = {
    "SE/se_select",   "SE/se_decide",      "SE/se_cancel",
    "SE/se_choice",   "SE/se_jump",        "SE/se_landing",
    "SE/se_drift",    "SE/se_coin",        "SE/se_register",
    "SE/se_itemget",  "SE/se_cure",        "SE/se_hit",
    "SE/se_break_wood", "SE/se_break_stone", "SE/se_break_rock",
    "JINGLE/Stinger_01", "JINGLE/Prize Wheel Spin 2 Reward", "JINGLE/Magical Harp (7)",
    "JINGLE/You Win (2)", "JINGLE/You Win (5)", "JINGLE/You Lose (6)",
};

// Same rule as SoundFiles, in the order of BGM: entry 1, "BGM/Emergency", is the tune for Boss.
const std::array<const char*, static_cast<int>(AppRes::BGM::Count)> AppRes::BGMFiles = {
    "BGM/bgm_tunewell_fantasy05",    "BGM/Emergency",
    "BGM/bgm_tunewell_fantasy04",    "BGM/bgm_tunewell_fantasy15",
    "BGM/game_tunewell_6_dangeon08", "BGM/game_tunewell_6_dangeon22",
    "BGM/bgm_exploration",           "BGM/bgm_in_farthest_land",
};

// Rows follow Language, columns the page number. Simplified Chinese has its own first page and
// shares the English second one; Traditional Chinese uses both English pages.
const std::array<std::array<const char*, 2>, static_cast<int>(AppRes::Language::Count)> AppRes::PathHelpTexts = {{
    {"Help/help01_en", "Help/help02_en"},
    {"Help/help01_jp", "Help/help02_jp"},
    {"Help/help01_text_cs", "Help/help02_en"},
    {"Help/help01_en", "Help/help02_en"},
}};

const std::array<const char*, static_cast<int>(AppRes::Language::Count)> AppRes::AppTexts = {
    "Database/lang/game_text_en",
    "Database/lang/game_text_jp",
    "Database/lang/game_text_cs",
    "Database/lang/game_text_ct",
};

// The flag is accepted so that both overloads can be called alike, and false is passed on whatever
// its value.
void AppRes::Play(Sound sound, bool /*isLoop*/) {
    const int i = static_cast<int>(sound);
    // Count itself is rejected too, since it is one past the last clip.
    if (i < 0 || i >= static_cast<int>(Sound::Count)) return;
    SoundPlayer::PlaySound(audioClips[i], SoundPlayer::Track::SE, false);
}

void AppRes::Play(BGM bgm, bool isLoop) {
    const int i = static_cast<int>(bgm);
    if (i < 0 || i >= static_cast<int>(BGM::Count)) return;
    // The clip is handed over without a test, so before InitAudio, or after a failed load, the
    // player receives an empty pointer.
    SoundPlayer::PlaySound(bgmClips[i], SoundPlayer::Track::BGM, isLoop);
}

// Shares ownership of the clip with the caller. A null result means either a number out of range
// or a clip that is not loaded; the caller cannot tell which.
AppRes::Clip AppRes::GetClip(BGM bgm) {
    const int i = static_cast<int>(bgm);
    return i >= 0 && i < static_cast<int>(BGM::Count) ? bgmClips[i] : nullptr;
}

void AppRes::InitAudio() {
    for (size_t i = 0; i < SoundFiles.size(); ++i)
        audioClips[i] = engine::LoadClip(std::string(SoundPath) + SoundFiles[i]);
    for (size_t i = 0; i < BGMFiles.size(); ++i)
        bgmClips[i] = engine::LoadClip(std::string(SoundPath) + BGMFiles[i]);
}

void AppRes::FreeAudio() {
    // This gives up only the class's own shares: a clip still held by a caller of GetClip lives on
    // until that caller lets go.
    for (Clip& c : audioClips) c.reset();
    for (Clip& c : bgmClips) c.reset();
    engine::AudioClipLoader::ClearCache();
}

std::string AppRes::ToLangFile(Language language) {
    const int i = static_cast<int>(language);
    return i >= 0 && i < static_cast<int>(Language::Count) ? AppTexts[i] : "";
}

// Pages count from 0, so Japanese with page 1 gives "Help/help02_jp". A language or page out of
// range gives an empty path instead of reading past the table.
std::string AppRes::HelpPath(Language language, int page) {
    const int i = static_cast<int>(language);
    if (i < 0 || i >= static_cast<int>(Language::Count) || page < 0 || page > 1) return "";
    return PathHelpTexts[i][page];
}

std::string AppRes::KeyName(int value) {
    if (value >= 0 && value < static_cast<int>(Str::Count)) return kStrNames[value];
    // A negative number ends here as well as one past the last key. The digits then serve as a
    // key, so a bad offset shows up in the debug log as, for example, "186".
    return std::to_string(value);
}

std::string AppRes::LanguageName(Language language) {
    const int i = static_cast<int>(language);
    // Default has the same value as English and so gives "English", while Count gives "4".
    if (i >= 0 && i < static_cast<int>(Language::Count)) return kLanguageNames[i];
    return std::to_string(i);
}

// The sum is an int, which selects the KeyName overload that checks the range: lang_english (45)
// plus 2 is 47, "lang_simplified_chinese".
std::string AppRes::ToText(Str key, int idx) { return AppText::GetStr(KeyName(key + idx)); }

std::string AppRes::ToTextNoBreak(Str key, int idx) { return AppText::GetStrNoBreak(KeyName(key + idx)); }

std::string AppRes::ToFormatList(Str key, const std::vector<engine::fmt::FormatArg>& values) {
    // The escapes of the text are resolved by GetStr before the values go in, so a value
    // containing such an escape is not altered by that step.
    return engine::fmt::FormatList(AppText::GetStr(key), values);
}
