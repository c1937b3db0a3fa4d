// The player's movement on the ground, in the air and on walls and ropes, as a table: each
// case places the player in the arena, drives the finger per physics step from a script and
// checks velocity, facing, action, layer and jumps left after given steps.
#include <functional>
#include <optional>

#include "play_arena.h"

namespace play_test {
namespace {

using MA = PlayerAction::MoveAction;

struct Expect {
    int step;  // after this many steps of the script
    std::optional<float> vx = {}, vy = {};
    std::optional<bool> facingRight = {};
    std::optional<MA> action = {};
    std::optional<std::string> layer = {};
    std::optional<int> restJumps = {};
    std::optional<bool> hangWall = {}, hangRope = {};
};

struct Case {
    const char* name;
    float x, y;                 // where the player is placed
    int settle;                 // steps run before the script (finger up)
    int maxAirJumps;
    bool dive;
    std::string script;         // one character per step: '.' up, 'R' right half held, 'L' left half held
    std::vector<Expect> expect;
};

// Shorthands for the vertical speed one step after a velocity change: gravity has taken its
// step's share.
constexpr float G = 9.81f / 60.0f;
std::string Dots(int n) { return std::string(static_cast<std::size_t>(n), '.'); }
std::string Held(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

std::vector<Case> Cases() {
    return {
        {"tap ahead jumps", 0, 0.02f, 20, 0, false, "R.",
         {{1, {}, 3.36f - G, true, MA::Walk, "CharaJump", 0, false, false}}},
        {"tap behind drifts, then turns and walks", 0, 0.02f, 20, 0, false, "L" + Dots(30),
         {{1, 0.48f, {}, true, MA::Drift, "CharaWalk", 1},
          {12, 0.48f, {}, true, MA::Drift},
          {22, -1.6f, {}, false, MA::Walk, "CharaWalk"}}},
        {"tap back 0.2 s into a drift: turn roll ahead, no turn", 0, 0.02f, 20, 0, false,
         "L" + Dots(11) + "R" + Dots(40),
         {{13, {}, {}, true, MA::Rolling, "CharaJump"},
          {20, 1.6f, {}, true, MA::Rolling},
          {40, 1.6f, {}, true, MA::Rolling},
          {46, 1.6f, {}, true, MA::Walk, "CharaWalk"}}},
        {"tap back 0.4 s into a drift: faces its first side again and rolls", 0, 0.02f, 20, 0, false,
         "L" + Dots(23) + "R" + Dots(4),
         {{20, -1.6f, {}, false, MA::Walk},
          {25, 1.6f, {}, true, MA::Rolling, "CharaJump"},
          {28, 1.6f, {}, true, MA::Rolling}}},
        {"tap back 0.6 s into a drift: the window is over, a new drift", 0, 0.02f, 20, 0, false,
         "L" + Dots(35) + "R" + Dots(2),
         {{37, -0.48f, {}, false, MA::Drift}}},
        {"two taps behind 0.1 s apart: slide back, then walk on", 0, 0.02f, 20, 0, false,
         "L" + Dots(5) + "L" + Dots(24),
         {{7, -0.48f, {}, false, MA::Drift},
          {15, -0.48f, {}, false, MA::Drift},
          {24, 1.6f, {}, true, MA::Walk}}},
        {"a wall ahead turns a walker round", 4.0f, 0.02f, 2, 0, false, Dots(90),
         {{90, -1.6f, {}, false, MA::Walk, "CharaWalk"}}},
        {"air jump with the skill, a third tap does nothing", 0, 0.02f, 20, 1, false,
         "R" + Dots(9) + "R" + Dots(5) + "R.",
         {{1, {}, 3.36f - G, {}, {}, "CharaJump", 1},
          {11, {}, 3.36f - G, {}, {}, {}, 0},
          {17, {}, {}, {}, {}, {}, 0}}},
        {"dive, air jump, dive, nothing", 0, 0.02f, 20, 1, true,
         Held('R', 30) + ".R.R.R.R.",
         {{32, {}, -4.8f - G, {}, {}, {}, 1},
          {34, {}, 3.36f - G, {}, {}, {}, 0},
          {36, {}, -4.8f - G, {}, {}, {}, 0},
          {38, {}, {}, {}, {}, {}, 0}}},
        // Airborne facing right toward the wall at x = 6.
        {"airborne facing a wall catches on it and slides", 5.5f, 2.6f, 0, 0, false, Dots(30),
         {{30, {}, -0.56f - G, true, MA::Hang, "CharaFall", 1, true, false}}},
        {"holding toward the wall slides faster", 5.5f, 2.6f, 0, 0, false, Dots(20) + Held('R', 10),
         {{30, {}, -1.68f - G, true, MA::Hang, {}, {}, true}}},
        {"a tap away from the wall jumps off it", 5.5f, 2.6f, 0, 0, false, Dots(20) + "L",
         {{21, -0.68f, 3.36f - G, false, MA::Hang, "CharaJump", 0, false}}},
        {"a wall at the back does not catch", 7.14f, 2.6f, 0, 0, false, Dots(10),
         {{10, 1.28f, {}, true, {}, {}, {}, false}}},
        // Airborne facing right toward the rope at x = 12 (segments 0.3 wide, 4 down to 1.6).
        {"airborne facing a rope catches on it", 11.4f, 3.0f, 0, 0, false, Dots(20),
         {{20, 0.0f, 0.0f, true, MA::Hang, "CharaRopeHang", 1, false, true}}},
        {"a tap away from the rope jumps straight up", 11.4f, 3.0f, 0, 0, false, Dots(20) + "L",
         {{21, 0.0f, 3.36f - G, false, {}, "CharaRopeJump", 0, false, false}}},
    };
}

class MovesTable : public Arena, public ::testing::WithParamInterface<int> {};

TEST_P(MovesTable, Case) {
    const Case c = Cases()[static_cast<std::size_t>(GetParam())];
    SCOPED_TRACE(c.name);
    Spawn(c.x, c.y, c.maxAirJumps, c.dive);
    Steps(c.settle);
    std::size_t next = 0;
    for (int i = 0; i < static_cast<int>(c.script.size()); ++i) {
        const char ch = c.script[static_cast<std::size_t>(i)];
        Step(ch == 'R' ? Side::Right : ch == 'L' ? Side::Left : Side::None);
        while (next < c.expect.size() && c.expect[next].step == i + 1) {
            const Expect& e = c.expect[next++];
            SCOPED_TRACE("after step " + std::to_string(e.step));
            if (e.vx) { EXPECT_NEAR(vel().x, *e.vx, 0.03f); }
            if (e.vy) { EXPECT_NEAR(vel().y, *e.vy, 0.03f); }
            if (e.facingRight) { EXPECT_EQ(right(), *e.facingRight); }
            if (e.action) { EXPECT_EQ(static_cast<int>(player->moveAction()), static_cast<int>(*e.action)); }
            if (e.layer) { EXPECT_EQ(layer(), *e.layer); }
            if (e.restJumps) { EXPECT_EQ(player->RestJumps(), *e.restJumps); }
            if (e.hangWall) { EXPECT_EQ(player->IsHangWall(), *e.hangWall); }
            if (e.hangRope) { EXPECT_EQ(player->IsHangRope(), *e.hangRope); }
        }
    }
    EXPECT_EQ(next, c.expect.size()) << "a check lies beyond the script";
}

INSTANTIATE_TEST_SUITE_P(Player, MovesTable, ::testing::Range(0, static_cast<int>(Cases().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             std::string n = Cases()[static_cast<std::size_t>(info.param)].name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

}  // namespace
}  // namespace play_test
