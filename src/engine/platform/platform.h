#pragma once
// Services of the host system: where data lives, the user's language,
// opening web addresses, switching keyboard text entry on and off.
#include <functional>
#include <string>

namespace engine {

// The persistent data directory: `override` when given, else
// $XDG_DATA_HOME/<app> (when set and absolute), else ~/.local/share/<app>.
// The directory is created when missing. Throws std::runtime_error when no
// location can be found or made.
std::string DataDirectory(const std::string& override = "", const std::string& app = "blockrun");

// The device language as a short tag: "en", "ja", "ko", "zh-Hans", "zh-Hant", ...
// From SDL's preferred locales, then LANGUAGE/LC_ALL/LC_MESSAGES/LANG; "en" when unknown.
std::string DeviceLanguage();
// The tag for one locale (language "zh", country "TW" -> "zh-Hant"). Also accepts
// POSIX forms such as "zh_TW.UTF-8" or "ja_JP" in `language` with an empty country.
std::string LanguageTag(const std::string& language, const std::string& country = "");

// Whether an address may be handed to the browser: http or https with a host,
// no spaces or control characters.
bool IsOpenableURL(const std::string& url);
// Opens an http/https address in the browser; other addresses are refused and
// logged. Returns whether the address was handed over.
bool OpenURL(const std::string& url);
// Replaces the browser hand-over (tests and headless runs record instead).
// An empty function restores the system's.
void SetOpenURLHandler(std::function<bool(const std::string&)> handler);

// Keyboard text entry (the on-screen keyboard on touch devices): text fields switch it on
// while they have focus and off when they lose it. The state is kept also without a window
// (headless runs and tests); the window's text entry follows it once video is up.
void StartTextInput();
void StopTextInput();
bool IsTextInputActive();

}  // namespace engine
