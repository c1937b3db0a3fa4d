#pragma once
// Rendered glyphs packed into atlas textures, cached by (face, pixel size,
// codepoint). A codepoint the face lacks comes from the fallback face when
// that has it.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/texture.h"
#include "engine/text/font_library.h"

namespace engine {

struct Glyph {
    int page = -1;          // atlas page, -1 when nothing to draw (spaces)
    RRect uv;               // on the page, top-down texture coordinates
    float offsetX = 0;      // bitmap left edge relative to the pen
    float offsetY = 0;      // bitmap top edge below the line top
    float width = 0, height = 0;
    float advance = 0;
    bool fromFallback = false;
    bool missing = false;   // neither face has it
};

struct FontMetrics {
    float ascent = 0, descent = 0, height = 0, lineSkip = 0;
};

class GlyphAtlas {
public:
    explicit GlyphAtlas(FontLibrary& fonts, int pageSize = 1024);

    const Glyph& Get(int face, int pixelSize, char32_t codepoint);
    FontMetrics Metrics(int face, int pixelSize);
    Texture* page(int index) const { return pages_.at(index).get(); }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    size_t cachedGlyphs() const { return glyphs_.size(); }
    FontLibrary& fonts() { return fonts_; }

private:
    Glyph Render(int face, int pixelSize, char32_t cp);
    bool Place(int w, int h, int& page, int& x, int& y);

    FontLibrary& fonts_;
    int pageSize_;
    std::vector<std::unique_ptr<Texture>> pages_;
    // Shelf packing on the newest page.
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    std::unordered_map<uint64_t, FontMetrics> metrics_;
};

}  // namespace engine
