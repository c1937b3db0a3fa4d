/*
 * Turns a set of run options into a running game and takes it down again. The free functions at
 * the top parse option text; Run then goes through Start, repeated Step calls, Finish and
 * Shutdown. Start works in a fixed order: clock, script, storage, display, sound, engine, first
 * scene, as later parts use earlier ones. From then on the engine calls back through its hooks,
 * into PumpInput for touches and RenderFrame for the picture, and Step decides after the frame
 * whether the run is over. Failures travel as RunnerError, whose exit status Run returns.
 */
#include "app/game_runner.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <cstdio>
#include <thread>

#include "app/automation_script.h"
#include "app/test_card.h"
#include "screens/home/home_scene.h"
#include "play/scene/play_scene.h"
#include "screens/title/title_scene.h"
#include "app/window_events.h"
#include "engine/audio/audio_device.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/debug_log.h"
#include "engine/platform/display.h"
#include "engine/platform/screen.h"
#include "engine/resources/audio_clip_loader.h"
#include "engine/reactive/main_thread_scheduler.h"
#include "engine/render/frame_renderers.h"
#include "engine/storage/stored_settings.h"
#include "engine/tween/tween_manager.h"
#include "engine/resources/audio_clip_loader.h"
#include "engine/scene_render/render_system.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_system.h"
#include "models/app_model.h"
#include "services/desktop_publisher.h"
#include "shell/shell_setup.h"
#include "shell/time_util.h"
#include "shell/xo_random.h"
#include "services/social_share_manager.h"

// Set by Start and cleared by Shutdown, and only by the runner it points to. It does not own the
// runner.
GameRunner* GameRunner::s_current = nullptr;

namespace {

// A whole non-negative finite decimal number, nothing before or after it.
bool ParseCoordinate(std::string_view text, float& out) {
    // `out` is written only on success, so a caller's default survives a failed parse.
    if (text.empty()) return false;
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    // from_chars also reads "inf" and "nan" as numbers, so finiteness has to be tested apart from
    // the parse.
    if (!std::isfinite(value) || value < 0) return false;
    out = static_cast<float>(value);
    return true;
}

// Set by SIGINT/SIGTERM in headless runs, so that a run without --frames can be
// stopped with its quit notice and screenshot. (The window gets these signals
// from SDL as a quit event.)
volatile std::sig_atomic_t g_stopRequested = 0;

// Only raises a flag, which is about all a signal handler may do. Step looks at it after a frame,
// so the frame in progress completes and Finish still runs.
extern "C" void RequestStop(int) { g_stopRequested = 1; }

// Seconds from an arbitrary origin: only differences mean anything. A change of the system time
// does not disturb them.
double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// Splits at '@', then splits the left part at the comma: "320,568@10" gives x 320, y 568, frame
// 10. The upper bounds of X and Y are not known here; Start checks them once the display is open.
std::optional<ScheduledTap> ParseTap(const std::string& text, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<ScheduledTap> {
        if (error) *error = "'" + text + "' " + why + " (expected X,Y@F, e.g. 320,568@10)";
        return std::nullopt;
    };
    const std::string_view s = text;
    const auto at = s.find('@');
    // The second search, from just after the first '@', turns down text such as "1,2@3@4".
    if (at == std::string_view::npos || s.find('@', at + 1) != std::string_view::npos)
        return fail("needs exactly one '@' before the frame number");
    const std::string_view point = s.substr(0, at), frame = s.substr(at + 1);
    const auto comma = point.find(',');
    if (comma == std::string_view::npos || point.find(',', comma + 1) != std::string_view::npos)
        return fail("needs the point as X,Y");
    ScheduledTap tap;
    if (!ParseCoordinate(point.substr(0, comma), tap.x)) return fail("X must be a number of 0 or more");
    if (!ParseCoordinate(point.substr(comma + 1), tap.y)) return fail("Y must be a number of 0 or more");
    int f = 0;
    auto [end, ec] = std::from_chars(frame.data(), frame.data() + frame.size(), f);
    // A number too large for an int comes back as an error in `ec`, and text left over, as in
    // "10x", leaves `end` short of the end of the view.
    if (frame.empty() || ec != std::errc() || end != frame.data() + frame.size() || f < 1)
        return fail("F must be a whole frame number of 1 or more");
    tap.frame = f;
    return tap;
}

namespace {

// A whole number of 1 or more, nothing before or after it.
bool ParseCount(std::string_view text, int& out) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < 1) return false;
    out = v;
    return true;
}

}  // namespace

