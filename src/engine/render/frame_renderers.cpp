/*
 * Keeps one process-wide list of draw callbacks, sorted by order, and runs them in that sequence.
 * Add files a callback under a new id, which Remove and Contains then look up by linear search.
 * Nothing locks the list.
 */
#include "engine/render/frame_renderers.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

struct Entry {
    int id;
    int order;
    FrameRenderers::DrawFn fn;
};

std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

int& NextId() {
    static int next = 1;
    return next;
}

}  // namespace

int FrameRenderers::Add(int order, DrawFn fn) {
    auto& entries = Entries();
    // Clear does not reset this counter, so an id kept from before it won't match a drawer added
    // later.
    int id = NextId()++;
    // Keep the list sorted by order, stable for equal orders.
    auto pos = std::upper_bound(entries.begin(), entries.end(), order,
                                [](int o, const Entry& e) { return o < e.order; });
    entries.insert(pos, Entry{id, order, std::move(fn)});
    return id;
}

void FrameRenderers::Remove(int id) {
    auto& entries = Entries();
    entries.erase(std::remove_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; }),
                  entries.end());
}

bool FrameRenderers::Contains(int id) {
    const auto& entries = Entries();
    return std::any_of(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; });
}

void FrameRenderers::DrawAll(Renderer& renderer) {
    // Copy so a drawer may add or remove drawers while drawing.
    auto snapshot = Entries();
    // A drawer removed during this pass still runs in it, and one added waits for the next
    // DrawAll.
    for (auto& e : snapshot) {
        if (e.fn) e.fn(renderer);
    }
}

void FrameRenderers::Clear() { Entries().clear(); }

}  // namespace engine
