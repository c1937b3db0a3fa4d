#pragma once
// The templates a deck names for the builders, loaded once per deck (the engine's template cache
// shares them between stages and scenes). Wall and floor terrain are required: a deck without
// them, or naming one the store lacks, throws StageError. Every other piece is optional: a path
// the deck leaves out, or names but the store lacks (Template::TryLoad), skips that piece when
// objects are made; the builders' draws for it were made all the same, so a missing file
// never changes the terrain or the enemies of a seed.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/template.h"

class StageBlockDeck;

struct StageDeckTemplates {
    using TemplatePtr = std::shared_ptr<const engine::Template>;
    TemplatePtr terrWall, terrFloor, terrBack;
    TemplatePtr rope, bridge, enemySpawn, treasureChest, weather, background;
    std::vector<TemplatePtr> decorations;  // same indices as the deck's list; null entries for missing files

    static StageDeckTemplates Load(const StageBlockDeck& deck);
};
