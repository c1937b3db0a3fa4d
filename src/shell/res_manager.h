#pragma once
// The icon store: the item, equipment, skill, system-image and area-thumbnail
// decks as tables from sprite name to sprite, and the hair icons in deck order.
// Built once, on first use. A missing deck leaves its table absent (its lookups
// find nothing); a deck with two sprites of one name cannot be built into a
// table, so the store's creation throws an error naming the deck and no store
// is made.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "shell/singleton_base.h"
#include "shell/sprite_deck.h"

namespace engine {
struct Sprite;
}

class ResManagerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ResManager : public SingletonBase<ResManager> {
public:
    static constexpr const char* IconPath = "Images/";
    static constexpr const char* KeyIconCoin = "coin";
    static constexpr const char* KeyIconGem = "gem";
    static constexpr const char* KeyComingSoon = "coming_soon";

    using Sprite = const engine::Sprite*;
    using Table = std::unordered_map<std::string, Sprite>;

    Sprite GetItemIcon(const std::string& key) const { return Find(m_ItemIcons, key); }
    Sprite GetEqupIcon(const std::string& key) const { return Find(m_EquipIcons, key); }
    Sprite GetSkillIcon(const std::string& key) const { return Find(m_SkillIcons, key); }
    Sprite GetSysImage(const std::string& key) const { return Find(m_SysImages, key); }
    Sprite GetAreaThumbnail(const std::string& key) const { return Find(m_AreaThumbnails, key); }
    Sprite GetCoinIcon() const { return GetItemIcon(KeyIconCoin); }
    Sprite GetGemIcon() const { return GetItemIcon(KeyIconGem); }
    Sprite GetAreaComingSoon() const { return GetAreaThumbnail(KeyComingSoon); }
    Sprite GetHairIcon(int index) const;
    int CountHairIcon() const { return m_HairIcons ? static_cast<int>(m_HairIcons->size()) : 0; }

    // A name table of a deck's sprites; throws ResManagerError naming the deck when two
    // sprites share a name.
    static Table BuildTable(const SpriteDeck& deck);

private:
    friend class SingletonBase<ResManager>;
    ResManager();
    static Sprite Find(const std::optional<Table>& table, const std::string& key);
    std::optional<Table> LoadTable(const std::string& path);

    std::optional<Table> m_ItemIcons, m_EquipIcons, m_SkillIcons, m_SysImages, m_AreaThumbnails;
    std::optional<std::vector<Sprite>> m_HairIcons;
    std::vector<std::shared_ptr<SpriteDeck>> m_Decks;  // keeps the sprites alive
};
