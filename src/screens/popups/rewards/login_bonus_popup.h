#pragma once
// The login bonus popup: one row per day of a campaign, scrolled so that today's row is at the
// top. On the day's first start the home screen opens it with ShowTodayFirst, which stamps
// today's check mark a moment after opening and lets the player close it only afterwards.
// It only shows: the rewards were granted before it opens. Its close button is its only way out.
#include <functional>
#include <vector>

#include "engine/tween/tween.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"
#include "models/login_bonus_model.h"
#include "screens/popups/rewards/login_bonus_detail_panel.h"
#include "shell/ui/ui_base_popup.h"
#include "shell/ui/ui_lockable_widgets.h"
#include "shell/ui/ui_sound_button.h"

class LoginBonusPopup : public UIBasePopup {
public:
    using OnClose = std::function<void()>;
    static constexpr float TimeEffect = 0.3f;

    engine::Handle<UISoundButton> btnClose;
    engine::Handle<engine::ui::Text> lblCaption;
    engine::Handle<UIScrollRect> scrBonus;
    engine::Handle<engine::ui::VerticalLayoutGroup> vlayoutGroup;
    engine::Handle<LoginBonusDetailPanel> pnlBonusDetailBase;

    int bonusPage = 0;

    static void DeclareFields(engine::FieldList& f);

    // Shows the first campaign of `bonusInfos` modally over `parent`; `onClose` runs once the
    // popup has hidden and the parent is free. An empty list opens nothing.
    void ShowBonuses(UIView* parent, const std::vector<LoginBonusInfo>& bonusInfos, OnClose onClose);
    // The same, then stamps today's row: its check mark appears after TimeEffect (with the
    // effect and the reward sound) and the close button TimeEffect later.
    void ShowTodayFirst(UIView* parent, const std::vector<LoginBonusInfo>& bonusInfos, OnClose onClose);

    const std::vector<engine::Handle<LoginBonusDetailPanel>>& detailPanels() const { return m_listDetailPanels; }

    void Start() override;
    void OnChangeLanguage(int lang) override;
    void OnDestroy() override;

private:
    void Bind();
    void SetPageInfo(const LoginBonusInfo& bonusInfo);
    void MoveScrollToday(float y);
    void SetCloseVisible(bool visible);

    std::vector<engine::Handle<LoginBonusDetailPanel>> m_listDetailPanels;
    std::vector<LoginBonusInfo> m_BonusInfos;
    engine::Sequence m_SeqToday;
    float m_ScrollToday = 0.0f;
    bool m_Bound = false;
};
