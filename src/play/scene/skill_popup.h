#pragma once
// The level-up skill choice: up to three of the offered skills, drawn in a shuffled order, each
// on a button with its icon and name and an information panel with its description. The popup
// closes only through a skill button, so a shown choice always ends with a skill. With fewer
// than three offered skills only that many buttons show; with none the popup does not open and
// the close callback hears no skill at once.
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "datastore/dbm_skill.h"
#include "engine/ui/text.h"
#include "shell/ui/ui_base_popup.h"
#include "shell/ui/ui_panel.h"
#include "shell/ui/ui_sound_button.h"

class SkillPopup : public UIBasePopup {
public:
    static constexpr int SkillCount = 3;
    using OnChosen = std::function<void(std::optional<DBMSkill>)>;

    engine::Handle<engine::ui::Text> lblMessage;
    engine::Handle<UISoundButton> btnSkill1;
    engine::Handle<UISoundButton> btnSkill2;
    engine::Handle<UISoundButton> btnSkill3;
    engine::Handle<engine::ui::Text> txtSkill1Info;
    engine::Handle<engine::ui::Text> txtSkill2Info;
    engine::Handle<engine::ui::Text> txtSkill3Info;
    engine::Handle<UIAlphaPanel> pnlSkillInfoLeft;
    engine::Handle<UIAlphaPanel> pnlSkillInfoCenter;
    engine::Handle<UIAlphaPanel> pnlSkillInfoRight;
    engine::Handle<UISoundButton> btnSkillInfo;  // may be absent
    bool IsVisibleInfo = true;
    std::optional<DBMSkill> m_Skill1, m_Skill2, m_Skill3;
    std::optional<DBMSkill> selectedSkill;

    static void DeclareFields(engine::FieldList& f);

    void ShowSkillSelect(UIView* parent, const std::vector<DBMSkill>& skills, OnChosen onClose);
    // Shows or hides the information panels of the offered skills.
    void SetInfoVisible(bool visible);

    void Start() override;

private:
    void Bind();
    void Choose(int index);
    std::array<UISoundButton*, SkillCount> buttons() const { return {btnSkill1.get(), btnSkill2.get(), btnSkill3.get()}; }
    std::array<UIAlphaPanel*, SkillCount> infoPanels() const {
        return {pnlSkillInfoLeft.get(), pnlSkillInfoCenter.get(), pnlSkillInfoRight.get()};
    }
    std::optional<DBMSkill>* slot(int index) { return index == 0 ? &m_Skill1 : index == 1 ? &m_Skill2 : &m_Skill3; }

    bool m_Bound = false;
};
