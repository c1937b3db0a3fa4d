/*
 * Turns tagged text into plain text with placeholders and lays images over them. ParserText
 * records the tags in m_emojis, ModifyTextMesh records where the placeholders fell in m_verts, and
 * PlaceEmojis pairs the two lists by index with the child objects. Since positions exist only
 * after a layout, SetText starts a routine that waits for one. The emoji table and the key map are
 * static and shared by all texts; both are built on first use.
 */
#include "shell/ui/emoji_text.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/debug_log.h"
#include "engine/resources/resource_store.h"
#include "engine/ui/rect_transform.h"

ENGINE_REGISTER_COMPONENT(EmojiText);

namespace {

// An empty optional means not loaded yet, which differs from a loaded table without entries.
std::optional<EmojiData>& AssetSlot() {
    static std::optional<EmojiData> asset;
    return asset;
}

std::optional<std::map<std::string, engine::ui::UISprite>>& DataSlot() {
    static std::optional<std::map<std::string, engine::ui::UISprite>> data;
    return data;
}

// A document without "datas" throws in at() and yields no table, while a row without "key" or
// "sprite" gets an empty string for it. The parser's exceptions derive from std::exception, so
// malformed text ends in the catch below too.
std::optional<EmojiData> LoadTable() {
    auto json = engine::ResourceStore::Shared().LoadText("EmojiData/EmojiData");
    if (!json) return std::nullopt;
    try {
        const nlohmann::json doc = nlohmann::json::parse(*json);
        EmojiData table;
        table.deck = doc.value("deck", std::string());
        for (const auto& row : doc.at("datas"))
            table.datas.push_back({row.value("key", std::string()), row.value("sprite", std::string())});
        return table;
    } catch (const std::exception& e) {
        engine::DebugLogError(std::string("EmojiData unreadable: ") + e.what());
        return std::nullopt;
    }
}

bool IsBlank(char c) { return c == '\n' || c == ' ' || c == '\t'; }

}  // namespace

void EmojiText::DeclareFields(engine::FieldList& f) { engine::ui::Text::DeclareFields(f); }

const EmojiData& EmojiText::asset() {
    auto& slot = AssetSlot();
    if (!slot) {
        slot = LoadTable();
        if (!slot) {
            engine::DebugLogError("_asset is null");
            // A reference is returned, so the fallback must outlive the call. The slot stays
            // empty, and the next call tries to load again.
            static const EmojiData empty;
            return empty;
        }
    }
    return *slot;
}

const std::map<std::string, engine::ui::UISprite>& EmojiText::data() {
    auto& slot = DataSlot();
    if (!slot) {
        // The map exists before it is filled, so even an empty result counts as built. It is not
        // built again until SetAsset or ResetAsset clears it.
        slot.emplace();
        const EmojiData& table = asset();
        for (const EmojiSprites& row : table.datas) {
            if (slot->count(row.key)) {
                engine::DebugLogError("emoji repeat,key:" + row.key);
                continue;
            }
            auto sprite = engine::ui::ResolveSprite(table.deck + "/" + row.sprite);
            if (!sprite) {
                // A key whose sprite is missing is not a tag: it shows as written.
                engine::DebugLogError("emoji sprite missing,key:" + row.key);
                continue;
            }
            slot->emplace(row.key, *sprite);
        }
    }
    return *slot;
}

void EmojiText::SetAsset(const EmojiData& table) {
    AssetSlot() = table;
    // The next data() call rebuilds the map from the new table. References taken from data()
    // before this point are no longer valid.
    DataSlot().reset();
}

void EmojiText::ResetAsset() {
    AssetSlot().reset();
    DataSlot().reset();
}

// Scans the bytes once, swapping each known tag for one placeholder and copying the rest character
// by character. An unknown key or a bracket without a close is copied as written. The old tag list
// is dropped first, so m_emojis describes this content alone.
std::string EmojiText::ParserText(const std::string& content) {
    m_emojis.clear();
    const auto& keys = data();
    std::string out;
    int outChars = 0;  // characters (not bytes) written so far
    int blanks = 0;
    const std::size_t length = content.size();
    for (std::size_t i = 0; i < length;) {
        const char c = content[i];
        if (IsBlank(c)) ++blanks;
        if (c == '[' && i + 3 < length) {
            const std::size_t a = content.find(']', i + 1);
            // The key length is measured in bytes.
            if (a != std::string::npos && a - (i + 1) <= 4) {
                const std::string key = content.substr(i + 1, a - (i + 1));
                if (keys.count(key)) {
                    out += "\u2001";
                    ++outChars;
                    // outChars already counts the placeholder, hence the extra 1. For "a b[ok]"
                    // with "ok" in the table, outChars is 4 and blanks is 1, so posIndex is 2: the
                    // characters a and b stand before it.
                    m_emojis.push_back({outChars - blanks - 1, key});
                    i = a + 1;
                    continue;
                }
            }
        }
        // Copy one whole UTF-8 character.
        std::size_t len = 1;
        // The lead byte gives the length: 0xE3, for example, starts a three-byte character. If the
        // string ends inside a character, append copies what is left and i moves past the end,
        // which stops the loop.
        const unsigned char u = static_cast<unsigned char>(c);
        if (u >= 0xF0) len = 4;
        else if (u >= 0xE0) len = 3;
        else if (u >= 0xC0) len = 2;
        out.append(content, i, len);
        ++outChars;
        i += len;
    }
    return out;
}

