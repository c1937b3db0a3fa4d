#pragma once
// The sky pictures and light colours of every weather type: a data asset read from JSON.
//
//   {"weathers": [{"weatherType": "Sunny",            (or its number)
//                  "spiteNoon": "Images/sky/sunny_noon", "spriteEvening": "...", "spriteNight": "...",
//                  "colorNoon": "#ffffff", "colorEvening": "#ffd2b0", "colorNight": [0.45, 0.5, 0.75, 1]}]}
//
// Pictures are sprite paths ("<deck>/<name>"); colours "#RRGGBB(AA)" or [r, g, b(, a)]. Every weather
// type the stages show must appear once.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/vector_math.h"

struct WeatherInfo {
    enum class WeatherType { Sunny = 0, Cloudy = 1, Red = 2, Count = 3 };

    WeatherType weatherType = WeatherType::Sunny;
    std::string spiteNoon;
    std::string spriteEvening;
    std::string spriteNight;
    engine::Color colorNoon{1, 1, 1, 1};
    engine::Color colorEvening{1, 1, 1, 1};
    engine::Color colorNight{1, 1, 1, 1};
};

class WeatherConfig {
public:
    std::vector<WeatherInfo> weathers;

    // Reads a config; std::runtime_error naming `path` for malformed text, an unknown key or
    // weather type, or a type listed twice.
    static std::shared_ptr<WeatherConfig> Parse(const std::string& path, const std::string& text);
    // Loads the resource at `path` (without extension) from the shared resource store; null when
    // there is no such resource. Throws as Parse for a malformed one.
    static std::shared_ptr<WeatherConfig> Load(const std::string& path);
};
