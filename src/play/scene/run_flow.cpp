/*
 * Keeps the pause reasons as bits of one word and the ending as a separate state. Hold and Release
 * report only the change between no reason and some reason; phase is derived from the ending and
 * the placed flag. Neither half touches the other, so starting an ending does not pause by itself.
 */
#include "play/scene/run_flow.h"

void RunFlow::Hold(PauseReason reason) {
    const bool was = IsPause();
    m_Reasons |= static_cast<uint32_t>(reason);
    if (!was && onPauseChanged) onPauseChanged(true);
}

// Reasons are not counted: one Release undoes repeated Holds of the same reason. With Menu and
// Death held, releasing Menu leaves the Death bit and nothing is reported.
void RunFlow::Release(PauseReason reason) {
    if (!IsHeld(reason)) return;
    m_Reasons &= ~static_cast<uint32_t>(reason);
    if (!IsPause() && onPauseChanged) onPauseChanged(false);
}

RunFlow::Phase RunFlow::phase() const {
    if (m_Ending != Ending::None) return Phase::Ending;
    return m_Placed ? Phase::Running : Phase::SettingUp;
}

bool RunFlow::BeginEnding(Ending ending) {
    if (ending == Ending::None) return false;
    // A death may still end in a retire (no continue, declined, not paid, not watched).
    const bool fromDeath = m_Ending == Ending::Death && ending == Ending::Retire;
    if (m_Ending != Ending::None && !fromDeath) return false;
    if (!m_Placed && ending != Ending::Failed && !fromDeath) return false;
    m_Ending = ending;
    return true;
}

void RunFlow::BeginStage() {
    m_Ending = Ending::None;
    m_Placed = false;
}

// Ignored once an ending has begun, so a failed set-up stays in the Ending phase.
void RunFlow::StageRunning() {
    if (m_Ending == Ending::None) m_Placed = true;
}

void RunFlow::EndDeath() {
    if (m_Ending == Ending::Death) m_Ending = Ending::None;
}

// The percentages add up and the gain is cut to a whole number: 10 % plus the buff's 20 % on 15 is
// 4.5, giving 19.
int32_t RunFlow::CalcExp(int32_t exp, const PlayerStatus& status, AppDef::AdBuff buff) {
    int32_t percent = status.skill_exp_plus_percent;
    if (buff == AppDef::AdBuff::ExpUp) percent += 20;
    if (percent <= 0) return exp;
    return exp + static_cast<int32_t>(static_cast<float>(percent) / 100.0f * static_cast<float>(exp));
}

// Summed unsigned, since signed overflow is undefined. A year ending in 24 alone gives 2400000000,
// beyond int32_t, and the seed comes back negative.
int32_t RunFlow::DailySeed(int32_t year, int32_t month, int32_t day, int32_t areaId, int32_t stageNo) {
    const uint32_t sum = static_cast<uint32_t>(year % 100) * 100000000u + static_cast<uint32_t>(month) * 1000000u +
                         static_cast<uint32_t>(day) * 10000u + static_cast<uint32_t>(areaId) * 100u +
                         static_cast<uint32_t>(stageNo);
    return static_cast<int32_t>(sum);
}

bool RunFlow::AdRequest::Answer(bool watched) {
    if (m_Answered) return false;
    // Set before the call, so an answer given from inside the callback is dropped too.
    m_Answered = true;
    if (m_OnDone) m_OnDone(watched);
    return true;
}
