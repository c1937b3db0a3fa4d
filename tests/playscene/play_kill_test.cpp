// Runs killed at random moments. Child processes (this program again, running PlayKill.ChildRun)
// play runs one after another over a data directory of their own through the in-process driver:
// each stage is cleared, retired, suspended or died on (with or without a continue); a
// suspended run is resumed at the next start. The parent kills each child with SIGKILL after a
// random time (so at a random frame, sometimes in the middle of a save) and then checks what was
// left on disk before starting the next child on the same directory:
// - the save decodes with the game's key and holds the player (nothing was left half written);
// - the stored settings decode, and a suspended-run record, when there is one, is never that of
//   a stage whose ending was already under way. A stage's loot is banked only when its stage
//   ends (clear or retire), and the ending clears the record before the result is shown; a
//   record that outlived its stage's ending would let a resume bank that stage a second time.
// Each child writes a ledger line once the ending's result is on screen ("end R S"); the check
// compares it with the record left behind. Workers run in parallel to keep the time modest.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "datastore/crypt_data.h"
#include "datastore/quit_save_data.h"
#include "datastore/save_data.h"
#include "engine/storage/stored_settings.h"
#include "models/app_model.h"
#include "play/play_presenter.h"
#include "play/scene/run_flow.h"
#include "playscene/play_driver.h"

extern char** environ;

namespace fs = std::filesystem;
using playdriver::PlayWorld;
using playdriver::WorldOptions;

namespace {

constexpr const char* ChildDirVar = "BLOCKRUN_KILL_CHILD_DIR";
constexpr const char* ChildSeedVar = "BLOCKRUN_KILL_CHILD_SEED";
constexpr const char* LedgerName = "ledger.txt";
constexpr int32_t kArea = 2;

WorldOptions Tokyo(uint32_t seed) {
    WorldOptions o;
    o.wallClockMs = playdriver::LocalMs("Asia/Tokyo", 2026, 12, 29, 9, 0);
    o.sharedSeed = seed;
    return o;
}

// Lines appended with one write each: a kill never leaves half a line behind a whole one.
class Ledger {
public:
    explicit Ledger(const fs::path& file) : m_Fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600)) {}
    ~Ledger() {
        if (m_Fd >= 0) ::close(m_Fd);
    }
    void Line(const std::string& text) {
        const std::string line = text + "\n";
        if (m_Fd >= 0 && ::write(m_Fd, line.data(), line.size()) < 0) std::perror("ledger");
    }

private:
    int m_Fd;
};

// The number of the last run started in the ledger and the stages whose ending began in it.
struct LedgerView {
    int lastRun = 0;
    std::vector<int> endedStages;  // of the last run
    int endings = 0;               // over all runs
};

LedgerView ReadLedger(const fs::path& file) {
    LedgerView v;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string what;
        int run = 0, stage = 0;
        words >> what >> run >> stage;
        if (what == "start") {
            v.lastRun = run;
            v.endedStages.clear();
        } else if (what == "end") {
            ++v.endings;
            if (run == v.lastRun) v.endedStages.push_back(stage);
        }
    }
    return v;
}

// ---------------------------------------------------------------- the child

