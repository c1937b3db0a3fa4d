/*
 * Drives a run from scene start to the way home: it makes each stage, passes player and stage
 * events to the view and the models, and settles the endings. Start binds the streams, OnStart
 * builds the player's status, and WaitForPlayStageSetup prepares a stage; a clear with a stage
 * left loops back into it through WaitForNextStage. m_Flow is the shared gate: pauses are reasons
 * held and released, and each ending asks BeginEnding first and stops when refused. m_PlayerStatus
 * carries life, experience and skills from stage to stage, while m_Coin and m_Rewards hold one
 * stage's loot until it is banked.
 */
#include "play/play_presenter.h"

#include <cmath>

#include "datastore/db_model.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/debug_log.h"
#include "models/ad_model.h"
#include "models/app_model.h"
#include "models/area_stage_model.h"
#include "models/avatar_model.h"
#include "models/config_model.h"
#include "models/equipment_model.h"
#include "models/inventory_model.h"
#include "models/item_model.h"
#include "models/quest_model.h"
#include "models/skill_model.h"
#include "models/time_bonus_model.h"
#include "models/user_model.h"
#include "play/chara_health.h"
#include "play/combat/hit_info.h"
#include "play/combat/play_effector.h"
#include "play/drop_item.h"
#include "play/enemy_action.h"
#include "play/player_action.h"
#include "play/scene/minimap.h"
#include "play/scene/play_confirm_popups.h"
#include "play/scene/play_event.h"
#include "play/scene/play_view.h"
#include "play/scene/result_popup.h"
#include "play/scene/skill_popup.h"
#include "screens/popups/settings/config_popup.h"
#include "screens/popups/settings/help_popup.h"
#include "screens/shop/time_bonus_popup.h"
#include "services/kpi_log_model.h"
#include "shell/app_manager.h"
#include "shell/app_text.h"
#include "shell/stand_alone_start.h"
#include "shell/app_time.h"
#include "shell/fade_view.h"
#include "shell/follower_camera_2d.h"
#include "shell/scene_loader.h"
#include "shell/sound_player.h"
#include "shell/time_event.h"
#include "shell/time_util.h"
#include "shell/ui/confirm_popup.h"
#include "stage/play_stage.h"
#include "stage/stage_reward_drop.h"
#include "stage/treasure_chest.h"

#if __has_include("screens/home/home_presenter.h")
#include "screens/home/home_presenter.h"
using PlayHomePresenter = HomePresenter;
#endif

using Reason = RunFlow::PauseReason;
using Ending = RunFlow::Ending;

namespace {
// "reward_ad" reward types of the play scene.
constexpr int RewardTypePlayContinue = 1;
constexpr int RewardTypeExReward = 7;
}  // namespace

ENGINE_REGISTER_COMPONENT(PlayPresenter);

void PlayPresenter::DeclareFields(engine::FieldList& f) {
    f.Add("m_Player", &PlayPresenter::m_Player);
    f.Add("playStage", &PlayPresenter::playStage);
    f.Add("playView", &PlayPresenter::playView);
    f.Add("configPopup", &PlayPresenter::configPopup);
    f.Add("skillPopup", &PlayPresenter::skillPopup);
    f.Add("tutorialConfirmPopup", &PlayPresenter::tutorialConfirmPopup);
    f.Add("retireConfirmPopup", &PlayPresenter::retireConfirmPopup);
    f.Add("resultPopup", &PlayPresenter::resultPopup);
    f.Add("continuePopup", &PlayPresenter::continuePopup);
    f.Add("timeBonusPopup", &PlayPresenter::timeBonusPopup);
    f.Add("helpPopup", &PlayPresenter::helpPopup);
    f.Add("confirmPopup", &PlayPresenter::confirmPopup);
    f.Add("fadeView", &PlayPresenter::fadeView);
    f.Add("minimap", &PlayPresenter::minimap);
    f.Add("playEffector", &PlayPresenter::playEffector);
}

// The hour is left out, so the same area and stage give the same seed for a whole calendar day.
int32_t PlayPresenter::DailySeedNow(int32_t areaId, int32_t stageNo) {
    const DateTime d = TimeUtil::UtToDt(AppTime::UnixTime());
    return RunFlow::DailySeed(d.year, d.month, d.day, areaId, stageNo);
}

// The lambda takes each view by its own type, so the views need no common base for the call. One
// that is not set in the scene is skipped.
void PlayPresenter::SetViewLanguage(int language) {
    auto tell = [language](auto* v) {
        if (v) v->OnChangeLanguage(language);
    };
    tell(playView.get());
    tell(configPopup.get());
    tell(timeBonusPopup.get());
    tell(helpPopup.get());
    tell(skillPopup.get());
    tell(tutorialConfirmPopup.get());
    tell(retireConfirmPopup.get());
    tell(resultPopup.get());
    tell(continuePopup.get());
    tell(confirmPopup.get());
}

// ---------------------------------------------------------------- pause and time

void PlayPresenter::OnPauseChanged(bool paused) {
    // A time scale of zero stops scaled time, so the stage clock reads real time and adds up the
    // stretches between pauses. Ten seconds of play, a pause of five and three more seconds give
    // 13 at the next pause. The total is therefore up to date only while the game is paused.
    engine::Time::SetTimeScale(paused ? 0.0f : 1.0f);
    const double now = engine::Time::realtimeSinceStartupAsDouble();
    if (paused) m_TimeInPlayStage += now - m_TimeStart;
    else m_TimeStart = now;
}

// Called at the end of the set-up, so neither the making of the stage nor the wait at the entrance
// counts as playing time.
void PlayPresenter::StartTimeRecord() {
    m_TimeInPlayStage = 0.0;
    m_TimeStart = engine::Time::realtimeSinceStartupAsDouble();
}

// ---------------------------------------------------------------- start and bindings

