// Sky and weather: the day cycle and its fades, fixed weathers, the light colour, the default sky
// for a weather the config lacks, and the config's reading.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/scene_render/camera_component.h"
#include "engine/scene_render/render_settings.h"
#include "shell/xo_random.h"
#include "stage/weather.h"

using namespace engine;
using WT = WeatherInfo::WeatherType;

namespace {

// The lights differ clearly between the steps and between the weathers, so a light taken from the
// wrong entry or step fails the colour checks.
constexpr Color kNoon{1, 1, 1, 1}, kEvening{1, 0.6f, 0.4f, 1}, kNight{0.3f, 0.3f, 0.6f, 1};
constexpr Color kCloudNoon{0.8f, 0.8f, 0.85f, 1}, kCloudEvening{0.8f, 0.6f, 0.5f, 1},
    kCloudNight{0.25f, 0.25f, 0.4f, 1};
// The red entry uses this one light for all three steps; its night is told apart by the picture
// "herb".
constexpr Color kRedNight{0.9f, 0.35f, 0.3f, 1};

// Sprites of an existing deck stand in for the sky pictures; each entry's pictures differ.
WeatherInfo Info(WT type, const char* noon, const char* evening, const char* night, Color cn, Color ce, Color cg) {
    // The paths share one folder, and the tests compare just the last part, which is the sprite's
    // name: "gem" for a noon picture given as "gem".
    WeatherInfo w;
    w.weatherType = type;
    w.spiteNoon = std::string("Images/itemIcons/") + noon;
    w.spriteEvening = std::string("Images/itemIcons/") + evening;
    w.spriteNight = std::string("Images/itemIcons/") + night;
    w.colorNoon = cn;
    w.colorEvening = ce;
    w.colorNight = cg;
    return w;
}

// Drives a Weather object through game time on a virtual clock, so minutes of the day cycle pass
// as fast as frames can run. A test calls Make, then runs frames or RunTo, then reads the
// pictures, the light and the front sky's opacity through the helpers below. The cycle waits 67 s
// and then fades for 3 s, so changes begin at 67, 137 and 207 s and a whole day takes 210 s.
struct Sky : ::testing::Test {
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
    CameraComponent* cam = nullptr;
    Weather* weather = nullptr;

    // The render settings and the random generator are shared by the whole process. Resetting one
    // and seeding the other keeps a test independent of those before it and makes the noon draws
    // repeatable.
    void SetUp() override {
        RenderSettings::Reset();
        XORandom::s_Rand().Srand(20261229u);
        GameObject* g = GameObject::Create("Main Camera");
        g->SetTag("MainCamera");
        // Placed off the origin on purpose for the sky test: a sky that merely kept its world
        // position under the camera would show a local offset of -3, -4 instead of 0, 0.
        g->transform()->SetPosition({3, 4, -5});
        cam = g->AddComponent<CameraComponent>();
    }
    void TearDown() override {
        engine.Reset();
        RenderSettings::Reset();
    }

