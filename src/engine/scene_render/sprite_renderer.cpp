#include "engine/scene_render/sprite_renderer.h"

#include "engine/resources/sprite_deck_loader.h"
#include "engine/scene_render/convert.h"

namespace engine {

void SpriteRenderer::SetSprite(const Sprite* sprite) {
    m_hasSprite = sprite && sprite->texture;
    m_sprite = m_hasSprite ? *sprite : Sprite{};
}

void SpriteRenderer::SetSpritePath(const std::string& deckAndName) {
    m_spritePath = deckAndName;
    SetSprite(deckAndName.empty() ? nullptr : LoadSprite(deckAndName));
}

void SpriteRenderer::Awake() {
    if (!m_hasSprite && !m_spritePath.empty()) SetSpritePath(m_spritePath);
}

void SpriteRenderer::Render(Renderer& renderer, const DrawParams& base) {
    if (!m_hasSprite) return;
    DrawParams p = base;
    p.color = ToRColor(m_color);
    renderer.DrawSprite(m_sprite, p, m_flipX, m_flipY);
}

}  // namespace engine
