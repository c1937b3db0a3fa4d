#pragma once
// Canvas: a screen-space overlay that user-interface objects draw on; CanvasGroup: opacity and
// input switches for a whole subtree; RectMask: clips the children of its rectangle.
//
// A canvas is `referenceWidth` (640) canvas units wide and as tall as the screen's shape gives
// (640 x 1136 on a 9:16 screen, 640 x 1386 on a 1080 x 2340 one). Canvas units have their
// origin at the canvas's lower-left corner; children of the canvas are placed in its rectangle
// (-w/2, -h/2, w, h) around its centre. Only top-most canvases (no Canvas above them) draw;
// they draw in ascending sortingOrder, equal orders in the order they were enabled.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/component_registry.h"
#include "engine/core/vector_math.h"

namespace engine::ui {

class RectTransform;

}  // namespace engine::ui

namespace engine {
class CameraComponent;
}

namespace engine::ui {

class Canvas : public Component {
public:
    int m_sortingOrder = 0;
    float m_referenceWidth = 640.0f;

    static void DeclareFields(FieldList& f);

    int sortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }
    float referenceWidth() const { return m_referenceWidth; }

    // Canvas size in canvas units for the current screen.
    Vector2 size() const;
    // Screen pixels per canvas unit.
    float scaleFactor() const;
    Vector2 ScreenToCanvas(Vector2 screen) const;
    Vector2 CanvasToScreen(Vector2 canvas) const;
    // Whether no Canvas sits above this one.
    bool isRootCanvas() const;

    // The camera the canvas is rendered for: the interface camera of the scene. The canvas
    // still draws as a screen overlay; effects that map world points to the interface read it.
    CameraComponent* worldCamera() const;
    void SetWorldCamera(CameraComponent* camera);

    // Enabled root canvases, in drawing order.
    static std::vector<Canvas*> RootCanvases();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    std::uint64_t enableSerial() const { return m_enableSerial; }

private:
    std::uint64_t m_enableSerial = 0;
    Handle<CameraComponent> m_worldCamera;
};

class CanvasGroup : public Component {
public:
    float m_alpha = 1.0f;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
    bool m_ignoreParentGroups = false;

    static void DeclareFields(FieldList& f);

    float alpha() const { return m_alpha; }
    void SetAlpha(float a);
    bool interactable() const { return m_interactable; }
    void SetInteractable(bool v) { m_interactable = v; }
    bool blocksRaycasts() const { return m_blocksRaycasts; }
    void SetBlocksRaycasts(bool v);
    bool ignoreParentGroups() const { return m_ignoreParentGroups; }
    void SetIgnoreParentGroups(bool v);

    void OnEnable() override;
    void OnDisable() override;

    // Product of the enabled groups' alphas from `g` up (stopping at a group that ignores its parents).
    static float EffectiveAlpha(const GameObject* g);
    // Whether every enabled group from `g` up lets its subtree be interacted with / hit.
    static bool AllowsInteraction(const GameObject* g);
    static bool AllowsRaycasts(const GameObject* g);
};

// Clips the drawing and the hit tests of its children to its own rectangle (axis-aligned bounds).
class RectMask : public Component {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine::ui
