#pragma once
// An icon on a background coloured by rarity, with a rarity badge (equipment, items, rewards,
// materials). Each image may be absent; the matching step is then skipped.
#include <cstdint>

#include "engine/core/component_registry.h"
#include "engine/core/vector_math.h"
#include "engine/ui/graphic.h"
#include "shell/ui/ui_panel.h"

namespace engine {
struct Sprite;
}

class IconPanel : public UIPanel {
public:
    // Badge sprites of the system image deck, for rarities 1 to 5.
    static constexpr const char* KeyRarity1 = "rarity1";
    static constexpr const char* KeyRarity2 = "rarity2";
    static constexpr const char* KeyRarity3 = "rarity3";
    static constexpr const char* KeyRarity4 = "rarity4";
    static constexpr const char* KeyRarity5 = "rarity5";

    engine::Handle<engine::ui::Image> m_ImgIcon;
    engine::Handle<engine::ui::Image> m_BGRarity;
    engine::Handle<engine::ui::Image> imgRarity;

    static void DeclareFields(engine::FieldList& f);

    engine::ui::Image* icon() const { return m_ImgIcon.get(); }
    // The stored background, else the image on the panel's own object (kept once found).
    engine::ui::Image* bgRarity();

    // Background in the rarity's colour, the badge of rarity 1..5 (hidden for other values),
    // and the icon shown with `iconSprite` (also when it is null: the icon then has no sprite).
    void SetIconInfo(const engine::Sprite* iconSprite, int32_t rarity);
    // Background in the colour of no rarity, badge and icon hidden, icon sprite cleared.
    void ClearIconInfo();
    void SetCustomColor(engine::Color color);

    // The badge sprite name of a rarity; null outside 1..5.
    static const char* RarityKey(int32_t rarity);
};
