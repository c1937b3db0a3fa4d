/*
 * Shows or hides the badge by switching its object, and reads the state back from that object, so
 * there is no separate flag to keep in step.
 */
#include "shell/ui/notice_button.h"

#include "engine/core/game_object.h"

ENGINE_REGISTER_COMPONENT(NoticeButton);

void NoticeButton::DeclareFields(engine::FieldList& f) {
    UISoundButton::DeclareFields(f);
    f.Add("m_NoticeIcon", &NoticeButton::m_NoticeIcon);
}

bool NoticeButton::IsNoticeVisible() const {
    engine::ui::Image* icon = m_NoticeIcon.get();
    // This is the badge's own switch; an inactive parent does not change the answer.
    return icon && icon->gameObject()->activeSelf();
}

void NoticeButton::IsNoticeVisible(bool visible) {
    if (engine::ui::Image* icon = m_NoticeIcon.get()) icon->gameObject()->SetActive(visible);
}
