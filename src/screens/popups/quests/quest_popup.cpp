/*
 * Shows quests as rows under two tabs, with claiming of one reward or of a whole tab. Preparation
 * and RefreshList both replace m_QuestList and rebuild the rows from it, one row list per tab;
 * switching tabs merely toggles which rows are active. The claim-all button follows the stored
 * list and the selected tab, so it is refreshed after either changes. Claims and hints are handed
 * to outside callbacks, and new data comes back through RefreshList.
 */
#include "screens/popups/quests/quest_popup.h"

#include <algorithm>
#include <tuple>

#include "screens/popups/common/popup_looks.h"
#include "screens/popups/common/template_rows.h"
#include "shell/ui/common_panels.h"
#include "shell/ui/ui_tab_button.h"

void QuestPopup::DeclareFields(engine::FieldList& f) {
    UIBasePopup::DeclareFields(f);
    f.Add("btnGetRewardAll", &QuestPopup::btnGetRewardAll);
    f.Add("btnClose", &QuestPopup::btnClose);
    f.Add("tabQuestKind", &QuestPopup::tabQuestKind);
    f.Add("scrQuest", &QuestPopup::scrQuest);
    f.Add("pnlQuestBase", &QuestPopup::pnlQuestBase);
}

void QuestPopup::Start() { Bind(); }

void QuestPopup::Bind() {
    if (m_Bound) return;
    m_Bound = true;
    if (UISoundButton* b = btnGetRewardAll.get()) b->onClick.AddListener([this](UIReactor*) { OnClickGetRewardAll(); });
    if (UISoundButton* b = btnClose.get()) b->onClick.AddListener([this](UIReactor*) { Hide(); });
    if (UITabGroup* tabs = tabQuestKind.get())
        tabs->onSelect.AddListener([this](UITabGroup*, int index) { OnSelectTab(index); });
    template_rows::HideTemplate(pnlQuestBase.get());
}

int QuestPopup::GetNoStateSortQuest(const QuestInfo& quest) {
    switch (quest.achieveStateNow()) {
        case DBTQuest::AchieveState::Achieved: return SortCanGetReward;
        case DBTQuest::AchieveState::None: return SortUnachieved;
        default: return SortRewarded;
    }
}

// Takes a copy, so the stored list keeps its order. The keys apply in turn: kind, state rank,
// sort_no, then quest_id. Of two quests equal in kind and state, sort_no 2 precedes 5, and the id
// decides when those are equal too.
std::vector<QuestInfo> QuestPopup::SortForDisplay(std::vector<QuestInfo> quests) {
    std::stable_sort(quests.begin(), quests.end(), [](const QuestInfo& a, const QuestInfo& b) {
        return std::make_tuple(a.m_quest.quest_kind, GetNoStateSortQuest(a), a.m_quest.sort_no, a.m_quest.quest_id) <
               std::make_tuple(b.m_quest.quest_kind, GetNoStateSortQuest(b), b.m_quest.sort_no, b.m_quest.quest_id);
    });
    return quests;
}

std::vector<QuestInfo> QuestPopup::GetReceivableQuestList(QuestKind tab) const {
    std::vector<QuestInfo> out;
    if (!m_QuestList) return out;
    for (const QuestInfo& q : SortForDisplay(*m_QuestList))
        if (q.CanGetReward() && q.m_quest.quest_kind == static_cast<int>(tab) + 1) out.push_back(q);
    return out;
}

// Gives null for an absent group, an index outside the buttons or a button of another type, so
// callers must check. A quest_kind of 0 becomes index -1 and ends here as null.
NoticeTabButton* QuestPopup::Tab(QuestKind kind) const {
    UITabGroup* tabs = tabQuestKind.get();
    const int index = static_cast<int>(kind);
    if (!tabs || index < 0 || index >= static_cast<int>(tabs->TabButtons().size())) return nullptr;
    return dynamic_cast<NoticeTabButton*>(tabs->TabButtons()[index].get());
}

bool QuestPopup::IsBadgeShown(QuestKind tab) const {
    NoticeTabButton* t = Tab(tab);
    return t && t->IsNoticeVisible();
}

// Sets both badges on or off; building the rows can only turn a badge on.
void QuestPopup::SetBadge(bool isNewDaily, bool isNewAchievement) {
    if (NoticeTabButton* t = Tab(QuestKind::Daily)) t->IsNoticeVisible(isNewDaily);
    if (NoticeTabButton* t = Tab(QuestKind::Achievement)) t->IsNoticeVisible(isNewAchievement);
}

void QuestPopup::DestroyRows() {
    template_rows::DestroyRows(m_ListDailyPanels);
    template_rows::DestroyRows(m_ListAchievementPanels);
}

void QuestPopup::OnPrepare(const std::any& param, const std::type_info& type) {
    Bind();
    DestroyRows();
    if (type == typeid(std::vector<QuestInfo>)) {
        m_QuestList = std::any_cast<const std::vector<QuestInfo>&>(param);
        SetQuestInfo(*m_QuestList);
        ShowList(QuestKind::Daily);
    } else {
        // Without a quest list the rows are gone already, and clearing the stored list leaves
        // claim-all disabled.
        m_QuestList.reset();
    }
    SelectFirstTab();
}

