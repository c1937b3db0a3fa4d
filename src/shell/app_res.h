#pragma once
// The game's audio, help and language resources, the enumerations that index
// them, and the short entry points by which every screen plays a sound or
// fetches a text by its key.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/format/format.h"

namespace engine {
class AudioClip;
}

class AppRes {
public:
    enum class Sound : int {
        Select = 0, Decide, Cancel, Choice, Jump, Landing, Drift, Coin, Register, ItemGet, Cure, Hit,
        BreakWood, BreakStone, BreakRock, LevelUp, Reward, EquipMerge, StageClear, AreaClear, PlayerLose,
        Count
    };
    enum class BGM : int { Home = 0, Boss, Play01, Play02, Play03, Play04, Play05, Play06, Count };
    enum class Language : int { English = 0, Japanese = 1, ChineseSimplified = 2, ChineseTraditional = 3, Count = 4, Default = 0 };

    // Text keys; each member's name is its key in every language file. Two runs are
    // addressed by offset: lang_english + a language, rarity_junk + an equipment rarity.
    enum class Str : int {
        touch_screen = 0,
        loading = 1,
        privacy_policy = 2,
        terms_of_use = 3,
        play = 4,
        msg_agree_tou = 5,
        policy_introduction = 6,
        personalized_ad_caption = 7,
        personalized_ad_desc = 8,
        firebase_analytics_caption = 9,
        firebase_analytics_desc = 10,
        halder_analytics_caption = 11,
        halder_analytics_desc = 12,
        about_collected_data = 13,
        halder_optout_button = 14,
        privacy = 15,
        msg_need_update = 16,
        open_store = 17,
        decide = 18,
        yes = 19,
        no = 20,
        next = 21,
        ok = 22,
        cancel = 23,
        accept = 24,
        do_ok = 25,
        do_get = 26,
        do_getall = 27,
        do_reset = 28,
        do_unlock = 29,
        view_ad = 30,
        use_gem = 31,
        unknown = 32,
        time_format_hm = 33,
        time_format_ms = 34,
        home_guild = 35,
        home_equip = 36,
        home_shop = 37,
        home_skill = 38,
        home_system = 39,
        config = 40,
        conf_sound = 41,
        conf_bgm = 42,
        conf_guide = 43,
        conf_language = 44,
        lang_english = 45,
        lang_japanese = 46,
        lang_simplified_chinese = 47,
        lang_traditional_chinese = 48,
        link_developer = 49,
        msg_confirm_link = 50,
        daily_quest = 51,
        achievement_quest = 52,
        msg_get_quest = 53,
        help = 54,
        item_inventory = 55,
        x_num = 56,
        count_day = 57,
        today = 58,
        rarity_junk = 59,
        rarity_common = 60,
        rarity_uncommon = 61,
        rarity_rare = 62,
        rarity_epic = 63,
        rarity_legendary = 64,
        done_equip = 65,
        done_unset = 66,
        done_enhance = 67,
        done_purge = 68,
        done_merge = 69,
        done_craft = 70,
        stat_range = 71,
        stat_wait = 72,
        enchant = 73,
        enhance_materials = 74,
        get_materials = 75,
        msg_no_merge = 76,
        total_stat_move = 77,
        total_stat_dodge = 78,
        total_stat_range = 79,
        avatar_cl_hair = 80,
        avatar_cl_skin = 81,
        avatar_cl_eye = 82,
        avatar_hair = 83,
        start_daily = 84,
        start_shuffle = 85,
        coming_soon = 86,
        to_be_continued = 87,
        caption_less_stamina = 88,
        msg_recover_ad = 89,
        msg_recover_gem = 90,
        msg_adbuff_ad = 91,
        msg_adbuff_gem = 92,
        adbuff_coin_up = 93,
        adbuff_exp_up = 94,
        adbuff_life_up = 95,
        adbuff_atk_up = 96,
        caption_area_drops = 97,
        caption_quest = 98,
        caption_daily_bonus = 99,
        caption_time_bonus = 100,
        msg_get_time_bonus = 101,
        time_bonus_ad_rest = 102,
        msg_ad_use_time_bonus = 103,
        msg_treasures = 104,
        msg_no_treasures = 105,
        caption_stage_time = 106,
        caption_area_time = 107,
        clear_time_format = 108,
        caption_area_score = 109,
        msg_result_ad_use = 110,
        msg_continue_ad = 111,
        msg_continue_gem = 112,
        msg_exploration_failure = 113,
        msg_retire_hint = 114,
        msg_suspend_play = 115,
        retire = 116,
        save = 117,
        msg_exist_suspend = 118,
        msg_resume_play = 119,
        resume_play = 120,
        delete_save = 121,
        draw_box = 122,
        box_ad_rest = 123,
        buy = 124,
        restore = 125,
        purchased = 126,
        msg_not_available = 127,
        notice_conf_title = 128,
        notice_conf_desc = 129,
        notice_stamina_full = 130,
        notice_lets_go = 131,
        notice_comeback = 132,
        notice_blacksmith = 133,
        notice_craft = 134,
        share_def_msg = 135,
        caption_present = 136,
        pause = 137,
        msg_choose_skill = 138,
        tuto_turn = 139,
        tuto_jump = 140,
        tuto_hi_jump = 141,
        tuto_rolling = 142,
        tuto_wall_jump = 143,
        tuto_wall_down = 144,
        tuto_rolling_ex = 145,
        tuto_rope_down = 146,
        tuto_rope_jump = 147,
        tuto_stamp_attack = 148,
        tuto_goal = 149,
        tutorial_ok = 150,
        tutorial_skip = 151,
        msg_review = 152,
        review_good = 153,
        review_bad = 154,
        review_later = 155,
        caption_craft = 156,
        craft_equipment = 157,
        msg_craft_less = 158,
        msg_craft_need_equip = 159,
        craft_materials = 160,
        equip_weapon = 161,
        equip_head = 162,
        equip_body = 163,
        equip_accessory = 164,
        msg_select_mat_equip = 165,
        craft_time = 166,
        msg_cond_skill_feature = 167,
        unlock_skill = 168,
        caption_get_skill = 169,
        msg_skill_unlock_feature = 170,
        msg_skill_acquire_feature = 171,
        msg_skill_unlock_hint = 172,
        msg_skill_unlocked = 173,
        tuto_enhance = 174,
        tuto_merge = 175,
        tuto_purge = 176,
        tuto_craft = 177,
        tuto_ability = 178,
        msg_load_error = 179,
        msg_save_error = 180,
        msg_confirm_equip = 181,
        msg_confirm_unset = 182,
        msg_purge_confirm = 183,
        caption_credits = 184,
        msg_credits = 185,
        Count
    };

