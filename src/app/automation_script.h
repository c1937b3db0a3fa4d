#pragma once
// The executable's --script FILE: a test and CI facility that plays a text file of commands,
// one a line, a frame at a time, so that a whole game can be driven by the names of the
// interface objects rather than by guessed frames. It never runs unless the flag is given.
//
//   wait 3.5                  seconds of the engine's clock (unscaled; 1/60 s a frame headless)
//   wait-for NAME [SECONDS]   until an active object NAME (or PARENT/NAME) takes touches; the
//                             run fails (status 1) after SECONDS, 30 by default
//   tap NAME                  a touch down and, the frame after, up at the centre of the object
//                             NAME (or PARENT/NAME), which must take touches now
//   tap-at X,Y                the same at a point (logical, from the top-left corner)
//   clear-stage [SECONDS]     once a stage runs (waiting at most SECONDS, 30 by default): on a
//                             boss stage the bosses are defeated, then the player is put on the
//                             exit; the command ends when the play scene has left the stage
//   loot-stage [SECONDS]      once a stage runs (waiting at most SECONDS, 30 by default): every
//                             living enemy is killed, every chest opened and every pick-up
//                             brought to the player; the stage goes on
//   quit                      ends the run cleanly (quit notice, screenshot, status 0)
//   # ...                     a comment; blank lines are skipped
//
// Each command's work is written to the debug log as "script: line N: ...".
#include <memory>
#include <optional>
#include <string>
#include <vector>

class StageAutoClear;

struct ScriptCommand {
    enum class Kind { Wait, WaitFor, Tap, TapAt, ClearStage, LootStage, Quit };
    Kind kind = Kind::Wait;
    int line = 0;
    double seconds = 0;  // wait; the time-out of wait-for, clear-stage and loot-stage
    std::string name;    // wait-for, tap
    float x = 0, y = 0;  // tap-at (from the top-left)
};

class AutomationScript {
public:
    enum class Status { Running, Finished, Quit, Failed };
    static constexpr double DefaultTimeOutSeconds = 30.0;

    // Parses a script; nullopt and "line N: ..." in `error` for an unknown command or a
    // malformed line.
    static std::optional<AutomationScript> Parse(const std::string& text, std::string* error = nullptr);
    // Reads and parses a file ("cannot read FILE" when it cannot be read).
    static std::optional<AutomationScript> Load(const std::string& file, std::string* error = nullptr);

    AutomationScript();
    ~AutomationScript();
    AutomationScript(AutomationScript&&) noexcept;
    AutomationScript& operator=(AutomationScript&&) noexcept;

    // Plays this frame's part, at the start of the frame (touches go in with the frame's
    // input). `screenHeight` turns top-left points into the engine's screen space.
    Status Update(float screenHeight);
    Status status() const { return m_Status; }
    // Why the script failed ("line N: ..."), empty otherwise.
    const std::string& error() const { return m_Error; }
    const std::vector<ScriptCommand>& commands() const { return m_Commands; }

private:
    Status Fail(const ScriptCommand& c, const std::string& why);
    void Next();

    std::vector<ScriptCommand> m_Commands;
    size_t m_Index = 0;
    double m_Elapsed = 0;     // seconds in the current command
    bool m_Started = false;   // the current command's first frame has run
    int m_TouchStep = 0;      // tap: 1 once the touch is down
    float m_TouchX = 0, m_TouchY = 0;
    std::unique_ptr<StageAutoClear> m_Clear;
    bool m_LeftStage = false;
    Status m_Status = Status::Running;
    std::string m_Error;
};
