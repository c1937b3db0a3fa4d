/*
 * Fills the panel's images from separate sources: the background colour from DBMEquipment, the
 * badge sprite from ResManager by key and the icon from the caller. Hiding disables the image
 * component and leaves its object active, so SetIconInfo can bring back what ClearIconInfo hid.
 */
#include "shell/ui/icon_panel.h"

#include "datastore/dbm_equipment.h"
#include "engine/render/texture.h"
#include "shell/res_manager.h"

namespace {
engine::Color ToColor(const DataColor& c) {
    engine::Color out;
    out.r = c.r;
    out.g = c.g;
    out.b = c.b;
    out.a = c.a;
    return out;
}

// Enables the image even for a null sprite, since ClearIconInfo may have disabled it before.
void ShowSprite(engine::ui::Image* image, const engine::Sprite* sprite) {
    if (sprite)
        image->SetSprite(*sprite);
    else
        image->ClearSprite();
    image->SetEnabled(true);
}
}  // namespace

void IconPanel::DeclareFields(engine::FieldList& f) {
    f.Add("m_ImgIcon", &IconPanel::m_ImgIcon);
    f.Add("m_BGRarity", &IconPanel::m_BGRarity);
    f.Add("imgRarity", &IconPanel::imgRarity);
}

engine::ui::Image* IconPanel::bgRarity() {
    // Only a successful search is kept; while no image is found, each call searches again.
    if (!m_BGRarity) m_BGRarity = GetComponent<engine::ui::Image>();
    return m_BGRarity.get();
}

const char* IconPanel::RarityKey(int32_t rarity) {
    switch (rarity) {
        case 1: return KeyRarity1;
        case 2: return KeyRarity2;
        case 3: return KeyRarity3;
        case 4: return KeyRarity4;
        case 5: return KeyRarity5;
        default: return nullptr;
    }
}

void IconPanel::SetIconInfo(const engine::Sprite* iconSprite, int32_t rarity) {
    if (engine::ui::Image* bg = bgRarity()) bg->SetColor(ToColor(DBMEquipment::RarityToColor(rarity)));
    if (engine::ui::Image* badge = imgRarity.get()) {
        // Rarity 3 asks for "rarity3"; 0 or 6 has no key, so the badge is disabled without a
        // lookup.
        if (const char* key = RarityKey(rarity))
            ShowSprite(badge, ResManager::Instance().GetSysImage(key));
        else
            badge->SetEnabled(false);
    }
    if (engine::ui::Image* img = icon()) ShowSprite(img, iconSprite);
}

void IconPanel::ClearIconInfo() {
    if (engine::ui::Image* bg = bgRarity())
        bg->SetColor(ToColor(DBMEquipment::RarityToColor(static_cast<int32_t>(DBMEquipment::Rarity::None))));
    if (engine::ui::Image* badge = imgRarity.get()) badge->SetEnabled(false);
    if (engine::ui::Image* img = icon()) {
        img->ClearSprite();
        img->SetEnabled(false);
    }
}

// Lasts until the next SetIconInfo or ClearIconInfo, which both set the background again.
void IconPanel::SetCustomColor(engine::Color color) {
    if (engine::ui::Image* bg = bgRarity()) bg->SetColor(color);
}
