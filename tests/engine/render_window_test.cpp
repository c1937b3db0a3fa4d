// What the window shows: the whole frame scaled to fit the window, letterboxed, at
// start-up and after a resize, with window points mapping onto the logical point
// whose colour they show. Runs on SDL's dummy video driver (no display server).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/display.h"
#include "engine/platform/event_pump.h"
#include "engine/platform/screen.h"
#include "render_dummy_window.h"

using namespace engine;
using rendertest::DummyWindow;

namespace {

// A frame of blocks in eight colours, with a band along the right edge and one
// along the bottom: a window that crops the frame loses those first.
void DrawBlocks(Display& d) {
    Renderer& r = d.renderer();
    const float w = float(d.width()), h = float(d.height());
    r.BeginFrame(RColor(0.2f, 0.2f, 0.2f));
    r.SetCamera(Camera::PixelCamera(w, h));
    const RColor colours[] = {RColor(1, 0, 0),       RColor(0, 1, 0),    RColor(0, 0, 1),    RColor(1, 1, 0),
                              RColor(1, 0, 1),       RColor(0, 1, 1),    RColor(1, 1, 1),    RColor(1, 0.5f, 0)};
    int k = 0;
    for (float y = 0; y < h; y += 160)
        for (float x = 0; x < w; x += 160) {
            DrawParams p;
            p.color = colours[k++ % 8];
            r.DrawRect({x, y, 160, 160}, p);
        }
    DrawParams band;
    band.color = RColor(0.5f, 0, 1);
    r.DrawRect({w - 40, 0, 40, h}, band);  // right edge
    band.color = RColor(0, 0.5f, 0.25f);
    r.DrawRect({0, 0, w, 40}, band);  // bottom edge
    r.EndFrame();
}

bool Near(RGBA8 a, RGBA8 b, int tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

// Samples the window on a grid. Inside the frame's rectangle each point must show the
// colour of the logical point it maps to (where that point's surroundings are one colour);
// outside it the window is black. Returns the number of frame points checked.
int CheckWindowShowsFrame(WindowDisplay& d) {
    int ww = 0, wh = 0;
    std::vector<RGBA8> shown = d.ReadWindow(&ww, &wh);
    EXPECT_EQ(ww, d.screenWidth());
    EXPECT_EQ(wh, d.screenHeight());
    RRect fit = d.FrameRectInWindow();
    int checked = 0, failures = 0;
    for (int wy = 2; wy < wh; wy += 7)
        for (int wx = 2; wx < ww; wx += 7) {
            RGBA8 got = shown[size_t(wy) * ww + wx];
            float cx = wx + 0.5f, cy = wy + 0.5f;
            bool inside = cx > fit.x + 1 && cx < fit.xMax() - 1 && cy > fit.y + 1 && cy < fit.yMax() - 1;
            bool outside = cx < fit.x - 1 || cx > fit.xMax() + 1 || cy < fit.y - 1 || cy > fit.yMax() + 1;
            if (outside) {
                if (!Near(got, RGBA8{0, 0, 0, 255}, 0) && failures++ < 5)
                    ADD_FAILURE() << "letterbox at " << wx << "," << wy << " is not black";
                continue;
            }
            if (!inside) continue;
            RVec2 l = d.WindowToLogical(cx, cy);
            int lx = int(l.x), ly = int(l.y);
            RGBA8 want = d.ReadPixel(lx, ly);
            bool uniform = true;
            for (int dy = -4; dy <= 4 && uniform; dy += 2)
                for (int dx = -4; dx <= 4 && uniform; dx += 2) uniform = Near(d.ReadPixel(lx + dx, ly + dy), want, 0);
            if (!uniform) continue;
            ++checked;
            if (!Near(got, want, 3) && failures++ < 5)
                ADD_FAILURE() << "window " << wx << "," << wy << " shows " << int(got.r) << "," << int(got.g) << ","
                              << int(got.b) << " but maps to logical " << lx << "," << ly << " of " << int(want.r)
                              << "," << int(want.g) << "," << int(want.b);
        }
    EXPECT_EQ(failures, 0);
    return checked;
}

struct WindowPicture : ::testing::Test {
    void SetUp() override { Screen::Reset(); }
    void TearDown() override { Screen::Reset(); }
};

}  // namespace

TEST_F(WindowPicture, WholeFrameScaledToFitAtStartAndAfterResizes) {
    std::unique_ptr<WindowDisplay> w = DummyWindow(450, 800);
    if (!w) GTEST_SKIP() << "no dummy video driver";
    Screen::SetDisplay(w.get());
    // (window w, h) in turn: the default portrait window, wider than the frame's shape
    // (bars left and right), taller (bars above and below), and larger than the frame.
    const int sizes[][2] = {{450, 800}, {600, 700}, {360, 900}, {900, 1700}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s[0]) + "x" + std::to_string(s[1]));
        SDL_SetWindowSize(w->window(), s[0], s[1]);
        DrawBlocks(*w);
        w->Present();
        ASSERT_EQ(std::make_pair(w->screenWidth(), w->screenHeight()), std::make_pair(s[0], s[1]));
        EXPECT_GT(CheckWindowShowsFrame(*w), 1000);
        // The frame's corners land on the fitted rectangle's corners.
        RRect fit = w->FrameRectInWindow();
        RVec2 tl = w->WindowToLogical(fit.x, fit.y), br = w->WindowToLogical(fit.xMax(), fit.yMax());
        EXPECT_NEAR(tl.x, 0, 0.01f);
        EXPECT_NEAR(tl.y, float(w->height()), 0.01f);
        EXPECT_NEAR(br.x, float(w->width()), 0.01f);
        EXPECT_NEAR(br.y, 0, 0.01f);
    }
    Screen::SetDisplay(nullptr);
}