// Cuts off the "+N" and leaves the rest to ParseTap, so both options accept the same points:
// "320,900@100+30" becomes the tap "320,900@100" held for 30 frames.
std::optional<ScheduledHold> ParseHold(const std::string& text, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<ScheduledHold> {
        if (error) *error = "'" + text + "' " + why + " (expected X,Y@F+N, e.g. 320,900@100+30)";
        return std::nullopt;
    };
    // The last '+' is the separator, because a coordinate may hold one in its exponent:
    // "1e+2,5@10+3" is x 100, y 5, frame 10, held for 3.
    const auto plus = text.rfind('+');
    if (plus == std::string::npos) return fail("needs +N, the frames the touch is held");
    ScheduledHold hold;
    if (!ParseCount(std::string_view(text).substr(plus + 1), hold.frames)) return fail("N must be a whole number of 1 or more");
    std::string tapError;
    const std::optional<ScheduledTap> tap = ParseTap(text.substr(0, plus), &tapError);
    if (!tap) return fail("is not X,Y@F before the +N");
    hold.x = tap->x;
    hold.y = tap->y;
    hold.frame = tap->frame;
    return hold;
}

// "300+120" gives frame 300 and a length of 120, so PumpInput brings the application back on frame
// 420. Neither number can hold a '+', hence the demand for exactly one.
std::optional<ScheduledBackground> ParseBackground(const std::string& text, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<ScheduledBackground> {
        if (error) *error = "'" + text + "' " + why + " (expected F+N, e.g. 300+120)";
        return std::nullopt;
    };
    const auto plus = text.find('+');
    if (plus == std::string::npos || text.find('+', plus + 1) != std::string::npos) return fail("needs exactly one '+'");
    ScheduledBackground b;
    if (!ParseCount(std::string_view(text).substr(0, plus), b.frame)) return fail("F must be a whole frame number of 1 or more");
    if (!ParseCount(std::string_view(text).substr(plus + 1), b.frames)) return fail("N must be a whole number of 1 or more");
    return b;
}

// Works in the process's current time zone through mktime, so the same text gives different
// seconds after TZ changes. ApplyClock relies on this and sets the zone before it calls.
std::optional<int64_t> ParseLocalClock(const std::string& text, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<int64_t> {
        if (error) *error = "'" + text + "' " + why + " (expected YYYY-MM-DDTHH:MM:SS, e.g. 2026-12-29T09:00:00)";
        return std::nullopt;
    };
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0, used = 0;
    const char* c = text.c_str();
    // %n stores the number of characters read and is not counted in the result, so five fields and
    // 16 characters are expected. A short field fails: "2026-1-02T09:00" ends after 15.
    bool ok = std::sscanf(c, "%4d-%2d-%2dT%2d:%2d%n", &y, &mo, &d, &h, &mi, &used) == 5 && used == 16;
    if (ok && text.size() > 16) {
        int more = 0;
        // The seconds must be exactly ":SS" and end the text at 19 characters, so a suffix such as
        // "Z" is refused.
        ok = std::sscanf(c + 16, ":%2d%n", &sec, &more) == 1 && more == 3 && text.size() == 19;
    }
    if (!ok || !(text.size() == 16 || text.size() == 19)) return fail("is not a date and time");
    // %2d also accepts a sign, so "-1" can arrive as an hour, minute or second; that is why the
    // lower bounds are tested too.
    if (y < 1970 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || sec > 59 || h < 0 ||
        mi < 0 || sec < 0)
        return fail("is out of range");
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = sec;
    // A negative value lets mktime work out whether daylight saving time applies on that date.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    // mktime rolls an impossible day over instead of failing: 31 April comes back as 1 May.
    // Comparing day and month with the input catches that.
    if (t == static_cast<std::time_t>(-1) || tm.tm_mday != d || tm.tm_mon != mo - 1) return fail("is not a day of the calendar");
    return static_cast<int64_t>(t);
}

