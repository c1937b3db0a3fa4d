// The animator: clip sampling, the state machine's transitions and triggers, play speed and
// update modes, controller swaps, its place in the frame, controller files and their errors,
// and the shipped controllers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/resources/resource_store.h"
#include "engine/scene_render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Drives animators built from short JSON controllers and checks the state they end up in and the
// pose they write to the scene. Most tests call Update(dt) by hand, so the test picks the exact
// time that passes; the ones about frames step the engine instead, whose virtual clock is given
// kFrame seconds as its step. Ramp gives a state its own stretch of x, so a single position tells
// both which state is playing and how far it has got. Controllers and clips are parsed from text
// or loaded by resource path, and loading the same path again returns the same object. The last
// tests run the shipped controllers on small UI trees built to match their curves.
constexpr double kFrame = 0.125;  // exact in binary, so frame sums compare exactly

// gtest builds a new fixture for each TEST_F, so each of those tests starts with its own engine
// and clock. The tests that only hash, parse or sample curves use plain TEST and need no engine.
struct AnimatorTest : ::testing::Test {
    Engine engine{std::make_unique<VirtualClock>(kFrame)};

    // An animator on a new root object running the controller text.
    Animator* Make(const std::string& json, const std::string& name = "Hero") {
        // The name serves twice: for the object, and after "Tests/" for the controller, so a parse
        // error would point at the animator concerned.
        GameObject* g = GameObject::Create(name);
        auto* a = g->AddComponent<Animator>();
        a->SetRuntimeAnimatorController(AnimatorController::Parse("Tests/" + name, json));
        return a;
    }
    // Ramp's curve has no "path", so it moves the animator's own object, and that is the transform
    // read here.
    static float X(Animator* a) { return a->transform()->localPosition().x; }
    static bool In(Animator* a, const char* state) { return a->GetCurrentAnimatorStateInfo().IsName(state); }
};

// A state whose clip moves x from `from` to `to` over one second, so the pose shows the state
// and its time.
std::string Ramp(const char* name, int from, int to, bool loop = false) {
    // The clip is one second long, so seconds and normalised time are the same number:
    // Ramp("Attack", 0, 40) at 0.5 puts x at 20. Equal ends, as in Ramp("B", 100, 100), make a
    // constant that marks the state whatever its time.
    return std::string(R"({"name": ")") + name + R"(", "loop": )" + (loop ? "true" : "false") +
           R"(, "clip": {"length": 1, "curves": [{"property": "localPosition.x", "keys": [[0, )" +
           std::to_string(from) + "], [1, " + std::to_string(to) + "]]}]}}";
}

TEST(AnimatorHash, IsStableAndSharedByStatesAndParameters) {
    // Compiles only if the hash can be computed at compile time, so code may keep hashes as
    // constants.
    static_assert(Animator::StringToHash("ToOpen") == AnimatorHash("ToOpen"));
    // Both expected values are above INT_MAX, so the cast turns them into the negative int that
    // StringToHash returns.
    EXPECT_EQ(Animator::StringToHash(""), static_cast<int>(2166136261u));
    EXPECT_EQ(Animator::StringToHash("a"), static_cast<int>(0xe40c292cu));  // FNV-1a reference value
    EXPECT_NE(Animator::StringToHash("ToOpen"), Animator::StringToHash("ToClose"));
    AnimatorStateInfo info;
    // Filling in the hash alone is enough for IsName to match: it compares hashes, not text, and
    // upper and lower case count as different.
    info.shortNameHash = Animator::StringToHash("Idle");
    EXPECT_TRUE(info.IsName("Idle"));
    EXPECT_FALSE(info.IsName("idle"));
}

TEST(AnimationCurve, SamplesAtKeysBetweenThemAndBeyondBothEnds) {
    // The x curve has two keys at t=1, which makes a jump: it rises towards 20 and leaves from 40.
    // The y curve has a plain key there and holds each value until the next key.
    auto clip = AnimationClip::Parse("Tests/curves", R"({"length": 2, "curves": [
        {"property": "localPosition.x", "keys": [[0.5, 10], [1, 20], [1, 40], [2, 0]]},
        {"property": "localPosition.y", "step": true, "keys": [[0.5, 10], [1, 20], [2, 0]]}]})");
    const AnimationCurve& linear = clip->curves[0];
    const AnimationCurve& step = clip->curves[1];
    struct Case { float t, linear, step; };
    // At 0.75 the linear curve is halfway from 10 to 20, so 15. At 1.5 it is halfway from 40 to 0,
    // so 20; leaving from the earlier key at 1 would give 10. Times before the first key or after
    // the last take that key's value.
    for (Case c : {Case{0, 10, 10}, Case{0.5f, 10, 10}, Case{0.75f, 15, 10}, Case{1, 40, 20}, Case{1.5f, 20, 20},
                   Case{2, 0, 0}, Case{3, 0, 0}}) {
        EXPECT_FLOAT_EQ(linear.Evaluate(c.t), c.linear) << "t=" << c.t;  // two keys at 1: the later one wins
        EXPECT_FLOAT_EQ(step.Evaluate(c.t), c.step) << "t=" << c.t;
    }
}

