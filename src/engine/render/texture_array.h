#pragma once
// A stack of equally sized RGBA pictures ("slices") kept on the CPU, the form
// in which a layered material takes its pictures. Slices are filled from
// textures of the same size; Upload marks the current contents as the ones to
// draw (version() grows), so draw routines that build pictures from the slices
// know when to rebuild.
//
// Pixel rows are stored top row first, like Texture's buffer.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/render_types.h"

namespace engine {

class Texture;

class TextureArray {
public:
    // `slices` blank (transparent black) pictures of width x height.
    TextureArray(int width, int height, int slices);

    int width() const { return width_; }
    int height() const { return height_; }
    int depth() const { return static_cast<int>(slices_.size()); }
    FilterMode filterMode() const { return filter_; }
    void setFilterMode(FilterMode f) { filter_ = f; }
    WrapMode wrapMode() const { return wrap_; }
    void setWrapMode(WrapMode w) { wrap_ = w; }

    // Copies the texture's pixels into `slice`. Refused (false, nothing
    // written) when the slice is out of range or the sizes differ.
    bool CopyFrom(int slice, const Texture& texture);
    // Clears one slice to transparent black (out-of-range slices are ignored).
    void ClearSlice(int slice);

    // Pixel (x, y) of a slice, origin bottom-left; transparent black outside.
    RGBA8 GetPixel32(int slice, int x, int y) const;
    // The raw rows of a slice, top row first (empty for an out-of-range slice).
    const std::vector<RGBA8>& slicePixels(int slice) const;

    // Publishes the slices' current contents. Versions are unique among all
    // arrays, so a new array at a freed one's address never looks unchanged.
    void Upload() { version_ = NextVersion(); }
    unsigned version() const { return version_; }

private:
    int width_ = 0, height_ = 0;
    FilterMode filter_ = FilterMode::Point;
    WrapMode wrap_ = WrapMode::Clamp;
    std::vector<std::vector<RGBA8>> slices_;
    static unsigned NextVersion();
    unsigned version_ = NextVersion();
};

}  // namespace engine
