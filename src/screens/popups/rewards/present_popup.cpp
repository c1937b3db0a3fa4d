/*
 * Lists received presents, one row each. ShowPresents has SetPresentInfo replace the rows and then
 * opens the popup modally, so the list is complete before it is shown. The rows are copies of a
 * hidden template and write their own messages; a language change is passed on to each of them.
 */
#include "screens/popups/rewards/present_popup.h"

#include "screens/popups/common/popup_looks.h"
#include "screens/popups/common/template_rows.h"
#include "shell/ui/common_panels.h"

void PresentPopup::DeclareFields(engine::FieldList& f) {
    UIBasePopup::DeclareFields(f);
    f.Add("btnClose", &PresentPopup::btnClose);
    f.Add("lblCaption", &PresentPopup::lblCaption);
    f.Add("scrPresent", &PresentPopup::scrPresent);
    f.Add("pnlPresentDetailBase", &PresentPopup::pnlPresentDetailBase);
}

void PresentPopup::Start() { Bind(); }

void PresentPopup::Bind() {
    if (m_Bound) return;
    m_Bound = true;
    if (UISoundButton* b = btnClose.get()) b->onClick.AddListener([this](UIReactor*) { Hide(); });
    template_rows::HideTemplate(pnlPresentDetailBase.get());
}

void PresentPopup::ShowPresents(UIView* parent, const std::vector<PresentInfo>& presentInfos, OnClose onClose) {
    // Start may not have run yet, and the close button needs its listener before the popup opens.
    // An empty list still opens it, without rows.
    Bind();
    SetPresentInfo(presentInfos);
    ShowModal(parent, [onClose = std::move(onClose)](UIView*) {
        if (onClose) onClose();
    });
}

void PresentPopup::SetPresentInfo(const std::vector<PresentInfo>& presentInfos) {
    Bind();
    template_rows::DestroyRows(m_DetailPanelList);
    m_PresentInfos = presentInfos;
    for (const PresentInfo& present : m_PresentInfos) {
        PresentDetailPanel* row = template_rows::AddFromTemplate(pnlPresentDetailBase.get());
        // Without a template no later present could get a row either.
        if (!row) break;
        m_DetailPanelList.emplace_back(row);
        row->SetPresentInfo(present);
    }
    // A new list starts at its first present, not where the last one was left.
    ScrollRectExtensions::ToScrollTop(scrPresent.get());
}

void PresentPopup::OnChangeLanguage(int lang) {
    popup_looks::SetLabel(lblCaption.get(), AppRes::Str::caption_present);
    if (PresentDetailPanel* base = pnlPresentDetailBase.get()) base->OnChangeLanguage(lang);
    for (const engine::Handle<PresentDetailPanel>& row : m_DetailPanelList)
        if (row) row->OnChangeLanguage(lang);
}

ENGINE_REGISTER_COMPONENT(PresentPopup);