// Checks the zone before it is applied, because tzset returns nothing and could not report an
// unknown name. "Asia/Tokyo" is looked up as a file below TZDIR, or below /usr/share/zoneinfo when
// that is unset or empty; UTC and GMT pass without a database.
bool IsKnownTimeZone(const std::string& zone) {
    if (zone == "UTC" || zone == "GMT") return true;
    // Absolute names and ".." would lead the lookup out of the zone directory.
    if (zone.empty() || zone.find("..") != std::string::npos || zone.front() == '/') return false;
    const char* dir = std::getenv("TZDIR");
    const std::filesystem::path file = std::filesystem::path(dir && *dir ? dir : "/usr/share/zoneinfo") / zone;
    std::error_code ec;
    // The error_code form does not throw on a file system error; such an error counts as an
    // unknown zone.
    return std::filesystem::is_regular_file(file, ec);
}

GameRunner::GameRunner(RunnerOptions options) : m_options(std::move(options)) {
    // Reads the member, not the parameter, which has been moved from by now.
    m_firstScene = m_options.firstScene.empty() ? TitleScene::SceneName : m_options.firstScene;
}

// Covers callers that drive Start and Step themselves and never reach the Shutdown in Run.
GameRunner::~GameRunner() { Shutdown(); }

// Every way out goes through Shutdown. The RunnerError handler must stand before the general one,
// which would otherwise catch it as well and lose its exit status. Status 2 marks option values
// that cannot be used, 1 the other failures.
int GameRunner::Run() {
    try {
        Start();
        while (Step()) {
        }
        Finish();
        Shutdown();
        return 0;
    } catch (const RunnerError& e) {
        std::fprintf(stderr, "blockrun: %s\n", e.what());
        Shutdown();
        return e.exitCode();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "blockrun: error: %s\n", e.what());
        Shutdown();
        return 1;
    }
}

// Claims s_current before any step that can fail, so that Shutdown recognises this runner and
// undoes the signal handlers even after a partial start.
void GameRunner::Start() {
    if (s_current && s_current != this) throw RunnerError("another runner is already running", 1);
    s_current = this;
    if (m_options.headless) {
        // The flag outlives a runner; left raised by an earlier run in this process, it would end
        // this one after its first frame.
        g_stopRequested = 0;
        std::signal(SIGINT, RequestStop);
        std::signal(SIGTERM, RequestStop);
    }
    // Clock and script come before the display, so a bad --tz, --clock or --script ends the run
    // before a window opens.
    ApplyClock();
    LoadScript();
    SetUpStorage();
    OpenDisplay();
    // Points can be judged only now that the display's size is known. The limits are exclusive: on
    // a screen 640 wide, x 639.5 passes and 640 is refused. The parser has already excluded
    // negative values.
    for (const ScheduledTap& t : m_options.taps) {
        if (t.x >= static_cast<float>(m_display->width()) || t.y >= static_cast<float>(m_display->height())) {
            char buf[160];
            std::snprintf(buf, sizeof buf, "--tap %g,%g@%d lies outside the %dx%d screen", t.x, t.y, t.frame,
                          m_display->width(), m_display->height());
            throw RunnerError(buf, 2);
        }
        // A tap too late for --frames is only logged, not refused. With no frame limit (-1) there
        // is nothing to compare.
        if (m_options.frames >= 0 && t.frame > m_options.frames)
            engine::DebugLog("blockrun: --tap on frame " + std::to_string(t.frame) + " comes after the last frame (" +
                             std::to_string(m_options.frames) + ") and is never played");
    }
    for (const ScheduledHold& h : m_options.holds) {
        if (h.x >= static_cast<float>(m_display->width()) || h.y >= static_cast<float>(m_display->height())) {
            char buf[160];
            std::snprintf(buf, sizeof buf, "--hold %g,%g@%d+%d lies outside the %dx%d screen", h.x, h.y, h.frame,
                          h.frames, m_display->width(), m_display->height());
            throw RunnerError(buf, 2);
        }
    }
    m_audio = engine::AudioDevice::Open(m_options.headless);
    // Has to precede the engine and the first scene, whose code finds the screen and the sound
    // output through these engine-wide settings.
    PublishServices();
    BuildEngine();
    LoadFirstScene();
    // The pacing baseline is taken after loading, so a slow start is not counted as lateness by
    // PaceFrame.
    m_nextFrameAt = SteadySeconds();
}

