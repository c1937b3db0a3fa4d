/*
 * Fills one row from a skill and keeps its own copy, so that a language change can rewrite the
 * texts without the caller passing the skill again.
 */
#include "screens/popups/settings/skill_help_panel.h"

#include <algorithm>

#include "shell/app_text.h"
#include "shell/res_manager.h"

void SkillHelpPanel::DeclareFields(engine::FieldList& f) {
    UIAlphaPanel::DeclareFields(f);
    f.Add("imgSkill", &SkillHelpPanel::imgSkill);
    f.Add("txtSkillName", &SkillHelpPanel::txtSkillName);
    f.Add("txtSkillInfo", &SkillHelpPanel::txtSkillInfo);
}

void SkillHelpPanel::SetSkillInfo(const DBMSkill& skill) {
    m_Skill = skill;
    if (engine::ui::Image* img = imgSkill.get()) {
        // With no icon found the sprite is cleared, so the row cannot keep showing a picture that
        // belongs to another skill.
        if (const engine::Sprite* icon = ResManager::Instance().GetSkillIcon(skill.icon_key.value_or("")))
            img->SetSprite(*icon);
        else
            img->ClearSprite();
    }
    SetTexts();
}

void SkillHelpPanel::SetTexts() {
    // A language change may arrive before any skill was set.
    if (!m_Skill) return;
    if (engine::ui::Text* t = txtSkillName.get()) {
        std::string name = AppText::GetStr(m_Skill->name_key.value_or(""));
        // Breaks are removed, not replaced by spaces: "Fire\nBall" becomes "FireBall".
        std::erase_if(name, [](char c) { return c == '\n' || c == '\r'; });
        t->SetText(name);
    }
    if (engine::ui::Text* t = txtSkillInfo.get()) t->SetText(AppText::GetStr(m_Skill->info_key.value_or("")));
}

void SkillHelpPanel::OnChangeLanguage(int) { SetTexts(); }

ENGINE_REGISTER_COMPONENT(SkillHelpPanel);
