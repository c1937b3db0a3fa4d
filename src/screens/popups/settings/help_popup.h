#pragma once
// The help popup: three tabs (how to play, the skill list, credits). The two text pages of each
// language are read from the help text resources on first need and kept; the skill list is
// rebuilt from the master table at every opening, which always starts on the first tab at the
// top. It also links to the privacy policy.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "datastore/dbm_skill.h"
#include "screens/popups/settings/skill_help_panel.h"
#include "shell/app_res.h"
#include "shell/ui/emoji_text.h"
#include "shell/ui/ui_base_popup.h"
#include "shell/ui/ui_lockable_widgets.h"
#include "shell/ui/ui_sound_button.h"
#include "shell/ui/ui_tab_group.h"

class HelpPopup : public UIBasePopup {
public:
    enum class HelpPage : int { PageHowTo = 0, PageSkill = 1, PageCredit = 2, Count = 3 };
    static constexpr int CountHelpTextPages = 2;
    using Pages = std::array<std::string, CountHelpTextPages>;

    engine::Handle<UITabGroup> tabHelpPage;
    engine::Handle<UIScrollRect> scrHelp;
    engine::Handle<EmojiText> helpText;
    engine::Handle<UIScrollRect> scrSkillHelp;
    engine::Handle<SkillHelpPanel> pnlSkillHelpBase;
    engine::Handle<UISoundButton> btnClose;
    engine::Handle<UISoundButton> btnPrivacyPolicy;

    OnViewEvent onShowPrivacyPolicy;

    static void DeclareFields(engine::FieldList& f);

    // Reads the pages of `lang` that are still empty (a missing resource stays empty and is
    // tried again next time).
    void LoadHelpTexts(AppRes::Language lang);
    void SelectFirstTab();
    // Shows text page `index` (0 how to play, 1 credits) of the current language at its top.
    void SetHelpPage(int index);
    void SetSkillHelpPage();
    void SetSkillInfos(const std::vector<DBMSkill>& skills);
    void RemoveSkillHelpPanels();
    SkillHelpPanel* AddSkillHelpPanel();

    const std::map<AppRes::Language, Pages>& helpPages() const { return m_HelpPages; }
    const std::vector<engine::Handle<SkillHelpPanel>>& skillHelpPanels() const { return m_SkillHelpPanels; }

    void Start() override;
    // The privacy-policy caption; while shown, also the text page of the selected tab.
    void OnChangeLanguage(int lang) override;

protected:
    void OnPrepare() override;

private:
    void Bind();
    static AppRes::Language CurrentLanguage();

    std::map<AppRes::Language, Pages> m_HelpPages;
    std::vector<engine::Handle<SkillHelpPanel>> m_SkillHelpPanels;
    bool m_Bound = false;
};