// Lends out raw pointers while the runner keeps ownership; Shutdown withdraws them before it
// destroys the sound output and the display.
void GameRunner::PublishServices() {
    // The game reaches the screen, the display and the sound output through the engine.
    engine::Screen::SetDisplay(m_display.get());
    engine::Screen::SetSize(m_display->screenWidth(), m_display->screenHeight());
    engine::Screen::SetAudio(m_audio.get());
    engine::AudioClipLoader::SetDevice(m_audio.get());
    const bool headless = m_options.headless;
    // The handler copies `headless` instead of capturing the runner, so it does not depend on the
    // runner's lifetime.
    engine::Screen::SetResolutionHandler([headless](int w, int h, bool fullScreen) {
        // The offscreen surface keeps its size; the window's picture is already 640 logical
        // pixels wide with the window's shape, so it takes the new size as its screen size.
        if (headless) return;
        engine::Screen::SetSize(w, h, fullScreen);
    });
}

void GameRunner::ApplyClock() {
    // The zone first: the start time is read in it, and the game's local days follow it.
    if (!m_options.timeZone.empty()) {
        if (!IsKnownTimeZone(m_options.timeZone))
            throw RunnerError("--tz: '" + m_options.timeZone + "' is not a time zone of this machine", 2);
        ::setenv("TZ", m_options.timeZone.c_str(), 1);
        ::tzset();
    }
    // Without --clock, the time source and both random streams stay untouched.
    if (m_options.clock.empty()) return;
    std::string error;
    const std::optional<int64_t> start = ParseLocalClock(m_options.clock, &error);
    if (!start) throw RunnerError("--clock: " + error, 2);
    // The wall clock starts at the given time and moves with the engine's real time: the
    // virtual clock in a headless run (so a scripted run repeats exactly), the machine's in
    // the window.
    const int64_t startMs = *start * 1000;
    // Captures the start by value. With 2.5 s on the engine's clock the game reads the start plus
    // 2500 ms.
    TimeUtil::SetClock([startMs] {
        return startMs + static_cast<int64_t>(engine::Time::realtimeSinceStartupAsDouble() * 1000.0);
    });
    // Tells Shutdown that there is a clock function to remove.
    m_clockSet = true;
    // The shared random streams are seeded from the fixed start, so two runs on the same clock
    // draw the same numbers (without --clock they follow the machine's clocks).
    engine::Random::InitState(static_cast<uint64_t>(startMs));
    // This generator takes a 32-bit seed, so just the low 32 bits of the milliseconds are used.
    XORandom::s_Rand().Srand(static_cast<uint32_t>(static_cast<uint64_t>(startMs)));
    engine::DebugLog("blockrun: wall clock from " + m_options.clock +
                     (m_options.timeZone.empty() ? std::string() : " (" + m_options.timeZone + ")"));
}

// Loads the script before the first frame, so one that cannot be loaded ends the run with status
// 2. A command that fails while playing is reported by Step, with status 1.
void GameRunner::LoadScript() {
    if (m_options.script.empty()) return;
    std::string error;
    std::optional<AutomationScript> script = AutomationScript::Load(m_options.script, &error);
    if (!script) throw RunnerError("--script " + m_options.script + ": " + error, 2);
    m_script = std::make_unique<AutomationScript>(std::move(*script));
    engine::DebugLog("blockrun: script " + m_options.script + ", " + std::to_string(m_script->commands().size()) +
                     " commands");
}

