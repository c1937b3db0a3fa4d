#pragma once
// A sound button with a notice badge.
#include "shell/ui/ui_sound_button.h"

class NoticeButton : public UISoundButton {
public:
    engine::Handle<engine::ui::Image> m_NoticeIcon;

    static void DeclareFields(engine::FieldList& f);

    engine::ui::Image* noticeIcon() const { return m_NoticeIcon.get(); }
    // The badge exists and its object is active; writes switch its object (without a badge
    // they do nothing).
    bool IsNoticeVisible() const;
    void IsNoticeVisible(bool visible);
    void ShowNoticeIcon() { IsNoticeVisible(true); }
    void HideNoticeIcon() { IsNoticeVisible(false); }
};
