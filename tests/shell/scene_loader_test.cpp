// Scene switches through the fade scene, the presenters' hooks and the stand-alone start, under a
// virtual clock at 60 frames per second.

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_components.h"
#include "shell/fade_scene.h"
#include "shell/fade_view.h"
#include "shell/scene_loader.h"
#include "shell/scene_presenter.h"
#include "shell/ui/ui_reaction_controller.h"

using namespace engine;

namespace {

// What a test presenter does, set before its scene loads.
struct Script {
    // While this is true, Update ignores progressByFrame.
    bool progressInStart = true;       // LoadProgress 1 inside OnStart
    std::vector<float> progressByFrame;  // otherwise: the value set in each Update after OnStart
    int failOnFrame = -1;              // IsLoadFailure set in OnStart (0) or the n-th Update after it
    std::function<void()> onReady;     // extra work in OnReady
};

// Both presenter types write here, so the order of hooks across two scenes shows in one list.
// SetUp clears it.
std::vector<std::string> g_log;

// The Id only makes two distinct types out of one body. Each type has its own static script,
// counters and frame list, so scenes A and B can be scripted and observed separately, and a script
// can be set before its presenter exists.
template <int Id>
class TestPresenter : public ScenePresenter<TestPresenter<Id>> {
public:
    static inline Script script;
    static inline int failureReads = 0;
    static std::string Tag() { return Id == 0 ? "A" : "B"; }

    bool IsLoadFailure() const override {
        // Counts the loader's reads and leaves the answer to the base class. The counter is
        // static, so this const method may change it.
        ++failureReads;
        return ScenePresenter<TestPresenter<Id>>::IsLoadFailure();
    }
    void OnPrepare(const std::any& param) override {
        // The pointer form of any_cast gives null on a type mismatch instead of throwing. An int 7
        // is logged as 7 and a text in quotes, so an empty text shows as ''; anything else stays
        // "?".
        std::string text = "?";
        if (const int* i = std::any_cast<int>(&param)) text = std::to_string(*i);
        if (const std::string* s = std::any_cast<std::string>(&param)) text = "'" + *s + "'";
        Note("OnPrepare(" + text + ")");
    }
    void OnPrepare() override { Note("OnPrepare()"); }
    void OnStart() override {
        Note("OnStart");
        m_started = true;
        if (script.progressInStart) this->SetLoadProgress(1.0f);
        if (script.failOnFrame == 0) this->SetIsLoadFailure(true);
    }
    void Update() override {
        // Updates before OnStart are not counted, so m_frame is 1 in the first Update after it.
        if (!m_started) return;
        ++m_frame;
        // Frame n takes entry n - 1. With {0.5, 1.0} the progress is 0.5 in the first counted
        // Update and 1 in the second, and after the list ends the last value stays.
        if (!script.progressInStart && m_frame <= static_cast<int>(script.progressByFrame.size()))
            this->SetLoadProgress(script.progressByFrame[m_frame - 1]);
        // Frames counted here start at 1, so the default -1 never matches, and 0 is dealt with in
        // OnStart.
        if (script.failOnFrame == m_frame) this->SetIsLoadFailure(true);
    }
    void OnReady() override {
        Note("OnReady");
        if (script.onReady) script.onReady();
    }
    void OnSuspend() override { Note("OnSuspend"); }

    // Adds to the shared log and to this type's own frame list together. After both are cleared,
    // frames[n] belongs to the n-th hook of this presenter type, not to line n of g_log.
    void Note(const std::string& what) {
        g_log.push_back(Tag() + ":" + what);
        frames.push_back(Time::frameCount());
    }
    static inline std::vector<int> frames;

private:
    bool m_started = false;
    int m_frame = 0;
};

using PresenterA = TestPresenter<0>;
using PresenterB = TestPresenter<1>;

class SceneLoaderTest : public ::testing::Test {
protected:
    // Static state outlives a test, so scripts, logs and counters are cleared here. Tests that
    // loop over cases call this by hand after engine.Reset() to get the same fresh start and
    // register the scenes again.
    void SetUp() override {
        g_log.clear();
        PresenterA::script = {};
        PresenterB::script = {};
        PresenterA::frames.clear();
        PresenterB::frames.clear();
        PresenterA::failureReads = PresenterB::failureReads = 0;
        SceneManager::RegisterScene("A", [](Scene&) { GameObject::Create("A")->AddComponent<PresenterA>(); });
        SceneManager::RegisterScene("B", [](Scene&) { GameObject::Create("B")->AddComponent<PresenterB>(); });
        SceneManager::RegisterScene("NoPresenter", [](Scene&) { GameObject::Create("Nothing here"); });
        SceneManager::RegisterScene("Broken", [](Scene&) { throw std::runtime_error("broken scene"); });
    }