TEST(AnimationClip, LoopingWrapsAndOtherwiseClampsAtTheEnd) {
    auto clip = AnimationClip::Parse("Tests/len", R"({"length": 1, "curves": []})");
    EXPECT_FLOAT_EQ(clip->LocalTime(1.25f, true), 0.25f);
    EXPECT_FLOAT_EQ(clip->LocalTime(1.25f, false), 1.0f);
    // Wrapping goes downwards for negative times, to 0.75; a plain fmod would return -0.25, which
    // is before the clip's start.
    EXPECT_FLOAT_EQ(clip->LocalTime(-0.25f, true), 0.75f);
    // Without a length the clip lasts until its last key.
    auto open = AnimationClip::Parse("Tests/open", R"({"curves": [{"property": "active", "keys": [[0, 1], [0.4, 0]]}]})");
    EXPECT_FLOAT_EQ(open->length, 0.4f);
    // The JSON does not ask for "step": the property itself forces it, since a flag has no value
    // between on and off.
    EXPECT_TRUE(open->curves[0].step) << "flags always step";
}

TEST_F(AnimatorTest, LoopingStateWrapsAndAOneShotHoldsItsLastPose) {
    Animator* loop = Make(R"({"states": [)" + Ramp("Spin", 0, 8, true) + "]}", "Loop");
    Animator* once = Make(R"({"states": [)" + Ramp("Pop", 0, 8, false) + "]}", "Once");
    // 1.25 s is a quarter second past the end: the loop wraps to 0.25 and shows 8 * 0.25 = 2,
    // while the one-shot stays on its last key at 8.
    for (Animator* a : {loop, once}) a->Update(1.25f);
    EXPECT_FLOAT_EQ(X(loop), 2);
    EXPECT_FLOAT_EQ(X(once), 8);
    EXPECT_FLOAT_EQ(loop->GetCurrentAnimatorStateInfo().normalizedTime, 1.25f);
    EXPECT_FLOAT_EQ(once->GetCurrentAnimatorStateInfo().normalizedTime, 1.25f) << "keeps counting past the end";
    EXPECT_TRUE(loop->GetCurrentAnimatorStateInfo().loop);
    EXPECT_FALSE(once->GetCurrentAnimatorStateInfo().loop);
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionThatTakesItAndOtherwiseStaysSet) {
    // A, B and C form a chain on the same trigger, so a trigger that was not used up by A to B
    // would carry the animator on to C.
    Animator* a = Make(R"({"parameters": [{"name": "Go", "type": "trigger"}],
        "states": [)" + Ramp("A", 0, 0) + "," + Ramp("B", 100, 100) + "," + Ramp("C", 200, 200) + R"(],
        "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Go"}]},
                        {"from": "B", "to": "C", "conditions": [{"parameter": "Go"}]}]})");
    // A zero step lets no time pass but still checks transitions and writes the pose; many tests
    // use it to look at a state right after a change.
    a->Update(0);
    EXPECT_TRUE(In(a, "A"));
    a->SetTrigger("Go");
    a->Update(0.1f);
    EXPECT_TRUE(In(a, "B"));
    EXPECT_FLOAT_EQ(X(a), 100) << "the new state's pose is written in the same update";
    EXPECT_FALSE(a->IsTriggerSet(Animator::StringToHash("Go")));
    // Go was spent on entering B, so this second update has nothing that would lead on to C.
    a->Update(0.1f);
    EXPECT_TRUE(In(a, "B")) << "one trigger, one transition";

    a->SetTrigger("Go");
    a->Update(0.1f);
    ASSERT_TRUE(In(a, "C"));
    a->SetTrigger("Go");  // C has no transition: the trigger waits
    a->Update(0.1f);
    a->Update(0.1f);
    EXPECT_TRUE(a->IsTriggerSet(Animator::StringToHash("Go")));
    // Play moves to A but leaves the parameters alone, so the trigger set while in C is still
    // waiting and takes A to B even in an update of zero length.
    a->Play("A");
    a->Update(0);
    EXPECT_TRUE(In(a, "B")) << "a waiting trigger is taken as soon as a transition wants it";

    a->Play("A");
    a->SetTrigger("Go");
    // Withdrawing the trigger before the next update means no transition ever sees it.
    a->ResetTrigger("Go");
    a->Update(0.1f);
    EXPECT_TRUE(In(a, "A"));
}

