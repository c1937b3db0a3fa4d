// The other roads of a run, each from a fresh first-run save through the real home and play
// scenes: advertisements that fail or never answer, the gem continue and too few gems, suspend
// and resume (with and without a continue taken before), a kill at the top level and one that is
// due a level-up, a stage that cannot be made, a way home that fails at first, and an
// advertisement that answers after its scene has gone.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/scene_manager.h"
#include "engine/core/template.h"
#include "datastore/db_model.h"
#include "models/app_model.h"
#include "models/area_stage_model.h"
#include "screens/home/home_presenter.h"
#include "models/avatar_model.h"
#include "models/skill_model.h"
#include "models/user_model.h"
#include "play/chara_health.h"
#include "play/drop_item.h"
#include "play/enemy_action.h"
#include "play/play_presenter.h"
#include "play/player_action.h"
#include "play/scene/play_scene.h"
#include "play/scene/play_view.h"
#include "play/scene/run_flow.h"
#include "playscene/play_driver.h"
#include "screens/home/home_scene.h"
#include "services/vadodadove.h"
#include "shell/app_res.h"
#include "shell/app_text.h"
#include "stage/stage_reward_drop.h"

namespace fs = std::filesystem;
using playdriver::PlayWorld;
using playdriver::SaveTables;
using playdriver::WorldOptions;

namespace {

constexpr int32_t kArea = 2;
constexpr int32_t kCureSkill = 3;  // a skill whose effect is a one-off cure


WorldOptions Tokyo(const std::string& adAnswer = "watched") {
    WorldOptions o;
    o.wallClockMs = playdriver::LocalMs("Asia/Tokyo", 2026, 12, 29, 9, 0);
    o.adAnswer = adAnswer;
    return o;
}

int64_t Coins(const SaveTables& s) { return s.tables.at("t_user")[0]["coin"].get<int64_t>(); }
int64_t Gems(const SaveTables& s) { return s.tables.at("t_user")[0]["free_gem"].get<int64_t>(); }

int CountEvents(const std::vector<nlohmann::json>& lines, const std::string& name) {
    int n = 0;
    for (const nlohmann::json& l : lines) n += l["event"] == name;
    return n;
}

// Clears stage 1 picking up 30 coins; `button` answers the result. The coins of the stage as
// the result shows them (the 30 and whatever else the player ran into) go to `coins`.
void ClearStageOne(PlayWorld& w, const std::string& button, int32_t* coins = nullptr) {
    ASSERT_TRUE(w.DropAtPlayer(RewardInfo::CreteCoinReward(30)));
    w.MovePlayerToExit();
    ASSERT_TRUE(w.WaitUntil([] { return PlayWorld::IsShown("ResultPopup"); }, 2.0));
    if (coins) *coins = PlayWorld::play().coin();
    w.Tap("ResultPopup", button);
}

void OpenPauseMenuAndExit(PlayWorld& w) {
    w.Tap("PlayView", "btnPause");
    w.Tap("PlayView", "btnExit");
}

// Writes a suspended-run record of area 2, stage 2 with this status and skills, as a suspend
// would have left it, before the home scene starts.
void StoreSuspendedRun(int32_t lv, int32_t exp, int32_t life, const std::vector<int32_t>& skills) {
    DBModel::Instance().StepMasterLoadingToEnd();
    ASSERT_TRUE(DBModel::Instance().Load(false));
    AppModel& app = AppModel::Instance();
    app.StartArea(kArea, AppDef::AdBuff::None, AppDef::RunMode::Daily);
    app.PlayStageNo(2);
    PlayerStatus status = AvatarModel::Instance().GetPlayerStatus(lv);
    status.exp = exp;
    status.life = life;
    SkillModel::Instance().ClearSkill();
    for (int32_t id : skills) SkillModel::Instance().AddSkill(id, status);
    ASSERT_TRUE(app.SetQuitData(status, SkillModel::Instance(), 12.5));
}

// One world over a fresh save with `gems` gems: the home screen started, `road` played.
void Road(const WorldOptions& options, int32_t gems, const std::function<void(PlayWorld&)>& road) {
    playdriver::TempDir dir;
    PlayWorld::PrepareSave(dir.path(), options, gems);
    PlayWorld w(dir.path(), options);
    road(w);
}

}  // namespace

