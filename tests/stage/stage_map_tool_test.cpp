// The stage map tool, run as its own process: the same inputs give the same dump in two
// runs and in this process, the dumps of a few stages keep their recorded hashes, the
// picture is a PNG, and bad inputs end with an error status.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "stage/stage_layout_run.h"
#include "stage_test_support.h"

namespace fs = std::filesystem;

namespace {

// The path is built from the folder of BLOCKRUN_EXE: an executable /b/game gives
// /b/tools/stage_map/stage_map. The build has to keep the tool in that place beside it.
std::string ToolPath() {
    return (fs::path(BLOCKRUN_EXE).parent_path() / "tools" / "stage_map" / "stage_map").string();
}

struct Result {
    // Stays -1 when the pipe cannot be opened or the tool does not exit normally, so 0 can only
    // come from a real exit.
    int status = -1;
    std::string out;  // standard output and error
};

// The line goes through the shell, so callers put their own quotes around paths in args. Error
// output is merged into the same pipe and ends up in the text that the tests compare.
Result RunTool(const std::string& args) {
    Result r;
    FILE* pipe = ::popen(("'" + ToolPath() + "' " + args + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return r;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) r.out.append(buf, n);
    // pclose waits for the tool to end, so the files it writes can be read once this function
    // returns.
    const int raw = ::pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

// Binary mode keeps the PNG bytes as they are. A file that cannot be opened reads as an empty
// string, which the callers check for.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The process id keeps test programs running at the same time apart. Tests in one process share
// the folder, so each removes it at its end.
fs::path TempDir() {
    const fs::path dir = fs::temp_directory_path() / ("stage_map_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
}

}  // namespace

TEST(StageMapTool, TwoRunsGiveTheSameDumpAsThisProcessAndTheRecordedHashes) {
    ASSERT_TRUE(fs::exists(ToolPath())) << ToolPath();
    struct Case {
        int area, stage;
        bool boss;
        int32_t seed;
        const char* hash;
    } cases[] = {
        {1, 1, false, 1, "608cabcff3107550"},
        {4, 3, false, -77, "573d7eeaee465645"},
        {11, 7, false, 2147483647, "d0c074bd3c395425"},
        {6, 5, true, INT32_MIN, "03519fc75f81c975"},
        {2, 5, true, 99, "f81cbffc2cdd3a26"},
    };
    const fs::path dir = TempDir();
    for (const Case& c : cases) {
        const std::string args = "--area " + std::to_string(c.area) + " --stage " + std::to_string(c.stage) +
                                 (c.boss ? " --boss" : "") + " --seed " + std::to_string(c.seed);
        SCOPED_TRACE(args);
        const Result a = RunTool(args + " --dump '" + (dir / "a.txt").string() + "'");
        const Result b = RunTool(args + " --dump '" + (dir / "b.txt").string() + "'");
        ASSERT_EQ(a.status, 0) << a.out;
        ASSERT_EQ(b.status, 0) << b.out;
        const std::string dumpA = ReadFile(dir / "a.txt");
        ASSERT_FALSE(dumpA.empty());
        EXPECT_EQ(dumpA, ReadFile(dir / "b.txt"));
        // The whole output must be this one line; a stray warning on either stream would fail the
        // comparison too.
        EXPECT_EQ(a.out, "hash " + std::string(c.hash) + "\n");
        EXPECT_EQ(StageLayoutRun::Hash(dumpA), c.hash);

        // This process lays the same stage out to the same text.
        StageLayoutRequest request;
        request.area = *stage_test::Area(c.area);
        request.areaEnemies = stage_test::AreaEnemies(c.area);
        request.stageNo = c.stage;
        request.isBossStage = c.boss;
        request.seed = c.seed;
        // A fresh generator for each case, so no draws carry over from the case before.
        XORandom random;
        const auto layout = StageLayoutRun::Run(random, stage_test::ShippedDeck(*request.area.asset_name), request);
        EXPECT_EQ(StageLayoutRun::Dump(*layout, request, *request.area.asset_name), dumpA);
    }
    fs::remove_all(dir);
}

TEST(StageMapTool, WritesThePictureAsPngAndTheDumpToStandardOutput) {
    const fs::path dir = TempDir();
    const Result r = RunTool("--area 9 --stage 2 --seed 5 --png '" + (dir / "map.png").string() + "'");
    ASSERT_EQ(r.status, 0) << r.out;
    // rfind with start 0 can match only at the very beginning, which makes this a prefix test.
    EXPECT_EQ(r.out.rfind("stage area=9 stage=2 boss=0 seed=5 deck=deck_volcano", 0), 0u) << r.out;
    const std::string png = ReadFile(dir / "map.png");
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    fs::remove_all(dir);
}

TEST(StageMapTool, BadInputsEndWithAnErrorStatus) {
    // In order: an area that is refused, no area given, a seed that is no number, and a data
    // folder that does not exist.
    for (const char* args : {"--area 99 --seed 1", "--stage 1 --seed 1", "--area 1 --seed x",
                             "--area 1 --seed 1 --master-dir /nonexistent"}) {
        const Result r = RunTool(args);
        EXPECT_NE(r.status, 0) << args << ": " << r.out;
    }
}
