/*
 * Queues draws as transformed, tinted triangles and puts them on the screen, a surface or a render
 * target. The draw calls meet in DrawTriangles, which applies camera, transform and tint, and then
 * in Submit, which joins neighbouring draws of equal state. Flush sorts the queue by layer and
 * order and either draws it or adds it to the frame's record. With a record, EndFrame compares the
 * frame with the last one shown and redraws just what differs; shown_ tells whether the surface
 * still holds that last frame. Changing target, surface or backend flushes first, as queued work
 * belongs to the old one.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/render/soft_raster.h"

namespace engine {

namespace {

// How far from a whole pixel a position may be and still count as on it (transform rounding).
constexpr float kGridSlack = 1e-3f;

// Whatever is not Additive or None falls to ordinary alpha blending, so the switch yields a mode
// for any value.
SDL_BlendMode ToSdl(BlendMode b) {
    switch (b) {
        case BlendMode::Additive: return SDL_BLENDMODE_ADD;
        case BlendMode::None: return SDL_BLENDMODE_NONE;
        default: return SDL_BLENDMODE_BLEND;
    }
}

// A corner of a triangle while it is being cut. The colour stays in floats so that corners made by
// a cut are interpolated first and rounded to bytes once, in Finish.
struct ClipVert {
    RVec2 pos, uv;
    RColor col;
};

// Position, uv and colour move by the same t, so a cut piece shows the same texels and shades as
// that part of the uncut triangle.
ClipVert LerpV(const ClipVert& a, const ClipVert& b, float t) {
    return {a.pos + (b.pos - a.pos) * t, a.uv + (b.uv - a.uv) * t, RColor::Lerp(a.col, b.col, t)};
}

// Clips a convex polygon to the half plane where uv[axis] * sign >= bound * sign.
void ClipPoly(std::vector<ClipVert>& poly, int axis, float bound, bool keepGreater) {
    // Walks the edges a to b in order, keeping a when it is inside and adding the crossing point
    // when the edge passes the bound. Points exactly on the bound count as inside for both
    // directions, so neighbouring cells share the cut edge without a gap. An empty polygon stays
    // empty.
    std::vector<ClipVert> out;
    size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        const ClipVert& a = poly[i];
        const ClipVert& b = poly[(i + 1) % n];
        float va = axis == 0 ? a.uv.x : a.uv.y;
        float vb = axis == 0 ? b.uv.x : b.uv.y;
        bool ina = keepGreater ? va >= bound : va <= bound;
        bool inb = keepGreater ? vb >= bound : vb <= bound;
        if (ina) out.push_back(a);
        // The ends can differ in side only if va and vb differ, so the division is never by zero.
        // With bound 1, va 0.5 and vb 2.5, t is 0.5 / 2 = 0.25.
        if (ina != inb) out.push_back(LerpV(a, b, (bound - va) / (vb - va)));
    }
    poly.swap(out);
}

}  // namespace

// Starts with a camera measured in pixels of the output. Whether the backend is SDL's software
// renderer decides later, in Submit, if axis-aligned quads are kept apart and if render-target
// coordinates are stretched.
Renderer::Renderer(SDL_Renderer* sdl, int width, int height, SDL_Texture* output)
    : sdl_(sdl), width_(width), height_(height), output_(output) {
    camera_ = Camera::PixelCamera(static_cast<float>(width), static_cast<float>(height));
    view_ = camera_.WorldToPixelMatrix();
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(sdl_, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

Renderer::~Renderer() {
    // Must come before the textures go: with recording_ off, a texture that reports back through
    // Untrack cannot start drawing the waiting record in the middle of the teardown.
    recording_ = false;  // a frame never ended is not drawn
    frameTex_[0].reset();
    frameTex_[1].reset();
    // Textures outliving the renderer drop their backend copies now.
    auto copy = textures_;
    // The loop walks a copy, so a change to textures_ during a release cannot invalidate the
    // iteration.
    for (Texture* t : copy) t->ReleaseNative();
}

// Waiting work is finished on the old output before size and output change. With shown_ off, the
// next frame is drawn whole, since the record of the last one was made for the old output.
void Renderer::SetOutputSize(int width, int height, SDL_Texture* output) {
    Flush();
    StopRecording();
    shown_ = false;
    width_ = width;
    height_ = height;
    output_ = output;
    // The full-screen pass buffers follow the new size when next needed.
    if (!target_) BindTarget(nullptr);
}

// The order matters: queue and record are drawn with the old sdl_ and direct_, then each texture
// drops its native copy, which belongs to the old SDL renderer, and only then do the pointers
// change. Native copies are made again on first use.
void Renderer::SetBackend(SDL_Renderer* sdl, int width, int height, SDL_Surface* direct) {
    Flush();
    StopRecording();
    shown_ = false;
    frameTex_[0].reset();
    frameTex_[1].reset();
    auto copy = textures_;
    for (Texture* t : copy) t->ReleaseNative();
    // A target bound on the old backend does not carry over; drawing goes to the main output until
    // SetTarget is called again.
    target_ = nullptr;
    // Kept samples were made for the old surface's size and clipping, so none of them may be
    // reused.
    resampled_.clear();
    sdl_ = sdl;
    width_ = width;
    height_ = height;
    output_ = nullptr;
    direct_ = direct;
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    // A failed query counts as not software here, whatever the earlier backend was.
    software_ = SDL_GetRendererInfo(sdl_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    BindTarget(nullptr);
}

// Sized after the bound render target, or after the main output when none is bound, so its result
// is right only until the target changes.
Camera Renderer::ScreenCamera() const {
    float w = static_cast<float>(target_ ? target_->width() : width_);
    float h = static_cast<float>(target_ ? target_->height() : height_);
    return Camera::PixelCamera(w, h);
}

// A null target means the main output: output_ if there is one, otherwise SDL's default target. It
// does not flush, so callers must empty the queue first or waiting commands would land on the new
// target.
void Renderer::BindTarget(Texture* t) {
    target_ = t;
    if (t) {
        SDL_SetRenderTarget(sdl_, t->Native(*this));
    } else {
        SDL_SetRenderTarget(sdl_, output_);
    }
}

void Renderer::SetTarget(Texture* t) {
    Flush();
    // In a frame with post passes the scene goes to the first frame buffer, so a return to the
    // main output is turned there; drawn straight to the output, it would be painted over by the
    // passes.
    if (!t && framePasses_ && inFrame_) t = frameTex_[0].get();
    // Thrown before anything is bound, so the earlier target stays in place; its queue has already
    // been flushed.
    if (t && !t->isRenderTarget()) throw std::invalid_argument("SetTarget needs a render-target texture");
    BindTarget(t);
}

// While the main output is being recorded, a clear becomes an entry of the record, in order with
// the draws. The queue is left alone here; BeginFrame and EndFrame empty it before they clear.
void Renderer::Clear(RColor c) {
    RGBA8 b = RGBA8::From(c);
    if (recording_ && !target_) {
        records_[current_].AddClear({b.r, b.g, b.b, b.a});
        return;
    }
    // The surface no longer matches the last recorded frame, so it cannot serve as the base of a
    // partial redraw.
    if (!target_) shown_ = false;
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_SetRenderDrawColor(sdl_, b.r, b.g, b.b, b.a);
    SDL_RenderClear(sdl_);
}

void Renderer::Untrack(Texture* t) {
    // A texture going away while its draws wait: they are drawn now, while it is still whole.
    if (recording_ && records_[current_].Uses(t)) StopRecording();
    // Cached quads hold the bare texture pointer and go as well: a later texture at the same
    // address could otherwise match an old entry and show old pixels.
    textures_.erase(t);
    resampled_.erase(std::remove_if(resampled_.begin(), resampled_.end(),
                                    [t](const ResampleEntry& e) { return e.tex == t; }),
                     resampled_.end());
}

// Resets the queue, the clip and opacity stacks and the counters, then picks where the frame goes:
// a record, the first frame buffer, or the output directly. Pushes left open in the last frame do
// not reach into this one.
void Renderer::BeginFrame(RColor clear) {
    // Counted up before the cache is trimmed: in frame 8 an entry last drawn in frame 7 stays, and
    // one last drawn in frame 6 goes.
    ++frameNumber_;
    resampledDraws_ = 0;
    // Quads not drawn in the last frame have moved, changed or gone.
    resampled_.erase(std::remove_if(resampled_.begin(), resampled_.end(),
                                    [this](const ResampleEntry& e) { return e.lastFrame < frameNumber_ - 1; }),
                     resampled_.end());
    cmds_.clear();
    verts_.clear();
    indices_.clear();
    clips_.clear();
    clipStack_.clear();
    opacity_.clear();
    backendCalls_ = 0;
    // Fixed for the whole frame. A pass added during a frame that began without passes first runs
    // in the next one.
    framePasses_ = !passes_.empty();
    inFrame_ = true;
    // If the last frame was never ended, its record is drawn here before being reset. The record
    // has its own vertices, indices and clip rectangles, so emptying the queue above does not hurt
    // it.
    StopRecording();
    // Recording needs a surface whose pixels can be written directly and stay there between
    // frames, and a scene that goes to it without an output texture or passes in between.
    recording_ = partialRedraw_ && direct_ && !output_ && !framePasses_;
    if (recording_)
        records_[current_].Reset(direct_->w, direct_->h);
    else
        shown_ = false;
    lastPartial_ = false;
    lastRedrawn_ = 0;
    if (framePasses_) {
        // Two buffers are enough for any number of passes, as EndFrame swaps them. They are made
        // again when missing or when the output size has changed.
        for (auto& f : frameTex_)
            if (!f || f->width() != width_ || f->height() != height_) f = Texture::CreateRenderTarget(width_, height_);
        BindTarget(frameTex_[0].get());
    } else {
        BindTarget(nullptr);
    }
    // Comes after the target is bound and the record reset, so that it reaches this frame's buffer
    // or opens its record.
    Clear(clear);
}

void Renderer::EndFrame() {
    Flush();
    // The flush above has moved the last commands into the record, so the frame is complete when
    // it is compared with the one before. BeginFrame does not record with passes, so this and the
    // pass loop exclude each other.
    if (recording_) Realise();
    if (framePasses_) {
        int cur = 0;
        for (size_t i = 0; i < passes_.size(); ++i) {
            bool last = i + 1 == passes_.size();
            // Each pass reads the buffer the one before it wrote, and the last writes to the main
            // output. Three passes go from buffer 0 to 1, from 1 to 0, and from 0 to the output.
            Texture* src = frameTex_[cur].get();
            BindTarget(last ? nullptr : frameTex_[1 - cur].get());
            Clear(RColor::Black());
            PostPass& pass = passes_[i].second;
            if (pass.draw)
                pass.draw(*this, *src, pass.material);
            else
                Blit(*src);
            // The next turn binds another target without flushing, so this pass's draws must be
            // out by then.
            Flush();
            cur = 1 - cur;
        }
    }
    inFrame_ = false;
    framePasses_ = false;
    BindTarget(nullptr);
}

// Stores the running product, so 0.5 pushed inside 0.5 gives 0.25 and a pop brings back the outer
// value. Finish bakes the opacity into the vertices as a draw is queued; pushing or popping later
// leaves queued draws unchanged.
void Renderer::PushOpacity(float a) { opacity_.push_back(opacity() * std::clamp(a, 0.0f, 1.0f)); }
void Renderer::PopOpacity() {
    if (!opacity_.empty()) opacity_.pop_back();
}

// Takes a rectangle in pixels with y counted from the bottom and turns it into SDL's top-down
// form. With a target 600 high, y 100 and height 50 become a top edge at 600 - 150 = 450.
void Renderer::PushClipRect(RRect r) {
    float th = static_cast<float>(target_ ? target_->height() : height_);
    RRect top{r.x, th - (r.y + r.h), r.w, r.h};
    if (!clipStack_.empty()) {
        // Cut to the enclosing clip, so a nested rectangle can narrow the visible area but not
        // widen it.
        const SDL_Rect& p = clips_[clipStack_.back()];
        top = top.Intersect(RRect{float(p.x), float(p.y), float(p.w), float(p.h)});
    }
    SDL_Rect sr;
    // Edges are rounded outwards so that partly covered pixels stay in: 10.3 to 20.2 becomes x 10
    // with width 21 - 10 = 11.
    sr.x = static_cast<int>(std::floor(top.x));
    sr.y = static_cast<int>(std::floor(top.y));
    sr.w = std::max(0, static_cast<int>(std::ceil(top.xMax())) - sr.x);
    sr.h = std::max(0, static_cast<int>(std::ceil(top.yMax())) - sr.y);
    // The stack holds indices into clips_, which keeps each rectangle until the next BeginFrame.
    // Queued commands can therefore still refer to a rectangle that has been popped.
    clips_.push_back(sr);
    clipStack_.push_back(static_cast<int>(clips_.size()) - 1);
}

// Takes the index off the stack but leaves the rectangle in clips_ for commands that use it. A pop
// without a push does nothing.
void Renderer::PopClipRect() {
    if (!clipStack_.empty()) clipStack_.pop_back();
}

// Multiplies vertex colour, draw tint and, for lit draws, the light, whose own alpha is ignored.
// Opacity scales alpha only. ToByte cuts the result to 0..255: a channel of 0.5 under a tint of
// 0.5 is 0.25, stored as 64.
SDL_Color Renderer::Finish(const RColor& c, const DrawParams& p) const {
    RColor k = c * p.color;
    if (p.lit) k = k * RColor(light_.r, light_.g, light_.b, 1.0f);
    k.a *= opacity();
    return {ToByte(k.r), ToByte(k.g), ToByte(k.b), ToByte(k.a)};
}

// Copies vertices and indices into the shared arrays and either extends the last command or adds
// one. Indices are counted from the command's own first vertex. The texture is kept as a bare
// pointer and must last until the draw is done.
void Renderer::Submit(Texture* tex, const DrawParams& p, const SDL_Vertex* v, int nv, const int* idx, int ni) {
    if (nv <= 0 || ni <= 0) return;
    int clip = clipStack_.empty() ? -1 : clipStack_.back();
    if (clip >= 0 && (clips_[clip].w <= 0 || clips_[clip].h <= 0)) return;  // fully clipped
    // The software backend copies axis-aligned rectangles much faster (and with
    // exact texel mapping) than it rasterises triangles, so such quads are kept apart.
    bool quad = false;
    // Only this exact index pattern can become a quad; the corner order used by DrawSprite,
    // DrawRect and DrawTexture produces it. On other backends quad stays false, so rectangles can
    // be merged like other triangles.
    if (software_ && nv == 4 && ni == 6 && idx[0] == 0 && idx[1] == 1 && idx[2] == 2 && idx[3] == 0 && idx[4] == 2 &&
        idx[5] == 3) {
        const SDL_Vertex &a = v[0], &b = v[1], &c = v[2], &d = v[3];
        auto sameColor = [](const SDL_Color& x, const SDL_Color& y) {
            return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
        };
        // a->b and a->d are the quad's edges; each must be axis-aligned, they must be
        // perpendicular, and u must vary along a->b only, v along a->d only.
        float abx = b.position.x - a.position.x, aby = b.position.y - a.position.y;
        float adx = d.position.x - a.position.x, ady = d.position.y - a.position.y;
        // Exactly one component of each edge must be non-zero, which rules out slanted edges and
        // also edges of no length.
        bool axisAB = (abx == 0) != (aby == 0), axisAD = (adx == 0) != (ady == 0);
        // The comparisons are exact on purpose: a nearly straight quad goes down the triangle
        // path, which draws any shape. A quad also has one colour at all corners, and later code
        // relies on that by reading v[0].color alone.
        quad = axisAB && axisAD && (abx == 0) != (adx == 0) && c.position.x == b.position.x + adx &&
               c.position.y == b.position.y + ady && a.tex_coord.y == b.tex_coord.y &&
               c.tex_coord.y == d.tex_coord.y && a.tex_coord.x == d.tex_coord.x && b.tex_coord.x == c.tex_coord.x &&
               sameColor(a.color, b.color) && sameColor(a.color, c.color) && sameColor(a.color, d.color);
    }
    uint32_t base = static_cast<uint32_t>(verts_.size());
    verts_.insert(verts_.end(), v, v + nv);
    if (software_ && tex && !quad && tex->isRenderTarget()) {
        // The software rasteriser maps u 0..1 onto texels 0..w-1. Plain textures
        // carry a duplicated last column and row for that (see Texture::Native);
        // render targets cannot, so their coordinates are stretched instead.
        float sx = tex->width() > 1 ? float(tex->width()) / float(tex->width() - 1) : 1.0f;
        float sy = tex->height() > 1 ? float(tex->height()) / float(tex->height() - 1) : 1.0f;
        // Changes the copy in verts_, not the caller's array. For a width of 256, u = 255/256
        // times 256/255 gives 1, which reaches texel 255; larger values are held at 1.
        for (int i = 0; i < nv; ++i) {
            verts_[base + i].tex_coord.x = std::min(verts_[base + i].tex_coord.x * sx, 1.0f);
            verts_[base + i].tex_coord.y = std::min(verts_[base + i].tex_coord.y * sy, 1.0f);
        }
    }
    uint32_t firstIndex = static_cast<uint32_t>(indices_.size());
    for (int i = 0; i < ni; ++i) indices_.push_back(idx[i]);
    if (!cmds_.empty() && !quad) {
        Cmd& last = cmds_.back();
        // Joining is tried only with the newest command, so drawing order is kept. Layer and order
        // must match because the sort moves whole commands, and the vertex and index ranges must
        // follow on directly because a command is one continuous range.
        if (last.layer == p.sortingLayer && last.order == p.orderInLayer && last.tex == tex && last.blend == p.blend &&
            last.clip == clip && !last.quad && last.firstVertex + last.vertexCount == base &&
            last.firstIndex + last.indexCount == firstIndex) {
            // Extend the previous command: indices are relative to its first vertex.
            for (int i = 0; i < ni; ++i) indices_[firstIndex + i] += static_cast<int>(last.vertexCount);
            last.vertexCount += nv;
            last.indexCount += ni;
            return;
        }
    }
    cmds_.push_back({p.sortingLayer, p.orderInLayer, tex, p.blend, clip, base, static_cast<uint32_t>(nv), firstIndex,
                     static_cast<uint32_t>(ni), quad});
}

// Puts everything drawn so far on its target. If a record was running, the rest of the frame is
// drawn directly, without partial redraw.
void Renderer::Settle() {
    Flush();
    StopRecording();
}

// While the main output is being recorded, this moves the commands into the record and draws
// nothing yet. clips_ is kept, since open clips on the stack still index into it.
void Renderer::Flush() {
    if (!cmds_.empty()) Execute();
    cmds_.clear();
    verts_.clear();
    indices_.clear();
}

// Sorts and draws one flush worth of commands. Sorting does not reach across flushes: whatever is
// flushed later lies on top, even with a lower layer.
void Renderer::Execute() {
    if (recording_ && !target_) {
        RecordCmds();
        // RecordCmds may give up recording instead of taking the commands. They are then still in
        // the queue and are drawn below.
        if (recording_) return;
    }
    if (!target_) shown_ = false;  // the surface is drawn outside a record
    order_.resize(cmds_.size());
    for (uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
    // Sorts indices rather than commands, and stably, so draws of equal layer and order keep the
    // order in which they were submitted.
    std::stable_sort(order_.begin(), order_.end(), [this](uint32_t a, uint32_t b) {
        const Cmd& x = cmds_[a];
        const Cmd& y = cmds_[b];
        if (x.layer != y.layer) return x.layer < y.layer;
        return x.order < y.order;
    });
    size_t i = 0;
    // No command has this clip index, not even the unclipped ones with -1, so the first batch
    // always sets the clip.
    int boundClip = INT_MIN;
    while (i < order_.size()) {
        const Cmd& first = cmds_[order_[i]];
        size_t j = i + 1;
        // Gathers the run of neighbours with equal texture, blend and clip. Since the run follows
        // the sorted order, it may span several layers without changing the picture. Quads stay
        // alone because they may be drawn as copies.
        while (j < order_.size()) {
            const Cmd& c = cmds_[order_[j]];
            if (first.quad || c.quad || c.tex != first.tex || c.blend != first.blend || c.clip != first.clip) break;
            ++j;
        }
        if (first.clip != boundClip) {
            if (first.clip < 0)
                SDL_RenderSetClipRect(sdl_, nullptr);
            else
                SDL_RenderSetClipRect(sdl_, &clips_[first.clip]);
            boundClip = first.clip;
        }
        // Our rasteriser writes straight into direct_, so it is used only when that surface is
        // what is being drawn to. Draws that read a render target are left to SDL, which holds
        // their picture.
        bool rasterise = direct_ && !target_ && !output_ && !(first.tex && first.tex->isRenderTarget());
        // SDL's own copy is the fastest for plain quads it can copy texel for pixel
        // (no colour modulation, no scaling); scaled, tinted and non-rectangular geometry
        // is ours (SDL's scaled, blended copy goes through its generic per-pixel blitter).
        if (rasterise && first.quad && first.tex && SdlCopies(&verts_[first.firstVertex], first.tex)) rasterise = false;
        // Only what SDL draws needs SDL's copy of the texture (made on first use).
        SDL_Texture* native = nullptr;
        if (!rasterise) {
            if (first.tex) {
                native = first.tex->Native(*this);
                SDL_SetTextureBlendMode(native, ToSdl(first.blend));
            } else {
                SDL_SetRenderDrawBlendMode(sdl_, ToSdl(first.blend));
            }
        }
        if (rasterise) {
            SDL_RenderFlush(sdl_);  // earlier copies land first
            RasterTarget rt{static_cast<uint8_t*>(direct_->pixels), direct_->w, direct_->h, direct_->pitch};
            const RasterTexture tx = RasterOf(first.tex);
            const SDL_Rect* clip = first.clip >= 0 ? &clips_[first.clip] : nullptr;
            // Each command is drawn by itself, because its indices start from its own first
            // vertex. Large repeated quads may come from the resample cache; if that declines, the
            // triangles are rasterised.
            for (size_t k = i; k < j; ++k) {
                const Cmd& c = cmds_[order_[k]];
                if (c.quad && c.tex &&
                    DrawCachedQuad(c.tex, c.blend, &verts_[c.firstVertex], &indices_[c.firstIndex], c.vertexCount,
                                   c.indexCount, rt, tx, clip, nullptr))
                    continue;
                RasterTriangles(rt, clip, &verts_[c.firstVertex], &indices_[c.firstIndex], static_cast<int>(c.indexCount),
                                first.tex ? &tx : nullptr, first.blend);
            }
        } else if (first.quad && DrawQuad(&verts_[first.firstVertex], first.tex)) {
            // drawn as a copy
        } else if (j == i + 1) {
            // Also reached by a quad that DrawQuad turned down, for example one with coordinates
            // outside the texture.
            SDL_RenderGeometry(sdl_, native, &verts_[first.firstVertex], static_cast<int>(first.vertexCount),
                               &indices_[first.firstIndex], static_cast<int>(first.indexCount));
        } else {
            batchVerts_.clear();
            batchIdx_.clear();
            for (size_t k = i; k < j; ++k) {
                const Cmd& c = cmds_[order_[k]];
                int rebase = static_cast<int>(batchVerts_.size());
                batchVerts_.insert(batchVerts_.end(), verts_.begin() + c.firstVertex,
                                   verts_.begin() + c.firstVertex + c.vertexCount);
                // Indices move from the command's own vertices to the joined list: after a first
                // command of 3 vertices, the second's 0, 1, 2 become 3, 4, 5.
                for (uint32_t q = 0; q < c.indexCount; ++q) batchIdx_.push_back(indices_[c.firstIndex + q] + rebase);
            }
            SDL_RenderGeometry(sdl_, native, batchVerts_.data(), static_cast<int>(batchVerts_.size()),
                               batchIdx_.data(), static_cast<int>(batchIdx_.size()));
        }
        ++backendCalls_;
        i = j;
    }
    // Pushes out SDL's queued work, so that later direct writes to the surface land on top of it,
    // and leaves SDL without a clip and with ordinary blending.
    SDL_RenderFlush(sdl_);
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
}

// Flush and StopRecording still need the old surface, so they come before the pointer changes.
void Renderer::SetDirectSurface(SDL_Surface* surface) {
    Flush();
    StopRecording();
    direct_ = surface;
    shown_ = false;  // the new surface holds no recorded frame
}

// Switching either way finishes the waiting work first. Turning it on takes effect at the next
// BeginFrame, the only place where recording starts.
void Renderer::SetPartialRedraw(bool on) {
    if (on == partialRedraw_) return;
    Flush();
    StopRecording();
    partialRedraw_ = on;
    shown_ = false;
}

// Recorded draws refer to the texture and do not copy its pixels. This has to be called while the
// old pixels are still in place, so that the waiting draws show them.
void Renderer::TextureChanged(Texture* t) {
    if (recording_ && records_[current_].Uses(t)) StopRecording();
}

// Turns the queue into entries of the frame's record, in final drawing order, with all that is
// needed to draw them later and to compare them with the next frame.
void Renderer::RecordCmds() {
    // Draws of render targets are SDL's and read a picture drawn meanwhile: the frame is
    // drawn as it comes from here on.
    for (const Cmd& c : cmds_)
        if (c.tex && c.tex->isRenderTarget()) {
            // Found before any command of this flush is recorded, so Execute can draw the whole
            // flush itself and nothing is drawn twice.
            StopRecording();
            return;
        }
    order_.resize(cmds_.size());
    for (uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
    std::stable_sort(order_.begin(), order_.end(), [this](uint32_t a, uint32_t b) {
        const Cmd& x = cmds_[a];
        const Cmd& y = cmds_[b];
        if (x.layer != y.layer) return x.layer < y.layer;
        return x.order < y.order;
    });
    FrameRecord& rec = records_[current_];
    for (uint32_t k : order_) {
        const Cmd& c = cmds_[k];
        RecordedDraw d;
        d.tex = c.tex;
        if (c.tex) {
            c.tex->AttachTo(*this);  // so that its end is heard while the draw waits
            // Serial, version and filter fix which texture state was drawn; the pointer alone
            // would look the same after its pixels changed.
            d.texSerial = c.tex->serial();
            d.texVersion = c.tex->version();
            d.linear = c.tex->filterMode() == FilterMode::Linear;
        }
        d.blend = c.blend;
        d.quad = c.quad;
        d.clipped = c.clip >= 0;
        // Copied by value, since the next BeginFrame empties clips_ while this record is still
        // needed for the comparison.
        if (d.clipped) d.clip = clips_[c.clip];
        // True when our rasteriser draws the command and can limit it to any part of the surface.
        // False for the textured quads left to SDL's copy, which are drawn whole.
        d.scissorSafe = !(c.quad && c.tex && SdlCopies(&verts_[c.firstVertex], c.tex));
        d.vertexCount = c.vertexCount;
        d.indexCount = c.indexCount;
        const SDL_Vertex* v = &verts_[c.firstVertex];
        if (d.scissorSafe && c.quad && c.vertexCount == 4 && QuadMayCover(v, c.blend)) {
            const RasterTexture tx = RasterOf(c.tex);
            // A textured, alpha-blended quad hides what lies beneath only where its texels are
            // opaque, so the opacity map is looked up just for that case.
            const TextureOpacity* op = c.tex && c.blend == BlendMode::Alpha ? OpacityOf(c.tex, tx) : nullptr;
            d.cover = QuadCover(v, c.tex ? &tx : nullptr, op, c.blend, d.clipped ? &d.clip : nullptr, direct_->w, direct_->h);
        }
        rec.AddDraw(d, v, &indices_[c.firstIndex]);
    }
}

// Draws what has been recorded so far and leaves the rest of the frame to direct drawing; does
// nothing when no record is running. The record belongs to the main output, so a bound render
// target is set aside and then restored.
void Renderer::StopRecording() {
    if (!recording_) return;
    // Cleared before drawing, so that a call back into this method while the record is being drawn
    // returns at once.
    recording_ = false;
    Texture* saved = target_;
    if (saved) BindTarget(nullptr);
    DrawRecorded(records_[current_], nullptr);
    if (saved) BindTarget(saved);
    // More draws may follow that no record knows of, so the next recorded frame is drawn whole.
    shown_ = false;
    lastRedrawn_ = static_cast<long long>(direct_->w) * direct_->h;
}

// Puts a complete record on the surface. If the surface still holds the last recorded frame and
// the differences can be given as rectangles, only those are redrawn; otherwise everything is.
void Renderer::Realise() {
    recording_ = false;
    FrameRecord& now = records_[current_];
    // The two records take turns: one holds this frame, the other the last one shown.
    const FrameRecord& before = records_[1 - current_];
    const long long whole = static_cast<long long>(direct_->w) * direct_->h;
    Texture* saved = target_;
    if (saved) BindTarget(nullptr);
    if (shown_ && now.DirtyRects(before, dirty_)) {
        // Large quads kept resampled stay in the cache while the part drawn misses them.
        for (const RecordedDraw& d : now.draws())
            if (d.quad && d.tex && d.vertexCount == 4)
                if (ResampleEntry* e = FindResampled(d.tex, d.linear, d.clipped ? &d.clip : nullptr, now.vertices(d)))
                    e->lastFrame = frameNumber_;
        lastPartial_ = true;
        lastRedrawn_ = 0;
        for (const SDL_Rect& r : dirty_) {
            DrawRecorded(now, &r);
            lastRedrawn_ += static_cast<long long>(r.w) * r.h;
        }
        // A self-check: keeps the partly redrawn picture, draws the whole frame over it and counts
        // the pixels that differ in mismatches_. Rows are copied one by one because the surface's
        // pitch may be wider than its pixels, which are taken as 4 bytes each.
        if (verify_ && !dirty_.empty()) {
            SDL_RenderFlush(sdl_);
            std::vector<uint32_t> part(static_cast<size_t>(whole));
            for (int y = 0; y < direct_->h; ++y)
                std::memcpy(&part[static_cast<size_t>(y) * direct_->w],
                            static_cast<const uint8_t*>(direct_->pixels) + static_cast<size_t>(y) * direct_->pitch,
                            static_cast<size_t>(direct_->w) * 4);
            DrawRecorded(now, nullptr);
            for (int y = 0; y < direct_->h; ++y) {
                const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(direct_->pixels) +
                                                                    static_cast<size_t>(y) * direct_->pitch);
                for (int x = 0; x < direct_->w; ++x) mismatches_ += row[x] != part[static_cast<size_t>(y) * direct_->w + x];
            }
        }
    } else {
        DrawRecorded(now, nullptr);
        lastRedrawn_ = whole;
    }
    if (saved) BindTarget(saved);
    shown_ = true;
    // The next BeginFrame resets only records_[current_], so after this swap the frame just shown
    // survives as the one to compare with.
    current_ = 1 - current_;
}

// Draws a record, limited to the scissor if one is given. A first walk from the last draw to the
// first finds what part of each will still be seen; a second walk in drawing order draws only
// those parts.
void Renderer::DrawRecorded(const FrameRecord& rec, const SDL_Rect* scissor) {
    SDL_RenderFlush(sdl_);
    const RasterTarget rt{static_cast<uint8_t*>(direct_->pixels), direct_->w, direct_->h, direct_->pitch};
    const SDL_Rect all = scissor ? *scissor : SDL_Rect{0, 0, direct_->w, direct_->h};
    // Rectangles that do not overlap give all zeros, so testing the width alone is enough to see
    // that a result is empty.
    auto cut = [](const SDL_Rect& a, const SDL_Rect& b) {
        const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
        return x0 < x1 && y0 < y1 ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{0, 0, 0, 0};
    };
    // From the last draw back, what each leaves to see: its part of the scissor less the bands
    // that later draws hide whatever lies beneath (trimmed from the ends of the part, or all).
    const std::vector<RecordedDraw>& draws = rec.draws();
    parts_.assign(draws.size(), SDL_Rect{0, 0, 0, 0});
    SDL_Rect hiding[8];
    int hidingCount = 0;
    for (size_t i = draws.size(); i-- > 0;) {
        const RecordedDraw& d = draws[i];
        SDL_Rect r = cut(d.box, all);
        // Repeats because one trim can make another possible. Take a part of 100 by 100, one cover
        // over x 50..100, y 0..60 and another over x 0..100, y 60..100. The first does not span
        // the part until the second has cut it to height 60; the next round then trims the width
        // to 50. Each trim shrinks the part, so the loop ends.
        for (bool trimmed = r.w > 0; trimmed && r.w > 0;) {
            trimmed = false;
            // A cover counts only if it spans the part fully in one direction and reaches one of
            // its ends. A band through the middle is left, since the rest would no longer be one
            // rectangle.
            for (int k = 0; k < hidingCount && r.w > 0; ++k) {
                const SDL_Rect& o = hiding[k];
                const bool acrossX = o.x <= r.x && o.x + o.w >= r.x + r.w;
                const bool acrossY = o.y <= r.y && o.y + o.h >= r.y + r.h;
                const int rx1 = r.x + r.w, ry1 = r.y + r.h, ox1 = o.x + o.w, oy1 = o.y + o.h;
                if (acrossX && acrossY) {
                    r = {0, 0, 0, 0};
                } else if (acrossX && o.y <= r.y && oy1 > r.y) {
                    r = {r.x, oy1, r.w, ry1 - oy1}, trimmed = true;
                } else if (acrossX && o.y < ry1 && oy1 >= ry1) {
                    r.h = o.y - r.y, trimmed = true;
                } else if (acrossY && o.x <= r.x && ox1 > r.x) {
                    r = {ox1, r.y, rx1 - ox1, r.h}, trimmed = true;
                } else if (acrossY && o.x < rx1 && ox1 >= rx1) {
                    r.w = o.x - r.x, trimmed = true;
                }
                if (r.w <= 0 || r.h <= 0) r = {0, 0, 0, 0};
            }
        }
        parts_[i] = r;
        // Added after the draw's own part is settled, so a draw hides only those before it and not
        // itself.
        const SDL_Rect c = cut(d.cover, all);
        if (c.w > 0) {
            // Keep the largest few.
            int slot = hidingCount < 8 ? hidingCount++ : -1;
            // With all eight places taken, the smallest cover is replaced if the new one is
            // larger. Losing a cover costs some overdrawing but does not change the picture.
            if (slot < 0)
                for (int k = 0; k < 8; ++k)
                    if (static_cast<long long>(hiding[k].w) * hiding[k].h < static_cast<long long>(c.w) * c.h &&
                        (slot < 0 || static_cast<long long>(hiding[k].w) * hiding[k].h <
                                         static_cast<long long>(hiding[slot].w) * hiding[slot].h))
                        slot = k;
            if (slot >= 0) hiding[slot] = c;
        }
    }
    // SDL may hold its copies back, while our writes reach the pixels at once. This tracks waiting
    // copies, so they are pushed out before any direct write that must lie on top.
    bool sdlQueued = false;
    for (size_t i = 0; i < draws.size(); ++i) {
        const RecordedDraw& d = draws[i];
        const SDL_Rect& part = parts_[i];
        if (part.w <= 0) continue;  // outside the scissor, or hidden by later draws
        if (d.isClear) {
            // What SDL's software clear does, on the part only.
            if (sdlQueued) SDL_RenderFlush(sdl_), sdlQueued = false;
            SDL_FillRect(direct_, &part, SDL_MapRGBA(direct_->format, d.clearColor.r, d.clearColor.g, d.clearColor.b,
                                                     d.clearColor.a));
            continue;
        }
        const SDL_Vertex* v = rec.vertices(d);
        const int* idx = rec.indices(d);
        const SDL_Rect* clip = d.clipped ? &d.clip : nullptr;
        if (d.scissorSafe) {
            if (sdlQueued) SDL_RenderFlush(sdl_), sdlQueued = false;
            const RasterTexture tx = RasterOf(d.tex);
            if (!(d.quad && d.tex && DrawCachedQuad(d.tex, d.blend, v, idx, d.vertexCount, d.indexCount, rt, tx, clip, &part)))
                RasterTriangles(rt, clip, v, idx, static_cast<int>(d.indexCount), d.tex ? &tx : nullptr, d.blend, &part);
        } else {
            // SDL's copy, whole: the scissor holds the draw's box (FrameRecord::DirtyRects), and
            // what it writes beyond its part, later draws cover.
            SDL_RenderSetClipRect(sdl_, clip);
            // The texture is not null here: RecordCmds leaves scissorSafe false only for textured
            // quads.
            SDL_Texture* native = d.tex->Native(*this);
            SDL_SetTextureBlendMode(native, ToSdl(d.blend));
            if (!DrawQuad(v, d.tex))
                SDL_RenderGeometry(sdl_, native, v, static_cast<int>(d.vertexCount), idx, static_cast<int>(d.indexCount));
            sdlQueued = true;
        }
        ++backendCalls_;
    }
    SDL_RenderFlush(sdl_);
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
}

// Finds the entry for the same texture state, clip and exactly equal corners; the smallest
// movement misses. Colour is not part of the key because it is applied when drawing, so a quad
// that only fades keeps its samples.
Renderer::ResampleEntry* Renderer::FindResampled(Texture* tex, bool linear, const SDL_Rect* clip, const SDL_Vertex* v) {
    float key[16];
    for (int k = 0; k < 4; ++k) {
        key[k * 4 + 0] = v[k].position.x;
        key[k * 4 + 1] = v[k].position.y;
        key[k * 4 + 2] = v[k].tex_coord.x;
        key[k * 4 + 3] = v[k].tex_coord.y;
    }
    // Clip indices are per frame: the entry keeps the rectangle itself.
    const SDL_Rect clipRect = clip ? *clip : SDL_Rect{0, 0, -1, -1};
    for (ResampleEntry& r : resampled_)
        if (r.tex == tex && r.version == tex->version() && r.linear == linear && r.clip.x == clipRect.x &&
            r.clip.y == clipRect.y && r.clip.w == clipRect.w && r.clip.h == clipRect.h && std::equal(key, key + 16, r.key))
            return &r;
    return nullptr;
}

// Returns true when the quad has been drawn and false when the caller must rasterise it. The first
// sighting only notes the key, the second samples the texture, and later ones reuse those samples.
bool Renderer::DrawCachedQuad(Texture* tex, BlendMode blend, const SDL_Vertex* v, const int* idx, uint32_t nv,
                              uint32_t ni, const RasterTarget& rt, const RasterTexture& tx, const SDL_Rect* clip,
                              const SDL_Rect* scissor) {
    // Worth it only for large quads: sampling a small sprite costs about what copying it does.
    constexpr float kMinArea = 160.0f * 160.0f;
    constexpr size_t kMaxEntries = 16;
    if (blend == BlendMode::None || nv != 4 || ni != 6) return false;
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (int k = 1; k < 4; ++k) {
        x0 = std::min(x0, v[k].position.x), x1 = std::max(x1, v[k].position.x);
        y0 = std::min(y0, v[k].position.y), y1 = std::max(y1, v[k].position.y);
    }
    // The limit is 25600 pixels of bounding box: a quad of 200 by 100 is drawn directly, one of
    // 200 by 200 may be kept.
    if ((x1 - x0) * (y1 - y0) < kMinArea) return false;
    ResampleEntry* e = FindResampled(tex, tx.linear, clip, v);
    if (!e) {
        // First sighting: drawn directly. Only a quad drawn the same way again is sampled once,
        // so moving or fading-in-size quads never pay for sampling.
        if (resampled_.size() >= kMaxEntries) return false;
        // Holds the key alone; its quad stays empty until the second sighting. When all places are
        // taken no entry is pushed out, and room comes when BeginFrame drops the unused ones.
        ResampleEntry fresh;
        fresh.tex = tex;
        fresh.version = tex->version();
        fresh.linear = tx.linear;
        fresh.clip = clip ? *clip : SDL_Rect{0, 0, -1, -1};
        for (int k = 0; k < 4; ++k) {
            fresh.key[k * 4 + 0] = v[k].position.x;
            fresh.key[k * 4 + 1] = v[k].position.y;
            fresh.key[k * 4 + 2] = v[k].tex_coord.x;
            fresh.key[k * 4 + 3] = v[k].tex_coord.y;
        }
        fresh.lastFrame = frameNumber_;
        resampled_.push_back(std::move(fresh));
        return false;
    }
    // Marked as used even if sampling is refused below, so the entry outlives the next BeginFrame.
    e->lastFrame = frameNumber_;
    if (!e->quad) {
        // Copies of at most four screens' worth of pixels in all.
        size_t held = 0;
        for (const ResampleEntry& r : resampled_)
            if (r.quad) held += r.quad->pixels.size();
        // Counted in pixels: a surface of 800 by 600 allows 1,920,000. The new quad is estimated
        // with 3 extra pixels each way, and if it does not fit it is drawn directly.
        const size_t budget = size_t(4) * size_t(direct_->w) * size_t(direct_->h);
        if (held + size_t((x1 - x0 + 3) * (y1 - y0 + 3)) > budget) return false;
        auto q = std::make_unique<ResampledQuad>();
        // On failure the entry stays without samples, and sampling is tried again at the next
        // sighting.
        if (!ResampleQuad(direct_->w, direct_->h, clip, v, idx, tx, *q)) return false;
        e->quad = std::move(q);
    }
    // One colour is enough, as Submit marks only single-coloured quads. The scissor limits this
    // drawing but not the stored samples, so the same entry serves several dirty rectangles.
    DrawResampled(rt, clip, *e->quad, v[0].color, blend, scissor);
    ++resampledDraws_;
    return true;
}

// Decides whether SDL's plain copy gives the wanted picture: white, upright, one texel per pixel
// and on whole pixels. Expects a textured quad as marked by Submit. Execute and RecordCmds both
// ask here, so direct and recorded drawing choose the same way.
bool Renderer::SdlCopies(const SDL_Vertex* v, const Texture* tex) {
    const SDL_Color& col = v[0].color;
    bool plain = col.r == 255 && col.g == 255 && col.b == 255 && col.a == 255;
    // One of the two differences is 0 on an axis-aligned edge, so the sum is its length. With u
    // from 0 to 0.25 on a texture 256 wide that is 64 texels, and the edge must be 64 pixels long
    // to count as unscaled.
    float w = std::fabs(v[1].position.x - v[0].position.x) + std::fabs(v[1].position.y - v[0].position.y);
    float texels = std::fabs(v[1].tex_coord.x - v[0].tex_coord.x) * float(tex->width());
    bool unscaled = std::fabs(w - texels) < 0.01f;
    // Flipped or turned copies take SDL's slow path (a temporary surface each).
    bool upright = v[0].position.y == v[1].position.y &&
                   (v[1].position.x - v[0].position.x) * (v[1].tex_coord.x - v[0].tex_coord.x) > 0 &&
                   (v[3].position.y - v[0].position.y) * (v[3].tex_coord.y - v[0].tex_coord.y) > 0;
    float h = std::fabs(v[3].position.y - v[0].position.y) + std::fabs(v[3].position.x - v[0].position.x);
    float texelsV = std::fabs(v[3].tex_coord.y - v[0].tex_coord.y) * float(tex->height());
    unscaled = unscaled && std::fabs(h - texelsV) < 0.01f;
    // SDL places a copy on whole pixels; one off the pixel grid (a window whose frame is not
    // the reference size) is sampled between texels by our rasteriser, so it lands on the
    // same pixels as the stretched quads around it (the edges of a nine-slice panel).
    bool onGrid = true;
    // Stops at the first corner off the grid.
    for (int k = 0; k < 4 && onGrid; ++k)
        onGrid = std::fabs(v[k].position.x - std::round(v[k].position.x)) < kGridSlack &&
                 std::fabs(v[k].position.y - std::round(v[k].position.y)) < kGridSlack;
    return plain && upright && unscaled && onGrid;
}

// Keeps opacity maps for up to eight textures, the latest used first, and rebuilds one when its
// texture's version has moved on. The result belongs to the cache and is good only until a later
// call replaces or drops it.
const TextureOpacity* Renderer::OpacityOf(Texture* tex, const RasterTexture& tx) {
    constexpr size_t kKept = 8;
    for (size_t i = 0; i < texelOpacity_.size(); ++i) {
        std::unique_ptr<TextureOpacity>& o = texelOpacity_[i];
        if (o->serial() != tex->serial()) continue;
        if (o->version() != tex->version()) o = std::make_unique<TextureOpacity>(tx, tex->serial(), tex->version());
        // Moves entry i to the front and shifts those before it back by one: with i = 2, A B C D
        // becomes C A B D.
        std::rotate(texelOpacity_.begin(), texelOpacity_.begin() + static_cast<long>(i),
                    texelOpacity_.begin() + static_cast<long>(i) + 1);  // the latest first
        return texelOpacity_.front().get();
    }
    // The last entry is the one unused for longest, so it makes room.
    if (texelOpacity_.size() >= kKept) texelOpacity_.pop_back();
    texelOpacity_.insert(texelOpacity_.begin(), std::make_unique<TextureOpacity>(tx, tex->serial(), tex->version()));
    return texelOpacity_.front().get();
}

// Borrows the texture's pixels without copying them, so the result must be used before the texture
// changes or goes. A null texture gives an empty description, which callers replace by a null
// pointer for the rasteriser.
RasterTexture Renderer::RasterOf(Texture* tex) {
    RasterTexture tx;
    if (tex) {
        tex->AttachTo(*this);
        tx.pixels = tex->drawnPixels().data();
        tx.width = tex->width();
        tx.height = tex->height();
        tx.linear = tex->filterMode() == FilterMode::Linear;
    }
    return tx;
}

// Draws an axis-aligned quad with SDL's fill or copy, working out the turn and flip from its
// corners. Returns false, with nothing drawn, when a copy cannot show it; the caller then draws it
// as geometry.
bool Renderer::DrawQuad(const SDL_Vertex* v, Texture* tex) {
    const SDL_Color& col = v[0].color;
    float x0 = std::min({v[0].position.x, v[1].position.x, v[2].position.x, v[3].position.x});
    float x1 = std::max({v[0].position.x, v[1].position.x, v[2].position.x, v[3].position.x});
    float y0 = std::min({v[0].position.y, v[1].position.y, v[2].position.y, v[3].position.y});
    float y1 = std::max({v[0].position.y, v[1].position.y, v[2].position.y, v[3].position.y});
    // The fill blends with SDL's current draw mode, which Execute sets beforehand.
    if (!tex) {
        SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
        SDL_SetRenderDrawColor(sdl_, col.r, col.g, col.b, col.a);
        SDL_RenderFillRectF(sdl_, &dst);
        return true;
    }
    float tw = float(tex->width()), th = float(tex->height());
    float u0 = v[0].tex_coord.x, u1 = v[1].tex_coord.x, t0 = v[0].tex_coord.y, t1 = v[3].tex_coord.y;
    // A copy can only read inside the texture. The small margin lets coordinates through that miss
    // 0 or 1 by rounding.
    if (std::min(u0, u1) < -1e-4f || std::max(u0, u1) > 1.0001f || std::min(t0, t1) < -1e-4f ||
        std::max(t0, t1) > 1.0001f)
        return false;
    SDL_Rect src;
    // Rounds to the nearest texel because u times the width seldom comes out whole: 2.9999998 must
    // mean texel 3, not 2.
    src.x = static_cast<int>(std::lround(std::min(u0, u1) * tw));
    src.y = static_cast<int>(std::lround(std::min(t0, t1) * th));
    src.w = static_cast<int>(std::lround(std::max(u0, u1) * tw)) - src.x;
    src.h = static_cast<int>(std::lround(std::max(t0, t1) * th)) - src.y;
    if (src.w <= 0 || src.h <= 0) return false;
    // Direction in which the texture's x grows on screen, and the one its y grows.
    float ux = (v[1].position.x - v[0].position.x) * (u1 > u0 ? 1.0f : -1.0f);
    // When u falls from the first corner to the second, the edge is turned round, so the vector
    // points where the texture's x grows in either case.
    float uy = (v[1].position.y - v[0].position.y) * (u1 > u0 ? 1.0f : -1.0f);
    float tx = (v[3].position.x - v[0].position.x) * (t1 > t0 ? 1.0f : -1.0f);
    float ty = (v[3].position.y - v[0].position.y) * (t1 > t0 ? 1.0f : -1.0f);
    // Clockwise screen rotation that turns +x into the texture's x direction.
    double angle = ux > 0 ? 0.0 : ux < 0 ? 180.0 : uy > 0 ? 90.0 : 270.0;
    float ex = 0, ey = 0;  // where +y of the source lands after that rotation
    if (angle == 0.0) ey = 1; else if (angle == 90.0) ex = -1; else if (angle == 180.0) ey = -1; else ex = 1;
    // If the rotated source y points against the wanted direction, the copy is flipped as well. A
    // quad mirrored left to right has ux < 0, so the angle is 180 and ey is -1; with ty > 0 the
    // product is negative, and half a turn plus a vertical flip gives the mirror image.
    int flip = (ex * tx + ey * ty) < 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
    // Measured along the texture's own axes, not the screen's: a quarter-turned picture that is 20
    // wide and 40 high on screen has w 40 and h 20. SDL turns this rectangle about its centre,
    // which puts it over the quad.
    float w = std::fabs(ux) + std::fabs(uy), h = std::fabs(tx) + std::fabs(ty);
    float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    SDL_FRect dst{cx - w * 0.5f, cy - h * 0.5f, w, h};
    // SDL truncates the rectangle to whole pixels: a corner a hair short of a pixel line
    // (99.99998) would land a pixel early, apart from the rasterised quads next to it.
    auto snap = [](float& f) {
        if (std::fabs(f - std::round(f)) < kGridSlack) f = std::round(f);
    };
    snap(dst.x), snap(dst.y), snap(dst.w), snap(dst.h);
    SDL_Texture* native = tex->Native(*this);
    SDL_SetTextureColorMod(native, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(native, col.a);
    SDL_RenderCopyExF(sdl_, native, &src, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
    // SDL keeps the modulation on the texture, so it is set back to white or the next draw using
    // this texture would be tinted too.
    SDL_SetTextureColorMod(native, 255, 255, 255);
    SDL_SetTextureAlphaMod(native, 255);
    return true;
}

// Transforms, tints and submits triangles. Positions become pixels here, so a later change of
// camera does not move queued draws. uv and colors may be null; missing colours count as white.
void Renderer::DrawTriangles(Texture* tex, const RVec2* pos, const RVec2* uv, const RColor* colors, int count,
                             const int* indices, int indexCount, const DrawParams& p, bool uvTopDown) {
    if (count <= 0 || indexCount <= 0) return;
    // The object's transform applies first, then the camera's world-to-pixel matrix.
    RMat m = view_ * p.transform;
    bool repeat = false;
    // Cutting is needed only if some coordinate really leaves 0..1; the margin keeps rounding
    // errors from sending a plain quad down the slower path.
    if (tex && uv && tex->wrapMode() == WrapMode::Repeat) {
        for (int i = 0; i < count && !repeat; ++i)
            repeat = uv[i].x < -1e-4f || uv[i].x > 1.0001f || uv[i].y < -1e-4f || uv[i].y > 1.0001f;
    }
    if (!repeat) {
        // Scratch space kept between calls to save allocations; Submit copies from it, so it can
        // be overwritten by the next draw.
        thread_local std::vector<SDL_Vertex> tmp;
        tmp.resize(count);
        // v counts from the bottom unless uvTopDown is set, while SDL counts from the top, so 0.25
        // becomes 0.75.
        for (int i = 0; i < count; ++i) {
            RVec2 q = m.Apply(pos[i]);
            tmp[i].position = {q.x, q.y};
            tmp[i].color = Finish(colors ? colors[i] : RColor::White(), p);
            if (uv)
                tmp[i].tex_coord = {uv[i].x, uvTopDown ? uv[i].y : 1.0f - uv[i].y};
            else
                tmp[i].tex_coord = {0, 0};
        }
        Submit(tex, p, tmp.data(), count, indices, indexCount);
        return;
    }
    // Repeating texture: the backend clamps, so cut every triangle along the
    // integer uv lines and shift each piece back into 0..1.
    std::vector<SDL_Vertex> outV;
    std::vector<int> outI;
    for (int t = 0; t + 2 < indexCount; t += 3) {
        ClipVert tri[3];
        float u0 = 1e30f, u1 = -1e30f, v0 = 1e30f, v1 = -1e30f;
        for (int k = 0; k < 3; ++k) {
            int ix = indices[t + k];
            tri[k] = {pos[ix], uv[ix], colors ? colors[ix] : RColor::White()};
            u0 = std::min(u0, uv[ix].x); u1 = std::max(u1, uv[ix].x);
            v0 = std::min(v0, uv[ix].y); v1 = std::max(v1, uv[ix].y);
        }
        // Finds the whole-number cells the triangle touches: u from -0.5 to 1.5 gives cells -1, 0
        // and 1. A triangle that ends exactly on a line, such as u from 0 to 1, does not take in
        // the next cell.
        int cu0 = static_cast<int>(std::floor(u0)), cu1 = static_cast<int>(std::ceil(u1)) - 1;
        int cv0 = static_cast<int>(std::floor(v0)), cv1 = static_cast<int>(std::ceil(v1)) - 1;
        // A triangle with the same whole u at all corners would get an empty range (u = 1 gives 1
        // to 0), so it is given one cell.
        if (cu1 < cu0) cu1 = cu0;
        if (cv1 < cv0) cv1 = cv0;
        for (int cu = cu0; cu <= cu1; ++cu)
            for (int cv = cv0; cv <= cv1; ++cv) {
                // Each cell starts from the full triangle and cuts it on four sides; cells the
                // triangle misses end with fewer than three corners and are skipped.
                std::vector<ClipVert> poly(tri, tri + 3);
                ClipPoly(poly, 0, float(cu), true);
                if (poly.size() >= 3) ClipPoly(poly, 0, float(cu + 1), false);
                if (poly.size() >= 3) ClipPoly(poly, 1, float(cv), true);
                if (poly.size() >= 3) ClipPoly(poly, 1, float(cv + 1), false);
                if (poly.size() < 3) continue;
                int base = static_cast<int>(outV.size());
                for (const ClipVert& cvx : poly) {
                    RVec2 q = m.Apply(cvx.pos);
                    SDL_Vertex sv;
                    sv.position = {q.x, q.y};
                    sv.color = Finish(cvx.col, p);
                    // Moves the piece to the first cell: u 2.25 in cell 2 becomes 0.25. A corner
                    // on the cell's far line becomes 1 and not 0, so the piece runs up to the
                    // texture's edge without wrapping back.
                    float su = cvx.uv.x - cu, svv = cvx.uv.y - cv;
                    sv.tex_coord = {su, uvTopDown ? svv : 1.0f - svv};
                    outV.push_back(sv);
                }
                // A triangle cut by lines stays convex, so a fan from its first corner fills it:
                // five corners give 0 1 2, 0 2 3 and 0 3 4.
                for (size_t k = 1; k + 1 < poly.size(); ++k) {
                    outI.push_back(base);
                    outI.push_back(base + static_cast<int>(k));
                    outI.push_back(base + static_cast<int>(k) + 1);
                }
            }
    }
    // All pieces go in as one draw; if nothing was left after cutting, Submit returns at once.
    Submit(tex, p, outV.data(), static_cast<int>(outV.size()), outI.data(), static_cast<int>(outI.size()));
}

void Renderer::DrawSprite(const Sprite& s, const DrawParams& p, bool flipX, bool flipY) {
    // Flipping mirrors the quad around the pivot; each corner keeps its uv.
    RVec2 lo = s.localMin(), hi = s.localMax();
    // Negating a coordinate mirrors about the pivot at the local origin: with x from -1 to 3, a
    // flip gives 1 to -3.
    float fx = flipX ? -1.0f : 1.0f, fy = flipY ? -1.0f : 1.0f;
    RVec2 pos[4] = {{lo.x * fx, lo.y * fy}, {hi.x * fx, lo.y * fy}, {hi.x * fx, hi.y * fy}, {lo.x * fx, hi.y * fy}};
    RRect uvr = s.uvRect();
    RVec2 uv[4] = {{uvr.x, uvr.y}, {uvr.xMax(), uvr.y}, {uvr.xMax(), uvr.yMax()}, {uvr.x, uvr.yMax()}};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    DrawTriangles(s.texture, pos, uv, nullptr, 4, idx, 6, p);
}

void Renderer::DrawMesh(const Mesh& mesh, Texture* texture, const DrawParams& p) {
    DrawMesh(mesh, mesh.vertices, texture, p);
}

// Draws the mesh's triangles with other vertex positions, such as skinned ones. Indices are
// checked against the given positions and not against mesh.vertices.
void Renderer::DrawMesh(const Mesh& mesh, const std::vector<RVec2>& positions, Texture* texture,
                        const DrawParams& p) {
    size_t n = positions.size();
    // uv and colours are used only if there is one for each position; otherwise the mesh is drawn
    // without them, which avoids reading past a shorter array.
    const RVec2* uv = mesh.uv.size() == n ? mesh.uv.data() : nullptr;
    const RColor* col = mesh.colors.size() == n ? mesh.colors.data() : nullptr;
    // Out-of-range indices would read past the arrays: drop such triangles.
    thread_local std::vector<int> safe;
    safe.clear();
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        int a = mesh.triangles[t], b = mesh.triangles[t + 1], c = mesh.triangles[t + 2];
        // The negative test comes first, as a negative index turned into size_t would be a huge
        // number.
        if (a < 0 || b < 0 || c < 0 || size_t(a) >= n || size_t(b) >= n || size_t(c) >= n) continue;
        safe.push_back(a);
        safe.push_back(b);
        safe.push_back(c);
    }
    DrawTriangles(texture, positions.data(), uv, col, static_cast<int>(n), safe.data(), static_cast<int>(safe.size()),
                  p);
}

// The posed positions go into a per-thread buffer, so the mesh keeps its rest pose and can be
// drawn again with other bones.
void Renderer::DrawSkinnedMesh(const Mesh& mesh, const std::vector<RMat>& bones, Texture* texture,
                               const DrawParams& p) {
    thread_local std::vector<RVec2> skinned;
    SkinVertices(mesh, bones, skinned);
    DrawMesh(mesh, skinned, texture, p);
}

// Without texture or vertex colours, the fill comes from p.color alone, together with light and
// opacity.
void Renderer::DrawRect(RRect r, const DrawParams& p) {
    RVec2 pos[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    DrawTriangles(nullptr, pos, nullptr, nullptr, 4, idx, 6, p);
}

// uvr counts from the bottom left, so {0, 0, 1, 1} shows the whole texture upright.
void Renderer::DrawTexture(Texture* texture, RRect r, RRect uvr, const DrawParams& p) {
    RVec2 pos[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
    RVec2 uv[4] = {{uvr.x, uvr.y}, {uvr.xMax(), uvr.y}, {uvr.xMax(), uvr.yMax()}, {uvr.x, uvr.yMax()}};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    DrawTriangles(texture, pos, uv, nullptr, 4, idx, 6, p);
}

// Passes run in the order they were added. Ids count up and are not given out again after a
// removal, so an old id cannot reach a newer pass.
int Renderer::AddPostPass(PostPass pass) {
    int id = nextPassId_++;
    passes_.emplace_back(id, std::move(pass));
    return id;
}

// The other passes keep their order; an unknown id changes nothing.
void Renderer::RemovePostPass(int id) {
    passes_.erase(std::remove_if(passes_.begin(), passes_.end(), [id](auto& e) { return e.first == id; }),
                  passes_.end());
}

// The pointer leads into passes_, so it is valid only until a pass is added or removed. Null means
// the id is not in use.
PostPass* Renderer::GetPostPass(int id) {
    for (auto& e : passes_)
        if (e.first == id) return &e.second;
    return nullptr;
}

// Stretches the source over the whole current target and overwrites it, without blending. An open
// clip or opacity still applies.
void Renderer::Blit(Texture& source, RColor tint) {
    Camera saved = camera_;
    SetCamera(ScreenCamera());
    DrawParams p;
    p.color = tint;
    p.blend = BlendMode::None;
    float w = static_cast<float>(target_ ? target_->width() : width_);
    float h = static_cast<float>(target_ ? target_->height() : height_);
    DrawTexture(&source, {0, 0, w, h}, {0, 0, 1, 1}, p);
    // The camera can go back at once, since the quad's corners were turned into pixels when it was
    // queued.
    SetCamera(saved);
}

// x and y count from the bottom left, and a position outside the target gives an all-zero pixel.
// Reading the main output draws a waiting record first, so the rest of that frame is no longer
// recorded.
RGBA8 Renderer::ReadPixel(int x, int y) {
    Flush();
    if (!target_) StopRecording();
    int h = target_ ? target_->height() : height_;
    int w = target_ ? target_->width() : width_;
    if (x < 0 || y < 0 || x >= w || y >= h) return {};
    // SDL counts rows from the top: with height 600, y 0 is row 599.
    SDL_Rect r{x, h - 1 - y, 1, 1};
    RGBA8 px{};
    SDL_RenderReadPixels(sdl_, &r, SDL_PIXELFORMAT_RGBA32, &px, 4);
    return px;
}

// Returns the whole current target, starting with its top row, unlike ReadPixel, where y 0 is the
// bottom row.
std::vector<RGBA8> Renderer::ReadPixels() {
    Flush();
    if (!target_) StopRecording();
    int h = target_ ? target_->height() : height_;
    int w = target_ ? target_->width() : width_;
    std::vector<RGBA8> out(static_cast<size_t>(w) * h);
    SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), w * 4);
    return out;
}

// Copies a render target's picture from SDL into the texture's own rows; other textures are left
// untouched.
void Renderer::ReadTexture(Texture& rt) {
    if (!rt.isRenderTarget()) return;
    Texture* saved = target_;
    // Comes before the bind: queued draws belong to the target bound so far, which may be this
    // very texture.
    Flush();
    BindTarget(&rt);
    SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, rt.mutableRowsTopDown().data(), rt.width() * 4);
    BindTarget(saved);
}

}  // namespace engine