    // The weather object as the play scene carries it: a sky of two pictures and a light. The
    // front sky starts with the template's own picture ("coin").
    void Make(bool sunny = true, bool cloudy = true, bool red = true) {
        // The template names no config. The entries are written straight into the weather's map
        // below, before the first frame, and a false flag leaves that weather out so that a test
        // can ask for one that is missing.
        GameObject* g = Instantiate(*Template::Parse("test/weather", R"({"name": "Weather",
            "components": [{"type": "Weather", "tfSky": "Sky", "skyBack": "Sky/Back", "skyFront": "Sky/Front",
                            "lightDir": "Light"}],
            "children": [
              {"name": "Sky", "position": [0, 0, 40], "children": [
                {"name": "Back", "components": [{"type": "SpriteRenderer", "sprite": "Images/itemIcons/coin"}]},
                {"name": "Front", "components": [{"type": "SpriteRenderer", "sprite": "Images/itemIcons/coin"}]}]},
              {"name": "Light", "components": [{"type": "Light"}]}]})"));
        weather = g->GetComponent<Weather>();
        if (sunny) weather->m_Weadhers[WT::Sunny] = Info(WT::Sunny, "gem", "wood", "bone", kNoon, kEvening, kNight);
        if (cloudy)
            weather->m_Weadhers[WT::Cloudy] =
                Info(WT::Cloudy, "cloth", "leather", "feather", kCloudNoon, kCloudEvening, kCloudNight);
        if (red) weather->m_Weadhers[WT::Red] = Info(WT::Red, "fang", "fang", "herb", kRedNight, kRedNight, kRedNight);
    }
    // Runs until `seconds` of game time have passed since the fixture started.
    void RunTo(double seconds) {
        while (Time::time() < seconds - 1e-6) engine.Frame();
    }
    Color Light() const { return weather->lightDir->color(); }
    // Name of the picture in front, or "-" when the renderer has none, so that a missing picture
    // can be compared like a name.
    std::string Front() const {
        const Sprite* s = weather->skyFront->sprite();
        return s ? s->name : "-";
    }
    std::string Back() const {
        const Sprite* s = weather->skyBack->sprite();
        return s ? s->name : "-";
    }
    float FrontAlpha() const { return weather->skyFront->color().a; }
};

// Checks each channel on its own, alpha included, so a failure tells which one is off; the text
// names the sample or case it came from.
void ExpectColor(Color got, Color want, float tol, const std::string& what) {
    EXPECT_NEAR(got.r, want.r, tol) << what;
    EXPECT_NEAR(got.g, want.g, tol) << what;
    EXPECT_NEAR(got.b, want.b, tol) << what;
    EXPECT_NEAR(got.a, want.a, tol) << what;
}

}  // namespace

TEST_F(Sky, TheSkyFollowsTheCameraAndGoesWithTheWeather) {
    Make();
    // The sky is moved under the camera during the first frame, so the parent can't be checked
    // before it.
    engine.Frame();
    Transform* sky = weather->tfSky.get();
    EXPECT_EQ(sky->parent(), cam->transform());
    EXPECT_FLOAT_EQ(sky->localPosition().x, 0);
    EXPECT_FLOAT_EQ(sky->localPosition().y, 0);
    // The sky stands at z 40 and the camera at -5, so the local depth is 40 + 5 = 45. Sideways it
    // is centred on the camera.
    EXPECT_FLOAT_EQ(sky->localPosition().z, 45) << "its depth behind the camera is kept";
    cam->transform()->SetPosition({-20, 70, -5});
    EXPECT_FLOAT_EQ(sky->position().x, -20);
    EXPECT_FLOAT_EQ(sky->position().y, 70);

    // A handle turns false when its object is destroyed, so it can be tested afterwards, unlike a
    // raw pointer.
    Handle<GameObject> skyObject = sky->gameObject();
    // After the move the sky is no longer a child of the weather object, so destroying the weather
    // would not take it along by itself. The destruction is checked after a frame has run.
    Destroy(weather->gameObject());
    engine.Frame();
    EXPECT_FALSE(skyObject) << "the sky under the camera is destroyed with the weather";
    EXPECT_TRUE(cam->gameObject() != nullptr);
}

