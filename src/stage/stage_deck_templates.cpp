/*
 * Resolves the template paths of a deck into shared templates before any block is built. Required
 * pieces stop the load with a StageError that names the deck and the key, while optional ones
 * become null, which the object builders test for.
 */
#include "stage/stage_deck_templates.h"

#include "stage/stage_block_deck.h"
#include "stage/stage_error.h"

namespace {
StageDeckTemplates::TemplatePtr Optional(const std::optional<std::string>& path) {
    return path ? engine::Template::TryLoad(*path) : nullptr;
}
StageDeckTemplates::TemplatePtr Required(const StageBlockDeck& deck, const std::optional<std::string>& path, const char* key) {
    if (!path) throw StageError(deck.name + ": the deck names no " + key + " template");
    // Rewraps the engine's error so that callers see the same type for an unnamed template and for
    // one that fails to load.
    try {
        return engine::Template::Load(*path);
    } catch (const engine::TemplateError& e) {
        throw StageError(deck.name + ": " + key + ": " + e.what());
    }
}
}  // namespace

StageDeckTemplates StageDeckTemplates::Load(const StageBlockDeck& deck) {
    StageDeckTemplates t;
    t.terrWall = Required(deck, deck.terrWall, "terrWall");
    t.terrFloor = Required(deck, deck.terrFloor, "terrFloor");
    t.terrBack = Optional(deck.terrBack);
    t.rope = Optional(deck.rope);
    t.bridge = Optional(deck.bridge);
    t.enemySpawn = Optional(deck.enemySpawn);
    t.treasureChest = Optional(deck.treasureChest);
    t.weather = Optional(deck.weather);
    t.background = Optional(deck.background);
    // Null results are pushed as well; dropping them would shift the later indices that the plans
    // refer to.
    for (const std::string& d : deck.decorations) t.decorations.push_back(engine::Template::TryLoad(d));
    return t;
}