    // Loads scene "A" the way the runner loads the first scene: its presenter starts alone.
    void StartInA() {
        auto op = SceneManager::LoadSceneAdditiveAsync("A");
        engine.Frame();
        ASSERT_TRUE(op->isDone() && !op->failed());
        SceneManager::SetActiveScene(op->scene());
        // Waits for the stand-alone start to finish, then empties the log, so that later entries
        // come from the switch under test.
        RunUntil([] { return !g_log.empty() && g_log.back() == "A:OnReady"; });
        g_log.clear();
    }

    // Runs frames until `done` holds (at most `limit` frames); true when it held.
    bool RunUntil(const std::function<bool()>& done, int limit = 600) {
        // The condition is tested before each frame, so one that already holds costs no frame. The
        // check after the loop covers the last frame run.
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            engine.Frame();
        }
        return done();
    }
    // True means that the loader is idle again, whether the switch succeeded or was undone;
    // callers check the outcome themselves.
    bool RunSwitch(int limit = 600) {
        return RunUntil([] { return !SceneLoader::Instance()->IsLoading(); }, limit);
    }

    static bool Loaded(const std::string& name) { return SceneManager::GetSceneByName(name).isLoaded(); }
    static std::string Active() { return SceneManager::GetActiveScene().name(); }
    static IScenePresenter* ActivePresenter() { return SceneLoader::Instance()->activePresenter(); }

    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
};

}  // namespace

TEST_F(SceneLoaderTest, PresenterWithoutLoaderStartsAloneAndCreatesTheLoader) {
    PresenterA::script.progressInStart = false;
    PresenterA::script.progressByFrame = {0.5f, 0.9f, 1.0f};
    EXPECT_FALSE(SceneLoader::ExistInstance());
    auto op = SceneManager::LoadSceneAdditiveAsync("A");
    engine.Frame();
    // The frame number at creation is the base for the exact hook timing checked below.
    const int created = Time::frameCount();
    ASSERT_TRUE(PresenterA::ExistInstance());
    PresenterA* a = PresenterA::Instance();
    EXPECT_TRUE(a->IsStartStandAlone());
    ASSERT_TRUE(SceneLoader::ExistInstance());
    EXPECT_EQ(SceneLoader::Instance()->gameObject()->name(), "SceneLoader");
    EXPECT_EQ(SceneLoader::Instance()->gameObject()->scene(), SceneManager::GetPersistentScene());
    EXPECT_EQ(ActivePresenter(), a);
    EXPECT_TRUE(g_log.empty()) << "no hook in the frame of creation";

    engine.RunFrames(10);
    ASSERT_EQ(g_log, (std::vector<std::string>{"A:OnPrepare()", "A:OnStart", "A:OnReady"}));
    EXPECT_EQ(PresenterA::frames[0], created + 1);
    EXPECT_EQ(PresenterA::frames[1], created + 1);
    // OnStart runs in created + 1, and the three scripted values 0.5, 0.9 and 1.0 follow in
    // created + 2, + 3 and + 4.
    EXPECT_EQ(PresenterA::frames[2], created + 4) << "ready on the frame its progress reaches 1";
    // The stand-alone start does not consult the failure flag at all.
    EXPECT_EQ(PresenterA::failureReads, 0);
    EXPECT_FALSE(Loaded(FadePresenter::SceneName));
    EXPECT_FALSE(SceneLoader::Instance()->IsLoading());
}

