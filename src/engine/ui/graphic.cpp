/*
 * Resolves sprites and textures by resource path and turns an image's settings into textured
 * triangles. Waking an image looks up its named sprite or, when none is named, its texture, and
 * stores the result as a sprite. Drawing then works out the tint and final rectangle and hands
 * both to the simple, sliced or filled routine. The two path caches own their textures for the
 * life of the process, while sprites carry plain pointers into them. A failed load is cached as
 * null too, so it isn't tried again.
 */
#include "engine/ui/graphic.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/debug_log.h"
#include "engine/render/renderer.h"
#include "engine/resources/resource_store.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

// ---- sprites and textures by resource path ----

namespace {

// The sprites point at the texture owned here, so a deck has to outlive every sprite copied out of
// it.
struct Deck {
    std::unique_ptr<Texture> texture;
    std::map<std::string, UISprite> sprites;
};

// Built on first use, so lookups don't depend on the order in which other statics are set up. A
// null value marks a deck that failed to load.
std::map<std::string, std::unique_ptr<Deck>>& Decks() {
    static std::map<std::string, std::unique_ptr<Deck>> decks;
    return decks;
}

std::map<std::string, std::unique_ptr<Texture>>& Textures() {
    static std::map<std::string, std::unique_ptr<Texture>> textures;
    return textures;
}

const Deck* LoadDeck(const std::string& path) {
    auto& decks = Decks();
    // A stored null also counts as found, so a failed deck returns null here without being read
    // again.
    if (auto it = decks.find(path); it != decks.end()) return it->second.get();
    std::unique_ptr<Deck> deck;
    try {
        auto& store = ResourceStore::Shared();
        auto file = store.ResolveFile(path, {".json"});
        auto text = store.LoadText(path);
        if (!file || !text) throw std::runtime_error("no deck description");
        auto j = nlohmann::json::parse(*text);
        // The texture is named relative to the description's folder: "ui/panel.json" gives "ui/".
        // Without a slash, npos + 1 wraps to 0 and the folder is empty.
        std::string dir = file->substr(0, file->find_last_of('/') + 1);
        deck = std::make_unique<Deck>();
        deck->texture = Texture::Load(dir + j.at("texture").get<std::string>());
        deck->texture->setName(path);
        float ppu = j.value("pixelsPerUnit", 100.0f);
        const float texH = static_cast<float>(deck->texture->height());
        for (const auto& s : j.at("sprites")) {
            UISprite u;
            float x = s.at("x").get<float>(), y = s.at("y").get<float>();
            // In an atlas 256 high, y 10 and h 40 give a bottom edge of 256 - 10 - 40 = 206.
            float w = s.at("w").get<float>(), h = s.at("h").get<float>();
            // The description measures from the atlas's top-left corner; sprites from the bottom-left.
            u.sprite = Sprite::Create(deck->texture.get(), RRect{x, texH - y - h, w, h},
                                      RVec2{s.value("pivotX", 0.5f), s.value("pivotY", 0.5f)}, ppu);
            u.sprite.name = s.at("name").get<std::string>();
            if (s.contains("border")) {
                const auto& b = s["border"];
                u.border = {b.value("left", 0.0f), b.value("bottom", 0.0f), b.value("right", 0.0f), b.value("top", 0.0f)};
            }
            // emplace keeps the first sprite when a name occurs twice.
            deck->sprites.emplace(u.sprite.name, u);
        }
    } catch (const std::exception& e) {
        DebugLogError("sprite deck " + path + " unreadable: " + e.what());
        // One missing required key discards the whole deck, including sprites already read, so
        // callers don't see a half-filled one.
        deck.reset();
    }
    // Taken before the move below, which leaves deck null.
    const Deck* raw = deck.get();
    decks[path] = std::move(deck);  // a failed deck is remembered as absent
    return raw;
}

// Hands out a copy of the sprite; its texture pointer still refers to the cached deck.
std::optional<UISprite> DefaultResolve(const std::string& deckPath, const std::string& name) {
    const Deck* deck = LoadDeck(deckPath);
    if (!deck) return std::nullopt;
    auto it = deck->sprites.find(name);
    if (it == deck->sprites.end()) return std::nullopt;
    return it->second;
}

SpriteResolver& Resolver() {
    static SpriteResolver resolver = DefaultResolve;
    return resolver;
}

}  // namespace

