/*
 * Switches between two areas, a text area for the how-to and credits pages and a list area for
 * skills, activating one and deactivating the other. OnPrepare loads the current language's texts,
 * returns to the first tab and rebuilds the skill rows; later tab selections arrive through the
 * listener added in Bind. Text pages are cached per language in m_HelpPages, where an empty string
 * means not read yet. Tab numbers and text page numbers differ, so each caller of SetHelpPage
 * translates between them.
 */
#include "screens/popups/settings/help_popup.h"

#include "engine/resources/resource_store.h"
#include "engine/ui/ui_system.h"
#include "models/skill_model.h"
#include "screens/popups/common/popup_looks.h"
#include "screens/popups/common/template_rows.h"
#include "shell/app_text.h"
#include "shell/ui/common_panels.h"

void HelpPopup::DeclareFields(engine::FieldList& f) {
    UIBasePopup::DeclareFields(f);
    f.Add("tabHelpPage", &HelpPopup::tabHelpPage);
    f.Add("scrHelp", &HelpPopup::scrHelp);
    f.Add("helpText", &HelpPopup::helpText);
    f.Add("scrSkillHelp", &HelpPopup::scrSkillHelp);
    f.Add("pnlSkillHelpBase", &HelpPopup::pnlSkillHelpBase);
    f.Add("btnClose", &HelpPopup::btnClose);
    f.Add("btnPrivacyPolicy", &HelpPopup::btnPrivacyPolicy);
}

AppRes::Language HelpPopup::CurrentLanguage() { return AppText::Instance().language(); }

void HelpPopup::Start() { Bind(); }

void HelpPopup::Bind() {
    if (m_Bound) return;
    m_Bound = true;
    if (UISoundButton* b = btnClose.get()) b->onClick.AddListener([this](UIReactor*) { Hide(); });
    if (UISoundButton* b = btnPrivacyPolicy.get()) b->onClick.AddListener([this](UIReactor*) {
        if (onShowPrivacyPolicy) onShowPrivacyPolicy(this);
    });
    if (UITabGroup* tabs = tabHelpPage.get()) {
        tabs->onSelect.AddListener([this](UITabGroup*, int index) {
            // Tab 0 shows text page 0, tab 1 the skill list and tab 2 text page 1. Passing tab 2
            // straight on would fail the range check in SetHelpPage and leave the old text
            // standing.
            switch (static_cast<HelpPage>(index)) {
                case HelpPage::PageHowTo: SetHelpPage(0); break;
                case HelpPage::PageSkill: SetSkillHelpPage(); break;
                case HelpPage::PageCredit: SetHelpPage(1); break;
                default: break;
            }
        });
    }
    SelectFirstTab();
    template_rows::HideTemplate(pnlSkillHelpBase.get());
}

void HelpPopup::OnPrepare() {
    Bind();
    const AppRes::Language lang = CurrentLanguage();
    // Must come before SetHelpPage, which leaves the text alone while m_HelpPages is empty.
    LoadHelpTexts(lang);
    SelectFirstTab();
    // Called directly, so the first page is shown whether or not selecting the tab raised
    // onSelect.
    SetHelpPage(0);
    SetSkillInfos(SkillModel::Instance().GetSkillsForHelp());
    OnChangeLanguage(static_cast<int>(lang));
}

void HelpPopup::LoadHelpTexts(AppRes::Language lang) {
    // The lookup creates the language's entry even if no page can be read, so SetHelpPage will not
    // load that language again by itself; the retry comes from OnPrepare or OnChangeLanguage.
    Pages& pages = m_HelpPages[lang];
    for (int page = 0; page < CountHelpTextPages; ++page) {
        if (!pages[page].empty()) continue;
        const std::string path = AppRes::HelpPath(lang, page);
        if (path.empty()) continue;
        if (std::optional<std::string> text = engine::ResourceStore::Shared().LoadText(path)) pages[page] = *text;
    }
}