void PlayPresenter::Start() {
    AppManager::Instance()->SetFrameRate(AppManager::FPSInGame);
    if (IsStartStandAlone()) {
        // A developer start on a fresh data directory has no player yet: the first-run player
        // is made as the home screen's own start does, so the run has someone to play.
        PrepareStandAloneStart();
        AppModel& app = AppModel::Instance();
        // A scene started on its own (a developer start) with no run chosen plays the first
        // stage of the first area.
        if (app.PlayAreaId() < 1) {
            app.PlayAreaId(1);
            app.PlayStageNo(1);
        }
    }
    if (PlayView* v = playView.get()) v->IsVisible(true);
    if (ConfigPopup* p = configPopup.get()) p->IsVisible(false);
    // A stand-alone start leaves these views as the scene has them, except the time bonus popup,
    // which Bind hides in both cases.
    if (!IsStartStandAlone()) {
        for (UIView* v : std::initializer_list<UIView*>{timeBonusPopup.get(), helpPopup.get(), skillPopup.get(),
                                                        fadeView.get(), tutorialConfirmPopup.get(),
                                                        retireConfirmPopup.get(), resultPopup.get(),
                                                        continuePopup.get(), confirmPopup.get()})
            if (v) v->IsVisible(false);
    }
    Bind();
}

void PlayPresenter::Bind() {
    m_Flow.onPauseChanged = [this](bool paused) { OnPauseChanged(paused); };
    // The models are singletons that may outlast the scene, so the stream callbacks hold a handle,
    // which turns null with the presenter, and test it first. OnDestroy also disposes of the
    // subscriptions.
    engine::Handle<PlayPresenter> self = this;
    m_DisposableList.push_back(ConfigModel::Instance().onChangeSystemSetting().Subscribe([self](const SystemSetting& s) {
        if (!self) return;
        if (PlayView* v = self->playView.get()) v->SetSystemSetting(s);
        AppManager::SetSystemSound(s);
        // This runs for any changed setting. The language is read before and after the set, so the
        // views are told only when it has really changed.
        const auto before = AppText::Instance().language();
        AppText::Instance().language(static_cast<AppRes::Language>(s.AppLanguage()));
        if (AppText::Instance().language() != before) self->SetViewLanguage(static_cast<int>(AppText::Instance().language()));
    }));
    if (PlayView* v = playView.get()) {
        v->onShowConfig = [this](UIView*) {
            if (ConfigPopup* p = configPopup.get())
                p->Show(ConfigModel::Instance().systemSetting(),
                        [](UIView*) { AppModel::Instance().SaveSetting(ConfigModel::Instance().systemSetting()); });
        };
        v->onShowHelp = [this](UIView*) {
            if (HelpPopup* p = helpPopup.get()) p->ShowModal(playView.get());
        };
        // The menu holds a reason of its own, so closing it does not lift a hold taken for a
        // level-up or an ending.
        v->onPauseEnter = [this](UIView*) { m_Flow.Hold(Reason::Menu); };
        v->onPauseExit = [this](UIView*) { m_Flow.Release(Reason::Menu); };
        v->onExit = [this](UIView*) { OnExit(); };
        v->onShare = [](UIView*) {};
    }
    if (ConfigPopup* p = configPopup.get()) {
        // The popup only writes to the model; view, sound and language follow through the
        // subscription above. Storing the settings is left to the callback given to Show.
        p->onChangeSetting = [](UIView*, SystemSetting s) { ConfigModel::Instance().systemSetting(s); };
        p->onShowDeveloperPage = [](UIView*) { AppManager::ShowStoreDeveloperPage(); };
        p->IsVisible(false);
    }
    if (HelpPopup* p = helpPopup.get()) p->onShowPrivacyPolicy = [](UIView*) { AppManager::ShowPrivacyPolicy(); };
    if (TimeBonusPopup* p = timeBonusPopup.get()) p->IsVisible(false);
    // The player is looked up once, here. One assigned after Bind would get none of these
    // subscriptions.
    if (PlayerAction* pl = player()) {
        m_DisposableList.push_back(pl->onChangeAction().Subscribe([self](PlayerAction* p) {
            if (self && self->playView && p) self->playView->SetGuideState(p->moveAction(), p->IsFacingRight(), p->IsHangRope());
        }));
        m_DisposableList.push_back(pl->onChangeHealth().Subscribe([self](PlayerAction*) {
            if (self) self->OnChangeHealth();
        }));
        m_DisposableList.push_back(pl->onGetDropItem().Subscribe([self](DropItem* d) {
            if (self) self->OnGetDropItem(d);
        }));
        m_DisposableList.push_back(pl->onPlayEvent().Subscribe([self](PlayEvent* e) {
            if (self) self->OnPlayEvent(e);
        }));
        m_DisposableList.push_back(pl->onHitEvent().Subscribe([self](const HitInfo& h) {
            if (self) self->OnHit(h);
        }));
    }
    if (PlayStage* stage = playStage.get()) {
        stage->onEnemyDying = [this](CharaCore& enemy) { OnEnemyDying(enemy); };
        stage->onExitGate = [this](PlayerAction&) { OnStageClear(); };
        stage->onUpate = [this](engine::Vector3 direction, float distance) {
            if (PlayView* v = playView.get()) v->SetGoalNavi(direction, distance);
            if (Minimap* m = minimap.get(); m && player()) m->OnUpdate(player()->positionMidXY());
        };
        // Chests report through the stage (the player's chest stream is left alone, so an
        // opening is counted once).
        stage->onOpenTreasureChest = [this](TreasureChest& chest, PlayerAction&, bool) { OnOpenTreasureChest(chest); };
        stage->onGenerateFailed = [this](const std::string& message) { OnGenerateFailed(message); };
    }
}

void PlayPresenter::OnStart() {
    SetViewLanguage(static_cast<int>(AppText::Instance().language()));
    // Clearing must come before both branches, since each adds its skills to the model again.
    // SetStatus waits until the branch has completed the status, and the set-up routine then reads
    // life and experience from it.
    SkillModel::Instance().ClearSkill();
    if (PlayerAction* p = player()) AvatarModel::Instance().SetPlayerAvatar(p);
    if (AppModel::Instance().IsResumeGame()) ResumeRun();
    else NewRun();
    if (PlayerAction* p = player()) p->SetStatus(m_PlayerStatus);
    StartRoutine(WaitForPlayStageSetup());
}

void PlayPresenter::NewRun() {
    m_TimeInPlayArea = 0.0;
    // The level 1 status comes first because every AddSkill below works on it.
    m_PlayerStatus = AvatarModel::Instance().GetPlayerStatus(1);
    for (const DBMSkill& skill : SkillModel::Instance().GetAcquiredSkills()) {
        SkillModel::Instance().AddSkill(skill.skill_id, m_PlayerStatus);
        if (PlayView* v = playView.get()) v->AddSkill(skill.icon_key.value_or(""));
    }
    // A one-off cure belongs to the level-up that offered it, never to the run's start.
    m_PlayerStatus.skill_temp_cure_life = 0;
}

