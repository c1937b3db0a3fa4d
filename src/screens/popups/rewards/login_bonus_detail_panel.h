#pragma once
// One day of a login bonus campaign: its day caption ("Day 3" or "Today"), a check mark on the
// days already stamped and one reward icon per reward of that day.
#include <optional>
#include <vector>

#include "datastore/dbm_login_bonus.h"
#include "engine/scene_render/particle_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "screens/popups/rewards/reward_panel.h"
#include "shell/ui/i_locale.h"
#include "shell/ui/ui_panel.h"

class LoginBonusDetailPanel : public UIAlphaPanel, public ILocale {
public:
    engine::Handle<engine::ui::Text> txtDay;
    engine::Handle<RewardPanel> pnlRewardBase;
    engine::Handle<engine::ui::Image> imgChecked;
    engine::Handle<engine::ParticleSystem> todayEffect;

    static void DeclareFields(engine::FieldList& f);

    // Takes the row's first detail: day caption, check mark (today and every earlier day) and
    // its reward icon.
    void SetBonusData(const DBMLoginBonusDetail& detail, int32_t today);
    // Another reward of the same day: one more icon.
    void AppendBonus(const DBMLoginBonusDetail& detail);

    void ShowCheckMark() { SetCheckMark(true); }
    void HideCheckMark() { SetCheckMark(false); }
    bool IsCheckMarkShown() const;
    // Plays the stamp effect on today's row (when the layout has one).
    void ShowEffect();

    bool IsToday() const { return m_IsToday; }
    const std::optional<DBMLoginBonusDetail>& detail() const { return m_DBMBonusDetail; }
    const std::vector<engine::Handle<RewardPanel>>& rewardPanels() const { return m_RewardPanels; }

    void Start() override;
    void OnChangeLanguage(int lang) override;

private:
    void Bind();
    void SetDayText();
    void SetCheckMark(bool visible);

    std::optional<DBMLoginBonusDetail> m_DBMBonusDetail;
    std::vector<engine::Handle<RewardPanel>> m_RewardPanels;
    bool m_IsToday = false;
    bool m_Bound = false;
};
