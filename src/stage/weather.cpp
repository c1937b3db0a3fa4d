/*
 * Runs the play scene's sky as a cross-fade between two sprites. A change sets type and step, then
 * SetupWeather copies the front picture to the back, puts the new one in front and records the old
 * and new light colours; after that ApplyFade blends front and light over time, or SetWeather
 * jumps to the end state. The day cycle is a routine whose handle is shared: Start and SetWeather
 * store it, SetWeather can stop it, and the routine clears it when its loop ends. The config is
 * loaded once, by whichever method needs it first.
 */
#include "stage/weather.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/debug_log.h"
#include "shell/time_event.h"
#include "shell/xo_random.h"
#include "stage/sky_camera.h"

using engine::Color;
using engine::Vector3;

ENGINE_REGISTER_COMPONENT(Weather);

void Weather::Start() {
    if (engine::Transform* sky = tfSky.get()) {
        if (engine::CameraComponent* cam = SkyMainCamera()) {
            sky->SetParent(cam->transform(), true);
            // x and y are zeroed to centre the sky on the camera; z is read after the change of
            // parent, so it is the depth relative to the camera.
            sky->SetLocalPosition(Vector3{0, 0, sky->localPosition().z});
        }
    }
    LoadConfig();
    HideCoveredBack();
    // When SetWeather has already turned the cycle off, the loop ends at its first check and the
    // fixed weather stays.
    m_ChangeKeyCoroutine = StartRoutine(ChangeSky(this));
}

void Weather::OnDestroy() {
    // The sky lives under the camera, which outlives the play scene's objects.
    engine::Transform* sky = tfSky.get();
    if (sky && !sky->IsChildOf(transform())) engine::Destroy(sky->gameObject());
}

// One pass takes the 67 s wait plus the 3 s fade, so a whole day of three steps lasts about 210 s.
engine::Routine Weather::ChangeSky(Weather* self) {
    while (self->IsChangeing) {
        co_await engine::WaitSeconds{TimeDayTime};
        co_await WaitForSkyChange(self, TimeSkyFade);
    }
    self->m_ChangeKeyCoroutine = {};
}

// A step of 2 becomes 0; a step of -5 gives -4 % 3 = -1, which the added 3 turns into 2. The type
// is drawn at noon only, so evening and night keep the weather of their noon.
engine::Routine Weather::WaitForSkyChange(Weather* self, float waitFade) {
    // Kept in [0, DaySteps) whatever step was set from outside.
    self->m_DayStep = ((self->m_DayStep + 1) % DaySteps + DaySteps) % DaySteps;
    if (self->m_DayStep == static_cast<int>(DayStep::Noon))
        self->m_WeatherType = RandomWeathers[XORandom::RandRange(0, 2)];
    self->SetupWeather();
    co_await WaitForFadeWeather(self, waitFade, nullptr);
}

engine::Routine Weather::WaitForFadeWeather(Weather* self, float waitFade, std::function<void()> onFadeEnd) {
    co_await TimeEvent::ToCountdown(waitFade, [self](float t) { self->ApplyFade(t); });
    if (onFadeEnd) onFadeEnd();
}

// t is the part of the fade still to run: 1 gives the old light and a transparent front, 0 the new
// light and an opaque front.
void Weather::ApplyFade(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (engine::DirectionalLight* light = lightDir.get()) light->SetColor(Color::Lerp(m_ColorTo, m_ColorFrom, t));
    if (engine::SpriteRenderer* front = skyFront.get()) front->SetColor(Color::Lerp(ColorShow, ColorHide, t));
    HideCoveredBack();
}

void Weather::HideCoveredBack() {
    // A full-screen picture costs a whole screen of fill: the back sky is drawn only while the
    // front one lets it show through.
    engine::SpriteRenderer* front = skyFront.get();
    engine::SpriteRenderer* back = skyBack.get();
    if (front && back && front->sprite() && front->color().a >= 1.0f) back->SetEnabled(false);
}