// An empty function brings back the default lookup. Images that already hold a sprite keep it,
// since paths are resolved only on waking or on request.
void SetSpriteResolver(SpriteResolver resolver) { Resolver() = resolver ? std::move(resolver) : DefaultResolve; }

std::optional<UISprite> ResolveSprite(const std::string& path) {
    auto slash = path.find_last_of('/');
    // Both parts must be non-empty: "a/b/c" splits into deck "a/b" and sprite "c", while "c", "/c"
    // and "a/" are refused before the resolver is asked.
    if (slash == std::string::npos || slash == 0 || slash + 1 >= path.size()) return std::nullopt;
    return Resolver()(path.substr(0, slash), path.substr(slash + 1));
}

// The cache keeps ownership, so callers must not delete the returned pointer.
Texture* ResolveTexture(const std::string& path) {
    auto& textures = Textures();
    if (auto it = textures.find(path); it != textures.end()) return it->second.get();
    std::unique_ptr<Texture> tex;
    if (auto file = ResourceStore::Shared().ResolveFile(path, {".png"})) {
        try {
            tex = Texture::Load(*file);
            tex->setName(path);
        } catch (const std::exception& e) {
            DebugLogError(e.what());
        }
    } else {
        DebugLogError("texture " + path + " not found");
    }
    Texture* raw = tex.get();
    // Stored even when null, so a missing or unreadable file is logged once and later calls return
    // null straight away.
    textures[path] = std::move(tex);
    return raw;
}

// ---- Graphic ----

void Graphic::DeclareFields(FieldList& f) {
    f.Add("color", &Graphic::m_color);
    f.Add("raycastTarget", &Graphic::m_raycastTarget);
}

// Looked up on each call, not cached; SetNativeSize and Draw both allow for null.
RectTransform* Graphic::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

// An override of Awake has to call this one, as Image does, so that the object has a rectangle to
// lay out.
void Graphic::Awake() { EnsureRectTransform(gameObject()); }
// Newly shown or hidden graphics change what the recorded layout holds.
void Graphic::OnEnable() { UISystem::MarkDirty(); }
void Graphic::OnDisable() { UISystem::MarkDirty(); }

// ---- Image ----

void Image::DeclareFields(FieldList& f) {
    Graphic::DeclareFields(f);
    f.Add("sprite", &Image::m_sprite);
    f.Add("texture", &Image::m_texture);
    f.Add("imageType", &Image::m_type);  // "type" names the component itself
    f.Add("fillMethod", &Image::m_fillMethod);
    f.Add("fillOrigin", &Image::m_fillOrigin);
    f.Add("fillAmount", &Image::m_fillAmount);
    f.Add("fillClockwise", &Image::m_fillClockwise);
    f.Add("fillCenter", &Image::m_fillCenter);
    f.Add("preserveAspect", &Image::m_preserveAspect);
}

void Image::Awake() {
    Graphic::Awake();
    // A declared field can be filled in without passing through SetFillAmount, so the range is
    // enforced here as well.
    m_fillAmount = std::clamp(m_fillAmount, 0.0f, 1.0f);
    // A sprite set from code before waking wins over the named ones. A sprite path that fails
    // doesn't fall back to m_texture.
    if (!m_hasSprite) {
        if (!m_sprite.empty()) {
            if (!SetSpriteByPath(m_sprite)) DebugLogError("sprite " + m_sprite + " not found");
        } else if (!m_texture.empty()) {
            if (Texture* t = ResolveTexture(m_texture)) SetTexture(t);
        }
    }
}

void Image::SetSprite(const UISprite& s) {
    m_uiSprite = s;
    // When this flag is true a texture exists, which DrawSliced relies on when it reads the
    // texture's size.
    m_hasSprite = s.sprite.texture != nullptr;
}

void Image::SetSprite(const Sprite& s, SpriteBorder border) { SetSprite(UISprite{s, border}); }

void Image::ClearSprite() {
    m_uiSprite = {};
    m_hasSprite = false;
}

