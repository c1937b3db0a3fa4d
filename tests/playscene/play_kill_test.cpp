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
// compares it with the record left behind. Between runs the children take home actions (loot
// boxes for gems or keys, enhance, purge, merge, craft start, hurry and collection, equip and
// unset, quest claims, skill unlocks, the time bonus, stamina for gems), each with the rule its
// change must keep (kill_ledger.h): nothing granted twice, nothing owned lost. Workers run in
// parallel to keep the time modest.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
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
#include "models/craft_model.h"
#include "play/scene/run_flow.h"
#include "playscene/kill_ledger.h"
#include "playscene/play_driver.h"
#include "screens/home/home_equip_handlers.h"
#include "screens/home/home_guild_handlers.h"
#include "screens/home/home_presenter_wiring.h"
#include "screens/home/home_shop_handlers.h"
#include "screens/home_test_support.h"
#include "screens/popups/equipment/equip_merge_popup.h"

extern char** environ;

namespace fs = std::filesystem;
using playdriver::PlayWorld;
using playdriver::WorldOptions;
using killledger::Holdings;
using killledger::Rule;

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
    int days = 0;                  // days begun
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
        } else if (what == "day") {
            ++v.days;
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


// ---------------------------------------------------------------- home actions

// What the save holds now, as the parent reads it.
Holdings SavedHoldings(const fs::path& dir) {
    return killledger::HoldingsOf(playdriver::DecodeSaveFile((dir / "localdb.sav").string()));
}

// A touch down and up on a widget, then time for its reaction.
void TapWidget(PlayWorld& w, engine::Component* c, double settle = 0.6) {
    if (!c || !c->gameObject()->activeInHierarchy()) return;
    w.Seconds(0.4);
    auto* rt = c->GetComponent<engine::ui::RectTransform>();
    engine::ui::UISystem::UpdateLayout();
    const engine::Vector2 p = rt->rootCanvas()->CanvasToScreen(rt->canvasRect().center());
    engine::Input::InjectTouch(p.x, p.y, engine::TouchPhase::Began, 0);
    w.Frames(2);
    engine::Input::InjectTouch(p.x, p.y, engine::TouchPhase::Ended, 0);
    w.Frames(2);
    w.Seconds(settle);
}

// Every popup the home scene shows is put away, so the next action starts on a free view.
void PutPopupsAway(PlayWorld& w) {
    HomePresenter& home = *HomePresenter::Instance();
    std::vector<UIView*> views = home.wiring->popups().All();
    for (UIView* v : {static_cast<UIView*>(home.loginBonusPopup.get()), static_cast<UIView*>(home.presentPopup.get())})
        views.push_back(v);
    for (int round = 0; round < 3; ++round)
        for (UIView* v : views)
            if (v && v->gameObject()->activeInHierarchy()) {
                v->Hide();
                w.Seconds(0.5);
            }
    if (home.homeView && home.homeView->IsLocked() && !home.homeView->IsModalHeld()) home.homeView->Unlock();
}

struct HomeAction {
    std::string kind;
    Rule rule;
    std::function<void()> run;
    // Picks on screen that change nothing stored (the merge popup's two pieces), before the rule
    // is written; false when the picks could not be made, and the action is dropped.
    std::function<bool()> prepare = nullptr;
};

Rule Paid(Holdings exact, int rewards = 0) {
    Rule r;
    r.exact = std::move(exact);
    r.rewards = rewards;
    return r;
}

RewardInfo QuestReward(const DBMQuest& q) {
    RewardInfo r;
    r.item_id = q.item_id;
    r.item_count = q.item_count;
    r.equip_id = q.equip_id;
    r.equip_rarity = q.equip_rarity;
    r.coin = q.coin;
    r.vmoney = q.vmoney;
    return r;
}

// One home action the player can take now, picked at random (none when nothing fits the roll).
std::optional<HomeAction> PickHomeAction(PlayWorld& w, std::mt19937& rng) {
    HomePresenter& home = *HomePresenter::Instance();
    HomePresenterWiring& wiring = *home.wiring;
    EquipmentModel& equips = EquipmentModel::Instance();
    const DBTUser user = UserModel::Instance().GetUser();
    const int roll = static_cast<int>(rng() % 10);
    std::vector<DBTEquipment> pieces = equips.GetEquipments();
    std::shuffle(pieces.begin(), pieces.end(), rng);
    switch (roll) {
        case 0: {  // a loot box for gems or for its key: the price, and exactly one of its prizes
            for (const LootBoxInfo& box : LootBoxModel::Instance().GetLootBoxInfos()) {
                const int32_t id = box.lootBox.loot_box_id;
                auto withPrizes = [id](Rule r) {
                    for (const DBMLootBoxDetail& d :
                         DBModel::Instance().dbMLootBoxDetailCache().FindByLootboxId(id).value_or(std::vector<DBMLootBoxDetail>{}))
                        r.oneOf.push_back(killledger::RewardDelta(d.ToRewardInfo()));
                    return r;
                };
                if (box.keyItem && box.userItem && box.userItem->count > 0 && rng() % 2) {
                    const int32_t key = box.keyItem->item_id;
                    return HomeAction{"lootkey", withPrizes(Paid({{"item:" + std::to_string(key), -1}}, 1)),
                                      [&wiring, id, key] { wiring.shop()->OnDrawLootBox(id, key, HomeShopHandlers::DrawType::UseKeyItem); }};
                }
                if (box.lootBox.need_vmoney > 0 && user.free_gem >= box.lootBox.need_vmoney)
                    return HomeAction{"lootgem", withPrizes(Paid({{"gem", -box.lootBox.need_vmoney}}, 1)),
                                      [&wiring, id] { wiring.shop()->OnDrawLootBox(id, 0, HomeShopHandlers::DrawType::UseGem); }};
            }
            return std::nullopt;
        }
        case 1: {  // enhance a piece
            for (const DBTEquipment& e : pieces) {
                if (e.lv >= e.MaxLevel()) continue;
                const auto master = equips.GetMasterEquipment(e.equipment_id);
                const auto cost = equips.GetMasterEquipCost(e.lv);
                if (!master || !cost || cost->cost > user.coin) continue;
                const auto materials = equips.GetMasterMaterials(master->material_id);
                Holdings exact{{"coin", -int64_t{cost->cost}}, {"lv:" + std::to_string(e.equipment_id), 1}};
                bool enough = true;
                for (const DBMMaterial& m : materials.value_or(std::vector<DBMMaterial>{})) {
                    const auto held = ItemModel::Instance().GetItem(m.item_id);
                    enough = enough && held && held->count >= m.item_count;
                    exact["item:" + std::to_string(m.item_id)] -= m.item_count;
                }
                if (!enough) continue;
                return HomeAction{"enhance", Paid(exact), [&wiring, e] { wiring.equip()->OnEnhance(e); }};
            }
            return std::nullopt;
        }
        case 2: {  // purge a piece nobody wears (one of each kind stays)
            for (const DBTEquipment& e : pieces) {
                if (e.slot > 0 || pieces.size() < 4) continue;
                const PurgeRefund refund = equips.CalcPurgeRefund(e.equipment_uid);
                const std::string id = std::to_string(e.equipment_id);
                Holdings exact{{"coin", refund.sell_coin}, {"piece:" + id, -1}, {"lv:" + id, -e.lv}, {"rar:" + id, -e.rarity}};
                for (const RefundItem& r : refund.purge_materials) exact["item:" + std::to_string(r.item_id)] += r.item_count;
                return HomeAction{"purge", Paid(exact), [&w, &wiring, e] {
                                      wiring.equip()->OnPurge(e);
                                      TapWidget(w, wiring.popups().equipPurge->btnDecide.get(), 1.0);
                                  }};
            }
            return std::nullopt;
        }
        case 3: {  // put a piece on, or take one off
            for (const DBTEquipment& e : pieces) {
                const auto action = e.slot > 0 ? HomePresenter::EquipAction::Unset : HomePresenter::EquipAction::Equip;
                if (e.slot == static_cast<int32_t>(DBTEquipment::EquipSlot::Weapon1)) continue;  // the weapon stays on
                return HomeAction{e.slot > 0 ? "unset" : "equip", Paid({}),
                                  [&home, action, e] { home.OnActionEquipment(action, e); }};
            }
            return std::nullopt;
        }
        case 4: {  // claim a quest that is done
            for (const QuestInfo& q : QuestModel::Instance().GetQuests()) {
                if (!q.CanGetReward()) continue;
                Holdings exact = killledger::RewardDelta(QuestReward(q.m_quest));
                exact["claimed:" + std::to_string(q.m_quest.quest_id)] += 1;
                return HomeAction{"quest", Paid(exact), [&wiring, q] { wiring.guild()->OnGetReward(q); }};
            }
            return std::nullopt;
        }
        case 5: {  // unlock a skill
            for (const SkillInfo& s : SkillModel::Instance().GetUnlockSkills()) {
                if (s.IsUnlocked() || s.m_skill.unlock_cost > user.coin) continue;
                const int32_t id = s.m_skill.skill_id;
                return HomeAction{"skill", Paid({{"coin", -int64_t{s.m_skill.unlock_cost}}, {"skill:" + std::to_string(id), 1}}),
                                  [&home, id] { home.homeView->onUnlockSkill(id); }};
            }
            return std::nullopt;
        }
        case 6: {  // the time bonus, when one is due
            const std::optional<TimeBonusInfo> next = TimeBonusModel::Instance().GetNextBonusInHome();
            if (!next || next->RestTime() > 0) return std::nullopt;
            // A watched advertisement doubles it; the day's count starts again on a new day.
            Rule r = Paid({}, 2);
            r.free = {"tb:"};
            return HomeAction{"timebonus", r, [&w, &home, &wiring, info = *next] {
                                  home.homeView->onShowTimeBonus(home.homeView.get(), info);
                                  w.Seconds(0.6);
                                  TapWidget(w, wiring.popups().timeBonusAdConfirm->btnAdPlay.get(), 1.5);
                                  TapWidget(w, wiring.popups().timeBonus->btnClose.get(), 1.0);
                              }};
        }
        case 7: {  // merge two copies: the first picked rises a rarity, the second is used up
            for (const DBTEquipment& main : pieces) {
                if (!main.CanMerge()) continue;
                for (const DBTEquipment& sub : pieces) {
                    if (sub.equipment_uid == main.equipment_uid || sub.equipment_id != main.equipment_id ||
                        sub.rarity != main.rarity || sub.slot > 0)
                        continue;
                    const std::string id = std::to_string(main.equipment_id);
                    EquipMergePopup* popup = wiring.popups().equipMerge.get();
                    auto pick = [&w, &home, popup, main, sub] {
                        popup->ShowMergeEquipments(home.homeView.get(), EquipmentModel::Instance().GetMergeEquipments(), nullptr);
                        w.Seconds(0.6);
                        for (int64_t uid : {main.equipment_uid, sub.equipment_uid})
                            for (const auto& b : popup->equipButtons())
                                // A pick plays out before the list takes the next one.
                                if (b && b->GetEquipment() && b->GetEquipment()->equipment_uid == uid) TapWidget(w, b.get(), 1.0);
                        return popup->selectedMainEquip() && popup->selectedSubEquip() &&
                               popup->selectedMainEquip()->equipment_uid == main.equipment_uid &&
                               popup->selectedSubEquip()->equipment_uid == sub.equipment_uid;
                    };
                    HomeAction merge{"merge",
                                     Paid({{"piece:" + id, -1}, {"rar:" + id, 1 - sub.rarity}, {"lv:" + id, -sub.lv}}),
                                     [&w, popup] { TapWidget(w, popup->btnDecide.get(), 2.0); }, pick};
                    return merge;
                }
            }
            return std::nullopt;
        }
        case 8: {  // a craft: started with its materials, hurried for gems, or collected
            for (const CraftInfo& info : CraftModel::Instance().GetEquipCrafts()) {
                if (info.IsGetable())
                    return HomeAction{"craftget", Paid({{"piece:" + std::to_string(info.m_equip.equipment_id), 1}}),
                                      [&wiring, info] { wiring.equip()->OnCompleteCraft(info); }};
                if (info.IsCraftingNow()) {
                    const int32_t cost = CraftModel::CalcGemCost(info.equipCraft->craft_ut);
                    if (cost <= 0 || user.free_gem < cost) continue;
                    return HomeAction{"crafttime", Paid({{"gem", -cost}}), [&wiring, info] {
                                          wiring.equip()->OnTimeReduction(info, EquipCraftPanel::PayType::UseGem);
                                      }};
                }
                if (!info.CanCraftable() || !info.HasAllMaterials()) continue;
                Holdings exact;
                std::vector<int64_t> uids;
                bool enough = true;
                for (const CraftMaterialInfo& mat : info.craftMats) {
                    const DBMCraftMaterial& m = mat.m_craft_material;
                    if (mat.kind() == CraftMaterialInfo::Kind::Item) {
                        exact["item:" + std::to_string(m.item_id)] -= m.item_count;
                        continue;
                    }
                    if (mat.kind() != CraftMaterialInfo::Kind::Equip) continue;
                    const std::vector<EquipInfo> offered = HomeEquipHandlers::CraftCandidates(m.equip_id, m.equip_rarity, 0, uids);
                    if (offered.empty()) {
                        enough = false;
                        break;
                    }
                    uids.push_back(offered.front().t_equip->equipment_uid);
                    exact["piece:" + std::to_string(m.equip_id)] -= 1;
                }
                if (!enough) continue;
                return HomeAction{"craft", Paid(exact), [&wiring, uids, info] { wiring.equip()->OnCraft(uids, info); }};
            }
            return std::nullopt;
        }
        default: {  // buy stamina for gems: the offer opens when a run needs more than there is
            const int32_t cost = AppModel::Instance().StaminaRecoverCost();
            const std::optional<DBMArea> area = AreaStageModel::Instance().GetMasterArea(kArea);
            if (!area || StaminaModel::Instance().NowStaminaInfo().staminaNow >= area->stamina || user.free_gem < cost ||
                AdModel::Instance().CanUseAd(DBTAdTime::AdType::PhysicalRecovery, false, false))
                return std::nullopt;
            return HomeAction{"stamina", Paid({{"gem", -cost}}), [&w, &wiring] {
                                  wiring.shop()->OnStartExplore(kArea, AppDef::RunMode::Daily);
                                  TapWidget(w, wiring.popups().stamina->btnGemUse.get(), 1.0);
                              }};
        }
    }
}

// Takes one home action, with its rule written before it starts and its change once it is saved.
void TakeHomeAction(PlayWorld& w, Ledger& ledger, std::mt19937& rng) {
    std::optional<HomeAction> act;
    for (int tries = 0; tries < 8 && !act; ++tries) act = PickHomeAction(w, rng);
    if (!act) return;
    if (act->prepare && !act->prepare()) {
        PutPopupsAway(w);
        return;
    }
    const Holdings before = SavedHoldings(w.dataDir());
    ledger.Line("begin " + act->kind + " " + act->rule.Format());
    act->run();
    w.Seconds(0.3);
    PutPopupsAway(w);
    ledger.Line("done " + act->kind + " " + killledger::Format(killledger::Diff(before, SavedHoldings(w.dataDir()))));
}
}  // namespace

