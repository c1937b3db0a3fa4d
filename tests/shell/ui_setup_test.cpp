// Interface images find their sprites through the shared deck cache.
#include <gtest/gtest.h>

#include "engine/resources/sprite_deck_loader.h"
#include "engine/ui/graphic.h"
#include "shell/ui/ui_setup.h"

// A sprite path is the deck's path plus the entry's name: "Images/sysImages/panel" is entry
// "panel" of deck "Images/sysImages". An unknown entry and an unknown deck both give an empty
// result, so callers must check before they read the sprite.
TEST(UISetup, ImagesResolveSpritesThroughTheDeckCache) {
    SetupUI();
    auto deck = engine::LoadSpriteDeck("Images/sysImages");
    ASSERT_TRUE(deck);
    const engine::DeckSprite* entry = deck->FindEntry("panel");
    ASSERT_NE(entry, nullptr);
    auto resolved = engine::ui::ResolveSprite("Images/sysImages/panel");
    ASSERT_TRUE(resolved.has_value());
    EXPECT_EQ(resolved->sprite.texture, deck->texture()) << "the cached atlas, not a second copy";
    EXPECT_EQ(resolved->border.left, entry->border.left);
    EXPECT_FALSE(engine::ui::ResolveSprite("Images/sysImages/no_such_sprite").has_value());
    EXPECT_FALSE(engine::ui::ResolveSprite("Images/noSuchDeck/panel").has_value());
}