// Each case wraps another form of Load behind one signature, so the same checks run for all. What
// differs is the OnPrepare overload: an empty std::any counts as no parameter, while an empty
// string is still passed on.
TEST_F(SceneLoaderTest, SwitchCallsTheHooksInOrderWithOrWithoutAParameter) {
    struct Case {
        const char* name;
        std::function<bool(SceneLoader::OnLoadFailure)> load;
        const char* prepare;
    };
    const Case cases[] = {
        {"no parameter", [](auto f) { return SceneLoader::Load<PresenterB>("B", f); }, "B:OnPrepare()"},
        {"typed parameter", [](auto f) { return SceneLoader::Load<PresenterB, int>("B", 7, f); }, "B:OnPrepare(7)"},
        // A typed parameter always reaches OnPrepare(param), even an empty text.
        {"typed empty text", [](auto f) { return SceneLoader::Load<PresenterB, std::string>("B", "", f); },
         "B:OnPrepare('')"},
        {"untyped value", [](auto f) { return SceneLoader::Load<PresenterB, std::any>("B", std::any(3), f); },
         "B:OnPrepare(3)"},
        {"untyped nothing", [](auto f) { return SceneLoader::Load<PresenterB, std::any>("B", std::any{}, f); },
         "B:OnPrepare()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case needs scene A alone at the start, so the engine and the statics are rebuilt
        // before each one.
        engine.Reset();
        SetUp();
        StartInA();
        int failures = 0;
        ASSERT_TRUE(c.load([&] { ++failures; }));
        EXPECT_TRUE(SceneLoader::Instance()->IsLoading());
        EXPECT_TRUE(RunSwitch());
        // StartInA emptied the log, so exactly three lines mean that the presenter being left
        // received no hook during the switch.
        ASSERT_EQ(g_log.size(), 3u);
        EXPECT_EQ(g_log[0], c.prepare);
        EXPECT_EQ(g_log[1], "B:OnStart");
        EXPECT_EQ(g_log[2], "B:OnReady");
        EXPECT_EQ(PresenterB::frames[0], PresenterB::frames[1]) << "OnPrepare and OnStart in one frame";
        EXPECT_GT(PresenterB::frames[2], PresenterB::frames[1]);
        EXPECT_EQ(failures, 0);
        EXPECT_EQ(Active(), "B");
        EXPECT_FALSE(Loaded("A"));
        EXPECT_FALSE(Loaded(FadePresenter::SceneName));
        EXPECT_FALSE(PresenterA::ExistInstance()) << "the previous presenter went with its scene";
        EXPECT_EQ(ActivePresenter(), PresenterB::Instance());
        EXPECT_FALSE(PresenterB::Instance()->IsStartStandAlone());
    }
}

TEST_F(SceneLoaderTest, FadeCoversTheScreenBeforeTheTargetLoadsAndProgressReachesTheFade) {
    StartInA();
    PresenterB::script.progressInStart = false;
    PresenterB::script.progressByFrame = {0.25f, 0.5f, 0.75f, 1.0f};
    ASSERT_TRUE(SceneLoader::Load<PresenterB>("B"));
    std::vector<float> fadeWhenBLoads;
    std::vector<float> progressSeen;
    bool bActiveBeforeReady = false;
    IScenePresenter* a = PresenterA::Instance();
    for (int i = 0; i < 120 && SceneLoader::Instance()->IsLoading(); ++i) {
        engine.Frame();
        // Samples the fade once, in the first frame in which B counts as loaded; the empty check
        // keeps later frames out.
        if (Loaded("B") && fadeWhenBLoads.empty() && FadePresenter::ExistInstance())
            fadeWhenBLoads.push_back(FadePresenter::Instance()->fadeView->fade());
        if (FadePresenter::ExistInstance() && PresenterB::ExistInstance()) {
            float p = FadePresenter::Instance()->fadeView->progress();
            // Stores a value only when it differs from the last one, so frames that repeat a
            // progress do not affect the expected sequence.
            if (progressSeen.empty() || progressSeen.back() != p) progressSeen.push_back(p);
        }
        bool bReady = !g_log.empty() && g_log.back() == "B:OnReady";
        // Limits the check to the time before B is ready. Once its progress is 1, the active scene
        // and presenter are allowed to change.
        if (!bReady && PresenterB::ExistInstance() && PresenterB::Instance()->LoadProgress() < 1.0f) {
            // Until the progress reaches 1 the previous scene and presenter stay active.
            if (Active() != "A" || ActivePresenter() != a) bActiveBeforeReady = true;
        }
    }
    EXPECT_FALSE(SceneLoader::Instance()->IsLoading());
    // Exactly one sample also proves that the fade presenter still existed when B was loaded.
    ASSERT_EQ(fadeWhenBLoads.size(), 1u);
    EXPECT_FLOAT_EQ(fadeWhenBLoads[0], 1.0f) << "the target loads behind a closed screen";
    EXPECT_EQ(progressSeen, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_FALSE(bActiveBeforeReady);
    EXPECT_EQ(Active(), "B");
}

TEST_F(SceneLoaderTest, PauseNoticeDuringASwitchGoesToThePreviousPresenter) {
    StartInA();
    PresenterB::script.progressInStart = false;
    PresenterB::script.progressByFrame = {0.5f, 0.5f, 0.5f, 1.0f};
    ASSERT_TRUE(SceneLoader::Load<PresenterB>("B"));
    // The log was emptied in StartInA, so its first new entry means that B has begun its hooks
    // while its progress is still below 1. A is still the active presenter then.
    ASSERT_TRUE(RunUntil([] { return PresenterB::ExistInstance() && !g_log.empty(); }));
    ActivePresenter()->OnSuspend();
    ASSERT_TRUE(RunSwitch());
    ActivePresenter()->OnSuspend();
    EXPECT_EQ(g_log, (std::vector<std::string>{"B:OnPrepare()", "B:OnStart", "A:OnSuspend", "B:OnReady",
                                               "B:OnSuspend"}));
}

TEST_F(SceneLoaderTest, ProgressOfOneInsideOnStartStillWaitsAFrameBeforeActivation) {
    StartInA();
    ASSERT_TRUE(SceneLoader::Load<PresenterB>("B"));
    // Stops in the very frame in which B's first hooks run, since OnPrepare and OnStart come in
    // the same frame. The checks below depend on no further frame having passed.
    ASSERT_TRUE(RunUntil([] { return !g_log.empty(); }));
    ASSERT_EQ(g_log.back(), "B:OnStart");
    EXPECT_EQ(Active(), "A") << "same frame as OnStart";
    EXPECT_EQ(PresenterB::failureReads, 1) << "IsLoadFailure is first read right after OnStart";
    engine.Frame();
    EXPECT_EQ(Active(), "B");
    EXPECT_EQ(PresenterB::failureReads, 1) << "no longer read once the progress is 1";
}

TEST_F(SceneLoaderTest, FailureAfterProgressReachedOneIsIgnored) {
    StartInA();
    PresenterB::script.progressInStart = false;
    PresenterB::script.progressByFrame = {0.5f, 1.0f};
    // Progress 1 and the failure flag are set in the same Update. The loader sees the finished
    // progress first and completes the switch.
    PresenterB::script.failOnFrame = 2;  // the same Update that reaches 1
    int failures = 0;
    ASSERT_TRUE(SceneLoader::Load<PresenterB>("B", [&] { ++failures; }));
    ASSERT_TRUE(RunSwitch());
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(Active(), "B");
    EXPECT_EQ(g_log.back(), "B:OnReady");
}

// Each case breaks the switch at another stage: loading the scene, starting the presenter, or
// waiting for it. All must end alike, with one callback, scene A and its presenter active, and
// neither B's presenter nor the fade scene left.
TEST_F(SceneLoaderTest, UndoneSwitchRunsTheFailureCallbackOnceAndKeepsThePreviousScene) {
    struct Case {
        const char* name;
        const char* scene;
        Script script;
        int minFrames;  // the switch must not be undone sooner than this
    };
    Script failInStart;
    failInStart.failOnFrame = 0;
    Script failLater;
    failLater.progressInStart = false;
    failLater.progressByFrame = {0.1f, 0.2f, 0.3f};
    // The third counted Update sets progress 0.3 and the failure together, so the switch is
    // already under way when it fails.
    failLater.failOnFrame = 3;
    Script neverReady;
    neverReady.progressInStart = false;
    // Progress stays at 0.5 after the first Update, and only the timeout can end this switch.
    neverReady.progressByFrame = {0.5f};
    // The timeout is in seconds and the virtual clock runs 60 frames per second. The cases that
    // wait for it allow five frames less as a margin.
    const int timeoutFrames = static_cast<int>(SceneLoader::PresenterReadyTimeout * 60.0f);
    const Case cases[] = {
        {"unknown scene", "NoSuchScene", {}, 0},
        {"scene whose build fails", "Broken", {}, 0},
        {"failure inside OnStart", "B", failInStart, 0},
        {"failure while progressing", "B", failLater, 0},
        {"presenter never appears", "NoPresenter", {}, timeoutFrames - 5},
        {"presenter never ready", "B", neverReady, timeoutFrames - 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.Reset();
        SetUp();
        StartInA();
        PresenterB::script = c.script;
        IScenePresenter* a = PresenterA::Instance();
        int failures = 0;
        ASSERT_TRUE(SceneLoader::Load<PresenterB>(c.scene, [&] { ++failures; }));
        const int started = Time::frameCount();
        // The limit exceeds the timeout by 200 frames, which leaves room for the fades around it.
        ASSERT_TRUE(RunSwitch(timeoutFrames + 200));
        EXPECT_GE(Time::frameCount() - started, c.minFrames);
        EXPECT_EQ(failures, 1);
        // Running on for a few frames shows that the callback is not repeated later.
        engine.RunFrames(3);
        EXPECT_EQ(failures, 1);
        EXPECT_EQ(Active(), "A");
        EXPECT_EQ(ActivePresenter(), a);
        EXPECT_FALSE(Loaded(c.scene));
        EXPECT_FALSE(Loaded(FadePresenter::SceneName));
        EXPECT_FALSE(PresenterB::ExistInstance());
        for (const std::string& line : g_log) EXPECT_NE(line, "B:OnReady");
    }
}

TEST_F(SceneLoaderTest, TheSceneBeingLeftTakesNoPartInTheNextOnesPhysics) {
    // Scene A holds a wall where scene B puts a body down: while both are loaded the wall would
    // push the body away (a stage's walls pushing the home character through its floor).
    static Handle<BoxCollider2D> wall;
    // Static handles can be used in the scene builders without a capture, and they turn false once
    // their object is destroyed.
    static Handle<GameObject> body;
    SceneManager::RegisterScene("A", [](Scene&) {
        GameObject::Create("A")->AddComponent<PresenterA>();
        wall = GameObject::Create("Wall")->AddComponent<BoxCollider2D>();
        wall->SetSize({4.0f, 4.0f});
    });
    SceneManager::RegisterScene("B", [](Scene&) {
        GameObject::Create("B")->AddComponent<PresenterB>();
        body = GameObject::Create("Body");
        body->transform()->SetPosition({0.5f, 0.5f, 0.0f});
        body->AddComponent<Rigidbody2D>()->SetGravityScale(0.0f);
        body->AddComponent<BoxCollider2D>();
    });
    StartInA();
    ASSERT_TRUE(wall && wall->enabled());
    // B is slow to get ready: both scenes stay loaded for a while.
    PresenterB::script.progressInStart = false;
    // Thirty frames at 0.5 before the final 1 hold the switch open, so the physics has time to act
    // while both scenes are loaded.
    PresenterB::script.progressByFrame = std::vector<float>(30, 0.5f);
    PresenterB::script.progressByFrame.push_back(1.0f);
    ASSERT_TRUE(SceneLoader::Load<PresenterB>("B"));
    int framesWithBoth = 0;
    ASSERT_TRUE(RunUntil([&] {
        // Counts the frames in which the wall and the body exist together. The count is checked
        // afterwards, because the wall check would pass unnoticed if there were no such frame.
        if (Loaded("A") && body && wall) {
            ++framesWithBoth;
            EXPECT_FALSE(wall->enabled()) << "the wall of the scene being left is off";
        }
        return !SceneLoader::Instance()->IsLoading();
    }));
    EXPECT_GT(framesWithBoth, 20);
    ASSERT_TRUE(body);
    EXPECT_NEAR(body->transform()->position().x, 0.5f, 1e-4f);
    EXPECT_NEAR(body->transform()->position().y, 0.5f, 1e-4f) << "nothing of scene A pushed the body";

    // An undone switch gives the scene that stays its physics back.
    engine.Reset();
    SetUp();
    // Registering "A" again replaces the builder that SetUp has just installed, so this step must
    // come after SetUp.
    SceneManager::RegisterScene("A", [](Scene&) {
        GameObject::Create("A")->AddComponent<PresenterA>();
        wall = GameObject::Create("Wall")->AddComponent<BoxCollider2D>();
    });
    StartInA();
    int failures = 0;
    ASSERT_TRUE(SceneLoader::Load<PresenterB>("Broken", [&] { ++failures; }));
    ASSERT_TRUE(RunSwitch());
    EXPECT_EQ(failures, 1);
    ASSERT_TRUE(wall);
    // The wall was switched off for the switch, and undoing it has to enable the wall again.
    EXPECT_TRUE(wall->enabled());
}

TEST_F(SceneLoaderTest, RefusedLoadReturnsFalseAndChangesNothing) {
    StartInA();
    int failures = 0;
    // An empty scene name is refused through the return value alone: the failure callback does not
    // run and no fade starts.
    EXPECT_FALSE(SceneLoader::Load<PresenterB>("", [&] { ++failures; }));
    EXPECT_EQ(failures, 0);
    EXPECT_FALSE(SceneLoader::Instance()->IsLoading());
    engine.RunFrames(2);
    EXPECT_FALSE(Loaded(FadePresenter::SceneName)) << "nothing happens";

    int firstFailures = 0;
    ASSERT_TRUE(SceneLoader::Load<PresenterB>("B", [&] { ++firstFailures; }));
    engine.Frame();
    // A switch is already running, so this one is refused. Its callback stays silent and the first
    // switch goes on undisturbed.
    EXPECT_FALSE(SceneLoader::Load<PresenterB>("B", [&] { ++failures; }));
    EXPECT_EQ(failures, 0);
    ASSERT_TRUE(RunSwitch());
    EXPECT_EQ(firstFailures, 0);
    EXPECT_EQ(Active(), "B");
    // A single OnStart shows that the refused request was not queued for later.
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "B:OnStart"), 1);
}

TEST_F(SceneLoaderTest, NextSwitchMayStartFromOnReadyOrFromTheFailureCallback) {
    StartInA();
    bool fromReady = false;
    // The script is static but this lambda refers to a local variable, so it has to be cleared
    // before the test ends.
    PresenterB::script.onReady = [&] { fromReady = SceneLoader::Load<PresenterA>("A"); };
    ASSERT_TRUE(SceneLoader::Load<PresenterB>("B"));
    ASSERT_TRUE(RunUntil([] { return !g_log.empty() && g_log.back() == "B:OnReady"; }));
    EXPECT_TRUE(fromReady);
    // The run stopped in the frame of B's OnReady, so the loader is busy with the switch back to A
    // that was started inside that hook.
    EXPECT_TRUE(SceneLoader::Instance()->IsLoading());
    ASSERT_TRUE(RunSwitch());
    EXPECT_EQ(Active(), "A");
    EXPECT_EQ(g_log.back(), "A:OnReady");

    // Without this, the later switch to B would run the hook again and go straight on to A.
    PresenterB::script.onReady = nullptr;
    bool fromFailure = false;
    bool busyInFailure = true;
    // The callback runs inside RunSwitch below. Because it starts a new switch at once, the loader
    // is still loading when RunSwitch next looks, and the wait carries on until B is active.
    ASSERT_TRUE(SceneLoader::Load<PresenterB>("NoSuchScene", [&] {
        busyInFailure = SceneLoader::Instance()->IsLoading();
        fromFailure = SceneLoader::Load<PresenterB>("B");
    }));
    ASSERT_TRUE(RunSwitch());
    EXPECT_FALSE(busyInFailure) << "the switch is cleared before the callback runs";
    EXPECT_TRUE(fromFailure);
    EXPECT_EQ(Active(), "B");
}

TEST_F(SceneLoaderTest, FirstLoadCreatesTheLoaderWhenNoPresenterDidSo) {
    // Scene "Main" has no presenter; the first Load makes the loader.
    EXPECT_FALSE(SceneLoader::ExistInstance());
    ASSERT_TRUE(SceneLoader::Load<PresenterB>("B"));
    ASSERT_TRUE(SceneLoader::ExistInstance());
    ASSERT_TRUE(RunSwitch());
    EXPECT_EQ(Active(), "B");
    EXPECT_FALSE(Loaded("Main"));
    EXPECT_FALSE(PresenterB::Instance()->IsStartStandAlone());
    EXPECT_EQ(g_log, (std::vector<std::string>{"B:OnPrepare()", "B:OnStart", "B:OnReady"}));
}

// The fade view on its own.
namespace {

// The view belongs to the engine's scene, and the fixture only points to it. The frame in SetUp
// lets the new component start before a test uses it.
class FadeViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* root = GameObject::Create("root");
        view = GameObject::Create("view", root->transform())->AddComponent<FadeView>();
        engine.Frame();
    }
    // Takes one sample after each frame, so the tests can check the direction of the fade as well
    // as its end value.
    std::vector<float> RunRecording(int frames) {
        std::vector<float> out;
        for (int i = 0; i < frames; ++i) {
            engine.Frame();
            out.push_back(view->fade());
        }
        return out;
    }
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
    FadeView* view = nullptr;
};

}  // namespace

