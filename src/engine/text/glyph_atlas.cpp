/*
 * Turns a codepoint at a given face and size into a bitmap on a texture page and remembers the
 * result. Get looks in the cache and, on a miss, runs Render, which takes sized fonts from
 * FontLibrary, picks the face, trims the bitmap, has Place reserve room and copies the texels in.
 * Metrics keeps a cache of its own and also helps Render line up fallback glyphs. Nothing here
 * evicts, so pages and cached glyphs last as long as the atlas.
 */
#include "engine/text/glyph_atlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {
// The face takes the top 8 bits, the size the next 24 and the codepoint the low 32: face 2, size
// 32, 'A' gives 0x0200002000000041.
uint64_t Key(int face, int size, char32_t cp) {
    return (uint64_t(uint32_t(face) & 0xFF) << 56) | (uint64_t(uint32_t(size) & 0xFFFFFF) << 32) | uint64_t(cp);
}
constexpr int kPad = 1;  // empty texels around each glyph so linear sampling does not bleed
}  // namespace

GlyphAtlas::GlyphAtlas(FontLibrary& fonts, int pageSize) : fonts_(fonts), pageSize_(std::max(64, pageSize)) {}

FontMetrics GlyphAtlas::Metrics(int face, int size) {
    uint64_t k = Key(face, size, 0);
    if (auto it = metrics_.find(k); it != metrics_.end()) return it->second;
    TTF_Font* f = fonts_.Font(face, size);
    FontMetrics m{float(TTF_FontAscent(f)), float(TTF_FontDescent(f)), float(TTF_FontHeight(f)),
                  float(TTF_FontLineSkip(f))};
    metrics_[k] = m;
    return m;
}

// Shelves fill left to right and stack downwards, each as tall as its tallest padded glyph. On a
// 64-texel page two 30-wide glyphs take 32 each, so a third opens the next shelf. Older pages are
// not revisited.
bool GlyphAtlas::Place(int w, int h, int& page, int& x, int& y) {
    if (w + 2 * kPad > pageSize_ || h + 2 * kPad > pageSize_) return false;
    if (pages_.empty() || shelfX_ + w + 2 * kPad > pageSize_) {
        shelfY_ += shelfH_;
        shelfX_ = 0;
        shelfH_ = 0;
    }
    if (pages_.empty() || shelfY_ + h + 2 * kPad > pageSize_) {
        auto tex = std::make_unique<Texture>(pageSize_, pageSize_);
        tex->setName("glyph atlas");
        pages_.push_back(std::move(tex));
        shelfX_ = shelfY_ = shelfH_ = 0;
    }
    page = static_cast<int>(pages_.size()) - 1;
    x = shelfX_ + kPad;
    y = shelfY_ + kPad;
    shelfX_ += w + 2 * kPad;
    shelfH_ = std::max(shelfH_, h + 2 * kPad);
    return true;
}

Glyph GlyphAtlas::Render(int face, int size, char32_t cp) {
    Glyph g;
    TTF_Font* font = fonts_.Font(face, size);
    int useFace = face;
    if (!TTF_GlyphIsProvided32(font, cp)) {
        TTF_Font* fb = fonts_.Font(FontLibrary::kFallbackFace, size);
        if (TTF_GlyphIsProvided32(fb, cp)) {
            font = fb;
            useFace = FontLibrary::kFallbackFace;
            g.fromFallback = true;
        } else {
            g.missing = true;  // the face's own "missing" box is drawn
        }
    }
    int minx, maxx, miny, maxy, adv;
    if (TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &adv) == 0) g.advance = float(adv);
    // Blanks return before rasterising, with page -1: layout moves the pen but emits no quad. Line
    // ends lose their advance as well.
    if (cp == 0x00A0 || cp == ' ' || cp == '\t' || cp == '\n' || cp == '\r' || cp == 0x3000) {
        if (cp == 0x00A0 && g.advance <= 0) {
            if (TTF_GlyphMetrics32(font, ' ', &minx, &maxx, &miny, &maxy, &adv) == 0) g.advance = float(adv);
        }
        if (cp == '\n' || cp == '\r') g.advance = 0;
        return g;
    }
    // From here on, a failed step returns g with its advance and page -1, and Get caches that
    // result too.
    SDL_Surface* s = TTF_RenderGlyph32_Blended(font, cp, SDL_Color{255, 255, 255, 255});
    if (!s) return g;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return g;
    // Trim to the inked box.
    int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
    for (int y = 0; y < rgba->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            if (row[x * 4 + 3]) {
                x0 = std::min(x0, x); x1 = std::max(x1, x);
                y0 = std::min(y0, y); y1 = std::max(y1, y);
            }
    }
    if (x1 < 0) {
        SDL_FreeSurface(rgba);
        return g;
    }
    int w = x1 - x0 + 1, h = y1 - y0 + 1;
    int page, px, py;
    if (!Place(w, h, page, px, py)) {
        SDL_FreeSurface(rgba);
        return g;
    }
    Texture* tex = pages_[page].get();
    auto& rows = tex->mutableRowsTopDown();
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = static_cast<const uint8_t*>(rgba->pixels) + (y0 + y) * rgba->pitch + x0 * 4;
        // Copied row by row because the surface's pitch and the page's width differ.
        SDL_memcpy(&rows[static_cast<size_t>(py + y) * pageSize_ + px], src, static_cast<size_t>(w) * 4);
    }
    tex->Upload();
    SDL_FreeSurface(rgba);
    // The rendered surface starts at the font's line top; a fallback face with a
    // different ascent is moved so the baselines meet.
    float shift = 0;
    // With ascents of 35 and 30 the fallback bitmap moves down by 5.
    if (useFace != face) shift = Metrics(face, size).ascent - Metrics(useFace, size).ascent;
    g.page = page;
    g.uv = {float(px) / pageSize_, float(py) / pageSize_, float(w) / pageSize_, float(h) / pageSize_};
    g.offsetX = float(x0);
    g.offsetY = float(y0) + shift;
    g.width = float(w);
    g.height = float(h);
    return g;
}

// References into an unordered_map survive rehashing and nothing is erased, so LayoutText can hold
// pointers to earlier glyphs while later calls add more.
const Glyph& GlyphAtlas::Get(int face, int size, char32_t cp) {
    uint64_t k = Key(face, size, cp);
    auto it = glyphs_.find(k);
    if (it != glyphs_.end()) return it->second;
    return glyphs_.emplace(k, Render(face, size, cp)).first->second;
}

}  // namespace engine