// The void type cannot match the quest list, so a showing without a parameter opens empty.
void QuestPopup::OnPrepare() { OnPrepare(std::any(), typeid(void)); }

void QuestPopup::SelectFirstTab() {
    // Not as a tab action, so the selection handler runs even when tab 0 is selected already.
    if (UITabGroup* tabs = tabQuestKind.get()) tabs->SelectTab(0, false);
    // This direct call also covers a layout without a tab group.
    OnSelectTab(0);
    m_SelectQuestKind = QuestKind::Daily;
    RefreshGetAllButton();
}

void QuestPopup::SetQuestInfo(const std::vector<QuestInfo>& quests) {
    // Rows are created in display order, so the sorting has to come before the copying.
    for (const QuestInfo& quest : SortForDisplay(quests)) {
        QuestPanel* row = template_rows::AddFromTemplate(pnlQuestBase.get());
        if (!row) break;
        (quest.m_quest.IsDailyQuest() ? m_ListDailyPanels : m_ListAchievementPanels).emplace_back(row);
        if (quest.CanGetReward()) {
            if (NoticeTabButton* t = Tab(static_cast<QuestKind>(quest.m_quest.quest_kind - 1))) t->IsNoticeVisible(true);
        }
        row->SetQuestInfo(
            quest,
            [this](const QuestInfo& q) {
                // Read at tap time, so onGetReward may be set after the rows are built.
                if (onGetReward) onGetReward(this, q);
            },
            [this](const std::string& text, engine::Vector3 position) {
                if (onShowQuestHint) onShowQuestHint(text, position);
            });
    }
}

void QuestPopup::ShowList(QuestKind kind) {
    for (const auto& row : m_ListDailyPanels)
        if (row) row->gameObject()->SetActive(kind == QuestKind::Daily);
    for (const auto& row : m_ListAchievementPanels)
        if (row) row->gameObject()->SetActive(kind != QuestKind::Daily);
}

void QuestPopup::ShowDailyQuestInfo() { ShowList(QuestKind::Daily); }
void QuestPopup::ShowAchievementQuestInfo() { ShowList(QuestKind::Achievement); }

void QuestPopup::OnSelectTab(int index) {
    // Stored first, because RefreshGetAllButton reads the selected tab.
    m_SelectQuestKind = static_cast<QuestKind>(index);
    ShowList(index == 1 ? QuestKind::Achievement : QuestKind::Daily);
    ScrollRectExtensions::ToScrollTop(scrQuest.get());
    RefreshGetAllButton();
}

void QuestPopup::RefreshGetAllButton() {
    popup_looks::SetUsable(btnGetRewardAll.get(), !GetReceivableQuestList(m_SelectQuestKind).empty());
}

// Acts on the selected tab alone. The list handed out is computed from m_QuestList, not from the
// buttons, so disabling them first does not empty it. The callback comes last, as it may rebuild
// the rows through RefreshList.
void QuestPopup::OnClickGetRewardAll() {
    if (UISoundButton* b = btnGetRewardAll.get()) {
        popup_looks::SetUsable(b, false);
        b->Redraw();
    }
    for (const auto& row : m_SelectQuestKind == QuestKind::Daily ? m_ListDailyPanels : m_ListAchievementPanels)
        if (row) row->SetGetRewardAllState();
    if (onGetRewardAll) onGetRewardAll(this, GetReceivableQuestList(m_SelectQuestKind));
}

// Unlike preparation, this keeps the selected tab and does not scroll. An empty optional removes
// the rows and disables claim-all.
void QuestPopup::RefreshList(const std::optional<std::vector<QuestInfo>>& questList) {
    Bind();
    DestroyRows();
    m_QuestList = questList;
    if (m_QuestList) {
        SetQuestInfo(*m_QuestList);
        ShowList(m_SelectQuestKind);
    }
    RefreshGetAllButton();
}

void QuestPopup::OnChangeLanguage(int lang) {
    // The template is updated too, because SetQuestInfo does not set the claim button's caption:
    // rows copied later take it from here.
    if (QuestPanel* base = pnlQuestBase.get()) base->OnChangeLanguage(lang);
    for (const auto& row : m_ListDailyPanels)
        if (row) row->OnChangeLanguage(lang);
    for (const auto& row : m_ListAchievementPanels)
        if (row) row->OnChangeLanguage(lang);
    // The captions are assigned by position, so they are set just when there are exactly two tabs.
    if (UITabGroup* tabs = tabQuestKind.get(); tabs && tabs->TabButtons().size() == 2) {
        popup_looks::SetCaption(tabs->TabButtons()[0].get(), AppRes::Str::daily_quest);
        popup_looks::SetCaption(tabs->TabButtons()[1].get(), AppRes::Str::achievement_quest);
    }
    popup_looks::SetCaption(btnGetRewardAll.get(), AppRes::Str::do_getall);
}

ENGINE_REGISTER_COMPONENT(QuestPopup);
