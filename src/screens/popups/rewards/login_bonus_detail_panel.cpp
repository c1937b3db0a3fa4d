/*
 * Fills one day's row of a login bonus. SetBonusData stores the day, writes its caption and check
 * mark and hands the first reward to AppendBonus, which copies an icon out of a hidden template.
 * The stored detail and the today flag are kept after the call: a language change rewrites the
 * caption from them, and ShowEffect does nothing unless the flag is set.
 */
#include "screens/popups/rewards/login_bonus_detail_panel.h"

#include "engine/core/game_object.h"
#include "screens/popups/common/template_rows.h"
#include "shell/app_res.h"

void LoginBonusDetailPanel::DeclareFields(engine::FieldList& f) {
    UIAlphaPanel::DeclareFields(f);
    f.Add("txtDay", &LoginBonusDetailPanel::txtDay);
    f.Add("pnlRewardBase", &LoginBonusDetailPanel::pnlRewardBase);
    f.Add("imgChecked", &LoginBonusDetailPanel::imgChecked);
    f.Add("todayEffect", &LoginBonusDetailPanel::todayEffect);
}

void LoginBonusDetailPanel::Start() { Bind(); }

// Runs once, from Start or from the first fill, whichever comes first, so a row can be filled
// before its Start. The effect stays off until ShowEffect.
void LoginBonusDetailPanel::Bind() {
    if (m_Bound) return;
    m_Bound = true;
    template_rows::HideTemplate(pnlRewardBase.get());
    if (engine::ParticleSystem* effect = todayEffect.get()) effect->gameObject()->SetActive(false);
}

void LoginBonusDetailPanel::SetBonusData(const DBMLoginBonusDetail& detail, int32_t today) {
    Bind();
    m_DBMBonusDetail = detail;
    m_IsToday = today == detail.login_day;
    SetDayText();
    // With today at 3, days 1 to 3 are checked and day 4 is not.
    SetCheckMark(today >= detail.login_day);
    AppendBonus(detail);
}

void LoginBonusDetailPanel::AppendBonus(const DBMLoginBonusDetail& detail) {
    Bind();
    RewardPanel* reward = template_rows::AddFromTemplate(pnlRewardBase.get());
    if (!reward) return;
    m_RewardPanels.emplace_back(reward);
    reward->SetReward(detail.ToRewardInfo(), true, false);
}

void LoginBonusDetailPanel::SetDayText() {
    // The popup's template row gets language changes too but holds no detail, so its caption stays
    // as it is.
    if (!m_DBMBonusDetail) return;
    engine::ui::Text* t = txtDay.get();
    if (!t) return;
    t->SetText(m_IsToday ? AppRes::ToText(AppRes::Str::today)
                         : AppRes::ToFormat(AppRes::Str::count_day, m_DBMBonusDetail->login_day));
}

void LoginBonusDetailPanel::SetCheckMark(bool visible) {
    if (engine::ui::Image* img = imgChecked.get()) img->gameObject()->SetActive(visible);
}

bool LoginBonusDetailPanel::IsCheckMarkShown() const {
    const engine::ui::Image* img = imgChecked.get();
    return img && img->gameObject()->activeSelf();
}

void LoginBonusDetailPanel::ShowEffect() {
    if (!m_IsToday) return;
    if (engine::ParticleSystem* effect = todayEffect.get()) {
        effect->gameObject()->SetActive(true);
        effect->Play();
    }
}

void LoginBonusDetailPanel::OnChangeLanguage(int) { SetDayText(); }

ENGINE_REGISTER_COMPONENT(LoginBonusDetailPanel);
