/*
 * Records a frame's clears and draws with copies of their geometry, then compares two such records
 * to find the rectangles that differ. Each entry gets a pixel box and a hash as it is added;
 * DirtyRects pairs equal entries by these hashes, collects the boxes of the unpaired ones and
 * merges them into a short list. Reset must come before the adds, because boxes are cut to the
 * size it sets.
 */
#include "engine/render/frame_record.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

inline uint64_t Mix(uint64_t h, uint64_t w) {
    h ^= w + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h * 0xFF51AFD7ED558CCDull;
}

uint64_t HashWords(uint64_t h, const void* data, size_t bytes) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (; bytes >= 8; bytes -= 8, p += 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        h = Mix(h, w);
    }
    // The 0 to 7 bytes left over are padded with zeros; mixing in their count keeps a short tail
    // apart from a longer one that ends in zeros.
    uint64_t tail = 0;
    std::memcpy(&tail, p, bytes);
    return Mix(h, tail ^ (uint64_t(bytes) << 56));
}

bool Empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

// Strict comparisons: rectangles that only share an edge do not meet, and the merge in DirtyRects
// widens one side for that reason.
bool Meets(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool Holds(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

long long Area(const SDL_Rect& r) { return static_cast<long long>(r.w) * r.h; }

}  // namespace

void FrameRecord::Reset(int width, int height) {
    width_ = width;
    height_ = height;
    draws_.clear();
    verts_.clear();
    indices_.clear();
}

void FrameRecord::AddClear(SDL_Color c) {
    RecordedDraw d;
    d.isClear = true;
    d.clearColor = c;
    // A clear covers the whole target, so a changed clear colour makes the whole frame dirty.
    d.box = {0, 0, width_, height_};
    d.hash = Mix(1, uint64_t(c.r) | uint64_t(c.g) << 8 | uint64_t(c.b) << 16 | uint64_t(c.a) << 24);
    draws_.push_back(d);
}

void FrameRecord::AddDraw(RecordedDraw d, const SDL_Vertex* verts, const int* indices) {
    d.isClear = false;
    // Offsets, not pointers, since later draws may make the vectors reallocate. The caller must
    // have set vertexCount and indexCount to match the arrays.
    d.firstVertex = static_cast<uint32_t>(verts_.size());
    d.firstIndex = static_cast<uint32_t>(indices_.size());
    verts_.insert(verts_.end(), verts, verts + d.vertexCount);
    indices_.insert(indices_.end(), indices, indices + d.indexCount);
    // The pixels it may write: its vertices' box with a pixel to spare (pixel centres, SDL's
    // truncated copies), within the target and the clip.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    bool finite = true;
    for (uint32_t i = 0; i < d.vertexCount; ++i) {
        const SDL_FPoint& p = verts[i].position;
        finite = finite && std::isfinite(p.x) && std::isfinite(p.y);
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    // Stays the whole target when a position is not finite or there are no vertices, so the box is
    // never too small.
    SDL_Rect box{0, 0, width_, height_};
    if (finite && d.vertexCount > 0) {
        // Clamped before the cast, because converting a float outside int's range is undefined. An
        // x range of 10.4 to 20.6 gives 9 and 22, which covers pixels 9 to 21.
        auto lo = [](float v, int limit) { return static_cast<int>(std::clamp(std::floor(v) - 1.0f, -1.0f, float(limit))); };
        auto hi = [](float v, int limit) { return static_cast<int>(std::clamp(std::floor(v) + 2.0f, -1.0f, float(limit))); };
        const int bx0 = std::max(0, lo(x0, width_)), by0 = std::max(0, lo(y0, height_));
        const int bx1 = std::min(width_, hi(x1, width_)), by1 = std::min(height_, hi(y1, height_));
        box = {bx0, by0, std::max(0, bx1 - bx0), std::max(0, by1 - by0)};
    }
    if (d.clipped) {
        const int cx0 = std::max(box.x, d.clip.x), cy0 = std::max(box.y, d.clip.y);
        const int cx1 = std::min(box.x + box.w, d.clip.x + d.clip.w), cy1 = std::min(box.y + box.h, d.clip.y + d.clip.h);
        box = {cx0, cy0, std::max(0, cx1 - cx0), std::max(0, cy1 - cy0)};
    }
    d.box = box;
    uint64_t h = Mix(2, d.texSerial);
    h = Mix(h, uint64_t(d.texVersion) | uint64_t(d.linear) << 32 | uint64_t(d.blend) << 33 | uint64_t(d.quad) << 40 |
                   uint64_t(d.clipped) << 41);
    if (d.clipped) h = HashWords(h, &d.clip, sizeof d.clip);
    h = HashWords(h, verts, sizeof(SDL_Vertex) * d.vertexCount);
    h = HashWords(h, indices, sizeof(int) * d.indexCount);
    d.hash = h;
    draws_.push_back(d);
}

// Compares addresses, whereas Same and the hash identify a texture by texSerial and texVersion.
bool FrameRecord::Uses(const Texture* t) const {
    for (const RecordedDraw& d : draws_)
        if (d.tex == t) return true;
    return false;
}

bool FrameRecord::Same(const RecordedDraw& a, const FrameRecord& other, const RecordedDraw& b) const {
    // Unequal hashes settle it cheaply; equal ones may be a collision, so the fields and geometry
    // are still compared.
    if (a.hash != b.hash || a.isClear != b.isClear) return false;
    if (a.isClear)
        return a.clearColor.r == b.clearColor.r && a.clearColor.g == b.clearColor.g && a.clearColor.b == b.clearColor.b &&
               a.clearColor.a == b.clearColor.a;
    if (a.texSerial != b.texSerial || a.texVersion != b.texVersion || a.linear != b.linear || a.blend != b.blend ||
        a.quad != b.quad || a.clipped != b.clipped || a.vertexCount != b.vertexCount || a.indexCount != b.indexCount)
        return false;
    if (a.clipped && (a.clip.x != b.clip.x || a.clip.y != b.clip.y || a.clip.w != b.clip.w || a.clip.h != b.clip.h))
        return false;
    // Draw `a` must belong to this record and `b` to `other`, as each looks up its geometry in its
    // own. Bytes are compared, so 0.0 and -0.0 differ, which costs only a redraw.
    return std::memcmp(vertices(a), other.vertices(b), sizeof(SDL_Vertex) * a.vertexCount) == 0 &&
           std::memcmp(indices(a), other.indices(b), sizeof(int) * a.indexCount) == 0;
}

// True with an empty `out` means no changed pixels were found. False means no usable partial list:
// the sizes differ or are empty, or the changes cover over 60% of the frame; `out` is then empty.
bool FrameRecord::DirtyRects(const FrameRecord& previous, std::vector<SDL_Rect>& out, int maxRects) const {
    out.clear();
    if (previous.width_ != width_ || previous.height_ != height_ || width_ <= 0 || height_ <= 0) return false;
    std::vector<SDL_Rect> boxes;
    auto dirty = [&](const SDL_Rect& r) {
        if (!Empty(r)) boxes.push_back(r);
    };
    // Pair equal draws in order. A draw not found a little further on in the other list
    // is new (or changed); the ones stepped over there are gone.
    constexpr size_t kLookAhead = 48;
    const std::vector<RecordedDraw>& before = previous.draws_;
    size_t j = 0;
    for (const RecordedDraw& d : draws_) {
        if (j < before.size() && Same(d, previous, before[j])) {
            ++j;
            continue;
        }
        // Before A B C D and now A C D: C is found one step on, B's box becomes dirty, and D then
        // pairs normally.
        size_t found = before.size();
        for (size_t k = j + 1; k < std::min(before.size(), j + kLookAhead); ++k)
            if (Same(d, previous, before[k])) {
                found = k;
                break;
            }
        if (found == before.size()) {
            // j stays, so the next draw is tried against the same old entry. A moved draw has its
            // new box added here and its old one when j passes it, so both places are repainted.
            dirty(d.box);
            continue;
        }
        for (; j < found; ++j) dirty(before[j].box);
        ++j;
    }
    for (; j < before.size(); ++j) dirty(before[j].box);
    if (boxes.empty()) return true;
    const long long screen = static_cast<long long>(width_) * height_;
    std::vector<SDL_Rect>& rects = out;
    if (boxes.size() > 32) {
        // Many changes (a moving world): their bounding box, or the whole frame; merging them
        // one by one would cost more than it could save.
        SDL_Rect all = boxes.front();
        for (const SDL_Rect& b : boxes) all = Union(all, b);
        boxes.assign(1, all);
        if (Area(all) * 10 > screen * 6) return false;
    }
    // Merge touching boxes, then the pairs that grow least, down to maxRects.
    for (const SDL_Rect& b : boxes) {
        SDL_Rect r = b;
        // Starts over after each merge, because the larger box may now touch rectangles already
        // passed.
        for (bool merged = true; merged;) {
            merged = false;
            for (size_t i = 0; i < rects.size(); ++i) {
                // One pixel wider on each side, so boxes sharing an edge merge while a gap of one
                // pixel keeps them apart.
                const SDL_Rect grown{rects[i].x - 1, rects[i].y - 1, rects[i].w + 2, rects[i].h + 2};
                if (Meets(grown, r)) {
                    r = Union(r, rects[i]);
                    rects.erase(rects.begin() + static_cast<long>(i));
                    merged = true;
                    break;
                }
            }
        }
        rects.push_back(r);
    }
    // A maxRects below 1 counts as 1, so at least two rectangles are left whenever a pair is
    // sought.
    while (rects.size() > static_cast<size_t>(std::max(1, maxRects))) {
        size_t bi = 0, bj = 1;
        long long best = -1;
        for (size_t a = 0; a < rects.size(); ++a)
            for (size_t b = a + 1; b < rects.size(); ++b) {
                // The extra pixels a merge would cover: two 10 x 10 boxes side by side with a gap
                // of 5 cost 250 - 200 = 50.
                const long long grow = Area(Union(rects[a], rects[b])) - Area(rects[a]) - Area(rects[b]);
                if (best < 0 || grow < best) best = grow, bi = a, bj = b;
            }
        rects[bi] = Union(rects[bi], rects[bj]);
        // bj is greater than bi, so erasing it leaves the merged rectangle in place.
        rects.erase(rects.begin() + static_cast<long>(bj));
    }
    // A rectangle that meets a draw which cannot be cut takes the whole draw in.
    for (SDL_Rect& r : rects)
        for (bool grew = true; grew;) {
            grew = false;
            for (const RecordedDraw& d : draws_)
                if (!d.scissorSafe && !Empty(d.box) && Meets(r, d.box) && !Holds(r, d.box)) {
                    r = Union(r, d.box);
                    grew = true;
                }
        }
    long long area = 0;
    // Rectangles may overlap after growing; shared pixels count twice, which can only tip the
    // choice towards the whole frame.
    for (const SDL_Rect& r : rects) area += Area(r);
    if (area * 10 > screen * 6) {
        out.clear();
        return false;
    }
    return true;
}

}  // namespace engine
