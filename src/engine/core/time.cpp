/*
 * Static accessors over the TimeState held by the current Engine. Nothing is stored here, so each
 * call reads or writes whichever engine is current at that moment. deltaTime and timeAsDouble
 * switch to the fixed-step values while inFixedStep is set, and the setters limit their input
 * before storing it.
 */
#include "engine/core/time.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {
namespace {
TimeState& T() { return Engine::Current().time(); }
}  // namespace

float Time::deltaTime() {
    const TimeState& t = T();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
// The floor keeps the step above zero: a request for 0 or -1 stores 0.0001.
void Time::SetFixedDeltaTime(float seconds) { T().fixedDeltaTime = std::max(seconds, 0.0001f); }
float Time::timeScale() { return T().timeScale; }
void Time::SetTimeScale(float scale) { T().timeScale = std::max(scale, 0.0f); }
float Time::maximumDeltaTime() { return T().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float seconds) { T().maximumDeltaTime = std::max(seconds, 0.0f); }
float Time::time() { return static_cast<float>(timeAsDouble()); }
double Time::timeAsDouble() {
    const TimeState& t = T();
    return t.inFixedStep ? t.fixedTime : t.time;
}
float Time::fixedTime() { return static_cast<float>(T().fixedTime); }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
double Time::unscaledTimeAsDouble() { return T().unscaledTime; }
float Time::realtimeSinceStartup() { return static_cast<float>(realtimeSinceStartupAsDouble()); }
double Time::realtimeSinceStartupAsDouble() { return Engine::Current().RealtimeSinceStartup(); }
int Time::frameCount() { return T().frameCount; }
bool Time::inFixedTimeStep() { return T().inFixedStep; }
int Time::targetFrameRate() { return T().targetFrameRate; }
// Zero and negative rates all collapse to -1, so readers have one value to test for no target.
void Time::SetTargetFrameRate(int fps) { T().targetFrameRate = fps <= 0 ? -1 : fps; }

}  // namespace engine
