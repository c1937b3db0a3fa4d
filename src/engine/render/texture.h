#pragma once
// A texture: a pixel buffer kept on the CPU plus the renderer's copy of it.
//
// Pixel coordinates have their origin at the bottom-left corner (x to the
// right, y up), and texture coordinates (u, v) run 0..1 the same way.
// SetPixel changes only the CPU buffer; Upload makes the changes visible to
// drawing. Render targets are textures the renderer draws into; their CPU
// buffer is filled on demand by Renderer::ReadTexture.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/render_types.h"

struct SDL_Texture;
struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class Renderer;

class Texture {
public:
    // A blank writable texture, every pixel transparent black.
    Texture(int width, int height);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Loads a PNG (or any format SDL_image reads). Throws std::runtime_error naming the path.
    static std::unique_ptr<Texture> Load(const std::string& path);
    // A texture the renderer can draw into (see Renderer::SetTarget).
    static std::unique_ptr<Texture> CreateRenderTarget(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool isRenderTarget() const { return renderTarget_; }
    const std::string& name() const { return name_; }
    void setName(const std::string& n) { name_ = n; }

    FilterMode filterMode() const { return filter_; }
    void setFilterMode(FilterMode f);
    WrapMode wrapMode() const { return wrap_; }
    void setWrapMode(WrapMode w) { wrap_ = w; }

    // Pixel access, origin bottom-left. Out-of-range reads give transparent black,
    // out-of-range writes are ignored.
    void SetPixel(int x, int y, const RColor& c);
    RColor GetPixel(int x, int y) const;
    void SetPixel32(int x, int y, RGBA8 c);
    RGBA8 GetPixel32(int x, int y) const;
    void Fill(const RColor& c);
    // Replaces every pixel, rows bottom to top (width*height entries).
    void SetPixels(const std::vector<RGBA8>& pixels);
    // Makes the CPU buffer the picture that draws.
    void Upload() {
        ++version_;
        writtenSinceUpload_ = false;
        snapshotValid_ = false;
        if (owner_) TellOwner();
    }

    // Counts Uploads: a drawn picture derived from this texture is stale once it changes.
    unsigned version() const { return version_; }
    // Unique to this texture in the process (addresses are reused, serials are not).
    uint64_t serial() const { return serial_; }
    // Raw rows, top row first, RGBA bytes (for the backend and for saving).
    const std::vector<RGBA8>& rowsTopDown() const { return pixels_; }
    std::vector<RGBA8>& mutableRowsTopDown() {
        BeforeWrite();
        return pixels_;
    }
    // The pixels as of the last Upload, rows top first (for drawing on the CPU).
    const std::vector<RGBA8>& drawnPixels() {
        cpuDrawn_ = true;
        return snapshotValid_ ? snapshot_ : pixels_;
    }

    // The renderer's copy, created or refreshed when needed. Backend use only.
    // Texel (x, y) of the copy is row y from the top; the copy may be one texel
    // larger than the texture (see nativeWidth).
    SDL_Texture* Native(Renderer& renderer);
    void ReleaseNative();
    // Registers the renderer that draws this texture on the CPU (without SDL's copy), so the
    // renderer hears of the texture's end (see Renderer::Untrack).
    void AttachTo(Renderer& renderer);
    int nativeWidth() const { return width_ + (padded_ ? 1 : 0); }
    int nativeHeight() const { return height_ + (padded_ ? 1 : 0); }

private:
    void TellOwner();
    // Keeps the uploaded picture for CPU drawing when the buffer changes before the next Upload.
    void BeforeWrite() {
        if (cpuDrawn_ && !writtenSinceUpload_) {
            snapshot_ = pixels_;
            snapshotValid_ = true;
        }
        writtenSinceUpload_ = true;
    }
    int width_ = 0, height_ = 0;
    bool renderTarget_ = false;
    std::string name_;
    FilterMode filter_ = FilterMode::Linear;
    WrapMode wrap_ = WrapMode::Clamp;
    std::vector<RGBA8> pixels_;  // top row first
    std::vector<RGBA8> snapshot_;
    bool snapshotValid_ = false, writtenSinceUpload_ = false, cpuDrawn_ = false;
    unsigned version_ = 1;
    uint64_t serial_;
    unsigned nativeVersion_ = 0;
    SDL_Texture* native_ = nullptr;
    bool padded_ = false;
    Renderer* owner_ = nullptr;
};

// A picture cut from a texture: a pixel rectangle (origin bottom-left), a pivot
// in 0..1 of that rectangle, and how many pixels make one world unit.
struct Sprite {
    Texture* texture = nullptr;
    RRect rect;                 // in texture pixels
    RVec2 pivot{0.5f, 0.5f};    // normalised within rect
    float pixelsPerUnit = 100.0f;
    std::string name;

    static Sprite Create(Texture* tex, RRect rect, RVec2 pivot, float pixelsPerUnit = 100.0f);
    // Size in world units.
    RVec2 size() const { return {rect.w / pixelsPerUnit, rect.h / pixelsPerUnit}; }
    // Corners of the quad in local world units relative to the pivot:
    // bottom-left and top-right.
    RVec2 localMin() const { return {-pivot.x * rect.w / pixelsPerUnit, -pivot.y * rect.h / pixelsPerUnit}; }
    RVec2 localMax() const { return localMin() + size(); }
    // Texture coordinates of the rectangle's corners (u0, v0) - (u1, v1).
    RRect uvRect() const;
};

}  // namespace engine
