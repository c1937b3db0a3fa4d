// First look: the player stands, walks right by itself, and jumps on a tap on its facing side.
#include "play_arena.h"

namespace play_test {
namespace {

TEST_F(Arena, WalksRightByItselfAndJumpsOnATapAhead) {
    Spawn(0, 0.02f);
    Steps(20);
    ASSERT_TRUE(grounded());
    EXPECT_TRUE(right());
    EXPECT_NEAR(vel().x, 1.6f, 1e-3f);
    EXPECT_EQ(layer(), "CharaWalk");
    EXPECT_EQ(player->moveAction(), PlayerAction::MoveAction::Walk);
    Step(Side::Right);
    EXPECT_NEAR(vel().y, 3.36f - kGravityStep, 0.02f);
    EXPECT_EQ(layer(), "CharaJump");
    EXPECT_EQ(player->RestJumps(), 0);
    EXPECT_FALSE(grounded());
}

}  // namespace
}  // namespace play_test