TEST_F(Sky, TheDayCycleAtGivenTimes) {
    Make();
    // Times are written as the start of a change plus the time into its fade. At 67 + 1.5 s half
    // of the 3 s fade is over, so the light is halfway from noon to evening, about (1, 0.8, 0.7),
    // and the new picture has opacity 0.5 over the old one.
    struct Sample {
        double at;          // seconds of game time
        int step;           // day step
        Color light;        // light colour
        float alpha;        // front sky opacity
        std::string front;  // front picture ("" = not checked)
        std::string back;
    } samples[] = {
        {1.0, 0, kNoon, 1.0f, "coin", "coin"},         // the template's own sky until the first change
        {66.5, 0, kNoon, 1.0f, "coin", "coin"},
        {67.0 + 1.5, 1, Color::Lerp(kNoon, kEvening, 0.5f), 0.5f, "wood", "coin"},  // halfway through the fade
        {67.0 + 2.25, 1, Color::Lerp(kNoon, kEvening, 0.75f), 0.75f, "wood", "coin"},
        {67.0 + 3.2, 1, kEvening, 1.0f, "wood", "coin"},
        {136.5, 1, kEvening, 1.0f, "wood", "coin"},  // the next wait starts after the fade (70 s)
        {137.0 + 1.5, 2, Color::Lerp(kEvening, kNight, 0.5f), 0.5f, "bone", "wood"},
        {137.0 + 3.2, 2, kNight, 1.0f, "bone", "wood"},
    };
    // The samples must stay in rising order of time, since RunTo can't go back. The tolerance of
    // 0.02 covers about three frames of a fade, one frame being 1/180 of it.
    for (const Sample& s : samples) {
        RunTo(s.at);
        const std::string what = "at " + std::to_string(s.at) + " s";
        // The back sky is drawn only while the front one lets it through.
        EXPECT_EQ(weather->skyBack->enabled(), s.alpha < 1.0f) << what;
        EXPECT_EQ(weather->dayStep(), s.step) << what;
        EXPECT_EQ(weather->weatherType(), WT::Sunny) << what;
        ExpectColor(Light(), s.light, 0.02f, what);
        ExpectColor(RenderSettings::lightColor(), s.light, 0.02f, what + " (global light)");
        EXPECT_NEAR(FrontAlpha(), s.alpha, 0.02f) << what;
        EXPECT_EQ(Front(), s.front) << what;
        EXPECT_EQ(Back(), s.back) << what;
    }
    // Back at noon the weather is drawn: sunny or cloudy, each with its own noon picture and light.
    RunTo(3 * 70.0 + 3.2);
    // The third change starts at 207 s and ends at 210 s, which takes the step from 2 back to 0.
    EXPECT_EQ(weather->dayStep(), 0);
    // Red is in the config here, yet the cycle must not draw it. The choice of expected picture
    // below knows just sunny and cloudy, so the test stops if it did.
    ASSERT_NE(weather->weatherType(), WT::Red);
    const bool cloudy = weather->weatherType() == WT::Cloudy;
    EXPECT_EQ(Front(), cloudy ? "cloth" : "gem");
    ExpectColor(Light(), cloudy ? kCloudNoon : kNoon, 0.001f, "noon light");
    // The flag stays set between changes too: it says that the cycle is on, not that a fade is
    // under way.
    EXPECT_TRUE(weather->IsChangeing);
}

TEST_F(Sky, TheCycleDrawsSunnyOrCloudyAtEveryNoonAndNeverRed) {
    Make();
    std::set<WT> seen;
    for (int day = 1; day <= 12; ++day) {
        // Noon of day n is complete at 210 n seconds, for example 420 s for day 2, and the next
        // change comes 67 s later, so reading 3.2 s after it falls in the quiet part.
        RunTo(day * 3 * 70.0 + 3.2);
        ASSERT_EQ(weather->dayStep(), 0) << "day " << day;
        seen.insert(weather->weatherType());
    }
    // Both weathers must turn up within twelve noons. This depends on the fixed seed and on the
    // number of draws made, so another way of drawing may need a new seed.
    EXPECT_EQ(seen, (std::set<WT>{WT::Sunny, WT::Cloudy}));
}

