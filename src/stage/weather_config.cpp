/*
 * Turns the JSON text of a weather config into a WeatherConfig and stops at the first mistake.
 * Load fetches the text and hands it to Parse, which walks the list and passes the values to
 * ReadColor and ReadType. A rejected value ends in Fail, which throws, so the readers need no
 * return after it. The message joins path, place and reason, with a place such as
 * weathers[1].colorNight for a field of the second entry.
 */
#include "stage/weather_config.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/resources/resource_store.h"

namespace {

using nlohmann::json;

[[noreturn]] void Fail(const std::string& path, const std::string& where, const std::string& what) {
    throw std::runtime_error(path + ": " + where + ": " + what);
}

engine::Color ReadColor(const std::string& path, const std::string& where, const json& v) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            auto byte = [&](size_t at) {
                const std::string hex = s.substr(at, 2);
                // std::stoi accepts a sign and stops quietly at the first character it cannot
                // read, so "-1" or "1g" would pass without this check.
                if (hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                    Fail(path, where, "bad colour " + s);
                return static_cast<float>(std::stoi(hex, nullptr, 16)) / 255.0f;
            };
            // The text #ffd2b0 gives 1, 210/255 (about 0.82) and 176/255 (about 0.69), with alpha
            // 1 because the fourth pair is absent.
            return {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        }
        Fail(path, where, "bad colour " + s);
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        // A list of three numbers keeps the alpha of 1 set here. Numbers are taken as they stand,
        // without the division by 255 used for hex.
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) Fail(path, where, "colour channels are numbers");
            c[i] = v[i].get<float>();
        }
        return {c[0], c[1], c[2], c[3]};
    }
    Fail(path, where, "expected a colour");
}

WeatherInfo::WeatherType ReadType(const std::string& path, const std::string& where, const json& v) {
    // The index is cast to WeatherType, so the order has to match the enum. A number out of range
    // or an unknown name falls through to the Fail at the end.
    static const char* names[] = {"Sunny", "Cloudy", "Red"};
    if (v.is_number_integer()) {
        const int n = v.get<int>();
        if (n >= 0 && n < static_cast<int>(WeatherInfo::WeatherType::Count))
            return static_cast<WeatherInfo::WeatherType>(n);
    } else if (v.is_string()) {
        for (int i = 0; i < 3; ++i)
            if (v.get<std::string>() == names[i]) return static_cast<WeatherInfo::WeatherType>(i);
    }
    Fail(path, where, "unknown weather type " + v.dump());
}

}  // namespace

std::shared_ptr<WeatherConfig> WeatherConfig::Parse(const std::string& path, const std::string& text) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        // json::exception is not a std::runtime_error and does not know the path, so the error is
        // thrown again in the form the header promises.
        Fail(path, "json", e.what());
    }
    if (!doc.is_object()) Fail(path, "root", "expected an object");
    auto config = std::make_shared<WeatherConfig>();
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "weathers") Fail(path, it.key(), "unknown key");
    // An empty object is a valid config with no entries, unlike the null that Load returns for a
    // missing resource.
    if (!doc.contains("weathers")) return config;
    const json& list = doc["weathers"];
    if (!list.is_array()) Fail(path, "weathers", "expected a list");
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = "weathers[" + std::to_string(i) + "]";
        const json& e = list[i];
        if (!e.is_object()) Fail(path, where, "expected an object");
        WeatherInfo info;
        // weatherType starts as Sunny, so without this flag an entry that leaves the key out would
        // pass for a sunny one.
        bool typed = false;
        for (auto it = e.begin(); it != e.end(); ++it) {
            const std::string& k = it.key();
            const std::string at = where + "." + k;
            auto text_of = [&]() {
                if (!it->is_string()) Fail(path, at, "expected a sprite path");
                return it->get<std::string>();
            };
            if (k == "weatherType") {
                info.weatherType = ReadType(path, at, *it);
                typed = true;
            } else if (k == "spiteNoon") info.spiteNoon = text_of();
            else if (k == "spriteEvening") info.spriteEvening = text_of();
            else if (k == "spriteNight") info.spriteNight = text_of();
            else if (k == "colorNoon") info.colorNoon = ReadColor(path, at, *it);
            else if (k == "colorEvening") info.colorEvening = ReadColor(path, at, *it);
            else if (k == "colorNight") info.colorNight = ReadColor(path, at, *it);
            else Fail(path, at, "unknown key");
        }
        if (!typed) Fail(path, where, "weatherType missing");
        for (const WeatherInfo& earlier : config->weathers)
            if (earlier.weatherType == info.weatherType) Fail(path, where, "weather type listed twice");
        config->weathers.push_back(info);
    }
    return config;
}

std::shared_ptr<WeatherConfig> WeatherConfig::Load(const std::string& path) {
    if (path.empty()) return nullptr;
    std::optional<std::string> text = engine::ResourceStore::Shared().LoadText(path);
    if (!text) return nullptr;
    return Parse(path, *text);
}
