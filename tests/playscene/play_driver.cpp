/*
 * Runs the game in-process on a virtual clock and plays it from test code. PrepareSave writes a
 * first-run save into a directory; a PlayWorld built on that directory then boots the home scene,
 * starts or resumes a run, and steps frames until the wanted state is seen. Input goes in as
 * injected touches or as direct calls on the game's objects, and results are read from live
 * objects or from the files on disk. The time zone, clock, data directory and singletons belong to
 * the whole process, so only one world can exist at a time. BootHome has to succeed before
 * StartArea or ResumeRun, which return false without a home presenter.
 */
#include "playscene/play_driver.h"

#include <stdlib.h>
#include <time.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <stdexcept>

#include "datastore/crypt_data.h"
#include "datastore/db_local_storage.h"
#include "datastore/db_model.h"
#include "datastore/quit_save_data.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_components.h"
#include "engine/platform/screen.h"
#include "engine/reactive/main_thread_scheduler.h"
#include "engine/storage/stored_settings.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_system.h"
#include "models/app_model.h"
#include "models/area_stage_model.h"
#include "models/user_model.h"
#include "play/chara_health.h"
#include "play/drop_item.h"
#include "play/enemy_action.h"
#include "play/play_presenter.h"
#include "play/player_action.h"
#include "play/scene/play_scene.h"
#include "play/scene/play_view.h"
#include "play/stage_auto_clear.h"
#include "screens/home/home_presenter.h"
#include "screens/home/home_scene.h"
#include "screens/home_test_support.h"
#include "services/desktop_analytics.h"
#include "services/desktop_publisher.h"
#include "services/vadodadove.h"
#include "shell/app_manager.h"
#include "shell/app_text.h"
#include "shell/crypt_util.h"
#include "shell/file_util.h"
#include "shell/scene_loader.h"
#include "shell/shell_setup.h"
#include "shell/time_util.h"
#include "shell/ui/named_objects.h"
#include "shell/ui/ui_setup.h"
#include "shell/xo_random.h"
#include "stage/play_stage.h"
#include "stage/stage_gate.h"
#include "stage/stage_reward_drop.h"

namespace fs = std::filesystem;