TEST_F(FadeViewTest, ShowClosesTheScreenAndHideOpensItOnUnscaledTime) {
    // The time scale is static state, so it is set back to 1 at the end of the test.
    Time::SetTimeScale(0.0f);  // a paused game does not hold the fade
    int closes = 0;
    // The callback given to Show belongs to the closing of the view: it runs when a later hide has
    // finished, not when the screen is covered.
    view->Show([&](FadeView*) { ++closes; });
    EXPECT_TRUE(view->IsLocked());
    EXPECT_TRUE(view->IsFadeInNow());
    // Twenty frames are a third of a second on the virtual clock, which is longer than either
    // transition.
    std::vector<float> in = RunRecording(20);
    EXPECT_FALSE(view->IsFadeInNow());
    EXPECT_FALSE(view->IsLocked());
    for (std::size_t i = 1; i < in.size(); ++i) EXPECT_GE(in[i], in[i - 1]) << i;
    EXPECT_FLOAT_EQ(in.back(), 1.0f);
    EXPECT_LT(in.front(), 0.5f);

    view->Hide();
    EXPECT_TRUE(view->IsFadeOutNow());
    EXPECT_TRUE(view->IsLocked());
    std::vector<float> out = RunRecording(20);
    for (std::size_t i = 1; i < out.size(); ++i) EXPECT_LE(out[i], out[i - 1]) << i;
    EXPECT_FLOAT_EQ(out.back(), 0.0f);
    EXPECT_FALSE(view->IsFadeOutNow());
    EXPECT_FALSE(view->IsVisible()) << "the view deactivates itself at the end of its hide";
    EXPECT_EQ(closes, 1);
    Time::SetTimeScale(1.0f);
}