// Plays one stage to one of its endings; false once the run is over (home).
bool PlayOneStage(PlayWorld& w, Ledger& ledger, int run, std::mt19937& rng) {
    AppModel& app = AppModel::Instance();
    const int stage = app.PlayStageNo();
    const std::string where = std::to_string(run) + " " + std::to_string(stage);
    w.DropAtPlayer(RewardInfo::CreteCoinReward(30));
    const int roll = static_cast<int>(rng() % 10);
    ledger.Line("play " + where + " roll " + std::to_string(roll));
    if (roll <= 5) {
        // A boss stage's exit opens once its bosses are gone (the player may fall meanwhile).
        if (stage >= 5) w.DefeatTheBosses();
        w.MovePlayerToExit();
    } else if (roll == 6 || (roll == 7 && stage < 2)) {
        w.Tap("PlayView", "btnPause");
        w.Tap("PlayView", "btnExit");
        if (stage >= 2) w.Tap("RetireConfirmPopup", "btnRetire");
    } else if (roll == 7) {
        w.Tap("PlayView", "btnPause");
        w.Tap("PlayView", "btnExit");
        w.Tap("RetireConfirmPopup", "btnSuspend");
        ledger.Line("suspend " + where);
    } else {
        w.KillPlayer();
    }
    // Whatever the stage ended in: the continue (taken on roll 8 when the advertisement is
    // offered, else declined), the result (doubled on odd rolls when offered), then the next
    // stage or home.
    for (int step = 0; step < 6; ++step) {
        w.WaitUntil([] { return PlayWorld::IsShown("ContinuePopup") || PlayWorld::IsShown("ResultPopup") ||
                                 PlayWorld::IsShown("SkillPopup") ||
                                 (PlayWorld::HasPlay() && PlayWorld::play().flow().IsRunning() && !PlayWorld::play().IsPause()) ||
                                 !PlayWorld::HasPlay(); },
                    8.0);
        if (!PlayWorld::HasPlay()) return !w.WaitHome();
        if (w.TakeOfferedSkill()) continue;
        if (PlayWorld::IsShown("ContinuePopup")) {
            const bool take = roll == 8 && PlayWorld::IsShown("btnAdPlay");
            w.Tap("ContinuePopup", take ? "btnAdPlay" : "btnClose");
            continue;
        }
        if (PlayWorld::IsShown("ResultPopup")) {
            ledger.Line("end " + where);
            w.Tap("ResultPopup", roll % 2 && PlayWorld::IsShown("btnAdPlay") ? "btnAdPlay" : "btnOk");
            continue;
        }
        if (app.PlayStageNo() != stage) return w.WaitStageRunning();
        if (PlayWorld::play().flow().IsRunning()) {
            // The continue was taken: the same stage goes on; clear it.
            w.MovePlayerToExit();
            continue;
        }
    }
    return false;
}

}  // namespace

TEST(PlayKill, ChildRun) {
    const char* dir = std::getenv(ChildDirVar);
    if (!dir) GTEST_SKIP() << "run by PlayKill.RandomKillsNeverBreakTheSaveNorBankTwice";
    const uint32_t seed = static_cast<uint32_t>(std::strtoul(std::getenv(ChildSeedVar), nullptr, 10));
    std::mt19937 rng(seed);
    PlayWorld w(dir, Tokyo(seed));
    Ledger ledger(fs::path(dir) / LedgerName);
    ASSERT_TRUE(w.BootHome());
    for (;;) {
        AppModel& app = AppModel::Instance();
        LedgerView view = ReadLedger(fs::path(dir) / LedgerName);
        int run = view.lastRun;
        if (app.IsExistSuspendGame()) {
            ledger.Line("resume " + std::to_string(run) + " " + std::to_string(app.quitSaveData().stageNo));
            if (!w.ResumeRun()) break;
        } else {
            run = view.lastRun + 1;
            ledger.Line("start " + std::to_string(run));
            if (!w.StartArea(kArea, AppDef::RunMode::Daily)) break;
        }
        while (PlayOneStage(w, ledger, run, rng)) {
        }
        if (!w.WaitHome()) break;
    }
    ADD_FAILURE() << "the child lost its way";
}

