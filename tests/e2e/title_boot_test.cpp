// The boot of the real game on the title scene: the executable run headless against a temporary
// data directory (no save, a valid save, an unreadable one), and the runner in-process to read
// the touch text in each language and follow a touch to the switch to "Home".
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_runner.h"
#include "datastore/db_model.h"
#include "datastore/json_parser.h"
#include "e2e/run_blockrun.h"
#include "engine/render/texture.h"
#include "engine/storage/stored_settings.h"
#include "models/ad_model.h"
#include "models/app_model.h"
#include "models/avatar_model.h"
#include "models/config_model.h"
#include "models/equipment_model.h"
#include "models/inventory_model.h"
#include "models/item_model.h"
#include "models/stamina_model.h"
#include "models/user_model.h"
#include "screens/home/home_presenter.h"
#include "screens/title/title_presenter.h"
#include "shell/app_text.h"
#include "shell/app_time.h"
#include "shell/crypt_util.h"
#include "shell/scene_loader.h"

namespace fs = std::filesystem;
using e2e::RunBlockrun;
using e2e::RunResult;
using e2e::TempDir;

namespace {

// Frames of a headless boot that surely end on the touch-to-start screen (3 s of splash and a
// quarter second of loading at 60 frames per second).
constexpr int kReadyFrames = 400;

// Binary mode keeps the bytes as they are on disk, so two reads can be compared exactly. A file
// that cannot be opened gives an empty string, not an error, so a test that needs the file to be
// there has to check that separately.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each search starts one character after the last match, so overlapping matches count too: "aa" is
// found twice in "aaa". An empty `what` matches at every position and once at the end.
int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Lists bare file names, so callers put `dataDir` in front again to read one. The order is
// whatever the directory iterator yields, and a missing directory throws.
std::vector<std::string> Backups(const std::string& dataDir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dataDir)) {
        const std::string name = e.path().filename().string();
        // Searching backwards from position 0 can only match at the start, which makes this a
        // prefix test. Whatever follows the suffix in the name is accepted.
        if (name.rfind(std::string(DBModel::LocalDBName) + DBModel::BadFileSuffix, 0) == 0) names.push_back(name);
    }
    return names;
}

// Runs the executable to the ready screen as a separate process, so nothing but the files in
// `dataDir` passes from one boot to the next. The splash and loading take about 195 of the 400
// frames (180 + 15), which leaves some 200 to spare.
RunResult Boot(const std::string& dataDir, const std::vector<std::string>& more = {}) {
    std::vector<std::string> args{"--headless", "--data-dir", dataDir, "--frames", std::to_string(kReadyFrames)};
    args.insert(args.end(), more.begin(), more.end());
    return RunBlockrun(args);
}

// The in-process tests share these instances across test cases and across turns of a loop. Without
// the reset a later run would start with the models, tables and texts of the one before. A model
// that such a run fills and that keeps its state in an instance belongs in this list.
void ResetSingletons() {
    AppModel::ResetInstanceForTests();
    ConfigModel::ResetInstanceForTests();
    ItemModel::ResetInstanceForTests();
    UserModel::ResetInstanceForTests();
    StaminaModel::ResetInstanceForTests();
    EquipmentModel::ResetInstanceForTests();
    AvatarModel::ResetInstanceForTests();
    InventoryModel::ResetInstanceForTests();
    AdModel::ResetInstanceForTests();
    DBModel::ResetInstanceForTests();
    AppText::ResetInstanceForTests();
    AppTime::ResetInstanceForTests();
}

}  // namespace

