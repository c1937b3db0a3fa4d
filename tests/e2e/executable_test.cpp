// End-to-end runs of the real executable: headless frames, screenshots,
// scheduled taps, the data directory, stored settings and start-up errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "e2e/run_blockrun.h"
#include "engine/render/texture.h"

namespace fs = std::filesystem;
using e2e::RunBlockrun;
using e2e::RunResult;
using e2e::TempDir;

namespace {

// A screenshot as rows top first, so (x, y) reads like a --tap point.
struct Picture {
    int width = 0, height = 0;
    std::vector<engine::RGBA8> rows;
    engine::RGBA8 at(int x, int y) const { return rows[static_cast<std::size_t>(y) * width + x]; }
};

Picture LoadPicture(const std::string& path) {
    auto tex = engine::Texture::Load(path);
    return {tex->width(), tex->height(), tex->rowsTopDown()};
}

std::vector<std::string> Headless(const TempDir& dir, std::vector<std::string> more) {
    std::vector<std::string> args{"--headless", "--data-dir", dir / "data"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Pixels that differ inside the square of half-size `r` around (cx, cy).
int DifferingPixels(const Picture& a, const Picture& b, int cx, int cy, int r) {
    int n = 0;
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x)
            if (x >= 0 && y >= 0 && x < a.width && y < a.height && !(a.at(x, y) == b.at(x, y))) ++n;
    return n;
}

}  // namespace

TEST(Executable, HeadlessRunWritesAFullScreenPicture) {
    TempDir dir;
    const std::string png = dir / "out.png";
    RunResult r = RunBlockrun(Headless(dir, {"--scene", "TestCard", "--frames", "60", "--screenshot", png}));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(fs::exists(png)) << r.output;
    Picture p = LoadPicture(png);
    EXPECT_EQ(p.width, 640);
    EXPECT_EQ(p.height, 1136);
    // The test card has drawn: many colours, and the whole frame covered (the
    // software blitter may leave an opaque pixel a rounding step short of 255).
    std::set<unsigned> colours;
    int transparent = 0;
    for (const auto& px : p.rows) {
        colours.insert(px.r | px.g << 8 | px.b << 16);
        if (px.a < 250) ++transparent;
    }
    EXPECT_GT(colours.size(), 100u);
    EXPECT_EQ(transparent, 0);
}

TEST(Executable, ZeroAndOneFrameRunsQuitCleanly) {
    for (const char* frames : {"0", "1"}) {
        SCOPED_TRACE(frames);
        TempDir dir;
        const std::string png = dir / "out.png";
        RunResult r = RunBlockrun(Headless(dir, {"--frames", frames, "--screenshot", png}));
        EXPECT_EQ(r.exitCode, 0) << r.output;
        ASSERT_TRUE(fs::exists(png)) << r.output;
        Picture p = LoadPicture(png);
        EXPECT_EQ(p.width, 640);
        EXPECT_EQ(p.height, 1136);
    }
}

TEST(Executable, SameRunsGiveTheSamePictureAndATapMarksWhereItLanded) {
    // Headless runs are deterministic, so two runs differ only where the tap
    // (given from the top-left, on frame 10) drew its marker.
    TempDir dir;
    const std::string plain = dir / "plain.png", tapped = dir / "tapped.png";
    RunResult a = RunBlockrun(Headless(dir, {"--scene", "TestCard", "--frames", "60", "--screenshot", plain}));
    RunResult b = RunBlockrun(
        Headless(dir, {"--scene", "TestCard", "--frames", "60", "--tap", "500,1020@10", "--screenshot", tapped}));
    ASSERT_EQ(a.exitCode, 0) << a.output;
    ASSERT_EQ(b.exitCode, 0) << b.output;
    Picture pa = LoadPicture(plain), pb = LoadPicture(tapped);
    ASSERT_EQ(pa.rows.size(), pb.rows.size());
    EXPECT_GT(DifferingPixels(pa, pb, 500, 1020, 40), 1000);
    EXPECT_FALSE(pa.at(500, 1020) == pb.at(500, 1020));
    // Nothing changes far from the tap: not at the mirrored point (a flipped y
    // would land there), nor anywhere in the upper half.
    EXPECT_EQ(DifferingPixels(pa, pb, 500, 1136 - 1020, 40), 0);
    int elsewhere = 0;
    for (int y = 0; y < 568; ++y)
        for (int x = 0; x < 640; ++x)
            if (!(pa.at(x, y) == pb.at(x, y))) ++elsewhere;
    EXPECT_EQ(elsewhere, 0);
}

TEST(Executable, BadCommandLinesAreRefusedWithAMessage) {
    TempDir dir;
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string mention;
    };
    const std::vector<Case> cases = {
        {{"--tap", "10,20"}, 2, "--tap"},
        {{"--tap", "10,20@"}, 2, "--tap"},
        {{"--tap", "a,20@3"}, 2, "--tap"},
        {{"--tap", "10;20@3"}, 2, "--tap"},
        {{"--tap", "10,20@0"}, 2, "--tap"},
        {{"--tap", "10,20@3x"}, 2, "--tap"},
        {{"--tap", "-5,20@3"}, 2, "--tap"},
        {{"--tap", "10,20,30@3"}, 2, "--tap"},
        {{"--tap", "nan,20@3"}, 2, "--tap"},
        {{"--tap", "10,20@3", "--tap", "1,2@@3"}, 2, "--tap"},
        {{"--tap", "640,20@3"}, 2, "outside"},  // x runs 0..639
        {{"--tap", "10,1136@3"}, 2, "outside"},
        {{"--frames", "-1"}, 2, "--frames"},
        {{"--frames", "many"}, 2, "--frames"},
        {{"--no-such-flag"}, 2, "no-such-flag"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& a : c.args) shown += a + " ";
        SCOPED_TRACE(shown);
        std::vector<std::string> args = Headless(dir, {"--frames", "1"});
        // A later --frames would repeat the flag; the bad ones replace it.
        if (c.args[0] == "--frames") args.resize(args.size() - 2);
        args.insert(args.end(), c.args.begin(), c.args.end());
        RunResult r = RunBlockrun(args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
        EXPECT_NE(r.output.find(c.mention), std::string::npos) << r.output;
    }
}

TEST(Executable, HelpListsTheFlags) {
    RunResult r = RunBlockrun({"--help"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    for (const char* flag : {"--headless", "--data-dir", "--frames", "--tap", "--screenshot", "--scene"})
        EXPECT_NE(r.output.find(flag), std::string::npos) << flag;
}

TEST(Executable, DataDirectoryIsCreatedAndHoldsTheStoredSettings) {
    TempDir dir;
    const std::string data = dir / "nested/deeper/data";
    RunResult r = RunBlockrun({"--headless", "--data-dir", data, "--frames", "0"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(fs::is_directory(data));
    EXPECT_EQ(fs::status(data).permissions() & fs::perms::all, fs::perms::owner_all);

    // The stored settings live in settings.json there: a damaged file is set
    // aside when the run opens it.
    { std::ofstream(data + "/settings.json") << "not a settings file"; }
    r = RunBlockrun({"--headless", "--data-dir", data, "--frames", "0"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    bool setAside = false;
    for (const auto& entry : fs::directory_iterator(data))
        setAside = setAside || entry.path().filename().string().rfind("settings.json.corrupt-", 0) == 0;
    EXPECT_TRUE(setAside) << r.output;
}

TEST(Executable, WithoutDataDirTheXdgDataHomeIsUsed) {
    TempDir dir;
    RunResult r = RunBlockrun({"--headless", "--frames", "0"},
                              {{"XDG_DATA_HOME", dir.path()}, {"HOME", dir / "home"}});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(fs::is_directory(dir / "blockrun")) << r.output;
    EXPECT_FALSE(fs::exists(dir / "home"));
}

TEST(Executable, ABadKeyOverrideStopsTheStart) {
    TempDir dir;
    const std::string key(31, 'k');
    const std::string png = dir / "out.png";
    RunResult r = RunBlockrun(Headless(dir, {"--frames", "5", "--screenshot", png}), {{"BLOCKRUN_APP_KEY", key}});
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("application key must be 32 characters"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find(key), std::string::npos) << "the key itself must not be printed";
    EXPECT_FALSE(fs::exists(png));
}

TEST(Executable, AScreenshotThatCannotBeWrittenFailsTheRun) {
    TempDir dir;
    RunResult r = RunBlockrun(Headless(dir, {"--frames", "1", "--screenshot", dir / "missing-folder/out.png"}));
    EXPECT_NE(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("screenshot"), std::string::npos) << r.output;
}

TEST(Executable, AStoppedHeadlessRunStillQuitsCleanly) {
    // Without --frames a headless run goes on until it is told to stop; SIGTERM
    // ends it like a closed window: status 0 and the screenshot written.
    TempDir dir;
    const std::string png = dir / "out.png";
    RunResult r = RunBlockrun(Headless(dir, {"--screenshot", png}), {}, 1.5);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(fs::exists(png)) << r.output;
    EXPECT_EQ(LoadPicture(png).width, 640);
}

TEST(Executable, AKeysFileThatIsNoFileStopsTheStartNamingIt) {
    TempDir dir;
    const std::string data = dir / "data";
    fs::create_directories(data + "/keys.json");  // meant to hold the keys, made a folder by mistake
    RunResult r = RunBlockrun({"--headless", "--data-dir", data, "--frames", "0"});
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("keys.json is not a regular file: " + data + "/keys.json"), std::string::npos)
        << r.output;
}

TEST(Executable, AnUnreadableSettingsRecordIsLoggedWithTheFileAndTheCause) {
    TempDir dir;
    const std::string data = dir / "data";
    fs::create_directories(data);
    // A record from another key or damaged on disk (the title reads it at its start).
    {
        std::ofstream(data + "/settings.json")
            << R"({"savedata": "{\"iv\":\"0123456789abcdef\",\"encrypt\":\"AAAAAAAAAAAAAAAAAAAAAA==\"}"})";
    }
    RunResult r = RunBlockrun({"--headless", "--data-dir", data, "--frames", "30"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string file = data + "/settings.json";
    EXPECT_NE(r.output.find("settings record \"savedata\" in " + file + " cannot be read: wrong key or damaged data"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("BOM"), std::string::npos) << r.output;
}
