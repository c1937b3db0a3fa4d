#pragma once
// The run presenter's bookkeeping, kept apart from the scene so every rule can be checked on its
// own: one state for the whole run (set up, running, paused for named reasons, ending), the
// rules that turn a kill into experience and a level-up, the daily seed, the reward rate, the
// continue rule, and advertisement answers that may come late or never.
//
// Game time stops while any pause reason is held and runs again only when the last one is let
// go, so the menu, a popup, a death and the stage set-up cannot undo each other's pause. Once
// the run is ending (a stage clear, a retire, a suspend, a death) no second ending starts: a
// stage clears once, and a dead player cannot clear it.
#include <cstdint>
#include <functional>

#include "models/app_def.h"
#include "models/player_status.h"

class RunFlow {
public:
    enum class PauseReason : uint32_t {
        Setup = 1u << 0,     // the stage is being set up
        Menu = 1u << 1,      // the pause menu is open
        LevelUp = 1u << 2,   // the skill choice
        Tutorial = 1u << 3,  // the tutorial question
        TimeBonus = 1u << 4, // the time-bonus popup
        Death = 1u << 5,     // dying, the continue offer and the recovery
        Ending = 1u << 6,    // the result, a suspend or the way home
    };
    // Failed: the stage could not be made (or its area is unknown); the run goes home.
    enum class Ending : int32_t { None = 0, StageClear = 1, Retire = 2, Suspend = 3, Death = 4, Failed = 5 };
    // Where the stage stands: being set up (no ending but a failure can start), running (the
    // player is placed; any ending can start), or ending.
    enum class Phase : int32_t { SettingUp = 0, Running = 1, Ending = 2 };

    // Called with true when game time stops and false when it runs again.
    std::function<void(bool paused)> onPauseChanged;

    bool IsPause() const { return m_Reasons != 0; }
    bool IsHeld(PauseReason reason) const { return (m_Reasons & static_cast<uint32_t>(reason)) != 0; }
    void Hold(PauseReason reason);
    void Release(PauseReason reason);

    Ending ending() const { return m_Ending; }
    bool IsEnding() const { return m_Ending != Ending::None; }
    Phase phase() const;
    bool IsRunning() const { return phase() == Phase::Running; }
    // Starts an ending; false (nothing changes) while another ending runs, and for any ending
    // but Failed while the stage is still being set up (the exit and a death belong to a placed
    // player). A death may give way to a continue (EndDeath) or turn into a retire
    // (BeginEnding(Retire) from the death).
    bool BeginEnding(Ending ending);
    // A continue was taken: the death ending is over and the run goes on.
    void EndDeath();
    // A new stage is being set up: no ending runs and none but a failure can start.
    void BeginStage();
    // The player is placed at the entrance: the stage runs.
    void StageRunning();

    // Experience of a kill with the status's experience bonus and the ExpUp buff (+20 %).
    static int32_t CalcExp(int32_t exp, const PlayerStatus& status, AppDef::AdBuff buff);
    // A level-up is due: experience of 1 or more reaching next_exp, never at the top level
    // (next_exp 0 or below).
    static bool IsLevelUpDue(const PlayerStatus& status) { return status.IsLevelUp(); }
    // The day's stage seed (wraps in 32 bits): (Y mod 100)*1e8 + M*1e6 + D*1e4 + area*100 + stage.
    static int32_t DailySeed(int32_t year, int32_t month, int32_t day, int32_t areaId, int32_t stageNo);
    // 2 when the doubling advertisement was watched, else 1.
    static int32_t RewardRate(bool applyExRate) { return applyExRate ? 2 : 1; }
    // One continue per run.
    static bool CanOfferContinue(int32_t countContinue) { return countContinue <= 0; }

    // An advertisement request whose answer is taken once: the first of the answer and the
    // time-out wins, anything later is dropped. Answer(watched) and TimeOut() return whether
    // they were the one taken.
    class AdRequest {
    public:
        explicit AdRequest(std::function<void(bool watched)> onDone) : m_OnDone(std::move(onDone)) {}
        bool Answer(bool watched);
        bool TimeOut() { return Answer(false); }
        bool IsAnswered() const { return m_Answered; }

    private:
        std::function<void(bool)> m_OnDone;
        bool m_Answered = false;
    };
    // Real-time seconds an advertisement may take before it counts as not watched.
    static constexpr float AdAnswerTimeout = 90.0f;
    // The most one frame adds to that wait (a frame after a long stall counts this much).
    static constexpr float AdWaitStepMax = 0.1f;

private:
    uint32_t m_Reasons = 0;
    Ending m_Ending = Ending::None;
    bool m_Placed = false;
};
