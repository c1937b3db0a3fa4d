#pragma once
// A text in which inline tags "[key]" (a key of up to four characters from the emoji table)
// are replaced by a placeholder character and small sprite images laid over it. The table is
// the resource "EmojiData/EmojiData": {"deck": <sprite deck>, "datas": [{"key", "sprite"}]}.
#include <map>
#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

// One entry of the emoji table: a tag key and the name of its sprite in the table's deck.
struct EmojiSprites {
    std::string key;
    std::string sprite;
};

// The emoji table as loaded: the deck its sprites come from and the entries in file order.
struct EmojiData {
    std::string deck;
    std::vector<EmojiSprites> datas;
};

class EmojiText : public engine::ui::Text, public engine::ui::ITextMeshModifier {
public:
    // One recognised tag: the quad index of its placeholder (characters before it that are not
    // line feeds, spaces or tabs) and its key.
    struct EmojiStruct {
        int posIndex = 0;
        std::string des;
    };

    // The placeholder written for each tag (EM QUAD).
    static constexpr char32_t emSpace = U'\u2001';
    static constexpr float PixPerScale = 3.125f;

    static void DeclareFields(engine::FieldList& f);

    // The emoji table, loaded on first use and kept for the process (empty when missing).
    static const EmojiData& asset();
    // Key -> sprite, built from the table on first use; the first entry of a repeated key wins.
    static const std::map<std::string, engine::ui::UISprite>& data();
    // Replaces the table (and forgets the key map built from the old one).
    static void SetAsset(const EmojiData& table);
    // Forgets the table, so the next use loads it from the resources again.
    static void ResetAsset();

    // The displayed text (a placeholder for each recognised tag).
    const std::string& text() const { return engine::ui::Text::text(); }
    // Sets the source text with tags: parses it (an empty text is used as it stands and keeps
    // the previous tags), shows the result and starts placing the emoji images.
    void SetText(const std::string& value);
    // Returns the displayed text for `content` and fills `emojis`.
    std::string ParserText(const std::string& content);
    // The placing routine: waits for a laid-out text, then places one image per tag.
    engine::Routine ShowEmoji();

    const std::vector<EmojiStruct>& emojis() const { return m_emojis; }

    void Awake() override;
    void ModifyTextMesh(engine::ui::Text& text, engine::TextLayout& layout) override;

private:
    void PlaceEmojis();
    std::vector<EmojiStruct> m_emojis;
    // Where the placeholders lie in the last layout (local space, bottom-left of each).
    std::vector<engine::Vector2> m_verts;
};
