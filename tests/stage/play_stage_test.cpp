// The generation routine on the shipped decks: a stage is built to its end, its blocks stand
// where the layout put them with colliding terrain, and failures reach the stage's owner.
#include <gtest/gtest.h>

#include "engine/core/layer_names.h"
#include "engine/scene_render/sprite_shape_collider.h"
#include "stage/stage_background.h"
#include "stage/stage_rope_obj.h"
#include "stage/weather.h"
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

namespace {

// Optional pieces are skipped quietly when their file is missing, so the shipped decks are
// checked here to name only files that exist, of the right kinds.
TEST(ShippedDeckTemplates, EveryDeckNamesExistingTemplatesOfTheRightKinds) {
    engine::Engine engine{std::make_unique<engine::VirtualClock>(1.0 / 60.0)};
    for (const char* name : {"deck_meadow", "deck_cave", "deck_ruins", "deck_desert", "deck_snow", "deck_volcano", "deck_sky"}) {
        SCOPED_TRACE(name);
        const StageBlockDeck& deck = stage_test::ShippedDeck(name);
        const StageDeckTemplates t = StageDeckTemplates::Load(deck);
        for (const auto& p : {t.terrWall, t.terrFloor, t.terrBack, t.rope, t.bridge, t.enemySpawn, t.treasureChest})
            EXPECT_NE(p, nullptr);
        ASSERT_GE(t.decorations.size(), 2u);
        engine::GameObject* parent = engine::GameObject::Create("inner");
        for (const auto& d : t.decorations) {
            ASSERT_NE(d, nullptr);
            EXPECT_NE(StageObjBase::CreateStageObj<StageDecoration>(parent->transform(), *d, {0, 0}), nullptr);
        }
        EXPECT_NE(StageObjBase::CreateStageObj<StageRope>(parent->transform(), *t.rope, {0, 0}), nullptr);
        EXPECT_NE(StageObjBase::CreateStageObj<StageBridge>(parent->transform(), *t.bridge, {0, 0}), nullptr);
        EXPECT_NE(StageObjBase::CreateStageObj<StageSpawnPoint>(parent->transform(), *t.enemySpawn, {0, 0}), nullptr);
        EXPECT_NE(StageObjBase::CreateStageObj<TreasureChest>(parent->transform(), *t.treasureChest, {0, 0}), nullptr);
        // The sky the deck's stages stand under, and its own background.
        ASSERT_NE(t.weather, nullptr);
        ASSERT_NE(t.background, nullptr);
        EXPECT_EQ(deck.weather, "Prefabs/Weather/weather");
        EXPECT_EQ(deck.background, "Prefabs/Backgrounds/bg_" + std::string(name).substr(5));
        engine::GameObject* weather = engine::Instantiate(*t.weather);
        EXPECT_NE(weather->GetComponent<Weather>(), nullptr);
        engine::GameObject* background = engine::Instantiate(*t.background);
        EXPECT_NE(background->GetComponent<StageBackground>(), nullptr);
        engine::GameObject* wall = engine::Instantiate(*t.terrWall);
        EXPECT_EQ(engine::LayerNames::LayerToName(wall->layer()), "Wall");
        EXPECT_NE(wall->GetComponent<engine::SpriteShapeCollider2D>(), nullptr);
        engine::GameObject* floor = engine::Instantiate(*t.terrFloor);
        EXPECT_EQ(engine::LayerNames::LayerToName(floor->layer()), "StepFloor");
        EXPECT_NE(floor->GetComponent<engine::SpriteShapeCollider2D>(), nullptr);
    }
    engine.Reset();
}

}  // namespace
