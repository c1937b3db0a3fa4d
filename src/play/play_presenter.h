#pragma once
// The presenter of the "Play" scene: it plays one run of one area. At the run start it builds
// the run's status (level 1 with the acquired skills, or a suspended run's values); for every
// stage it pauses, has the stage world generate the stage with the day's seed (daily mode),
// writes the suspended-run record from stage 2 on, places the player at the entrance and lets
// the run go on. It listens to the player's streams and the stage's callbacks, shows them on
// the head-up display and ends stages and runs: the result with the doubling offer, the loot
// banked through the models and saved, the next stage behind a fade or home after the last, one
// continue per run after a death, retire, suspend, and the level-up with its skill choice.
//
// Game time is stopped and restarted only through the run's pause reasons (RunFlow): the menu,
// popups, a death and the stage set-up each hold their own reason, and time runs again only
// when none is held. One ending runs at a time: the exit clears a stage once, and a dead player
// cannot clear it. A stage that fails to generate returns home with a message.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "datastore/dbm_area.h"
#include "datastore/reward_info.h"
#include "engine/core/component_registry.h"
#include "engine/core/routine.h"
#include "engine/reactive/disposable.h"
#include "models/player_status.h"
#include "play/scene/run_flow.h"
#include "shell/app_res.h"
#include "shell/scene_presenter.h"

class PlayerAction;
class PlayStage;
class PlayView;
class ConfigPopup;
class SkillPopup;
class TutorialConfirmPopup;
class RetireConfirmPopup;
class ResultPopup;
class ContinuePopup;
class TimeBonusPopup;
class HelpPopup;
class ConfirmPopup;
class FadeView;
class Minimap;
class PlayEffector;
class PlayEvent;
class TreasureChest;
class CharaCore;
class DropItem;
struct HitInfo;

class PlayPresenter : public ScenePresenter<PlayPresenter> {
public:
    static constexpr float TimeTutorialPopupDelay = 0.4f;
    static constexpr float HalderMeterScale = 4.8f;
    static constexpr float TimeDelayDestroy = 5.0f;
    static constexpr float TimeStageStartWait = 0.5f;
    static constexpr const char* HomeSceneName = "Home";
    // Real seconds between two requests for the home scene when a switch fails.
    static constexpr float HomeRetrySeconds = 1.0f;

    engine::Handle<PlayerAction> m_Player;
    engine::Handle<PlayStage> playStage;
    engine::Handle<PlayView> playView;
    engine::Handle<ConfigPopup> configPopup;
    engine::Handle<SkillPopup> skillPopup;
    engine::Handle<TutorialConfirmPopup> tutorialConfirmPopup;
    engine::Handle<RetireConfirmPopup> retireConfirmPopup;
    engine::Handle<ResultPopup> resultPopup;
    engine::Handle<ContinuePopup> continuePopup;
    engine::Handle<TimeBonusPopup> timeBonusPopup;
    engine::Handle<HelpPopup> helpPopup;
    engine::Handle<ConfirmPopup> confirmPopup;
    engine::Handle<FadeView> fadeView;
    engine::Handle<Minimap> minimap;          // may be absent
    engine::Handle<PlayEffector> playEffector;  // may be absent

    static void DeclareFields(engine::FieldList& f);

    PlayerAction* player() const { return m_Player.get(); }
    bool IsPause() const { return m_Flow.IsPause(); }
    const RunFlow& flow() const { return m_Flow; }
    const PlayerStatus& playerStatus() const { return m_PlayerStatus; }
    int32_t coin() const { return m_Coin; }
    const std::vector<RewardInfo>& rewards() const { return m_Rewards; }
    double timeInPlayArea() const { return m_TimeInPlayArea; }
    double timeInPlayStage() const { return m_TimeInPlayStage; }
    // The seed the current stage was generated with (0: a fresh layout).
    int32_t stageSeed() const { return m_StageSeed; }
    // Requests for the home scene made so far (retries included) and rewarded advertisements
    // asked for, for tests and the log.
    int homeRequests() const { return m_HomeRequests; }
    int adRequests() const { return m_AdRequests; }
    bool IsInBackground() const { return m_IsInBackground; }
    bool IsTutorialSkipped = false;
    bool IsTutorialReserved = false;

    static int32_t HalderMeterToRealMeter(float distance) { return static_cast<int32_t>(distance * HalderMeterScale); }
    static int32_t DailySeedNow(int32_t areaId, int32_t stageNo);

    void SetViewLanguage(int language);

    // Handlers (public so the scene's callbacks and the tests reach them).
    void OnStageClear();
    void OnStageRetire();
    void OnStageContinue();
    void OnSuspendedSave();
    void OnEnemyDying(CharaCore& enemy);
    void OnLevelUp();
    void OnPlayEvent(PlayEvent* playEvent);
    void OnOpenTreasureChest(TreasureChest& chest);
    void OnGetDropItem(DropItem* item);
    void OnChangeHealth();
    void OnHit(const HitInfo& hit);
    bool ExistsNextStage() const;
    // Grants the stage's coins and pick-ups at the rate; false when nothing was granted.
    bool ObtainRewards(bool applyExRate);

    void Start() override;
    void OnStart() override;
    void OnSuspend() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void Bind();
    void NewRun();
    void ResumeRun();
    engine::Routine WaitForPlayStageSetup();
    engine::Routine WaitForNextStage();
    void StageClearProc(bool applyExRate);
    void OnAchieveQuestsOnStageEnd();
    void DoneContinue(bool isSavedSuspend);
    void TransitionHomeScene();
    void OnGenerateFailed(const std::string& message);
    void OnExit();
    // Asks for a rewarded advertisement; `done` hears once whether it was watched, or false
    // when no answer comes within RunFlow::AdAnswerTimeout seconds of real time.
    void ShowRewardedAd(int adType, std::function<void(bool)> done);
    engine::Routine WaitForAdAnswer(std::shared_ptr<RunFlow::AdRequest> request);
    void RequestHomeScene();
    void StartTimeRecord();
    void OnPauseChanged(bool paused);
    void RefreshPlayerInfo();

    RunFlow m_Flow;
    int32_t m_AreaId = 0;
    std::optional<DBMArea> m_Area;
    AppRes::BGM m_PlayBGM = AppRes::BGM::Play01;
    int32_t m_Coin = 0;
    std::vector<RewardInfo> m_Rewards;
    double m_TimeStart = 0.0;
    double m_TimeInPlayStage = 0.0;
    double m_TimeInPlayArea = 0.0;
    PlayerStatus m_PlayerStatus;
    std::map<std::string, bool> m_TutorialKeys;
    std::vector<engine::rx::Disposable> m_DisposableList;
    bool m_GenerateFailed = false;
    int32_t m_StageSeed = 0;
    bool m_IsInBackground = false;
    bool m_IsHomeRequested = false;
    bool m_IsHomeRetryWaiting = false;
    int m_HomeRequests = 0;
    int m_AdRequests = 0;
    std::string m_GenerateError;
};
