/*
 * Loads sprite decks, each a JSON description with an atlas picture, as well as single textures,
 * and keeps both kinds in process-wide caches. LoadSpriteDeck finds the description, loads the
 * atlas it names and hands both to ParseSpriteDeck, which checks the entries and builds the deck;
 * LoadSprite then looks up one sprite in such a deck. Missing files are logged and give null,
 * while malformed descriptions throw SpriteDeckError. A pointer from LoadSprite points into its
 * deck, so it is valid only while the cache or a caller holds that deck.
 */
#include "engine/resources/sprite_deck_loader.h"

#include <filesystem>
#include <map>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "engine/debug_log.h"
#include "engine/resources/resource_store.h"

namespace engine {

SpriteDeck::SpriteDeck(std::string path, std::shared_ptr<Texture> texture, std::vector<DeckSprite> sprites)
    : m_path(std::move(path)), m_texture(std::move(texture)), m_sprites(std::move(sprites)) {}

// ParseSpriteDeck refuses duplicate names, so in a parsed deck the first match is the only one.
// The pointer refers to the deck's own list.
const DeckSprite* SpriteDeck::FindEntry(const std::string& name) const {
    for (const auto& e : m_sprites)
        if (e.sprite.name == name) return &e;
    return nullptr;
}
const Sprite* SpriteDeck::Find(const std::string& name) const {
    const DeckSprite* e = FindEntry(name);
    return e ? &e->sprite : nullptr;
}
int SpriteDeck::IndexOf(const std::string& name) const {
    for (size_t i = 0; i < m_sprites.size(); ++i)
        if (m_sprites[i].sprite.name == name) return static_cast<int>(i);
    return -1;
}

namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& what) {
    throw SpriteDeckError("sprite deck " + path + ": " + what);
}

// Only a missing key gives the fallback. A value that is present but not a number, null included,
// throws, so a mistyped field is not silently replaced.
float Number(const nlohmann::json& o, const char* key, float fallback, const std::string& path, const std::string& where) {
    auto it = o.find(key);
    if (it == o.end()) return fallback;
    if (!it->is_number()) Fail(path, where + "." + key + " is not a number");
    return it->get<float>();
}

// The newline marks where the root ends; EraseByPath relies on it to recover the path.
std::string Key(const ResourceStore& store, const std::string& path) { return store.Root() + '\n' + path; }

std::map<std::string, std::shared_ptr<SpriteDeck>>& Decks() {
    static std::map<std::string, std::shared_ptr<SpriteDeck>> m;
    return m;
}
std::map<std::string, std::shared_ptr<Texture>>& Textures() {
    static std::map<std::string, std::shared_ptr<Texture>> m;
    return m;
}

// Removes the path under whichever roots it was loaded from. Callers still holding the shared
// pointer keep their object. erase returns the next iterator, so the loop advances itself only
// when nothing was removed.
template <class M>
void EraseByPath(M& m, const std::string& path) {
    for (auto it = m.begin(); it != m.end();) {
        auto nl = it->first.find('\n');
        if (nl != std::string::npos && it->first.compare(nl + 1, std::string::npos, path) == 0)
            it = m.erase(it);
        else
            ++it;
    }
}

}  // namespace

std::shared_ptr<SpriteDeck> ParseSpriteDeck(const std::string& path, const std::string& text,
                                            std::shared_ptr<Texture> texture) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        Fail(path, std::string("not valid JSON: ") + e.what());
    }
    if (!j.is_object()) Fail(path, "the description is not an object");
    float ppu = Number(j, "pixelsPerUnit", 100.0f, path, "");
    // Sprite sizes are divided by this value, so zero must not get through.
    if (!(ppu > 0)) Fail(path, "pixelsPerUnit must be above 0");
    auto sit = j.find("sprites");
    if (sit == j.end() || !sit->is_array()) Fail(path, "no \"sprites\" array");
    // Without a texture the height counts as 0 and the bounds check below is skipped, so rect.y
    // comes out as -y - h.
    float texH = texture ? static_cast<float>(texture->height()) : 0.0f;

    std::vector<DeckSprite> sprites;
    sprites.reserve(sit->size());
    std::unordered_set<std::string> names;
    for (size_t i = 0; i < sit->size(); ++i) {
        const auto& s = (*sit)[i];
        std::string where = "sprites[" + std::to_string(i) + "]";
        if (!s.is_object()) Fail(path, where + " is not an object");
        auto nit = s.find("name");
        if (nit == s.end() || !nit->is_string() || nit->get<std::string>().empty())
            Fail(path, where + " has no name");
        std::string name = nit->get<std::string>();
        // insert reports false for a name already seen. Names must be unique because the deck
        // finds its sprites by name.
        if (!names.insert(name).second) Fail(path, "two sprites are named \"" + name + "\"");
        float x = Number(s, "x", 0, path, where), y = Number(s, "y", 0, path, where);
        // The fallback of -1 makes a missing width or height fail the size test below, so neither
        // needs a check of its own.
        float w = Number(s, "w", -1, path, where), h = Number(s, "h", -1, path, where);
        if (!(w > 0) || !(h > 0)) Fail(path, where + " (\"" + name + "\") needs a size above 0");
        // Touching the edge is allowed: in an atlas 64 wide, x = 32 with w = 32 passes and x = 33
        // does not.
        if (texture && (x < 0 || y < 0 || x + w > texture->width() || y + h > texH))
            Fail(path, where + " (\"" + name + "\") lies outside the atlas");
        DeckSprite d;
        // A borrowed pointer. The deck built at the end takes over the shared pointer that keeps
        // the texture alive, and moving that pointer does not move the texture itself.
        d.sprite.texture = texture.get();
        // The description measures y from the top of the atlas, a sprite's rect from the bottom.
        // In an atlas 256 high, y = 10 with h = 40 gives 256 - 10 - 40 = 206.
        d.sprite.rect = {x, texH - y - h, w, h};
        d.sprite.pivot = {Number(s, "pivotX", 0.5f, path, where), Number(s, "pivotY", 0.5f, path, where)};
        d.sprite.pixelsPerUnit = ppu;
        d.sprite.name = name;
        // The border is optional, and so is each side of it: a side left out of the object is 0.
        if (auto bit = s.find("border"); bit != s.end()) {
            if (!bit->is_object()) Fail(path, where + ".border is not an object");
            d.border.left = Number(*bit, "left", 0, path, where + ".border");
            d.border.bottom = Number(*bit, "bottom", 0, path, where + ".border");
            d.border.right = Number(*bit, "right", 0, path, where + ".border");
            d.border.top = Number(*bit, "top", 0, path, where + ".border");
        }
        sprites.push_back(std::move(d));
    }
    return std::make_shared<SpriteDeck>(path, std::move(texture), std::move(sprites));
}

