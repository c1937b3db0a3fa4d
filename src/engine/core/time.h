#pragma once
// Clocks and the frame-time view that game code reads through Time::.

#include <chrono>
#include <cstdint>

namespace engine {

// Source of real time for the frame loop.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary fixed origin.
    virtual double Now() const = 0;
    // Called once at the start of every frame, before Now() is read for that frame.
    virtual void OnFrameBegin() {}
};

// The machine's monotonic clock.
class SteadyClock : public Clock {
public:
    double Now() const override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
};

// A clock that only moves when told: by `step` seconds at the start of every frame (0 means
// never on its own) and by Advance(). Tests and headless runs use it for deterministic frames.
class VirtualClock : public Clock {
public:
    explicit VirtualClock(double stepSeconds = 1.0 / 60.0) : m_step(stepSeconds) {}
    double Now() const override { return m_now; }
    void OnFrameBegin() override { m_now += m_step; }
    void Advance(double seconds) { m_now += seconds; }
    void SetStep(double seconds) { m_step = seconds; }
    double step() const { return m_step; }

private:
    double m_now = 0.0;
    double m_step;
};

// Frame time of the current Engine.
//
// deltaTime is min(real frame time, maximumDeltaTime) x timeScale; inside FixedUpdate and the
// physics hooks it reads fixedDeltaTime instead (and time reads the fixed-step time), so code
// that integrates with deltaTime works in both. unscaledDeltaTime is the real frame time,
// unclamped. fixedDeltaTime defaults to 0.02 s; maximumDeltaTime to 1/3 s.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float timeScale();
    static void SetTimeScale(float scale);
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    // Scaled seconds since the engine started (the fixed-step time inside fixed steps).
    static float time();
    static double timeAsDouble();
    static float fixedTime();
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    // Seconds on the engine's clock since it started, read at the moment of the call.
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    // Number of frames begun so far (1 during the first frame).
    static int frameCount();
    static bool inFixedTimeStep();
    // Frame rate the window runner should aim for; -1 means as fast as the display allows.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
};

// The time state an Engine keeps; Time:: reads the current engine's.
struct TimeState {
    double time = 0.0;            // scaled
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    double fixedAccumulator = 0.0;
    double lastClock = 0.0;
    double startClock = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int frameCount = 0;
    int targetFrameRate = -1;
    bool inFixedStep = false;
};

}  // namespace engine
