/*
 * Keeps a picture in CPU memory and mirrors it into an SDL texture on demand. Pixels are stored
 * top row first, while the pixel accessors count y from the bottom. Native creates the SDL copy
 * for one renderer at a time and uploads again when version_ differs from nativeVersion_; render
 * targets are never uploaded from pixels_. ReleaseNative ends the tie to the renderer, and runs on
 * destruction or when another renderer asks for the texture.
 */
#include "engine/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "engine/render/renderer.h"

namespace engine {

namespace {
// Source of a distinct serial for each texture constructed, atomic so that concurrent construction
// cannot hand out the same number twice.
std::atomic<uint64_t> g_nextSerial{1};
}  // namespace

Texture::Texture(int width, int height)
    : width_(width > 0 ? width : 1), height_(height > 0 ? height : 1),
      pixels_(static_cast<size_t>(width_) * height_), serial_(g_nextSerial++) {}

// Requires owner_ to be set, as it is dereferenced without a test.
void Texture::TellOwner() { owner_->TextureChanged(this); }

Texture::~Texture() { ReleaseNative(); }

std::unique_ptr<Texture> Texture::Load(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) throw std::runtime_error("cannot load image '" + path + "': " + IMG_GetError());
    SDL_Surface* rgba = loaded;
    // When the format already matches, rgba and loaded are the same surface, freed once at the
    // end. Otherwise the original is freed right after the conversion, whether or not that
    // succeeded.
    if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (!rgba) throw std::runtime_error("cannot convert image '" + path + "': " + SDL_GetError());
    }
    // The rows go straight into the buffer (no blank picture written first: atlases are large).
    auto tex = std::unique_ptr<Texture>(new Texture(1, 1));
    tex->width_ = rgba->w > 0 ? rgba->w : 1;
    tex->height_ = rgba->h > 0 ? rgba->h : 1;
    tex->pixels_.clear();
    tex->pixels_.reserve(static_cast<size_t>(tex->width_) * tex->height_);
    if (SDL_MUSTLOCK(rgba)) SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are found through pitch, since a surface may have padding bytes after each row.
        const auto* row = reinterpret_cast<const RGBA8*>(static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch);
        tex->pixels_.insert(tex->pixels_.end(), row, row + rgba->w);
    }
    if (SDL_MUSTLOCK(rgba)) SDL_UnlockSurface(rgba);
    // Adds pixels only if the surface had a zero dimension, so the buffer always matches the
    // clamped size.
    tex->pixels_.resize(static_cast<size_t>(tex->width_) * tex->height_);
    SDL_FreeSurface(rgba);
    tex->name_ = path;
    return tex;
}

std::unique_ptr<Texture> Texture::CreateRenderTarget(int width, int height) {
    auto tex = std::make_unique<Texture>(width, height);
    tex->renderTarget_ = true;
    return tex;
}

void Texture::setFilterMode(FilterMode f) {
    filter_ = f;
    if (native_) SDL_SetTextureScaleMode(native_, f == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
}

// Writes outside the picture are ignored. y counts from the bottom: in a texture 4 high, y = 0 is
// stored in row 3. BeforeWrite has to come before the pixel changes.
void Texture::SetPixel32(int x, int y, RGBA8 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    BeforeWrite();
    pixels_[static_cast<size_t>(height_ - 1 - y) * width_ + x] = c;
}

RGBA8 Texture::GetPixel32(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    return pixels_[static_cast<size_t>(height_ - 1 - y) * width_ + x];
}

void Texture::SetPixel(int x, int y, const RColor& c) { SetPixel32(x, y, RGBA8::From(c)); }
RColor Texture::GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }

void Texture::Fill(const RColor& c) {
    RGBA8 v = RGBA8::From(c);
    BeforeWrite();
    for (auto& p : pixels_) p = v;
}

// Expects the bottom row first, as SetPixel32 does the flip: in a 2 x 2 texture, pixels[2] ends up
// at the top left. A wrong count throws before anything is written.
void Texture::SetPixels(const std::vector<RGBA8>& pixels) {
    if (pixels.size() != pixels_.size()) throw std::runtime_error("SetPixels: wrong pixel count");
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) SetPixel32(x, y, pixels[static_cast<size_t>(y) * width_ + x]);
}

