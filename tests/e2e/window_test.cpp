// The game in a real window under an X server of its own (Xvfb): the window shows the
// whole frame scaled to fit, the same picture as a headless run scaled to the window,
// at start-up and after a resize, and a click marks the point that was clicked.
//
// The test starts Xvfb itself (skipped when the binary is missing) and drives the window
// with xdotool (skipped when missing). The screen is read back with Xlib's XGetImage,
// loaded at run time so the test program does not link X.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/run_blockrun.h"
#include "engine/platform/display.h"
#include "engine/render/texture.h"

// Last: X's headers define macros (None, Bool, Status) that engine names would trip on.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace {

using engine::RGBA8;
using engine::RRect;

bool OnPath(const std::string& tool) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && access((dir + "/" + tool).c_str(), X_OK) == 0) return true;
    return false;
}

void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// Starts a helper process that dies with the test (so a failed test leaves no server or
// game behind). Standard output goes to /dev/null, standard error too unless keepFd >= 0
// (a descriptor the child keeps open, for Xvfb's -displayfd).
pid_t Spawn(const std::vector<std::string>& args, int keepFd = -1) {
    std::vector<std::string> store = args;
    std::vector<char*> argv;
    for (auto& a : store) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    pid_t pid = fork();
    if (pid != 0) return pid;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    if (keepFd < 0) dup2(null, STDERR_FILENO);
    execvp(argv[0], argv.data());
    _exit(127);
}

void Stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return;
        Sleep(0.05);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Output of a command run through the shell, with a time limit.
std::string Command(const std::string& cmd) {
    std::string out;
    FILE* f = popen(("timeout 20 " + cmd + " 2>/dev/null").c_str(), "r");
    if (!f) return out;
    char buf[256];
    while (size_t n = fread(buf, 1, sizeof buf, f)) out.append(buf, n);
    pclose(f);
    return out;
}

// Xvfb on a free display number (it writes the number it took to -displayfd).
class XServer {
public:
    XServer(int w, int h) {
        int fds[2];
        if (pipe(fds) != 0) return;
        char screen[64];
        std::snprintf(screen, sizeof screen, "%dx%dx24", w, h);
        m_pid = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp"}, fds[1]);
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (m_pid > 0 && poll(&p, 1, 10000) > 0) {
            char c = 0;
            if (read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(fds[0]);
        if (!number.empty()) m_display = ":" + number;
    }
    ~XServer() { Stop(m_pid); }
    const std::string& display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

// The few Xlib calls the test needs, looked up at run time.
struct Xlib {
    void* lib = nullptr;
    Display* (*open)(const char*) = nullptr;
    int (*close)(Display*) = nullptr;
    Window (*root)(Display*) = nullptr;
    XImage* (*getImage)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int) = nullptr;
    Display* dpy = nullptr;

    explicit Xlib(const std::string& name) {
        lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!lib) return;
        open = reinterpret_cast<decltype(open)>(dlsym(lib, "XOpenDisplay"));
        close = reinterpret_cast<decltype(close)>(dlsym(lib, "XCloseDisplay"));
        root = reinterpret_cast<decltype(root)>(dlsym(lib, "XDefaultRootWindow"));
        getImage = reinterpret_cast<decltype(getImage)>(dlsym(lib, "XGetImage"));
        auto onError = reinterpret_cast<XErrorHandler (*)(XErrorHandler)>(dlsym(lib, "XSetErrorHandler"));
        if (open && close && root && getImage && onError) {
            // A failed request (a window that moved off the screen) must not end the test program.
            onError([](Display*, XErrorEvent*) { return 0; });
            dpy = open(name.c_str());
        }
        if (dpy) {
            auto width = reinterpret_cast<int (*)(Display*, int)>(dlsym(lib, "XDisplayWidth"));
            auto height = reinterpret_cast<int (*)(Display*, int)>(dlsym(lib, "XDisplayHeight"));
            if (width && height) screenW = width(dpy, 0), screenH = height(dpy, 0);
        }
    }
    int screenW = 0, screenH = 0;
    ~Xlib() {
        if (dpy) close(dpy);
        if (lib) dlclose(lib);
    }

    // A rectangle of the screen, rows top first.
    std::vector<RGBA8> Grab(int x, int y, int w, int h) {
        if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > screenW || y + h > screenH) return {};
        std::vector<RGBA8> out(size_t(w) * h);
        XImage* img = getImage(dpy, root(dpy), x, y, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
        if (!img) return {};
        auto shift = [](unsigned long mask) {
            int s = 0;
            while (mask && !(mask & 1)) mask >>= 1, ++s;
            return s;
        };
        const int rs = shift(img->red_mask), gs = shift(img->green_mask), bs = shift(img->blue_mask);
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                unsigned long px = XGetPixel(img, i, j);
                out[size_t(j) * w + i] = {uint8_t((px & img->red_mask) >> rs), uint8_t((px & img->green_mask) >> gs),
                                          uint8_t((px & img->blue_mask) >> bs), 255};
            }
        XDestroyImage(img);
        return out;
    }
};

