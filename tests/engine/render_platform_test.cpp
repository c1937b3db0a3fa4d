// Event pump, window fitting and host helpers; none needs a display.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <tuple>
#include <vector>

#include "engine/platform/display.h"
#include "engine/platform/event_pump.h"
#include "engine/platform/platform.h"

using namespace engine;

namespace {

// Collects what the pump's callbacks report, in the order they arrive. Touches and notices go to
// separate lists, so a test can check the order within each list but not between them.
struct Recorder {
    std::vector<std::tuple<int, float, float, int>> touches;
    std::vector<std::string> notices;
    // The lambdas capture this, so the recorder must stay alive and at the same address for as
    // long as the pump may call them.
    void Wire(EventPump& p) {
        p.onTouch = [this](int id, float x, float y, int phase) { touches.emplace_back(id, x, y, phase); };
        p.onQuit = [this] { notices.push_back("quit"); };
        p.onFocus = [this](bool f) { notices.push_back(f ? "focus" : "blur"); };
        p.onPause = [this](bool pz) { notices.push_back(pz ? "pause" : "resume"); };
    }
};

// SDL_Event is a union, so the coordinates must go into the member that matches the type. The
// button argument is dropped for motion events.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
    }
    return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1, so x and y here are not pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Window(Uint8 ev) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = ev;
    return e;
}

}  // namespace

TEST(WindowFit, LetterboxesAndDefaultsToPortrait) {
    // 450/800 is 0.5625 and 640/1136 about 0.5634, so width is the limit: the height becomes 450 *
    // 1136 / 640 = 798.75, leaving a band of about 0.6 above and below.
    RRect f = FitRect(640, 1136, 450, 800);
    EXPECT_NEAR(f.w / f.h, 640.0f / 1136.0f, 1e-4);
    EXPECT_NEAR(f.w, 450, 1e-3);  // narrower than 9:16: full width, bands above and below
    EXPECT_NEAR(f.y, (800 - f.h) / 2, 1e-3);
    EXPECT_NEAR(f.x, 0, 1e-3);
    // Here height is the limit: 500 * 640 / 1136 gives a width of about 282, so the bands move to
    // the sides.
    RRect wide = FitRect(640, 1136, 1000, 500);
    EXPECT_NEAR(wide.h, 500, 1e-3);
    EXPECT_NEAR(wide.y, 0, 1e-3);
    EXPECT_GT(wide.x, 0);

    int w, h;
    // 80% of 768 is 614.4, cut to 614, and 614 * 9 / 16 = 345.4 is cut to 345.
    DefaultWindowSize(1366, 768, w, h);  // 800 > 80% of 768: shrink, keep 9:16
    EXPECT_EQ(h, 614);
    EXPECT_EQ(w, 345);
    // 80% of 1440 is 1152, more than 800, so the default size stands.
    DefaultWindowSize(2560, 1440, w, h);
    EXPECT_EQ(w, 450);
    EXPECT_EQ(h, 800);
    DefaultWindowSize(0, 0, w, h);  // unknown screen
    EXPECT_EQ(w, 450);
}

