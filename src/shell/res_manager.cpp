/*
 * Loads the icon decks in the constructor and answers lookups from memory afterwards. Named decks
 * pass through LoadTable and BuildTable into maps searched by Find, while hair icons stay a plain
 * list. Both hold bare sprite pointers, so every deck used is also kept in m_Decks.
 */
#include "shell/res_manager.h"

#include "engine/render/texture.h"
#include "engine/resources/sprite_deck_loader.h"

ResManager::ResManager() {
    const std::string icons = IconPath;
    m_ItemIcons = LoadTable(icons + "itemIcons");
    m_EquipIcons = LoadTable(icons + "equipIcons");
    m_SkillIcons = LoadTable(icons + "skillIcons");
    m_SysImages = LoadTable(icons + "sysImages");
    m_AreaThumbnails = LoadTable(icons + "Area/areaThumbnails");
    std::shared_ptr<SpriteDeck> hair = SpriteDeck::Load(icons + "hairIcons");
    if (hair) {
        // Copied whole, null entries included, so that an index into this list matches the
        // position in the deck.
        m_HairIcons = hair->sprites;
        m_Decks.push_back(std::move(hair));
    }
}

ResManager::Table ResManager::BuildTable(const SpriteDeck& deck) {
    Table table;
    table.reserve(deck.sprites.size());
    for (Sprite s : deck.sprites) {
        if (!s) continue;
        // emplace leaves the first sprite in place and reports false for a repeated name.
        if (!table.emplace(s->name, s).second)
            throw ResManagerError(deck.path() + ": two sprites are named \"" + s->name + "\"");
    }
    return table;
}

std::optional<ResManager::Table> ResManager::LoadTable(const std::string& path) {
    std::shared_ptr<SpriteDeck> deck;
    try {
        deck = SpriteDeck::Load(path);
    } catch (const engine::SpriteDeckError& e) {
        throw ResManagerError(e.what());
    }
    if (!deck) return std::nullopt;
    Table table = BuildTable(*deck);
    m_Decks.push_back(std::move(deck));
    return table;
}

// A missing deck and an unknown key look the same to the caller: both give null.
ResManager::Sprite ResManager::Find(const std::optional<Table>& table, const std::string& key) {
    if (!table) return nullptr;
    auto it = table->find(key);
    return it == table->end() ? nullptr : it->second;
}

ResManager::Sprite ResManager::GetHairIcon(int index) const {
    if (!m_HairIcons || index < 0 || index >= static_cast<int>(m_HairIcons->size())) return nullptr;
    return (*m_HairIcons)[index];
}
