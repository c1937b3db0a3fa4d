#pragma once
// The tab button of the home tab bar: the selected tab is wide, shows its caption and lifts its
// icon; the others are narrow and show only their icons.
#include "shell/ui/ui_tab_button.h"

class HomeTabButton : public NoticeTabButton {
public:
    static constexpr float SelectWidth = 114.0f;
    static constexpr float DeselectWidth = 89.0f;

    // How far the icon rises on the selected tab.
    float m_IconRift = 10.0f;

    static void DeclareFields(engine::FieldList& f);

    void Select(bool isSelectAction) override;
    void Deselect() override;
    // The width of the button's rectangle; its height is kept.
    void SetWidth(float w);
};