// Failures here become RunnerErrors with status 1, since they concern the machine's files and keys
// and not the form of the command line.
void GameRunner::SetUpStorage() {
    try {
        AppModel::SetDataDirectory(m_options.dataDir);
    } catch (const std::exception& e) {
        throw RunnerError(std::string("cannot use the data directory: ") + e.what(), 1);
    }
    try {
        AppModel::LoadKeyOverrides();
    } catch (const AppKeyError& e) {
        throw RunnerError(e.what(), 1);
    }
    // The file name is appended as it stands, so the separator has to come from DataPath.
    engine::StoredSettings::SetSharedPath(AppModel::DataPath() + SettingsFileName);
    engine::DebugLog("blockrun: data directory " + AppModel::DataPath());
}

// A headless run gets no event pump. m_pump stays null there, and PumpInput and Step test it
// before use.
void GameRunner::OpenDisplay() {
    if (m_options.headless) {
        m_display = std::make_unique<engine::OffscreenDisplay>(BaseScreenWidth, HeadlessScreenHeight);
        return;
    }
    engine::WindowOptions wo;
    wo.logicalWidth = BaseScreenWidth;
    wo.forceSoftware = true;
    try {
        m_display = std::make_unique<engine::WindowDisplay>(wo);
    } catch (const std::exception& e) {
        throw RunnerError(std::string(e.what()) + " (--headless runs without a display)", 1);
    }
    // The cast holds because m_display was made as a WindowDisplay just above.
    m_pump = std::make_unique<WindowEvents>(static_cast<engine::WindowDisplay&>(*m_display));
    // The phase arrives as a plain int and is cast, so the pump's numbers must match the values of
    // engine::TouchPhase.
    m_pump->onTouch = [](int id, float x, float y, int phase) {
        engine::Input::InjectTouch(x, y, static_cast<engine::TouchPhase>(phase), id);
    };
    m_pump->onQuit = [this]() { m_quit = true; };
    // m_engine is still null when these callbacks are installed. They read it when they fire, and
    // the runner polls the pump from PumpInput, inside an engine frame.
    m_pump->onFocus = [this](bool focused) { m_engine->SendApplicationFocus(focused); };
    m_pump->onPause = [this](bool paused) { m_engine->SendApplicationPause(paused); };
}