void PlayPresenter::ResumeRun() {
    AppModel& app = AppModel::Instance();
    const QuitSaveData record = app.quitSaveData();
    m_TimeInPlayArea = record.timeInArea;
    m_PlayerStatus = AvatarModel::Instance().GetPlayerStatus(record.lv);
    for (int32_t id : record.skills) {
        const std::optional<DBMSkill> skill = SkillModel::Instance().GetMasterSkill(id);
        // A stored skill with no master record is passed over, and the rest of the run still
        // resumes.
        if (!skill) continue;
        SkillModel::Instance().AddSkill(skill->skill_id, m_PlayerStatus);
        if (PlayView* v = playView.get()) v->AddSkill(skill->icon_key.value_or(""));
    }
    // Life and experience are restored after the skills, so nothing the fresh status or a skill
    // sets can replace the saved values.
    m_PlayerStatus.life = record.life;
    m_PlayerStatus.exp = record.exp;
    // Re-adding the stored skills would leave a cure skill's one-off cure pending; it was
    // either applied before the suspend or belongs to no level-up of this run.
    m_PlayerStatus.skill_temp_cure_life = 0;
    engine::DebugLog("play: run resumed on stage " + std::to_string(record.stageNo) + " at level " +
                     std::to_string(m_PlayerStatus.lv) + " with " + std::to_string(m_PlayerStatus.exp) + " experience");
    // The record is used up here. The set-up of any stage after the first writes a new one, so the
    // run can be suspended again.
    app.ClearQuitData();
}

// ---------------------------------------------------------------- stage set-up

engine::Routine PlayPresenter::WaitForPlayStageSetup() {
    AppModel& app = AppModel::Instance();
    // 1. Everything stops while the stage is made.
    if (PlayView* v = playView.get()) v->Lock();
    // The hold lasts until the player stands at the entrance. A failed generation returns before
    // the release and so leaves the game stopped on its way home. The waits in this routine count
    // frames or real seconds, so they still pass while the time scale is zero.
    m_Flow.Hold(Reason::Setup);
    m_Flow.BeginStage();
    if (PlayerAction* p = player()) p->gameObject()->SetActive(false);
    // Loot and quest counts belong to one stage. After a clear, StageClearProc has already banked
    // and reported them by the time this runs.
    m_Rewards.clear();
    m_Coin = 0;
    QuestModel::Instance().ClearCountInStage();
    co_await engine::NextFrame{};

    // 2. The player's life and the display.
    if (PlayerAction* p = player())
        if (CharaHealth* h = p->charaHealth()) h->SetLife(m_PlayerStatus.life, m_PlayerStatus.LifeMax());
    // Life comes from m_PlayerStatus, which OnChangeHealth keeps current, so damage taken in the
    // last stage is carried into this one. The boss gauge starts at 0 and gets its real value only
    // after the stage exists.
    if (PlayView* v = playView.get()) {
        v->InitPlayerInfo(m_PlayerStatus.life, m_PlayerStatus.LifeMax(), m_PlayerStatus.lv, m_PlayerStatus.exp,
                          m_PlayerStatus.next_exp);
        v->InitBossLife(0);
        v->SetDropItemChest(0);
        v->SetCoinCount(0);
        v->UnsetTutorial();
    }
    co_await engine::NextFrame{};

    // 3. The stage itself.
    if (PlayStage* stage = playStage.get()) {
        m_AreaId = app.PlayAreaId();
        m_Area = AreaStageModel::Instance().GetMasterArea(m_AreaId);
        // Without its area record no stage can be made; this takes the same path home as a failed
        // generation.
        if (!m_Area) {
            OnGenerateFailed("area not found");
            co_return;
        }
        const int32_t stageNo = app.PlayStageNo();
        // The seed is worked out for each stage as it is made, so a daily run that passes midnight
        // uses the new day's seed for its later stages.
        const int32_t seed = app.runMode() == AppDef::RunMode::Daily ? DailySeedNow(m_AreaId, stageNo) : 0;
        m_StageSeed = seed;
        if (PlayView* v = playView.get()) v->SetAreaInfo(m_Area, stageNo);
        const bool isBoss = m_Area->IsBossStage(stageNo);
        m_PlayBGM = static_cast<AppRes::BGM>(isBoss ? m_Area->boss_bgm : m_Area->stage_bgm);
        // GenerateStage reports a failure through onGenerateFailed rather than by a result, so
        // this flag is what the routine tests after the wait. It must be cleared before the call,
        // not after it.
        m_GenerateFailed = false;
        co_await stage->GenerateStage(player(), *m_Area, stageNo, isBoss, seed);
        if (m_GenerateFailed) co_return;

        // 4. The boss gauge, the minimap and the suspended-run record.
        if (isBoss)
            if (PlayView* v = playView.get()) v->InitBossLife(stage->BossLife());
        if (Minimap* m = minimap.get(); m && stage->layout()) {
            std::vector<Minimap::Block> blocks;
            const auto& objects = stage->blockObjects();
            const auto& laid = stage->layout()->blocks();
            // A layout block and its object are paired by index. The loop ends at the shorter
            // list, and a block without an object is left off the map.
            for (size_t i = 0; i < laid.size() && i < objects.size(); ++i) {
                if (!objects[i]) continue;
                const engine::Vector3 pos = objects[i]->transform()->position();
                blocks.push_back({laid[i]->cellSize(), laid[i]->worldCellOrigin(), {pos.x, pos.y}});
            }
            m->CreateMiniMap(blocks, {PlayStage::MapCellCols, PlayStage::MapCellRows});
        }
        // Written from stage 2 on, which matches OnExit offering a suspend only there. It holds
        // the status as the stage begins, so a resumed run plays this stage from its start.
        if (stageNo > 1) app.SetQuitData(m_PlayerStatus, SkillModel::Instance(), m_TimeInPlayArea);
        co_await engine::NextFrame{};
    } else {
        co_await engine::NextFrame{};
    }

    // 5. The player at the entrance.
    if (PlayerAction* p = player()) {
        p->gameObject()->SetActive(true);
        // IsPause stays set through the entrance wait and is lifted in step 6, together with the
        // view's lock.
        p->IsPause = true;
        p->SetEnterGate();
    }
    AppRes::Play(m_PlayBGM, true);
    // Released only now that the player is placed, so time does not run in a half-made stage. The
    // view remains locked until the wait below is over.
    m_Flow.Release(Reason::Setup);
    m_Flow.StageRunning();
    if (PlayerAction* p = player())
        if (FollowerCamera2D* cam = p->followerCamera3D(); cam && cam->targetCamera()) {
            cam->orthographicSize(AppManager::WorldCameraViewSize());
            cam->offset(AppManager::WorldCameraNormalOffset());
            cam->ForceAdjust();
        }
    SetLoadProgress(1.0f);
    co_await engine::WaitRealSeconds{TimeStageStartWait};

    // 6. The run goes on.
    if (PlayerAction* p = player()) {
        // This runs at the start of each stage, the first and a resumed one included, not at the
        // clear itself.
        p->CureSkillInStageClear();
        p->IsPause = false;
    }
    if (PlayView* v = playView.get()) v->Unlock();
    StartTimeRecord();
    engine::DebugLog("play: area " + std::to_string(m_AreaId) + " stage " + std::to_string(app.PlayStageNo()) +
                     " running (seed " + std::to_string(m_StageSeed) + ")");
}

