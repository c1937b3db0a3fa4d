#pragma once
// The play scene's sky: two sky pictures behind the stage that follow the camera, and the
// directional light whose colour tints the stage.
//
// By default the sky runs a day cycle: every 67 s of game time it advances noon -> evening ->
// night -> noon, cross-fading over 3 s, and at each new noon it draws a sunny or a cloudy sky from
// the shared random stream (never red). An area with a fixed weather calls SetWeather with the
// cycle off for every stage. The pictures and light colours come from a WeatherConfig asset named
// by `weaderConfigs`; a weather type the config lacks is shown with the default sky (the sunny
// entry, else the pictures already up and a white light) and logged.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/core/vector_math.h"
#include "engine/scene_render/light.h"
#include "engine/scene_render/sprite_renderer.h"
#include "stage/weather_config.h"

class Weather : public engine::Component {
public:
    enum class DayStep { Noon = 0, Evening = 1, Night = 2, Count = 3 };

    static constexpr int DaySteps = 3;
    static constexpr float TimeDayTime = 67.0f;
    static constexpr float TimeSkyFade = 3.0f;
    static constexpr engine::Color ColorHide{1, 1, 1, 0};
    static constexpr engine::Color ColorShow{1, 1, 1, 1};
    static constexpr WeatherInfo::WeatherType RandomWeathers[] = {WeatherInfo::WeatherType::Sunny,
                                                                  WeatherInfo::WeatherType::Cloudy};

    // Template values.
    engine::Handle<engine::Transform> tfSky;
    engine::Handle<engine::SpriteRenderer> skyBack;
    engine::Handle<engine::SpriteRenderer> skyFront;
    engine::Handle<engine::DirectionalLight> lightDir;
    std::string weaderConfigs;  // resource path of the WeatherConfig

    std::map<WeatherInfo::WeatherType, WeatherInfo> m_Weadhers;
    bool IsChangeing = true;
    engine::RoutineHandle m_ChangeKeyCoroutine;
    WeatherInfo::WeatherType m_WeatherType = WeatherInfo::WeatherType::Sunny;
    int m_DayStep = static_cast<int>(DayStep::Noon);
    engine::Color m_ColorFrom{1, 1, 1, 0};
    engine::Color m_ColorTo{1, 1, 1, 1};

    static void DeclareFields(engine::FieldList& f) {
        f.Add("tfSky", &Weather::tfSky);
        f.Add("skyBack", &Weather::skyBack);
        f.Add("skyFront", &Weather::skyFront);
        f.Add("lightDir", &Weather::lightDir);
        f.Add("weaderConfigs", &Weather::weaderConfigs);
    }

    // Shows a weather at once; isChangeTime false stops the day cycle, true keeps or starts it.
    void SetWeather(WeatherInfo::WeatherType weatherType, int dayStep, bool isChangeTime);
    // Switches to a weather with a cross-fade of `wait` seconds, then calls onFadeEnd; stops the
    // cycle (a running one ends at its next check).
    void FadeWeather(WeatherInfo::WeatherType weatherType, int dayStep, float wait,
                     std::function<void()> onFadeEnd = nullptr);
    // Stages the pictures and light colours of the current type and step: the front picture moves
    // to the back, the front takes the new picture transparent, the light fades from its current
    // colour to the new one.
    void SetupWeather();

    WeatherInfo::WeatherType weatherType() const { return m_WeatherType; }
    int dayStep() const { return m_DayStep; }
    // The config in use (null without one).
    const WeatherConfig* config() const { return m_Config.get(); }

    void Start() override;
    void OnDestroy() override;

private:
    static engine::Routine ChangeSky(Weather* self);
    static engine::Routine WaitForSkyChange(Weather* self, float waitFade);
    static engine::Routine WaitForFadeWeather(Weather* self, float waitFade, std::function<void()> onFadeEnd);
    // The entry for the current type, or the default sky (logged) when the config lacks it.
    const WeatherInfo* InfoForCurrent();
    void ApplyFade(float t);
    void HideCoveredBack();
    void LoadConfig();

    std::shared_ptr<WeatherConfig> m_Config;
    bool m_ConfigLoaded = false;
};