void Image::SetTexture(Texture* texture) {
    if (!texture) {
        ClearSprite();
        return;
    }
    UISprite u;
    // The sprite covers the full texture and has no border, so even a sliced image draws it as one
    // plain quad.
    u.sprite = Sprite::Create(texture, RRect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())},
                              RVec2{0.5f, 0.5f});
    u.sprite.name = texture->name();
    SetSprite(u);
}

bool Image::SetSpriteByPath(const std::string& path) {
    auto s = ResolveSprite(path);
    if (!s) {
        ClearSprite();
        return false;
    }
    SetSprite(*s);
    return true;
}

void Image::SetNativeSize() {
    if (!m_hasSprite) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    // The anchors are brought to one point first, so that the size delta is the size itself and
    // not an addition to a stretched span.
    rt->SetAnchors(rt->anchorMin(), rt->anchorMin());
    rt->SetSizeDelta({m_uiSprite.sprite.rect.w, m_uiSprite.sprite.rect.h});
}

namespace {

// Opacities multiply: a colour at 0.5 under a group at 0.5 is drawn at 0.25.
RColor ToRColor(const Color& c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

// Draws the quad (x0, y0)-(x1, y1) with uvs (u0, v0)-(u1, v1).
void Quad(const GraphicDrawContext& ctx, Texture* tex, float x0, float y0, float x1, float y1, float u0, float v0,
          float u1, float v1, const RColor& c) {
    // Empty or inverted quads are dropped. DrawSliced depends on this for sides with no border,
    // which give strips of zero width or height.
    if (x1 <= x0 || y1 <= y0) return;
    // Two triangles share the diagonal from corner 0 to corner 2.
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    RVec2 pos[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    RVec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    DrawParams p;
    p.transform = ctx.toScreen;
    p.color = c;
    ctx.renderer->DrawTriangles(tex, pos, uv, nullptr, 4, idx, 6, p);
}

}  // namespace

void Image::Draw(const GraphicDrawContext& ctx) {
    RColor c = ToRColor(m_color, ctx.alpha);
    if (c.a <= 0.0f) return;
    Rect r = ctx.rect;
    // Sliced images are left out, as their borders already hold their shape under stretching. The
    // height checks keep the two ratios below from dividing by zero.
    if (m_preserveAspect && m_hasSprite && m_type != Type::Sliced && m_uiSprite.sprite.rect.h > 0 && r.height > 0) {
        // Shrink one side so the sprite keeps its shape, keeping the pivot's place.
        float spriteRatio = m_uiSprite.sprite.rect.w / m_uiSprite.sprite.rect.h;
        // A 50 x 50 sprite in a 200 x 100 rectangle has ratio 1 against 2, so the width becomes
        // 100 and, with pivot x 0.5, the left edge moves 50 to the right.
        float rectRatio = r.width / r.height;
        RectTransform* rt = rectTransform();
        Vector2 pivot = rt ? rt->pivot() : Vector2{0.5f, 0.5f};
        if (spriteRatio > rectRatio) {
            float h = r.width / spriteRatio;
            r.y += (r.height - h) * pivot.y;
            r.height = h;
        } else {
            float w = r.height * spriteRatio;
            r.x += (r.width - w) * pivot.x;
            r.width = w;
        }
    }
    switch (m_type) {
        case Type::Sliced:
            DrawSliced(ctx, r, c);
            break;
        case Type::Filled:
            DrawFilled(ctx, r, c);
            break;
        // Takes Simple and any value outside the enum.
        default:
            DrawSimple(ctx, r, c);
            break;
    }
}

void Image::DrawSimple(const GraphicDrawContext& ctx, const Rect& r, const RColor& c) {
    // Without a sprite the quad goes out with a null texture and full uvs, which gives the plain
    // coloured rectangle.
    Texture* tex = m_hasSprite ? m_uiSprite.sprite.texture : nullptr;
    RRect uv = m_hasSprite ? m_uiSprite.sprite.uvRect() : RRect{0, 0, 1, 1};
    Quad(ctx, tex, r.xMin(), r.yMin(), r.xMax(), r.yMax(), uv.x, uv.y, uv.xMax(), uv.yMax(), c);
}

void Image::DrawSliced(const GraphicDrawContext& ctx, const Rect& r, const RColor& c) {
    if (!m_hasSprite || m_uiSprite.border.empty()) {
        DrawSimple(ctx, r, c);
        return;
    }
    const Sprite& s = m_uiSprite.sprite;
    const SpriteBorder& b = m_uiSprite.border;
    // One sprite pixel per canvas unit; borders wider than the rectangle shrink to fit it.
    float l = b.left, rr = b.right, bo = b.bottom, t = b.top;
    // Borders of 30 and 10 in a width of 20 give k = 0.5, so they become 15 and 5 and nothing is
    // left for the middle column.
    if (l + rr > r.width && l + rr > 0) {
        float k = r.width / (l + rr);
        l *= k;
        rr *= k;
    }
    if (bo + t > r.height && bo + t > 0) {
        float k = r.height / (bo + t);
        bo *= k;
        t *= k;
    }
    RRect uv = s.uvRect();
    float tw = static_cast<float>(s.texture->width()), th = static_cast<float>(s.texture->height());
    float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - rr, r.xMax()};
    float ys[4] = {r.yMin(), r.yMin() + bo, r.yMax() - t, r.yMax()};
    // The uv cuts use the unshrunk borders, so a squeezed corner still shows its whole picture,
    // only smaller.
    float us[4] = {uv.x, uv.x + b.left / tw, uv.xMax() - b.right / tw, uv.xMax()};
    float vs[4] = {uv.y, uv.y + b.bottom / th, uv.yMax() - b.top / th, uv.yMax()};
    for (int iy = 0; iy < 3; ++iy)
        for (int ix = 0; ix < 3; ++ix) {
            // Leaving out the middle cell turns the panel into a frame.
            if (ix == 1 && iy == 1 && !m_fillCenter) continue;
            Quad(ctx, s.texture, xs[ix], ys[iy], xs[ix + 1], ys[iy + 1], us[ix], vs[iy], us[ix + 1], vs[iy + 1], c);
        }
}

void Image::DrawFilled(const GraphicDrawContext& ctx, const Rect& r, const RColor& c) {
    // m_fillAmount is a public field and can be written past its setter, hence another clamp.
    float amount = std::clamp(m_fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    Texture* tex = m_hasSprite ? m_uiSprite.sprite.texture : nullptr;
    RRect uv = m_hasSprite ? m_uiSprite.sprite.uvRect() : RRect{0, 0, 1, 1};
    float x0 = r.xMin(), x1 = r.xMax(), y0 = r.yMin(), y1 = r.yMax();
    float u0 = uv.x, u1 = uv.xMax(), v0 = uv.y, v1 = uv.yMax();
    // A nine-slice sprite filled along a line is drawn sliced into the filled part, so a gauge
    // keeps its rounded ends at every amount instead of stretching them along the bar.
    const bool sliced = m_hasSprite && !m_uiSprite.border.empty();
    if (sliced && m_fillMethod == FillMethod::Horizontal) {
        // At amount 0.25 a 200-wide bar becomes a 50-wide sliced rectangle, starting at x1 - 50
        // when filled from the right. Once that is narrower than the two end borders, DrawSliced
        // shrinks them.
        const float w = r.width * amount;
        const bool fromRight = m_fillOrigin == static_cast<int>(OriginHorizontal::Right);
        DrawSliced(ctx, Rect(fromRight ? x1 - w : x0, y0, w, r.height), c);
        return;
    }
    if (sliced && m_fillMethod == FillMethod::Vertical) {
        const float h = r.height * amount;
        const bool fromTop = m_fillOrigin == static_cast<int>(OriginVertical::Top);
        DrawSliced(ctx, Rect(x0, fromTop ? y1 - h : y0, r.width, h), c);
        return;
    }
    // Position and uv are cut by the same fraction, so the picture is uncovered and not squeezed.
    // An origin other than Right counts as Left.
    if (m_fillMethod == FillMethod::Horizontal) {
        float w = r.width * amount, du = (u1 - u0) * amount;
        if (m_fillOrigin == static_cast<int>(OriginHorizontal::Right))
            Quad(ctx, tex, x1 - w, y0, x1, y1, u1 - du, v0, u1, v1, c);
        else
            Quad(ctx, tex, x0, y0, x0 + w, y1, u0, v0, u0 + du, v1, c);
        return;
    }
    if (m_fillMethod == FillMethod::Vertical) {
        float h = r.height * amount, dv = (v1 - v0) * amount;
        if (m_fillOrigin == static_cast<int>(OriginVertical::Top))
            Quad(ctx, tex, x0, y1 - h, x1, y1, u0, v1 - dv, u1, v1, c);
        else
            Quad(ctx, tex, x0, y0, x1, y0 + h, u0, v0, u1, v0 + dv, c);
        return;
    }
    // Any remaining method is treated as radial, and a border is ignored there. A full circle
    // covers the whole rectangle, so one quad does.
    if (amount >= 1.0f) {
        Quad(ctx, tex, x0, y0, x1, y1, u0, v0, u1, v1, c);
        return;
    }
    // Radial: a fan from the centre over the sector that starts at the origin's side and sweeps
    // amount x 360 degrees, cut by the rectangle's edges.
    const float startAngles[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    // Keeps an out-of-range origin from reading past the table.
    int origin = std::clamp(m_fillOrigin, 0, 3);
    float start = startAngles[origin];
    float dir = m_fillClockwise ? -1.0f : 1.0f;
    float sweep = amount * 360.0f;
    RVec2 centre{(x0 + x1) * 0.5f, (y0 + y1) * 0.5f};
    float hw = r.width * 0.5f, hh = r.height * 0.5f;
    // Offsets in degrees from the start angle. Corners inside the sector are added because the
    // outline bends there; without them the fan would cut straight across.
    std::vector<float> steps{0.0f, sweep};
    const RVec2 corners[4] = {{hw, hh}, {-hw, hh}, {-hw, -hh}, {hw, -hh}};
    for (const RVec2& k : corners) {
        float a = std::atan2(k.y, k.x) * 180.0f / 3.14159265358979f;
        // Adding 720 keeps the fmod argument positive. Clockwise from the top of a square, the
        // upper right corner at 45 gives (45 - 90) * -1 + 720 = 765, hence 45; at amount 0.25 that
        // lies inside the sweep of 90.
        float s = std::fmod((a - start) * dir + 720.0f, 360.0f);
        // The strict limits keep a corner that coincides with either end from being added twice.
        if (s > 0.0f && s < sweep) steps.push_back(s);
    }
    // The fan joins neighbouring points, so they must be in sweep order, not in the order of the
    // corner table.
    std::sort(steps.begin(), steps.end());
    std::vector<RVec2> pos{centre};
    for (float s : steps) {
        float a = (start + dir * s) * 3.14159265358979f / 180.0f;
        float dx = std::cos(a), dy = std::sin(a);
        // Distance along the ray to the nearest edge. A ray almost parallel to an axis skips the
        // edges it wouldn't meet; a unit vector has at least one larger component, so the starting
        // value is always replaced.
        float t = 1e30f;
        if (std::fabs(dx) > 1e-6f) t = std::min(t, hw / std::fabs(dx));
        if (std::fabs(dy) > 1e-6f) t = std::min(t, hh / std::fabs(dy));
        pos.push_back({centre.x + dx * t, centre.y + dy * t});
    }
    // Each point gets the uv it would have in the full quad, so the picture stays still as the
    // sector grows. The lower bound avoids dividing by a zero side.
    std::vector<RVec2> uvs;
    uvs.reserve(pos.size());
    for (const RVec2& p : pos)
        uvs.push_back({u0 + (p.x - x0) / std::max(r.width, 1e-6f) * (u1 - u0),
                       v0 + (p.y - y0) / std::max(r.height, 1e-6f) * (v1 - v0)});
    std::vector<int> idx;
    // Each triangle joins the centre to two neighbouring points, so n points make n - 2 triangles.
    // A clockwise quarter of a square has centre, top, corner and right: two triangles.
    for (int i = 1; i + 1 < static_cast<int>(pos.size()); ++i) {
        idx.push_back(0);
        idx.push_back(i);
        idx.push_back(i + 1);
    }
    DrawParams p;
    p.transform = ctx.toScreen;
    p.color = c;
    ctx.renderer->DrawTriangles(tex, pos.data(), uvs.data(), nullptr, static_cast<int>(pos.size()), idx.data(),
                                static_cast<int>(idx.size()), p);
}

}  // namespace engine::ui