TEST(PlayRoads, AdvertisementAnswers) {
    SCOPED_TRACE("failed: the doubling pays once, the continue becomes a retire");
    Road(Tokyo("failed"), 0, [](PlayWorld& w) {
        ASSERT_TRUE(w.BootHome());
        ASSERT_TRUE(w.StartArea(kArea, AppDef::RunMode::Daily));
        int32_t first = 0;
        ClearStageOne(w, "btnAdPlay", &first);
        ASSERT_TRUE(w.WaitStageRunning());
        EXPECT_GE(first, 30);
        EXPECT_EQ(Coins(w.DecodeSave()), first) << "rate 1";
        ASSERT_TRUE(w.DropAtPlayer(RewardInfo::CreteCoinReward(20)));
        ASSERT_TRUE(w.KillPlayer());
        ASSERT_TRUE(w.WaitUntil([] { return PlayWorld::IsShown("ContinuePopup"); }, 3.0));
        w.Tap("ContinuePopup", "btnAdPlay");
        ASSERT_TRUE(w.WaitUntil([] { return PlayWorld::IsShown("ResultPopup"); }, 3.0)) << "not watched: retire";
        const int32_t second = PlayWorld::play().coin();
        EXPECT_GE(second, 20);
        w.Tap("ResultPopup", "btnOk");
        ASSERT_TRUE(w.WaitHome());
        EXPECT_EQ(Coins(w.DecodeSave()), first + second);
        EXPECT_EQ(AppModel::Instance().CountContinue(), 0);
        EXPECT_EQ(CountEvents(w.AnalyticsLines(), "reward_ad"), 2) << "sent whether watched or not";
    });
}

TEST(PlayRoads, AnAdvertisementThatNeverAnswers) {
    Road(Tokyo("none"), 0, [](PlayWorld& w) {
        ASSERT_TRUE(w.BootHome());
        ASSERT_TRUE(w.StartArea(kArea, AppDef::RunMode::Daily));
        int32_t first = 0;
        ClearStageOne(w, "btnAdPlay", &first);
        PlayPresenter& p = PlayWorld::play();
        w.Seconds(60.0);
        EXPECT_EQ(AppModel::Instance().PlayStageNo(), 1) << "still waiting for the answer";
        EXPECT_TRUE(p.IsPause());
        // Time in the background does not count (the advertisement sends the game there).
        w.SendToBackground();
        w.Seconds(120.0);
        w.BringToForeground();
        EXPECT_EQ(AppModel::Instance().PlayStageNo(), 1);
        EXPECT_FALSE(PlayWorld::IsShown("btnBack")) << "the locked view opened no pause menu";
        w.Seconds(31.0);
        ASSERT_TRUE(w.WaitStageRunning()) << "90 s in the foreground: not watched";
        EXPECT_EQ(AppModel::Instance().PlayStageNo(), 2);
        EXPECT_EQ(Coins(w.DecodeSave()), first) << "rate 1";
        // The answer that finally comes is dropped.
        PlayWorld::AnswerAdNow(true);
        w.Seconds(1.0);
        EXPECT_EQ(Coins(w.DecodeSave()), first);
        EXPECT_EQ(AppModel::Instance().PlayStageNo(), 2);
        EXPECT_EQ(CountEvents(w.AnalyticsLines(), "clear_stage"), 1);
    });
}