TEST(PlayKill, ChildRun) {
    const char* dir = std::getenv(ChildDirVar);
    if (!dir) GTEST_SKIP() << "run by PlayKill.RandomKillsNeverBreakTheSaveNorBankTwice";
    const uint32_t seed = static_cast<uint32_t>(std::strtoul(std::getenv(ChildSeedVar), nullptr, 10));
    std::mt19937 rng(seed);
    const fs::path ledgerFile = fs::path(dir) / LedgerName;
    Ledger ledger(ledgerFile);
    // Now and then a child starts on the next day: the day's login bonus and presents are due.
    int day = ReadLedger(ledgerFile).days;
    if (rng() % 3 == 0) ledger.Line("day " + std::to_string(++day));
    WorldOptions options = Tokyo(seed);
    options.wallClockMs += int64_t{day} * 86400000;
    PlayWorld w(dir, options);
    {
        const Holdings before = SavedHoldings(dir);
        const int64_t today = (options.wallClockMs / 1000 + 9 * 3600) / 86400;
        const int64_t checked = before.count("checkday") ? before.at("checkday") : 0;
        Rule rule = Paid({}, 0);
        if (checked != today) {
            // The day's grants and the day's stamp reach the save together.
            rule = Paid({{"checkday", today - checked}}, 20);
            rule.free = {"login:", "present:", "tb:"};
        }
        ledger.Line(std::string("begin ") + (checked != today ? "daily " : "boot ") + rule.Format());
        ASSERT_TRUE(w.BootHome());
        PutPopupsAway(w);
        ledger.Line(std::string("done ") + (checked != today ? "daily " : "boot ") +
                    killledger::Format(killledger::Diff(before, SavedHoldings(dir))));
    }
    for (;;) {
        for (int n = 3 + static_cast<int>(rng() % 6); n > 0; --n) TakeHomeAction(w, ledger, rng);
        AppModel& app = AppModel::Instance();
        LedgerView view = ReadLedger(ledgerFile);
        int run = view.lastRun;
        // A run banks what its stages found and loses nothing the player owned.
        Rule runRule = Paid({}, 100000);
        runRule.free = {"tb:"};
        const Holdings before = SavedHoldings(dir);
        ledger.Line("begin run " + runRule.Format());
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
        ledger.Line("done run " + killledger::Format(killledger::Diff(before, SavedHoldings(dir))));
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


// The ledger's changes since the last kill against the save this kill left. `held` is what the
// save held after the last kill and becomes what it holds now; `killedIn` the kind of action
// the kill cut short ("" between actions).
std::string CheckHoldings(const fs::path& dir, Holdings& held, std::string& killedIn) {
    Holdings now;
    try {
        now = SavedHoldings(dir);
    } catch (const std::exception& e) {
        return std::string("the save does not decode: ") + e.what();
    }
    std::vector<std::string> lines;
    {
        std::ifstream in(dir / LedgerName);
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("kill", 0) == 0) lines.clear();
            else lines.push_back(line);
        }
    }
    Holdings expected = held;
    std::optional<Rule> open;
    std::string openKind;
    std::string fault;
    for (const std::string& line : lines) {
        std::istringstream words(line);
        std::string what, kind;
        words >> what >> kind;
        std::string rest;
        std::getline(words, rest);
        if (what == "begin") {
            open = Rule::Parse(rest);
            openKind = kind;
        } else if (what == "done" && open) {
            const Holdings change = killledger::ParseHoldings(rest);
            const std::string broken = open->Check(change);
            if (!broken.empty() && fault.empty()) fault = kind + ": " + broken;
            expected = killledger::Sum(expected, change);
            open.reset();
        }
    }
    killedIn = open ? openKind : "";
    held = now;
    if (!fault.empty()) return fault;
    if (now == expected) return {};
    const Holdings change = killledger::Diff(expected, now);
    if (!open) return "the save moved between actions: " + killledger::Format(change);
    const std::string broken = open->Check(change);
    if (!broken.empty()) return "killed in " + openKind + ", the save is neither before nor after it: " + broken;
    return {};
}

}  // namespace