void PlayPresenter::OnGenerateFailed(const std::string& message) {
    // Flag and message are set before BeginEnding can refuse, because the set-up routine tests the
    // flag whichever ending is under way.
    m_GenerateFailed = true;
    m_GenerateError = message;
    engine::DebugLog("play: the stage could not be made: " + message);
    if (!m_Flow.BeginEnding(Ending::Failed)) return;
    m_Flow.Hold(Reason::Ending);
    // Nothing of this stage can be resumed: the record of its start goes too.
    AppModel::Instance().ClearQuitData();
    // The scene switch waits for the first set-up; let it finish so the way home can start.
    SetLoadProgress(1.0f);
    if (ConfirmPopup* p = confirmPopup.get()) {
        p->ShowConfirm(playView.get(), AppRes::ToText(AppRes::Str::msg_exploration_failure),
                       [this](ConfirmPopup::DoneAction) { TransitionHomeScene(); });
    } else {
        TransitionHomeScene();
    }
}

// ---------------------------------------------------------------- player streams

void PlayPresenter::OnChangeHealth() {
    PlayerAction* p = player();
    PlayView* v = playView.get();
    if (!p || !v) return;
    CharaHealth* h = p->charaHealth();
    if (!h) return;
    // The status mirrors the health, so the next set-up, the suspend record and a level-up all
    // work from the current life.
    m_PlayerStatus.life = h->Life();
    v->SetPlayerLife(m_PlayerStatus.life);
    if (m_PlayerStatus.life > 0) return;
    // A death ends the stage unless it already ends another way.
    if (!m_Flow.BeginEnding(Ending::Death)) return;
    engine::DebugLog("play: the player fell on stage " + std::to_string(AppModel::Instance().PlayStageNo()));
    // Death has a reason of its own because it can be undone: DoneContinue releases it, while a
    // retire adds the Ending hold on top.
    m_Flow.Hold(Reason::Death);
    v->Lock();
    SoundPlayer::StopSound(SoundPlayer::Track::BGM);
    AppRes::Play(AppRes::Sound::PlayerLose);
    engine::Handle<PlayPresenter> self = this;
    p->DoneActionDying([self] {
        if (!self) return;
        // The choice waits for the dying action to finish. When the continues used so far allow no
        // other, the run retires, which still banks the loot.
        if (RunFlow::CanOfferContinue(AppModel::Instance().CountContinue())) self->OnStageContinue();
        else self->OnStageRetire();
    });
}

void PlayPresenter::OnGetDropItem(DropItem* item) {
    if (!item) return;
    const RewardInfo& reward = item->rewardInfo;
    PlayView* v = playView.get();
    // Only a reward of coins alone is added to the counter; one that also names an item or
    // equipment goes to the list whole. Under CoinUp, 10 coins count as 20 at once, and
    // ObtainRewards applies the advertisement's rate to that sum later.
    if (reward.coin > 0 && reward.item_id < 1 && reward.equip_id < 1) {
        m_Coin += AppModel::Instance().adBuff() == AppDef::AdBuff::CoinUp ? reward.coin * 2 : reward.coin;
        if (v) v->SetCoinCount(m_Coin);
    } else if (item->itemType == DropItem::ItemType::LifeCure) {
        // A life cure is not loot, so nothing is counted or banked for it.
        return;
    } else {
        m_Rewards.push_back(reward);
        if (v) v->SetDropItemChest(static_cast<int32_t>(m_Rewards.size()));
    }
}

void PlayPresenter::OnHit(const HitInfo& hit) {
    PlayEffector* fx = playEffector.get();
    // A positive cure marks the hit as healing; anything else is shown as damage, a damage of 0
    // included. The boss gauge goes by the hit's own flag.
    if (hit.cure <= 0) {
        if (fx) fx->ShowDamage(hit.pos, hit.damage, static_cast<DamageEffect::State>(hit.state));
        if (hit.isBoss)
            if (PlayView* v = playView.get()) v->SetBossDamage(hit.damage);
    } else if (fx) {
        fx->ShowCure(hit.pos, hit.cure);
    }
}

void PlayPresenter::OnSuspend() {
    ScenePresenter<PlayPresenter>::OnSuspend();
    PlayView* v = playView.get();
    // The menu opens by itself when the application is suspended, but not over a game already
    // paused or a locked view, such as during set-up or an ending.
    if (!IsPause() && v && !v->IsLocked()) v->EnterPause();
}

void PlayPresenter::OnExit() {
    // The first stage writes no suspend record, so there is nothing to offer but retiring, and no
    // question is asked.
    if (AppModel::Instance().PlayStageNo() < 2) {
        OnStageRetire();
        return;
    }
    if (RetireConfirmPopup* p = retireConfirmPopup.get()) {
        p->ShowConfirm(playView.get(), [this](RetireConfirmPopup::DoneAction a) {
            if (a == RetireConfirmPopup::DoneAction::Suspend) OnSuspendedSave();
            else if (a == RetireConfirmPopup::DoneAction::Retire) OnStageRetire();
        });
    }
}

void PlayPresenter::OnDestroy() {
    ScenePresenter<PlayPresenter>::OnDestroy();
    for (engine::rx::Disposable& d : m_DisposableList) d.Dispose();
    m_DisposableList.clear();
}

// ---------------------------------------------------------------- endings

