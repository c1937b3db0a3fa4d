// A pick-up on its own: the pull toward the player, the timeline (not collectable before its
// delay, collected once, gone after its life), the suction rules, who may collect it, the life
// cure's throw, and the layers its colliders keep off.
#include <gtest/gtest.h>

#include <cmath>

#include "enemy_arena.h"
#include "play/chara_animation.h"
#include "engine/physics/physics2d.h"
#include "play/chara_physics.h"
#include "shell/phys_layer.h"

namespace enemy_test {
namespace {

TEST(DropSuctionTest, ThePullIsEightTimesTheOffsetAndNothingAtThePlayer) {
    struct Case {
        Vector3 from, to;
        Vector2 want;
    };
    const Case cases[] = {
        {{0, 0, 0}, {1, 0, 0}, {8, 0}},
        {{1, 1, 0}, {1.3f, 0.6f, 0}, {2.4f, -3.2f}},
        {{-2, 5, 0}, {-2, 4, 0}, {0, -8}},
        {{3, 3, 0}, {3, 3, 0}, {0, 0}},  // sitting exactly on the player: no pull, no NaN
        {{0, 0, 5}, {0, 0, -5}, {0, 0}},  // depth does not count
    };
    for (const Case& c : cases) {
        const Vector2 v = DropItem::SuctionVelocity(c.from, c.to);
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
        EXPECT_NEAR(v.x, c.want.x, 1e-5f);
        EXPECT_NEAR(v.y, c.want.y, 1e-5f);
    }
}

class DropItemTest : public EnemyArena {
protected:
    // A pick-up made from its template at (x, y); held still (kinematic) when asked, so that it
    // stays where it is put.
    DropItem* Make(const std::string& name, float x, float y, bool still) {
        GameObject* g = Instantiate("Prefabs/Items/" + name, block);
        g->transform()->SetLocalPosition({x, y, 0});
        auto* d = g->GetComponent<DropItem>();
        if (still) d->physRigid2D()->SetIsKinematic(true);
        return d;
    }
    // Frames until the pick-up is obtained (at most n); the frames it took.
    int UntilObtained(DropItem* d, int n) {
        for (int i = 1; i <= n; ++i) {
            Frame();
            if (d->IsObtained) return i;
        }
        return -1;
    }
};

TEST_F(DropItemTest, ACoinIsNotCollectableBeforeItsDelayIsCollectedOnceAndGoneFiveSecondsLater) {
    SpawnPlayer(0);
    const Vector3 mid = player->positionMidXY();
    DropItem* coin = Make("drop_coin_s", mid.x, mid.y, true);
    coin->SetDropCoin(12, nullptr);
    Handle<GameObject> obj = coin->gameObject();
    Frames(29);
    EXPECT_FALSE(coin->CanObtain());
    EXPECT_FALSE(coin->IsObtained) << "on the player, but not collectable yet";
    const int took = UntilObtained(coin, 4);
    ASSERT_GT(took, 0) << "collectable at 0.5 s";
    EXPECT_EQ(tally->got.size(), 1u);
    EXPECT_EQ(tally->coins, 12);
    EXPECT_FALSE(coin->imgItem->activeSelf());
    // Leaving and touching again changes nothing.
    MovePlayer(3);
    Frames(5);
    MovePlayer(0);
    Run(4.5f);
    EXPECT_EQ(tally->times[coin], 1);
    EXPECT_TRUE(obj);
    Run(0.6f);
    EXPECT_FALSE(obj) << "destroyed 5 s after collection";
}

TEST_F(DropItemTest, ALifeCureWaitsLonger) {
    SpawnPlayer(0);
    const Vector3 mid = player->positionMidXY();
    DropItem* cure = Make("drop_potion_s", mid.x, mid.y, true);
    RewardInfo r;
    r.item_id = 201;
    r.item_count = 1;
    cure->SetDropInfoLifeCure(r, 30, nullptr);
    Frames(40);
    EXPECT_FALSE(cure->IsObtained) << "0.67 s";
    ASSERT_GT(UntilObtained(cure, 4), 0);
    EXPECT_EQ(cure->itemType, DropItem::ItemType::LifeCure);
    EXPECT_EQ(cure->itemValue, 30);
}

TEST_F(DropItemTest, ANearCoinIsPulledInAndKeepsChasingAPlayerThatRunsAway) {
    SpawnPlayer(0);
    DropItem* coin = Make("drop_coin_l", 1.5f, 0.2f, false);
    coin->SetDropCoin(100, player);
    Frames(20);
    EXPECT_FALSE(coin->IsSuction());
    // The first test at 0.5 s comes a moment before the coin became collectable: one more wait.
    Run(0.55f);
    Run(0.5f);
    EXPECT_TRUE(coin->IsSuction() || coin->IsObtained);
    if (!coin->IsObtained) {
        MovePlayer(8);
        ASSERT_GT(UntilObtained(coin, 120), 0) << "the pull follows the player beyond 2.0";
    }
    EXPECT_EQ(tally->coins, 100);
    const Vector3 p = coin->transform()->position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST_F(DropItemTest, AFarCoinIsNotPulledAndACoinWithoutAPlayerNever) {
    SpawnPlayer(0);
    DropItem* far = Make("drop_coin_s", 4.0f, 0.2f, false);
    far->SetDropCoin(10, player);
    DropItem* lonely = Make("drop_coin_s", 1.0f, 0.2f, false);
    lonely->SetDropCoin(10, nullptr);
    Run(3.0f);
    EXPECT_FALSE(far->IsSuction());
    EXPECT_FALSE(far->IsObtained);
    EXPECT_FALSE(lonely->IsSuction());
    EXPECT_TRUE(far->physRigid2D()->velocity().x == 0 || !far->physRigid2D()->isKinematic());
}

TEST_F(DropItemTest, EnemiesAndOtherCollidersCollectNothing) {
    SpawnPlayer(-10);
    EnemyAction* enemy = MakeEnemy("enemy_mushroom", 0);
    enemy->SetupEnemy(nullptr, Record("enemy_mushroom"), 1, std::nullopt);
    DropItem* coin = Make("drop_coin_s", 0, 0.25f, true);
    coin->SetDropCoin(10, nullptr);
    DropItem* other = Make("drop_sack", 0.05f, 0.25f, true);
    other->SetDropInfo(RewardInfo{101, 1, 0, 0, 0, 0}, nullptr);
    Run(1.5f);
    EXPECT_TRUE(coin->CanObtain());
    EXPECT_FALSE(coin->IsObtained);
    EXPECT_FALSE(other->IsObtained);
    EXPECT_EQ(other->itemType, DropItem::ItemType::Treasure);
    EXPECT_TRUE(tally->got.empty());
}

TEST_F(DropItemTest, ALifeCureFliesOutBehindThePlayer) {
    SpawnPlayer(0);
    Frame();
    RewardInfo r;
    r.item_id = 201;
    struct Case {
        int facing;  // 1 right, -1 left, 0 no player
        float sign;
    };
    for (Case c : {Case{1, -1}, Case{-1, 1}, Case{0, 0}}) {
        SCOPED_TRACE(c.facing);
        player->GetComponent<CharaAnimation>()->ChangeRight(c.facing > 0);
        DropItem* cure = Make("drop_potion_s", 5, 3, false);
        cure->SetDropInfoLifeCure(r, 30, c.facing == 0 ? nullptr : player);
        Frame();
        const Vector2 v = cure->physRigid2D()->velocity();
        EXPECT_GT(v.y, 0.5f);
        if (c.sign == 0) {
            EXPECT_NEAR(v.x, 0, 1e-4f);
        } else {
            EXPECT_GT(v.x * c.sign, 0.2f);
        }
        DestroyImmediate(cure->gameObject());
    }
}

// No collider of a pick-up is on a layer that the ground or wall checks read, so a character
// never stands on, or hangs from, a coin.
TEST_F(DropItemTest, PickUpsStayOffTheGroundAndWallLayers) {
    const int wall = LayerNames::NameToLayer("Wall");
    const int step = LayerNames::NameToLayer("StepFloor");
    const int rope = LayerNames::NameToLayer("Rope");
    for (const char* name : {"drop_coin_s", "drop_coin_l", "drop_sack", "drop_potion_s", "drop_potion_l"}) {
        SCOPED_TRACE(name);
        GameObject* g = Instantiate(std::string("Prefabs/Items/") + name, block);
        auto* d = g->GetComponent<DropItem>();
        ASSERT_NE(d, nullptr);
        ASSERT_NE(d->m_HitCollider.get(), nullptr);
        EXPECT_TRUE(d->m_HitCollider->isTrigger());
        EXPECT_NE(d->physRigid2D(), nullptr);
        for (Collider2D* c : g->GetComponentsInChildren<Collider2D>(true)) {
            const int l = c->gameObject()->layer();
            EXPECT_TRUE(l != wall && l != step && l != rope) << LayerNames::LayerToName(l);
        }
        DestroyImmediate(g);
    }
    // A player in the air right above a coin's contact area does not find ground, nor a wall
    // beside a sack.
    SpawnPlayer(10);
    MovePlayer(10, 5);
    player->GetComponent<Rigidbody2D>()->SetGravityScale(0);
    Make("drop_coin_l", 10, 4.85f, true)->SetDropCoin(100, nullptr);
    Make("drop_sack", 9.6f, 5.1f, true)->SetDropInfo(RewardInfo{101, 1, 0, 0, 0, 0}, nullptr);
    Run(0.6f);
    auto* phys = player->GetComponent<CharaPhysics>();
    EXPECT_FALSE(phys->IsHitGround());
    EXPECT_FALSE(phys->IsHitWall(false));
}

// Pick-up contact areas sit on a layer of their own that meets only the characters' contact
// areas. A player dropping through a column of coins finds no ground on any of them, lands on the
// floor below and has collected every coin on the way; a coin put at its feet once it stands is
// collected too.
TEST_F(DropItemTest, APickUpIsNeverTakenForGroundAndIsStillCollectedByThePlayer) {
    const int pickUp = LayerNames::NameToLayer("PickUp");
    ASSERT_GE(pickUp, 0);
    for (const char* other : {"Default", "Ignore Raycast", "CharaWalk", "CharaJump", "CharaFall", "Wall", "StepFloor", "Rope",
                              "CharaHit", "CharaRopeHang", "CharaRopeJump", "AttackHit", "PickUp"})
        EXPECT_EQ(!Physics2D::GetIgnoreLayerCollision(pickUp, LayerNames::NameToLayer(other)), std::string(other) == "CharaHit")
            << "a pick-up's contact area meets nothing but contact areas: " << other;
    EXPECT_EQ(PhysLayer::BitMaskGround() & (1 << pickUp), 0);
    EXPECT_EQ(PhysLayer::BitMaskWall() & (1 << pickUp), 0);
    for (const char* name : {"drop_coin_s", "drop_coin_l", "drop_sack", "drop_potion_s", "drop_potion_l"}) {
        GameObject* g = Instantiate(std::string("Prefabs/Items/") + name, block);
        EXPECT_EQ(g->GetComponent<DropItem>()->m_HitCollider->gameObject()->layer(), pickUp) << name;
        DestroyImmediate(g);
    }

    SpawnPlayer(10);
    MovePlayer(10, 5);
    auto* phys = player->GetComponent<CharaPhysics>();
    auto* body = player->GetComponent<Rigidbody2D>();
    const float gravity = body->gravityScale();
    body->SetGravityScale(0);
    std::vector<DropItem*> column;
    for (float y : {4.9f, 3.6f, 2.4f, 1.2f}) {
        column.push_back(Make("drop_coin_s", 10, y, true));
        column.back()->SetDropCoin(10, nullptr);
    }
    Run(0.6f);  // collectable now; the top one lies against the player's feet
    EXPECT_FALSE(phys->IsHitGround()) << "a coin under the feet is no ground";
    ASSERT_GT(gravity, 0.0f);
    body->SetGravityScale(gravity);
    body->WakeUp();
    float groundedAbove = -1.0f;
    for (int i = 0; i < 150; ++i) {
        Frame();
        const float y = player->transform()->position().y;
        if (phys->IsGrounded() && y > 0.1f) groundedAbove = y;
    }
    EXPECT_LT(groundedAbove, 0.0f) << "grounded in the air at y " << groundedAbove;
    EXPECT_NEAR(player->transform()->position().y, 0.0f, 0.05f) << "fell through to the floor";
    EXPECT_TRUE(phys->IsGrounded());
    for (DropItem* d : column) EXPECT_TRUE(d->IsObtained);
    EXPECT_EQ(tally->coins, 40);

    DropItem* atFeet = Make("drop_coin_l", 10, 0.02f, true);
    atFeet->SetDropCoin(100, nullptr);
    Run(0.6f);
    EXPECT_TRUE(atFeet->IsObtained);
    EXPECT_EQ(tally->coins, 140);
    EXPECT_NEAR(player->transform()->position().y, 0.0f, 0.05f);
}

}  // namespace
}  // namespace enemy_test
