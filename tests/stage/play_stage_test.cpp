// The generation routine on the shipped decks: a stage is built to its end, its blocks stand
// where the layout put them with colliding terrain, and failures reach the stage's owner.
#include <gtest/gtest.h>

#include "stage_scene.h"

namespace {

using stage_test::StageScene;

TEST(PlayStageGenerate, ANormalStageIsBuiltWithGatesAtItsEnds) {
    StageScene s;
    const int frames = s.Generate(4, 2, false, 12345);
    ASSERT_LT(frames, StageScene::FrameCap);
    EXPECT_TRUE(s.failures.empty()) << s.failures.front();
    EXPECT_FALSE(s.stage->IsStartup());
    ASSERT_GE(s.stage->blockObjects().size(), 2u);
    EXPECT_EQ(s.stage->enterGate->transform()->parent(), s.stage->blockObjects().front()->enterMarker->transform());
    EXPECT_EQ(s.stage->exitGate->transform()->parent(), s.stage->blockObjects().back()->exitMarker->transform());
}

}  // namespace
