#pragma once
// The application's outer loop: it sets up the data directory, keys and stored
// settings, opens the display and the sound output, builds the engine with its
// frame hooks, loads the first scene and runs frames until the window closes or
// the requested number of frames has run.
//
// Two modes:
//  - window: a portrait window 640 logical pixels wide, the machine's clock,
//    real sound (silent when no device opens), the mouse as one finger, frames
//    paced to Time::targetFrameRate (60 until the game sets its own);
//  - headless: an offscreen 640 x 1136 surface, a virtual clock stepping 1/60 s
//    per frame, silent sound, no pacing.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
class AsyncOperation;
class AudioDevice;
class Display;
class Engine;
}  // namespace engine

class AutomationScript;
class WindowEvents;

// A touch the runner plays into the game: down at (x, y) on `frame`, up on the
// frame after. x and y are logical points measured from the top-left corner, as
// a player would give them.
struct ScheduledTap {
    float x = 0;
    float y = 0;
    int frame = 1;
};

// Parses "X,Y@F" (X and Y non-negative numbers, F a frame number from 1).
// Returns nullopt and fills `error` when the text is malformed.
std::optional<ScheduledTap> ParseTap(const std::string& text, std::string* error = nullptr);

// A touch held down: down at (x, y) on `frame`, held still on the frames after and up on
// frame + frames.
struct ScheduledHold {
    float x = 0;
    float y = 0;
    int frame = 1;
    int frames = 1;
};
// Parses "X,Y@F+N" (N a number of frames from 1).
std::optional<ScheduledHold> ParseHold(const std::string& text, std::string* error = nullptr);

// The application sent to the background on `frame` (pause and lost-focus notices) and brought
// back on frame + frames (resume and focus notices).
struct ScheduledBackground {
    int frame = 1;
    int frames = 1;
};
// Parses "F+N".
std::optional<ScheduledBackground> ParseBackground(const std::string& text, std::string* error = nullptr);

// Parses a local date and time "YYYY-MM-DDTHH:MM:SS" (seconds optional) in the process's time
// zone (TZ) into unix seconds.
std::optional<int64_t> ParseLocalClock(const std::string& text, std::string* error = nullptr);
// Whether `zone` names a time zone this machine knows ("UTC", or a file of the zone database).
bool IsKnownTimeZone(const std::string& zone);

struct RunnerOptions {
    bool headless = false;
    std::string dataDir;          // empty: the platform's default
    int frames = -1;              // -1: until the window closes
    std::vector<ScheduledTap> taps;
    std::string screenshot;       // empty: none
    std::string firstScene;       // empty: the title ("Title"); "TestCard" for the test card
    std::vector<ScheduledHold> holds;
    std::vector<ScheduledBackground> backgrounds;
    std::string timeZone;         // empty: the process's own (TZ)
    std::string clock;            // empty: the machine's clock; else the local start time
    std::string script;           // empty: none; else an automation script file (tests and CI)
};

// A failure at start-up or at the end of a run, with the exit status it calls for.
class RunnerError : public std::runtime_error {
public:
    RunnerError(const std::string& message, int exitCode) : std::runtime_error(message), m_exitCode(exitCode) {}
    int exitCode() const { return m_exitCode; }

private:
    int m_exitCode;
};

class GameRunner {
public:
    static constexpr int BaseScreenWidth = 640;
    static constexpr int HeadlessScreenHeight = 1136;
    static constexpr int DefaultFrameRate = 60;
    static constexpr double HeadlessFrameSeconds = 1.0 / 60.0;
    static constexpr const char* SettingsFileName = "settings.json";

    explicit GameRunner(RunnerOptions options);
    ~GameRunner();
    GameRunner(const GameRunner&) = delete;
    GameRunner& operator=(const GameRunner&) = delete;

    // Start-up, the frames, the quit notice and the screenshot. Returns the
    // process exit status; errors are reported on standard error.
    int Run();

    // The pieces of Run, for callers that drive the loop themselves.
    // Start throws RunnerError.
    void Start();
    // Runs one frame; false once the run is over (window closed or frames done).
    bool Step();
    // Sends the quit notice and writes the screenshot; throws RunnerError when
    // the screenshot cannot be written.
    void Finish();

    const RunnerOptions& options() const { return m_options; }
    engine::Engine& engine() { return *m_engine; }
    engine::Display& display() { return *m_display; }
    engine::AudioDevice& audio() { return *m_audio; }
    int framesRun() const { return m_framesRun; }
    // Seconds the last Step spent on the frame itself (update, physics, drawing,
    // presenting), without the sleep that paces the window.
    double lastFrameSeconds() const { return m_lastFrameSeconds; }
    // The runner currently running (nullptr when none).
    static GameRunner* Current() { return s_current; }

private:
    void SetUpStorage();
    void OpenDisplay();
    void PublishServices();
    void BuildEngine();
    void InstallSystems();
    void LoadFirstScene();
    void CheckSceneLoad();
    void PumpInput();
    void RenderFrame();
    void PaceFrame();
    void ApplyClock();
    void LoadScript();
    void Shutdown();

    RunnerOptions m_options;
    std::unique_ptr<engine::Display> m_display;
    std::unique_ptr<engine::AudioDevice> m_audio;
    std::unique_ptr<WindowEvents> m_pump;
    std::unique_ptr<engine::Engine> m_engine;
    std::unique_ptr<AutomationScript> m_script;
    std::string m_firstScene;
    std::shared_ptr<engine::AsyncOperation> m_sceneLoad;
    bool m_sceneActivated = false;
    bool m_quit = false;
    bool m_clockSet = false;
    bool m_finished = false;
    int m_framesRun = 0;
    double m_nextFrameAt = 0;  // steady-clock seconds, window pacing
    double m_lastFrameSeconds = 0;
    static GameRunner* s_current;
};
