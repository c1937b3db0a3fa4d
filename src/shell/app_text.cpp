/*
 * Turns text keys into display texts from one optional table per language, of which lookups read
 * only the current one. Creating the store picks the device's language, loads its table and sets
 * the matching font language; changing the language later repeats the last two steps. Since GetStr
 * goes through the instance, the first text request may be what creates the store, so replacement
 * loaders must be in place before it.
 */
#include "shell/app_text.h"

#include <cctype>

#include "datastore/json_parser.h"
#include "engine/debug_log.h"
#include "engine/platform/platform.h"
#include "engine/resources/resource_store.h"
#include "engine/ui/text.h"
#include "shell/string_extensions.h"

namespace {

// Takes two bytes in UTF-8, so it is kept as a string and not as a single char.
constexpr const char* kNoBreakSpace = "\u00A0";

// A static inside a function is built on the first call, so the loader can be set even while other
// global objects are still being constructed.
AppText::TextLoader& Loader() {
    static AppText::TextLoader loader;
    return loader;
}

std::function<std::string()>& DeviceTag() {
    static std::function<std::string()> tag;
    return tag;
}

std::optional<std::string> LoadText(const std::string& path) {
    if (Loader()) return Loader()(path);
    return engine::ResourceStore::Shared().LoadText(path);
}

// `from` must not be empty, as an empty one matches at every position and the search would not
// end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        // Skips the inserted text, so a replacement that contains `from` is not replaced again.
        at += to.size();
    }
}

int ValidLanguage(AppRes::Language lang) {
    const int i = static_cast<int>(lang);
    return i >= 0 && i < static_cast<int>(AppRes::Language::Count) ? i : -1;
}

// Interface texts draw in the face of the current language (Chinese and Japanese share many
// characters but not their shapes).
void UseFaceOf(AppRes::Language lang) {
    switch (lang) {
        case AppRes::Language::Japanese: engine::ui::Text::SetDefaultLanguage("ja"); break;
        case AppRes::Language::ChineseSimplified: engine::ui::Text::SetDefaultLanguage("zh-Hans"); break;
        case AppRes::Language::ChineseTraditional: engine::ui::Text::SetDefaultLanguage("zh-Hant"); break;
        default: engine::ui::Text::SetDefaultLanguage("en"); break;
    }
}

}  // namespace

// If the language file is missing, the language is still set and lookups give empty texts.
AppText::AppText() {
    m_Language = DeviceLanguage();
    LoadString(m_Language);
    UseFaceOf(m_Language);
}

void AppText::SetTextLoader(TextLoader loader) { Loader() = std::move(loader); }
void AppText::SetDeviceLanguageTag(std::function<std::string()> tag) { DeviceTag() = std::move(tag); }

AppRes::Language AppText::DeviceLanguageFromTag(const std::string& tag) {
    std::string t;
    // The cast matters: tolower is undefined for negative values, which a plain char can hold.
    for (char c : tag) t += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    ReplaceAll(t, "_", "-");
    auto starts = [&](const std::string& p) { return t.rfind(p, 0) == 0; };
    // The hyphen in the prefix keeps out longer language codes that merely begin with the same
    // letters.
    if (t == "ja" || starts("ja-")) return AppRes::Language::Japanese;
    if (t == "zh" || starts("zh-")) {
        // Traditional script, or a place that writes it when no script is named.
        if (t.find("hant") != std::string::npos || t == "zh-tw" || t == "zh-hk" || t == "zh-mo" ||
            starts("zh-tw.") || starts("zh-hk.") || starts("zh-mo."))
            return AppRes::Language::ChineseTraditional;
        // "zh-Hans-TW" lands here, because the named script outweighs the place, whereas
        // "zh_TW.UTF-8" becomes "zh-tw.utf-8" and was taken as Traditional above.
        return AppRes::Language::ChineseSimplified;
    }
    return AppRes::Language::English;
}

AppRes::Language AppText::DeviceLanguage() {
    return DeviceLanguageFromTag(DeviceTag() ? DeviceTag()() : engine::DeviceLanguage());
}

void AppText::language(AppRes::Language lang) {
    if (lang == m_Language || ValidLanguage(lang) < 0) return;
    // Loading comes first because it can throw, and then neither the language nor the font has
    // changed.
    LoadString(lang);
    m_Language = lang;
    UseFaceOf(lang);
}

bool AppText::IsLoaded(AppRes::Language lang) const {
    const int i = ValidLanguage(lang);
    return i >= 0 && m_AppTexts[i].has_value();
}

void AppText::LoadString(AppRes::Language lang) {
    const int i = ValidLanguage(lang);
    // A loaded table is not read again, but one whose file was missing is tried anew on the next
    // call.
    if (i < 0 || m_AppTexts[i]) return;
    const std::string path = AppRes::ToLangFile(lang);
    std::optional<std::string> text = LoadText(path);
    if (!text) return;
    try {
        // The table is stored only once decoding has succeeded, so a failure leaves the slot
        // empty.
        m_AppTexts[i] = JsonParser::Decode<Table>(*text);
    } catch (const std::exception& e) {
        throw LanguageFileError(path + ": not a JSON object of texts: " + e.what());
    }
}

std::string AppText::Lookup(const std::string& key) const {
    const int i = ValidLanguage(m_Language);
    std::string error;
    if (i < 0 || !m_AppTexts[i]) {
        error = "no text table for this language (" + AppRes::ToLangFile(m_Language) + " was not found)";
    } else {
        auto it = m_AppTexts[i]->find(key);
        if (it != m_AppTexts[i]->end()) {
            std::string result = it->second;
            // Works on a copy, leaving the table as read. A backslash followed by the letter n,
            // two characters in the table, becomes one line break.
            ReplaceAll(result, "\\n", "\n");
            ReplaceAll(result, "&nbsp;", kNoBreakSpace);
            return result;
        }
        error = "the key is not in the language file " + AppRes::ToLangFile(m_Language);
    }
    engine::DebugLog("lang:" + AppRes::LanguageName(m_Language));
    engine::DebugLog("key:" + StringExtensions::ToColor(key, "FF0000"));
    engine::DebugLog(error);
    return "";
}

std::string AppText::GetStr(const std::string& key) { return Instance().Lookup(key); }

std::string AppText::NoBreak(const std::string& text) {
    std::string result = text;
    ReplaceAll(result, " ", kNoBreakSpace);
    return result;
}

std::string AppText::GetStrNoBreak(const std::string& key) { return NoBreak(GetStr(key)); }
