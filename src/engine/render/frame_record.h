#pragma once
// What one frame drew into the CPU frame surface, draw by draw in drawing order, kept so the
// next frame can be compared with it: where the two frames' draws are the same, the pixels are
// the same, so only the rectangles around the draws that changed need drawing again.
//
// A draw is the same as another when everything its pixels depend on is: the texture (its
// identity and upload count, its filter), the blend, the clip rectangle and every vertex and
// index. The comparison walks both lists in order and pairs equal draws, never crossing
// (added, removed and changed draws are dirty); a pixel outside every dirty rectangle is
// covered by the same draws in the same order in both frames.
#include <cstdint>
#include <vector>

#include <SDL.h>

#include "engine/render/render_types.h"

namespace engine {

class Texture;

struct RecordedDraw {
    bool isClear = false;          // a clear of the whole target to clearColor
    SDL_Color clearColor{0, 0, 0, 0};
    Texture* tex = nullptr;        // valid while the frame is being drawn
    uint64_t texSerial = 0;
    unsigned texVersion = 0;
    bool linear = false;
    BlendMode blend = BlendMode::Alpha;
    bool quad = false;             // an axis-aligned quad (see Renderer::Submit)
    bool clipped = false;
    SDL_Rect clip{0, 0, 0, 0};
    // Drawing it through a scissor writes, inside the scissor, exactly what drawing it whole
    // does (our rasteriser); false for draws SDL makes, which are only drawn whole.
    bool scissorSafe = true;
    uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    SDL_Rect box{0, 0, 0, 0};      // the target pixels it may write
    SDL_Rect cover{0, 0, 0, 0};    // pixels it hides whatever lay beneath (see QuadCover)
    uint64_t hash = 0;
};

class FrameRecord {
public:
    void Reset(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    void AddClear(SDL_Color c);
    // `d` gives the draw's state; its vertices and indices (relative to the first vertex) are copied.
    void AddDraw(RecordedDraw d, const SDL_Vertex* verts, const int* indices);
    const std::vector<RecordedDraw>& draws() const { return draws_; }
    const SDL_Vertex* vertices(const RecordedDraw& d) const { return verts_.data() + d.firstVertex; }
    const int* indices(const RecordedDraw& d) const { return indices_.data() + d.firstIndex; }
    bool Uses(const Texture* t) const;

    // The rectangles to draw again to turn `previous`'s picture into this frame's (none: the
    // same picture). At most `maxRects`, each grown over every draw it meets that is not
    // scissor-safe. False when the frames cannot be compared (sizes differ) or when the
    // rectangles would cover most of the target: then the whole frame is drawn.
    bool DirtyRects(const FrameRecord& previous, std::vector<SDL_Rect>& out, int maxRects = 4) const;

private:
    bool Same(const RecordedDraw& a, const FrameRecord& other, const RecordedDraw& b) const;
    int width_ = 0, height_ = 0;
    std::vector<RecordedDraw> draws_;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
};

}  // namespace engine