TEST_F(AnimatorTest, BoolFloatAndIntegerConditions) {
    // The states have no clip: transitions depend on parameters alone, so a name is all a state
    // needs. A bool condition without "equals" passes while the bool is true.
    Animator* a = Make(R"({"parameters": [
            {"name": "Grounded", "type": "bool", "default": true},
            {"name": "Speed", "type": "float", "default": 0.5},
            {"name": "Lives", "type": "int", "default": 3}],
        "states": [{"name": "Idle"}, {"name": "Run"}, {"name": "Fall"}, {"name": "Dead"}, {"name": "Ghost"}],
        "transitions": [
            {"from": "any", "to": "Dead", "conditions": [{"parameter": "Lives", "equals": 0}]},
            {"from": "any", "to": "Ghost", "conditions": [{"parameter": "Lives", "less": 0}]},
            {"from": "Idle", "to": "Fall", "conditions": [{"parameter": "Grounded", "equals": false}]},
            {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Grounded"}, {"parameter": "Speed", "greater": 1}]},
            {"from": "Run", "to": "Idle", "conditions": [{"parameter": "Speed", "less": 1}]}]})");
    EXPECT_TRUE(a->GetBool("Grounded"));
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 0.5f);
    EXPECT_EQ(a->GetInteger("Lives"), 3);

    struct Case { bool grounded; float speed; int lives; const char* from; const char* expected; };
    // Parameters carry over from one case to the next, so each case sets all three and uses Play
    // to choose its starting state. The last case leaves Lives at -1 and Grounded true, which the
    // checks after the loop rely on; a new case at the end would have to keep those values.
    for (Case c : {Case{true, 0.5f, 3, "Idle", "Idle"}, Case{true, 1.0f, 3, "Idle", "Idle"},  // greater is strict
                   Case{true, 1.5f, 3, "Idle", "Run"}, Case{false, 1.5f, 3, "Idle", "Fall"},  // file order decides
                   Case{true, 0.9f, 3, "Run", "Idle"}, Case{true, 1.5f, 3, "Run", "Run"},
                   Case{true, 1.5f, 0, "Run", "Dead"}, Case{true, 1.5f, -1, "Idle", "Ghost"}}) {
        a->SetBool("Grounded", c.grounded);
        a->SetFloat("Speed", c.speed);
        a->SetInteger("Lives", c.lives);
        a->Play(c.from);
        // One update takes at most the one step the case is about. With Lives at 0, for example,
        // the any-state transition leads from Run to Dead although Speed 1.5 would have kept it in
        // Run.
        a->Update(0.1f);
        EXPECT_TRUE(In(a, c.expected)) << c.from << " grounded=" << c.grounded << " speed=" << c.speed
                                       << " lives=" << c.lives << " expected " << c.expected;
    }
    // Parameters of another type, unknown names and calls without a controller are ignored.
    a->SetFloat("Lives", 7);
    a->SetTrigger("Grounded");
    a->SetBool("Nothing", true);
    // Still the -1 of the last case: a float setter does not convert its value for an int
    // parameter, it leaves the parameter as it was.
    EXPECT_EQ(a->GetInteger("Lives"), -1);
    EXPECT_TRUE(a->GetBool("Grounded"));
    EXPECT_FALSE(a->HasParameter(Animator::StringToHash("Nothing")));
    // Without a controller the calls do nothing, and the state info reports hash 0 for "no state".
    Animator* bare = GameObject::Create("Bare")->AddComponent<Animator>();
    bare->SetTrigger("Go");
    bare->Play("Idle");
    bare->Update(1);
    EXPECT_EQ(bare->GetCurrentAnimatorStateInfo().shortNameHash, 0);
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheStateAndForItsConditions) {
    // Exit times are in normalised time; with Ramp's one-second clips, 0.5 and 0.75 are also
    // seconds. The exit to Taunt needs its time and its trigger, the exit to Idle just its time.
    Animator* a = Make(R"({"parameters": [{"name": "Skip", "type": "trigger"}],
        "states": [)" + Ramp("Attack", 0, 10) + "," + Ramp("Idle", 50, 50) + "," + Ramp("Taunt", 70, 70) + R"(],
        "transitions": [
            {"from": "Attack", "to": "Taunt", "exitTime": 0.5, "conditions": [{"parameter": "Skip"}]},
            {"from": "Attack", "to": "Idle", "exitTime": 0.75}]})");
    a->SetTrigger("Skip");
    // At 0.25 the trigger is set but the exit time is not reached, so the trigger has to survive
    // this update unspent.
    a->Update(0.25f);
    EXPECT_TRUE(In(a, "Attack")) << "the trigger waits for the exit time";
    EXPECT_FLOAT_EQ(X(a), 2.5f);
    // 0.25 + 0.25 is exactly 0.5 in floating point, so this also shows that reaching the exit time
    // is enough; it need not be passed.
    a->Update(0.25f);
    EXPECT_TRUE(In(a, "Taunt"));
    EXPECT_FALSE(a->IsTriggerSet(Animator::StringToHash("Skip")));

    a->Play("Attack");
    // Past the Taunt exit time, but Skip was spent the first time round, so that transition stays
    // shut and Attack plays on towards 0.75.
    a->Update(0.5f);
    EXPECT_TRUE(In(a, "Attack")) << "no trigger: only the plain exit at 0.75";
    a->Update(0.25f);
    EXPECT_TRUE(In(a, "Idle"));
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo().normalizedTime, 0) << "the new state starts at its beginning";
}

