/*
 * Shows one quest's name and description, looked up from its text keys. Preparation stores the
 * quest and then reuses the language handler to fill the labels.
 */
#include "screens/popups/quests/quest_detail_popup.h"

#include "shell/app_text.h"

void QuestDetailPopup::DeclareFields(engine::FieldList& f) {
    UIBasePopup::DeclareFields(f);
    f.Add("btnClose", &QuestDetailPopup::btnClose);
    f.Add("lblQuestName", &QuestDetailPopup::lblQuestName);
    f.Add("txtDetail", &QuestDetailPopup::txtDetail);
}

void QuestDetailPopup::Start() { Bind(); }

void QuestDetailPopup::Bind() {
    if (m_Bound) return;
    m_Bound = true;
    if (UISoundButton* b = btnClose.get()) b->onClick.AddListener([this](UIReactor*) { Hide(); });
}

void QuestDetailPopup::OnPrepare(const std::any& param, const std::type_info& type) {
    Bind();
    // The type must match exactly: a plain DBMQuest is ignored. An empty optional does match and
    // clears m_Quest, after which the labels keep their former texts.
    if (type == typeid(std::optional<DBMQuest>)) m_Quest = std::any_cast<const std::optional<DBMQuest>&>(param);
    OnChangeLanguage(0);
}

void QuestDetailPopup::OnChangeLanguage(int) {
    if (!m_Quest) return;
    if (engine::ui::Text* t = txtDetail.get()) t->SetText(AppText::GetStr(m_Quest->info_key.value_or("")));
    if (engine::ui::Text* t = lblQuestName.get()) t->SetText(AppText::GetStrNoBreak(m_Quest->name_key.value_or("")));
}

ENGINE_REGISTER_COMPONENT(QuestDetailPopup);
