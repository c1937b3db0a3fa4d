// blockrun: opens the portrait game window, or runs headless for tests and CI.
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/game_runner.h"

namespace {

// Exit status of a command line that cannot be used.
constexpr int kUsageError = 2;

}  // namespace

// Fills RunnerOptions from the command line and hands them to GameRunner. The option checks run
// during parsing and return an empty string for a good value or the message to print, so malformed
// text never reaches the runner.
int main(int argc, char** argv) {
    RunnerOptions options;
    std::vector<std::string> taps;
    std::vector<std::string> holds;
    std::vector<std::string> backgrounds;

    CLI::App app{"blockrun: a side-view action game played in portrait by touch (the mouse is the finger)."};
    app.add_flag("--headless", options.headless,
                 "offscreen rendering, silent audio, a virtual clock stepping 1/60 s per frame");
    app.add_option("--data-dir", options.dataDir, "where the save file and stored settings live")
        ->type_name("DIR")
        ->check([](const std::string& s) { return s.empty() ? std::string("needs a folder") : std::string(); });
    // -1, the default for no limit, cannot be typed: it is had only by leaving the option out. 0
    // is accepted and runs no frame at all.
    app.add_option("--frames", options.frames, "run N frames, then quit cleanly")
        ->type_name("N")
        ->check([](const std::string& s) {
            int n = 0;
            auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
            if (s.empty() || ec != std::errc() || end != s.data() + s.size() || n < 0)
                return "'" + s + "' is not a whole number of 0 or more";
            return std::string();
        });
    // The value goes into a vector, which would by default take several arguments after one flag.
    // allow_extra_args(false) limits each --tap to one value, so further taps repeat the flag;
    // --hold and --background do the same.
    app.add_option("--tap", taps,
                   "a touch at logical point (X, Y), measured from the top-left, down on frame F (from 1) "
                   "and up on the next (repeatable)")
        ->type_name("X,Y@F")
        ->allow_extra_args(false)
        ->check([](const std::string& s) {
            std::string error;
            return ParseTap(s, &error) ? std::string() : error;
        });
    app.add_option("--hold", holds,
                   "a touch held at logical point (X, Y): down on frame F, held still and up on frame F+N "
                   "(repeatable; holds and taps share the one finger, so keep them apart)")
        ->type_name("X,Y@F+N")
        ->allow_extra_args(false)
        ->check([](const std::string& s) {
            std::string error;
            return ParseHold(s, &error) ? std::string() : error;
        });
    app.add_option("--background", backgrounds,
                   "the application sent to the background on frame F and brought back on frame F+N (repeatable)")
        ->type_name("F+N")
        ->allow_extra_args(false)
        ->check([](const std::string& s) {
            std::string error;
            return ParseBackground(s, &error) ? std::string() : error;
        });
    app.add_option("--clock", options.clock,
                   "the wall clock starts at this local time (in --tz) and runs with the game's own time "
                   "(the virtual clock when headless)")
        ->type_name("YYYY-MM-DDTHH:MM:SS")
        ->check([](const std::string& s) {
            // The zone is not applied yet: only the form is checked here.
            std::string error;
            // The parsed seconds are dropped on purpose: 09:00 in Asia/Tokyo is nine hours earlier
            // than 09:00 in UTC, so ApplyClock parses the text again once the zone is set.
            return ParseLocalClock(s, &error) ? std::string() : error;
        });
    app.add_option("--tz", options.timeZone, "the time zone of the game's local days (e.g. Asia/Tokyo, UTC)")
        ->type_name("ZONE")
        ->check([](const std::string& s) {
            // An empty name fails too. ApplyClock repeats this check for callers that fill
            // RunnerOptions without this command line.
            return IsKnownTimeZone(s) ? std::string() : "'" + s + "' is not a time zone of this machine";
        });
    // Only an empty name is refused here, because an empty firstScene stands for the default. The
    // name itself is put to the test when the runner loads the scene.
    app.add_option("--scene", options.firstScene, "the first scene: Title (the default), Home, Play or TestCard")
        ->type_name("NAME")
        ->check([](const std::string& s) { return s.empty() ? std::string("needs a scene name") : std::string(); });
    // Whether the file can be read is found out by the runner's LoadScript, which also ends with
    // status 2.
    app.add_option("--script", options.script,
                   "tests and CI only: play an automation script of commands, one a line (docs/executable.md)")
        ->type_name("FILE")
        ->check([](const std::string& s) { return s.empty() ? std::string("needs a file name") : std::string(); });
    app.add_option("--screenshot", options.screenshot, "write the last frame as PNG before quitting")
        ->type_name("FILE")
        ->check([](const std::string& s) { return s.empty() ? std::string("needs a file name") : std::string(); });

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help also arrives as a ParseError, with status 0. The library's various error codes are
        // folded into the single kUsageError.
        const int status = app.exit(e);  // prints the help or the error
        return status == 0 ? 0 : kUsageError;
    }
    // The results are dereferenced without a test, which holds because each string passed the same
    // parser as its option's check. An option added here without such a check would break that.
    for (const std::string& t : taps) options.taps.push_back(*ParseTap(t));
    for (const std::string& h : holds) options.holds.push_back(*ParseHold(h));
    for (const std::string& b : backgrounds) options.backgrounds.push_back(*ParseBackground(b));

    GameRunner runner(std::move(options));
    // Run reports errors itself and returns the process's exit status.
    return runner.Run();
}
