#pragma once
// Light panels without close callbacks: UIPanel shows and hides its object at once; UIAlphaPanel
// adds the group opacity of its object.
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/ui/canvas.h"

class UIPanel : public engine::Component {
public:
    bool IsVisible() const;
    // Changes the object's active state only when it differs.
    void IsVisible(bool visible);

    virtual void Show() { IsVisible(true); }
    virtual void Hide() { IsVisible(false); }
};

class UIAlphaPanel : public UIPanel {
public:
    engine::Handle<engine::ui::CanvasGroup> m_CanvasGroup;

    static void DeclareFields(engine::FieldList& f);

    // The stored group, else the one on this object (kept once found); null when none.
    engine::ui::CanvasGroup* canvasGroup();
    // The group opacity (1 without a group); writing it does nothing without a group.
    float alpha();
    void alpha(float value);
};
