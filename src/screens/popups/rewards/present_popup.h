#pragma once
// The present popup: one row per present received at this start, each with its message and
// rewards. It only shows (the presents were granted before it opens); its close button is its
// only way out.
#include <functional>
#include <vector>

#include "engine/ui/text.h"
#include "models/present_model.h"
#include "screens/popups/rewards/present_detail_panel.h"
#include "shell/ui/ui_base_popup.h"
#include "shell/ui/ui_lockable_widgets.h"
#include "shell/ui/ui_sound_button.h"

class PresentPopup : public UIBasePopup {
public:
    using OnClose = std::function<void()>;

    engine::Handle<UISoundButton> btnClose;
    engine::Handle<engine::ui::Text> lblCaption;
    engine::Handle<UIScrollRect> scrPresent;
    engine::Handle<PresentDetailPanel> pnlPresentDetailBase;

    static void DeclareFields(engine::FieldList& f);

    // Rebuilds the rows and shows the popup modally over `parent`; `onClose` runs once it has
    // hidden and the parent is free.
    void ShowPresents(UIView* parent, const std::vector<PresentInfo>& presentInfos, OnClose onClose);
    void SetPresentInfo(const std::vector<PresentInfo>& presentInfos);

    const std::vector<engine::Handle<PresentDetailPanel>>& detailPanels() const { return m_DetailPanelList; }

    void Start() override;
    void OnChangeLanguage(int lang) override;

private:
    void Bind();

    std::vector<engine::Handle<PresentDetailPanel>> m_DetailPanelList;
    std::vector<PresentInfo> m_PresentInfos;
    bool m_Bound = false;
};