// The returned texture stays owned by this object and is destroyed by ReleaseNative, so callers
// should ask again rather than keep it.
SDL_Texture* Texture::Native(Renderer& renderer) {
    if (owner_ && owner_ != &renderer) ReleaseNative();
    if (!native_) {
        // For the software renderer a plain texture gets one extra column and row
        // repeating the last ones: its triangle rasteriser maps 0..1 onto
        // texels 0..size-1, so with the padding each texel gets its full share.
        padded_ = renderer.isSoftware() && !renderTarget_;
        int pad = padded_ ? 1 : 0;
        native_ = SDL_CreateTexture(renderer.sdl(), SDL_PIXELFORMAT_RGBA32,
                                    renderTarget_ ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC,
                                    width_ + pad, height_ + pad);
        if (!native_) throw std::runtime_error(std::string("cannot create texture: ") + SDL_GetError());
        SDL_SetTextureBlendMode(native_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(native_, filter_ == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        owner_ = &renderer;
        renderer.Track(this);
        // A render target counts as up to date from the start; a plain texture starts at 0, so any
        // other version_ triggers the upload below.
        nativeVersion_ = renderTarget_ ? version_ : 0;
    }
    if (!renderTarget_ && nativeVersion_ != version_) {
        if (padded_) {
            // The picture, then the repeated last column (with the corner) and last row.
            SDL_Rect body{0, 0, width_, height_};
            SDL_UpdateTexture(native_, &body, pixels_.data(), width_ * 4);
            // One entry more than the height, to fill the corner. A 3 x 2 picture has a 4 x 3
            // copy: the column takes pixels 2, 5 and 5, and the bottom row starts at pixel 3.
            std::vector<RGBA8> column(static_cast<size_t>(height_) + 1);
            for (int y = 0; y <= height_; ++y)
                column[y] = pixels_[static_cast<size_t>(y < height_ ? y : height_ - 1) * width_ + width_ - 1];
            SDL_Rect right{width_, 0, 1, height_ + 1};
            SDL_UpdateTexture(native_, &right, column.data(), 4);
            SDL_Rect bottom{0, height_, width_, 1};
            SDL_UpdateTexture(native_, &bottom, &pixels_[static_cast<size_t>(height_ - 1) * width_], width_ * 4);
        } else {
            SDL_UpdateTexture(native_, nullptr, pixels_.data(), width_ * 4);
        }
        nativeVersion_ = version_;
    }
    return native_;
}

// Registers the texture without creating the SDL copy. Native later calls Track again for the same
// renderer, so Track must accept a texture it already holds.
void Texture::AttachTo(Renderer& renderer) {
    if (owner_ == &renderer) return;
    if (owner_) ReleaseNative();
    owner_ = &renderer;
    renderer.Track(this);
}

// Untrack must run while native_ still exists. pixels_ is kept, so a plain texture can be uploaded
// again by Native; clearing owner_ makes a second call do nothing.
void Texture::ReleaseNative() {
    // The renderer first: draws of this texture still waiting in its frame are drawn now,
    // with this picture and its copy.
    if (owner_) owner_->Untrack(this);
    if (native_) SDL_DestroyTexture(native_);
    native_ = nullptr;
    owner_ = nullptr;
    nativeVersion_ = 0;
}

// A scale of zero or less falls back to 100 pixels per unit. The sprite stores only the pointer,
// so the texture must outlive it.
Sprite Sprite::Create(Texture* tex, RRect rect, RVec2 pivot, float pixelsPerUnit) {
    Sprite s;
    s.texture = tex;
    s.rect = rect;
    s.pivot = pivot;
    s.pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    return s;
}

// Divides by the texture size: a rectangle at (32, 0) of 16 x 16 in a 64 x 64 texture gives (0.5,
// 0, 0.25, 0.25). Sizes are clamped to at least 1, so the division is defined.
RRect Sprite::uvRect() const {
    if (!texture) return {0, 0, 1, 1};
    float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
    return {rect.x / tw, rect.y / th, rect.w / tw, rect.h / th};
}

}  // namespace engine