struct Geometry {
    int x = 0, y = 0, w = 0, h = 0;
};

Geometry WindowGeometry(const std::string& id) {
    Geometry g;
    std::stringstream s(Command("xdotool getwindowgeometry --shell " + id));
    for (std::string line; std::getline(s, line);) {
        auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string k = line.substr(0, eq);
        int v = std::atoi(line.c_str() + eq + 1);
        if (k == "X") g.x = v;
        if (k == "Y") g.y = v;
        if (k == "WIDTH") g.w = v;
        if (k == "HEIGHT") g.h = v;
    }
    return g;
}

struct Picture {
    int w = 0, h = 0;
    std::vector<RGBA8> px;  // rows top first
    RGBA8 at(int x, int y) const { return px[size_t(std::clamp(y, 0, h - 1)) * w + std::clamp(x, 0, w - 1)]; }
};

Picture LoadPng(const std::string& path) {
    Picture p;
    auto tex = engine::Texture::Load(path);
    p.w = tex->width();
    p.h = tex->height();
    p.px = tex->rowsTopDown();
    return p;
}

// The headless frame at (fx, fy) (frame pixels, origin top-left), bilinear.
RGBA8 Sample(const Picture& p, float fx, float fy) {
    float x = fx - 0.5f, y = fy - 0.5f;
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float ax = x - x0, ay = y - y0;
    RGBA8 a = p.at(x0, y0), b = p.at(x0 + 1, y0), c = p.at(x0, y0 + 1), d = p.at(x0 + 1, y0 + 1);
    auto mix = [&](uint8_t A, uint8_t B, uint8_t C, uint8_t D) {
        return uint8_t(std::lround((A * (1 - ax) + B * ax) * (1 - ay) + (C * (1 - ax) + D * ax) * ay));
    };
    return {mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b), 255};
}

struct Comparison {
    double meanDiff = 0;    // mean absolute channel difference over the compared pixels
    double badShare = 0;    // share of pixels unlike the frame around their point
    long compared = 0;
    long letterboxNotBlack = 0;
};