void HelpPopup::SelectFirstTab() {
    if (UITabGroup* tabs = tabHelpPage.get()) tabs->SelectTab(static_cast<int>(HelpPage::PageHowTo), true);
}

void HelpPopup::SetHelpPage(int index) {
    if (UIScrollRect* s = scrHelp.get()) s->gameObject()->SetActive(true);
    // The map is still empty when Start runs before the first opening; a call then only switches
    // the areas.
    if (!m_HelpPages.empty() && index >= 0 && index < CountHelpTextPages) {
        // A language whose pages were never read (the language changed while nobody told the
        // popup) is read now rather than shown as nothing.
        const AppRes::Language lang = CurrentLanguage();
        if (!m_HelpPages.contains(lang)) LoadHelpTexts(lang);
        if (EmojiText* text = helpText.get()) {
            // The inline images are placed against the text's rectangle as it is when the text
            // is set, and a new page changes the text's height: lay the page out, then set it
            // once more so the images sit on their final lines.
            const std::string& page = m_HelpPages[lang][index];
            text->SetText(page);
            engine::ui::UISystem::UpdateLayout();
            text->SetText(page);
        }
    }
    // Done after the text is set, because a new page changes the height of the scrolled content.
    ScrollRectExtensions::ToScrollTop(scrHelp.get());
    if (UIScrollRect* s = scrSkillHelp.get()) s->gameObject()->SetActive(false);
}

void HelpPopup::SetSkillHelpPage() {
    if (UIScrollRect* s = scrSkillHelp.get()) s->gameObject()->SetActive(true);
    ScrollRectExtensions::ToScrollTop(scrSkillHelp.get());
    if (UIScrollRect* s = scrHelp.get()) s->gameObject()->SetActive(false);
}

// The old rows go first, otherwise every opening would append the whole list again. A skill for
// which no row can be cloned is skipped.
void HelpPopup::SetSkillInfos(const std::vector<DBMSkill>& skills) {
    RemoveSkillHelpPanels();
    for (const DBMSkill& skill : skills)
        if (SkillHelpPanel* row = AddSkillHelpPanel()) row->SetSkillInfo(skill);
}

void HelpPopup::RemoveSkillHelpPanels() { template_rows::DestroyRows(m_SkillHelpPanels); }

// Each clone is recorded in m_SkillHelpPanels, which is how language changes and
// RemoveSkillHelpPanels reach it. Returns null when the template gives no row.
SkillHelpPanel* HelpPopup::AddSkillHelpPanel() {
    SkillHelpPanel* row = template_rows::AddFromTemplate(pnlSkillHelpBase.get());
    if (row) m_SkillHelpPanels.emplace_back(row);
    return row;
}

// SetHelpPage takes its language from AppText rather than from `lang`, so AppText has to be
// switched before this is called.
void HelpPopup::OnChangeLanguage(int lang) {
    popup_looks::SetCaption(btnPrivacyPolicy.get(), AppRes::Str::privacy_policy);
    for (const engine::Handle<SkillHelpPanel>& row : m_SkillHelpPanels)
        if (row) row->OnChangeLanguage(lang);
    // A hidden popup needs no text page now, since OnPrepare loads and sets it at the next
    // opening.
    if (!IsVisible()) return;
    const int count = static_cast<int>(AppRes::Language::Count);
    // Checked before the cast, as LoadHelpTexts would otherwise add a map entry for a language
    // that does not exist.
    if (lang < 0 || lang >= count) return;
    LoadHelpTexts(static_cast<AppRes::Language>(lang));
    // Without a tab group the first tab is assumed. On the skill tab neither branch below runs,
    // because SetHelpPage would bring the text area to the front; the rows were already updated
    // above.
    const int tab = tabHelpPage ? tabHelpPage->SelectedTabIndex() : static_cast<int>(HelpPage::PageHowTo);
    if (tab == static_cast<int>(HelpPage::PageHowTo)) SetHelpPage(0);
    else if (tab == static_cast<int>(HelpPage::PageCredit)) SetHelpPage(1);
}

ENGINE_REGISTER_COMPONENT(HelpPopup);
