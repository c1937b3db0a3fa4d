/*
 * Layers the home tab's two looks over NoticeTabButton's own selection handling: caption
 * visibility, the icon's lift and the rectangle's width.
 */
#include "screens/home/home_tab_button.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

ENGINE_REGISTER_COMPONENT(HomeTabButton);

void HomeTabButton::DeclareFields(engine::FieldList& f) {
    NoticeTabButton::DeclareFields(f);
    f.Add("m_IconRift", &HomeTabButton::m_IconRift);
}

void HomeTabButton::Select(bool isSelectAction) {
    // Switched on before the base call and, in Deselect, off after it, so the base class works on
    // an active caption both times.
    if (engine::ui::Text* c = caption()) c->gameObject()->SetActive(true);
    NoticeTabButton::Select(isSelectAction);
    if (engine::ui::Image* i = icon()) {
        engine::Transform* t = i->transform();
        t->SetLocalPosition(t->localPosition() + engine::Vector3{0, m_IconRift, 0});
    }
    SetWidth(SelectWidth);
}

void HomeTabButton::Deselect() {
    NoticeTabButton::Deselect();
    if (engine::ui::Text* c = caption()) c->gameObject()->SetActive(false);
    SetWidth(DeselectWidth);
}

void HomeTabButton::SetWidth(float w) {
    if (auto* rect = GetComponent<engine::ui::RectTransform>()) {
        const engine::Vector2 size = rect->sizeDelta();
        // The height is read back and passed on, so the layout's own height survives both widths.
        rect->SetSizeDelta({w, size.y});
    }
}