std::shared_ptr<SpriteDeck> LoadSpriteDeck(const std::string& path) { return LoadSpriteDeck(path, ResourceStore::Shared()); }

std::shared_ptr<SpriteDeck> LoadSpriteDeck(const std::string& path, ResourceStore& store) {
    std::string key = Key(store, path);
    auto& cache = Decks();
    if (auto it = cache.find(key); it != cache.end()) return it->second;

    // The file name is needed besides the text, because the atlas is looked for in the
    // description's folder.
    auto file = store.ResolveFile(path, {".json"});
    if (!file) {
        DebugLogError("sprite deck not found: " + path);
        return nullptr;
    }
    auto text = store.LoadText(path);
    if (!text) Fail(path, "cannot be read");
    // Parsed here only to learn the texture's name; ParseSpriteDeck takes plain text and parses it
    // again for the sprites.
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& e) {
        Fail(path, std::string("not valid JSON: ") + e.what());
    }
    auto tit = j.is_object() ? j.find("texture") : j.end();
    if (!j.is_object() || tit == j.end() || !tit->is_string() || tit->get<std::string>().empty())
        Fail(path, "no \"texture\" file name");
    std::string texName = tit->get<std::string>();
    // Joining only builds a name and opens nothing. An absolute texName would replace the folder
    // altogether, which is one of the cases the next check refuses.
    std::filesystem::path texFile = std::filesystem::path(*file).parent_path() / texName;
    // The atlas must sit beside the description: no folder parts leading out of it.
    if (std::filesystem::path(texName).is_absolute() || texName.find("..") != std::string::npos ||
        texName.find('\\') != std::string::npos)
        Fail(path, "texture \"" + texName + "\" is not a file name beside the description");
    std::shared_ptr<Texture> tex;
    try {
        // Load's own exceptions are turned into SpriteDeckError, so the message names the deck as
        // well as the picture.
        tex = Texture::Load(texFile.string());
    } catch (const std::exception& e) {
        Fail(path, std::string("atlas picture: ") + e.what());
    }
    // The atlas is named after the deck's path, not its picture file, and this must happen before
    // tex is moved away below.
    tex->setName(path);
    auto deck = ParseSpriteDeck(path, *text, std::move(tex));
    // Reached only when parsing succeeded, so a faulty deck is read again, and throws again, on
    // the next call.
    cache[key] = deck;
    return deck;
}

const Sprite* LoadSprite(const std::string& deckAndName) { return LoadSprite(deckAndName, ResourceStore::Shared()); }

const Sprite* LoadSprite(const std::string& deckAndName, ResourceStore& store) {
    // Splits at the last slash: "UI/icons/star" means sprite "star" of deck "UI/icons". A sprite
    // whose name contains a slash therefore cannot be reached this way. Input lacking either part
    // gives null without a log entry.
    auto slash = deckAndName.rfind('/');
    if (slash == std::string::npos || slash == 0 || slash + 1 == deckAndName.size()) return nullptr;
    auto deck = LoadSpriteDeck(deckAndName.substr(0, slash), store);
    // LoadSpriteDeck has already logged the missing deck, so only a missing sprite is logged here.
    if (!deck) return nullptr;
    const Sprite* s = deck->Find(deckAndName.substr(slash + 1));
    if (!s) DebugLogError("sprite not found: " + deckAndName);
    return s;
}

std::shared_ptr<Texture> LoadTexture(const std::string& path) { return LoadTexture(path, ResourceStore::Shared()); }

std::shared_ptr<Texture> LoadTexture(const std::string& path, ResourceStore& store) {
    std::string key = Key(store, path);
    auto& cache = Textures();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto file = store.ResolveFile(path, {".png", ".jpg", ".jpeg"});
    if (!file) {
        DebugLogError("texture not found: " + path);
        return nullptr;
    }
    // Unlike a missing file, a picture that cannot be loaded throws: the exception passes to the
    // caller and nothing is cached.
    std::shared_ptr<Texture> tex = Texture::Load(*file);
    tex->setName(path);
    cache[key] = tex;
    return tex;
}

void ReleaseSpriteDeck(const std::string& path) { EraseByPath(Decks(), path); }
// Affects only textures from LoadTexture. Atlases never enter this cache, as LoadSpriteDeck loads
// them directly and their decks own them.
void ReleaseTexture(const std::string& path) { EraseByPath(Textures(), path); }

// Later loads read the files again and give new objects, so a deck or texture still held elsewhere
// is no longer the one the loaders return.
void ClearSpriteDeckCache() {
    Decks().clear();
    Textures().clear();
}

}  // namespace engine