TEST(PlayRoads, AnAnswerAfterTheSceneHasGoneReachesNothing) {
    Road(Tokyo("none"), 0, [](PlayWorld& w) {
        ASSERT_TRUE(w.BootHome());
        ASSERT_TRUE(w.StartArea(kArea, AppDef::RunMode::Daily));
        ClearStageOne(w, "btnAdPlay");
        engine::SceneManager::UnloadSceneAsync(engine::SceneManager::GetSceneByName(PlayScene::SceneName));
        ASSERT_TRUE(w.WaitUntil([] { return !PlayWorld::HasPlay(); }, 2.0));
        PlayWorld::AnswerAdNow(true);
        w.Seconds(1.0);
        EXPECT_EQ(Coins(w.DecodeSave()), 0) << "nothing banked by a presenter that is gone";
    });
}

TEST(PlayRoads, ContinueForGemsOrNone) {
    struct Case {
        const char* name;
        int32_t gems;
        bool offered;
    };
    for (const Case& c : {Case{"gems", 50, true}, Case{"too few gems", 29, false}}) {
        SCOPED_TRACE(c.name);
        Road(Tokyo(), c.gems, [&c](PlayWorld& w) {
            ASSERT_TRUE(w.BootHome());
            ASSERT_TRUE(w.StartArea(kArea, AppDef::RunMode::Daily));
            // The continue advertisement played a moment ago: its placement is not ready.
            Vadodadove::Instance()->PlayAD(DBTAdTime::AdType::Reborn, false);
            ASSERT_TRUE(w.KillPlayer());
            if (!c.offered) {
                // A dead player reaching the exit clears nothing.
                w.MovePlayerToExit();
                EXPECT_EQ(PlayWorld::play().flow().ending(), RunFlow::Ending::Death);
                ASSERT_TRUE(w.WaitUntil([] { return PlayWorld::IsShown("ResultPopup"); }, 3.0));
                EXPECT_FALSE(PlayWorld::IsShown("ContinuePopup"));
                w.Tap("ResultPopup", "btnOk");
                ASSERT_TRUE(w.WaitHome());
                EXPECT_EQ(Gems(w.DecodeSave()), c.gems);
                return;
            }
            ASSERT_TRUE(w.WaitUntil([] { return PlayWorld::IsShown("ContinuePopup"); }, 3.0));
            EXPECT_FALSE(PlayWorld::IsShown("btnAdPlay"));
            EXPECT_EQ(PlayWorld::Text("ContinuePopup", "btnGemUse"), "×30");
            w.Tap("ContinuePopup", "btnGemUse");
            ASSERT_TRUE(w.WaitStageRunning(5.0));
            EXPECT_EQ(Gems(w.DecodeSave()), c.gems - 30) << "paid and saved";
            EXPECT_EQ(AppModel::Instance().CountContinue(), 1);
            CharaHealth* h = PlayWorld::player().charaHealth();
            EXPECT_EQ(h->Life(), h->LifeMax());
            // Stage 1: the pause menu's exit retires at once.
            OpenPauseMenuAndExit(w);
            ASSERT_TRUE(w.WaitUntil([] { return PlayWorld::IsShown("ResultPopup"); }, 2.0));
            w.Tap("ResultPopup", "btnOk");
            ASSERT_TRUE(w.WaitHome());
        });
    }
}

