/*
 * Offers a random pick of skills and returns the chosen one. ShowSkillSelect shuffles a copy of
 * the candidates, puts the first ones into the slots and fills the buttons from them. A click goes
 * through Choose, which copies its slot to selectedSkill and hides the popup; the close callback
 * then passes selectedSkill on. The info panels depend on the same slots, so these must be filled
 * before SetInfoVisible runs.
 */
#include "play/scene/skill_popup.h"

#include "screens/popups/common/popup_looks.h"
#include "shell/app_res.h"
#include "shell/app_text.h"
#include "shell/res_manager.h"
#include "shell/xo_random.h"

void SkillPopup::DeclareFields(engine::FieldList& f) {
    UIBasePopup::DeclareFields(f);
    f.Add("lblMessage", &SkillPopup::lblMessage);
    f.Add("btnSkill1", &SkillPopup::btnSkill1);
    f.Add("btnSkill2", &SkillPopup::btnSkill2);
    f.Add("btnSkill3", &SkillPopup::btnSkill3);
    f.Add("txtSkill1Info", &SkillPopup::txtSkill1Info);
    f.Add("txtSkill2Info", &SkillPopup::txtSkill2Info);
    f.Add("txtSkill3Info", &SkillPopup::txtSkill3Info);
    f.Add("pnlSkillInfoLeft", &SkillPopup::pnlSkillInfoLeft);
    f.Add("pnlSkillInfoCenter", &SkillPopup::pnlSkillInfoCenter);
    f.Add("pnlSkillInfoRight", &SkillPopup::pnlSkillInfoRight);
    f.Add("btnSkillInfo", &SkillPopup::btnSkillInfo);
}

void SkillPopup::Start() { Bind(); }

// Guarded because both Start and ShowSkillSelect call it; with its listener added twice, the info
// button would toggle the panels and toggle them straight back.
void SkillPopup::Bind() {
    if (m_Bound) return;
    m_Bound = true;
    const auto b = buttons();
    for (int i = 0; i < SkillCount; ++i)
        if (b[i]) b[i]->onClick.AddListener([this, i](UIReactor*) { Choose(i); });
    if (UISoundButton* info = btnSkillInfo.get())
        info->onClick.AddListener([this](UIReactor*) { SetInfoVisible(!IsVisibleInfo); });
}

void SkillPopup::Choose(int index) {
    // An empty slot has nothing to choose, so the popup stays open.
    if (!*slot(index)) return;
    selectedSkill = *slot(index);
    Hide();
}

void SkillPopup::SetInfoVisible(bool visible) {
    IsVisibleInfo = visible;
    const auto panels = infoPanels();
    for (int i = 0; i < SkillCount; ++i)
        if (panels[i]) panels[i]->IsVisible(visible && slot(i)->has_value());
}

void SkillPopup::ShowSkillSelect(UIView* parent, const std::vector<DBMSkill>& skills, OnChosen onClose) {
    Bind();
    // With nothing to offer the popup is not opened, and the callback gets an empty result at once
    // so that the caller can still go on.
    if (skills.empty()) {
        if (onClose) onClose(std::nullopt);
        return;
    }
    std::vector<DBMSkill> offer = skills;
    XORandom::Suffle(offer);
    popup_looks::SetLabel(lblMessage.get(), AppRes::Str::msg_choose_skill);
    const auto b = buttons();
    const std::array<engine::ui::Text*, SkillCount> infos{txtSkill1Info.get(), txtSkill2Info.get(), txtSkill3Info.get()};
    for (int i = 0; i < SkillCount; ++i) {
        std::optional<DBMSkill>& s = *slot(i);
        // With two candidates the third slot is emptied, which drops a skill left from an earlier
        // showing and hides its button.
        s = i < static_cast<int>(offer.size()) ? std::optional<DBMSkill>(offer[i]) : std::nullopt;
        if (UISoundButton* button = b[i]) {
            button->gameObject()->SetActive(s.has_value());
            if (s) {
                if (engine::ui::Image* icon = button->icon())
                    if (const engine::Sprite* sprite = ResManager::Instance().GetSkillIcon(s->icon_key.value_or("")))
                        icon->SetSprite(*sprite);
                if (engine::ui::Text* caption = button->caption()) caption->SetText(AppText::GetStr(s->name_key.value_or("")));
            }
        }
        if (infos[i]) infos[i]->SetText(s ? AppText::GetStr(s->info_key.value_or("")) : std::string());
    }
    // Cleared so that closing without a choice gives an empty result, not the skill of the last
    // showing.
    selectedSkill.reset();
    SetInfoVisible(true);
    ShowModal(parent, [this, onClose = std::move(onClose)](UIView*) {
        if (onClose) onClose(selectedSkill);
    });
}

ENGINE_REGISTER_COMPONENT(SkillPopup);
