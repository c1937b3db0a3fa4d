#pragma once
// A stored list of sprites, one deck per resource path ("Images/itemIcons"),
// in the deck's order. The sprites belong to the loaded deck this holds.
#include <memory>
#include <string>
#include <vector>

namespace engine {
class SpriteDeck;
struct Sprite;
}  // namespace engine

class SpriteDeck {
public:
    std::vector<const engine::Sprite*> sprites;

    SpriteDeck() = default;
    explicit SpriteDeck(std::shared_ptr<const engine::SpriteDeck> source);

    // The deck at a resource path; null when there is none. A malformed deck (two sprites
    // of one name among others) throws engine::SpriteDeckError naming the path.
    static std::shared_ptr<SpriteDeck> Load(const std::string& path);

    const std::string& path() const;

private:
    std::shared_ptr<const engine::SpriteDeck> m_Source;
};