// Compares the window's content (ww x wh) with the headless frame scaled to fit it,
// leaving out the frame rectangle `skip` (frame pixels, origin top-left: the animation).
Comparison Compare(const std::vector<RGBA8>& shown, int ww, int wh, const Picture& frame, RRect skip) {
    Comparison c;
    RRect fit = engine::FitRect(float(frame.w), float(frame.h), float(ww), float(wh));
    double sum = 0;
    long bad = 0;
    for (int y = 0; y < wh; ++y)
        for (int x = 0; x < ww; ++x) {
            RGBA8 got = shown[size_t(y) * ww + x];
            float cx = x + 0.5f, cy = y + 0.5f;
            if (cx < fit.x - 1 || cx > fit.xMax() + 1 || cy < fit.y - 1 || cy > fit.yMax() + 1) {
                if (got.r > 8 || got.g > 8 || got.b > 8) ++c.letterboxNotBlack;
                continue;
            }
            if (cx < fit.x + 2 || cx > fit.xMax() - 2 || cy < fit.y + 2 || cy > fit.yMax() - 2) continue;
            float fx = (cx - fit.x) / fit.w * float(frame.w), fy = (cy - fit.y) / fit.h * float(frame.h);
            if (fx >= skip.x && fx <= skip.xMax() && fy >= skip.y && fy <= skip.yMax()) continue;
            RGBA8 want = Sample(frame, fx, fy);
            sum += (std::abs(got.r - want.r) + std::abs(got.g - want.g) + std::abs(got.b - want.b)) / 3.0;
            // Scalers differ by fractions of a pixel at sharp edges: the window's pixel must lie
            // within what the frame holds around that point (a pixel either way), give or take.
            int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
            const float step = float(frame.w) / fit.w;
            for (int j = -1; j <= 1; ++j)
                for (int i = -1; i <= 1; ++i) {
                    RGBA8 q = Sample(frame, fx + i * step, fy + j * step);
                    const int ch[3] = {q.r, q.g, q.b};
                    for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], ch[k]), hi[k] = std::max(hi[k], ch[k]);
                }
            const int g[3] = {got.r, got.g, got.b};
            bool off = false;
            for (int k = 0; k < 3; ++k) off = off || g[k] < lo[k] - 24 || g[k] > hi[k] + 24;
            if (off) ++bad;
            ++c.compared;
        }
    if (c.compared) {
        c.meanDiff = sum / double(c.compared);
        c.badShare = double(bad) / double(c.compared);
    }
    return c;
}

// Where two headless frames differ (the moving parts of the test card), padded.
RRect Moving(const Picture& a, const Picture& b) {
    int x0 = a.w, y0 = a.h, x1 = -1, y1 = -1;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) {
            RGBA8 p = a.at(x, y), q = b.at(x, y);
            if (p.r != q.r || p.g != q.g || p.b != q.b) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
        }
    if (x1 < 0) return {0, 0, 0, 0};
    return {float(x0 - 24), float(y0 - 24), float(x1 - x0 + 48), float(y1 - y0 + 48)};
}

struct ScreenSize {
    int w, h;
};

void PrintTo(const ScreenSize& s, std::ostream* os) { *os << s.w << "x" << s.h; }

class WindowUnderXvfb : public ::testing::TestWithParam<ScreenSize> {};

}  // namespace

