#pragma once
// A world camera on an object: orthographic, looking along +z, placed by its
// object's Transform (x and y; rotation is not used). Registered in templates
// as "Camera".
//
// Points: screen points are logical pixels of the frame, origin bottom-left
// (where touches are reported); viewport points run 0..1 over the camera's
// viewport rectangle. The z of a converted point is carried through: a world
// point's screen/viewport z is its distance in front of the camera (world z
// minus camera z), and the other way back.
//
// After the camera has drawn, its full-screen passes run in the order they were
// added: each receives the camera's picture so far as a texture and paints the
// next picture (see AddPass).
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/vector_math.h"
#include "engine/render/camera.h"

namespace engine {

class Renderer;
class Texture;
struct Material;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class CameraComponent : public Component {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    // Serialised fields.
    float m_orthographicSize = 5.0f;
    Color m_backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    CameraClearFlags m_clearFlags = CameraClearFlags::SolidColor;
    float m_depth = 0.0f;
    Vector2 m_rectPosition{0, 0};  // viewport rectangle in 0..1 of the screen
    Vector2 m_rectSize{1, 1};
    int m_cullingMask = -1;        // layers drawn (bit per layer)

    static void DeclareFields(FieldList& f) {
        f.Add("orthographicSize", &CameraComponent::m_orthographicSize);
        f.Add("backgroundColor", &CameraComponent::m_backgroundColor);
        f.Add("clearFlags", &CameraComponent::m_clearFlags);
        f.Add("depth", &CameraComponent::m_depth);
        f.Add("rectPosition", &CameraComponent::m_rectPosition);
        f.Add("rectSize", &CameraComponent::m_rectSize);
        f.Add("cullingMask", &CameraComponent::m_cullingMask);
    }

    CameraComponent();
    ~CameraComponent() override;

    // The main camera: the first enabled camera tagged "MainCamera", else the first enabled
    // camera, else null.
    static CameraComponent* main();
    // The enabled cameras in the order they draw (depth, then enabling order).
    static std::vector<CameraComponent*> allCameras();

    float orthographicSize() const { return m_orthographicSize; }
    void SetOrthographicSize(float s) { m_orthographicSize = s; }
    Color backgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(const Color& c) { m_backgroundColor = c; }
    CameraClearFlags clearFlags() const { return m_clearFlags; }
    void SetClearFlags(CameraClearFlags f) { m_clearFlags = f; }
    float depth() const { return m_depth; }
    void SetDepth(float d) { m_depth = d; }
    Rect rect() const { return {m_rectPosition.x, m_rectPosition.y, m_rectSize.x, m_rectSize.y}; }
    void SetRect(const Rect& r) {
        m_rectPosition = {r.x, r.y};
        m_rectSize = {r.width, r.height};
    }
    int cullingMask() const { return m_cullingMask; }
    void SetCullingMask(int mask) { m_cullingMask = mask; }
    bool Sees(int layer) const { return layer >= 0 && layer < 32 && (static_cast<unsigned>(m_cullingMask) >> layer) & 1u; }

    // Screen size in pixels the conversions use (the render system's screen).
    float pixelWidth() const;
    float pixelHeight() const;
    float aspect() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;

    // The drawing camera for a screen of the given size.
    Camera ViewCamera(float screenWidth, float screenHeight) const;

    // Full-screen passes: `draw` paints the next picture into the renderer's current target
    // (already cleared) from `source`, the picture drawn so far. Returns an id for RemovePass.
    using PassFn = std::function<void(Renderer&, Texture& source)>;
    int AddPass(PassFn draw);
    // A pass through a material: runs the material's shader routine (see shader_library.h).
    // The material is read at every pass; it must outlive the pass.
    int AddMaterialPass(const Material* material);
    void RemovePass(int id);
    int passCount() const { return static_cast<int>(m_passes.size()); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class RenderSystem;
    struct Pass {
        int id;
        PassFn draw;
    };
    std::vector<Pass> m_passes;
    int m_nextPassId = 1;
    // Pictures for the passes (made when first needed, sized to the screen).
    std::unique_ptr<Texture> m_passTex[2];
    std::unique_ptr<Texture> m_copyTex;
};

}  // namespace engine
