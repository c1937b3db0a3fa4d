// The play effector's pools, round-robin hand-out and the rise and fade of the numbers, with
// the effect templates of the game.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_manager.h"
#include "play/combat/play_effector.h"

namespace {

using namespace engine;

// Drives a PlayEffector frame by frame on a virtual clock and reads back what its pooled effects
// show. Each Show call takes the next slot of a pool, places and activates the effect there, and
// tweens or elapsed game time later hide it. Tests therefore note the pool index before a call, or
// rely on slot 0 being first in a fresh fixture. Time scale and the tween manager are global, so
// they are put back after each test.
class EffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::SetFixedDeltaTime(1.0f / 60.0f);
        // The tweens advance only through this hook, so without it the numbers would neither rise
        // nor fade. Both the scaled and the unscaled step are handed over.
        engine.hooks().tweens.Add([] { TweenManager::Instance().Update(Time::deltaTime(), Time::unscaledDeltaTime()); });
        GameObject* g = GameObject::Create("Stage");
        effector = g->AddComponent<PlayEffector>();
        // The template paths must be set before the first frame below, because that is when the
        // pools are made from them.
        effector->m_HitEffectBase = "Prefabs/Effects/HitEffect";
        effector->m_DyingEffectBase = "Prefabs/Effects/DyingEffect";
        effector->m_DamgeEffectBase = "Prefabs/Effects/DamageEffect";
        effector->m_BossDyingEffectBase = "Prefabs/Effects/BossDyingEffect";
        engine.Frame();
    }
    void TearDown() override {
        // The tween manager is a singleton that outlives the engine's objects, so its tweens are
        // ended before the objects they move are destroyed.
        TweenManager::Instance().KillAll();
        // One test stops time, and a scale left at 0 would freeze the tests that follow.
        Time::SetTimeScale(1);
        engine.Reset();
    }
    void Seconds(float s) {
        // Adding 0.5 rounds to the nearest frame, so that 0.3 s gives 18 frames even if the float
        // product falls just under 18.
        for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i) engine.Frame();
    }
    DamageEffect* number(int i) { return effector->damageEffects()[static_cast<size_t>(i)].get(); }
    // A missing component counts as hidden. Only the object's own flag is read, not whether its
    // parents are active.
    static bool Shown(Component* c) { return c && c->gameObject()->activeSelf(); }

    // The clock advances exactly 1/60 s per frame, which makes the timings independent of the
    // machine's speed.
    Engine engine{std::make_unique<VirtualClock>(1.0 / 60.0)};
    PlayEffector* effector = nullptr;
};

TEST_F(EffectTest, PoolsAreMadeOnceInactiveInFrontOfTheStage) {
    EXPECT_EQ(effector->hitEffects().size(), 20u);
    EXPECT_EQ(effector->dyingEffects().size(), 20u);
    EXPECT_EQ(effector->damageEffects().size(), 20u);
    EXPECT_EQ(effector->bossDyingEffects().size(), 5u);
    for (auto& h : effector->hitEffects()) {
        EXPECT_FALSE(h->gameObject()->activeSelf());
        EXPECT_EQ(h->transform()->parent(), effector->transform());
        EXPECT_FLOAT_EQ(h->transform()->localPosition().z, PlayEffector::ZOffset);
    }
    // A second call must leave the pools as they are rather than add another 20.
    effector->MakePools();
    EXPECT_EQ(effector->hitEffects().size(), 20u) << "made once";
}