TEST_F(AnimatorTest, AnyStateTransitionsComeFirstAndRestartOnlyWhenAllowed) {
    // Walk's own transition on Hit is listed before the any-state one, so a pass by file order
    // alone would restart Walk instead of going to Hurt.
    Animator* a = Make(R"({"parameters": [{"name": "Hit", "type": "trigger"}, {"name": "Die", "type": "trigger"}],
        "states": [)" + Ramp("Walk", 0, 10, true) + "," + Ramp("Hurt", 100, 110) + "," + Ramp("Dying", 200, 210) + R"(],
        "transitions": [
            {"from": "Walk", "to": "Walk", "conditions": [{"parameter": "Hit"}]},
            {"from": "any", "to": "Hurt", "conditions": [{"parameter": "Hit"}]},
            {"from": "any", "to": "Dying", "canTransitionToSelf": true, "conditions": [{"parameter": "Die"}]}]})");
    a->SetTrigger("Hit");
    a->Update(0.5f);
    EXPECT_TRUE(In(a, "Hurt")) << "the any-state transition is checked before the state's own";

    // Hurt was entered at time 0, whatever the length of the update that entered it, so it now
    // stands at 0.5 and the next 0.25 brings it to 0.75.
    a->Update(0.5f);
    a->SetTrigger("Hit");
    a->Update(0.25f);
    EXPECT_TRUE(In(a, "Hurt"));
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.75f) << "no restart of the state playing";
    EXPECT_TRUE(a->IsTriggerSet(Animator::StringToHash("Hit"))) << "nothing took it";

    // Hit is still set, since nothing took it. Left alone, it would pull the animator from Dying
    // back to Hurt at the next update, because Hurt is then no longer the state playing.
    a->ResetTrigger("Hit");
    a->SetTrigger("Die");
    a->Update(0.5f);
    ASSERT_TRUE(In(a, "Dying"));
    a->Update(0.5f);
    a->SetTrigger("Die");
    // Dying stood at 0.5 and the restart puts it back to 0, so x is 200 rather than 207.5. The
    // 0.25 s of this update is not added to the restarted state.
    a->Update(0.25f);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo().normalizedTime, 0) << "restart allowed for this one";
    EXPECT_FLOAT_EQ(X(a), 200);
}

TEST_F(AnimatorTest, PlayJumpsToAStateAtANormalisedTime) {
    Animator* a = Make(R"({"states": [)" + Ramp("Idle", 0, 0) + "," + Ramp("Attack", 0, 40) + "]}");
    // The state info changes at once, before any update; the pose follows at the next Update,
    // which is why x is read only after Update(0).
    a->Play("Attack", 0.5f);
    AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo();
    EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Attack"));
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.5f);
    EXPECT_FLOAT_EQ(info.length, 1);
    a->Update(0);
    EXPECT_FLOAT_EQ(X(a), 20);
    a->Play(Animator::StringToHash("Unknown"));
    EXPECT_TRUE(In(a, "Attack")) << "an unknown state changes nothing";
    a->Play(Animator::StringToHash("Attack"));
    // Play without a time starts at 0, so x is 40 * 0.25 = 10. Had the state gone on from 0.5, x
    // would be 30.
    a->Update(0.25f);
    EXPECT_FLOAT_EQ(X(a), 10) << "playing the current state restarts it";
}

TEST_F(AnimatorTest, FramesAdvanceBySpeedAndUpdateModeAndStopWhenDisabledOrInactive) {
    // At 1000 units a second one frame of 0.125 s moves x by 125. The loop would wrap after eight
    // frames of running time, and no animator whose position is checked gets that far.
    const std::string ctrl = R"({"states": [)" + Ramp("Run", 0, 1000, true) + "]}";
    Animator* normal = Make(ctrl, "Normal");
    Animator* fast = Make(ctrl, "Fast");
    Animator* real = Make(ctrl, "Real");
    Animator* paused = Make(ctrl, "Paused");
    Animator* off = Make(ctrl, "Off");
    Animator* hidden = Make(ctrl, "Hidden");
    fast->SetSpeed(2);
    real->SetUpdateMode(Animator::UpdateMode::UnscaledTime);
    paused->SetSpeed(0);
    // Disabling the component and deactivating the object are separate switches, so each gets its
    // own animator; both are set before the first frame.
    off->SetEnabled(false);
    hidden->gameObject()->SetActive(false);

    // Expected x after two frames: 250 for normal, 500 for fast at double speed, 250 for real,
    // since scaled and unscaled time agree while the time scale is 1.
    engine.RunFrames(2);
    const float step = X(normal) / 2;  // one frame's movement
    ASSERT_GT(step, 0);
    EXPECT_FLOAT_EQ(step, 1000 * kFrame) << "one frame of scaled time per frame";
    EXPECT_FLOAT_EQ(X(fast), 4 * step);
    EXPECT_FLOAT_EQ(X(real), 2 * step);
    EXPECT_FLOAT_EQ(X(paused), 0);
    EXPECT_FLOAT_EQ(X(off), 0);
    EXPECT_FLOAT_EQ(X(hidden), 0);

    Time::SetTimeScale(0);
    // With the time scale at 0, normal stays at 250 while real moves on by two more frames to 500.
    engine.RunFrames(2);
    EXPECT_FLOAT_EQ(X(normal), 2 * step) << "game time stands still";
    EXPECT_FLOAT_EQ(X(real), 4 * step) << "unscaled time runs on";
    // The single frame at the end expects a full step from the animators on scaled time, so the
    // scale has to be back at 1 before it.
    Time::SetTimeScale(1);

    // Switching off keeps the state and its time; switching on resumes from there.
    normal->gameObject()->SetActive(false);
    engine.RunFrames(2);
    normal->gameObject()->SetActive(true);
    off->SetEnabled(true);
    hidden->gameObject()->SetActive(true);
    // Normal missed the two frames it was inactive and goes on from 2 to 3 steps; catching up
    // would give 5. The other two start from 0 with this one frame, without the time they were
    // off.
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(X(normal), 3 * step);
    EXPECT_FLOAT_EQ(X(off), step);
    EXPECT_FLOAT_EQ(X(hidden), step);
}

