#pragma once
// A headless picture of an arena: an offscreen display that each frame draws the scene under a
// sky-blue clear colour through one orthographic camera at 100 pixels per unit. Made after the
// arena's engine and gone before it (it resets the engine, then takes the render system down).
#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/display.h"
#include "engine/render/frame_renderers.h"
#include "engine/scene_render/camera_component.h"
#include "engine/scene_render/render_settings.h"
#include "engine/scene_render/render_system.h"

namespace enemy_test {

class ArenaPicture {
public:
    // A picture of `width` x `height` pixels whose centre shows the world point (x, y).
    ArenaPicture(engine::Engine& engine, int width, int height, float x, float y)
        : display(width, height), m_Engine(engine) {
        engine::RenderSettings::Reset();
        engine::RenderSystem::Install();
        engine.hooks().render.Add([this] {
            display.renderer().BeginFrame(engine::RColor(0.62f, 0.8f, 0.93f));
            engine::FrameRenderers::DrawAll(display.renderer());
            display.renderer().EndFrame();
        });
        engine::GameObject* g = engine::GameObject::Create("Camera");
        g->transform()->SetPosition({x, y, -10});
        auto* cam = g->AddComponent<engine::CameraComponent>();
        cam->SetOrthographicSize(height / 200.0f);
        cam->SetBackgroundColor(engine::Color(0.62f, 0.8f, 0.93f, 1));
    }
    ~ArenaPicture() {
        m_Engine.Reset();
        engine::RenderSystem::Uninstall();
    }
    ArenaPicture(const ArenaPicture&) = delete;
    ArenaPicture& operator=(const ArenaPicture&) = delete;

    // Whether the pixel (x, y), rows counted from the bottom, shows something other than the sky.
    bool Drawn(int x, int y) {
        const engine::RGBA8 c = display.ReadPixel(x, y);
        return std::abs(c.r - 158) + std::abs(c.g - 204) + std::abs(c.b - 237) > 40;
    }

    engine::OffscreenDisplay display;

private:
    engine::Engine& m_Engine;
};

}  // namespace enemy_test