TEST(EventPump, MouseIsFingerZeroWithPhasesInLogicalCoordinates) {
    EventPump pump;
    Recorder rec;
    rec.Wire(pump);
    // A 320x568 window showing a 640x1136 logical screen: double, y flipped.
    pump.windowToLogical = [](float x, float y) { return RVec2{x * 2, 1136 - y * 2}; };
    pump.Handle(Mouse(SDL_MOUSEMOTION, 5, 5));  // no button: ignored
    pump.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
    pump.Handle(Mouse(SDL_MOUSEMOTION, 11, 21));
    pump.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 12, 22, SDL_BUTTON_RIGHT));  // other buttons ignored
    pump.Handle(Mouse(SDL_MOUSEBUTTONUP, 12, 22));
    // The left button is already up, so this motion adds no touch and the count stays at three.
    pump.Handle(Mouse(SDL_MOUSEMOTION, 13, 23));
    ASSERT_EQ(rec.touches.size(), 3u);
    // (10, 20) maps to x = 10 * 2 = 20 and y = 1136 - 20 * 2 = 1096.
    EXPECT_EQ(rec.touches[0], std::make_tuple(0, 20.0f, 1096.0f, int(kTouchBegan)));
    EXPECT_EQ(rec.touches[1], std::make_tuple(0, 22.0f, 1094.0f, int(kTouchMoved)));
    EXPECT_EQ(rec.touches[2], std::make_tuple(0, 24.0f, 1092.0f, int(kTouchEnded)));
    // Mouse events that SDL makes up from touches are not counted twice.
    SDL_Event synth = Mouse(SDL_MOUSEBUTTONDOWN, 1, 1);
    synth.button.which = SDL_TOUCH_MOUSEID;
    pump.Handle(synth);
    EXPECT_EQ(rec.touches.size(), 3u);
}