TEST_P(WindowUnderXvfb, ShowsTheWholeFrameScaledAndClicksMarkWhereTheyLand) {
    if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    if (!OnPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    const ScreenSize screen = GetParam();
    XServer server(screen.w, screen.h);
    if (server.display().empty()) GTEST_SKIP() << "Xvfb did not start";
    Xlib x(server.display());
    if (!x.dpy) GTEST_SKIP() << "cannot reach the X server (libX11)";

    // The headless picture, twice, to find the parts that move with time.
    e2e::TempDir dir;
    auto headless = [&](int frames) {
        std::string png = dir / ("headless" + std::to_string(frames) + ".png");
        e2e::RunResult r = e2e::RunBlockrun({"--headless", "--scene", "TestCard", "--data-dir", dir / "data",
                                             "--frames", std::to_string(frames), "--screenshot", png});
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return LoadPng(png);
    };
    const Picture frame = headless(40);
    const RRect moving = Moving(frame, headless(100));
    ASSERT_GT(moving.w, 0) << "the test card should animate";
    ASSERT_LT(moving.h, frame.h * 0.5f) << "the animation should cover part of the card only";

    setenv("DISPLAY", server.display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    pid_t game = Spawn({BLOCKRUN_EXE, "--scene", "TestCard", "--data-dir", dir / "data"});
    ASSERT_GT(game, 0);
    struct Reap {
        pid_t pid;
        ~Reap() { Stop(pid); }
    } reap{game};
    std::string id = Command("xdotool search --sync --onlyvisible --name '^blockrun$'");
    id = id.substr(0, id.find('\n'));
    ASSERT_FALSE(id.empty()) << "the window never showed";

    auto grab = [&](Geometry& g) {
        g = WindowGeometry(id);
        return x.Grab(g.x, g.y, g.w, g.h);
    };
    // Waits until the window shows the card (its frame rectangle is not black).
    auto settle = [&](int wantW, int wantH) {
        Geometry g;
        std::vector<RGBA8> px;
        for (int i = 0; i < 100; ++i) {
            px = grab(g);
            if (g.w == wantW && g.h == wantH && !px.empty()) {
                RGBA8 mid = px[size_t(g.h / 4) * g.w + g.w / 2];
                if (mid.r + mid.g + mid.b > 30) break;
            }
            Sleep(0.1);
        }
        Sleep(0.3);  // a few more frames
        px = grab(g);
        return std::make_pair(g, px);
    };
    auto checkPicture = [&](const Geometry& g, const std::vector<RGBA8>& px) {
        ASSERT_EQ(px.size(), size_t(g.w) * g.h) << "cannot read the window";
        Comparison c = Compare(px, g.w, g.h, frame, moving);
        EXPECT_GT(c.compared, long(g.w) * g.h / 3);
        std::fprintf(stderr, "window %dx%d: mean difference %.2f, pixels unlike the frame %.4f\n", g.w, g.h,
                     c.meanDiff, c.badShare);
        EXPECT_LT(c.meanDiff, 8.0);
        EXPECT_LT(c.badShare, 0.005);
        EXPECT_EQ(c.letterboxNotBlack, 0);
    };
    // A click at window point (cx, cy) draws the card's red ring centred there.
    auto checkClick = [&](int cx, int cy) {
        Geometry g;
        std::vector<RGBA8> before = grab(g);
        ASSERT_FALSE(before.empty()) << "cannot read the window at " << g.x << "," << g.y << " " << g.w << "x" << g.h;
        Command("xdotool mousemove --window " + id + " " + std::to_string(cx) + " " + std::to_string(cy) +
                " click 1");
        // The marker shows from the next frame on, fully opaque for over a second: look for it
        // for a while (a loaded or instrumented build draws slowly).
        double sx = 0, sy = 0;
        long n = 0;
        for (int attempt = 0; attempt < 30 && n <= 20; ++attempt) {
            Sleep(0.1);
            std::vector<RGBA8> after = grab(g);
            ASSERT_EQ(before.size(), after.size());
            sx = sy = 0;
            n = 0;
            for (int y = 0; y < g.h; ++y)
                for (int xx = 0; xx < g.w; ++xx) {
                    RGBA8 a = before[size_t(y) * g.w + xx], b = after[size_t(y) * g.w + xx];
                    bool red = b.r > 170 && b.g < 90 && b.b < 90;
                    bool changed = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60;
                    if (red && changed) sx += xx, sy += y, ++n;
                }
        }
        ASSERT_GT(n, 20) << "no marker after the click at " << cx << "," << cy;
        EXPECT_NEAR(sx / n, cx, 4.0) << "marker of the click at " << cx << "," << cy;
        EXPECT_NEAR(sy / n, cy, 4.0) << "marker of the click at " << cx << "," << cy;
    };

    // The game's own window size on this screen.
    int ww = 0, wh = 0;
    engine::DefaultWindowSize(screen.w, screen.h, ww, wh);
    {
        SCOPED_TRACE("as opened");
        auto [g, px] = settle(ww, wh);
        ASSERT_EQ(g.w, ww);
        ASSERT_EQ(g.h, wh);
        checkPicture(g, px);
        checkClick(100, 100);
    }
    // Wider than the frame's shape: bars left and right.
    for (const ScreenSize& size : {ScreenSize{600, 700}, ScreenSize{400, 900}}) {
        SCOPED_TRACE("resized to " + std::to_string(size.w) + "x" + std::to_string(size.h));
        // Moved to the corner first so the larger size stays on the screen.
        Command("xdotool windowmove " + id + " 0 0");
        Command("xdotool windowsize " + id + " " + std::to_string(size.w) + " " + std::to_string(size.h));
        Sleep(2.2);  // the earlier click's marker fades out
        auto [g, px] = settle(size.w, size.h);
        ASSERT_EQ(g.w, size.w);
        ASSERT_EQ(g.h, size.h);
        checkPicture(g, px);
        checkClick(size.w / 2 - 100, size.h / 2 - 150);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowUnderXvfb, ::testing::Values(ScreenSize{720, 1280}, ScreenSize{1080, 1920}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });
