// The settings popup and the help popup: their layouts, the live settings edit reported through
// onChangeSetting (round trip through the settings model and the text language, as the
// presenters wire it), the language buttons, the help pages per language, the skill list rebuilt
// at every opening, and how both look in every language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component_registry.h"
#include "engine/resources/resource_store.h"
#include "screens/popups/settings/config_popup.h"
#include "screens/home/equip_button.h"
#include "screens/home/inventory_panel.h"
#include "screens/popups/settings/help_popup.h"
#include "screens/popups/rewards/login_bonus_popup.h"
#include "screens/popups/rewards/present_popup.h"
#include "screens/popups/rewards/reward_panel.h"
#include "shell/ui/ui_tab_button.h"
#include "outgame_test_support.h"

using namespace outgame;
using uidriver::UITestDriver;
using Str = AppRes::Str;

namespace {

constexpr const char* kConfig = "Layouts/Popups/ConfigPopup";
constexpr const char* kHelp = "Layouts/Popups/HelpPopup";
// Prefix of scene paths; child names are appended straight to it, so the trailing slash has to
// stay. "btnDevPage/Caption" added here reaches a child of a child.
const std::string CP = "Canvas/ConfigPopup/Panel/";
const std::string HP = "Canvas/HelpPopup/Panel/";

// Builds a setting in one expression. The language value is the stored form, not the text
// language's number: 0 follows the device, otherwise it is that number plus one, so 2 means
// Japanese, whose number is 1.
SystemSetting Setting(float se, float bgm, bool guide, int32_t language) {
    SystemSetting s;
    s.volumeSE = se;
    s.volumeBGM = bgm;
    s.isGuideOn = guide;
    s.language = language;
    return s;
}

// Flattens a setting into one string so that a single comparison covers all four values and a
// failure prints them together. std::to_string writes six decimals, so Setting(0.25f, 1.0f, false,
// 2) becomes "0.250000/1.000000/off/2" and smaller differences go unnoticed.
std::string Describe(const SystemSetting& s) {
    return std::to_string(s.volumeSE) + "/" + std::to_string(s.volumeBGM) + "/" + (s.isGuideOn ? "on" : "off") + "/" +
           std::to_string(s.language);
}

// Gives an empty string when the resource cannot be loaded. Two missing pages would therefore
// compare equal, which is why a caller also checks that the page it got is not empty.
std::string Resource(const std::string& path) {
    auto text = engine::ResourceStore::Shared().LoadText(path);
    return text ? *text : std::string();
}

// The settings wiring of the home and play presenters: store the edit in the settings model,
// take its language as the text language and re-text the popups when it changed.
struct SettingsWiring {
    // Every reported setting in order of arrival, stored by value. Tests clear it once the popup
    // has opened, so that their indexes count from the first edit.
    std::vector<SystemSetting> reports;
    // Popups to re-text on a language change. The pointers are not owned, and a popup missing from
    // the list keeps its old texts.
    std::vector<ILocale*> locales;
    bool parentLockedAtClose = false;

    // The handler captures this, so the wiring must stay alive and in place for as long as the
    // popup can still report a change.
    void Attach(ConfigPopup* popup) {
        popup->onChangeSetting = [this](UIView*, SystemSetting s) {
            reports.push_back(s);
            ConfigModel::Instance().systemSetting(s);
            // Turns the stored value into the text language: a setting with language 2 gives
            // Japanese.
            const auto lang = static_cast<AppRes::Language>(s.AppLanguage());
            // Slider, switch and closing reports arrive here too. Without this test each of them
            // would re-text all the popups although the language is the same.
            if (lang != AppText::Instance().language()) {
                AppText::Instance().language(lang);
                // The popups are told only after the text language has been set, so texts they
                // look up during the call are already in the new language.
                for (ILocale* l : locales) l->OnChangeLanguage(static_cast<int>(lang));
            }
        };
    }
};

struct SettingsHelpTest : OutgameFixture {
    // Caption texts in button order, so an index into the result is the same as an index into
    // langButtons().
    std::vector<std::string> Captions(ConfigPopup* popup) {
        std::vector<std::string> out;
        for (const auto& b : popup->langButtons()) out.push_back(b->caption()->text());
        return out;
    }
    // Collects the TagIndex of every selected button instead of stopping at the first. Comparing
    // the result with {1} thus shows both that button 1 is selected and that no other one is.
    std::vector<int> Selected(ConfigPopup* popup) {
        std::vector<int> out;
        for (const auto& b : popup->langButtons())
            if (b->IsSelected()) out.push_back(b->TagIndex);
        return out;
    }
};

}  // namespace

TEST_F(SettingsHelpTest, LayoutsBindEveryFieldToTheObjectOfItsName) {
    auto* config = Load<ConfigPopup>(kConfig);
    auto* help = Load<HelpPopup>(kHelp);
    ExpectLayoutFieldsNamed(config);
    ExpectLayoutFieldsNamed(help);
    ExpectLayoutFieldsNamed(help->pnlSkillHelpBase.get());
    // Both popups must come out of loading inactive and with a canvas group.
    for (UIBasePopup* p : std::initializer_list<UIBasePopup*>{config, help}) {
        EXPECT_FALSE(p->gameObject()->activeSelf());
        EXPECT_NE(p->canvasGroup(), nullptr);
    }
    EXPECT_FALSE(config->KFQQ->activeSelf()) << "the customer-contact panel starts hidden";
    EXPECT_FALSE(config->btnLangBase->gameObject()->activeSelf());
    EXPECT_FALSE(help->pnlSkillHelpBase->gameObject()->activeSelf());
    // Widgets placed directly in the popup answer to the popup's own reaction controller, while
    // the help tabs checked below answer to their tab group instead.
    EXPECT_EQ(config->sliderSE->reactionController(), config->reactionController());
    EXPECT_EQ(config->btnLangBase->reactionController(), config->reactionController());
    // The count is asserted first because the loop after it would pass without checking anything
    // if the group held no tabs.
    ASSERT_EQ(help->tabHelpPage->TabButtons().size(), 3u);
    for (const auto& tab : help->tabHelpPage->TabButtons()) EXPECT_EQ(tab->reactionController(), help->tabHelpPage.get());
}

TEST_F(SettingsHelpTest, OpeningShowsTheSettingAndSelectsTheLanguageTheTextsUse) {
    auto* popup = Load<ConfigPopup>(kConfig);
    SettingsWiring wiring;
    // This handler only records. It leaves the settings model and the text language alone, so
    // nothing but the test itself can change the language here.
    popup->onChangeSetting = [&](UIView*, SystemSetting s) { wiring.reports.push_back(s); };
    SetLanguage(Lang::Japanese);  // a device-following setting (0) with the texts in Japanese
    popup->OnChangeLanguage(1);
    popup->ShowModal(home, Setting(0.3f, 0.8f, false, 0), nullptr);
    EXPECT_FLOAT_EQ(popup->sliderSE->value(), 0.3f);
    EXPECT_FLOAT_EQ(popup->sliderBGM->value(), 0.8f);
    EXPECT_FALSE(popup->tglGuide->IsOn());
    // Stops the test on a wrong count, since the loop below indexes the four buttons directly.
    ASSERT_EQ(popup->langButtons().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(popup->langButtons()[i]->TagIndex, i);
        EXPECT_EQ(popup->langButtons()[i]->caption()->text(), AppRes::ToText(Str::lang_english, i));
        EXPECT_TRUE(popup->langButtons()[i]->gameObject()->activeSelf());
    }
    EXPECT_EQ(Captions(popup)[3], AppText::GetStr("lang_traditional_chinese"));
    // The stored language is 0, which matches no button, so the selection has to come from the
    // language of the texts: Japanese, number 1.
    EXPECT_EQ(Selected(popup), std::vector<int>{1});
    EXPECT_EQ(popup->sysSetting().language, 0) << "stays device-following until a language is pressed";
    // Putting the volumes on the sliders may report the unchanged setting, at most once each.
    EXPECT_LE(wiring.reports.size(), 2u);
    for (const SystemSetting& s : wiring.reports) EXPECT_EQ(Describe(s), Describe(Setting(0.3f, 0.8f, false, 0)));
}

TEST_F(SettingsHelpTest, EveryEditIsReportedAtOnceAndClosingReportsOnceMore) {
    auto* popup = Load<ConfigPopup>(kConfig);
    SettingsWiring wiring;
    wiring.Attach(popup);
    wiring.locales = {popup};
    popup->OnChangeLanguage(0);
    bool closed = false, parentFree = false;
    // The lock is read inside the callback, not after it, so the test shows that the parent is
    // already unlocked when the close callback runs.
    popup->ShowModal(home, Setting(0.5f, 0.5f, true, 1), [&](UIView*) {
        closed = true;
        parentFree = !home->IsLocked();
    });
    ui.Seconds(0.5);
    // Opening may itself report the unchanged setting, so those reports are dropped before the
    // edits are counted.
    wiring.reports.clear();

    // Sliders (as a drag sets them), the guide switch, then a language button.
    popup->sliderSE->SetValue(0.25f);
    popup->sliderBGM->SetValue(1.0f);
    TapAndWait(CP + "tglGuide");
    // One report per edit. The slider reports must come from within SetValue, as no frame runs
    // between the two calls, and each report carries the whole setting: 0.25/0.5, then 0.25/1.0,
    // then the same volumes with the guide off.
    ASSERT_EQ(wiring.reports.size(), 3u);
    EXPECT_EQ(Describe(wiring.reports[0]), Describe(Setting(0.25f, 0.5f, true, 1)));
    EXPECT_EQ(Describe(wiring.reports[1]), Describe(Setting(0.25f, 1.0f, true, 1)));
    EXPECT_EQ(Describe(wiring.reports[2]), Describe(Setting(0.25f, 1.0f, false, 1)));
    // The wiring stored the last report, so the model has to agree with it in all four values.
    EXPECT_EQ(Describe(ConfigModel::Instance().systemSetting()), Describe(wiring.reports[2]));

    // Button index 1 is reported as language 2. The wiring then switches the texts and calls back
    // into the popup while its own report is still running, so the popup has to cope with being
    // re-texted at that point.
    TapObjectAndWait(popup->langButtons()[1]->gameObject());
    ASSERT_EQ(wiring.reports.size(), 4u);
    EXPECT_EQ(wiring.reports[3].language, 2) << "Japanese is stored as its number plus one";
    EXPECT_EQ(AppText::Instance().language(), Lang::Japanese) << "the language changes while the popup is open";
    EXPECT_EQ(Selected(popup), std::vector<int>{1});
    EXPECT_EQ(UITestDriver::Text(CP + "lblSE"), AppText::GetStr("conf_sound")) << "labels re-texted at once";
    EXPECT_EQ(UITestDriver::Text(CP + "btnDevPage/Caption"), AppText::GetStr("link_developer"));

    // The selected language again: the same setting is reported, nothing else changes.
    TapObjectAndWait(popup->langButtons()[1]->gameObject());
    ASSERT_EQ(wiring.reports.size(), 5u);
    EXPECT_EQ(Describe(wiring.reports[4]), Describe(wiring.reports[3]));
    EXPECT_EQ(Selected(popup), std::vector<int>{1});

    TapAndWait(CP + "btnClose");
    ASSERT_EQ(wiring.reports.size(), 6u) << "closing reports once more";
    // The closing report holds the sum of all edits made above, including the language stored as
    // 2.
    EXPECT_EQ(Describe(wiring.reports[5]), Describe(Setting(0.25f, 1.0f, false, 2)));
    EXPECT_FALSE(ui.IsVisible("Canvas/ConfigPopup"));
    EXPECT_TRUE(closed);
    EXPECT_TRUE(parentFree);

    // Reopening with the stored setting keeps the same buttons, now with Japanese selected.
    const auto buttons = popup->langButtons();
    popup->ShowModal(home, ConfigModel::Instance().systemSetting(), nullptr);
    // The copy was taken before reopening, so equal elements mean that the same buttons were
    // reused and not built again.
    EXPECT_EQ(popup->langButtons(), buttons);
    EXPECT_EQ(Selected(popup), std::vector<int>{1});
    EXPECT_FLOAT_EQ(popup->sliderSE->value(), 0.25f);
    EXPECT_FALSE(popup->tglGuide->IsOn());
    ui.Seconds(0.5);
    TapAndWait(CP + "btnClose");
    EXPECT_FALSE(home->IsLocked());
}

TEST_F(SettingsHelpTest, SettingsLinksAndSceneBoundOperationsRaiseTheirEvents) {
    auto* popup = Load<ConfigPopup>(kConfig);
    std::vector<std::string> heard;
    // Each handler also checks the sender. An event raised for another view would enter the list
    // as "other" and break the comparison.
    popup->onChangeSetting = [&](UIView* s, SystemSetting) { heard.push_back(s == popup ? "change" : "other"); };
    popup->onShowDeveloperPage = [&](UIView* s) { heard.push_back(s == popup ? "developer" : "other"); };
    popup->onExit = [&](UIView* s) { heard.push_back(s == popup ? "exit" : "other"); };
    popup->ShowModal(home, Setting(0.5f, 0.5f, true, 0), nullptr);
    ui.Seconds(0.5);
    heard.clear();
    TapAndWait(CP + "btnDevPage");
    EXPECT_TRUE(ui.IsVisible("Canvas/ConfigPopup")) << "the link leaves the popup open";
    popup->OnClickLanguage();
    popup->OnClickExit();
    // Replacing the setting from outside must reach both the widgets and the held setting, which
    // the next two checks read separately.
    popup->SetSystemSetting(Setting(0.1f, 0.2f, false, 3));
    EXPECT_FLOAT_EQ(popup->sliderBGM->value(), 0.2f);
    EXPECT_EQ(popup->sysSetting().language, 3);
    // Drops whatever the calls above raised, so that the list compared next holds only what
    // closing raises.
    heard.clear();
    popup->OnClickClose();
    EXPECT_EQ(heard, std::vector<std::string>{"change"});
    ui.Seconds(0.5);
    EXPECT_FALSE(ui.IsVisible("Canvas/ConfigPopup"));

    // Events without handlers are skipped; the contact panel shows on request and stays.
    popup->onChangeSetting = nullptr;
    popup->onShowDeveloperPage = nullptr;
    popup->onExit = nullptr;
    popup->ShowModal(home, Setting(0.9f, 0.9f, true, 0), nullptr);
    popup->ShowKFQQ();
    ui.Seconds(0.5);
    TapAndWait(CP + "btnDevPage");
    popup->OnClickExit();
    TapAndWait(CP + "btnClose");
    // Read after closing: activeSelf is the panel's own flag, so hiding the popup around it must
    // not have cleared it.
    EXPECT_TRUE(popup->KFQQ->activeSelf());
    EXPECT_FALSE(home->IsLocked());
}

TEST_F(SettingsHelpTest, DeveloperLinkRaisesItsEventOnce) {
    auto* popup = Load<ConfigPopup>(kConfig);
    int developer = 0, changes = 0;
    popup->onShowDeveloperPage = [&](UIView*) { ++developer; };
    popup->onChangeSetting = [&](UIView*, SystemSetting) { ++changes; };
    popup->ShowModal(home, Setting(0.5f, 0.5f, true, 0), nullptr);
    ui.Seconds(0.5);
    // Opening may report the setting, so counting starts after it.
    changes = 0;
    TapAndWait(CP + "btnDevPage");
    EXPECT_EQ(developer, 1);
    EXPECT_EQ(changes, 0) << "the link changes no setting";
}

TEST_F(SettingsHelpTest, HelpPagesComeFromEachLanguagesOwnResources) {
    auto* popup = Load<HelpPopup>(kHelp);
    struct Case { Lang lang; const char* page0; const char* page1; };
    // Languages may share page files. Simplified Chinese has its own first page but takes the
    // English second one, and Traditional Chinese takes both from English.
    const Case cases[] = {
        {Lang::English, "Help/help01_en", "Help/help02_en"},
        {Lang::Japanese, "Help/help01_jp", "Help/help02_jp"},
        {Lang::ChineseSimplified, "Help/help01_text_cs", "Help/help02_en"},
        {Lang::ChineseTraditional, "Help/help01_en", "Help/help02_en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(AppRes::LanguageName(c.lang));
        // No OnChangeLanguage call follows, so opening the popup has to pick up the new language's
        // pages and caption by itself.
        SetLanguage(c.lang);
        popup->ShowModal(home, nullptr);
        ui.Seconds(0.5);
        const HelpPopup::Pages& pages = popup->helpPages().at(c.lang);
        EXPECT_EQ(pages[0], Resource(c.page0));
        EXPECT_EQ(pages[1], Resource(c.page1));
        // Needed beside the comparisons above, because a missing resource also reads as an empty
        // string and could match an empty page.
        EXPECT_FALSE(pages[0].empty());
        // From the second round on, the popup was last closed on the credit tab, so this also
        // shows that opening returns to the first tab.
        EXPECT_EQ(popup->tabHelpPage->SelectedTabIndex(), 0);
        EXPECT_TRUE(popup->scrHelp->gameObject()->activeSelf());
        EXPECT_FALSE(popup->scrSkillHelp->gameObject()->activeSelf());
        // The label shows the page after its parser has run, so the raw page is put through the
        // same parser before comparing.
        EXPECT_EQ(popup->helpText->text(), popup->helpText->ParserText(pages[0]));
        EXPECT_EQ(UITestDriver::Text(HP + "btnPrivacyPolicy/Caption"), AppRes::ToText(Str::privacy_policy));
        TapAndWait(HP + "tabHelpPage/tabCredit");
        EXPECT_EQ(popup->helpText->text(), popup->helpText->ParserText(pages[1]));
        TapAndWait(HP + "btnClose");
    }
    EXPECT_EQ(popup->helpPages().size(), 4u) << "each language's pages are kept";
}

TEST_F(SettingsHelpTest, HelpTabsSwitchBetweenTextAndSkillsAndReopeningStartsOver) {
    auto* popup = Load<HelpPopup>(kHelp);
    int privacy = 0;
    // Adds 1 for the right sender and 100 for a wrong one. The later check for exactly 1 therefore
    // rules out a missing event, a repeated one and a foreign sender at once.
    popup->onShowPrivacyPolicy = [&](UIView* s) { privacy += s == popup ? 1 : 100; };
    popup->ShowModal(home, nullptr);
    ui.Seconds(0.5);

    const std::vector<DBMSkill> skills = SkillModel::Instance().GetSkillsForHelp();
    ASSERT_GT(skills.size(), 3u);
    // A reference to the popup's own list, so it follows every rebuild. The rows built by this
    // opening are copied further down to be able to look at them afterwards.
    const auto& rows = popup->skillHelpPanels();
    // Rows and skills are compared pairwise below, so the sizes must match before indexing, and
    // the order of the model's list is part of what is checked.
    ASSERT_EQ(rows.size(), skills.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->skill()->skill_id, skills[i].skill_id);
        EXPECT_EQ(rows[i]->txtSkillInfo->text(), AppText::GetStr(*skills[i].info_key));
        EXPECT_EQ(rows[i]->imgSkill->sprite()->sprite.name, *skills[i].icon_key);
    }

    TapAndWait(HP + "tabHelpPage/tabSkill");
    EXPECT_TRUE(popup->scrSkillHelp->gameObject()->activeSelf());
    EXPECT_FALSE(popup->scrHelp->gameObject()->activeSelf());
    TapAndWait(HP + "btnPrivacyPolicy");
    EXPECT_EQ(privacy, 1);
    EXPECT_TRUE(ui.IsVisible("Canvas/HelpPopup"));
    TapAndWait(HP + "tabHelpPage/tabCredit");
    EXPECT_TRUE(popup->scrHelp->gameObject()->activeSelf());
    EXPECT_FALSE(popup->scrSkillHelp->gameObject()->activeSelf());
    // Moves the text away from the top, as scrolling would. Otherwise the check for y = 0 after
    // reopening would pass even if nothing were reset.
    popup->scrHelp->content()->transform()->SetLocalPosition({0, 300, 0});
    TapAndWait(HP + "btnClose");
    EXPECT_FALSE(ui.IsVisible("Canvas/HelpPopup"));
    EXPECT_FALSE(home->IsLocked());

    // The skill table changes; reopening starts on the first tab at the top with new rows.
    std::vector<engine::Handle<SkillHelpPanel>> old = rows;
    nlohmann::json table = nlohmann::json::parse(Resource("Database/master_src/dbm_skill"));
    // Dropping one record makes the imported table differ from the one the existing rows were
    // built from.
    table.erase(table.begin());
    DBModel::Instance().dbMSkillCache().ImportText(table.dump());
    popup->ShowModal(home, nullptr);
    EXPECT_EQ(popup->tabHelpPage->SelectedTabIndex(), 0);
    EXPECT_FLOAT_EQ(popup->scrHelp->content()->transform()->localPosition().y, 0.0f);
    EXPECT_EQ(popup->helpText->text(), popup->helpText->ParserText(popup->helpPages().at(Lang::English)[0]));
    // The expected count is asked of the model again, since the number of skills read earlier
    // belongs to the old table.
    EXPECT_EQ(popup->skillHelpPanels().size(), SkillModel::Instance().GetSkillsForHelp().size());
    // Gives the replaced rows a frame to be destroyed; their handles are tested only after that.
    ui.Frames(1);
    // A handle tests false once its object is gone, so this shows that the old rows were destroyed
    // and not merely taken off the list.
    for (const auto& row : old) EXPECT_FALSE(row);
    ui.Seconds(0.5);
    TapAndWait(HP + "btnClose");
}

TEST_F(SettingsHelpTest, ALanguageChangeWhileOpenOnTheCreditTabShowsTheNewLanguagesPage) {
    auto* popup = Load<HelpPopup>(kHelp);
    popup->ShowModal(home, nullptr);
    ui.Seconds(0.5);
    TapAndWait(HP + "tabHelpPage/tabCredit");
    // The text language comes first and the popup is told second, the same order as in the wiring.
    SetLanguage(Lang::Japanese);
    popup->OnChangeLanguage(static_cast<int>(Lang::Japanese));
    EXPECT_EQ(popup->helpText->text(), popup->helpText->ParserText(Resource("Help/help02_jp")));
    EXPECT_EQ(UITestDriver::Text(HP + "btnPrivacyPolicy/Caption"), AppText::GetStr("privacy_policy"));
    EXPECT_EQ(popup->tabHelpPage->SelectedTabIndex(), 2);

    // On the skill tab the text page is left alone; skill rows follow the language.
    TapAndWait(HP + "tabHelpPage/tabSkill");
    // Kept as a copy, so later changes to the label cannot alter it. It holds the Japanese credit
    // page, the last text shown before the skill tab was opened.
    const std::string before = popup->helpText->text();
    SetLanguage(Lang::ChineseSimplified);
    popup->OnChangeLanguage(static_cast<int>(Lang::ChineseSimplified));
    EXPECT_EQ(popup->helpText->text(), before);
    const auto& row = popup->skillHelpPanels().at(0);
    // The row is fetched after the change and its text looked up in Simplified Chinese, so a row
    // left in Japanese would fail here.
    EXPECT_EQ(row->txtSkillInfo->text(), AppText::GetStr(*row->skill()->info_key));

    // Hidden, only the caption changes.
    TapAndWait(HP + "btnClose");
    SetLanguage(Lang::English);
    popup->OnChangeLanguage(0);
    // Still the Japanese credit page although the texts are English by now: a hidden popup leaves
    // its page alone until it is opened again.
    EXPECT_EQ(popup->helpText->text(), before);
    EXPECT_EQ(UITestDriver::Text(HP + "btnPrivacyPolicy/Caption"), AppText::GetStr("privacy_policy"));
}

TEST_F(SettingsHelpTest, PopupsFitEveryTextInEveryLanguageAndAreDrawnForALookOver) {
    auto* config = Load<ConfigPopup>(kConfig);
    auto* help = Load<HelpPopup>(kHelp);
    for (Lang lang : kLanguages) {
        SetLanguage(lang);
        const std::string name = AppRes::LanguageName(lang);
        config->OnChangeLanguage(static_cast<int>(lang));
        config->ShowModal(home, Setting(0.7f, 0.4f, true, 0), nullptr);
        // Lets the opening finish before the texts are measured and the picture is taken.
        ui.Seconds(0.5);
        ExpectTextsFit(config->gameObject(), "settings " + name);
        Shot("settings_" + name);
        // Both popups open over the same parent, so this one is hidden and given time to go before
        // the help popup is shown.
        config->Hide();
        ui.Seconds(0.5);

        help->ShowModal(home, nullptr);
        ui.Seconds(0.5);
        ExpectTextsFit(help->gameObject(), "help " + name);
        Shot("help_" + name);
        TapAndWait(HP + "tabHelpPage/tabSkill");
        ExpectTextsFit(help->gameObject(), "skills " + name);
        Shot("help_skills_" + name);
        TapAndWait(HP + "tabHelpPage/tabCredit");
        Shot("help_credits_" + name);
        help->Hide();
        ui.Seconds(0.5);
    }
}

TEST_F(SettingsHelpTest, PopupsAndPanelsWithoutTheirWidgetsStillWork) {
    // A scene that leaves every reference empty: nothing is bound or written, nothing breaks.
    ui.Frames(1);
    // Makes an object under the canvas with a RectTransform and nothing else. A component added to
    // it finds no children and has none of its layout references set.
    auto bare = [&](const char* name) {
        engine::GameObject* g = engine::GameObject::Create(name, ui.canvas->transform());
        g->AddComponent<engine::ui::RectTransform>();
        return g;
    };
    auto* config = bare("Config")->AddComponent<ConfigPopup>();
    auto* help = bare("Help")->AddComponent<HelpPopup>();
    auto* login = bare("Login")->AddComponent<LoginBonusPopup>();
    auto* present = bare("Present")->AddComponent<PresentPopup>();
    auto* inventory = bare("Inventory")->AddComponent<EquipInventoryPanel>();
    auto* equip = bare("Equip")->AddComponent<EquipButton>();
    auto* reward = bare("Reward")->AddComponent<RewardPanel>();
    // Lets the new components run through their first frames with every reference empty before
    // they are used.
    ui.Frames(2);

    int changes = 0;
    config->onChangeSetting = [&](UIView*, SystemSetting) { ++changes; };
    config->ShowModal(home, Setting(0.2f, 0.3f, true, 2), nullptr);
    EXPECT_TRUE(config->langButtons().empty());
    config->OnChangeLanguage(1);
    ui.Seconds(0.5);
    config->OnClickClose();
    ui.Seconds(0.5);
    // Just the report made on closing: with no sliders there is nothing to report while opening,
    // and the language change must not report either.
    EXPECT_EQ(changes, 1);
    // The setting comes through unchanged, so closing must not depend on reading the values back
    // from widgets.
    EXPECT_EQ(Describe(config->sysSetting()), Describe(Setting(0.2f, 0.3f, true, 2)));

    help->ShowModal(home, nullptr);
    help->OnChangeLanguage(0);
    help->SetSkillHelpPage();
    EXPECT_TRUE(help->skillHelpPanels().empty());
    help->Hide();

    // One bonus with one detail entry is passed in, so the empty panel list checked next is due to
    // the missing widgets and not to missing data.
    login->ShowTodayFirst(home, {LoginBonusInfo{DBMLoginBonus{}, {DBMLoginBonusDetail{1, 1, 1, 0, 0, 0, 0, 10, 0}}, 1}},
                          nullptr);
    EXPECT_TRUE(login->detailPanels().empty());
    login->OnChangeLanguage(2);
    login->Hide();
    present->ShowPresents(home, {PresentInfo{}}, nullptr);
    present->OnChangeLanguage(2);
    present->Hide();

    // Real equipment is handed over for the same reason: no buttons may appear although there is
    // something to show.
    inventory->SetEquipInventory({DBTEquipment{1, 1301, 1, 1}}, true, nullptr, nullptr, nullptr);
    inventory->SetScrollTop();
    inventory->OnChangeLanguage(0);
    EXPECT_TRUE(inventory->equipButtons().empty());

    equip->SetEqupInfo(DBTEquipment{2, 1301, 1, 1});
    equip->SetMasterEquipInfo(1301, 2);
    equip->IsSelectLock(true);
    equip->UnsetEquipInfo();
    reward->SetReward(RewardInfo{101, 3, 0, 0, 0, 0}, true, true);
    // The default RewardInfo follows a filled one, so the visibility check below is about the
    // panel's state after an empty reward.
    reward->SetReward(RewardInfo{}, true, true);
    EXPECT_FALSE(reward->IsVisible());
    ui.Seconds(0.5);
    // All four popups were opened over home and hidden again, so a lock left behind by any of them
    // would show up here.
    EXPECT_FALSE(home->IsLocked());
}