// Picks the clock that fixes how time passes, then hangs the runner's work on the engine's hooks.
// The engine decides when in a frame each hook runs.
void GameRunner::BuildEngine() {
    std::unique_ptr<engine::Clock> clock;
    if (m_options.headless)
        clock = std::make_unique<engine::VirtualClock>(HeadlessFrameSeconds);
    else
        clock = std::make_unique<engine::SteadyClock>();
    m_engine = std::make_unique<engine::Engine>(std::move(clock));
    engine::Time::SetTargetFrameRate(DefaultFrameRate);

    engine::EngineHooks& hooks = m_engine->hooks();
    hooks.input.Add([this]() { PumpInput(); });
    // Tweens advance before the scheduler, so work the scheduler runs in a frame comes after that
    // frame's tween step.
    hooks.tweens.Add([]() {
        engine::TweenManager::Instance().Update(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
        engine::rx::MainThreadScheduler::Instance().Update(engine::Time::deltaTime());
    });
    hooks.render.Add([this]() { RenderFrame(); });
    InstallSystems();
}

void GameRunner::InstallSystems() {
    // The world's cameras and the interface draw through the frame renderers; both are sized
    // to the logical screen.
    const float w = static_cast<float>(m_display->width());
    const float h = static_cast<float>(m_display->height());
    engine::RenderSystem::SetScreenSize(w, h);
    engine::RenderSystem::Install();
    engine::ui::RegisterComponents();
    engine::ui::UISystem::SetScreenSize(w, h);
    engine::ui::UISystem::InstallRenderer();
    InstallShell();

    // The screen share captures the last frame; the advertisement notice shows in the window.
    SocialShareManager::SetCaptureFunction([this](const std::string& path) { return m_display->SavePNG(path); });
    if (!m_options.headless) DesktopPublisher::InstallNoticeDrawer();
}

// Scenes are registered first because the load that follows asks for one by name.
void GameRunner::LoadFirstScene() {
    TitleScene::RegisterScene();
    HomeScene::RegisterScene();
    PlayScene::RegisterScene();
    TestCard::RegisterScene(m_audio.get());
    m_sceneLoad = engine::SceneManager::LoadSceneAdditiveAsync(m_firstScene);
    // Catches a load that is already done or has already failed; otherwise Step asks again after
    // each frame.
    CheckSceneLoad();
}

// Does nothing until the load is done, then acts once: m_sceneActivated turns later calls into an
// early return. A failed load ends the run with status 1.
void GameRunner::CheckSceneLoad() {
    if (m_sceneActivated || !m_sceneLoad || !m_sceneLoad->isDone()) return;
    if (m_sceneLoad->failed())
        throw RunnerError("cannot load the scene \"" + m_firstScene + "\": " + m_sceneLoad->error(), 1);
    engine::SceneManager::SetActiveScene(m_sceneLoad->scene());
    m_sceneActivated = true;
}

// Runs as the engine's input hook. Real window events come first, then taps, holds, background
// changes and the script. Taps and holds all use finger 0, so two that overlap would mix their
// phases on one touch.
void GameRunner::PumpInput() {
    if (m_pump) m_pump->Poll();
    // Scheduled taps: down on their frame, up on the next. Points are given from
    // the top-left; the engine's screen space has its origin at the bottom-left.
    const int frame = engine::Time::frameCount();
    const float height = static_cast<float>(m_display->height());
    for (const ScheduledTap& t : m_options.taps) {
        if (frame == t.frame)
            engine::Input::InjectTouch(t.x, height - t.y, engine::TouchPhase::Began, 0);
        else if (frame == t.frame + 1)
            engine::Input::InjectTouch(t.x, height - t.y, engine::TouchPhase::Ended, 0);
    }
    // With the 1136-high headless screen, "320,900@100+30" is sent at y 236: Began on frame 100,
    // Stationary on 101 to 129, Ended on 130. A hold of one frame has no Stationary phase and
    // equals a tap.
    for (const ScheduledHold& h : m_options.holds) {
        if (frame == h.frame)
            engine::Input::InjectTouch(h.x, height - h.y, engine::TouchPhase::Began, 0);
        else if (frame > h.frame && frame < h.frame + h.frames)
            engine::Input::InjectTouch(h.x, height - h.y, engine::TouchPhase::Stationary, 0);
        else if (frame == h.frame + h.frames)
            engine::Input::InjectTouch(h.x, height - h.y, engine::TouchPhase::Ended, 0);
    }
    for (const ScheduledBackground& b : m_options.backgrounds) {
        // Focus is lost before the pause, and regained after the resume, so the two notices nest.
        // The runner goes on stepping frames in between.
        if (frame == b.frame) {
            engine::DebugLog("blockrun: to the background on frame " + std::to_string(frame));
            m_engine->SendApplicationFocus(false);
            m_engine->SendApplicationPause(true);
        } else if (frame == b.frame + b.frames) {
            engine::DebugLog("blockrun: back from the background on frame " + std::to_string(frame));
            m_engine->SendApplicationPause(false);
            m_engine->SendApplicationFocus(true);
        }
    }
    // The automation script plays its part of the frame after the scheduled touches.
    if (m_script && m_script->status() == AutomationScript::Status::Running) {
        // Updated only while running. A failure is not thrown from inside the engine's hook; Step
        // picks it up from the status once the frame has returned.
        const AutomationScript::Status s = m_script->Update(height);
        if (s == AutomationScript::Status::Quit) m_quit = true;
    }
}

// Clears to black, so areas that no renderer covers show black instead of the previous frame.
void GameRunner::RenderFrame() {
    engine::Renderer& r = m_display->renderer();
    r.BeginFrame(engine::RColor::Black());
    engine::FrameRenderers::DrawAll(r);
    r.EndFrame();
    m_display->Present();
}

// Tests for the end both before and after the frame. The first test makes --frames 0 run nothing;
// the second makes the last frame return false at once, without a pacing sleep. With --frames 2
// the first call returns true and the second false.
bool GameRunner::Step() {
    auto over = [this]() {
        return m_finished || m_quit || (m_options.frames >= 0 && m_framesRun >= m_options.frames);
    };
    if (over()) return false;
    const double frameStart = SteadySeconds();
    m_engine->Frame();
    ++m_framesRun;
    CheckSceneLoad();
    m_lastFrameSeconds = SteadySeconds() - frameStart;
    // Looked at before the end-of-run test, so a script that fails on the very last frame still
    // gives status 1.
    if (m_script && m_script->status() == AutomationScript::Status::Failed)
        throw RunnerError("--script " + m_options.script + ": " + m_script->error(), 1);
    if ((m_pump && m_pump->quitRequested()) || g_stopRequested) m_quit = true;
    if (over()) return false;
    if (!m_options.headless) PaceFrame();
    return true;
}

// Keeps a running deadline instead of sleeping a fixed time, so sleeping slightly too long does
// not add up. At 60 frames a second the period is about 16.7 ms: after a 10 ms frame it sleeps
// about 6.7 ms, while a 20 ms frame skips the sleep and shortens the next one.
void GameRunner::PaceFrame() {
    const int fps = engine::Time::targetFrameRate();
    const double now = SteadySeconds();
    // No limit set. The deadline follows the present, so no backlog waits when a limit is set
    // later.
    if (fps <= 0) {
        m_nextFrameAt = now;
        return;
    }
    const double period = 1.0 / fps;
    m_nextFrameAt += period;
    if (m_nextFrameAt < now - period) {
        // Far behind (a long frame, a stop in a debugger): start counting again
        // instead of racing to catch up.
        m_nextFrameAt = now;
        return;
    }
    if (m_nextFrameAt > now) std::this_thread::sleep_for(std::chrono::duration<double>(m_nextFrameAt - now));
}

void GameRunner::Finish() {
    if (m_finished) return;
    // Marked before the work, so a second call does nothing even if the screenshot throws, and
    // Step returns false from here on.
    m_finished = true;
    if (m_engine) m_engine->SendApplicationQuit();
    // Saves the picture of the last frame drawn, and needs the display, so it must run before
    // Shutdown.
    if (!m_options.screenshot.empty() && !m_display->SavePNG(m_options.screenshot))
        throw RunnerError("cannot write the screenshot " + m_options.screenshot, 1);
}

// May run after a start that broke off halfway, and again from the destructor, so the parts that
// may be missing are tested first.
void GameRunner::Shutdown() {
    // Objects go first (their drawers unregister and their textures let go of
    // the renderer), then the sound output and the display.
    if (m_engine) {
        m_engine->Reset();
        m_engine.reset();
    }
    engine::FrameRenderers::Clear();
    m_sceneLoad.reset();
    // PublishServices runs right after the sound output is opened, so m_audio tells whether there
    // are lent pointers to withdraw. This must happen before the objects behind them go.
    if (m_audio) {
        engine::AudioClipLoader::SetDevice(nullptr);
        engine::Screen::Reset();
    }
    m_audio.reset();
    // The pump was built on the window display, so it goes first.
    m_pump.reset();
    m_display.reset();
    if (m_clockSet) {
        TimeUtil::SetClock({});
        m_clockSet = false;
    }
    // A runner that Start refused must not remove the signal handlers or the pointer of the one
    // still running.
    if (s_current == this) {
        if (m_options.headless) {
            std::signal(SIGINT, SIG_DFL);
            std::signal(SIGTERM, SIG_DFL);
        }
        s_current = nullptr;
    }
}