bool PlayPresenter::ExistsNextStage() const {
    // With a stage_max of 10, stage 9 has a next stage and stage 10 has none. Without an area
    // record there is no next stage either.
    return m_Area && AppModel::Instance().PlayStageNo() < m_Area->stage_max;
}

void PlayPresenter::ShowRewardedAd(int adType, std::function<void(bool)> done) {
    // The answer reaches this presenter only while it lives: the bridge may answer after the
    // scene has gone.
    engine::Handle<PlayPresenter> self = this;
    // The request is shared by the bridge's callback and the timeout routine, so it lives as long
    // as either needs it and both see whether it has been answered.
    auto request = std::make_shared<RunFlow::AdRequest>([self, done = std::move(done)](bool watched) {
        if (self && done) done(watched);
    });
    ++m_AdRequests;
    const bool asked = AdModel::Instance().ShowRewardedAd(static_cast<DBTAdTime::AdType>(adType),
                                                          [request](bool watched) { request->Answer(watched); });
    // An advertisement that could not be started is answered as not watched, so the caller's
    // callback still runs and the ending goes on.
    if (!asked) {
        request->Answer(false);
        return;
    }
    // The bridge may answer inside the call itself; a timeout is started only when it has not.
    if (!request->IsAnswered()) StartRoutine(WaitForAdAnswer(request));
}

engine::Routine PlayPresenter::WaitForAdAnswer(std::shared_ptr<RunFlow::AdRequest> request) {
    // An advertisement that never answers counts as not watched once it has had
    // RunFlow::AdAnswerTimeout seconds of the application in the foreground (an advertisement
    // sends the game to the background while it plays; that time is not counted, nor is the
    // long first frame after coming back). A later answer is dropped.
    float waited = 0.0f;
    while (!request->IsAnswered()) {
        co_await engine::NextFrame{};
        if (m_IsInBackground) continue;
        // If the cap were 0.1 seconds, a first frame of 20 seconds after coming back would add
        // just 0.1 to the wait.
        waited += std::min(engine::Time::unscaledDeltaTime(), RunFlow::AdWaitStepMax);
        if (waited >= RunFlow::AdAnswerTimeout) {
            engine::DebugLog("play: the advertisement did not answer; counted as not watched");
            request->TimeOut();
        }
    }
}

void PlayPresenter::OnApplicationPause(bool paused) {
    ScenePresenter<PlayPresenter>::OnApplicationPause(paused);
    // WaitForAdAnswer reads this to leave out the time spent in the background.
    m_IsInBackground = paused;
}

void PlayPresenter::OnStageClear() {
    if (!m_Flow.BeginEnding(Ending::StageClear)) return;
    engine::DebugLog("play: stage " + std::to_string(AppModel::Instance().PlayStageNo()) + " cleared");
    if (PlayerAction* p = player()) p->SetExitGate();
    // The hold comes before the times are read, because pausing is what adds the last stretch of
    // play to m_TimeInPlayStage. Summed earlier, the area time would miss everything since the
    // last pause.
    m_Flow.Hold(Reason::Ending);
    m_TimeInPlayArea += m_TimeInPlayStage;
    SoundPlayer::StopSound(SoundPlayer::Track::BGM);
    AppRes::Play(ExistsNextStage() ? AppRes::Sound::StageClear : AppRes::Sound::AreaClear);
    // The record describes the start of this stage. It goes now, so a cleared stage cannot be
    // resumed and its loot earned again.
    AppModel::Instance().ClearQuitData();
    ResultPopup::ResultInfo info{m_Rewards, m_Coin, m_TimeInPlayStage, m_TimeInPlayArea, m_Area,
                                 AppModel::Instance().PlayStageNo()};
    const bool canDouble = !AreaStageModel::IsTutorialArea(m_AreaId) &&
                           AdModel::Instance().CanUseAd(DBTAdTime::AdType::DoubleReward, false, false);
    // One closure serves both the popup's answer and the case without a popup, so the loot is
    // banked either way. The view is locked first, to keep input out while an advertisement or the
    // next step runs.
    auto close = [this](ResultPopup::DoneAction a) {
        if (PlayView* v = playView.get()) v->Lock();
        if (a == ResultPopup::DoneAction::AdPlay) {
            // Both answers lead on to StageClearProc; a refused or timed-out advertisement changes
            // only the rate.
            ShowRewardedAd(static_cast<int>(DBTAdTime::AdType::DoubleReward), [this](bool watched) {
                KPILogModel::LogEventRewardAd(RewardTypeExReward);
                StageClearProc(watched);
            });
        } else {
            StageClearProc(false);
        }
    };
    if (ResultPopup* r = resultPopup.get()) r->ShowClearResult(playView.get(), info, close, canDouble);
    else close(ResultPopup::DoneAction::None);
}

void PlayPresenter::StageClearProc(bool applyExRate) {
    ObtainRewards(applyExRate);
    QuestModel& quest = QuestModel::Instance();
    if (!AreaStageModel::IsTutorialArea(m_AreaId)) {
        quest.OnClearStage();
        // A boss kill is reported on clearing a boss stage, not when an enemy dies, and not in a
        // tutorial area.
        if (PlayStage* s = playStage.get(); s && s->IsBossStage()) quest.OnKillBoss();
    }
    OnAchieveQuestsOnStageEnd();
    AppModel& app = AppModel::Instance();
    const int32_t stageNo = app.PlayStageNo();
    const int mode = static_cast<int>(app.runMode());
    if (ExistsNextStage()) {
        AreaStageModel::Instance().ClearStage(m_AreaId, stageNo);
        // Rewards, quests and the cleared stage are all entered by now, so one save stores them
        // together before the next stage begins.
        DBModel::Instance().Save();
        KPILogModel::LogEventStage(m_AreaId, stageNo, mode);
        StartRoutine(WaitForNextStage());
    } else {
        // The last stage records a clear of the area in place of ClearStage. Shuffle has its own
        // record, and every other run mode takes the daily one.
        if (app.runMode() == AppDef::RunMode::Shuffle) AreaStageModel::Instance().ClearShuffle(m_AreaId);
        else AreaStageModel::Instance().ClearDaily(m_AreaId);
        quest.OnClearRunModeArea(mode, m_AreaId);
        DBModel::Instance().Save();
        KPILogModel::LogEventStage(m_AreaId, stageNo, mode);
        app.ClearedArea(m_AreaId);
        TransitionHomeScene();
    }
}

