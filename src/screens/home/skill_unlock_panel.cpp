/*
 * Builds the skill rows and relays their reports to one set of callbacks. Each row gets small
 * forwarding lambdas that look up this panel's members when called. RefreshUnlockSkills only hands
 * new counts to the rows, which redraw the skill they already hold, so an unlocked skill shows its
 * new state only after the rows receive new SkillInfo. An acquire reply redraws just its own row;
 * the others need RefreshUnlockSkills to see the new gem count.
 */
#include "screens/home/skill_unlock_panel.h"

#include "screens/popups/common/popup_looks.h"
#include "screens/popups/common/template_rows.h"
#include "shell/ui/common_panels.h"

void SkillUnlockPanel::DeclareFields(engine::FieldList& f) {
    UIAlphaPanel::DeclareFields(f);
    f.Add("pnlSkillDetailBase", &SkillUnlockPanel::pnlSkillDetailBase);
    f.Add("scrSkills", &SkillUnlockPanel::scrSkills);
    f.Add("lblFeatureHint", &SkillUnlockPanel::lblFeatureHint);
}

void SkillUnlockPanel::Start() { template_rows::HideTemplate(pnlSkillDetailBase.get()); }

void SkillUnlockPanel::SetUnlockSkills(const std::vector<SkillInfo>& skills, int64_t coins, int64_t gems,
                                       SkillDetailPanel::OnShowHint onHint, SkillDetailPanel::OnDoneUnlock onUnlock,
                                       SkillDetailPanel::OnDoneAcquire onAcquire) {
    // Repeated from Start because the list may be filled before Start has run.
    template_rows::HideTemplate(pnlSkillDetailBase.get());
    template_rows::DestroyRows(m_ListSkillDetailPanels);
    m_OnHint = std::move(onHint);
    m_OnUnlock = std::move(onUnlock);
    m_OnAcquire = std::move(onAcquire);
    for (const SkillInfo& skill : skills) {
        SkillDetailPanel* row = template_rows::AddFromTemplate(pnlSkillDetailBase.get());
        // Every row comes from the same template, so the build stops at the first one that cannot
        // be made.
        if (!row) break;
        m_ListSkillDetailPanels.emplace_back(row);
        row->SetSkillInfo(
            skill, coins, gems,
            [this](const std::string& text, engine::Vector3 position) {
                if (m_OnHint) m_OnHint(text, position);
            },
            [this](int32_t skillId) {
                if (m_OnUnlock) m_OnUnlock(skillId);
            },
            [this](int32_t skillId, int32_t step, SkillDetailPanel::AcquireReply reply) {
                // The reply is moved on untouched; whoever receives it calls it to update the row
                // that asked.
                if (m_OnAcquire) m_OnAcquire(skillId, step, std::move(reply));
            });
    }
}

void SkillUnlockPanel::RefreshUnlockSkills(int64_t coins, int64_t gems) {
    for (const engine::Handle<SkillDetailPanel>& row : m_ListSkillDetailPanels)
        if (row) row->Refresh(coins, gems);
}

void SkillUnlockPanel::SetScrollTop() { ScrollRectExtensions::ToScrollTop(scrSkills.get()); }

void SkillUnlockPanel::OnChangeLanguage(int lang) {
    popup_looks::SetLabel(lblFeatureHint.get(), AppRes::Str::msg_skill_acquire_feature);
    // The template is translated as well, so that rows made from it later start with captions in
    // the current language.
    if (SkillDetailPanel* base = pnlSkillDetailBase.get()) base->OnChangeLanguage(lang);
    for (const engine::Handle<SkillDetailPanel>& row : m_ListSkillDetailPanels)
        if (row) row->OnChangeLanguage(lang);
}

ENGINE_REGISTER_COMPONENT(SkillUnlockPanel);
