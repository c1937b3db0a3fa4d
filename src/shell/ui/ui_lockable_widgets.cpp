/*
 * Lists the scroll view's two bar handles as fields and passes the enabled state from Lock and
 * Unlock to whichever bars are set.
 */
#include "shell/ui/ui_lockable_widgets.h"

void UIScrollRect::DeclareFields(engine::FieldList& f) {
    UILockableWidget::DeclareFields(f);
    f.Add("m_VerticalScrollbar", &UIScrollRect::m_VerticalScrollbar);
    f.Add("m_HorizontalScrollbar", &UIScrollRect::m_HorizontalScrollbar);
}

void UIScrollRect::SwitchParts(bool enabled) {
    if (engine::ui::Selectable* bar = verticalScrollbar()) bar->SetEnabled(enabled);
    if (engine::ui::Selectable* bar = horizontalScrollbar()) bar->SetEnabled(enabled);
}
