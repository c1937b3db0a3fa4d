#pragma once
// Draws one sprite with its object's world transform, tinted by `color`.
// The sprite is set in code (SetSprite) or named in templates as
// "sprite": "<deck path>/<sprite name>" (for example "Images/itemIcons/coin").
#include <memory>
#include <string>

#include "engine/render/texture.h"
#include "engine/scene_render/renderer_component.h"

namespace engine {

class SpriteRenderer : public RendererComponent {
public:
    std::string m_spritePath;  // "<deck>/<name>", resolved when the component wakes
    Color m_color = Color::white();
    bool m_flipX = false;
    bool m_flipY = false;

    static void DeclareFields(FieldList& f) {
        RendererComponent::DeclareFields(f);
        f.Add("sprite", &SpriteRenderer::m_spritePath);
        f.Add("color", &SpriteRenderer::m_color);
        f.Add("flipX", &SpriteRenderer::m_flipX);
        f.Add("flipY", &SpriteRenderer::m_flipY);
    }

    // The sprite drawn, or null for none.
    const Sprite* sprite() const { return m_hasSprite ? &m_sprite : nullptr; }
    // Copies the sprite (its texture must outlive its use); null clears it.
    void SetSprite(const Sprite* sprite);
    void SetSprite(const Sprite& sprite) { SetSprite(&sprite); }
    // Loads "<deck>/<name>" (null sprite when missing).
    void SetSpritePath(const std::string& deckAndName);

    Color color() const { return m_color; }
    void SetColor(const Color& c) { m_color = c; }
    bool flipX() const { return m_flipX; }
    void SetFlipX(bool v) { m_flipX = v; }
    bool flipY() const { return m_flipY; }
    void SetFlipY(bool v) { m_flipY = v; }

    // The world-space box around the drawn sprite (its quad through the object's world
    // transform); an empty box at the object's position without a sprite.
    Rect bounds() const;

    void Awake() override;
    void Render(Renderer& renderer, const DrawParams& base) override;

private:
    Sprite m_sprite;
    bool m_hasSprite = false;
};

}  // namespace engine
