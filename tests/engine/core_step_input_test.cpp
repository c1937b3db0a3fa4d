// The physics step's view of the touches: a tap that is down for one frame on which no
// physics step runs is still seen by the next step, once.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/time.h"

using namespace engine;

namespace {

// Records, for every physics step, how many step touches it saw and their phases.
class StepReader : public Component {
public:
    std::vector<int> counts;
    std::vector<TouchPhase> firstPhase;
    void FixedUpdate() override {
        counts.push_back(Input::stepTouchCount());
        firstPhase.push_back(Input::stepTouchCount() > 0 ? Input::GetStepTouch(0).phase : TouchPhase::Canceled);
    }
};

class StepInput : public ::testing::Test {
protected:
    ~StepInput() override { engine.Reset(); }
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
};

TEST_F(StepInput, OneFrameTapOnAFrameWithoutStepReachesTheNextStepOnce) {
    Time::SetFixedDeltaTime(1.0f / 30.0f);  // a step every second frame
    auto* reader = GameObject::Create("Reader")->AddComponent<StepReader>();
    engine.Frame();  // start pass
    engine.Frame();
    const std::size_t before = reader->counts.size();
    // Find a frame that runs no step: run until the step count has just grown.
    while (reader->counts.size() == before) engine.Frame();
    Input::InjectTap(100, 200);  // down on the next frame (no step), up on the one after
    engine.Frame();
    EXPECT_EQ(reader->counts.size(), before + 1);  // this frame ran no step
    EXPECT_EQ(Input::touchCount(), 1);
    engine.Frame();  // the touch is up now, but this frame's step sees the tap
    ASSERT_EQ(reader->counts.size(), before + 2);
    EXPECT_EQ(reader->counts.back(), 1);
    EXPECT_EQ(reader->firstPhase.back(), TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    engine.Frame();
    engine.Frame();
    ASSERT_EQ(reader->counts.size(), before + 3);
    EXPECT_EQ(reader->counts.back(), 0);  // seen once only
}

TEST_F(StepInput, HeldTouchIsSeenByEveryStepAndLeavesWhenLifted) {
    Time::SetFixedDeltaTime(1.0f / 60.0f);
    auto* reader = GameObject::Create("Reader")->AddComponent<StepReader>();
    engine.Frame();
    reader->counts.clear();
    Input::InjectTouch(5, 5, TouchPhase::Began);
    engine.Frame();
    engine.Frame();
    Input::InjectTouch(5, 5, TouchPhase::Ended);
    engine.Frame();
    engine.Frame();
    EXPECT_EQ(reader->counts, (std::vector<int>{1, 1, 0, 0}));
    // Outside a step the plain view is unchanged: no touch once lifted.
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::stepTouchCount(), 0);
}

TEST_F(StepInput, TwoStepsInOneFrameBothSeeAHeldTouchButALiftedOneOnlyOnce) {
    Time::SetFixedDeltaTime(1.0f / 120.0f);  // two steps a frame
    auto* reader = GameObject::Create("Reader")->AddComponent<StepReader>();
    engine.Frame();
    reader->counts.clear();
    Input::InjectTouch(5, 5, TouchPhase::Began);
    engine.Frame();
    EXPECT_EQ(reader->counts, (std::vector<int>{1, 1}));
    reader->counts.clear();
    Input::InjectTouch(5, 5, TouchPhase::Ended);
    engine.Frame();
    EXPECT_EQ(reader->counts, (std::vector<int>{0, 0}));
    EXPECT_THROW(Input::GetStepTouch(0), std::out_of_range);
}

}  // namespace
