#pragma once
// One row of the help popup's skill list: the skill's icon, name and description.
#include <optional>

#include "datastore/dbm_skill.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "shell/ui/i_locale.h"
#include "shell/ui/ui_panel.h"

class SkillHelpPanel : public UIAlphaPanel, public ILocale {
public:
    engine::Handle<engine::ui::Image> imgSkill;
    engine::Handle<engine::ui::Text> txtSkillName;
    engine::Handle<engine::ui::Text> txtSkillInfo;

    static void DeclareFields(engine::FieldList& f);

    // Keeps the skill and shows its icon, its name on one line and its description.
    void SetSkillInfo(const DBMSkill& skill);
    const std::optional<DBMSkill>& skill() const { return m_Skill; }

    // Re-sets the name and description of the skill held.
    void OnChangeLanguage(int lang) override;

private:
    void SetTexts();

    std::optional<DBMSkill> m_Skill;
};