bool PlayPresenter::ObtainRewards(bool applyExRate) {
    // Banks the stage's coins and pick-ups, reports them to the quests and answers whether there
    // was anything to bank. The coin counter and the list are emptied on the way, so a second call
    // adds nothing.
    const int32_t rate = RunFlow::RewardRate(applyExRate);
    engine::DebugLog("play: the loot of stage " + std::to_string(AppModel::Instance().PlayStageNo()) + " banked at rate " +
                     std::to_string(rate) + " (" + std::to_string(m_Coin) + " coins, " +
                     std::to_string(m_Rewards.size()) + " pick-ups)");
    bool added = false;
    if (m_Coin >= 1) {
        UserModel::Instance().AddCoin(m_Coin * rate);
        m_Coin = 0;
        added = true;
    }
    if (m_Rewards.empty()) return added;
    // One counter for each rarity from 0 to 5. Equipment with a rarity outside that range is still
    // banked but not counted for quests.
    std::array<int32_t, 6> rarity{};
    int32_t materials = 0;
    for (const RewardInfo& reward : m_Rewards) {
        engine::DebugLog("play: banked " + reward.LogText() + ", times " + std::to_string(rate));
        InventoryModel::Instance().ObtainReward(reward, {}, rate);
        if (reward.item_id >= 1) {
            // Materials are counted with the rate, so 3 of them at rate 2 count as 6. Equipment
            // below adds one whatever the rate is.
            if (auto item = ItemModel::Instance().GetMasterItem(reward.item_id); item && item->IsMaterial())
                materials += reward.item_count * rate;
        } else if (reward.equip_id >= 1) {
            // One piece per equipment reward (their item count is 0), at the rarity it was
            // granted with: the reward's own, or the master's base rarity when it names none.
            if (auto eq = EquipmentModel::Instance().GetMasterEquipment(reward.equip_id)) {
                const int32_t r = reward.equip_rarity < 0 ? eq->base_rarity : reward.equip_rarity;
                if (r >= 0 && r < 6) rarity[r] += 1;
            }
        }
    }
    // The quests get one total for the materials and one call for each rarity present, rather than
    // a call per pick-up.
    if (materials >= 1) QuestModel::Instance().OnGetMaterial(materials);
    for (int r = 0; r < 6; ++r)
        if (rarity[r] >= 1) QuestModel::Instance().OnGetRarityEquipment(r, rarity[r]);
    m_Rewards.clear();
    return true;
}

void PlayPresenter::OnAchieveQuestsOnStageEnd() {
    QuestModel& quest = QuestModel::Instance();
    // These two calls take no number: the tally was kept in the model by AddEnemyKills and
    // AddTreasureOpens during the stage. They must therefore run before the next set-up calls
    // ClearCountInStage.
    quest.OnKillEnemy();
    quest.OnOpenTreasureBox();
    if (PlayerAction* p = player()) quest.OnRunLongWays(HalderMeterToRealMeter(p->RunningDistance));
}

engine::Routine PlayPresenter::WaitForNextStage() {
    // The fade has to cover the screen before the stage number moves on and the old stage is
    // replaced.
    if (FadeView* f = fadeView.get()) {
        f->Show();
        while (f->IsFadeInNow()) co_await engine::NextFrame{};
    }
    AppModel::Instance().SetNextStage();
    // The Ending hold is lifted only behind the closed fade, and the set-up takes its own hold as
    // soon as it starts.
    m_Flow.Release(Reason::Ending);
    // Waiting here keeps the fade closed until the stage is running. A failed set-up ends the wait
    // too, and hiding the fade then uncovers the message.
    co_await StartRoutine(WaitForPlayStageSetup());
    if (FadeView* f = fadeView.get()) f->Hide();
}

void PlayPresenter::TransitionHomeScene() {
    // The run has ended and its loot is banked: the game stays stopped and the view locked
    // until the home scene takes over. A switch that fails (or is refused) is asked for again,
    // so the run can neither go on nor end a second time.
    m_Flow.Hold(Reason::Ending);
    if (PlayView* v = playView.get()) v->Lock();
    // A second call still renews the hold and the lock above but sends no new request;
    // RequestHomeScene repeats itself for as long as the switch fails.
    if (m_IsHomeRequested) return;
    m_IsHomeRequested = true;
    engine::DebugLog("play: back home");
    RequestHomeScene();
}

void PlayPresenter::RequestHomeScene() {
    ++m_HomeRequests;
    engine::Handle<PlayPresenter> self = this;
    auto retry = [self] {
        // One failed switch can arrive twice, as a false result and through the callback. The flag
        // lets only one timer be pending, so the requests do not multiply.
        if (!self || self->m_IsHomeRetryWaiting) return;
        self->m_IsHomeRetryWaiting = true;
        engine::DebugLog("play: the way home failed; trying again");
        // The game is stopped with a time scale of zero here, so the delay has to run on unscaled
        // time.
        self->StartRoutine(TimeEvent::DelayActionUnscaled(HomeRetrySeconds, [self] {
            if (!self) return;
            self->m_IsHomeRetryWaiting = false;
            self->RequestHomeScene();
        }));
    };
#if __has_include("screens/home/home_presenter.h")
    if (!SceneLoader::Load<PlayHomePresenter>(HomeSceneName, retry)) retry();
#else
    retry();
#endif
}

void PlayPresenter::OnStageRetire() {
    // Also reached from a death when no continue is offered or taken, so the flow may already be
    // in its Death ending at this point.
    if (!m_Flow.BeginEnding(Ending::Retire)) return;
    engine::DebugLog("play: run retired on stage " + std::to_string(AppModel::Instance().PlayStageNo()));
    m_Flow.Hold(Reason::Ending);
    SoundPlayer::StopSound(SoundPlayer::Track::BGM);
    AppModel::Instance().ClearQuitData();
    ResultPopup::ResultInfo info{m_Rewards, m_Coin, 0.0, 0.0, m_Area, AppModel::Instance().PlayStageNo()};
    auto close = [this](ResultPopup::DoneAction) {
        if (PlayView* v = playView.get()) v->Lock();
        // Retiring keeps the loot at the rate without an advertisement, and kills, chests and
        // distance still count for the quests. No clear of the stage or area is recorded.
        ObtainRewards(false);
        OnAchieveQuestsOnStageEnd();
        DBModel::Instance().Save();
        TransitionHomeScene();
    };
    if (ResultPopup* r = resultPopup.get()) r->ShowResult(playView.get(), info, close, false);
    else close(ResultPopup::DoneAction::None);
}

