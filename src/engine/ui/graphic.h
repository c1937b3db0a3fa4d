#pragma once
// Graphic: a drawn user-interface element (colour, raycast target, optional material);
// Image: a sprite (simple, nine-sliced or filled) or a plain coloured rectangle.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/vector_math.h"
#include "engine/render/material.h"
#include "engine/render/render_types.h"
#include "engine/render/texture.h"

namespace engine {
class Renderer;
}

namespace engine::ui {

class RectTransform;

// Fixed margins of a nine-sliced sprite, in sprite pixels.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
    bool operator==(const SpriteBorder&) const = default;
};

// A sprite as the interface uses it: the picture and its nine-slice border.
struct UISprite {
    Sprite sprite;
    SpriteBorder border;
    bool operator==(const UISprite& o) const {
        return sprite.texture == o.sprite.texture && sprite.rect == o.sprite.rect && sprite.name == o.sprite.name &&
               border == o.border;
    }
};

// How sprites named in layouts are found: "Images/sysImages/panel" is the sprite "panel" of the
// deck "Images/sysImages". The default resolver reads deck descriptions through the resource
// store and keeps decks for the process; the game may plug in its own deck cache.
using SpriteResolver = std::function<std::optional<UISprite>(const std::string& deck, const std::string& name)>;
void SetSpriteResolver(SpriteResolver resolver);
std::optional<UISprite> ResolveSprite(const std::string& path);
// A texture by resource path (PNG), kept for the process; nullptr (logged) when unreadable.
Texture* ResolveTexture(const std::string& path);

// What the drawing pass hands a graphic.
struct GraphicDrawContext {
    Renderer* renderer = nullptr;
    RMat toScreen;     // the graphic's local space -> screen pixels
    Rect rect;         // its rectangle in local space
    float alpha = 1;   // group opacity above it
};

class Graphic : public Component {
public:
    Color m_color = Color::white();
    bool m_raycastTarget = true;

    static void DeclareFields(FieldList& f);

    Color color() const { return m_color; }
    void SetColor(Color c) { m_color = c; }
    bool raycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool v) { m_raycastTarget = v; }
    RectTransform* rectTransform() const;

    // The graphic's own material value bag (none unless set); widgets write values into it.
    Material* material() const { return m_material.get(); }
    void SetMaterial(std::shared_ptr<Material> m) { m_material = std::move(m); }
    const std::shared_ptr<Material>& sharedMaterial() const { return m_material; }

    // Whether a point in local space counts as on the graphic (inside its rectangle by default).
    virtual bool HitTest(Vector2 localPoint, const Rect& rect) const { return rect.Contains(localPoint); }
    virtual void Draw(const GraphicDrawContext& ctx) = 0;
    // Preferred size for layouts (negative: none).
    virtual float preferredWidth() { return -1.0f; }
    virtual float preferredHeight() { return -1.0f; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Material> m_material;
};

class Image : public Graphic {
public:
    enum class Type { Simple = 0, Sliced = 1, Filled = 2 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };
    // Horizontal: Left 0, Right 1. Vertical: Bottom 0, Top 1. Radial360: Bottom 0, Right 1, Top 2, Left 3.
    enum class OriginHorizontal { Left = 0, Right = 1 };
    enum class OriginVertical { Bottom = 0, Top = 1 };
    enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

    std::string m_sprite;   // "deck/name"; resolved when the image wakes
    std::string m_texture;  // a whole texture by resource path, used when no sprite is named
    Type m_type = Type::Simple;
    FillMethod m_fillMethod = FillMethod::Horizontal;
    int m_fillOrigin = 0;
    float m_fillAmount = 1.0f;
    bool m_fillClockwise = true;
    bool m_fillCenter = true;
    bool m_preserveAspect = false;

    static void DeclareFields(FieldList& f);

    const UISprite* sprite() const { return m_hasSprite ? &m_uiSprite : nullptr; }
    void SetSprite(const UISprite& s);
    void SetSprite(const Sprite& s, SpriteBorder border = {});
    void ClearSprite();
    // Shows a whole texture.
    void SetTexture(Texture* texture);
    // Loads the sprite named by a "deck/name" path; false (sprite cleared) when it is not found.
    bool SetSpriteByPath(const std::string& path);

    Type type() const { return m_type; }
    void SetType(Type t) { m_type = t; }
    FillMethod fillMethod() const { return m_fillMethod; }
    void SetFillMethod(FillMethod m) { m_fillMethod = m; }
    int fillOrigin() const { return m_fillOrigin; }
    void SetFillOrigin(int o) { m_fillOrigin = o; }
    float fillAmount() const { return m_fillAmount; }
    void SetFillAmount(float v) { m_fillAmount = v < 0 ? 0 : (v > 1 ? 1 : v); }
    bool fillClockwise() const { return m_fillClockwise; }
    void SetFillClockwise(bool v) { m_fillClockwise = v; }
    bool preserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool v) { m_preserveAspect = v; }

    // Sizes the rectangle to the sprite's pixel size (one pixel per canvas unit).
    void SetNativeSize();

    void Awake() override;
    void Draw(const GraphicDrawContext& ctx) override;
    float preferredWidth() override { return m_hasSprite ? m_uiSprite.sprite.rect.w : -1.0f; }
    float preferredHeight() override { return m_hasSprite ? m_uiSprite.sprite.rect.h : -1.0f; }

private:
    void DrawSimple(const GraphicDrawContext& ctx, const Rect& r, const RColor& c);
    void DrawSliced(const GraphicDrawContext& ctx, const Rect& r, const RColor& c);
    void DrawFilled(const GraphicDrawContext& ctx, const Rect& r, const RColor& c);
    UISprite m_uiSprite;
    bool m_hasSprite = false;
};

}  // namespace engine::ui