TEST_F(Sky, AFixedWeatherShowsAtOnceAndStopsTheCycle) {
    Make();
    // The cycle starts with the first frame; without it there would be no running coroutine for
    // SetWeather to stop.
    engine.Frame();
    ASSERT_TRUE(weather->m_ChangeKeyCoroutine.IsRunning());
    struct Case {
        WT type;
        int step;
        Color light;
        std::string front;
    } cases[] = {
        {WT::Red, 2, kRedNight, "herb"},
        {WT::Sunny, 1, kEvening, "wood"},
        {WT::Cloudy, 0, kCloudNoon, "cloth"},
        {WT::Sunny, 5, Weather::ColorShow, "-"},  // no such step: no picture, white light
    };
    // The cases build on each other: the picture one case puts in front is the one the next
    // expects behind it, starting from the template's "coin".
    for (const Case& c : cases) {
        // Has to be read before SetWeather, which moves this picture to the back sky.
        const std::string before = Front();
        weather->SetWeather(c.type, c.step, false);
        const std::string what = "type " + std::to_string(static_cast<int>(c.type)) + " step " + std::to_string(c.step);
        EXPECT_FALSE(weather->IsChangeing) << what;
        EXPECT_FALSE(weather->m_ChangeKeyCoroutine.IsRunning()) << what;
        ExpectColor(Light(), c.light, 1e-5f, what);
        EXPECT_FLOAT_EQ(FrontAlpha(), 1.0f) << what;
        EXPECT_EQ(Front(), c.front) << what;
        EXPECT_EQ(Back(), before) << what << ": the old sky moves behind";
    }
    weather->SetWeather(WT::Red, 2, false);
    // Long enough for five changes of a running cycle, at 67, 137, 207, 277 and 347 s, none of
    // which may happen.
    RunTo(400);
    EXPECT_EQ(weather->weatherType(), WT::Red);
    EXPECT_EQ(weather->dayStep(), 2);
    ExpectColor(Light(), kRedNight, 1e-5f, "still red after 400 s");
}

TEST_F(Sky, SettingAWeatherWithTheCycleOnKeepsTheRunningWait) {
    Make();
    RunTo(40);
    // Kept to compare with the handle after the set: the same handle means the wait was neither
    // stopped nor started anew.
    const RoutineHandle running = weather->m_ChangeKeyCoroutine;
    weather->SetWeather(WT::Cloudy, 1, true);
    EXPECT_EQ(weather->m_ChangeKeyCoroutine, running);
    EXPECT_EQ(Front(), "leather");
    ExpectColor(Light(), kCloudEvening, 1e-5f, "at once");
    // The wait began at 0 s, so the change still comes at 67 s. It goes on from the step that was
    // set, 1 to 2, and stays with the cloudy weather, since a new weather is drawn just at noon.
    RunTo(67.0 + 3.2);
    EXPECT_EQ(weather->dayStep(), 2) << "the change came 67 s after the start, not after the set";
    EXPECT_EQ(Front(), "feather");
    ExpectColor(Light(), kCloudNight, 0.001f, "night");

    // A stopped cycle starts again, with a full wait, when a weather is set with the cycle on.
    weather->SetWeather(WT::Sunny, 0, false);
    RunTo(100);
    // Set at 100 s, so the new wait of 67 s ends at 167 s: the step is still 0 at 166 s and
    // already 1 at 167.5 s.
    weather->SetWeather(WT::Sunny, 0, true);
    EXPECT_TRUE(weather->m_ChangeKeyCoroutine.IsRunning());
    RunTo(166);
    EXPECT_EQ(weather->dayStep(), 0);
    RunTo(167.5);
    EXPECT_EQ(weather->dayStep(), 1);
}