TEST(PlayKill, RandomKillsNeverBreakTheSaveNorBankTwice) {
    // At least 200 kills, spread over the home actions and the runs.
    constexpr int Workers = 5;
    constexpr int KillsPerWorker = 40;
    std::mt19937 rng(20261229u);
    // A child of the sanitizer build runs several times slower: it is given longer before its kill
    // so that it gets as far through its actions and runs.
#ifdef BLOCKRUN_SANITIZED
    constexpr int Slowdown = 4;
#else
    constexpr int Slowdown = 1;
#endif
    std::uniform_int_distribution<int> delayMs(30 * Slowdown, 900 * Slowdown);

    struct Worker {
        fs::path dir;
        pid_t pid = -1;
        std::chrono::steady_clock::time_point killAt;
        int kills = 0;
        Holdings held;
    };
    std::map<std::string, int> killedIn;
    std::vector<Worker> workers(Workers);
    const fs::path root = fs::temp_directory_path() / ("play-kill-" + std::to_string(::getpid()));
    fs::remove_all(root);
    uint32_t seed = 1;
    for (int i = 0; i < Workers; ++i) {
        workers[i].dir = root / std::to_string(i);
        fs::create_directories(workers[i].dir);
        // Gems, coins, keys and materials for the home actions, and spare pieces to merge and purge.
        PlayWorld::PrepareSave(workers[i].dir, Tokyo(0), 5000, [] {
            DBTUser u = UserModel::Instance().GetUser();
            u.coin += 200000;
            DBModel::Instance().dbTUserCache().Upsert(u);
            for (int32_t kind = 0; kind <= 8; ++kind)
                for (const DBMItem& item : ItemModel::Instance().GetMasterItems(kind)) ItemModel::Instance().AddItem(item.item_id, 40);
            for (int32_t id : {1301, 1301, 1302, 1303, 1303}) EquipmentModel::Instance().AddEquip(id, 2);
        });
    }
    // Decoding needs the game's key, which the data directory does not change.
    AppModel::SetDataDirectory(root.string());
    for (Worker& w : workers) w.held = SavedHoldings(w.dir);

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
            std::string fault = CheckLeftovers(w.dir);
            std::string in;
            if (fault.empty()) fault = CheckHoldings(w.dir, w.held, in);
            Ledger(w.dir / LedgerName).Line("kill " + std::to_string(w.kills) + " in " + (in.empty() ? "-" : in));
            ++killedIn[in.empty() ? "-" : in];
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
    for (const std::string& f : faults) ADD_FAILURE() << f;
    int home = 0;
    std::string spread;
    for (const auto& [kind, n] : killedIn) {
        spread += " " + kind + ":" + std::to_string(n);
        if (kind != "run" && kind != "-") home += n;
    }
    std::printf("kills:%s\n", spread.c_str());
    // The actions the children finished, for the record of what the kills fell among.
    std::map<std::string, int> finished;
    for (const Worker& w : workers) {
        std::ifstream in(w.dir / LedgerName);
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            std::string what, kind;
            words >> what >> kind;
            if (what == "done") ++finished[kind];
        }
    }
    std::string done;
    for (const auto& [kind, n] : finished) done += " " + kind + ":" + std::to_string(n);
    std::printf("finished actions:%s\n", done.c_str());
    EXPECT_GE(total, 200);
    EXPECT_GE(home, 30) << "too few kills in the middle of home actions:" << spread;
    EXPECT_GE(killedIn["run"], 40) << "too few kills in the middle of runs:" << spread;
    EXPECT_GT(endings, 40) << "the children did not get far enough between kills";
    if (faults.empty()) fs::remove_all(root);
}