TEST(TitleBoot, FirstRunCreatesOneUserThenAValidSaveIsLoadedUnchanged) {
    TempDir dir;
    const std::string data = dir / "data";
    const std::string png = dir / "title.png";
    RunResult first = Boot(data, {"--screenshot", png});
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const std::string save = data + "/" + DBModel::LocalDBName;
    ASSERT_TRUE(fs::exists(save)) << first.output;
    EXPECT_EQ(Count(first.output, "Save local db"), 1) << first.output;
    EXPECT_LT(first.output.find("Save local db"), first.output.find("db loaded_____"));
    EXPECT_TRUE(Backups(data).empty());

    // The screen ends on the title: the picture is not a blank or the splash's plain colour.
    auto tex = engine::Texture::Load(png);
    // Packs the three channels into one number, 8 bits each, so every colour has its own value: r
    // 1, g 2, b 3 gives 1 + 512 + 196608 = 197121. Alpha is left out. A plain fill would leave a
    // single entry in the set.
    std::set<unsigned> colours;
    for (const auto& px : tex->rowsTopDown()) colours.insert(px.r | px.g << 8 | px.b << 16);
    EXPECT_GT(colours.size(), 200u);

    // Both the bytes and the write time are kept, because a rewrite with the same content would
    // show only in the time.
    const std::string bytes = ReadAll(save);
    const auto stamp = fs::last_write_time(save);
    RunResult second = Boot(data);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(Count(second.output, "Save local db"), 0) << second.output;
    EXPECT_NE(second.output.find("db loaded_____"), std::string::npos) << second.output;
    EXPECT_EQ(ReadAll(save), bytes) << "a valid save is read, not rewritten";
    EXPECT_EQ(fs::last_write_time(save), stamp);
    EXPECT_TRUE(Backups(data).empty());
}

