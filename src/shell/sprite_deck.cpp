/*
 * Flattens a loaded engine deck into a list of sprite pointers. These point into the entries of
 * m_Source, so its shared ownership keeps them valid; do not keep one beyond the deck.
 */
#include "shell/sprite_deck.h"

#include "engine/resources/sprite_deck_loader.h"

SpriteDeck::SpriteDeck(std::shared_ptr<const engine::SpriteDeck> source) : m_Source(std::move(source)) {
    if (!m_Source) return;
    sprites.reserve(m_Source->entries().size());
    for (const engine::DeckSprite& e : m_Source->entries()) sprites.push_back(&e.sprite);
}

std::shared_ptr<SpriteDeck> SpriteDeck::Load(const std::string& path) {
    std::shared_ptr<engine::SpriteDeck> source = engine::LoadSpriteDeck(path);
    if (!source) return nullptr;
    return std::make_shared<SpriteDeck>(std::move(source));
}

const std::string& SpriteDeck::path() const {
    // Static, so the returned reference outlives the call.
    static const std::string empty;
    return m_Source ? m_Source->path() : empty;
}
