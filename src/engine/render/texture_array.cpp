/*
 * Keeps a stack of equally sized pixel buffers and stamps each upload with a fresh version number.
 * The constructor fixes the sizes; the copy, clear and read methods check their slice index
 * against them and refuse or return blanks instead of throwing.
 */
#include "engine/render/texture_array.h"

#include <algorithm>
#include <atomic>

#include "engine/render/texture.h"

namespace engine {

unsigned TextureArray::NextVersion() {
    // One atomic counter serves all arrays, so uploads on different threads still draw different
    // numbers; the first handed out is 1.
    static std::atomic<unsigned> counter{0};
    return ++counter;
}

TextureArray::TextureArray(int width, int height, int slices)
    : width_(std::max(0, width)), height_(std::max(0, height)) {
    slices_.assign(static_cast<size_t>(std::max(0, slices)),
                   std::vector<RGBA8>(static_cast<size_t>(width_) * static_cast<size_t>(height_)));
}

bool TextureArray::CopyFrom(int slice, const Texture& texture) {
    if (slice < 0 || slice >= depth()) return false;
    if (texture.width() != width_ || texture.height() != height_) return false;
    const auto& src = texture.rowsTopDown();
    std::copy(src.begin(), src.end(), slices_[static_cast<size_t>(slice)].begin());
    return true;
}

void TextureArray::ClearSlice(int slice) {
    if (slice < 0 || slice >= depth()) return;
    std::fill(slices_[static_cast<size_t>(slice)].begin(), slices_[static_cast<size_t>(slice)].end(), RGBA8{});
}

RGBA8 TextureArray::GetPixel32(int slice, int x, int y) const {
    if (slice < 0 || slice >= depth() || x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    // Rows are stored top first, so y is flipped: in a slice 4 pixels high, y = 0 reads row 3 and
    // y = 3 reads row 0.
    return slices_[static_cast<size_t>(slice)][static_cast<size_t>(height_ - 1 - y) * width_ + x];
}

const std::vector<RGBA8>& TextureArray::slicePixels(int slice) const {
    static const std::vector<RGBA8> kNone;
    if (slice < 0 || slice >= depth()) return kNone;
    return slices_[static_cast<size_t>(slice)];
}

}  // namespace engine