void EmojiText::SetText(const std::string& value) {
    engine::ui::Text::SetText(value.empty() ? value : ParserText(value));
    // PlaceEmojis empties m_verts when it finishes, so the positions must be gathered anew for
    // this text.
    SetMeshDirty();
    StartRoutine(ShowEmoji());
}

void EmojiText::Awake() {
    engine::ui::Text::Awake();
    // A text given by a layout holds tags still to be parsed.
    if (!m_text.empty()) engine::ui::Text::SetText(ParserText(m_text));
}

void EmojiText::ModifyTextMesh(engine::ui::Text&, engine::TextLayout& layout) {
    if (m_emojis.empty()) return;
    // The placeholders in order: the k-th one belongs to the k-th tag. Each is recorded at the
    // left end of its line's baseline, in local space.
    m_verts.clear();
    for (int ci = 0; ci < layout.characterCount(); ++ci) {
        // Only placeholders add an entry, which keeps the index in m_verts equal to the tag's
        // index in m_emojis.
        if (layout.text[ci] != emSpace) continue;
        const engine::TextLine& line = layout.lines[layout.charLine[ci]];
        m_verts.push_back(LayoutToLocal({layout.charX[ci], line.baseline}));
    }
}

engine::Routine EmojiText::ShowEmoji() {
    while (layout().characterCount() == 0) co_await engine::NextFrame{};
    PlaceEmojis();
}

// Child k serves tag k, and children from earlier texts are reused before new ones are created.
// Surplus children are switched off and kept for a later text.
void EmojiText::PlaceEmojis() {
    engine::Transform* tr = transform();
    if (m_emojis.empty()) {
        for (int i = 0; i < tr->childCount(); ++i) tr->GetChild(i)->gameObject()->SetActive(false);
        return;
    }
    // Without recorded positions the children stay as they are.
    if (m_verts.empty()) return;
    const auto& keys = data();
    const std::size_t count = m_emojis.size();
    for (std::size_t k = 0; k < count; ++k) {
        // A layout that shows fewer placeholders than tags (a cut-off text) places what it can.
        if (k >= m_verts.size()) break;
        engine::ui::Image* image = nullptr;
        if (tr->childCount() > static_cast<int>(k)) {
            image = tr->GetChild(static_cast<int>(k))->gameObject()->GetComponent<engine::ui::Image>();
        }
        if (!image) {
            engine::GameObject* g = engine::GameObject::Create("emoji", tr);
            g->transform()->SetLocalScale({1, 1, 1});
            image = g->AddComponent<engine::ui::Image>();
        }
        // An earlier, shorter text may have switched this child off.
        image->gameObject()->SetActive(true);
        auto it = keys.find(m_emojis[k].des);
        // The table can be replaced between parsing and placing, so a parsed key may be missing
        // here.
        if (it == keys.end()) continue;
        image->SetSprite(it->second);
        image->SetNativeSize();
        // A sprite 32 wide becomes 100 wide. This size replaces the native one set just above.
        const float w = it->second.sprite.rect.w * PixPerScale;
        const float h = it->second.sprite.rect.h * PixPerScale;
        engine::ui::RectTransform* rt = image->rectTransform();
        rt->SetSizeDelta({w, h});
        const engine::Vector2 v = m_verts[k];
        // The recorded point is the lower left corner, so the image is moved by half its size:
        // from (10, 20), an image of 100 by 100 goes to (60, 70).
        image->transform()->SetLocalPosition({v.x + w / 2, v.y + h / 2, 0});
        engine::DebugLog("vert.y" + std::to_string(v.y));
    }
    // Hides the images a text with more tags left behind.
    for (int i = static_cast<int>(count); i < tr->childCount(); ++i) tr->GetChild(i)->gameObject()->SetActive(false);
    m_verts.clear();
}