namespace {

// ---------------------------------------------------------------- the parent

pid_t SpawnChild(const fs::path& dir, uint32_t seed) {
    std::vector<std::string> args{"/proc/self/exe", "--gtest_filter=PlayKill.ChildRun"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back(std::string(ChildDirVar) + "=" + dir.string());
    env.push_back(std::string(ChildSeedVar) + "=" + std::to_string(seed));
    env.push_back("SDL_AUDIODRIVER=dummy");
    env.push_back("SDL_VIDEODRIVER=dummy");
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log = (dir / "child.log").string();
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// What a kill left in `dir`; empty when all is sound.
std::string CheckLeftovers(const fs::path& dir) {
    try {
        const playdriver::SaveTables save = playdriver::DecodeSaveFile((dir / "localdb.sav").string());
        if (save.version != 538972422) return "the save has another version";
        if (!save.tables.at("t_user").is_array() || save.tables.at("t_user").empty()) return "the save lost its player";
    } catch (const std::exception& e) {
        return std::string("the save does not decode: ") + e.what();
    }
    engine::StoredSettings settings((dir / "settings.json").string());
    const std::string quitText = settings.GetString(AppModel::KeyQuitSave);
    if (quitText.empty()) return {};
    QuitSaveData record;
    try {
        record = RecordCrypt::Decrypt<QuitSaveData>(AppModel::EncryptKey(), quitText);
        const std::string config = settings.GetString(AppModel::KeySaveData);
        if (!config.empty()) (void)RecordCrypt::Decrypt<SaveData>(AppModel::EncryptKey(), config);
    } catch (const std::exception& e) {
        return std::string("a stored record does not decode: ") + e.what();
    }
    if (!record.isExist) return {};
    if (record.stageNo < 2) return "a record of stage " + std::to_string(record.stageNo);
    const LedgerView view = ReadLedger(dir / LedgerName);
    for (int ended : view.endedStages)
        if (ended == record.stageNo)
            return "the record of stage " + std::to_string(ended) + " of run " + std::to_string(view.lastRun) +
                   " outlived its ending: a resume would bank that stage again";
    return {};
}

}  // namespace

TEST(PlayKill, RandomKillsNeverBreakTheSaveNorBankTwice) {
    constexpr int Workers = 4;
    constexpr int KillsPerWorker = 28;
    std::mt19937 rng(20261229u);
    std::uniform_int_distribution<int> delayMs(30, 900);

    struct Worker {
        fs::path dir;
        pid_t pid = -1;
        std::chrono::steady_clock::time_point killAt;
        int kills = 0;
    };
    std::vector<Worker> workers(Workers);
    const fs::path root = fs::temp_directory_path() / ("play-kill-" + std::to_string(::getpid()));
    fs::remove_all(root);
    uint32_t seed = 1;
    for (int i = 0; i < Workers; ++i) {
        workers[i].dir = root / std::to_string(i);
        fs::create_directories(workers[i].dir);
        PlayWorld::PrepareSave(workers[i].dir, Tokyo(0), 0);
    }
    // Decoding needs the game's key, which the data directory does not change.
    AppModel::SetDataDirectory(root.string());

    auto start = [&](Worker& w) {
        w.pid = SpawnChild(w.dir, seed++);
        ASSERT_GT(w.pid, 0);
        w.killAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs(rng));
    };
    for (Worker& w : workers) start(w);
    int total = 0;
    std::vector<std::string> faults;
    while (total < Workers * KillsPerWorker) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        for (Worker& w : workers) {
            if (w.pid <= 0 || w.kills >= KillsPerWorker) continue;
            int status = 0;
            const pid_t done = ::waitpid(w.pid, &status, WNOHANG);
            if (done == w.pid) {
                faults.push_back(w.dir.string() + ": the child ended by itself (see child.log)");
                w.pid = -1;
                w.kills = KillsPerWorker;
                total = 0;
                for (const Worker& o : workers) total += o.kills;
                continue;
            }
            if (std::chrono::steady_clock::now() < w.killAt) continue;
            ::kill(w.pid, SIGKILL);
            ::waitpid(w.pid, &status, 0);
            w.pid = -1;
            ++w.kills;
            ++total;
            const std::string fault = CheckLeftovers(w.dir);
            if (!fault.empty()) faults.push_back(w.dir.string() + " after kill " + std::to_string(w.kills) + ": " + fault);
            if (w.kills < KillsPerWorker) start(w);
        }
        if (faults.size() > 5) break;
    }
    for (Worker& w : workers)
        if (w.pid > 0) {
            ::kill(w.pid, SIGKILL);
            ::waitpid(w.pid, nullptr, 0);
        }
    AppModel::SetDataDirectory("");
    int endings = 0;
    for (const Worker& w : workers) endings += ReadLedger(w.dir / LedgerName).endings;
    EXPECT_TRUE(faults.empty()) << faults.front();
    EXPECT_GE(total, 100);
    EXPECT_GT(endings, 40) << "the children did not get far enough between kills";
    if (faults.empty()) fs::remove_all(root);
}