namespace playdriver {

TempDir::TempDir() {
    // mkdtemp writes the chosen name over the six X characters, so it needs a writable buffer, and
    // `tmpl` holds the real path afterwards.
    std::string tmpl = (std::filesystem::temp_directory_path() / "play-run-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp");
    m_Path = tmpl;
}
TempDir::~TempDir() {
    // The error_code overload reports a failed removal through `ec` instead of throwing, which a
    // destructor must not do.
    std::error_code ec;
    std::filesystem::remove_all(m_Path, ec);
}

namespace {

std::string AsText(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The whole game's environment for one world: data directory, keys, clock, zone, language.
void SetUpEnvironment(const fs::path& dir, const WorldOptions& options, const int64_t* clockMs) {
    ::setenv("TZ", options.timeZone.c_str(), 1);
    ::tzset();
    // The clock is read through the pointer at each call, so the number behind it must stay alive
    // until TearDownEnvironment replaces the function.
    TimeUtil::SetClock([clockMs] { return *clockMs; });
    AppModel::SetDataDirectory(dir.string());
    AppModel::SetKeyOverrides(std::nullopt, std::nullopt);
    engine::StoredSettings::SetSharedPath((dir / "settings.json").string());
    AppText::SetDeviceLanguageTag([] { return std::string("en"); });
    hometest::ResetSingletons();
}

// Takes back the clock, language and data directory set above. TZ and the shared settings path are
// not touched here; ~PlayWorld resets the path itself.
void TearDownEnvironment() {
    DataPlatform::Reset();
    hometest::ResetSingletons();
    TimeUtil::SetClock({});
    AppText::SetDeviceLanguageTag({});
    AppModel::SetDataDirectory("");
}

engine::GameObject* FindObject(const std::string& name) { return NamedObjects::Find(name); }
engine::GameObject* FindChild(const std::string& popup, const std::string& child) {
    return NamedObjects::FindChild(popup, child);
}

}  // namespace

// ---------------------------------------------------------------- save tables

const std::vector<std::string>& SaveTableNames() {
    // The order matters: DecodeSaveFile pairs these names by index with its own list of document
    // members.
    static const std::vector<std::string> names = {"t_user",     "t_login_bonus", "t_equipment", "t_item",
                                                   "t_avatar",   "t_area",        "t_quest",     "t_ad_time",
                                                   "t_time_bonus", "t_purchase",  "t_present",   "t_lootbox",
                                                   "t_craft",    "t_skill"};
    return names;
}

// Gives copies of the matching rows, so changing them leaves the save as it was. An unknown table
// or one that is null gives an empty array, and rows without a numeric `key` are passed over.
nlohmann::json SaveTables::Find(const std::string& table, const std::string& key, int64_t value) const {
    nlohmann::json out = nlohmann::json::array();
    auto it = tables.find(table);
    if (it == tables.end() || !it->second.is_array()) return out;
    for (const nlohmann::json& row : it->second)
        if (row.contains(key) && row[key].is_number() && row[key].get<int64_t>() == value) out.push_back(row);
    return out;
}

// Undoes the layers in turn: the file holds an envelope with an IV and the encrypted bytes, the
// decrypted bytes hold the document, and each table in it is JSON text of its own. The key is
// AppModel's current one, so it must be the key the save was written with. An unreadable file or
// an incomplete envelope throws.
SaveTables DecodeSaveFile(const std::string& file) {
    const std::optional<std::vector<uint8_t>> read = FileUtil::Read(file);
    if (!read) throw std::runtime_error("cannot read " + file);
    const std::vector<uint8_t>& bytes = *read;
    const CryptDB envelope = CryptDB::FromBytes(AsText(bytes));
    if (!envelope.iv || !envelope.encrypt) throw std::runtime_error("no envelope in " + file);
    std::vector<uint8_t> plain;
    CryptUtil::DecryptAES(AppModel::EncryptKey(), *envelope.encrypt, *envelope.iv, plain);
    const DBLocalStorage doc = DBLocalStorage::FromBytes(AsText(plain));
    SaveTables out;
    out.version = doc.version;
    out.incEquipment = doc.inc_t_equipment;
    // Must list the same tables as SaveTableNames() in the same order. A new table goes into both
    // at the same position, or rows end up under the wrong name.
    const DBLocalStorage::Table* members[] = {&doc.t_user,   &doc.t_login_bonus, &doc.t_equipment, &doc.t_item,
                                              &doc.t_avatar, &doc.t_area,        &doc.t_quest,     &doc.t_ad_time,
                                              &doc.t_time_bonus, &doc.t_purchase, &doc.t_present,  &doc.t_lootbox,
                                              &doc.t_craft,  &doc.t_skill};
    for (size_t i = 0; i < SaveTableNames().size(); ++i) {
        const DBLocalStorage::Table& t = *members[i];
        // A table absent from the document becomes JSON null, not an empty array, so readers test
        // is_array() before looping.
        out.tables[SaveTableNames()[i]] = t ? nlohmann::json::parse(AsText(*t)) : nlohmann::json();
    }
    return out;
}

// Converts a wall time in the zone `tz` to milliseconds since the epoch by switching the process's
// zone around mktime. In Asia/Tokyo, 10:00 on 1 January 1970 is 01:00 UTC and gives 3600000. No
// other thread should use local time meanwhile.
int64_t LocalMs(const std::string& tz, int year, int month, int day, int hour, int minute) {
    const char* old = ::getenv("TZ");
    // Copied because the pointer from getenv may no longer be valid after the setenv below.
    const std::string keep = old ? old : "";
    ::setenv("TZ", tz.c_str(), 1);
    ::tzset();
    std::tm tm{};
    // The tm structure counts years from 1900 and months from 0.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    // -1 leaves it to mktime to find out whether daylight saving applies on that date.
    tm.tm_isdst = -1;
    const time_t t = ::mktime(&tm);
    // A variable that was not set before is removed again, and the tzset after it makes the C
    // library take up the old zone.
    if (old) ::setenv("TZ", keep.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
    return static_cast<int64_t>(t) * 1000;
}

// ---------------------------------------------------------------- the world

void PlayWorld::PrepareSave(const fs::path& dataDir, const WorldOptions& options, int32_t gems,
                            const std::function<void()>& edit) {
    const int64_t clock = options.wallClockMs;
    SetUpEnvironment(dataDir, options, &clock);
    DBModel::Instance().StepMasterLoadingToEnd();
    AppModel::Instance().StartupDB();
    // The login check takes seconds, while the world's clock is in milliseconds.
    UserModel::Instance().ModifyLoginCheck(clock / 1000);
    if (gems > 0) UserModel::Instance().AddFreeGem(gems);
    // The edit runs after the login check and the gems and before Save, so its changes become part
    // of the same first-run file.
    if (edit) edit();
    if (!DBModel::Instance().Save()) throw std::runtime_error("the first-run save could not be written");
    TearDownEnvironment();
}

PlayWorld::PlayWorld(const fs::path& dataDir, WorldOptions options)
    : engine(std::make_unique<engine::VirtualClock>(kFrame)), m_Dir(dataDir), m_Options(std::move(options)) {
    // The address of the member is passed, because `options` has been moved from and ends with the
    // constructor. The clock therefore points into this object until the destructor takes it out.
    SetUpEnvironment(m_Dir, m_Options, &m_Options.wallClockMs);
    engine::Screen::SetSize(640, 1136);
    engine::ui::RegisterComponents();
    RegisterUIWidgets();
    engine::ui::UISystem::SetScreenSize(640, 1136);
    // Tweens and scheduled callbacks are advanced here with the engine's own frame times, so they
    // follow the virtual clock and not real time.
    engine.hooks().tweens.Add([] {
        engine::TweenManager::Instance().Update(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
        engine::rx::MainThreadScheduler::Instance().Update(engine::Time::deltaTime());
    });
    InstallShell();
    if (m_Options.registerHome) HomeScene::RegisterScene();
    PlayScene::RegisterScene();
    engine::StoredSettings::Shared().SetString(DesktopPublisher::AdAnswerKey, m_Options.adAnswer);
    engine::StoredSettings::Shared().SetString(DesktopPublisher::AdSecondsKey, "0");
    // Both generators start from the same seed, so their sequences repeat from one world to the
    // next when the seed and the order of draws are the same.
    XORandom::s_Rand().Srand(m_Options.sharedSeed);
    engine::Random::InitState(m_Options.sharedSeed);
    // The publisher bridge and the application root live across the scene switches.
    Vadodadove::Instance();
    AppManager::Instance();
}

PlayWorld::~PlayWorld() {
    // The engine is reset while the environment is still in place. TearDownEnvironment comes last
    // and removes the clock function before m_Options, which it points into, is destroyed.
    engine.Reset();
    engine::TweenManager::Instance().KillAll(false);
    engine::StoredSettings::SetSharedPath("");
    TearDownEnvironment();
}

void PlayWorld::Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame();
}

// Rounds up to whole frames. The small subtraction absorbs floating-point error: with frames of
// 1/60 s, 0.4 s is 24 frames, and a quotient a hair above 24 must not become 25.
void PlayWorld::Seconds(double seconds) { Frames(static_cast<int>(std::ceil(seconds / kFrame - 1e-6))); }

// The condition is tested before each frame and once more after the last, so a state already
// reached costs no frame and one reached in the final frame still counts.
bool PlayWorld::WaitUntil(const std::function<bool()>& done, double seconds) {
    const int frames = static_cast<int>(std::ceil(seconds / kFrame));
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        engine.Frame();
    }
    return done();
}

bool PlayWorld::BootHome() {
    auto op = engine::SceneManager::LoadSceneAdditiveAsync(HomeScene::SceneName);
    engine.Frame();
    // The load has to be complete after this single frame; there is no further waiting for it.
    if (!op->isDone() || op->failed()) return false;
    engine::SceneManager::SetActiveScene(op->scene());
    const bool ok = WaitUntil([] { return HomePresenter::ExistInstance() && HomePresenter::Instance()->IsStartupDone(); },
                              10.0);
    // Runs whether or not startup finished. `ok` was settled before it, so the result speaks only
    // of the startup.
    Seconds(0.5);
    return ok;
}

// Returns false at once without a home presenter or with an unknown area id. Otherwise it starts
// the run and returns true only when the stage can be played, not merely when it was asked for.
bool PlayWorld::StartArea(int32_t areaId, AppDef::RunMode mode, AppDef::AdBuff buff) {
    if (!HomePresenter::ExistInstance()) return false;
    const std::optional<DBMArea> area = AreaStageModel::Instance().GetMasterArea(areaId);
    if (!area) return false;
    HomePresenter::Instance()->StartExplore(*area, mode, buff);
    return WaitStageRunning();
}

bool PlayWorld::ResumeRun() {
    if (!HomePresenter::ExistInstance()) return false;
    HomePresenter::Instance()->ResumeExplore();
    return WaitStageRunning();
}

bool PlayWorld::HasPlay() { return PlayPresenter::ExistInstance(); }
// Neither this nor player() checks for null, so call them only after HasPlay() or a successful
// WaitStageRunning().
PlayPresenter& PlayWorld::play() { return *PlayPresenter::Instance(); }
PlayerAction& PlayWorld::player() { return *play().player(); }

bool PlayWorld::WaitStageRunning(double seconds) {
    return WaitUntil(
        [] {
            // HasPlay has to come first, since play() dereferences the presenter. The tests below
            // then ask for a running flow, an unlocked view and a player who is not paused.
            if (!HasPlay() || SceneLoader::Instance()->IsLoading()) return false;
            PlayPresenter& p = play();
            return p.flow().IsRunning() && !p.IsPause() && p.playView && !p.playView->IsLocked() && p.player() &&
                   !p.player()->IsPause;
        },
        seconds);
}

// The play presenter must be gone and the loader idle as well, so a home scene seen halfway
// through a switch does not count.
bool PlayWorld::WaitHome(double seconds) {
    return WaitUntil(
        [] {
            return !HasPlay() && HomePresenter::ExistInstance() && HomePresenter::Instance()->IsStartupDone() &&
                   !SceneLoader::Instance()->IsLoading();
        },
        seconds);
}

namespace {

// Runs the stage clearer a frame at a time; its error when it fails.
std::string RunClearer(PlayWorld& world, StageAutoClear::Steps steps) {
    StageAutoClear clear(steps);
    StageAutoClear::Status status;
    while ((status = clear.Step()) == StageAutoClear::Status::Running) world.Frames(1);
    // An empty string stands for success, which is how the callers tell the two outcomes apart.
    return status == StageAutoClear::Status::Done ? std::string() : clear.error();
}

}  // namespace

void PlayWorld::MovePlayerToExit() {
    const std::string error = RunClearer(*this, StageAutoClear::Steps::ExitOnly);
    if (!error.empty()) throw std::runtime_error(error);
}

// Tries once a frame, for up to 600 frames, until a hit is accepted. Frames in which the player is
// unbeatable or takes no damage are waited out, so game time may pass before the hit lands. False
// means no health component or no accepted hit.
bool PlayWorld::HitPlayer(int32_t damage) {
    PlayerAction& p = player();
    CharaHealth* health = p.charaHealth();
    if (!health) return false;
    for (int tries = 0; tries < 600; ++tries) {
        if (!p.IsUnbeatable && !health->IsNoDamage) {
            const engine::Vector3 at = p.transform()->position();
            if (p.HitDamage(damage, at)) return true;
        }
        engine.Frame();
    }
    return false;
}

bool PlayWorld::KillPlayer() {
    CharaHealth* health = player().charaHealth();
    // Damage is the present life plus the maximum: 30 of 100 gives 130, more than the player can
    // have left.
    return health && HitPlayer(health->Life() + health->LifeMax());
}

EnemyAction* PlayWorld::KillAnEnemy() {
    EnemyAction* killed = StageAutoClear::KillNearestEnemy();
    // After a kill two frames run before the caller looks, so the game can act on it. With nothing
    // killed no frame runs and null is returned.
    if (killed) Frames(2);
    return killed;
}

// Does not wait for the popup: false means it is not up at this moment. When it is, the first
// skill is taken.
bool PlayWorld::TakeOfferedSkill() {
    if (!IsShown("SkillPopup")) return false;
    Tap("SkillPopup", "btnSkill1");
    return true;
}

bool PlayWorld::DefeatTheBosses() {
    if (!HasPlay() || !play().playStage || !play().playStage->exitGate) return false;
    const std::string error = RunClearer(*this, StageAutoClear::Steps::BossesOnly);
    if (error.empty()) return true;
    std::fprintf(stderr, "play driver: %s\n", error.c_str());
    // On failure each enemy is listed on stderr to show what held the fight up; a life of -1 marks
    // one without a health component.
    for (EnemyAction* e : engine::FindObjectsOfType<EnemyAction>(true))
        std::fprintf(stderr, "  %s life %d boss %d no-damage %d active %d\n", e->gameObject()->name().c_str(),
                     e->charaHealth() ? e->charaHealth()->Life() : -1, e->charaHealth() && e->charaHealth()->IsBoss,
                     e->charaHealth() && e->charaHealth()->IsNoDamage, e->gameObject()->activeInHierarchy());
    return false;
}

bool PlayWorld::DropAtPlayer(const RewardInfo& reward) {
    PlayStage* stage = play().playStage.get();
    StageRewardDrop* drops = stage ? stage->GetComponent<StageRewardDrop>() : nullptr;
    if (!drops) return false;
    // Handles instead of raw pointers, because a pick-up may be destroyed while frames run. A
    // handle that has gone empty counts as taken below.
    std::vector<engine::Handle<DropItem>> items;
    for (DropItem* d : drops->DropReward(*player().transform(), reward)) items.emplace_back(d);
    if (items.empty()) return false;
    auto taken = [&items] {
        for (const engine::Handle<DropItem>& h : items)
            if (h && !h->IsObtained) return false;
        return true;
    };
    // The pieces fly off and come back to the player's feet.
    for (int i = 0; i < 600 && !taken(); ++i) {
        // Read anew each frame, since the player can move. The items are set 0.3 above that point
        // and keep their own z.
        const engine::Vector3 me = player().transform()->position();
        for (const engine::Handle<DropItem>& h : items)
            if (h && !h->IsObtained) h->transform()->SetPosition({me.x, me.y + 0.3f, h->transform()->position().z});
        engine.Frame();
    }
    if (!taken()) {
        for (const engine::Handle<DropItem>& h : items)
            if (h)
                std::fprintf(stderr, "play driver: a pick-up was not taken (can be taken %d, player paused %d)\n",
                             h->CanObtain(), player().IsPause);
    }
    return taken();
}

bool PlayWorld::IsShown(const std::string& popup) {
    engine::GameObject* g = FindObject(popup);
    // A popup that exists but is inactive, or sits under an inactive parent, counts as not shown.
    return g && g->activeInHierarchy();
}

// Touches the centre of a button as a finger would, so the tap passes through the game's own input
// handling. A button that is missing, hidden or off any canvas throws here, which is easier to
// trace than a wait that times out later. `settle` is the time given to the result before
// returning.
void PlayWorld::Tap(const std::string& popup, const std::string& button, double settle) {
    // The popup's show transition ends before its buttons take a touch.
    Seconds(0.4);
    engine::GameObject* g = FindChild(popup, button);
    if (!g) throw std::runtime_error("no " + button + " in " + popup);
    if (!g->activeInHierarchy()) throw std::runtime_error(popup + "/" + button + " is not shown");
    const std::optional<engine::Vector2> p = NamedObjects::ScreenCentre(g);
    if (!p) throw std::runtime_error(popup + "/" + button + " is not on a canvas");
    engine::Input::InjectTouch(p->x, p->y, engine::TouchPhase::Began, 0);
    // The press needs frames of its own before the release, so that the UI can see the two as
    // separate steps.
    Frames(2);
    engine::Input::InjectTouch(p->x, p->y, engine::TouchPhase::Ended, 0);
    Frames(2);
    Seconds(settle);
}

std::string PlayWorld::Text(const std::string& popup, const std::string& child) {
    engine::GameObject* g = FindChild(popup, child);
    if (!g) throw std::runtime_error("no " + child + " in " + popup);
    auto* text = g->GetComponent<engine::ui::Text>();
    // The child's own text wins; failing that, one below it is used, so naming a button gives its
    // label.
    if (!text) text = g->GetComponentInChildren<engine::ui::Text>(true);
    if (!text) throw std::runtime_error("no text at " + popup + "/" + child);
    return text->text();
}

void PlayWorld::SendToBackground() {
    // Focus goes before the pause here, and BringToForeground undoes the two in reverse order.
    engine.SendApplicationFocus(false);
    engine.SendApplicationPause(true);
}

void PlayWorld::BringToForeground() {
    engine.SendApplicationPause(false);
    engine.SendApplicationFocus(true);
}

void PlayWorld::SetAdAnswer(const std::string& answer) {
    engine::StoredSettings::Shared().SetString(DesktopPublisher::AdAnswerKey, answer);
}

// Calls the bridge's callback directly with success or failure. No frame runs here, so anything
// the callback leaves for later needs Frames from the caller.
void PlayWorld::AnswerAdNow(bool watched) {
    if (watched) Vadodadove::Instance()->JavaRewardADSucCallBack(DesktopPublisher::AnswerText);
    else Vadodadove::Instance()->JavaRewardADFailCallBack(DesktopPublisher::AnswerText);
}

// Reads the file on disk, so changes that are still only in memory do not appear.
SaveTables PlayWorld::DecodeSave() const { return DecodeSaveFile((m_Dir / DBModel::LocalDBName).string()); }

// One JSON value is expected per line. A file that does not exist gives an empty list, because
// getline fails at once, while a line that is not valid JSON throws.
std::vector<nlohmann::json> PlayWorld::AnalyticsLines() const {
    std::vector<nlohmann::json> out;
    std::ifstream in(m_Dir / DesktopAnalytics::FileName);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(nlohmann::json::parse(line));
    return out;
}

PlayWorld::StoredQuit PlayWorld::ReadStoredQuit() const {
    // Read from the stored settings themselves, not the model's copy in memory.
    StoredQuit out;
    const std::string text = engine::StoredSettings::Shared().GetString("quitdata");
    // With nothing stored the default StoredQuit is returned, and no decryption is tried.
    if (text.empty()) return out;
    const QuitSaveData q = RecordCrypt::Decrypt<QuitSaveData>(AppModel::EncryptKey(), text);
    // Filled by position, so this order must match the order of the fields in StoredQuit.
    out = {q.isExist, q.areaId, q.stageNo, q.countContinue, q.lv, q.exp, q.life, q.skills};
    return out;
}

}  // namespace playdriver