void PlayPresenter::OnStageContinue() {
    AppModel& app = AppModel::Instance();
    m_Flow.Hold(Reason::Death);
    const bool isSavedSuspend = app.IsExistSuspendGame();
    // The record is taken away while the offer is open, so closing the application now cannot
    // bring back the run from before the death. The flag remembers that there was one, and
    // DoneContinue puts it back.
    if (isSavedSuspend) app.ClearQuitData();
    ContinuePopup* popup = continuePopup.get();
    // The advertisement is offered first; gems come up only when none can be shown. In both popups
    // any answer but Decide retires the run.
    if (popup && AdModel::Instance().CanUseAd(DBTAdTime::AdType::Reborn, false, false)) {
        popup->ShowAdContinue(playView.get(), [this, isSavedSuspend](ContinuePopup::DoneAction a) {
            if (a != ContinuePopup::DoneAction::Decide) {
                OnStageRetire();
                return;
            }
            ShowRewardedAd(static_cast<int>(DBTAdTime::AdType::Reborn), [this, isSavedSuspend](bool watched) {
                if (watched) DoneContinue(isSavedSuspend);
                else OnStageRetire();
                KPILogModel::LogEventRewardAd(RewardTypePlayContinue);
            });
        });
        return;
    }
    const int32_t cost = app.ContinueCost();
    // The gem offer is not shown at all when the balance is below the cost.
    if (!popup || UserModel::Instance().GetUser().free_gem < cost) {
        OnStageRetire();
        return;
    }
    popup->ShowGemContinue(playView.get(), cost, [this, isSavedSuspend](ContinuePopup::DoneAction a) {
        const int32_t price = AppModel::Instance().ContinueCost();
        // Price and balance are checked again at the moment of choice, since the popup may have
        // been open for a while.
        if (a != ContinuePopup::DoneAction::Decide || !UserModel::Instance().CanConsumeGem(price)) {
            OnStageRetire();
            return;
        }
        UserModel::Instance().ConsumeGem(price);
        // Saved before the revival, so the payment is stored even if the application ends during
        // the recovery.
        DBModel::Instance().Save();
        DoneContinue(isSavedSuspend);
    });
}

void PlayPresenter::DoneContinue(bool isSavedSuspend) {
    PlayerAction* p = player();
    AppModel& app = AppModel::Instance();
    if (p)
        if (CharaHealth* h = p->charaHealth()) {
            // The player comes back with full life, and the status takes the value over so that
            // the display agrees.
            h->ReviveLife(h->LifeMax());
            m_PlayerStatus.life = h->Life();
        }
    // The continue is counted before the closure below runs, because that closure writes
    // CountContinue into the restored record.
    app.DoneContinue();
    engine::DebugLog("play: continue " + std::to_string(app.CountContinue()));
    if (PlayView* v = playView.get()) v->SetPlayerLife(m_PlayerStatus.life);
    engine::Handle<PlayPresenter> self = this;
    auto done = [self, isSavedSuspend] {
        if (!self) return;
        AppModel& model = AppModel::Instance();
        // The record of the stage start comes back, now carrying the continue just used, so a
        // resumed run offers no second one.
        if (isSavedSuspend) model.ResetQuitData(model.CountContinue());
        // The ending is taken back before time runs again. While the flow still counts as ending,
        // OnEnemyDying starts no level-up and a reserved tutorial is dropped.
        self->m_Flow.EndDeath();
        self->m_Flow.Release(Reason::Death);
        if (PlayView* v = self->playView.get()) v->Unlock();
        AppRes::Play(self->m_PlayBGM, true);
    };
    // Play goes on only after the recovery action has finished; without a player it goes on at
    // once.
    if (p) p->DoneActionRecover(done);
    else done();
}

void PlayPresenter::OnSuspendedSave() {
    if (!m_Flow.BeginEnding(Ending::Suspend)) return;
    engine::DebugLog("play: run suspended on stage " + std::to_string(AppModel::Instance().PlayStageNo()));
    m_Flow.Hold(Reason::Ending);
    SoundPlayer::StopSound(SoundPlayer::Track::BGM);
    if (PlayView* v = playView.get()) v->Lock();
    // Nothing is written or banked here. The record made at the start of the stage is what
    // resumes, so the loot and progress gained since then are left behind.
    TransitionHomeScene();
}

// ---------------------------------------------------------------- kills, level-up, events, chests

void PlayPresenter::OnEnemyDying(CharaCore& enemy) {
    QuestModel::Instance().AddEnemyKills(1);
    auto* action = dynamic_cast<EnemyAction*>(&enemy);
    // Anything that is not an EnemyAction still counts as a kill, but with a base experience of 0.
    const int32_t exp = action ? action->enemyInfo.exp : 0;
    const int32_t gained = RunFlow::CalcExp(exp, m_PlayerStatus, AppModel::Instance().adBuff());
    // Experience is added even while a level-up is open or the stage is ending. A level it earns
    // then is taken at a later kill that passes the test below.
    m_PlayerStatus.exp += gained;
    engine::DebugLog("play: enemy " + std::to_string(action ? action->enemyInfo.enemy_id : 0) + " killed, " +
                     std::to_string(gained) + " experience (level " + std::to_string(m_PlayerStatus.lv) + ", " +
                     std::to_string(m_PlayerStatus.exp) + " of " + std::to_string(m_PlayerStatus.next_exp) + ")");
    // Level up only when one is due: never at the top level (next_exp 0), never twice at once.
    if (RunFlow::IsLevelUpDue(m_PlayerStatus) && !m_Flow.IsHeld(Reason::LevelUp) && !m_Flow.IsEnding()) OnLevelUp();
    else if (PlayView* v = playView.get()) v->SetPlayerExp(m_PlayerStatus.exp);
}