TEST_F(AnimatorTest, SwappingTheControllerStartsItsDefaultStateWithItsDefaults) {
    // Both controllers have a parameter named Power, with defaults 1 and 5, so the test can tell a
    // value that was carried over from one that was reset.
    auto first = AnimatorController::Parse("Tests/first", R"({"parameters": [{"name": "Go", "type": "trigger"},
            {"name": "Power", "type": "float", "default": 1}],
        "states": [)" + Ramp("Idle", 0, 10) + "," + Ramp("Walk", 20, 30) + R"(],
        "transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Go"}]}]})");
    // The default state is the second one listed, so starting in Sleep shows that "defaultState"
    // is used and not simply the first state.
    auto second = AnimatorController::Parse("Tests/second", R"({"parameters": [{"name": "Power", "type": "float", "default": 5}],
        "defaultState": "Sleep", "states": [)" + Ramp("Awake", 0, 0) + "," + Ramp("Sleep", 90, 100) + "]}");
    GameObject* g = GameObject::Create("Hero");
    auto* a = g->AddComponent<Animator>();
    a->SetRuntimeAnimatorController(first);
    // 3 is neither controller's default: it must survive setting the same controller again and be
    // gone after the swap.
    a->SetFloat("Power", 3);
    a->SetTrigger("Go");
    a->Update(0.5f);
    ASSERT_TRUE(In(a, "Walk"));

    a->SetRuntimeAnimatorController(first);
    EXPECT_TRUE(In(a, "Walk")) << "the same controller again changes nothing";
    EXPECT_FLOAT_EQ(a->GetFloat("Power"), 3);

    // The swap takes effect without an update: state, time and parameters already belong to the
    // new controller when they are read below.
    a->SetRuntimeAnimatorController(second);
    EXPECT_EQ(a->runtimeAnimatorController(), second);
    EXPECT_EQ(a->m_controller, "") << "a controller parsed from a text has no resource to name";
    EXPECT_TRUE(In(a, "Sleep"));
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo().normalizedTime, 0);
    EXPECT_FLOAT_EQ(a->GetFloat("Power"), 5);
    a->Update(0.5f);
    EXPECT_FLOAT_EQ(X(a), 95);

    // This controller names no default state, so it starts in the first one listed. Coming back to
    // it does not resume Walk, where it was left.
    a->SetRuntimeAnimatorController(first);
    EXPECT_TRUE(In(a, "Idle"));
    EXPECT_FALSE(a->IsTriggerSet(Animator::StringToHash("Go")));
    a->SetRuntimeAnimatorController(nullptr);
    EXPECT_FALSE(a->hasController());
    a->Update(1);  // nothing to do, nothing to break
}

TEST_F(AnimatorTest, StepPropertiesDriveChildrenFlagsSpritesAndColours) {
    GameObject* g = GameObject::Create("Chest");
    // The children and their components are made before the controller is set, because curve
    // targets are looked up once and something added later would be missed until Rebind.
    GameObject* lid = GameObject::Create("Lid", g->transform());
    GameObject* spark = GameObject::Create("Spark", lid->transform());
    auto* sr = lid->AddComponent<SpriteRenderer>();
    GameObject* icon = GameObject::Create("Icon", g->transform());
    icon->AddComponent<ui::RectTransform>();
    auto* img = icon->AddComponent<ui::Image>();
    auto* group = icon->AddComponent<ui::CanvasGroup>();

    auto* a = g->AddComponent<Animator>();
    // Paths are relative to the animator's object, with none meaning the object itself. The curve
    // for "Missing" has no object to act on and must not stop the others.
    a->SetRuntimeAnimatorController(AnimatorController::Parse("Tests/chest", R"({"states": [{"name": "Open", "clip": {
        "length": 1, "curves": [
        {"path": "Lid/Spark", "property": "active", "keys": [[0, 0], [0.5, 1]]},
        {"path": "Lid", "property": "SpriteRenderer.sprite", "keys": [[0, "Images/sysImages/lootbox_silver"], [0.5, "Images/sysImages/lootbox_gold"]]},
        {"path": "Lid", "property": "SpriteRenderer.color.g", "keys": [[0, 1], [1, 0]]},
        {"path": "Icon", "property": "Image.sprite", "keys": [[0, "Images/sysImages/star_empty"], [0.5, "Images/sysImages/star"]]},
        {"path": "Icon", "property": "Image.color.a", "keys": [[0, 0], [1, 1]]},
        {"path": "Icon", "property": "CanvasGroup.alpha", "step": true, "keys": [[0, 0.2], [0.5, 0.8]]},
        {"path": "Missing", "property": "localScale.x", "keys": [[0, 3]]},
        {"property": "localEulerAngles.z", "keys": [[0, 0], [1, 90]]}]}}]})"));

    // A quarter of the way in: colour g has fallen from 1 to 0.75, the icon's alpha risen to 0.25
    // and the angle to 22.5, while sprites, flag and the stepped group alpha hold their first key.
    a->Update(0.25f);
    EXPECT_FALSE(spark->activeSelf());
    ASSERT_NE(sr->sprite(), nullptr);
    EXPECT_EQ(sr->sprite()->name, "lootbox_silver");
    EXPECT_FLOAT_EQ(sr->color().g, 0.75f);
    ASSERT_NE(img->sprite(), nullptr);
    EXPECT_EQ(img->sprite()->sprite.name, "star_empty");
    EXPECT_FLOAT_EQ(img->color().a, 0.25f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.2f);
    EXPECT_FLOAT_EQ(g->transform()->localAngle(), 22.5f);

    // A stepped value is written when its key changes, so code may override it in between.
    spark->SetActive(true);
    // The time is now 0.375, still between the keys at 0 and 0.5, so the flag set by hand stays.
    // Writing it at every update would switch the spark off again.
    a->Update(0.125f);
    EXPECT_TRUE(spark->activeSelf());
    // At 0.625 the keys at 0.5 have been passed, so sprites, flag and group alpha take their
    // second value.
    a->Update(0.25f);
    EXPECT_TRUE(spark->activeSelf());
    EXPECT_EQ(sr->sprite()->name, "lootbox_gold");
    EXPECT_EQ(img->sprite()->sprite.name, "star");
    EXPECT_FLOAT_EQ(group->alpha(), 0.8f);

    // Re-entering the state writes its keys again.
    spark->SetActive(true);
    // The keys at 0 are written again on entry even though code has touched the object since, so a
    // replayed state always starts from its own first pose.
    a->Play("Open");
    a->Update(0);
    EXPECT_FALSE(spark->activeSelf());
    EXPECT_EQ(sr->sprite()->name, "lootbox_silver");
}

