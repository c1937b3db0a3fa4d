#pragma once
// Everything that draws once per frame into the display's renderer registers here:
// the world's cameras, then the user interface on top. The runner's render hook
// calls DrawAll once per frame between BeginFrame and EndFrame.
#include <functional>

namespace engine {

class Renderer;

class FrameRenderers {
public:
    using DrawFn = std::function<void(Renderer&)>;

    // Suggested orders: the world's cameras draw at WorldOrder, the user interface at UIOrder.
    static constexpr int WorldOrder = 0;
    static constexpr int UIOrder = 100;

    // Lower orders draw first; equal orders draw in registration order. Returns an id for Remove.
    static int Add(int order, DrawFn fn);
    static void Remove(int id);
    // Whether the drawer with this id is registered (Clear drops every one).
    static bool Contains(int id);
    static void DrawAll(Renderer& renderer);
    static void Clear();
};

}  // namespace engine
