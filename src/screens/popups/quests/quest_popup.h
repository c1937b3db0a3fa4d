#pragma once
// The quest popup: daily quests and lasting quests (achievements) on two tabs, one QuestPanel
// row per quest (claimable first, then in progress, then taken), a claim-all button for the
// selected tab and a badge on each tab with something to claim. It only shows and reports the
// player's requests; the presenter grants, saves and calls RefreshList.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/vector_math.h"
#include "models/quest_model.h"
#include "screens/popups/quests/quest_panel.h"
#include "shell/ui/ui_base_popup.h"
#include "shell/ui/ui_lockable_widgets.h"
#include "shell/ui/ui_sound_button.h"
#include "shell/ui/ui_tab_group.h"

class QuestPopup : public UIBasePopup {
public:
    enum class QuestKind : int { Daily = 0, Achievement = 1, Count = 2 };
    // Order keys of the display order: claimable, then in progress, then taken.
    static constexpr int SortCanGetReward = -1;
    static constexpr int SortUnachieved = 0;
    static constexpr int SortRewarded = 1;

    engine::Handle<UISoundButton> btnGetRewardAll;
    engine::Handle<UISoundButton> btnClose;
    engine::Handle<UITabGroup> tabQuestKind;
    engine::Handle<UIScrollRect> scrQuest;
    engine::Handle<QuestPanel> pnlQuestBase;

    OnViewEventT<QuestInfo> onGetReward;
    OnViewEventT<std::vector<QuestInfo>> onGetRewardAll;
    std::function<void(const std::string&, engine::Vector3)> onShowQuestHint;

    static void DeclareFields(engine::FieldList& f);

    // Rebuilds the rows after a claim, keeping the selected tab and the scroll position.
    void RefreshList(const std::optional<std::vector<QuestInfo>>& questList);
    void SetBadge(bool isNewDaily, bool isNewAchievement);
    void ShowDailyQuestInfo();
    void ShowAchievementQuestInfo();

    // The quests in display order: by kind, claimable first and taken last, then sort_no, then id.
    static std::vector<QuestInfo> SortForDisplay(std::vector<QuestInfo> quests);
    static int GetNoStateSortQuest(const QuestInfo& quest);
    // The claimable quests of a tab in display order.
    std::vector<QuestInfo> GetReceivableQuestList(QuestKind tab) const;

    QuestKind selectQuestKind() const { return m_SelectQuestKind; }
    const std::vector<engine::Handle<QuestPanel>>& dailyPanels() const { return m_ListDailyPanels; }
    const std::vector<engine::Handle<QuestPanel>>& achievementPanels() const { return m_ListAchievementPanels; }
    bool IsBadgeShown(QuestKind tab) const;

    void Start() override;
    void OnChangeLanguage(int lang) override;

protected:
    // A QuestInfo list builds the rows; any other value, or none, shows no rows.
    void OnPrepare(const std::any& param, const std::type_info& type) override;
    void OnPrepare() override;

private:
    void Bind();
    void DestroyRows();
    void SetQuestInfo(const std::vector<QuestInfo>& quests);
    void SelectFirstTab();
    void OnSelectTab(int index);
    void ShowList(QuestKind kind);
    void RefreshGetAllButton();
    void OnClickGetRewardAll();
    class NoticeTabButton* Tab(QuestKind kind) const;

    std::vector<engine::Handle<QuestPanel>> m_ListDailyPanels;
    std::vector<engine::Handle<QuestPanel>> m_ListAchievementPanels;
    std::optional<std::vector<QuestInfo>> m_QuestList;
    QuestKind m_SelectQuestKind = QuestKind::Daily;
    bool m_Bound = false;
};
