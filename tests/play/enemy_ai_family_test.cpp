// Every enemy template for a minute of game time in the room with the player running to and fro:
// the behaviour is the one its family table names, a searcher's state follows the distance with
// its two thresholds at every step, a prowler never hunts and turns round, a composable enemy
// only ever runs its own actions, attackers attack, and every position stays finite and inside
// the room.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <set>
#include <string>
#include <typeinfo>

#include "enemy_ai_arena.h"
#include "play/bone_breaker.h"
#include "play/combat/enemy_ai_attack.h"
#include "play/combat/enemy_ai_attack_weapon.h"
#include "play/combat/enemy_weapon.h"
#include "play/enemy_ai/ai_action_attack_shoot.h"
#include "play/enemy_ai/ai_action_attack_weapon.h"
#include "shell/phys_layer.h"
#include "play/enemy_ai/ai_action.h"
#include "play/enemy_ai/enemy_ai_custom.h"
#include "play/enemy_ai/enemy_ai_fixed.h"
#include "play/enemy_ai/enemy_ai_flyer.h"
#include "play/enemy_ai/enemy_ai_prowler.h"
#include "play/enemy_ai/enemy_ai_telepoter.h"
#include "play/enemy_ai/enemy_ai_walker.h"

namespace enemy_test {
namespace {

// Driver means enemyAIAttack() is set, Actions means aiActions() is not empty, and None means
// neither. The test compares both with the row, so an enemy that had a driver and actions at once
// would fail whichever value it is given.
enum class Attack { None, Driver, Actions };

struct FamilyCase {
    const char* asset;
    // Compared with the exact dynamic type, so a class derived from the named one does not match.
    const char* family;  // the behaviour component's type
    Attack attack;
    float x, y;          // where it is made
};

// The families of docs/content.md. Ground enemies stand in the middle of the room, flyers above
// it, prowlers on the shelf (so that they meet its edges).
const FamilyCase kFamilies[] = {
    {"enemy_slime", "EnemyAIProwler", Attack::None, 6, 1.8f},
    {"enemy_mushroom", "EnemyAIWalker", Attack::None, 0, 0},
    {"enemy_rabbit", "EnemyAIEscaper", Attack::None, 0, 0},
    {"enemy_boar", "EnemyAIHunter", Attack::Driver, 0, 0},
    {"enemy_bat", "EnemyAIFlyer", Attack::None, 0, 1.2f},
    {"enemy_flower", "EnemyAIFixed", Attack::Driver, 2, 0},
    {"enemy_hornet", "EnemyAIFlyChaser", Attack::Driver, 0, 1.2f},
    {"enemy_wisp", "EnemyAITelepoter", Attack::Driver, 0, 0},
    {"enemy_goblin", "EnemyAICustom", Attack::Actions, 0, 0},
    {"enemy_skeleton", "EnemyAIWalker", Attack::Driver, 0, 0},
    {"enemy_slime_magma", "EnemyAIProwler", Attack::None, 6, 1.8f},
    {"enemy_ghost", "EnemyAITelepoter", Attack::Driver, 0, 0},
    {"enemy_gargoyle", "EnemyAIFlyChaser", Attack::Driver, 0, 1.2f},
    {"enemy_knight", "EnemyAICustom", Attack::Actions, 0, 0},
    {"enemy_cannon", "EnemyAIFixed", Attack::Driver, 2, 0},
    {"enemy_crow", "EnemyAIFlyer", Attack::None, 0, 1.2f},
    {"boss_king_slime", "EnemyAICustom", Attack::Actions, 0, 0},
    {"boss_giant_boar", "EnemyAIHunter", Attack::Driver, 0, 0},
    {"boss_treant", "EnemyAIFixed", Attack::Driver, 2, 0},
    {"boss_queen_hornet", "EnemyAIFlyChaser", Attack::Driver, 0, 1.5f},
    {"boss_hornet_knight", "EnemyAIFlyChaser", Attack::Driver, 0, 1.5f},
    {"boss_shadow_mage", "EnemyAITelepoter", Attack::Driver, 0, 0},
    {"boss_golem", "EnemyAIWalker", Attack::Driver, 0, 0},
    {"boss_frost_wyvern", "EnemyAIFlyer", Attack::None, 0, 1.5f},
    {"boss_demon_knight", "EnemyAICustom", Attack::Actions, 0, 0},
    {"boss_fire_drake", "EnemyAIFlyChaser", Attack::Driver, 0, 1.5f},
    {"boss_sky_lord", "EnemyAICustom", Attack::Actions, 0, 0},
};

// T must be polymorphic: typeid then gives the object's real type behind the base reference, not
// the declared one. For a prowler, "14EnemyAIProwler" becomes "EnemyAIProwler". A class inside a
// namespace has a name that starts with a letter, so nothing would be stripped and no row would
// match.
template <class T>
std::string TypeName(const T& object) {
    const std::string mangled = typeid(object).name();
    // Itanium names of top-level classes: <length><name>.
    std::size_t i = 0;
    while (i < mangled.size() && std::isdigit(static_cast<unsigned char>(mangled[i]))) ++i;
    return mangled.substr(i);
}

// Each row gets its own fixture, hence a fresh world, tables and random seeds, so the rows do not
// depend on their order.
class EnemyFamilyMinute : public EnemyAIArena, public ::testing::WithParamInterface<FamilyCase> {};

TEST_P(EnemyFamilyMinute, ActsByItsFamilyForAMinute) {
    const FamilyCase& c = GetParam();
    PlayingPlayer(-8);
    EnemyAction* e = Spawn(c.asset, c.x, c.y);
    EnemyAI* ai = e->enemyAI();
    ASSERT_NE(ai, nullptr);
    EXPECT_EQ(TypeName(*ai), c.family);
    EXPECT_EQ(ai->enemyAIAttack() != nullptr, c.attack == Attack::Driver);
    Frame();  // the first frame initialises the behaviour

    // Both casts give null for other behaviours, and the checks below use that null to tell the
    // kinds apart.
    auto* searcher = dynamic_cast<EnemyAISearcher*>(ai);
    auto* custom = dynamic_cast<EnemyAICustom*>(ai);
    // Plain pointers kept for comparing identity; the actions stay owned by the behaviour, which
    // lives until the test ends.
    std::set<AIAction*> own;
    for (const auto& a : ai->aiActions()) own.insert(a.get());
    EXPECT_EQ(!own.empty(), c.attack == Attack::Actions);

    int hunting = 0, idle = 0, turns = 0, attacks = 0, shotsSeen = 0;
    std::set<std::string> chosen;
    float playerMin = 1e9f, playerMax = -1e9f;
    // Read after the first frame, so a facing set while the behaviour initialises does not count
    // as a turn.
    bool wasRight = FacingRight(e), wasActing = false;
    AIAction* wasRunning = nullptr;
    // 3600 steps of 1/60 s make the minute.
    const int frames = 60 * 60;
    for (int i = 0; i < frames; ++i) {
        // Distance and state are read before the step, because the behaviour decides from them and
        // then both bodies move. Read afterwards, the distance would be that of the next decision
        // and the expected state would be wrong near a threshold.
        const float d = Distance(e);
        const EnemyAI::AIState before = ai->aIState;
        Frame();
        SCOPED_TRACE("frame " + std::to_string(i));
        const Vector3 p = e->positionXY();
        // Comes before the bounds, so that a NaN is reported as such and not as leaving the room.
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        ASSERT_GE(p.x, -12.5f);
        ASSERT_LE(p.x, 12.5f);
        ASSERT_GE(p.y, -1.0f);
        ASSERT_LE(p.y, kCeiling);
        playerMin = std::min(playerMin, player->positionXY().x);
        playerMax = std::max(playerMax, player->positionXY().x);
        if (searcher) {
            // The distance the behaviour saw this step decides its state (boundaries left to the
            // threshold test).
            const bool nearEdge = std::fabs(d - ai->DistanceToHunting()) < 1e-3f || std::fabs(d - ai->DistanceToIdle()) < 1e-3f;
            if (!nearEdge) {
                // Between the two thresholds the state stays what it was, which is why the earlier
                // state is needed. With thresholds of, say, 3 and 5, a distance of 4 leaves an
                // idle enemy idle and a hunting one hunting; idle turns to hunting at 3 or less,
                // and hunting to idle beyond 5.
                const EnemyAI::AIState want = before == EnemyAI::AIState::Idle
                                                  ? (d <= ai->DistanceToHunting() ? EnemyAI::AIState::Hunting : EnemyAI::AIState::Idle)
                                                  : (d > ai->DistanceToIdle() ? EnemyAI::AIState::Idle : EnemyAI::AIState::Hunting);
                ASSERT_EQ(ai->aIState, want) << "distance " << d;
            }
        } else {
            ASSERT_EQ(ai->aIState, EnemyAI::AIState::Idle) << "only searchers hunt";
        }
        (ai->aIState == EnemyAI::AIState::Hunting ? hunting : idle)++;
        if (FacingRight(e) != wasRight) ++turns;
        wasRight = FacingRight(e);
        if (EnemyAIAttack* driver = ai->enemyAIAttack()) {
            // IsActionNow stays set for the whole attack, so just its change from clear to set
            // counts: an attack lasting 90 frames adds one.
            if (driver->IsActionNow && !wasActing) ++attacks;
            wasActing = driver->IsActionNow;
        }
        if (custom) {
            AIAction* running = custom->ActiveAction();
            if (running) {
                ASSERT_TRUE(own.count(running)) << "a composable enemy runs only its own actions";
                // Noted when the running action changes. A pause with no action resets wasRunning,
                // so the same action starting again is inserted again, which the set ignores.
                if (running != wasRunning) chosen.insert(TypeName(*running));
            }
            wasRunning = running;
        }
        // The peak number alive after a frame, not a total. Shots may be gone by the end of the
        // minute, so counting then could miss them.
        shotsSeen = std::max(shotsSeen, CountShots());
    }
    // Guards the checks below: with a player that stayed at one end, the state checks could pass
    // without a threshold ever being crossed. Starting at -8, it must get past 6 to satisfy both.
    EXPECT_LT(playerMin, -6.0f) << "the player ran the room to and fro";
    EXPECT_GT(playerMax, 6.0f);
    if (searcher) {
        // Both states must have occurred, otherwise one half of the threshold rule went untested.
        EXPECT_GT(hunting, 0) << "the player came near";
        EXPECT_GT(idle, 0);
    }
    if (std::string(c.family) == "EnemyAIProwler") { EXPECT_GE(turns, 2) << "turns at the shelf's edges"; }
    if (c.attack == Attack::Driver) { EXPECT_GE(attacks, 1); }
    if (custom) {
        EXPECT_TRUE(chosen.count("AIActionMoveSearcher")) << "it went after the player";
    }
    // Melee drivers make no shots, so this holds for shooters alone.
    if (ai->enemyAIAttack() && dynamic_cast<EnemyAIAttackShoot*>(ai->enemyAIAttack())) { EXPECT_GT(shotsSeen, 0); }
}

// The asset name becomes the test's name, so it must be unique in the table and made of letters,
// digits and underscores, as gtest demands.
INSTANTIATE_TEST_SUITE_P(EveryEnemy, EnemyFamilyMinute, ::testing::ValuesIn(kFamilies),
                         [](const ::testing::TestParamInfo<FamilyCase>& info) { return std::string(info.param.asset); });

// The attack parts of every template: shots that load and hurt the player only, muzzles ahead
// of the enemy, and weapon hitboxes under the model on "AttackHit", off until a strike and kept
// whole when the body breaks apart.
TEST_F(EnemyAIArena, EveryTemplatesAttackIsWhole) {
    // Runs over the master table, not the list above, so a new enemy record is covered without
    // touching this test.
    for (const DBMEnemy& rec : Records()) {
        SCOPED_TRACE(*rec.asset_name);
        EnemyAction* e = MakeEnemy(*rec.asset_name, 0);
        // Drivers and composable actions keep their attack parts in different components; both are
        // gathered here and then held to the same rules.
        std::vector<std::string> shots;
        std::vector<Vector2> muzzles;
        std::vector<EnemyWeapon*> weapons;
        if (auto* d = e->GetComponent<EnemyAIAttackShoot>()) {
            shots.push_back(d->enemyShotBase());
            muzzles.push_back(d->ShootOffset());
        }
        if (auto* d = e->GetComponent<EnemyAIAttackWeapon>()) weapons.push_back(d->weapon());
        for (auto* a : e->GetComponents<AIActionAttackShoot>()) {
            shots.push_back(a->enemyShotBase());
            muzzles.push_back(a->ShootOffset());
        }
        for (auto* a : e->GetComponents<AIActionAttackWeapon>()) weapons.push_back(a->weapon());
        for (const std::string& path : shots) {
            // The path is loaded as the game would load it, so a wrong path or a prefab without an
            // EnemyShot fails here.
            GameObject* g = Instantiate(path, block);
            auto* shot = g->GetComponent<EnemyShot>();
            ASSERT_NE(shot, nullptr) << path;
            EXPECT_EQ(g->layer(), PhysLayer::AttackHit());
            EXPECT_TRUE(shot->physRigid2D()->isKinematic());
            EXPECT_NE(shot->shotImage(), nullptr);
            EXPECT_GT(shot->ShotSpeed(), 0);
            DestroyImmediate(g);
        }
        // Offsets are stored for the left-facing picture, so a negative x lies in front.
        for (Vector2 m : muzzles) EXPECT_LT(m.x, 0) << "ahead of a picture facing left";
        for (EnemyWeapon* w : weapons) {
            ASSERT_NE(w, nullptr) << "a melee attack has its hitbox";
            EXPECT_EQ(w->transform()->parent(), e->transform()->Find("Model"));
            EXPECT_EQ(w->gameObject()->layer(), PhysLayer::AttackHit());
            auto* box = w->GetComponent<BoxCollider2D>();
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->isTrigger());
            EXPECT_FALSE(box->enabled()) << "off until a strike";
            EXPECT_LT(w->transform()->localPosition().x, 0) << "in front";
            // An enemy without a BoneBreaker has no pieces to throw, so the rule does not apply to
            // it.
            if (BoneBreaker* b = e->boneBreaker()) {
                bool held = false;
                for (const auto& h : b->m_HoldBones) held |= h.get() == w->transform();
                EXPECT_TRUE(held) << "not thrown about with the pieces";
            }
        }
        // Removed at once, so the templates do not pile up in one spot.
        DestroyImmediate(e->gameObject());
    }
}

}  // namespace
}  // namespace enemy_test