TEST_F(AnimatorTest, RebindFindsTargetsAddedLaterAndKeepsTheState) {
    Animator* a = Make(R"({"states": [{"name": "Bob", "loop": true, "clip": {"length": 1, "curves": [
        {"path": "Arm", "property": "localPosition.y", "keys": [[0, 0], [1, 4]]}]}}]})");
    a->Update(0.25f);
    GameObject* arm = GameObject::Create("Arm", a->transform());
    // The animator has already looked for Arm and found nothing, so the new child stays where it
    // is although its name now matches.
    a->Update(0.25f);
    EXPECT_FLOAT_EQ(arm->transform()->localPosition().y, 0) << "targets are found once";
    a->Rebind();
    // The clock ran on through the missing target and the Rebind: the time is 0.75, so y is 4 *
    // 0.75 = 3. A restart would have given 1.
    a->Update(0.25f);
    EXPECT_FLOAT_EQ(arm->transform()->localPosition().y, 3);
    DestroyImmediate(arm);
    a->Update(0.25f);  // a destroyed target is skipped
    // The state loops, yet its normalised time reads 1 and not 0: the count goes on over the loops
    // and wraps just for sampling.
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo().normalizedTime, 1);
}

// Records the chest's pose in Update and LateUpdate, and sets its trigger in Update.
struct FrameProbe : Component {
    Animator* chest = nullptr;
    bool openNow = false;
    // -1 is a position neither Shut (0) nor Opened (100) can give, so a callback that never ran
    // cannot pass for a right answer.
    float seenInUpdate = -1, seenInLate = -1;
    void Update() override {
        // Read before the trigger is set, so this is the pose left by the frame before.
        seenInUpdate = chest->transform()->localPosition().x;
        if (openNow) chest->SetTrigger("Open");
        // Cleared after one use, so the trigger is set in a single frame.
        openNow = false;
    }
    void LateUpdate() override { seenInLate = chest->transform()->localPosition().x; }
};

TEST_F(AnimatorTest, AnimatorsRunAfterUpdateAndBeforeLateUpdate) {
    auto* probe = GameObject::Create("Probe")->AddComponent<FrameProbe>();  // created first: runs first
    probe->chest = Make(R"({"parameters": [{"name": "Open", "type": "trigger"}],
        "states": [)" + Ramp("Shut", 0, 0) + "," + Ramp("Opened", 100, 100) + R"(],
        "transitions": [{"from": "Shut", "to": "Opened", "conditions": [{"parameter": "Open"}]}]})");
    // Lets the animator settle in Shut, so that the 0 seen in the next Update is a pose it has
    // written.
    engine.RunFrames(2);
    probe->openNow = true;
    // Within this one frame the probe reads 0 and sets the trigger, the animator switches to
    // Opened and writes 100, and LateUpdate reads it. Were animators to run after LateUpdate, the
    // probe would still see 0 there.
    engine.Frame();
    EXPECT_FLOAT_EQ(probe->seenInUpdate, 0);
    EXPECT_FLOAT_EQ(probe->seenInLate, 100) << "a trigger set in Update shows by LateUpdate of the same frame";
}

TEST_F(AnimatorTest, TemplatesNameTheAnimatorAndItsController) {
    // "updateMode" is stored as a number; 1 is UnscaledTime, as checked below.
    auto tpl = Template::Parse("Tests/chest_icon", R"({"name": "Chest", "components": [
        {"type": "Animator", "controller": "Animations/chest_counter", "speed": 0.5, "updateMode": 1}]})");
    GameObject* g = Instantiate(*tpl);
    auto* a = g->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->hasController());
    EXPECT_EQ(a->runtimeAnimatorController(), AnimatorController::Load("Animations/chest_counter")) << "shared";
    EXPECT_TRUE(In(a, "Close"));
    EXPECT_FLOAT_EQ(a->speed(), 0.5f);
    EXPECT_EQ(a->updateMode(), Animator::UpdateMode::UnscaledTime);
    EXPECT_EQ(a->m_controller, "Animations/chest_counter");

    // A clone runs the same controller from its start; one with a parsed controller runs none.
    a->SetTrigger("ToOpen");
    a->Update(0);
    Animator* copy = Instantiate(*a);
    EXPECT_EQ(copy->runtimeAnimatorController(), a->runtimeAnimatorController());
    EXPECT_TRUE(In(copy, "Close"));
    // A parsed controller leaves m_controller empty, so the clone has no resource path to load a
    // controller from.
    Animator* inline_ = Make(R"({"states": [{"name": "A"}]})");
    Animator* inlineCopy = Instantiate(*inline_);
    EXPECT_FALSE(inlineCopy->hasController());
}

