#pragma once
// The list of what an area can drop, as reward icons rebuilt from a hidden template.
#include <functional>
#include <vector>

#include "engine/ui/text.h"
#include "models/area_stage_model.h"
#include "screens/popups/rewards/reward_panel.h"
#include "shell/ui/ui_base_popup.h"
#include "shell/ui/ui_lockable_widgets.h"
#include "shell/ui/ui_sound_button.h"

class AreaDropPopup : public UIBasePopup {
public:
    engine::Handle<UISoundButton> btnClose;
    engine::Handle<engine::ui::Text> lblCaption;
    engine::Handle<UIScrollRect> scrDrops;
    engine::Handle<RewardPanel> pnlRewardBase;

    static void DeclareFields(engine::FieldList& f);

    // Rebuilds the icons from `areaInfo.drops` and shows the popup modally over `parent`;
    // `close` runs once it has hidden.
    void ShowAreaDrops(UIView* parent, const AreaInfo& areaInfo, std::function<void()> close);
    const std::vector<engine::Handle<RewardPanel>>& rewardPanels() const { return m_RewardPanelList; }

    void Start() override;
    void OnChangeLanguage(int lang) override;

private:
    void Bind();
    std::vector<engine::Handle<RewardPanel>> m_RewardPanelList;
    bool m_Bound = false;
};
