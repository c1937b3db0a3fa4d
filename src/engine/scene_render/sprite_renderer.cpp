/*
 * Holds a copy of one sprite and draws it with the object's transform, colour and flips. The path
 * setter and Awake both go through SetSprite, which keeps m_hasSprite in step with the copy.
 */
#include "engine/scene_render/sprite_renderer.h"

#include "engine/resources/sprite_deck_loader.h"
#include "engine/core/transform.h"
#include "engine/scene_render/convert.h"

namespace engine {

void SpriteRenderer::SetSprite(const Sprite* sprite) {
    // A sprite without a texture counts as none.
    m_hasSprite = sprite && sprite->texture;
    m_sprite = m_hasSprite ? *sprite : Sprite{};
}

void SpriteRenderer::SetSpritePath(const std::string& deckAndName) {
    m_spritePath = deckAndName;
    SetSprite(deckAndName.empty() ? nullptr : LoadSprite(deckAndName));
}

Rect SpriteRenderer::bounds() const {
    const Transform* t = transform();
    if (!m_hasSprite) {
        const Vector3 p = t->position();
        return Rect{p.x, p.y, 0.0f, 0.0f};
    }
    const RVec2 lo = m_sprite.localMin();
    const RVec2 hi = m_sprite.localMax();
    const Vector3 corners[4] = {{lo.x, lo.y, 0}, {hi.x, lo.y, 0}, {hi.x, hi.y, 0}, {lo.x, hi.y, 0}};
    float xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    // Rotation can put any corner at an extreme, so all four are tested: a unit square centred on
    // the object and turned 45 degrees reaches about 0.707 each way. Corner 0 replaces the
    // starting zeros, which would otherwise stretch the box to the world origin.
    for (int i = 0; i < 4; ++i) {
        const Vector3 w = t->TransformPoint(corners[i]);
        if (i == 0 || w.x < xmin) xmin = w.x;
        if (i == 0 || w.y < ymin) ymin = w.y;
        if (i == 0 || w.x > xmax) xmax = w.x;
        if (i == 0 || w.y > ymax) ymax = w.y;
    }
    return Rect::MinMaxRect(xmin, ymin, xmax, ymax);
}

void SpriteRenderer::Awake() {
    // A sprite set in code before waking wins over the path.
    if (!m_hasSprite && !m_spritePath.empty()) SetSpritePath(m_spritePath);
}

void SpriteRenderer::Render(Renderer& renderer, const DrawParams& base) {
    if (!m_hasSprite) return;
    DrawParams p = base;
    p.color = ToRColor(m_color);
    renderer.DrawSprite(m_sprite, p, m_flipX, m_flipY);
}

}  // namespace engine