TEST(PlayRoads, SuspendAndResume) {
    Road(Tokyo(), 0, [](PlayWorld& w) {
        ASSERT_TRUE(w.BootHome());
        ASSERT_TRUE(w.StartArea(kArea, AppDef::RunMode::Daily));
        // Stage 1: a hit taken and a kill (experience), then the exit.
        ASSERT_TRUE(w.HitPlayer(7));
        ASSERT_NE(w.KillAnEnemy(), nullptr);
        int32_t first = 0;
        ClearStageOne(w, "btnOk", &first);
        ASSERT_TRUE(w.WaitStageRunning());
        const PlayerStatus atStart = PlayWorld::play().playerStatus();
        EXPECT_LT(atStart.life, atStart.LifeMax());
        const PlayWorld::StoredQuit record = w.ReadStoredQuit();
        ASSERT_TRUE(record.isExist);
        EXPECT_EQ(record.life, atStart.life);
        EXPECT_EQ(record.exp, atStart.exp);

        // Stage 2: coins picked up, then suspend: nothing banked.
        ASSERT_TRUE(w.DropAtPlayer(RewardInfo::CreteCoinReward(20)));
        OpenPauseMenuAndExit(w);
        ASSERT_TRUE(w.WaitUntil([] { return PlayWorld::IsShown("RetireConfirmPopup"); }, 2.0));
        w.Tap("RetireConfirmPopup", "btnSuspend");
        ASSERT_TRUE(w.WaitHome());
        EXPECT_EQ(Coins(w.DecodeSave()), first) << "the interrupted stage's coins are lost";
        EXPECT_TRUE(w.ReadStoredQuit().isExist);
        EXPECT_EQ(w.ReadStoredQuit().stageNo, 2);

        // Resume: stage 2 again with the stored level, experience and life.
        ASSERT_TRUE(w.ResumeRun());
        const PlayerStatus resumed = PlayWorld::play().playerStatus();
        EXPECT_EQ(AppModel::Instance().PlayStageNo(), 2);
        EXPECT_EQ(resumed.lv, record.lv);
        EXPECT_EQ(resumed.exp, record.exp);
        EXPECT_EQ(resumed.life, record.life);
        EXPECT_EQ(PlayWorld::player().charaHealth()->Life(), record.life) << "not full life";
        EXPECT_TRUE(w.ReadStoredQuit().isExist) << "written anew at the stage's set-up";
    });
}

TEST(PlayRoads, ContinueSuspendResumeThenDeathRetires) {
    Road(Tokyo(), 0, [](PlayWorld& w) {
        ASSERT_TRUE(w.BootHome());
        ASSERT_TRUE(w.StartArea(kArea, AppDef::RunMode::Daily));
        ClearStageOne(w, "btnOk");
        ASSERT_TRUE(w.WaitStageRunning());
        ASSERT_TRUE(w.KillPlayer());
        ASSERT_TRUE(w.WaitUntil([] { return PlayWorld::IsShown("ContinuePopup"); }, 3.0));
        w.Tap("ContinuePopup", "btnAdPlay");
        ASSERT_TRUE(w.WaitStageRunning(5.0));
        OpenPauseMenuAndExit(w);
        w.Tap("RetireConfirmPopup", "btnSuspend");
        ASSERT_TRUE(w.WaitHome());
        EXPECT_EQ(w.ReadStoredQuit().countContinue, 1);

        ASSERT_TRUE(w.ResumeRun());
        EXPECT_EQ(AppModel::Instance().CountContinue(), 1);
        ASSERT_TRUE(w.KillPlayer());
        ASSERT_TRUE(w.WaitUntil([] { return PlayWorld::IsShown("ResultPopup"); }, 3.0)) << "no second continue";
        EXPECT_FALSE(PlayWorld::IsShown("ContinuePopup"));
        w.Tap("ResultPopup", "btnOk");
        ASSERT_TRUE(w.WaitHome());
        EXPECT_FALSE(w.ReadStoredQuit().isExist);
    });
}