// A UIView pointer is used on purpose, so the calls go through the base class while the fade of
// the derived view is observed.
TEST_F(FadeViewTest, ItIsAKitViewLockingItsControllerAndTheLaterCallWins) {
    // Through the view base: a controller on the view's object is locked while it shows.
    auto* controller = view->gameObject()->AddComponent<UIReactionController>();
    UIView* base = view;
    int closes = 0;
    base->Show([&](UIView* sender) {
        EXPECT_EQ(sender, view);
        ++closes;
    });
    EXPECT_TRUE(controller->IsLocked());
    engine.RunFrames(20);
    EXPECT_FALSE(controller->IsLocked());
    EXPECT_FLOAT_EQ(view->fade(), 1.0f);

    // A show during the hide cancels the hide: the screen closes again and stays covered.
    base->Hide();
    // Four frames are about 0.07 seconds, so the hide has begun but has not finished when the next
    // Show arrives.
    engine.RunFrames(4);
    const float midHide = view->fade();
    EXPECT_LT(midHide, 1.0f);
    // This callback shares the counter with the first one. The final count of 1 therefore shows
    // that, of the two, only one runs when the view really closes.
    base->Show([&](UIView*) { ++closes; });
    EXPECT_FALSE(view->IsFadeOutNow());
    engine.RunFrames(20);
    EXPECT_TRUE(view->IsVisible());
    EXPECT_FALSE(view->IsLocked());
    EXPECT_FLOAT_EQ(view->fade(), 1.0f);
    EXPECT_EQ(closes, 0) << "the cancelled hide never closed the view";

    // Hidden for good; a second hide of the hidden view does nothing.
    base->Hide();
    engine.RunFrames(20);
    EXPECT_FALSE(view->IsVisible());
    EXPECT_EQ(closes, 1);
    // The view is already hidden, so no new fade-out starts and the screen stays open.
    base->Hide();
    EXPECT_FALSE(view->IsFadeOutNow());
    EXPECT_FLOAT_EQ(view->fade(), 0.0f);
}