TEST(AnimatorControllerFile, ErrorsNameTheFileAndTheJsonPath) {
    struct Case { const char* text; const char* message; };
    // The expected text gives the file, then the JSON path to the fault, with indices from 0:
    // keys[1][0] is the time of the second key and keys[0][1] the value of the first.
    const Case cases[] = {
        {"{", "Tests/bad: not valid JSON"},
        {R"({"states": []})", "Tests/bad: states: a controller needs at least one state"},
        {R"({"states": [{"name": "A", "speed": "fast"}]})", "Tests/bad: states[0].speed: expected a number"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "Tests/bad: states[1].name: state \"A\" is listed twice"},
        {R"({"states": [{"name": "A"}], "defaultState": "B"})", "Tests/bad: defaultState: no state named \"B\""},
        {R"({"states": [{"name": "A", "clip": {"curves": [{"property": "localScale.w", "keys": [[0, 1]]}]}}]})",
         "Tests/bad: states[0].clip.curves[0].property: unknown property \"localScale.w\""},
        {R"({"states": [{"name": "A", "clip": {"length": 1, "curves": [{"property": "active", "keys": [[0, 1], [2, 0]]}]}}]})",
         "Tests/bad: states[0].clip.curves[0].keys[1][0]: key after the clip's length"},
        {R"({"states": [{"name": "A", "clip": {"curves": [{"property": "Image.sprite", "keys": [[0, 1]]}]}}]})",
         "Tests/bad: states[0].clip.curves[0].keys[0][1]: expected a string"},
        {R"({"states": [{"name": "A", "clip": {"curves": [{"property": "active", "keys": [[1, 1], [0, 0]]}]}}]})",
         "Tests/bad: states[0].clip.curves[0].keys[1][0]: key times must not decrease"},
        {R"({"states": [{"name": "A", "clip": "Animations/Clips/none"}]})",
         "Tests/bad: states[0].clip: no clip at \"Animations/Clips/none\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
         "Tests/bad: transitions[0]: a transition needs a condition or an exit time"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "any", "to": "A", "exitTime": 1, "duration": 0.2}]})",
         "Tests/bad: transitions[0].duration: states switch at once"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "Go"}]}]})",
         "Tests/bad: transitions[0].conditions[0].parameter: no parameter named \"Go\""},
        {R"({"parameters": [{"name": "Go", "type": "trigger"}], "states": [{"name": "A"}],
            "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "Go", "equals": true}]}]})",
         "Tests/bad: transitions[0].conditions[0].equals: a trigger condition has no comparison"},
        {R"({"parameters": [{"name": "N", "type": "int"}], "states": [{"name": "A"}],
            "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "N", "greater": 1.5}]}]})",
         "Tests/bad: transitions[0].conditions[0].greater: expected an integer"},
        {R"({"parameters": [{"name": "S", "type": "float"}], "states": [{"name": "A"}],
            "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "S"}]}]})",
         "Tests/bad: transitions[0].conditions[0]: a number condition needs"},
        {R"({"parameters": [{"name": "S", "type": "string"}], "states": [{"name": "A"}]})",
         "Tests/bad: parameters[0].type: unknown parameter type \"string\""},
        {R"({"states": [{"name": "A", "colour": 1}]})", "Tests/bad: states[0].colour: unknown key"},
    };
    for (const Case& c : cases) {
        try {
            // Must throw; reaching the next line means the bad text was accepted. An exception of
            // any type other than AnimationError is not caught here and fails the test as well.
            AnimatorController::Parse("Tests/bad", c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const AnimationError& e) {
            // rfind with position 0 can match only at the start, so this tests for a prefix: the
            // message may go on after the expected part, as with "a number condition needs".
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what() << "\n  expected: " << c.message;
        }
    }
}

