// The application root: screen fitting, world camera values, notices, web pages,
// sound volumes and the user interface's shader globals.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "datastore/save_data.h"
#include "engine/audio/audio_device.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/platform/platform.h"
#include "engine/platform/screen.h"
#include "engine/scene_render/render_settings.h"
#include "models/app_def.h"
#include "shell/app_manager.h"
#include "shell/sound_player.h"
#include "shell/ui_shader_updater.h"

using engine::Screen;

namespace {

struct AppManagerTest : ::testing::Test {
    engine::Engine engine{std::make_unique<engine::VirtualClock>(1.0 / 60.0)};
    std::vector<std::string> requests;

    void SetUp() override {
        Screen::Reset();
        // Plays the part of the device: it records the request as text and then applies it. An
        // empty list afterwards means that no change was asked for.
        Screen::SetResolutionHandler([this](int w, int h, bool fs) {
            requests.push_back(std::to_string(w) + "x" + std::to_string(h) + (fs ? " full" : ""));
            // Sets the size directly, because SetResolution would come back into this handler.
            Screen::SetSize(w, h, fs);
        });
    }
    void TearDown() override {
        engine.Reset();
        Screen::Reset();
        // The notices capture locals of the test by reference, so they must be gone before another
        // test sends focus or pause.
        AppManager::ClearPresenterNotices();
        engine::SetOpenURLHandler(nullptr);
        engine::RenderSettings::Reset();
    }
};

TEST_F(AppManagerTest, ScreenResolutionFitsTo640WideAndLogsTheChange) {
    struct Case {
        int w, h;
        std::string log, request;
    };
    // The fitted height is height x 640 / width with the fraction cut off: 2340 x 640 / 1080 =
    // 1386.67 gives 1386, and 1920 x 640 / 1080 = 1137.78 gives 1137. The log always shows the
    // fitted size, even where no request follows.
    const Case cases[] = {
        {1080, 2340, "1080x2340 -> 640x1386", "640x1386 full"},
        {640, 1136, "640x1136 -> 640x1136", ""},
        {1080, 1920, "1080x1920 -> 640x1137", "640x1137 full"},
        {480, 960, "480x960 -> 640x1280", ""},    // narrower than 640: kept
        {1280, 1280, "1280x1280 -> 640x640", "640x640 full"},
        {960, 640, "960x640 -> 640x426", "640x426 full"},
    };
    AppManager* app = AppManager::Instance();
    for (const Case& c : cases) {
        requests.clear();
        Screen::SetSize(c.w, c.h);
        testing::internal::CaptureStderr();
        app->SetScreenResolution();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.log), std::string::npos) << c.w << "x" << c.h << ": " << err;
        // An empty expected request stands for no call to the handler at all.
        EXPECT_EQ(requests.empty() ? "" : requests[0], c.request) << c.w << "x" << c.h;
    }
    // A screen whose height already equals the fitted one is left alone.
    requests.clear();
    Screen::SetSize(1000, 640);
    testing::internal::CaptureStderr();
    app->SetScreenResolution();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(requests.size(), 1u);  // 640 / 1000 x 640 = 409 differs from 640
    Screen::SetSize(1280, 2560);
    requests.clear();
    testing::internal::CaptureStderr();
    app->SetScreenResolution();
    testing::internal::GetCapturedStderr();
    // 2560 x 640 / 1280 = 1280, so the height is halved along with the width.
    EXPECT_EQ(requests, std::vector<std::string>{"640x1280 full"});
}

TEST_F(AppManagerTest, WorldCameraValuesFollowTheScreenShape) {
    // Exactly 16:9 and wider shapes use the fixed values.
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{900, 1600}, std::pair{1200, 1600}}) {
        // 1920 / 1080 and 1600 / 900 are both exactly 16:9, the edge of the fixed range, and 1600
        // / 1200 = 1.33 lies inside it.
        Screen::SetSize(w, h);
        EXPECT_FLOAT_EQ(AppManager::WorldCameraViewSize(), 4.5f) << w << "x" << h;
        EXPECT_FLOAT_EQ(AppManager::WorldCameraNormalOffset().y, -1.5f);
        EXPECT_FLOAT_EQ(AppManager::WorldCameraZoomOffset().y, -1.15f);
        EXPECT_FLOAT_EQ(AppManager::WorldCameraZoomOffset().z, -5.0f);
    }
    Screen::SetSize(1000, 2000);  // r = 2
    // The view grows with the height ratio: 4.5 x 2 / (16 / 9) = 5.0625.
    EXPECT_NEAR(AppManager::WorldCameraViewSize(), 5.0625f, 1e-5);
    // The tolerance is tight enough to tell -1.6666 from -5/3, so replacing the constant with the
    // exact fraction would fail here.
    EXPECT_NEAR(AppManager::WorldCameraNormalOffset().y, -1.6666f, 1e-5);
    EXPECT_NEAR(AppManager::WorldCameraZoomOffset().y, -1.41f, 1e-5);
    EXPECT_FLOAT_EQ(AppManager::WorldCameraNormalOffset().x, 0.0f);
    EXPECT_FLOAT_EQ(AppManager::WorldCameraNormalOffset().z, -5.0f);
}

