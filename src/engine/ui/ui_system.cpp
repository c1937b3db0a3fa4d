/*
 * Turns the canvas hierarchies into one flat list of graphics per root canvas, then paints from
 * those lists or tests screen points against them. UpdateLayout fills the lists through the
 * recursive Visit, which places objects and carries opacity, input blocking and clipping downward.
 * Draw rebuilds the lists before it paints, while Raycast rebuilds them only when they are marked
 * stale or come from another frame or engine. The functions share one static State without
 * locking, so they must not run on several threads at once.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/frame_renderers.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

namespace {

// A graphic as the layout pass saw it. It is held by handle because the graphic may be gone by the
// time Draw or Raycast reads the entry, and both test for that. The clip rectangle counts only
// while clipped is true.
struct Entry {
    Handle<Graphic> graphic;
    RMat toCanvas;   // local -> canvas units
    RMat fromCanvas;
    Rect rect;
    bool clipped = false;
    Rect clip;       // canvas units
    float alpha = 1;
    bool blocks = true;
};

struct CanvasRecord {
    Handle<Canvas> canvas;
    int sortingOrder = 0;
    float scale = 1;
    std::vector<Entry> entries;
};

struct State {
    Vector2 screen{640.0f, 1136.0f};
    std::vector<CanvasRecord> records;
    bool dirty = true;
    // Raycast compares the frame and the engine id with the current ones; the id tells apart two
    // engines whose frame counts happen to match.
    int frame = -1;
    std::uint64_t engine = 0;
    int drawerId = 0;  // the interface's frame drawer, 0 before InstallRenderer
};

State& S() {
    static State s;
    return s;
}

// What an object inherits from its ancestors. Visit works on its own copy, so a change reaches the
// object's descendants but not its siblings.
struct VisitContext {
    Rect parentRect;
    RMat toCanvas;
    float alpha = 1;
    bool blocks = true;
    bool clipped = false;
    Rect clip;
};

// Transforms all four corners, because under rotation any of them can be the outermost: a 2 by 2
// square turned by 45 degrees needs a box about 2.83 wide. A rotated mask therefore clips to this
// upright box, not to its slanted edges.
Rect Bounds(const RMat& m, const Rect& r) {
    RVec2 p[4] = {m.Apply({r.xMin(), r.yMin()}), m.Apply({r.xMin(), r.yMax()}), m.Apply({r.xMax(), r.yMax()}),
                  m.Apply({r.xMax(), r.yMin()})};
    float x0 = p[0].x, y0 = p[0].y, x1 = p[0].x, y1 = p[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, p[i].x);
        y0 = std::min(y0, p[i].y);
        x1 = std::max(x1, p[i].x);
        y1 = std::max(y1, p[i].y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

// Rectangles that do not meet give a size of zero, not a negative one: x ranges 0 to 10 and 20 to
// 30 give x0 = 20 and x1 = 10, and x1 is raised to 20.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

// Records an object before its children, so a higher index in rec.entries lies on top. An inactive
// object leaves out its whole subtree.
void Visit(GameObject* g, const VisitContext& in, bool isRoot, CanvasRecord& rec) {
    if (!g->activeInHierarchy()) return;
    VisitContext ctx = in;
    RectTransform* rt = g->GetComponent<RectTransform>();
    // Stands in for objects without a RectTransform, so the steps below find no parts and need no
    // separate test.
    static const RectTransform::Parts kNone;
    const RectTransform::Parts& parts = rt ? rt->parts() : kNone;
    // A non-root object without a RectTransform keeps this default rectangle, and its children are
    // then placed against it.
    Rect rect;
    if (isRoot) {
        // The root takes the canvas rectangle and matrix as given; it is neither fitted nor
        // placed, and its own transform is not applied.
        rect = in.parentRect;
    } else {
        // Sizing first, so the object is placed with its final size.
        if (parts.fitter && parts.fitter->enabled()) parts.fitter->Fit();
        if (rt) {
            rt->Place(in.parentRect);
            rect = rt->RectIn(in.parentRect);
        }
        // Read after Place, so the matrix holds the position just set.
        ctx.toCanvas = in.toCanvas * ToRMat(g->transform()->LocalMatrix());
    }
    if (CanvasGroup* cg = parts.group; cg && cg->enabled()) {
        // Opacities multiply down the tree: 0.5 inside 0.5 gives 0.25. A group that ignores its
        // parents starts again from its own values; otherwise an ancestor that lets input through
        // cannot be overruled.
        ctx.alpha = cg->ignoreParentGroups() ? cg->alpha() : ctx.alpha * cg->alpha();
        ctx.blocks = cg->ignoreParentGroups() ? cg->blocksRaycasts() : ctx.blocks && cg->blocksRaycasts();
    }
    bool inverted = false;
    RMat inverse;
    for (Graphic* gr : parts.graphics) {
        if (!gr->isActiveAndEnabled()) continue;
        // The inverse is worked out at the first enabled graphic and shared by the rest, so
        // objects that draw nothing cost no inversion.
        if (!inverted) {
            inverse = ctx.toCanvas.Inverse();
            inverted = true;
        }
        Entry& e = rec.entries.emplace_back();
        e.graphic = gr;
        e.toCanvas = ctx.toCanvas;
        e.fromCanvas = inverse;
        e.rect = rect;
        e.clipped = ctx.clipped;
        e.clip = ctx.clip;
        e.alpha = ctx.alpha;
        e.blocks = ctx.blocks;
    }
    // Must run before the children are visited below, since their placement uses what the layout
    // group sets.
    if (parts.layout && parts.layout->enabled()) parts.layout->SetLayout();
    // Comes after the object's own graphics are recorded, so a mask clips its descendants but not
    // itself. Nested masks narrow the area to their overlap.
    if (parts.mask && parts.mask->enabled()) {
        Rect b = Bounds(ctx.toCanvas, rect);
        ctx.clip = ctx.clipped ? Intersect(ctx.clip, b) : b;
        ctx.clipped = true;
    }
    ctx.parentRect = rect;
    Transform* t = g->transform();
    for (int i = 0; i < t->childCount(); ++i) Visit(t->GetChild(i)->gameObject(), ctx, false, rec);
}

}  // namespace

void UISystem::SetScreenSize(float width, float height) {
    State& s = S();
    // A size of zero or less is ignored and the former one stays in force.
    if (width <= 0 || height <= 0) return;
    if (s.screen.x != width || s.screen.y != height) {
        s.screen = {width, height};
        s.dirty = true;
    }
}

Vector2 UISystem::screenSize() { return S().screen; }

void UISystem::MarkDirty() { S().dirty = true; }

void UISystem::UpdateLayout() {
    State& s = S();
    std::vector<Canvas*> canvases = Canvas::RootCanvases();
    // Records are reused between passes, so their entry lists keep their storage. They follow the
    // order of RootCanvases, which Draw walks forward and Raycast backward.
    s.records.resize(canvases.size());
    for (std::size_t i = 0; i < canvases.size(); ++i) {
        Canvas* c = canvases[i];
        CanvasRecord& rec = s.records[i];
        rec.canvas = c;
        rec.sortingOrder = c->sortingOrder();
        rec.scale = c->scaleFactor();
        rec.entries.clear();
        Vector2 size = c->size();
        VisitContext ctx;
        // The canvas rectangle is centred on the origin and the matrix moves it to start at zero:
        // for 640 by 1136 it begins at (-320, -568) and is shifted by (320, 568).
        ctx.parentRect = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
        ctx.toCanvas = RMat::Translate(size.x * 0.5f, size.y * 0.5f);
        Visit(c->gameObject(), ctx, true, rec);
    }
    s.dirty = false;
    s.frame = Time::frameCount();
    s.engine = Engine::Current().id();
}

void UISystem::Draw(Renderer& renderer) {
    // The size has to be set before the layout pass, because canvases scale to it.
    SetScreenSize(static_cast<float>(renderer.width()), static_cast<float>(renderer.height()));
    UpdateLayout();
    State& s = S();
    if (s.records.empty()) return;
    renderer.Flush();  // what was drawn before lies under the interface
    Camera previous = renderer.camera();
    renderer.SetCamera(Camera::PixelCamera(static_cast<float>(renderer.width()), static_cast<float>(renderer.height())));
    for (CanvasRecord& rec : s.records) {
        if (!rec.canvas) continue;
        bool clipPushed = false;
        Rect current;
        RMat toScreen = RMat::Scale(rec.scale, rec.scale);
        for (Entry& e : rec.entries) {
            Graphic* g = e.graphic.get();
            if (!g || !g->isActiveAndEnabled()) continue;
            // The clip changes only where an entry's clip differs from the one in force, so
            // neighbours under one mask share a push. At most one rectangle is pushed here at a
            // time, since nested masks were already intersected.
            if (e.clipped != clipPushed || (e.clipped && !(e.clip == current))) {
                if (clipPushed) renderer.PopClipRect();
                clipPushed = e.clipped;
                current = e.clip;
                if (clipPushed)
                    renderer.PushClipRect({e.clip.x * rec.scale, e.clip.y * rec.scale, e.clip.width * rec.scale,
                                           e.clip.height * rec.scale});
            }
            // Tested after the push and pop above, so the clip bookkeeping stays in step even when
            // the graphic is skipped.
            if (e.clipped && (e.clip.width <= 0 || e.clip.height <= 0)) continue;
            GraphicDrawContext ctx;
            ctx.renderer = &renderer;
            ctx.toScreen = toScreen * e.toCanvas;
            ctx.rect = e.rect;
            ctx.alpha = e.alpha;
            g->Draw(ctx);
        }
        // Removes the last clip, so the next canvas, which may have another scale, starts
        // unclipped.
        if (clipPushed) renderer.PopClipRect();
    }
    renderer.SetCamera(previous);
}

void UISystem::InstallRenderer() {
    State& s = S();
    // Installed once; again after FrameRenderers::Clear (a later runner in the same process).
    if (s.drawerId && FrameRenderers::Contains(s.drawerId)) return;
    s.drawerId = FrameRenderers::Add(FrameRenderers::UIOrder, [](Renderer& r) { UISystem::Draw(r); });
}

void UISystem::Raycast(Vector2 screenPos, std::vector<RaycastResult>& out) {
    out.clear();
    State& s = S();
    if (s.dirty || s.frame != Time::frameCount() || s.engine != Engine::Current().id()) UpdateLayout();
    int depthBase = 0;
    for (const CanvasRecord& rec : s.records) depthBase += static_cast<int>(rec.entries.size());
    for (auto it = s.records.rbegin(); it != s.records.rend(); ++it) {
        const CanvasRecord& rec = *it;
        Canvas* canvas = rec.canvas.get();
        if (!canvas) continue;
        // Entries are kept in canvas units, so the point is converted first: pixel 320 at scale 2
        // becomes 160.
        Vector2 p = screenPos / rec.scale;
        for (int i = static_cast<int>(rec.entries.size()) - 1; i >= 0; --i) {
            const Entry& e = rec.entries[i];
            if (!e.blocks) continue;
            Graphic* g = e.graphic.get();
            if (!g || !g->raycastTarget() || !g->isActiveAndEnabled()) continue;
            if (e.clipped && !e.clip.Contains(p)) continue;
            Vector2 local = FromR(e.fromCanvas.Apply(ToR(p)));
            if (!g->HitTest(local, e.rect)) continue;
            RaycastResult r;
            r.gameObject = g->gameObject();
            r.graphic = g;
            r.canvas = canvas;
            r.sortingOrder = rec.sortingOrder;
            // An index within this canvas, so depths from different canvases compare only together
            // with sortingOrder.
            r.depth = i;
            r.screenPosition = screenPos;
            out.push_back(r);
        }
    }
}

std::vector<RaycastResult> UISystem::Raycast(Vector2 screenPos) {
    std::vector<RaycastResult> out;
    Raycast(screenPos, out);
    return out;
}

bool UISystem::IsPointerOverUI(Vector2 screenPos) {
    // Kept between calls to reuse its storage; Raycast clears it first.
    static std::vector<RaycastResult> hits;
    Raycast(screenPos, hits);
    return !hits.empty();
}

GameObject* UISystem::RaycastTop(Vector2 screenPos) {
    static std::vector<RaycastResult> hits;
    Raycast(screenPos, hits);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

}  // namespace engine::ui