TEST(TitleBoot, UnreadableSaveIsBackedUpAndReplacedByAFirstRunUser) {
    struct Case {
        const char* name;
        std::string content;
    };
    // The three contents fail at different depths: text that is no JSON, a file of no bytes, and
    // well-formed JSON that has both envelope fields but was not written by the game.
    const std::vector<Case> cases = {
        {"not JSON", "this is not a save file"},
        {"empty", ""},
        {"foreign envelope", R"({"iv":"0123456789abcdef","encrypt":"AAAAAAAAAAAAAAAAAAAAAA=="})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string data = dir / "data";
        // The folder must exist first, since opening an output stream creates the file but not its
        // parents. The stream that writes the content is a temporary, closed at the end of its
        // statement and so before the game starts.
        fs::create_directories(data);
        const std::string save = data + "/" + DBModel::LocalDBName;
        { std::ofstream(save, std::ios::binary) << c.content; }
        RunResult r = Boot(data);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const std::vector<std::string> backups = Backups(data);
        // An assertion rather than an expectation, because `backups[0]` is read next.
        ASSERT_EQ(backups.size(), 1u) << r.output;
        EXPECT_EQ(ReadAll(data + "/" + backups[0]), c.content) << "the old file is kept as it was";
        EXPECT_EQ(Count(r.output, "Save local db"), 1) << r.output;
        ASSERT_TRUE(fs::exists(save));
        EXPECT_NE(ReadAll(save), c.content);

        // The new save is a good one: the next boot reads it without a new user.
        RunResult again = Boot(data);
        ASSERT_EQ(again.exitCode, 0) << again.output;
        EXPECT_EQ(Count(again.output, "Save local db"), 0) << again.output;
        // Still the one backup of the first boot: the second boot adds none.
        EXPECT_EQ(Backups(data).size(), 1u);
    }
}

// Runs the game inside the test process, where the presenters and their views can be read
// directly. The singletons are reset on both sides of each test, and TearDown also runs when an
// ASSERT leaves a test early, so a failed case does not pass its state or data directory on.
class TitleInProcess : public ::testing::Test {
protected:
    void SetUp() override { ResetSingletons(); }
    void TearDown() override {
        ResetSingletons();
        AppModel::SetDataDirectory("");
    }

    // Writes a settings record naming `language` (0: the device's, else language + 1) into the
    // stored settings of `data`.
    static void StoreLanguage(const std::string& data, int language) {
        // The directory is set first because `DataPath()` on the next line depends on it. The
        // settings path uses the runner's own file name, so that the runner finds this record when
        // it starts on the same directory.
        AppModel::SetDataDirectory(data);
        engine::StoredSettings::SetSharedPath(AppModel::DataPath() + GameRunner::SettingsFileName);
        AppModel& app = AppModel::Instance();
        app.InitConfig();
        // Changes a copy of the current record, so all fields but the language keep the values
        // they had after `InitConfig`.
        SystemSetting setting = app.systemSetting();
        setting.language = language;
        app.SaveSetting(setting);
        // ASSERT_TRUE returns from the enclosing function, which is why this helper returns void.
        // A failure here ends the helper, not the test that called it.
        ASSERT_TRUE(app.SaveConfig());
        // Drops the instance used for writing, so the runner has to build its own from the stored
        // file.
        AppModel::ResetInstanceForTests();
    }

    // Takes the expected text from the game's own asset table, so a change of wording needs no
    // change here. A missing file, a missing key or a value that is not a string throws, which
    // fails the test.
    static std::string LanguageText(const std::string& file, const std::string& key) {
        const auto table = nlohmann::json::parse(ReadAll(std::string(BLOCKRUN_ASSETS_DIR) + "/" + file + ".json"));
        return table.at(key).get<std::string>();
    }
};

TEST_F(TitleInProcess, TouchTextIsInTheLanguageOfTheSettingsRecord) {
    const std::vector<std::pair<int, std::string>> cases = {
        {1, "Database/lang/game_text_en"},
        {2, "Database/lang/game_text_jp"},
        {3, "Database/lang/game_text_cs"},
        {4, "Database/lang/game_text_ct"},
    };
    for (const auto& [stored, file] : cases) {
        SCOPED_TRACE(file);
        TempDir dir;
        // Has to come before the runner starts, as the language is taken from the stored record.
        StoreLanguage(dir / "data", stored);
        RunnerOptions options;
        options.headless = true;
        options.dataDir = dir / "data";
        options.frames = kReadyFrames;
        GameRunner runner(options);
        runner.Start();
        while (runner.Step()) {
        }
        ASSERT_TRUE(TitlePresenter::ExistInstance());
        TitlePresenter& p = *TitlePresenter::Instance();
        EXPECT_GE(p.LoadProgress(), 1.0f);
        const engine::ui::Text& text = *p.titleView->pnlTitleScreen->txtTouchScreen;
        EXPECT_TRUE(text.gameObject()->activeInHierarchy());
        EXPECT_EQ(text.text(), LanguageText(file, "touch_screen"));
        // Needed beside the comparison above, which an empty entry in the language table would
        // also satisfy.
        EXPECT_FALSE(text.text().empty());
        runner.Finish();
        // Clears this language's models before the next turn stores another record.
        ResetSingletons();
    }
}

TEST_F(TitleInProcess, TapBeforeTheEndOfLoadingDoesNothingAndOneAfterAsksForHomeOnce) {
    TempDir dir;
    RunnerOptions options;
    options.headless = true;
    options.dataDir = dir / "data";
    // Ten seconds of game time. After the last tap at frame 310 there are 290 frames, nearly five
    // seconds, for the switch to home to finish.
    options.frames = 600;
    // During the splash, while the tables load (just after the 3 s splash), then twice when
    // ready (the second during the flashes). The switch then takes the game to the home scene.
    for (int frame : {60, 183, 300, 310}) options.taps.push_back({320, 700, frame});
    GameRunner runner(options);
    runner.Start();
    // Starts at -1 so that a title presenter that never appeared cannot be mistaken for a count of
    // 0 or 1.
    int requests = -1;
    bool sawSwitch = false;
    while (runner.Step()) {
        // Checked before the `continue` below, because the switch may still be under way when the
        // title presenter is already gone.
        if (SceneLoader::ExistInstance() && SceneLoader::Instance()->IsLoading()) sawSwitch = true;
        // Once the title scene is unloaded there is nothing to read, and `requests` keeps the last
        // count seen.
        if (!TitlePresenter::ExistInstance()) continue;
        TitlePresenter& p = *TitlePresenter::Instance();
        // The last look before the tap of frame 300: those of frames 60 and 183 have been played
        // by now and must have had no effect.
        if (runner.framesRun() == 299) {
            EXPECT_EQ(p.homeRequests(), 0) << "touches before the ready screen";
        }
        requests = p.homeRequests();
    }
    EXPECT_TRUE(sawSwitch);
    EXPECT_EQ(requests, 1);
    EXPECT_FALSE(TitlePresenter::ExistInstance()) << "the title scene was replaced";
    EXPECT_TRUE(HomePresenter::ExistInstance());
    runner.Finish();
}

// ---- save files under bad conditions -------------------------------------------------

namespace {

// A save made with the game's own key whose user table is as `change` leaves it.
std::string SaveWithoutUser(const std::string& scratch, const std::function<void(nlohmann::ordered_json&)>& change) {
    // Lets the game write a real save, opens its envelope, changes the document inside and seals
    // it again with the same key. The result can be decrypted and parsed, so a boot that turns it
    // down does so because of the user table.
    AppModel::SetDataDirectory(scratch);
    DBModel db;
    // EXPECT_TRUE because this function returns a string, and ASSERT_TRUE works only in a function
    // that returns void.
    EXPECT_TRUE(db.Save());
    const std::string path = AppModel::DataPath() + DBModel::LocalDBName;
    // Rebuild the document the way the game writes it, changed.
    std::vector<uint8_t> raw;
    {
        const std::string text = ReadAll(path);
        raw.assign(text.begin(), text.end());
    }
    auto env = JsonParser::Decode<DBModel::CryptDB>(raw);
    std::vector<uint8_t> plain;
    CryptUtil::DecryptAES(AppModel::EncryptKey(), *env.encrypt, *env.iv, plain);
    // Passing `c_str()` ends the text at its first zero byte, so zero bytes after the JSON do not
    // reach the parser. The ordered type keeps the keys in the order in which the game wrote them.
    auto doc = nlohmann::ordered_json::parse(std::string(plain.begin(), plain.end()).c_str());
    change(doc);
    const std::string changed = doc.dump();
    std::string iv;
    std::vector<uint8_t> cipher;
    // Encryption also fills in `iv`, so both envelope fields are replaced below: the old one would
    // not fit the new cipher text.
    CryptUtil::EncryptAES(AppModel::EncryptKey(), std::vector<uint8_t>(changed.begin(), changed.end()), iv, cipher);
    env.iv = iv;
    env.encrypt = cipher;
    const auto bytes = JsonParser::EncodeToBytes(env);
    // The caller is a plain TEST without a fixture to undo this, so the directory is cleared here.
    AppModel::SetDataDirectory("");
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

TEST(TitleBoot, SaveWithoutAUserIsBackedUpAndReplacedByAFirstRunUser) {
    TempDir scratch;
    const std::vector<std::pair<const char*, std::function<void(nlohmann::ordered_json&)>>> cases = {
        {"empty user table", [](nlohmann::ordered_json& d) { d["t_user"] = "W10="; }},  // "[]"
        {"null user table", [](nlohmann::ordered_json& d) { d["t_user"] = nullptr; }},
        {"no user table", [](nlohmann::ordered_json& d) { d.erase("t_user"); }},
    };
    for (const auto& [name, change] : cases) {
        SCOPED_TRACE(name);
        // Each case gets its own scratch folder, named after it, so no case starts from the save
        // of another.
        const std::string content = SaveWithoutUser(scratch / name, change);
        TempDir dir;
        const std::string data = dir / "data";
        fs::create_directories(data);
        const std::string save = data + "/" + DBModel::LocalDBName;
        { std::ofstream(save, std::ios::binary) << content; }
        RunResult r = Boot(data);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(Count(r.output, "No user registration"), 0) << r.output;
        const std::vector<std::string> backups = Backups(data);
        ASSERT_EQ(backups.size(), 1u) << r.output;
        EXPECT_EQ(ReadAll(data + "/" + backups[0]), content);
        EXPECT_EQ(Count(r.output, "Save local db"), 1) << r.output;

        RunResult again = Boot(data);
        ASSERT_EQ(again.exitCode, 0) << again.output;
        EXPECT_EQ(Count(again.output, "Save local db"), 0) << again.output;
    }
}

TEST(TitleBoot, SpecialFileAtTheSavePathIsBackedUpWithoutHanging) {
    TempDir dir;
    const std::string data = dir / "data";
    fs::create_directories(data);
    const std::string save = data + "/" + DBModel::LocalDBName;
    // Opening a named pipe for reading waits until something opens it for writing, and nothing
    // does here. The game therefore has to look at the file's type before it opens it.
    ASSERT_EQ(::mkfifo(save.c_str(), 0600), 0);
    // A kill in the middle of an earlier save left its temporary file.
    { std::ofstream(save + ".tmp-Ab3dE9", std::ios::binary) << "half a save"; }
    // Before the type check the open itself blocked for ever (the test program's time-out ends it).
    RunResult r = Boot(data);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::vector<std::string> backups = Backups(data);
    ASSERT_EQ(backups.size(), 1u) << r.output;
    // Asks for the type only. Reading the backup with `ReadAll`, as the other tests do, would
    // block on the pipe.
    EXPECT_EQ(fs::status(data + "/" + backups[0]).type(), fs::file_type::fifo);
    EXPECT_TRUE(fs::is_regular_file(save));
    EXPECT_FALSE(fs::exists(save + ".tmp-Ab3dE9"));
    EXPECT_EQ(Count(r.output, "Save local db"), 1) << r.output;
}

// A folder at the save's path makes the write fail while the rest of the data directory stays
// usable. The game must report this, go on to a normal exit and leave the folder in place.
TEST(TitleBoot, FailedFirstSaveIsReportedNotCelebrated) {
    TempDir dir;
    const std::string data = dir / "data";
    const std::string save = data + "/" + DBModel::LocalDBName;
    fs::create_directories(save);  // a folder where the save goes
    RunResult r = Boot(data);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(Count(r.output, "Save local db"), 0) << r.output;
    // Matches the message up to the colon after the path. The reason that follows is not compared.
    EXPECT_NE(r.output.find("[error] Cannot save local db " + save + ": "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("progress cannot be saved"), std::string::npos) << r.output;
    EXPECT_TRUE(fs::is_directory(save));
}

TEST_F(TitleInProcess, SaveFailureIsShownInTheLanguageOfTheSettingsRecord) {
    const std::vector<std::pair<int, std::string>> cases = {
        {1, "Database/lang/game_text_en"},
        {2, "Database/lang/game_text_jp"},
        {3, "Database/lang/game_text_cs"},
        {4, "Database/lang/game_text_ct"},
    };
    for (const auto& [stored, file] : cases) {
        SCOPED_TRACE(file);
        TempDir dir;
        StoreLanguage(dir / "data", stored);
        // Blocks only the save's path, so the settings record stored just before can still be read
        // and the notice can appear in its language.
        fs::create_directories(dir / ("data/" + std::string(DBModel::LocalDBName)));
        RunnerOptions options;
        options.headless = true;
        options.dataDir = dir / "data";
        options.frames = kReadyFrames;
        GameRunner runner(options);
        runner.Start();
        while (runner.Step()) {
        }
        ASSERT_TRUE(TitlePresenter::ExistInstance());
        TitlePresenter& p = *TitlePresenter::Instance();
        EXPECT_TRUE(p.saveFailed());
        // The failed save must not stop the start: loading reaches its end and the title view is
        // unlocked, with the notice showing.
        EXPECT_GE(p.LoadProgress(), 1.0f) << "the start goes on";
        EXPECT_FALSE(p.titleView->IsLocked());
        ASSERT_TRUE(p.titleView->IsSaveErrorVisible());
        EXPECT_EQ(p.titleView->txtSaveError->text(), LanguageText(file, "msg_save_error"));
        // The save and load notices are separate, and only the one for saving may show here.
        EXPECT_FALSE(p.titleView->IsLoadErrorVisible());
        runner.Finish();
        ResetSingletons();
    }
}

// The counterpart of the failure test, with the same number of frames on an empty data directory:
// it shows that the notice depends on the failure and is not simply part of the title screen.
TEST_F(TitleInProcess, SuccessfulSaveShowsNoNotice) {
    TempDir dir;
    RunnerOptions options;
    options.headless = true;
    options.dataDir = dir / "data";
    options.frames = kReadyFrames;
    GameRunner runner(options);
    runner.Start();
    while (runner.Step()) {
    }
    ASSERT_TRUE(TitlePresenter::ExistInstance());
    EXPECT_FALSE(TitlePresenter::Instance()->saveFailed());
    EXPECT_FALSE(TitlePresenter::Instance()->titleView->IsSaveErrorVisible());
    runner.Finish();
}