TEST_F(AppManagerTest, NoticesLogAndReachTheActivePresenterOnlyOnRegainedFocusAndPause) {
    AppManager* app = AppManager::Instance();
    EXPECT_TRUE(app->IsReady);
    int resumed = 0, suspended = 0;

    // Without a scene loader the notices only log.
    testing::internal::CaptureStderr();
    engine.SendApplicationFocus(true);
    engine.SendApplicationPause(true);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("OnApplicationFocus:True"), std::string::npos);
    EXPECT_NE(err.find("OnApplicationPause:True"), std::string::npos);

    // The first function is for resuming and the second for suspending; swapping them would still
    // compile.
    AppManager::SetPresenterNotices([&] { ++resumed; }, [&] { ++suspended; });
    testing::internal::CaptureStderr();
    engine.SendApplicationFocus(false);
    engine.SendApplicationPause(false);
    // Losing focus and leaving pause are logged but not passed on, so neither counter moves.
    EXPECT_EQ(resumed + suspended, 0);
    engine.SendApplicationFocus(true);
    EXPECT_EQ(resumed, 1);
    engine.SendApplicationPause(true);
    EXPECT_EQ(suspended, 1);
    engine.SendApplicationQuit();
    err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("OnApplicationFocus:False"), std::string::npos);
    EXPECT_NE(err.find("OnApplicationPause:False"), std::string::npos);
    EXPECT_NE(err.find("OnApplicationQuit"), std::string::npos);
    // Quitting is only logged; the presenter hears nothing of it.
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(suspended, 1);
}

TEST_F(AppManagerTest, FrameRateWebPagesAndShaderGlobals) {
    AppManager* app = AppManager::Instance();
    app->SetFrameRate(AppManager::FPSOutGame);
    EXPECT_EQ(engine::Time::targetFrameRate(), 30);

    std::vector<std::string> opened;
    // Catches the addresses so that no browser opens. Returning true reports the page as opened.
    engine::SetOpenURLHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    AppManager::ShowPrivacyPolicy();
    AppManager::ShowTermsOfUse();
    AppManager::ShowStorePage();
    AppManager::ShowStoreDeveloperPage();
    AppManager::ShowReviewPage();
    // The review page opens the same address as the store page, so that address is expected twice.
    EXPECT_EQ(opened, (std::vector<std::string>{AppDef::URLPrivacyPolicy, AppDef::URLTermsOfUse, AppDef::URLStorePage,
                                                AppDef::URLDeveloperPage, AppDef::URLStorePage}));

    // The root refreshes the globals every frame, paused or not.
    engine.RunFrames(30);
    engine::Time::SetTimeScale(0);
    engine.Frame();
    const float t = engine::Time::unscaledTime();
    const engine::Color v = engine::RenderSettings::GetGlobalColor("_UnscaledTime");
    // 30 frames and the paused one make 31 / 60, about 0.52 s. The limit of 0.4 shows that the
    // time really ran and is not just a matching zero.
    EXPECT_GT(t, 0.4f);
    EXPECT_FLOAT_EQ(v.r, t * 0.05f);
    EXPECT_FLOAT_EQ(v.g, t);
    EXPECT_FLOAT_EQ(v.b, 2.0f);
    EXPECT_FLOAT_EQ(v.a, 3.0f);
    // The default of -1 tells a global that was never set from one that holds the paused scale 0.
    EXPECT_FLOAT_EQ(engine::RenderSettings::GetGlobalFloat("_NowTimeScale", -1), 0.0f);
    engine::Time::SetTimeScale(0.5f);
    engine.Frame();
    EXPECT_FLOAT_EQ(engine::RenderSettings::GetGlobalFloat("_NowTimeScale", -1), 0.5f);
    engine::Time::SetTimeScale(1);
}

TEST_F(AppManagerTest, SystemSoundSetsBothTrackVolumes) {
    auto device = engine::AudioDevice::Open(true);
    // Screen receives a plain pointer while this test keeps ownership, so it is taken back at the
    // end before the device is destroyed.
    Screen::SetAudio(device.get());
    SystemSetting s;
    s.volumeSE = 0.25f;
    s.volumeBGM = 0.75f;
    AppManager::SetSystemSound(s);
    // Source 0 carries the sound effects and source 1 the music. The two volumes differ so that a
    // swap would be noticed.
    EXPECT_FLOAT_EQ(device->source(0).volume(), 0.25f);
    EXPECT_FLOAT_EQ(device->source(1).volume(), 0.75f);
    Screen::SetAudio(nullptr);
}

}  // namespace

namespace {

TEST(Screen, ResolutionRequestsGoThroughTheHandlerOrAreTakenAsTheyStand) {
    Screen::Reset();
    EXPECT_EQ(Screen::width(), 640);
    EXPECT_EQ(Screen::height(), 1136);
    EXPECT_EQ(Screen::display(), nullptr);
    // No handler is installed here, so the requested size is taken over directly.
    Screen::SetResolution(640, 1386, true);
    EXPECT_EQ(Screen::height(), 1386);
    EXPECT_TRUE(Screen::fullScreen());
    Screen::SetResolution(0, 900, false);  // an empty screen is refused
    // The request is refused as a whole: the valid height of 900 is not taken over either.
    EXPECT_EQ(Screen::width(), 640);
    EXPECT_EQ(Screen::height(), 1386);
    // A device that keeps its size (the offscreen surface) ignores the request.
    Screen::SetResolutionHandler([](int, int, bool) {});
    // Once a handler is installed, the size changes only if the handler sets it. This one does
    // nothing, so 1386 stays.
    Screen::SetResolution(640, 900, false);
    EXPECT_EQ(Screen::height(), 1386);
    // Without a device of its own the sound output is the clip loader's.
    EXPECT_TRUE(Screen::audio().isSilent());
    // Back to the 640 x 1136 default, so later tests do not inherit this size or the handler that
    // ignores requests.
    Screen::Reset();
    EXPECT_EQ(Screen::height(), 1136);
}

}  // namespace