TEST_F(EffectTest, NumbersByState) {
    struct Case {
        int damage;
        DamageEffect::State state;
        bool text;
        const char* shown;  // picture shown, or ""
        Color color;
        const char* caption;
    };
    // Miss and Death show a picture instead of the number, Critical shows both, and the other
    // states show the number alone. The colour in rows without text is not compared.
    const Case cases[] = {
        {0, DamageEffect::State::Miss, false, "Miss", DamageEffect::ColorState, "0"},
        {37, DamageEffect::State::Critical, true, "Critical", DamageEffect::ColorEnemyDamage, "-37"},
        {12, DamageEffect::State::PlayerDamage, true, "", DamageEffect::ColorPlayerDamage, "-12"},
        {25, DamageEffect::State::None, true, "", DamageEffect::ColorEnemyDamage, "-25"},
        {100, DamageEffect::State::Death, false, "Death", DamageEffect::ColorState, "-100"},
        {12345, DamageEffect::State::None, true, "", DamageEffect::ColorEnemyDamage, "-12345"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // Both indexes are read before the call, since showing an effect moves them on to the next
        // slot.
        const int slot = effector->IndexDamageEffect;
        const int burst = effector->IndexHitEffect;
        effector->ShowDamage({1, 2, 0}, c.damage, c.state);
        DamageEffect* n = number(slot);
        EXPECT_TRUE(n->IsVisible());
        EXPECT_EQ(Shown(n->txtDamage.get()), c.text);
        EXPECT_EQ(Shown(n->imgCritical.get()), std::string(c.shown) == "Critical");
        EXPECT_EQ(Shown(n->imgMiss.get()), std::string(c.shown) == "Miss");
        EXPECT_EQ(Shown(n->imgDeath.get()), std::string(c.shown) == "Death");
        EXPECT_EQ(n->txtDamage->text(), c.caption) << "set also when hidden";
        if (c.text) {
            EXPECT_EQ(n->txtDamage->color(), c.color);
        }
        EXPECT_TRUE(effector->hitEffects()[static_cast<size_t>(burst)]->gameObject()->activeSelf()) << "a burst too";
    }
}

TEST_F(EffectTest, CureShowsAPlusNumberWithoutBurst) {
    effector->ShowCure({0, 0, 0}, 15);
    DamageEffect* n = number(0);
    EXPECT_EQ(n->txtDamage->text(), "+15");
    EXPECT_EQ(n->txtDamage->color(), DamageEffect::ColorCure);
    EXPECT_FALSE(Shown(n->imgCritical.get()) || Shown(n->imgMiss.get()) || Shown(n->imgDeath.get()));
    // An index still at 0 proves that no burst slot was used up, not merely that no burst is
    // visible.
    EXPECT_EQ(effector->IndexHitEffect, 0);
    for (auto& h : effector->hitEffects()) EXPECT_FALSE(h->gameObject()->activeSelf());
}

TEST_F(EffectTest, NumbersRiseFadeAndHide) {
    effector->ShowDamage({1, 2, 0}, 25, DamageEffect::State::Critical);
    DamageEffect* n = number(0);
    // The depth is remembered rather than assumed to be 0, because effects sit at an offset in
    // front of the stage; the rise may change y only.
    const float z = n->transform()->position().z;
    Seconds(0.5f);
    const Vector3 mid = n->transform()->position();
    // The rise goes from 2 to 2.3. Half way, out-cubic has covered 1 - 0.5^3 = 0.875 of it, about
    // 2.26, whereas a linear rise would be at 2.15.
    EXPECT_GT(mid.y, 2.15f) << "out-cubic: most of the rise in the first half";
    EXPECT_LT(mid.y, 2.3f);
    EXPECT_FLOAT_EQ(mid.z, z);
    EXPECT_LT(n->txtDamage->color().a, 1.0f);
    // Half way, in-cubic has taken only 0.5^3 = 0.125 of the opacity, which leaves about 0.875; a
    // linear fade would be at 0.5.
    EXPECT_GT(n->txtDamage->color().a, 0.5f) << "in-cubic: the fade comes late";
    Seconds(0.6f);
    EXPECT_FALSE(n->IsVisible());
    EXPECT_NEAR(n->transform()->position().y, 2.3f, 1e-3f);
    // Shown again, it starts fully opaque.
    effector->IndexDamageEffect = 0;
    effector->ShowDamage({0, 0, 0}, 5, DamageEffect::State::Critical);
    EXPECT_FLOAT_EQ(n->txtDamage->color().a, 1.0f);
    EXPECT_FLOAT_EQ(n->imgCritical->color().a, 1.0f);
}

TEST_F(EffectTest, TheTwentyFirstNumberTakesOverTheOldest) {
    // Twenty calls fill slots 0 to 19 and bring the index back to 0, so the next number lands on
    // the first, which is still rising.
    for (int i = 0; i < 20; ++i) effector->ShowDamage({static_cast<float>(i), 0, 0}, i, DamageEffect::State::None);
    Seconds(0.5f);
    DamageEffect* first = number(0);
    EXPECT_GT(first->transform()->position().y, 0.1f);
    effector->ShowDamage({50, 5, 0}, 21, DamageEffect::State::None);
    // Read without a frame in between, so the move has to happen in the call itself and not
    // through a tween.
    EXPECT_FLOAT_EQ(first->transform()->position().x, 50);
    EXPECT_FLOAT_EQ(first->transform()->position().y, 5) << "jumps to the new place";
    EXPECT_EQ(first->txtDamage->text(), "-21");
    // The other numbers are now 1.2 s old and finished, while the reused one is only 0.7 s into
    // its new rise. Had its old tween gone on, it would be hidden too.
    Seconds(0.7f);
    EXPECT_FALSE(number(1)->IsVisible()) << "the others ended on time";
    EXPECT_TRUE(first->IsVisible()) << "the reused one started its rise again";
    // This brings the reused number to 1.1 s, past its end.
    Seconds(0.4f);
    EXPECT_FALSE(first->IsVisible());
}

TEST_F(EffectTest, BurstsHideAfterASecondAndEverythingFreezesWhilePaused) {
    effector->ShowEnemyDying({3, 1, 0});
    effector->ShowBossDying({3, 1, 0});
    effector->ShowDamage({0, 0, 0}, 9, DamageEffect::State::None);
    HitEffect* dying = effector->dyingEffects()[0].get();
    HitEffect* boss = effector->bossDyingEffects()[0].get();
    EXPECT_TRUE(dying->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(dying->transform()->position().x, 3);
    Seconds(0.3f);
    Time::SetTimeScale(0);
    const float y = number(0)->transform()->position().y;
    // Three seconds are far longer than any of these effects lasts, so whatever is still showing
    // has really stopped.
    Seconds(3.0f);
    EXPECT_TRUE(dying->gameObject()->activeSelf()) << "frozen while paused";
    EXPECT_FLOAT_EQ(number(0)->transform()->position().y, y);
    Time::SetTimeScale(1);
    // Together with the 0.3 s before the pause this makes 1.1 s of game time, just over the one
    // second a burst lasts.
    Seconds(0.8f);
    EXPECT_FALSE(dying->gameObject()->activeSelf());
    EXPECT_FALSE(boss->gameObject()->activeSelf());
    for (int i = 0; i < 6; ++i) effector->ShowBossDying({0, 0, 0});
    // The first boss burst left the index at 1; six more make 7, which wraps to 2 in a pool of
    // five.
    EXPECT_EQ(effector->IndexBossDyingEffect, (1 + 6) % 5) << "five boss bursts, round robin";
}

// A scene that set no templates (or ones without the effect) gets empty pools, and showing
// an effect from an empty pool does nothing instead of failing.
TEST_F(EffectTest, EmptyPoolsShowNothing) {
    GameObject* g = GameObject::Create("Bare");
    PlayEffector* bare = g->AddComponent<PlayEffector>();
    // This template exists but lacks the wanted component, while the other paths stay unset, so
    // both ways to an empty pool are covered.
    bare->m_HitEffectBase = "Prefabs/Effects/DamageEffect";  // no HitEffect on it
    engine.Frame();
    EXPECT_TRUE(bare->hitEffects().empty());
    EXPECT_TRUE(bare->damageEffects().empty());
    EXPECT_NO_THROW({
        bare->ShowDamage({0, 0, 0}, 10, DamageEffect::State::None);
        bare->ShowCure({0, 0, 0}, 10);
        bare->ShowEnemyDying({0, 0, 0});
        bare->ShowBossDying({0, 0, 0});
    });
    // Effects are parented to the effector, so no children means that no copy of the unsuitable
    // template was left behind.
    EXPECT_EQ(bare->transform()->childCount(), 0);
}

}  // namespace
