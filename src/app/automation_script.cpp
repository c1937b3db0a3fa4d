/*
 * Turns a text of commands into a list, then plays that list against the running game a frame at a
 * time. Load hands the file's text to Parse, which checks every line before anything is played, so
 * one bad line means no script at all. Update works on one current command, whose progress lives
 * in members that Next clears when the command ends. Once the status is no longer Running it stays
 * as it is, and further calls to Update do nothing but return it.
 */
#include "app/automation_script.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/debug_log.h"
#include "play/play_presenter.h"
#include "play/stage_auto_clear.h"
#include "shell/ui/named_objects.h"

namespace {

// Splits on any run of white space, so no word is ever empty and a blank line gives an empty list.
// Parse relies on both when it looks at first and last characters.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// A finite number above 0 (or of 0 or more with `zeroOk`), nothing before or after it.
bool ParseSeconds(const std::string& text, double& out, bool zeroOk) {
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The end check refuses trailing text such as "3s". from_chars accepts "inf" and "nan", hence
    // the test for a finite value. On failure `out` keeps its old value, which lets callers preset
    // a default.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return false;
    if (v < 0 || (!zeroOk && v == 0)) return false;
    out = v;
    return true;
}

// Splits at the first comma, so "1,2,3" fails because "2,3" is not a number. Both halves must
// parse before x or y is written.
bool ParsePoint(const std::string& text, float& x, float& y) {
    const auto comma = text.find(',');
    if (comma == std::string::npos) return false;
    double a = 0, b = 0;
    const std::string xs = text.substr(0, comma), ys = text.substr(comma + 1);
    if (!ParseSeconds(xs, a, true) || !ParseSeconds(ys, b, true)) return false;
    x = static_cast<float>(a);
    y = static_cast<float>(b);
    return true;
}

std::string LineText(const ScriptCommand& c) { return "line " + std::to_string(c.line); }

// Counts as left when the play presenter is gone or its flow has stopped. Existence is tested
// first, so Instance is called only when there is one.
bool StageLeft() {
    return !PlayPresenter::ExistInstance() || !PlayPresenter::Instance()->flow().IsRunning();
}

}  // namespace

// These are defaulted here, not in the header, because the header only forward-declares
// StageAutoClear, and a unique_ptr needs the complete type to destroy what it holds.
AutomationScript::AutomationScript() = default;
AutomationScript::~AutomationScript() = default;
AutomationScript::AutomationScript(AutomationScript&&) noexcept = default;
AutomationScript& AutomationScript::operator=(AutomationScript&&) noexcept = default;

std::optional<AutomationScript> AutomationScript::Parse(const std::string& text, std::string* error) {
    AutomationScript script;
    std::istringstream in(text);
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        // getline strips only the line feed. Words would skip a carriage return anyway, but it
        // would end up in the error text, which quotes the line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::vector<std::string> w = Words(line);
        // A # marks a comment only at the start of the first word. In "tap Ok # note" the extra
        // words make the command malformed.
        if (w.empty() || w[0][0] == '#') continue;
        auto fail = [&](const std::string& why) -> std::optional<AutomationScript> {
            if (error) *error = "line " + std::to_string(lineNo) + ": " + why + ": " + line;
            return std::nullopt;
        };
        ScriptCommand c;
        c.line = lineNo;
        const std::string& op = w[0];
        if (op == "wait") {
            c.kind = ScriptCommand::Kind::Wait;
            if (w.size() != 2 || !ParseSeconds(w[1], c.seconds, true)) return fail("wait takes seconds of 0 or more");
        } else if (op == "wait-for" || op == "tap") {
            c.kind = op == "tap" ? ScriptCommand::Kind::Tap : ScriptCommand::Kind::WaitFor;
            // The default goes in first and an optional third word overwrites it. A tap never
            // reads this value.
            c.seconds = DefaultTimeOutSeconds;
            // Has to precede the next check, whose message speaks of wait-for alone.
            if (op == "tap" && w.size() != 2) return fail("tap takes one object name");
            if (w.size() < 2 || w.size() > 3) return fail("wait-for takes an object name and, optionally, seconds");
            if (w.size() == 3 && !ParseSeconds(w[2], c.seconds, false)) return fail("the time-out must be seconds above 0");
            c.name = w[1];
            if (c.name.front() == '/' || c.name.back() == '/') return fail("the name must be NAME or PARENT/NAME");
        } else if (op == "tap-at") {
            c.kind = ScriptCommand::Kind::TapAt;
            if (w.size() != 2 || !ParsePoint(w[1], c.x, c.y)) return fail("tap-at takes a point X,Y of numbers of 0 or more");
        } else if (op == "clear-stage" || op == "loot-stage") {
            c.kind = op == "clear-stage" ? ScriptCommand::Kind::ClearStage : ScriptCommand::Kind::LootStage;
            c.seconds = DefaultTimeOutSeconds;
            if (w.size() > 2 || (w.size() == 2 && !ParseSeconds(w[1], c.seconds, false)))
                return fail(op + " takes, optionally, seconds above 0");
        } else if (op == "quit") {
            c.kind = ScriptCommand::Kind::Quit;
            if (w.size() != 1) return fail("quit takes nothing");
        } else {
            return fail("unknown command '" + op + "'");
        }
        script.m_Commands.push_back(std::move(c));
    }
    return script;
}

