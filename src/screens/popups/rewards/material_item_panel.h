#pragma once
// One material with the count the player owns, optionally against the count needed (red while
// short). Used by the equipment detail and purge popups.
#include <cstdint>

#include "engine/ui/text.h"
#include "shell/ui/icon_panel.h"

class MaterialItemPanel : public IconPanel {
public:
    static constexpr engine::Color ColorNormal = engine::Color::white();
    static constexpr engine::Color ColorLess{1.0f, 0.0f, 0.0f, 1.0f};

    engine::Handle<engine::ui::Text> txtCount;

    static void DeclareFields(engine::FieldList& f);

    // "1,200 / 1,000": owned over needed, red when fewer are owned than needed.
    void SetMaterialInfo(const engine::Sprite* iconSprite, int32_t haveCount, int32_t needCount);
    // "1,200": the count alone, in the normal colour.
    void SetMaterialInfo(const engine::Sprite* iconSprite, int32_t count);
};
