#pragma once
// The skill page's list: one SkillDetailPanel row per skill, rebuilt from the hidden template
// row at every SetUnlockSkills, with the feature hint above it.
#include <cstdint>
#include <vector>

#include "engine/ui/text.h"
#include "screens/home/skill_detail_panel.h"
#include "shell/ui/i_locale.h"
#include "shell/ui/ui_lockable_widgets.h"
#include "shell/ui/ui_panel.h"

class SkillUnlockPanel : public UIAlphaPanel, public ILocale {
public:
    engine::Handle<SkillDetailPanel> pnlSkillDetailBase;
    engine::Handle<UIScrollRect> scrSkills;
    engine::Handle<engine::ui::Text> lblFeatureHint;

    static void DeclareFields(engine::FieldList& f);

    // Rebuilds the rows in the order given; every row's reports go to these callbacks unchanged.
    void SetUnlockSkills(const std::vector<SkillInfo>& skills, int64_t coins, int64_t gems,
                         SkillDetailPanel::OnShowHint onHint, SkillDetailPanel::OnDoneUnlock onUnlock,
                         SkillDetailPanel::OnDoneAcquire onAcquire);
    // Redraws every row with new coin and gem counts.
    void RefreshUnlockSkills(int64_t coins, int64_t gems);
    void SetScrollTop();

    const std::vector<engine::Handle<SkillDetailPanel>>& detailPanels() const { return m_ListSkillDetailPanels; }

    void Start() override;
    void OnChangeLanguage(int lang) override;

private:
    std::vector<engine::Handle<SkillDetailPanel>> m_ListSkillDetailPanels;
    SkillDetailPanel::OnShowHint m_OnHint;
    SkillDetailPanel::OnDoneUnlock m_OnUnlock;
    SkillDetailPanel::OnDoneAcquire m_OnAcquire;
};
