/*
 * Fills one present's row: SetPresentInfo stores the present, writes its message and copies one
 * icon per detail out of a hidden template, while a language change rewrites the message from the
 * stored present and leaves the icons alone.
 */
#include "screens/popups/rewards/present_detail_panel.h"

#include "screens/popups/common/template_rows.h"
#include "shell/app_text.h"

void PresentDetailPanel::DeclareFields(engine::FieldList& f) {
    UIAlphaPanel::DeclareFields(f);
    f.Add("lblMessage", &PresentDetailPanel::lblMessage);
    f.Add("pnlRewardBase", &PresentDetailPanel::pnlRewardBase);
}

void PresentDetailPanel::Start() { Bind(); }

void PresentDetailPanel::Bind() {
    if (m_Bound) return;
    m_Bound = true;
    template_rows::HideTemplate(pnlRewardBase.get());
}

void PresentDetailPanel::SetPresentInfo(const PresentInfo& present) {
    // The row may be filled before its Start has run.
    Bind();
    m_PresentInfo = present;
    SetMessage();
    for (const DBMPresentDetail& detail : present.details) {
        RewardPanel* reward = template_rows::AddFromTemplate(pnlRewardBase.get());
        if (!reward) break;
        m_RewardPanels.emplace_back(reward);
        reward->SetReward(detail.ToRewardInfo(), true, false);
    }
}

void PresentDetailPanel::SetMessage() {
    // The template row gets language changes as well but was never given a present.
    if (!m_PresentInfo) return;
    if (engine::ui::Text* t = lblMessage.get()) t->SetText(AppText::GetStr(m_PresentInfo->present.info_key.value_or("")));
}

void PresentDetailPanel::OnChangeLanguage(int) { SetMessage(); }

ENGINE_REGISTER_COMPONENT(PresentDetailPanel);
