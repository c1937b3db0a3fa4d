#pragma once
// Sprite decks and textures as resources.
//
// A deck is a JSON description beside its atlas picture (see docs/assets.md):
//   {"texture": "itemIcons.png", "pixelsPerUnit": 100,
//    "sprites": [{"name": "coin", "x": 2, "y": 2, "w": 96, "h": 96,
//                 "pivotX": 0.5, "pivotY": 0.5, "border": {"left": 16, ...}}, ...]}
// Rectangles are measured from the atlas's top-left corner (y down); the loaded
// sprites use the drawing layer's convention (origin bottom-left).
//
// Decks and textures are found by resource path through the resource store's
// rules ("Images/itemIcons" is assets/Images/itemIcons.json) and cached per store
// and path: loading the same path again gives the same object.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/texture.h"

namespace engine {

class ResourceStore;

// A malformed deck: the message names the deck's resource path.
class SpriteDeckError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Fixed margins of a nine-slice sprite, in pixels.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
    bool operator==(const SpriteBorder&) const = default;
};

struct DeckSprite {
    Sprite sprite;
    SpriteBorder border;
};

class SpriteDeck {
public:
    SpriteDeck(std::string path, std::shared_ptr<Texture> texture, std::vector<DeckSprite> sprites);

    const std::string& path() const { return m_path; }
    Texture* texture() const { return m_texture.get(); }
    const std::shared_ptr<Texture>& sharedTexture() const { return m_texture; }
    int count() const { return static_cast<int>(m_sprites.size()); }
    // Deck order.
    const std::vector<DeckSprite>& entries() const { return m_sprites; }
    const Sprite& sprite(int index) const { return m_sprites.at(index).sprite; }
    const SpriteBorder& border(int index) const { return m_sprites.at(index).border; }
    // By name; null / -1 when the deck has none of that name.
    const Sprite* Find(const std::string& name) const;
    const DeckSprite* FindEntry(const std::string& name) const;
    int IndexOf(const std::string& name) const;

private:
    std::string m_path;
    std::shared_ptr<Texture> m_texture;
    std::vector<DeckSprite> m_sprites;
};

// Builds a deck from its description and its loaded atlas. Throws SpriteDeckError naming
// `path` when the description is malformed or two sprites share a name.
std::shared_ptr<SpriteDeck> ParseSpriteDeck(const std::string& path, const std::string& json,
                                            std::shared_ptr<Texture> texture);

// The deck at a resource path (cached). Null when the store has no description for the path
// (logged); throws SpriteDeckError when the description is malformed, names a duplicate, or
// its atlas picture is missing or unreadable.
std::shared_ptr<SpriteDeck> LoadSpriteDeck(const std::string& path);
std::shared_ptr<SpriteDeck> LoadSpriteDeck(const std::string& path, ResourceStore& store);

// One sprite by "<deck path>/<sprite name>" ("Images/itemIcons/coin"); null when the deck or
// the name is missing. Same errors as LoadSpriteDeck for a malformed deck.
const Sprite* LoadSprite(const std::string& deckAndName);
const Sprite* LoadSprite(const std::string& deckAndName, ResourceStore& store);

// A picture at a resource path (".png", ".jpg", cached). Null when missing (logged);
// throws std::runtime_error naming the file when it exists but cannot be read.
std::shared_ptr<Texture> LoadTexture(const std::string& path);
std::shared_ptr<Texture> LoadTexture(const std::string& path, ResourceStore& store);

// Forgets one cached deck or texture (of every store); objects already handed out stay valid.
void ReleaseSpriteDeck(const std::string& path);
void ReleaseTexture(const std::string& path);
// Forgets every cached deck and texture.
void ClearSpriteDeckCache();

}  // namespace engine