std::optional<AutomationScript> AutomationScript::Load(const std::string& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + file;
        return std::nullopt;
    }
    // An empty file yields empty text, which parses to a script without commands. Update then
    // reports Finished on its first call.
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), error);
}

// Returns the new status so that Update can end with it directly. The index stays on the failed
// command.
AutomationScript::Status AutomationScript::Fail(const ScriptCommand& c, const std::string& why) {
    m_Status = Status::Failed;
    m_Error = LineText(c) + ": " + why;
    return m_Status;
}

// Every per-command member must be reset here. A touch step left at 1, for instance, would make
// the next tap begin by lifting a finger that was never put down.
void AutomationScript::Next() {
    ++m_Index;
    m_Elapsed = 0;
    m_Started = false;
    m_TouchStep = 0;
    m_Clear.reset();
    m_LeftStage = false;
}

AutomationScript::Status AutomationScript::Update(float screenHeight) {
    // Commands that end at once let the next one start in the same frame; a touch or a wait
    // holds the rest of the frame.
    for (int guard = 0; m_Status == Status::Running; ++guard) {
        if (m_Index >= m_Commands.size()) {
            m_Status = Status::Finished;
            engine::DebugLog("script: done");
            break;
        }
        const ScriptCommand& c = m_Commands[m_Index];
        // A command's first frame adds no time, so "wait 0" ends at once. At 1/60 s a frame, "wait
        // 0.05" ends on the third frame after its first, and the small tolerance in the wait test
        // absorbs rounding in the sum.
        if (m_Started) m_Elapsed += engine::Time::unscaledDeltaTime();
        const bool first = !m_Started;
        m_Started = true;
        switch (c.kind) {
        case ScriptCommand::Kind::Wait:
            if (first) engine::DebugLog("script: " + LineText(c) + ": wait " + std::to_string(c.seconds) + " s");
            // The frame on which the time has passed starts the next command.
            if (m_Elapsed + 1e-6 < c.seconds) return m_Status;
            Next();
            continue;
        case ScriptCommand::Kind::WaitFor:
            // Looked up before the time-out is tested, so an object that turns up on the very last
            // frame still counts.
            if (NamedObjects::FindTouchable(c.name)) {
                engine::DebugLog("script: " + LineText(c) + ": " + c.name + " takes touches");
                Next();
                continue;
            }
            if (m_Elapsed >= c.seconds)
                return Fail(c, "wait-for " + c.name + " timed out after " + std::to_string(static_cast<int>(c.seconds)) +
                                   " s: no active object of that name takes touches");
            return m_Status;
        case ScriptCommand::Kind::Tap:
        case ScriptCommand::Kind::TapAt:
            if (m_TouchStep == 0) {
                if (c.kind == ScriptCommand::Kind::Tap) {
                    engine::GameObject* g = NamedObjects::FindTouchable(c.name);
                    // A tap does not wait for its object. A script that needs to wait puts a
                    // wait-for line ahead of it.
                    if (!g) return Fail(c, "tap " + c.name + ": no active object of that name takes touches");
                    const engine::Vector2 at = *NamedObjects::ScreenCentre(g);
                    m_TouchX = at.x;
                    m_TouchY = at.y;
                    engine::DebugLog("script: " + LineText(c) + ": tap " + c.name);
                } else {
                    m_TouchX = c.x;
                    // Flips the axis, since the script counts y from the top: with a height of
                    // 1136, y = 100 becomes 1036.
                    m_TouchY = screenHeight - c.y;
                    engine::DebugLog("script: " + LineText(c) + ": tap at " + std::to_string(static_cast<int>(c.x)) +
                                     "," + std::to_string(static_cast<int>(c.y)));
                }
                engine::Input::InjectTouch(m_TouchX, m_TouchY, engine::TouchPhase::Began, 0);
                m_TouchStep = 1;
                return m_Status;
            }
            // The finger lifts at the stored point, even if the object has moved or gone since the
            // touch began. Returning here, instead of continuing, keeps the next command out of
            // this frame, so the game handles the lift before another touch can start.
            engine::Input::InjectTouch(m_TouchX, m_TouchY, engine::TouchPhase::Ended, 0);
            Next();
            return m_Status;
        case ScriptCommand::Kind::ClearStage:
            // Runs in three phases: wait for a stage while m_Clear is null, step the clearing once
            // a frame, then wait for the stage to end. The clock restarts after each of the first
            // two, so the time-out limits each wait separately and does not limit the clearing.
            if (!m_Clear) {
                if (!StageAutoClear::StageRunning()) {
                    if (m_Elapsed >= c.seconds)
                        return Fail(c, "clear-stage: no stage ran within " + std::to_string(static_cast<int>(c.seconds)) +
                                           " s");
                    return m_Status;
                }
                engine::DebugLog("script: " + LineText(c) + ": clear-stage");
                m_Clear = std::make_unique<StageAutoClear>(StageAutoClear::Steps::Whole);
                m_Elapsed = 0;
            }
            if (!m_LeftStage) {
                const StageAutoClear::Status s = m_Clear->Step();
                if (s == StageAutoClear::Status::Failed) return Fail(c, "clear-stage: " + m_Clear->error());
                if (s == StageAutoClear::Status::Running) return m_Status;
                // Remembered so that Step is not called again after it has reported Done.
                m_LeftStage = true;
                m_Elapsed = 0;
            }
            if (StageLeft()) {
                Next();
                continue;
            }
            if (m_Elapsed >= c.seconds) return Fail(c, "clear-stage: the player is on the exit but the stage goes on");
            return m_Status;
        case ScriptCommand::Kind::LootStage:
            if (!m_Clear) {
                if (!StageAutoClear::StageRunning()) {
                    if (m_Elapsed >= c.seconds)
                        return Fail(c, "loot-stage: no stage ran within " + std::to_string(static_cast<int>(c.seconds)) +
                                           " s");
                    return m_Status;
                }
                engine::DebugLog("script: " + LineText(c) + ": loot-stage");
                // The clock is not restarted as in clear-stage, because the time-out is not
                // consulted once the looting has begun.
                m_Clear = std::make_unique<StageAutoClear>(StageAutoClear::Steps::Loot);
            }
            switch (m_Clear->Step()) {
            case StageAutoClear::Status::Failed:
                return Fail(c, "loot-stage: " + m_Clear->error());
            case StageAutoClear::Status::Running:
                return m_Status;
            case StageAutoClear::Status::Done:
                break;
            }
            engine::DebugLog("script: " + LineText(c) + ": the stage is looted");
            Next();
            continue;
        case ScriptCommand::Kind::Quit:
            engine::DebugLog("script: " + LineText(c) + ": quit");
            // Unlike Finished, which means the commands ran out, this tells the caller that the
            // script asked for the end. Commands after quit are not played.
            m_Status = Status::Quit;
            return m_Status;
        }
        if (guard > 10000) break;
    }
    return m_Status;
}