TEST(PlayRoads, KillsAtTheTopLevelAndWithALevelUpDue) {
    struct Case {
        const char* name;
        int32_t lv, exp;
        bool popup;
    };
    for (const Case& c : {Case{"top level", 10, 0, false}, Case{"level-up due", 1, 29, true}}) {
        SCOPED_TRACE(c.name);
        Road(Tokyo(), 0, [&c](PlayWorld& w) {
            StoreSuspendedRun(c.lv, c.exp, 80, {kCureSkill});
            ASSERT_TRUE(w.BootHome());
            ASSERT_TRUE(w.ResumeRun());
            PlayPresenter& p = PlayWorld::play();
            ASSERT_EQ(p.playerStatus().lv, c.lv);
            EXPECT_EQ(p.playerStatus().life, 80);
            EXPECT_EQ(p.playerStatus().skill_temp_cure_life, 0) << "no cure left pending from before";
            // Kills until one is worth experience.
            int kills = 0;
            while (kills < 20) {
                if (!w.KillAnEnemy()) break;
                ++kills;
                w.Seconds(0.5);
                if (PlayWorld::IsShown("SkillPopup") || p.playerStatus().exp != c.exp) break;
            }
            ASSERT_GT(kills, 0) << "no enemy on the stage";
            if (c.popup) {
                EXPECT_TRUE(PlayWorld::IsShown("SkillPopup"));
                EXPECT_EQ(p.playerStatus().lv, 2);
                EXPECT_TRUE(p.IsPause());
                w.Tap("SkillPopup", "btnSkill1");
                EXPECT_FALSE(p.IsPause());
                EXPECT_EQ(p.playerStatus().skill_temp_cure_life, 0);
            } else {
                EXPECT_FALSE(PlayWorld::IsShown("SkillPopup"));
                EXPECT_EQ(p.playerStatus().lv, 10);
                EXPECT_FALSE(p.IsPause()) << "no level-up at the top";
            }
        });
    }
}

TEST(PlayRoads, EveryKillLeavesItsRewardWhereTheEnemyFellForThePlayerToTake) {
    Road(Tokyo(), 0, [](PlayWorld& w) {
        ASSERT_TRUE(w.BootHome());
        ASSERT_TRUE(w.StartArea(kArea, AppDef::RunMode::Daily));
        PlayPresenter& p = PlayWorld::play();
        int coinKills = 0;
        for (int kills = 0; kills < 6; ++kills) {
            std::set<DropItem*> before;
            for (DropItem* d : engine::FindObjectsOfType<DropItem>(false)) before.insert(d);
            EnemyAction* enemy = w.KillAnEnemy();
            if (!enemy) break;
            const RewardInfo reward = enemy->dropReward;
            const engine::Vector3 at = enemy->transform()->position();
            std::vector<DropItem*> made;
            for (DropItem* d : engine::FindObjectsOfType<DropItem>(false))
                if (!before.count(d)) made.push_back(d);
            SCOPED_TRACE("kill " + std::to_string(kills + 1) + ": " + reward.LogText());
            if (reward.kind() == RewardInfo::Kind::Coin) {
                ++coinKills;
                const StageRewardDrop::CoinSplit split = StageRewardDrop::SplitCoins(reward.coin);
                int32_t value = 0;
                for (DropItem* d : made) value += d->rewardInfo.coin;
                EXPECT_EQ(made.size(), static_cast<size_t>(split.largeCount + split.smallCount));
                EXPECT_EQ(value, split.total());
            } else {
                ASSERT_EQ(made.size(), 1u);
                EXPECT_EQ(made[0]->rewardInfo, reward);
            }
            for (DropItem* d : made) {
                const engine::Vector3 d_at = d->transform()->position();
                EXPECT_LT(std::abs(d_at.x - at.x) + std::abs(d_at.y - at.y), 1.0f) << "thrown out where the enemy fell";
            }
            w.Seconds(0.5);
            w.TakeOfferedSkill();
        }
        EXPECT_GT(coinKills, 0);
        // Brought to the player, the pick-ups are taken: the stage's coins count them.
        const int32_t coinsBefore = p.coin();
        int32_t dropped = 0;
        for (DropItem* d : engine::FindObjectsOfType<DropItem>(false))
            if (!d->IsObtained && d->itemType == DropItem::ItemType::Coin) dropped += d->rewardInfo.coin;
        ASSERT_GT(dropped, 0);
        for (int frame = 0; frame < 120; ++frame) {
            const engine::Vector3 me = PlayWorld::player().positionMidXY();
            for (DropItem* d : engine::FindObjectsOfType<DropItem>(false))
                if (!d->IsObtained && d->CanObtain()) d->transform()->SetPosition({me.x, me.y, d->transform()->position().z});
            w.Frames(1);
        }
        EXPECT_EQ(p.coin(), coinsBefore + dropped);
    });
}