TEST_F(WindowPicture, NewLogicalHeightIsShownWholeAndTexturesDrawAfterIt) {
    std::unique_ptr<WindowDisplay> w = DummyWindow(450, 800);
    if (!w) GTEST_SKIP() << "no dummy video driver";
    // A texture drawn before the frame is remade keeps drawing afterwards.
    Texture tex(2, 2);
    tex.Fill(RColor(0, 0, 1));
    tex.Upload();
    auto drawTexture = [&]() {
        Renderer& r = w->renderer();
        r.BeginFrame(RColor::Black());
        r.SetCamera(Camera::PixelCamera(float(w->width()), float(w->height())));
        r.DrawTexture(&tex, {100, 100, 50, 50}, {0, 0, 1, 1}, DrawParams{});
        r.EndFrame();
        return w->ReadPixel(125, 125);
    };
    EXPECT_TRUE(Near(drawTexture(), RGBA8{0, 0, 255, 255}, 0));
    ASSERT_TRUE(w->ApplyResolution(640, 1400, false));
    EXPECT_EQ(w->height(), 1400);
    EXPECT_EQ(w->renderer().height(), 1400);
    EXPECT_TRUE(Near(drawTexture(), RGBA8{0, 0, 255, 255}, 0));
    DrawBlocks(*w);
    w->Present();
    EXPECT_EQ(w->ReadFrame().size(), size_t(640 * 1400));
    EXPECT_GT(CheckWindowShowsFrame(*w), 1000);
}

TEST_F(WindowPicture, MouseTouchLandsOnWhatTheWindowShowsThere) {
    std::unique_ptr<WindowDisplay> w = DummyWindow(450, 800);
    if (!w) GTEST_SKIP() << "no dummy video driver";
    SDL_SetWindowSize(w->window(), 500, 700);
    DrawBlocks(*w);
    w->Present();
    EventPump pump;
    w->Attach(pump);
    RVec2 got{-1, -1};
    pump.onTouch = [&](int, float x, float y, int) { got = {x, y}; };
    int ww = 0, wh = 0;
    std::vector<RGBA8> shown = w->ReadWindow(&ww, &wh);
    // Points on the bands at the right and bottom edges and one block in the middle.
    const int points[][2] = {{100, 100}, {435, 300}, {250, 690}, {300, 420}};
    for (const auto& pt : points) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = pt[0];
        e.button.y = pt[1];
        e.button.windowID = SDL_GetWindowID(w->window());
        pump.Handle(e);
        RVec2 down = got;
        e.type = SDL_MOUSEBUTTONUP;
        pump.Handle(e);
        EXPECT_EQ(got.x, down.x);
        EXPECT_EQ(got.y, down.y);
        RGBA8 at = w->ReadPixel(int(got.x), int(got.y));
        EXPECT_TRUE(Near(shown[size_t(pt[1]) * ww + pt[0]], at, 3))
            << "click at " << pt[0] << "," << pt[1] << " lands on logical " << got.x << "," << got.y;
    }
}
