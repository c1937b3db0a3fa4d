// Resolution requests and window resizes: what the screen reports and what
// size the frame is drawn at.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>

#include "engine/platform/display.h"
#include "engine/platform/screen.h"
#include "render_dummy_window.h"

using namespace engine;
using rendertest::DummyWindow;

namespace {

struct ScreenReset : ::testing::Test {
    void SetUp() override { Screen::Reset(); }
    void TearDown() override { Screen::Reset(); }
};

// A display that records the requests it is handed.
struct RecordingDisplay : Display {
    int calls = 0, lastW = 0, lastH = 0;
    bool lastFull = false;
    bool isHeadless() const override { return true; }
    void Present() override {}
    bool ApplyResolution(int w, int h, bool fullScreen) override {
        ++calls;
        lastW = w;
        lastH = h;
        lastFull = fullScreen;
        return true;
    }
};

}  // namespace

TEST(Resolution, LogicalHeightKeepsTheRequestsShape) {
    // (logical width, requested w, requested h) -> logical height
    const std::tuple<int, int, int, int> cases[] = {
        {640, 640, 1136, 1136}, {640, 1080, 1920, 1138}, {640, 1242, 2688, 1385}, {640, 320, 480, 960},
        {640, 640, 1, 1},       {640, 4000, 1, 1},       {640, 0, 1136, 0},       {640, 640, -5, 0},
    };
    for (const auto& [lw, w, h, want] : cases) EXPECT_EQ(LogicalHeightFor(lw, w, h), want) << w << "x" << h;
}

TEST_F(ScreenReset, RequestReachesTheDisplayThenTheHandlerDecidesTheReportedSize) {
    RecordingDisplay d;
    Screen::SetDisplay(&d);
    Screen::SetResolution(640, 1200, true);
    EXPECT_EQ(d.calls, 1);
    EXPECT_EQ(std::make_tuple(d.lastW, d.lastH, d.lastFull), std::make_tuple(640, 1200, true));
    // Without a handler the request stands as the screen's size.
    EXPECT_EQ(std::make_tuple(Screen::width(), Screen::height(), Screen::fullScreen()),
              std::make_tuple(640, 1200, true));
    // A handler that keeps the old size wins over the request.
    int handled = 0;
    Screen::SetResolutionHandler([&](int, int, bool) { ++handled; });
    Screen::SetResolution(640, 1000, false);
    EXPECT_EQ(d.calls, 2);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(Screen::height(), 1200);
    // Empty requests reach nobody.
    Screen::SetResolution(0, 1000, false);
    Screen::SetResolution(640, -1, false);
    EXPECT_EQ(d.calls, 2);
    EXPECT_EQ(handled, 1);
}

TEST_F(ScreenReset, OffscreenSurfaceKeepsItsSize) {
    OffscreenDisplay d(64, 100);
    Screen::SetDisplay(&d);
    Screen::SetResolution(640, 1400, true);
    EXPECT_EQ(d.width(), 64);
    EXPECT_EQ(d.height(), 100);
    EXPECT_EQ(d.renderer().height(), 100);
    d.renderer().BeginFrame(RColor(1, 0, 0));
    d.renderer().EndFrame();
    EXPECT_EQ(d.ReadFrame().size(), size_t(64 * 100));
}

TEST_F(ScreenReset, WindowTakesTheNewLogicalHeightAndResizesReachTheScreen) {
    std::unique_ptr<WindowDisplay> w = DummyWindow(450, 800);
    if (!w) GTEST_SKIP() << "no dummy video driver";
    Screen::SetDisplay(w.get());
    Screen::SetSize(w->screenWidth(), w->screenHeight());
    EXPECT_EQ(w->width(), 640);
    EXPECT_EQ(w->height(), 1137);  // 800 / 450 * 640, truncated

    Screen::SetResolution(640, 1000, true);
    EXPECT_EQ(w->width(), 640);
    EXPECT_EQ(w->height(), 1000);
    EXPECT_EQ(w->renderer().height(), 1000);
    EXPECT_EQ(std::make_tuple(w->screenWidth(), w->screenHeight()), std::make_tuple(450, 800));  // window kept
    EXPECT_EQ(std::make_tuple(Screen::width(), Screen::height()), std::make_tuple(640, 1000));
    // The frame is drawn at the new size; touches map onto it through the letterbox.
    Renderer& r = w->renderer();
    r.BeginFrame(RColor(0, 0, 1));
    r.EndFrame();
    w->Present();
    RVec2 top = w->WindowToLogical(225, 0);
    RRect fit = FitRect(640, 1000, 450, 800);
    EXPECT_NEAR(top.x, 320, 1);
    EXPECT_NEAR(top.y, 1000 + fit.y / fit.h * 1000, 1);
    // The same shape again changes nothing.
    EXPECT_FALSE(w->ApplyResolution(640, 1000, true));

    SDL_SetWindowSize(w->window(), 500, 700);
    w->Present();
    EXPECT_EQ(std::make_tuple(w->screenWidth(), w->screenHeight()), std::make_tuple(500, 700));
    EXPECT_EQ(std::make_tuple(Screen::width(), Screen::height()), std::make_tuple(500, 700));
    EXPECT_EQ(w->height(), 1000);  // the picture stays, letterboxed into the new window
    Screen::SetDisplay(nullptr);
}