TEST(PlayRoads, AStageThatCannotBeMadeGoesHomeWithAMessage) {
    // The meadow deck without its wall template: every stage of its areas fails.
    const std::string deckPath = "Prefabs/Stages/deck_meadow/deck";
    std::ifstream in(std::string(BLOCKRUN_ASSETS_DIR) + "/" + deckPath + ".json");
    std::stringstream text;
    text << in.rdbuf();
    std::string broken = text.str();
    broken = broken.substr(0, broken.rfind('}')) + R"(, "terrWall": "Test/Absent"})";
    for (AppRes::Language lang : {AppRes::Language::English, AppRes::Language::Japanese,
                                  AppRes::Language::ChineseSimplified, AppRes::Language::ChineseTraditional}) {
        SCOPED_TRACE(static_cast<int>(lang));
        engine::Template::ClearCache();
        engine::SetTemplateTextLoader([&](const std::string& path) -> std::string {
            if (path == deckPath) return broken;
            std::ifstream f(std::string(BLOCKRUN_ASSETS_DIR) + "/" + path + ".json", std::ios::binary);
            if (!f) throw std::runtime_error("no " + path);
            std::stringstream s;
            s << f.rdbuf();
            return s.str();
        });
        Road(Tokyo(), 0, [lang](PlayWorld& w) {
            ASSERT_TRUE(w.BootHome());
            AppText::Instance().language(lang);
            const std::optional<DBMArea> area = AreaStageModel::Instance().GetMasterArea(kArea);
            HomePresenter::Instance()->StartExplore(*area, AppDef::RunMode::Daily, AppDef::AdBuff::None);
            ASSERT_TRUE(w.WaitUntil([] { return PlayWorld::IsShown("ConfirmPopup"); }, 10.0));
            EXPECT_EQ(PlayWorld::Text("ConfirmPopup", "lblMesasge"),
                      AppText::Instance().GetStr(AppRes::KeyName(AppRes::Str::msg_exploration_failure)));
            EXPECT_EQ(PlayWorld::play().flow().ending(), RunFlow::Ending::Failed);
            w.Tap("ConfirmPopup", "btnOk");
            ASSERT_TRUE(w.WaitHome());
            EXPECT_FALSE(w.ReadStoredQuit().isExist);
        });
        engine::SetTemplateTextLoader(nullptr);
        engine::Template::ClearCache();
    }
}

TEST(PlayRoads, AFailedWayHomeStaysStoppedAndTriesAgain) {
    WorldOptions o = Tokyo();
    o.registerHome = false;
    Road(o, 0, [](PlayWorld& w) {
        // The play scene started alone (as --scene Play does): stage 1 of area 1.
        auto op = engine::SceneManager::LoadSceneAdditiveAsync(PlayScene::SceneName);
        w.Frames(1);
        ASSERT_TRUE(op->isDone() && !op->failed()) << op->error();
        engine::SceneManager::SetActiveScene(op->scene());
        ASSERT_TRUE(w.WaitStageRunning());
        OpenPauseMenuAndExit(w);
        ASSERT_TRUE(w.WaitUntil([] { return PlayWorld::IsShown("ResultPopup"); }, 2.0));
        w.Tap("ResultPopup", "btnOk");
        w.Seconds(3.5);
        PlayPresenter& p = PlayWorld::play();
        EXPECT_GE(p.homeRequests(), 3) << "asked again";
        EXPECT_TRUE(p.IsPause());
        EXPECT_TRUE(p.playView->IsLocked());
        EXPECT_EQ(p.flow().ending(), RunFlow::Ending::Retire);
        HomeScene::RegisterScene();
        ASSERT_TRUE(w.WaitHome(5.0));
    });
}