TEST(EventPump, FingersGetSmallIdsAndFocusLossCancelsHeldTouches) {
    EventPump pump;
    Recorder rec;
    rec.Wire(pump);
    // Finger fractions are scaled by this size: (0.5, 0.25) becomes (50, 50). With windowToLogical
    // left unset, the window position is reported as it is.
    pump.windowSize = [] { return RVec2{100, 200}; };
    pump.Handle(Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f));
    pump.Handle(Finger(SDL_FINGERDOWN, 42, 0.1f, 0.1f));
    pump.Handle(Finger(SDL_FINGERMOTION, 9001, 0.6f, 0.25f));
    pump.Handle(Finger(SDL_FINGERUP, 9001, 0.6f, 0.25f));
    // Id 2 still belongs to finger 42, while the release of 9001 freed id 1. Ids from touch start
    // at 1, as 0 is the mouse.
    pump.Handle(Finger(SDL_FINGERDOWN, 7, 0.2f, 0.2f));  // reuses the freed id
    ASSERT_EQ(rec.touches.size(), 5u);
    EXPECT_EQ(rec.touches[0], std::make_tuple(1, 50.0f, 50.0f, int(kTouchBegan)));
    EXPECT_EQ(std::get<0>(rec.touches[1]), 2);
    EXPECT_EQ(std::get<0>(rec.touches[2]), 1);
    EXPECT_NEAR(std::get<1>(rec.touches[2]), 60.0f, 1e-3);
    EXPECT_EQ(std::get<3>(rec.touches[2]), int(kTouchMoved));
    EXPECT_EQ(std::get<3>(rec.touches[3]), int(kTouchEnded));
    EXPECT_EQ(std::get<0>(rec.touches[4]), 1);
    // Fingers 42 and 7 are still down; 9001 has been lifted.
    EXPECT_EQ(pump.activeTouches(), 2);

    pump.Handle(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_EQ(pump.activeTouches(), 0);
    int cancels = 0;
    // None of the five earlier touches was a cancel, so both counted here come from the focus
    // loss, one for each held finger.
    for (auto& t : rec.touches) cancels += std::get<3>(t) == kTouchCanceled;
    EXPECT_EQ(cancels, 2);
    pump.Handle(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    pump.Handle(Window(SDL_WINDOWEVENT_MINIMIZED));
    // A repeated minimise must not give a second pause.
    pump.Handle(Window(SDL_WINDOWEVENT_MINIMIZED));
    pump.Handle(Window(SDL_WINDOWEVENT_RESTORED));
    pump.Handle(Window(SDL_WINDOWEVENT_RESTORED));  // not minimised any more: no notice
    // The app lifecycle events lead to the same pause and resume notices as minimising and
    // restoring.
    SDL_Event bg{};
    bg.type = SDL_APP_WILLENTERBACKGROUND;
    pump.Handle(bg);
    bg.type = SDL_APP_DIDENTERFOREGROUND;
    pump.Handle(bg);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    pump.Handle(quit);
    // Comparing the whole list also proves that the repeated window events added nothing.
    EXPECT_EQ(rec.notices,
              (std::vector<std::string>{"blur", "focus", "pause", "resume", "pause", "resume", "quit"}));
    EXPECT_TRUE(pump.quitRequested());
}

TEST(Platform, LanguageTags) {
    // For Chinese, a script in the language string beats the region: zh-Hans-HK stays zh-Hans
    // although HK alone gives zh-Hant. Encoding and modifier suffixes are dropped, and C, POSIX
    // and empty fall back to en.
    struct Case {
        const char *lang, *country, *tag;
    } cases[] = {
        {"en", "US", "en"},       {"ja", "JP", "ja"},         {"zh", "CN", "zh-Hans"},
        {"zh", "TW", "zh-Hant"},  {"zh", "HK", "zh-Hant"},    {"zh", "", "zh-Hans"},
        {"zh_TW.UTF-8", "", "zh-Hant"}, {"zh-Hant-SG", "", "zh-Hant"}, {"zh-Hans-HK", "", "zh-Hans"},
        {"ja_JP.UTF-8", "", "ja"}, {"C", "", "en"},            {"POSIX", "", "en"},
        {"", "", "en"},            {"KO", "kr", "ko"},         {"de_DE@euro", "", "de"},
    };
    for (auto& c : cases) EXPECT_EQ(LanguageTag(c.lang, c.country), c.tag) << c.lang << " " << c.country;
    // The result depends on the machine running the test, so only its presence can be checked.
    EXPECT_FALSE(DeviceLanguage().empty());
}

TEST(Platform, OnlyWebAddressesOpen) {
    struct Case {
        const char* url;
        bool ok;
    } cases[] = {
        {"https://example.com/privacy", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/x?y=1#z", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:a@b.c", false},
        {"https://", false},
        {"https:///path", false},
        {"https://exa mple.com", false},
        {"https://example.com/\n--flag", false},
        {"-https://example.com", false},
        {"", false},
    };
    for (auto& c : cases) EXPECT_EQ(IsOpenableURL(c.url), c.ok) << c.url;

    std::vector<std::string> opened;
    // The handler outlives this statement and holds a reference to the local list, so it must be
    // cleared before the test returns.
    SetOpenURLHandler([&](const std::string& u) {
        opened.push_back(u);
        return true;
    });
    EXPECT_TRUE(OpenURL("https://example.com/terms"));
    // The address check comes before the handler, which would have returned true and recorded the
    // ftp address.
    EXPECT_FALSE(OpenURL("ftp://example.com"));
    SetOpenURLHandler(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/terms"});
}

TEST(Platform, DataDirectoryOverrideXdgAndHome) {
    namespace fs = std::filesystem;
    fs::path base = fs::temp_directory_path() / "blockrun_datadir_test";
    // Leftovers from an earlier run could make the directory check below pass by themselves.
    fs::remove_all(base);
    // An override is used exactly as given, with no blockrun folder added, and is created if
    // absent.
    EXPECT_EQ(DataDirectory((base / "override").string()), (base / "override").string());
    EXPECT_TRUE(fs::is_directory(base / "override"));

    // The values are copied into strings because later setenv calls may invalidate the pointers
    // getenv returned.
    std::string oldXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("XDG_DATA_HOME", (base / "xdg").c_str(), 1);
    EXPECT_EQ(DataDirectory(), (base / "xdg" / "blockrun").string());
    setenv("XDG_DATA_HOME", "relative/path", 1);  // not absolute: ignored
    setenv("HOME", (base / "home").c_str(), 1);
    EXPECT_EQ(DataDirectory(), (base / "home" / ".local" / "share" / "blockrun").string());
    // The environment is shared by the whole process, so it is put back for later tests. The
    // checks above are EXPECTs, so a failed one still reaches this point.
    if (oldXdg.empty()) unsetenv("XDG_DATA_HOME"); else setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
    setenv("HOME", oldHome.c_str(), 1);
    fs::remove_all(base);
}