void Weather::LoadConfig() {
    if (m_ConfigLoaded) return;
    // Set before loading, so a missing config is looked up and logged once, not at every sky
    // change.
    m_ConfigLoaded = true;
    if (!weaderConfigs.empty()) {
        m_Config = WeatherConfig::Load(weaderConfigs);
        if (!m_Config) engine::DebugLog("Weather: no weather config at " + weaderConfigs + "; the default sky is shown");
    }
    if (m_Config)
        for (const WeatherInfo& info : m_Config->weathers) m_Weadhers[info.weatherType] = info;
}

const WeatherInfo* Weather::InfoForCurrent() {
    // A weather set before the component's start (the stage may set it as soon as the scene is
    // built) still finds its pictures.
    LoadConfig();
    auto it = m_Weadhers.find(m_WeatherType);
    if (it != m_Weadhers.end()) return &it->second;
    auto sunny = m_Weadhers.find(WeatherInfo::WeatherType::Sunny);
    engine::DebugLog("Weather: no sky for weather type " + std::to_string(static_cast<int>(m_WeatherType)) +
                     (sunny != m_Weadhers.end() ? "; the sunny sky is shown" : "; the default sky is shown"));
    return sunny != m_Weadhers.end() ? &sunny->second : nullptr;
}

void Weather::SetupWeather() {
    const WeatherInfo* info = InfoForCurrent();
    const std::string* picture = nullptr;
    Color lightColor = ColorShow;
    if (info) {
        switch (m_DayStep) {
            case static_cast<int>(DayStep::Noon):
                picture = &info->spiteNoon;
                lightColor = info->colorNoon;
                break;
            case static_cast<int>(DayStep::Evening):
                picture = &info->spriteEvening;
                lightColor = info->colorEvening;
                break;
            case static_cast<int>(DayStep::Night):
                picture = &info->spriteNight;
                lightColor = info->colorNight;
                break;
            default:
                break;
        }
    }
    engine::SpriteRenderer* front = skyFront.get();
    // The back has to take the front's picture and colour before the front is overwritten below.
    // Enabling it here undoes an earlier HideCoveredBack.
    if (engine::SpriteRenderer* back = skyBack.get(); back && front) {
        back->SetSprite(front->sprite());
        back->SetColor(front->color());
        back->SetEnabled(true);
    }
    if (front) {
        front->SetColor(ColorHide);
        if (info) {
            if (picture && !picture->empty()) front->SetSpritePath(*picture);
            else front->SetSprite(nullptr);
        }
        // Without any entry the front keeps the picture it has: the default sky.
    }
    engine::DirectionalLight* light = lightDir.get();
    // The start colour is taken before m_ColorTo changes, since without a light the previous
    // target stands in for it.
    m_ColorFrom = light ? light->color() : m_ColorTo;
    m_ColorTo = lightColor;
}

void Weather::SetWeather(WeatherInfo::WeatherType weatherType, int dayStep, bool isChangeTime) {
    IsChangeing = isChangeTime;
    if (!IsChangeing && m_ChangeKeyCoroutine.IsRunning()) {
        StopRoutine(m_ChangeKeyCoroutine);
        m_ChangeKeyCoroutine = {};
    }
    m_WeatherType = weatherType;
    m_DayStep = dayStep;
    SetupWeather();
    if (engine::DirectionalLight* light = lightDir.get()) light->SetColor(m_ColorTo);
    if (engine::SpriteRenderer* front = skyFront.get()) front->SetColor(ColorShow);
    HideCoveredBack();
    // A cycle that is already running is kept, along with the wait it is in.
    if (IsChangeing && !m_ChangeKeyCoroutine.IsRunning()) m_ChangeKeyCoroutine = StartRoutine(ChangeSky(this));
}

void Weather::FadeWeather(WeatherInfo::WeatherType weatherType, int dayStep, float wait,
                          std::function<void()> onFadeEnd) {
    IsChangeing = false;
    m_WeatherType = weatherType;
    m_DayStep = dayStep;
    SetupWeather();
    if (engine::DirectionalLight* light = lightDir.get()) light->SetColor(m_ColorTo);
    if (engine::SpriteRenderer* front = skyFront.get()) front->SetColor(ColorShow);
    StartRoutine(WaitForFadeWeather(this, wait, std::move(onFadeEnd)));
}