TEST(AnimatorControllerFile, LoadsFromTheStoreWithClipFilesAndNamesTheFileAtFault) {
    // The process id in the name keeps test programs running at the same time out of each other's
    // files.
    const fs::path root = fs::temp_directory_path() / ("blockrun_anim_test_" + std::to_string(getpid()));
    fs::create_directories(root / "Animations" / "Clips");
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // anything loads it. It does not create folders, hence the create_directories call before.
    auto write = [&](const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; };
    write("Animations/Clips/pop.json", R"({"length": 0.5, "loop": true, "curves": [{"property": "localScale.x", "keys": [[0, 1], [0.5, 2]]}]})");
    write("Animations/Clips/broken.json", R"({"length": 0.5, "curves": [{"property": "localScale.x"}]})");
    write("Animations/good.json", R"({"states": [{"name": "Pop", "clip": "Animations/Clips/pop"}]})");
    write("Animations/bad.json", R"({"states": [{"name": "Pop", "clip": "Animations/Clips/broken"}]})");
    write("Animations/worse.json", R"({"states": [{"name": "Pop"}], "transitions": [{"to": "Pop"}]})");
    ResourceStore store(root.string());
    // Starts without cached controllers or clips, so the first load has to read the files just
    // written; clearing again at the end keeps these test assets from outliving their folder.
    ClearAnimationCache();

    auto good = AnimatorController::Load("Animations/good", store);
    EXPECT_EQ(AnimatorController::Load("Animations/good", store), good) << "cached";
    ASSERT_NE(good->states()[0].clip, nullptr);
    EXPECT_EQ(good->states()[0].clip->name, "Animations/Clips/pop");
    // The controller's state says nothing about looping; the true comes from pop.json.
    EXPECT_TRUE(good->states()[0].loop) << "a state loops as its clip unless it says otherwise";

    struct Case { const char* path; const char* message; };
    // In the first case the controller itself is well formed and the clip it refers to is at
    // fault, so the message must name the clip file. The second names the controller, and the
    // third is a path where no file was written.
    for (Case c : {Case{"Animations/bad", "Animations/Clips/broken: curves[0]: missing \"keys\""},
                   Case{"Animations/worse", "Animations/worse: transitions[0]: missing \"from\""},
                   Case{"Animations/absent", "Animations/absent: no animator controller at this resource path"}}) {
        try {
            AnimatorController::Load(c.path, store);
            ADD_FAILURE() << c.path;
        } catch (const AnimationError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
    ClearAnimationCache();
    fs::remove_all(root);
}

TEST_F(AnimatorTest, ChestCounterOpensWithAPopAndClosesAgain) {
    auto* canvas = GameObject::Create("Canvas")->AddComponent<ui::Canvas>();
    GameObject* chest = GameObject::Create("Chest", canvas->transform());
    chest->AddComponent<ui::RectTransform>();
    auto* img = chest->AddComponent<ui::Image>();
    auto* a = chest->AddComponent<Animator>();
    a->SetRuntimeAnimatorController(AnimatorController::Load("Animations/chest_counter"));
    // The sprite comes from the animator, so one update is needed before the image has anything to
    // show.
    a->Update(0);
    ASSERT_NE(img->sprite(), nullptr);
    EXPECT_EQ(img->sprite()->sprite.name, "lootbox_silver");

    a->SetTrigger("ToOpen");
    a->Update(0);
    EXPECT_TRUE(In(a, "Open"));
    EXPECT_EQ(img->sprite()->sprite.name, "lootbox_gold");
    // The pop is over too quickly to test at one chosen moment, so ten steps of 0.05 s cover half
    // a second and keep the largest scale seen; by the last step the scale must be back at 1.
    float peak = 0;
    for (int i = 0; i < 10; ++i) {
        a->Update(0.05f);
        peak = std::max(peak, chest->transform()->localScale().x);
    }
    EXPECT_GT(peak, 1.2f);
    EXPECT_FLOAT_EQ(chest->transform()->localScale().x, 1) << "settles back after the pop";
    EXPECT_TRUE(In(a, "Open")) << "stays open";

    a->SetTrigger("ToClose");
    a->Update(0);
    EXPECT_TRUE(In(a, "Close"));
    EXPECT_EQ(img->sprite()->sprite.name, "lootbox_silver");
}

TEST_F(AnimatorTest, LoadingDotsBounceInTurnEveryNineTenthsOfASecond) {
    auto* canvas = GameObject::Create("Canvas")->AddComponent<ui::Canvas>();
    GameObject* row = GameObject::Create("Loading", canvas->transform());
    row->AddComponent<ui::RectTransform>();
    ui::Image* dots[3];
    for (int i = 0; i < 3; ++i) {
        // The curves find their targets by object name, so the names must be Dot1 to Dot3 and the
        // dots direct children of the row.
        GameObject* d = GameObject::Create("Dot" + std::to_string(i + 1), row->transform());
        d->AddComponent<ui::RectTransform>();
        dots[i] = d->AddComponent<ui::Image>();
    }
    auto* a = row->AddComponent<Animator>();
    a->SetRuntimeAnimatorController(AnimatorController::Load("Animations/loading"));
    const AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(info.loop);
    EXPECT_FLOAT_EQ(info.length, 0.9f);

    // At the middle of each third of the cycle, that dot is the big, opaque one.
    for (int cycle = 0; cycle < 2; ++cycle)
        for (int k = 0; k < 3; ++k) {
            // The middles lie at 0.15, 0.45 and 0.75 s, divided by 0.9 to give about 0.167, 0.5
            // and 0.833. The second cycle adds 1 and must show the same pose, which checks that a
            // looping state also wraps a start time beyond its end.
            a->Play("Loading", (cycle + (0.15f + 0.3f * k) / 0.9f));
            // Writes the pose for exactly the time given to Play, since no time is added.
            a->Update(0);
            for (int i = 0; i < 3; ++i) {
                const float scale = dots[i]->transform()->localScale().x;
                EXPECT_FLOAT_EQ(dots[i]->transform()->localScale().y, scale);
                // The times are not exact in floating point, so the scale and alpha are compared
                // with a small tolerance.
                EXPECT_NEAR(scale, i == k ? 1.5f : 1.0f, 1e-4) << "dot " << i + 1 << " at third " << k;
                EXPECT_NEAR(dots[i]->color().a, i == k ? 1.0f : 0.4f, 1e-4) << "dot " << i + 1 << " at third " << k;
            }
        }
}

}  // namespace