TEST_F(Sky, FadeWeatherCrossFadesStopsTheCycleAndCallsBack) {
    Make();
    // Gets the cycle into its first wait, which the later part of this test follows to its end.
    engine.Frame();
    int ended = 0;
    // The new picture goes in front and the old one behind at once; the light and the opacity then
    // move over the 2 s given here. Unlike SetWeather with the cycle off, this clears the flag but
    // leaves the waiting coroutine alive.
    weather->FadeWeather(WT::Cloudy, 2, 2.0f, [&] { ++ended; });
    EXPECT_FALSE(weather->IsChangeing);
    EXPECT_EQ(Front(), "feather");
    EXPECT_EQ(Back(), "coin");
    const double t0 = Time::time();
    // Timed from t0 because a frame has already run. Halfway, the light lies midway between noon
    // and the cloudy night, about (0.63, 0.63, 0.7).
    RunTo(t0 + 1.0);
    ExpectColor(Light(), Color::Lerp(kNoon, kCloudNight, 0.5f), 0.03f, "halfway");
    EXPECT_NEAR(FrontAlpha(), 0.5f, 0.03f);
    EXPECT_EQ(ended, 0);
    // The 0.2 s beyond the fade leaves room for its last frames; the callback must have come
    // exactly once by then.
    RunTo(t0 + 2.2);
    EXPECT_EQ(ended, 1);
    ExpectColor(Light(), kCloudNight, 1e-5f, "after");
    // The cycle that was waiting finishes its wait and its change (night -> noon) before it checks
    // the flag and ends; nothing changes after that.
    RunTo(66.5);
    EXPECT_TRUE(weather->m_ChangeKeyCoroutine.IsRunning());
    EXPECT_EQ(weather->dayStep(), 2);
    // The pending change still happens at 67 s and takes the step from 2 to 0, which draws a
    // weather anew. So the faded weather lasts only until the wait that was already running ends.
    RunTo(67.0 + 3.2);
    EXPECT_FALSE(weather->m_ChangeKeyCoroutine.IsRunning());
    EXPECT_EQ(weather->dayStep(), 0);
    const WT drawn = weather->weatherType();
    EXPECT_NE(drawn, WT::Red);
    RunTo(400);
    EXPECT_EQ(weather->dayStep(), 0);
    EXPECT_EQ(weather->weatherType(), drawn);
}

TEST_F(Sky, AWeatherTheConfigLacksShowsTheDefaultSkyAndIsLogged) {
    // The first case falls back to the sunny entry at the step asked for, so a red night shows
    // "bone" with the sunny night light. The second has nothing to fall back on, so the picture
    // stays "coin" and the light turns to ColorShow.
    struct Case {
        const char* what;
        bool sunny, cloudy;
        std::string front;  // picture shown for a red night
        Color light;
        bool mentionsSunny;
    } cases[] = {
        {"sunny entry stands in", true, true, "bone", kNight, true},
        {"no entries at all: pictures kept, white light", false, false, "coin", Weather::ColorShow, false},
    };
    for (const Case& c : cases) {
        Make(c.sunny, c.cloudy, false);
        engine.Frame();
        // Capturing starts after Make and the first frame, so the log holds what SetWeather writes
        // and nothing from the setup.
        testing::internal::CaptureStderr();
        weather->SetWeather(WT::Red, 2, false);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("no sky for weather type 2"), std::string::npos) << c.what << ": " << log;
        EXPECT_EQ(log.find("sunny") != std::string::npos, c.mentionsSunny) << c.what << ": " << log;
        // The type asked for is kept even though another entry's sky is shown.
        EXPECT_EQ(weather->weatherType(), WT::Red) << c.what;
        EXPECT_EQ(Front(), c.front) << c.what;
        ExpectColor(Light(), c.light, 1e-5f, c.what);
        EXPECT_FLOAT_EQ(FrontAlpha(), 1.0f) << c.what;
        // The next case builds its own weather object under the same camera, so this one has to be
        // gone first.
        DestroyImmediate(weather->gameObject());
    }
}