    static constexpr const char* SoundPath = "Sounds/";
    static const std::array<const char*, static_cast<int>(Sound::Count)> SoundFiles;
    static const std::array<const char*, static_cast<int>(BGM::Count)> BGMFiles;
    // Per language: its two help pages and its language file.
    static const std::array<std::array<const char*, 2>, static_cast<int>(Language::Count)> PathHelpTexts;
    static const std::array<const char*, static_cast<int>(Language::Count)> AppTexts;

    using Clip = std::shared_ptr<engine::AudioClip>;
    // Loaded clips, empty until InitAudio.
    static inline std::array<Clip, static_cast<int>(Sound::Count)> audioClips{};
    static inline std::array<Clip, static_cast<int>(BGM::Count)> bgmClips{};

    // A sound effect on the effect track (the loop flag has no effect there).
    static void Play(Sound sound, bool isLoop = false);
    // A tune on the music track.
    static void Play(BGM bgm, bool isLoop = true);
    static Clip GetClip(BGM bgm);
    // Loads every effect and tune, in table order (a missing file leaves its clip empty).
    static void InitAudio();
    static void FreeAudio();

    static std::string ToLangFile(Language language);
    static std::string HelpPath(Language language, int page);

    // The name of a text key; the member's number in decimal when it is past the last one.
    static std::string KeyName(int value);
    static std::string KeyName(Str key) { return KeyName(static_cast<int>(key)); }
    // The name of a language member ("Japanese"); the number for others.
    static std::string LanguageName(Language language);

    // The text of the member key + idx in the current language.
    static std::string ToText(Str key, int idx = 0);
    // The same with every space a no-break space.
    static std::string ToTextNoBreak(Str key, int idx = 0);
    // The text of `key` used as a composite format ("{0}", "{1:#,0}"...). A placeholder the
    // values do not fill stays as written: the formatter never throws.
    static std::string ToFormatList(Str key, const std::vector<engine::fmt::FormatArg>& values);
    template <class... Args>
    static std::string ToFormat(Str key, const Args&... values) {
        return ToFormatList(key, std::vector<engine::fmt::FormatArg>{engine::fmt::FormatArg(values)...});
    }
};

constexpr int operator+(AppRes::Str key, int idx) { return static_cast<int>(key) + idx; }
