#pragma once
// The name and description of one quest. Nothing in the game opens it yet; a scene binding may
// show it with an optional DBMQuest. Its close button hides it.
#include <optional>

#include "datastore/dbm_quest.h"
#include "engine/ui/text.h"
#include "shell/ui/ui_base_popup.h"
#include "shell/ui/ui_sound_button.h"

class QuestDetailPopup : public UIBasePopup {
public:
    engine::Handle<UISoundButton> btnClose;
    engine::Handle<engine::ui::Text> lblQuestName;
    engine::Handle<engine::ui::Text> txtDetail;

    static void DeclareFields(engine::FieldList& f);

    const std::optional<DBMQuest>& quest() const { return m_Quest; }

    void Start() override;
    void OnChangeLanguage(int lang) override;

protected:
    // Takes an optional DBMQuest; any other value keeps the quest shown before.
    void OnPrepare(const std::any& param, const std::type_info& type) override;

private:
    void Bind();

    std::optional<DBMQuest> m_Quest;
    bool m_Bound = false;
};