void PlayPresenter::OnLevelUp() {
    m_PlayerStatus = AvatarModel::Instance().LevelupPlayerStatus(m_PlayerStatus);
    PlayerAction* p = player();
    if (p)
        if (CharaHealth* h = p->charaHealth()) h->SetLife(m_PlayerStatus.life, m_PlayerStatus.LifeMax());
    // Read after the level-up has set its new maximum and before a skill is added, so the
    // comparison in the closure measures the skill's effect alone.
    const int32_t lifeMaxBefore = m_PlayerStatus.LifeMax();
    RefreshPlayerInfo();
    m_Flow.Hold(Reason::LevelUp);
    AppRes::Play(AppRes::Sound::LevelUp);
    const std::vector<DBMSkill> offer =
        SkillModel::Instance().GetAreaSkills(m_AreaId, p ? p->CountExtendableWeapon() : 0);
    auto chosen = [this, lifeMaxBefore](std::optional<DBMSkill> skill) {
        PlayerAction* pl = player();
        if (skill) {
            SkillModel::Instance().AddSkill(skill->skill_id, m_PlayerStatus);
            if (PlayView* v = playView.get()) v->AddSkill(skill->icon_key.value_or(""));
            if (pl) pl->SetStatus(m_PlayerStatus);
            if (m_PlayerStatus.LifeMax() != lifeMaxBefore && lifeMaxBefore > 0) {
                // Life keeps its share of the maximum: 50 of 100 becomes 60 when the skill raises
                // the maximum to 120. A fraction is cut off.
                m_PlayerStatus.life = static_cast<int32_t>(static_cast<float>(m_PlayerStatus.life) /
                                                           static_cast<float>(lifeMaxBefore) *
                                                           static_cast<float>(m_PlayerStatus.LifeMax()));
                if (pl)
                    if (CharaHealth* h = pl->charaHealth()) h->SetLife(m_PlayerStatus.life, m_PlayerStatus.LifeMax());
                RefreshPlayerInfo();
            }
            // The one-off cure follows the rescaling, so it is added to the new life and not
            // scaled with it. Setting it to zero keeps the next level-up from giving it again.
            if (m_PlayerStatus.skill_temp_cure_life > 0) {
                if (pl) pl->CureLife(m_PlayerStatus.skill_temp_cure_life);
                m_PlayerStatus.skill_temp_cure_life = 0;
            }
        }
        // Reached with or without a chosen skill, and also when there is no popup. Without this
        // release the game would stay stopped and no further level-up could begin.
        m_Flow.Release(Reason::LevelUp);
    };
    if (SkillPopup* popup = skillPopup.get()) popup->ShowSkillSelect(playView.get(), offer, chosen);
    else chosen(std::nullopt);
}

void PlayPresenter::RefreshPlayerInfo() {
    if (PlayView* v = playView.get())
        v->InitPlayerInfo(m_PlayerStatus.life, m_PlayerStatus.LifeMax(), m_PlayerStatus.lv, m_PlayerStatus.exp,
                          m_PlayerStatus.next_exp);
}

void PlayPresenter::OnPlayEvent(PlayEvent* playEvent) {
    if (!playEvent) return;
    if (playEvent->eventType() == PlayEvent::EventType::Tutorial) {
        auto* tutorial = static_cast<TutorialEvent*>(playEvent);
        PlayerAction* p = player();
        if (PlayView* v = playView.get()) v->SetTutorial(tutorial, p && p->IsFacingRight());
        const std::string key = tutorial->hintTextKey();
        // The view shows the hint each time, but the popup opens once per key. The reservation
        // runs from the start of the delay until the popup closes, so two cannot overlap, and a
        // Skip silences all later ones.
        if (IsTutorialReserved || IsTutorialSkipped || m_TutorialKeys.count(key)) return;
        IsTutorialReserved = true;
        StartRoutine(TimeEvent::DelayAction(TimeTutorialPopupDelay, [this, key] {
            // The stage may have begun to end during the delay. The reservation is dropped without
            // marking the key, so the same hint can still open its popup later.
            if (m_Flow.IsEnding() || !tutorialConfirmPopup) {
                IsTutorialReserved = false;
                return;
            }
            m_Flow.Hold(Reason::Tutorial);
            if (PlayView* v = playView.get()) v->SetGuideVisible(false);
            tutorialConfirmPopup->ShowConfirm(playView.get(), key, [this, key](TutorialConfirmPopup::DoneAction a) {
                if (a == TutorialConfirmPopup::DoneAction::Skip) IsTutorialSkipped = true;
                m_TutorialKeys[key] = true;
                // The guide goes back to what the settings say, which may be hidden.
                if (PlayView* v = playView.get()) v->SetGuideVisible(AppModel::Instance().systemSetting().isGuideOn);
                m_Flow.Release(Reason::Tutorial);
                IsTutorialReserved = false;
            });
        }));
    } else if (playEvent->eventType() == PlayEvent::EventType::TimeBonus) {
        auto* bonus = static_cast<TimeBonusEvent*>(playEvent);
        if (!bonus->bonusInfo) return;
        // The event object may be gone before the popup closes, so the closure keeps a handle to
        // it and a copy of the reward.
        engine::Handle<TimeBonusEvent> hBonus = bonus;
        const DBMTimeBonusReward reward = *bonus->bonusInfo;
        m_Flow.Hold(Reason::TimeBonus);
        auto close = [this, hBonus, reward] {
            // Only a reward that was really obtained is saved. The event is deleted in either
            // case, and the hold is lifted last.
            if (TimeBonusModel::Instance().ObtainRewardInPlay(reward.time_bonus_id, reward.ToRewardInfo()))
                DBModel::Instance().Save();
            if (hBonus) hBonus->DeleteTimeBonusEvent();
            m_Flow.Release(Reason::TimeBonus);
        };
        if (TimeBonusPopup* p = timeBonusPopup.get()) p->ShowTimeBonus(playView.get(), reward, close);
        else close();
    }
}

void PlayPresenter::OnOpenTreasureChest(TreasureChest& chest) {
    QuestModel::Instance().AddTreasureOpens(1);
    // A stage without a StageRewardDrop drops nothing, yet the opening has already been counted
    // for the quests.
    if (PlayStage* s = playStage.get())
        if (auto* drop = s->GetComponent<StageRewardDrop>()) drop->DropReward(*chest.transform(), chest.dropReward());
    // Chest and effector are held by handle because either may be gone when the delay ends. The
    // effect is shown before the chest is destroyed, as it needs the chest's position.
    engine::Handle<TreasureChest> hChest = &chest;
    engine::Handle<PlayEffector> fx = playEffector;
    StartRoutine(TimeEvent::DelayAction(TimeDelayDestroy, [hChest, fx] {
        if (!hChest) return;
        if (fx) fx->ShowEnemyDying(hChest->transform()->position());
        engine::Destroy(hChest->gameObject());
    }));
}