TEST_F(Sky, TheShippedWeatherCanBeSetBeforeItStarts) {
    weather = Instantiate("Prefabs/Weather/weather")->GetComponent<Weather>();
    // No frame has run yet: SetWeather must find the config's entries without the weather having
    // started, as a scene does when it sets the weather while being built.
    testing::internal::CaptureStderr();
    weather->SetWeather(WT::Red, 2, false);  // the same frame the scene was built
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("no sky"), std::string::npos) << log;
    EXPECT_EQ(Front(), "red_night");
    // Relies on the shipped config listing the red entry third.
    ExpectColor(Light(), weather->config()->weathers[2].colorNight, 1e-5f, "red night light");
    engine.Frame();
    EXPECT_EQ(Front(), "red_night") << "starting does not undo it";
    EXPECT_EQ(weather->tfSky->parent(), cam->transform());
    // The cycle was switched off before the start, so starting must not launch it. The sky is
    // still moved under the camera.
    EXPECT_FALSE(weather->m_ChangeKeyCoroutine.IsRunning());
    EXPECT_FALSE(weather->skyBack->enabled());
}

TEST(WeatherConfigFile, ReadsEntriesAndRefusesMalformedOnes) {
    // A weather type may be given by name or by number, and the pictures and colours may be left
    // out, as in the second entry. A colour is a hex string, with alpha as an optional last pair,
    // or a list in which a missing alpha means 1.
    auto config = WeatherConfig::Parse("test/config", R"({"weathers": [
        {"weatherType": "Sunny", "spiteNoon": "Images/sky/a", "spriteEvening": "Images/sky/b",
         "spriteNight": "Images/sky/c", "colorNoon": "#ffffff", "colorEvening": "#ff800080",
         "colorNight": [0.25, 0.5, 0.75]},
        {"weatherType": 2}]})");
    ASSERT_EQ(config->weathers.size(), 2u);
    const WeatherInfo& sunny = config->weathers[0];
    EXPECT_EQ(sunny.weatherType, WT::Sunny);
    EXPECT_EQ(sunny.spriteEvening, "Images/sky/b");
    ExpectColor(sunny.colorEvening, {1, 128 / 255.0f, 0, 128 / 255.0f}, 1e-5f, "hex with alpha");
    ExpectColor(sunny.colorNight, {0.25f, 0.5f, 0.75f, 1}, 1e-5f, "list");
    EXPECT_EQ(config->weathers[1].weatherType, WT::Red);
    EXPECT_TRUE(WeatherConfig::Parse("test/empty", "{}")->weathers.empty());

    // Each text has one fault, paired with a part of the message it must give. For faults inside
    // an entry some messages also name the place, such as weathers[1]. The last text lists the
    // same type once as 0 and once as "Sunny", so duplicates are found by value and not by
    // spelling.
    struct Bad {
        const char* text;
        const char* message;
    } bad[] = {
        {"[", "json"},
        {R"({"weather": []})", "weather: unknown key"},
        {R"({"weathers": [{"spiteNoon": "x"}]})", "weatherType missing"},
        {R"({"weathers": [{"weatherType": "Rainy"}]})", "unknown weather type"},
        {R"({"weathers": [{"weatherType": 3}]})", "unknown weather type"},
        {R"({"weathers": [{"weatherType": 0, "colorNoon": "#12345"}]})", "bad colour"},
        {R"({"weathers": [{"weatherType": 0, "colourNoon": "#123456"}]})", "weathers[0].colourNoon: unknown key"},
        {R"({"weathers": [{"weatherType": 0}, {"weatherType": "Sunny"}]})", "weathers[1]: weather type listed twice"},
    };
    for (const Bad& b : bad) {
        try {
            WeatherConfig::Parse("test/bad", b.text);
            // Reached when Parse returns normally, which is a failure for every text in this
            // table.
            ADD_FAILURE() << b.text << " was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(b.message), std::string::npos) << e.what();
            // Searching backwards from position 0 can match only at the very start, so the message
            // has to begin with the name given to Parse.
            EXPECT_EQ(std::string(e.what()).rfind("test/bad: ", 0), 0u) << e.what();
        }
    }
    // A config that doesn't exist gives null and no exception, unlike a malformed text.
    EXPECT_EQ(WeatherConfig::Load("Prefabs/Weather/no_such_config"), nullptr);
}