TEST_F(FadeViewTest, ZeroHideLengthHidesAtOnceWithoutLocking) {
    view->m_WaitHideTransition = 0.0f;
    int closes = 0;
    view->Show([&](FadeView*) { ++closes; });
    engine.RunFrames(20);
    view->Hide();
    // No frame runs between Hide and these checks, so the callback and the deactivation must have
    // happened inside the call.
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(view->IsVisible());
    EXPECT_FALSE(view->IsLocked());
}

TEST_F(FadeViewTest, SetFadeClampsAndTransitionsNeedTheFadeValue) {
    // Values outside 0 to 1 are clamped: 3 becomes 1 and -2 becomes 0.
    view->SetFade(3.0f);
    EXPECT_FLOAT_EQ(view->fade(), 1.0f);
    view->SetFade(-2.0f);
    EXPECT_FLOAT_EQ(view->fade(), 0.0f);
    view->FullCloseFade();
    EXPECT_FLOAT_EQ(view->fade(), 1.0f);
    view->FullOpenFade();
    EXPECT_FLOAT_EQ(view->fade(), 0.0f);
    // The argument is the part of the transition that remains, running from 1 down to 0. A show
    // that gets 0 is therefore complete and the screen is covered.
    view->OnShowTransition(0.0f);
    EXPECT_FLOAT_EQ(view->fade(), 1.0f);
    view->OnHideTransition(1.0f);
    EXPECT_FLOAT_EQ(view->fade(), 1.0f);  // sin(pi/2) = 1: still covered at the start of a hide
    view->OnHideTransition(0.0f);
    EXPECT_FLOAT_EQ(view->fade(), 0.0f);

    // A material without "_Fade" is left alone by the transition steps.
    engine::Material plain;
    plain.SetFloat("_Other", 0.25f);
    view->material(plain);
    view->OnShowTransition(0.0f);
    // The step must not add the property to a material that lacks it, and the unrelated value has
    // to survive.
    EXPECT_FALSE(view->material()->HasFloat(FadeView::FadeProperty));
    EXPECT_FLOAT_EQ(view->material()->GetFloat("_Other"), 0.25f);
    // Nor does anything happen without a material.
    view->material(std::nullopt);
    view->OnShowTransition(0.0f);
    view->OnHideTransition(0.5f);
    // With the material removed, the getter gives null and fade() falls back to 0.
    EXPECT_EQ(view->material(), nullptr);
    EXPECT_FLOAT_EQ(view->fade(), 0.0f);
}
