/*
 * Fills a scroll list with one reward icon per area drop and shows it as a modal popup. The icons
 * are rebuilt on each showing, before the popup opens.
 */
#include "screens/popups/notices/area_drop_popup.h"

#include "screens/popups/common/popup_looks.h"
#include "screens/popups/common/template_rows.h"
#include "shell/ui/common_panels.h"

void AreaDropPopup::DeclareFields(engine::FieldList& f) {
    UIBasePopup::DeclareFields(f);
    f.Add("btnClose", &AreaDropPopup::btnClose);
    f.Add("lblCaption", &AreaDropPopup::lblCaption);
    f.Add("scrDrops", &AreaDropPopup::scrDrops);
    f.Add("pnlRewardBase", &AreaDropPopup::pnlRewardBase);
}

void AreaDropPopup::Start() { Bind(); }

void AreaDropPopup::Bind() {
    if (m_Bound) return;
    m_Bound = true;
    if (UISoundButton* b = btnClose.get()) b->onClick.AddListener([this](UIReactor*) { Hide(); });
    template_rows::HideTemplate(pnlRewardBase.get());
}

void AreaDropPopup::ShowAreaDrops(UIView* parent, const AreaInfo& areaInfo, std::function<void()> close) {
    Bind();
    template_rows::DestroyRows(m_RewardPanelList);
    // An area without drops still opens the popup, with an empty list, since the old icons are
    // already destroyed.
    if (areaInfo.drops) {
        for (const RewardInfo& drop : *areaInfo.drops) {
            RewardPanel* icon = template_rows::AddFromTemplate(pnlRewardBase.get());
            // The template is the same for each drop, so once no copy can be made the rest are not
            // tried.
            if (!icon) break;
            m_RewardPanelList.emplace_back(icon);
            icon->SetReward(drop, true, false);
        }
    }
    ScrollRectExtensions::ToScrollTop(scrDrops.get());
    // Wraps the plain callback to fit the view event, and allows it to be empty.
    ShowModal(parent, [close = std::move(close)](UIView*) {
        if (close) close();
    });
}

void AreaDropPopup::OnChangeLanguage(int) { popup_looks::SetLabel(lblCaption.get(), AppRes::Str::caption_area_drops); }

ENGINE_REGISTER_COMPONENT(AreaDropPopup);
