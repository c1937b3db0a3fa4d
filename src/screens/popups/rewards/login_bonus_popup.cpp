/*
 * Shows the first campaign of a list as rows of days and scrolls to today. ShowBonuses builds the
 * rows through SetPageInfo, opens the popup modally, forces a layout and then applies the stored
 * scroll offset a second time. ShowTodayFirst does all of that first, then takes today's check
 * mark and the close button away and lets a timed sequence bring them back. That sequence is
 * shared state: a new showing and the popup's destruction both kill it.
 */
#include "screens/popups/rewards/login_bonus_popup.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "screens/popups/common/template_rows.h"
#include "shell/app_res.h"
#include "shell/app_text.h"

void LoginBonusPopup::DeclareFields(engine::FieldList& f) {
    UIBasePopup::DeclareFields(f);
    f.Add("btnClose", &LoginBonusPopup::btnClose);
    f.Add("lblCaption", &LoginBonusPopup::lblCaption);
    f.Add("scrBonus", &LoginBonusPopup::scrBonus);
    f.Add("vlayoutGroup", &LoginBonusPopup::vlayoutGroup);
    f.Add("pnlBonusDetailBase", &LoginBonusPopup::pnlBonusDetailBase);
}

void LoginBonusPopup::Start() { Bind(); }

void LoginBonusPopup::Bind() {
    if (m_Bound) return;
    m_Bound = true;
    // m_Bound keeps this to one listener; a second one would call Hide twice per click.
    if (UISoundButton* b = btnClose.get()) b->onClick.AddListener([this](UIReactor*) { Hide(); });
    template_rows::HideTemplate(pnlBonusDetailBase.get());
}

void LoginBonusPopup::ShowBonuses(UIView* parent, const std::vector<LoginBonusInfo>& bonusInfos, OnClose onClose) {
    // Returns before anything changes, so earlier rows stay as they are and onClose is not called.
    if (bonusInfos.empty()) return;
    Bind();
    // A sequence left from an earlier showing would act on this one. It may also have been cut off
    // while the close button was hidden, so the button is switched on again here.
    m_SeqToday.Kill();
    SetCloseVisible(true);
    m_BonusInfos = bonusInfos;
    bonusPage = 0;
    SetPageInfo(m_BonusInfos[0]);
    ShowModal(parent, [onClose = std::move(onClose)](UIView*) {
        if (onClose) onClose();
    });
    // The scroll view bounds its content by the laid-out size, which a hidden popup does not
    // have yet: lay the new rows out now that the popup is active, then put today at the top
    // again, or the view's first update would pull the content back to the old bounds.
    engine::ui::UISystem::UpdateLayout();
    MoveScrollToday(m_ScrollToday);
}

void LoginBonusPopup::ShowTodayFirst(UIView* parent, const std::vector<LoginBonusInfo>& bonusInfos, OnClose onClose) {
    if (bonusInfos.empty()) return;
    ShowBonuses(parent, bonusInfos, std::move(onClose));
    engine::Handle<LoginBonusDetailPanel> today;
    for (const engine::Handle<LoginBonusDetailPanel>& row : m_listDetailPanels)
        if (row && row->IsToday()) {
            today = row;
            break;
        }
    // Without a row for today there is nothing to stamp. Leaving before the close button is hidden
    // matters, as only the sequence below would bring it back.
    if (!today) return;
    SetCloseVisible(false);
    today->HideCheckMark();

    engine::TweenManager& tm = engine::TweenManager::Instance();
    // The callbacks run later, when the row or the popup may be gone, so they hold handles and
    // test them before use. Counted from the start, the check mark comes at 0.3 and the close
    // button at 0.6.
    engine::Handle<LoginBonusPopup> self = this;
    m_SeqToday = tm.NewSequence();
    m_SeqToday.AppendInterval(TimeEffect)
        .AppendCallback([today] {
            if (!today) return;
            today->ShowCheckMark();
            today->ShowEffect();
            AppRes::Play(AppRes::Sound::Reward);
        })
        .AppendInterval(TimeEffect)
        .AppendCallback([self] {
            if (self) self->SetCloseVisible(true);
        })
        .SetLink([self] { return static_cast<bool>(self); });
}

void LoginBonusPopup::SetPageInfo(const LoginBonusInfo& bonusInfo) {
    template_rows::DestroyRows(m_listDetailPanels);
    if (engine::ui::Text* t = lblCaption.get()) t->SetText(AppText::GetStr(bonusInfo.rec.name_key.value_or("")));

    // Consecutive details of one day share a row, one reward icon each.
    LoginBonusDetailPanel* last = nullptr;
    // Only neighbouring details are merged: days 1, 1, 2 give two rows, the first with two icons,
    // while days 1, 2, 1 would give three. The test of last keeps the first detail from being
    // appended to nothing.
    int32_t lastDay = -1;
    for (const DBMLoginBonusDetail& detail : bonusInfo.details) {
        if (last && detail.login_day == lastDay) {
            last->AppendBonus(detail);
            continue;
        }
        LoginBonusDetailPanel* row = template_rows::AddFromTemplate(pnlBonusDetailBase.get());
        if (!row) break;
        m_listDetailPanels.emplace_back(row);
        row->SetBonusData(detail, bonusInfo.today);
        last = row;
        lastDay = detail.login_day;
    }

    // Today's row comes to the top: every earlier row with its spacing lies above it.
    float y = 0.0f;
    // The offset counts on equally high rows, one per day from day 1. With rows of 100, a spacing
    // of 10 and today at 3 it is (100 + 10) * 2 = 220; on day 1 it is 0.
    if (last) {
        const auto* rt = last->GetComponent<engine::ui::RectTransform>();
        const float rowHeight = rt ? rt->rect().height : 0.0f;
        const float spacing = vlayoutGroup ? vlayoutGroup->spacing() : 0.0f;
        y = (rowHeight + spacing) * static_cast<float>(bonusInfo.today - 1);
    }
    m_ScrollToday = y;
    MoveScrollToday(y);
}

// Changes just the vertical position; a larger y lifts the content, so the earlier days leave over
// the top edge.
void LoginBonusPopup::MoveScrollToday(float y) {
    UIScrollRect* scroll = scrBonus.get();
    if (!scroll || !scroll->content()) return;
    engine::Transform* content = scroll->content()->transform();
    engine::Vector3 p = content->localPosition();
    p.y = y;
    content->SetLocalPosition(p);
}

void LoginBonusPopup::SetCloseVisible(bool visible) {
    if (UISoundButton* b = btnClose.get()) b->gameObject()->SetActive(visible);
}

void LoginBonusPopup::OnChangeLanguage(int lang) {
    // Before the first showing bonusPage is already 0 but the list is empty, so the index must be
    // checked.
    if (bonusPage >= 0 && bonusPage < static_cast<int>(m_BonusInfos.size()))
        if (engine::ui::Text* t = lblCaption.get())
            t->SetText(AppText::GetStr(m_BonusInfos[bonusPage].rec.name_key.value_or("")));
    if (LoginBonusDetailPanel* base = pnlBonusDetailBase.get()) base->OnChangeLanguage(lang);
    for (const engine::Handle<LoginBonusDetailPanel>& row : m_listDetailPanels)
        if (row) row->OnChangeLanguage(lang);
}

void LoginBonusPopup::OnDestroy() {
    m_SeqToday.Kill();
    UIBasePopup::OnDestroy();
}

ENGINE_REGISTER_COMPONENT(LoginBonusPopup);
