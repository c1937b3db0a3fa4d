/*
 * Wraps services of the host system: a per-application data directory, the user's language,
 * opening web addresses and switching text entry. Failures are handled differently: DataDirectory
 * throws, OpenURL logs some failures and returns false, and language detection falls back to "en".
 * The URL handler and the text entry flag are the only state kept between calls, each in a
 * function-local static.
 */
#include "engine/platform/platform.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace engine {

namespace {
// Built on first use, so a handler can be set even during static initialisation elsewhere.
std::function<bool(const std::string&)>& UrlHandler() {
    static std::function<bool(const std::string&)> h;
    return h;
}

std::string Lower(std::string s) {
    // Passing a negative char to tolower is undefined, hence the cast to unsigned char.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

std::string DataDirectory(const std::string& override, const std::string& app) {
    namespace fs = std::filesystem;
    fs::path dir;
    if (!override.empty()) {
        dir = override;
    } else {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        // An empty or relative XDG_DATA_HOME is ignored and HOME is used instead, giving for
        // instance /home/u/.local/share/app.
        if (xdg && *xdg && fs::path(xdg).is_absolute())
            dir = fs::path(xdg) / app;
        else if (home && *home)
            dir = fs::path(home) / ".local" / "share" / app;
        else
            throw std::runtime_error("no data directory: neither XDG_DATA_HOME nor HOME is set");
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    // The error code is not consulted; what counts is whether a directory exists now, which also
    // covers one that was already there.
    if (!fs::is_directory(dir)) throw std::runtime_error("cannot create data directory " + dir.string());
    return dir.string();
}

// Traced for "zh_TW.UTF-8": the codeset is cut, "zh-TW" splits into language zh and country tw,
// and the result is "zh-Hant". Other languages lose their region, so "pt_BR" gives "pt".
std::string LanguageTag(const std::string& languageIn, const std::string& countryIn) {
    std::string language = languageIn, country = countryIn, script;
    // POSIX "ll_CC.codeset@modifier" and BCP-47 "ll-Ssss-CC" forms.
    auto cut = language.find_first_of(".@");
    if (cut != std::string::npos) language.resize(cut);
    std::replace(language.begin(), language.end(), '_', '-');
    size_t dash = language.find('-');
    if (dash != std::string::npos) {
        std::string rest = language.substr(dash + 1);
        language.resize(dash);
        size_t d2 = rest.find('-');
        std::string first = rest.substr(0, d2);
        // A four-letter part is taken as a script, as in "zh-Hant-HK". A country passed by the
        // caller wins over one inside the tag.
        if (first.size() == 4) {
            script = first;
            if (d2 != std::string::npos && country.empty()) country = rest.substr(d2 + 1);
        } else if (country.empty()) {
            country = first;
        }
    }
    language = Lower(language);
    country = Lower(country);
    script = Lower(script);
    if (language.empty() || language == "c" || language == "posix") return "en";
    if (language == "zh") {
        // An explicit script outranks the country: "zh-Hans-TW" stays "zh-Hans".
        if (script == "hant") return "zh-Hant";
        if (script == "hans") return "zh-Hans";
        if (country == "tw" || country == "hk" || country == "mo") return "zh-Hant";
        return "zh-Hans";
    }
    return language;
}

std::string DeviceLanguage() {
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        std::string tag;
        // Only the first, most preferred locale is used. The tag is built before SDL_free, which
        // releases the strings too.
        if (locales[0].language) tag = LanguageTag(locales[0].language, locales[0].country ? locales[0].country : "");
        SDL_free(locales);
        if (!tag.empty()) return tag;
    }
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) {
            std::string s(v);
            // LANGUAGE may hold a list such as "de:en", of which the first entry is taken. Without
            // a colon the whole value remains.
            s = s.substr(0, s.find(':'));
            return LanguageTag(s);
        }
    }
    return "en";
}

bool IsOpenableURL(const std::string& url) {
    std::string lower = Lower(url);
    size_t start;
    if (lower.rfind("https://", 0) == 0)
        start = 8;
    else if (lower.rfind("http://", 0) == 0)
        start = 7;
    else
        return false;
    // Rejects spaces, control characters and DEL anywhere in the address; bytes from 0x80 up pass.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    size_t end = url.find_first_of("/?#", start);
    std::string host = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return !host.empty() && host[0] != '@' && host[0] != ':';
}

void SetOpenURLHandler(std::function<bool(const std::string&)> handler) { UrlHandler() = std::move(handler); }

bool OpenURL(const std::string& url) {
    if (!IsOpenableURL(url)) {
        std::fprintf(stderr, "OpenURL refused (only http and https addresses open): %s\n", url.c_str());
        return false;
    }
    // A handler replaces the system call entirely and its result is returned, but it sees only
    // addresses that passed the check above.
    if (UrlHandler()) return UrlHandler()(url);
    if (SDL_OpenURL(url.c_str()) != 0) {
        std::fprintf(stderr, "OpenURL failed for %s: %s\n", url.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

namespace {
bool& TextInputState() {
    static bool active = false;
    return active;
}
}  // namespace

void StartTextInput() {
    // The flag is set even when SDL video is not running, so IsTextInputActive also works without
    // a window.
    TextInputState() = true;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void StopTextInput() {
    TextInputState() = false;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

bool IsTextInputActive() { return TextInputState(); }

}  // namespace engine
