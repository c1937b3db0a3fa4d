#pragma once
// The localised text store: one key-to-text table per language, each read from
// its language file on first use and kept for the whole process, and the
// current language (the device's when the store is created).
//
// A missing key, table or language file writes three lines to the debug log
// (the language, the key in red, what went wrong) and gives an empty text.
// A language file that exists but is not a JSON object of texts is a fault of
// the build: loading it throws LanguageFileError naming the file, and the
// store stays as it was (when creating the store, no store is made).
#include <array>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "shell/app_res.h"
#include "shell/singleton_base.h"

class LanguageFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AppText : public SingletonBase<AppText> {
public:
    using Table = std::unordered_map<std::string, std::string>;
    using TextLoader = std::function<std::optional<std::string>(const std::string& path)>;

    AppRes::Language language() const { return m_Language; }
    // Loads the language first when it differs from the current one, then makes it current.
    void language(AppRes::Language lang);

    // The language for the device's language setting.
    static AppRes::Language DeviceLanguage();
    // The same for a language tag ("ja", "zh-Hans", "zh_TW"...).
    static AppRes::Language DeviceLanguageFromTag(const std::string& tag);

    // Loads one language's table when it is absent (a missing file leaves it absent).
    void LoadString(AppRes::Language lang);
    bool IsLoaded(AppRes::Language lang) const;

    static std::string GetStr(const std::string& key);
    static std::string GetStr(AppRes::Str index) { return GetStr(AppRes::KeyName(index)); }
    static std::string GetStrNoBreak(const std::string& key);
    static std::string GetStrNoBreak(AppRes::Str index) { return GetStrNoBreak(AppRes::KeyName(index)); }

    // Where language files and the device language come from (tests replace them; an
    // empty function restores the default: the shared resource store, the platform's
    // language). Set them before the store is created.
    static void SetTextLoader(TextLoader loader);
    static void SetDeviceLanguageTag(std::function<std::string()> tag);

    // Every space of `text` as a no-break space (U+00A0).
    static std::string NoBreak(const std::string& text);

private:
    friend class SingletonBase<AppText>;
    AppText();
    std::string Lookup(const std::string& key) const;

    std::array<std::optional<Table>, static_cast<int>(AppRes::Language::Count)> m_AppTexts;
    AppRes::Language m_Language = AppRes::Language::Default;
};
