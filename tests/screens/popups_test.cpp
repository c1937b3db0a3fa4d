// The title scene's popups (terms of use, version up) and the privacy settings popup, loaded from
// their layouts and driven by taps: their bindings, events, texts in two languages, and the
// privacy popup's edited setting.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/template.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_system.h"
#include "screens/popups/notices/privacy_policy_popup.h"
#include "screens/title/terms_of_use_popup.h"
#include "screens/title/versionup_popup.h"
#include "shell/app_res.h"
#include "shell/app_text.h"
#include "shell/ui/ui_base_view.h"
#include "shell/ui/ui_sound.h"
#include "shell/ui_test_driver.h"
#include "outgame_test_support.h"

using uidriver::UITestDriver;
using Lang = AppRes::Language;
using Str = AppRes::Str;
using PrivacySetting = PrivacyPolicyPopup::PrivacySetting;

namespace {

// Resource paths that Load hands to engine::Instantiate. The last segment of each is also the name
// of the layout's root object, which ExpectBound checks and on which the object paths below are
// built, so a renamed root has to change in both places.
constexpr const char* kTerms = "Layouts/Title/TermsOfUsePopup";
constexpr const char* kVersionup = "Layouts/Title/VersionupPopup";
constexpr const char* kPrivacy = "Layouts/Popups/PrivacyPolicyPopup";

// Object paths under the test canvas.
const std::string T = "Canvas/TermsOfUsePopup/Panel/";
// The prefixes end in a slash so that a child's name can be appended directly. To look up the
// panel itself, that last character has to be cut off first, as the centring test does.
const std::string V = "Canvas/VersionupPopup/Panel/";
const std::string P = "Canvas/PrivacyPolicyPopup/Panel/";
// Built from P, so it must stay below it: strings at namespace scope in one source file are
// initialised in the order of their definition.
const std::string PC = P + "scrMessage/Viewport/Content/";

// Each test gets a new fixture and with it its own driver, canvas and home view. The home view is
// the parent of every modal showing here, and its IsLocked() tells the tests whether a popup still
// holds it.
struct PopupsTest : ::testing::Test {
    UITestDriver ui;
    UIBaseView* home = nullptr;

    void SetUp() override {
        // The real language files, English first.
        AppText::ResetInstanceForTests();
        AppText::SetTextLoader(nullptr);
        AppText::SetDeviceLanguageTag([] { return std::string("en"); });
        // A player that does nothing, so a sound asked for by a tap ends here.
        UISound::SetPlayer([](int) {});
        // The canvas has to exist before the home view, because MakeHomeView creates its object
        // under ui.canvas.
        ui.MakeCanvas();
        home = outgame::MakeHomeView(ui);
        ui.Seconds(0.3);
    }
    // The text loader, language tag and sound player are set through static calls and would
    // outlive the test, so they are put back by hand. The driver is a member and goes away with
    // the fixture.
    void TearDown() override {
        UISound::SetPlayer(nullptr);
        AppText::SetDeviceLanguageTag(nullptr);
        AppText::ResetInstanceForTests();
    }

    // Gives null when the layout could not be instantiated, which is why ExpectBound asserts on
    // the pointer before it reads anything through it.
    template <class T>
    T* Load(const char* layout) {
        engine::GameObject* root = engine::Instantiate(layout, ui.canvas->transform());
        return root ? root->GetComponent<T>() : nullptr;
    }
    // Shows a popup over the home view and waits out its show transition.
    void Open(UIView* popup) {
        popup->ShowModal(home);
        ui.Seconds(0.5);
    }
    // Taps and waits out the button's blink and any hide transition it starts.
    void TapAndWait(const std::string& path) {
        ui.Tap(path);
        ui.Seconds(0.5);
    }
    static void SetLanguage(Lang lang) { AppText::Instance().language(lang); }
};

// Every reference field the popup declares (its own, not the base's "m_" ones), by name.
template <class T>
std::vector<engine::FieldInfo> ReferenceFields() {
    engine::FieldList list;
    T::DeclareFields(list);
    std::vector<engine::FieldInfo> out;
    // rfind with start position 0 can match only at the beginning, so this is a prefix test:
    // "m_group" is left out, while a name with "m_" further in is kept. Only component references
    // are collected; fields that point at plain objects are not counted.
    for (const engine::FieldInfo& f : list.fields())
        if (f.kind == engine::FieldKind::ComponentRef && f.name.rfind("m_", 0) != 0) out.push_back(f);
    return out;
}

// Checks one loaded, not yet shown popup against its layout. A failed ASSERT returns from this
// function only, so a caller that checks several popups in a row still reaches the next one.
template <class T>
void ExpectBound(T* popup, const char* layout, const char* rootName, size_t fieldCount) {
    ASSERT_NE(popup, nullptr) << layout;
    engine::GameObject* root = popup->gameObject();
    EXPECT_EQ(root->name(), rootName);
    EXPECT_FALSE(root->activeSelf()) << layout << ": the title shows it only on demand";
    auto* rt = root->template GetComponent<engine::ui::RectTransform>();
    ASSERT_NE(rt, nullptr);
    // Anchors from (0, 0) to (1, 1) with no size delta stretch the root over its whole parent,
    // whatever the canvas size.
    EXPECT_EQ(rt->anchorMin(), engine::Vector2(0, 0));
    EXPECT_EQ(rt->anchorMax(), engine::Vector2(1, 1));
    EXPECT_EQ(rt->sizeDelta(), engine::Vector2(0, 0));
    EXPECT_NE(popup->canvasGroup(), nullptr) << layout << ": fades need the group";
    EXPECT_NE(popup->reactionController(), nullptr) << layout;
    const auto fields = ReferenceFields<T>();
    // The loop below would pass on an empty list, so the number of fields is pinned. Declaring
    // another reference field in a popup fails here until the count in the calling test is raised
    // as well.
    EXPECT_EQ(fields.size(), fieldCount) << layout;
    for (const engine::FieldInfo& f : fields) {
        const std::vector<engine::Object*> refs = f.getRefs(*popup);
        ASSERT_EQ(refs.size(), 1u) << layout << ": " << f.name << " is not set";
        auto* c = dynamic_cast<engine::Component*>(refs[0]);
        ASSERT_NE(c, nullptr) << f.name;
        // The type alone would not show two buttons bound the wrong way round; comparing the
        // object's name with the field's name does.
        EXPECT_EQ(c->gameObject()->name(), f.name) << layout << ": the object is named after its field";
        // Only fields whose component is a UIReactor have a controller to compare; labels and
        // other components skip this. Sharing the popup's controller is what makes a widget lock
        // together with the popup.
        if (auto* reactor = dynamic_cast<UIReactor*>(c)) {
            EXPECT_EQ(reactor->reactionController(), popup->reactionController())
                << layout << ": " << f.name << " must be locked with its popup";
        }
    }
}

// The screen rectangle of an object, after a layout pass.
engine::Rect CanvasRect(const std::string& path) {
    engine::ui::UISystem::UpdateLayout();
    return UITestDriver::Get(path).GetComponent<engine::ui::RectTransform>()->canvasRect();
}

}  // namespace

// The popups are loaded but never shown, since ExpectBound requires an inactive root. The last
// argument is the number of reference fields each popup class declares itself.
TEST_F(PopupsTest, LayoutsLoadWithEveryFieldBoundToTheObjectOfItsName) {
    ExpectBound(Load<TermsOfUsePopup>(kTerms), kTerms, "TermsOfUsePopup", 5);
    ExpectBound(Load<VersionupPopup>(kVersionup), kVersionup, "VersionupPopup", 2);
    ExpectBound(Load<PrivacyPolicyPopup>(kPrivacy), kPrivacy, "PrivacyPolicyPopup", 13);
}

// All three popups are shown at once and go through English, Japanese and Simplified Chinese in
// turn. They are hidden at the end of each round, so every language starts from hidden popups.
TEST_F(PopupsTest, PanelsAreCentredOnTheScreenAndTheirTextsFitInBothLanguages) {
    auto* terms = Load<TermsOfUsePopup>(kTerms);
    auto* versionup = Load<VersionupPopup>(kVersionup);
    auto* privacy = Load<PrivacyPolicyPopup>(kPrivacy);
    for (Lang lang : {Lang::English, Lang::Japanese, Lang::ChineseSimplified}) {
        SetLanguage(lang);
        for (UIBasePopup* popup : std::initializer_list<UIBasePopup*>{terms, versionup, privacy}) {
            popup->OnChangeLanguage(static_cast<int>(lang));
            popup->ShowModal(home);
        }
        // The call in the loop above reached the privacy popup while it was hidden, when it takes
        // no texts. It is told again now that it is up, otherwise its labels would not be in this
        // round's language.
        privacy->OnChangeLanguage(static_cast<int>(lang));
        ui.Seconds(0.5);
        engine::ui::UISystem::UpdateLayout();
        const engine::Rect screen = CanvasRect("Canvas");
        for (const std::string& panel : {T, V, P}) {
            // Cuts the trailing slash: "Canvas/VersionupPopup/Panel/" becomes
            // "Canvas/VersionupPopup/Panel", the path of the panel itself.
            const engine::Rect r = CanvasRect(panel.substr(0, panel.size() - 1));
            EXPECT_NEAR(r.center().x, screen.center().x, 0.5f) << panel;
            EXPECT_NEAR(r.center().y, screen.center().y, 0.5f) << panel;
            // The limits are fixed numbers and not the measured screen, so the panels are held to
            // this size whatever canvas the driver makes.
            EXPECT_LE(r.width, 640.0f) << panel;
            EXPECT_LE(r.height, 1136.0f) << panel << ": fits the shortest portrait screen";
        }
        for (UIBasePopup* popup : std::initializer_list<UIBasePopup*>{terms, versionup, privacy}) {
            // The argument true takes in texts on inactive objects too, so a label that is
            // switched off at the moment must still have a text that fits.
            for (engine::ui::Text* text : popup->gameObject()->GetComponentsInChildren<engine::ui::Text>(true)) {
                const std::string where = AppRes::LanguageName(lang) + " " + text->gameObject()->name() + " of " +
                                          text->transform()->parent()->gameObject()->name();
                EXPECT_FALSE(text->text().empty()) << where << " has no text";
                // Wrapping is required first because the next check counts only the characters
                // that fit. A text that may run on sideways could pass that count and still leave
                // its box, which is why the shared ExpectTextsFit measures the width of such
                // texts.
                EXPECT_EQ(text->horizontalOverflow(), engine::ui::Text::HorizontalWrap::Wrap) << where;
                EXPECT_EQ(text->fittedCharacterCount(), text->characterCount()) << where << " is cut off";
            }
        }
        for (UIBasePopup* popup : std::initializer_list<UIBasePopup*>{terms, versionup, privacy}) popup->Hide();
        ui.Seconds(0.5);
    }
}

TEST_F(PopupsTest, TermsLinksRaiseTheirEventsAndPlayWaitsForTheAgreement) {
    auto* popup = Load<TermsOfUsePopup>(kTerms);
    std::vector<std::string> heard;
    // Each handler records a word for the right sender and "other" for a wrong one, so a single
    // comparison of the list covers the order, the number of events and the sender.
    popup->onShowTermsOfUse = [&](UIView* sender) { heard.push_back(sender == popup ? "terms" : "other"); };
    popup->onShowPrivacyPolicy = [&](UIView* sender) { heard.push_back(sender == popup ? "privacy" : "other"); };
    popup->OnChangeLanguage(0);
    Open(popup);
    TapAndWait(T + "btnTermsOfUse");
    TapAndWait(T + "btnPrivacyPolicy");
    EXPECT_EQ(heard, (std::vector<std::string>{"terms", "privacy"}));
    EXPECT_TRUE(ui.IsVisible("Canvas/TermsOfUsePopup")) << "the links leave the popup open";

    // Play is refused until the player agrees; agreeing and taking it back switch it.
    auto* agree = popup->tglAgreeTermsOfUse.get();
    EXPECT_FALSE(agree->isOn());
    EXPECT_FALSE(popup->btnPlay->IsInteractable());
    TapAndWait(T + "btnPlay");
    EXPECT_TRUE(ui.IsVisible("Canvas/TermsOfUsePopup"));
    TapAndWait(T + "tglAgreeTermsOfUse");
    EXPECT_TRUE(agree->isOn());
    EXPECT_TRUE(popup->btnPlay->IsInteractable());
    // The switch is tapped in three places, and each tap must flip it once: the row turned it on,
    // the box turns it off, and the message turns it on again. It has to end up on, or the closing
    // tap on Play below would be refused.
    TapAndWait(T + "tglAgreeTermsOfUse/Box");
    EXPECT_FALSE(popup->btnPlay->IsInteractable());
    TapAndWait(T + "tglAgreeTermsOfUse/txtAgreeTermsOfUse");
    EXPECT_TRUE(agree->isOn()) << "the message is part of the switch";

    bool closed = false;
    popup->onViewClose = [&](UIView*) { closed = true; };
    // Checked before the closing tap as well, so that the free home view afterwards is known to
    // come from the close.
    EXPECT_TRUE(home->IsLocked());
    TapAndWait(T + "btnPlay");
    EXPECT_TRUE(closed);
    EXPECT_FALSE(ui.IsVisible("Canvas/TermsOfUsePopup"));
    EXPECT_FALSE(home->IsLocked());
    // Still the two link events from the start: neither the switch nor Play raised one.
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(PopupsTest, StoreButtonAndPrivacyButtonsRaiseTheirEventsWithThePopup) {
    auto* versionup = Load<VersionupPopup>(kVersionup);
    auto* privacy = Load<PrivacyPolicyPopup>(kPrivacy);
    std::vector<std::string> heard;
    versionup->onOpenStorePage = [&](UIView* s) { heard.push_back(s == versionup ? "store" : "other"); };
    privacy->onClickPrivacyPolicy = [&](UIView* s) { heard.push_back(s == privacy ? "policy" : "other"); };
    privacy->onSelectOptoutHalder = [&](UIView* s) { heard.push_back(s == privacy ? "optout" : "other"); };

    Open(versionup);
    TapAndWait(V + "btnOpenStore");
    // The second tap shows that the button works again after its first event and that the popup is
    // still there to take it.
    TapAndWait(V + "btnOpenStore");
    EXPECT_EQ(heard, (std::vector<std::string>{"store", "store"}));
    EXPECT_TRUE(ui.IsVisible("Canvas/VersionupPopup")) << "nothing closes the version-up popup";
    // No tap in this test closes this popup, so it is hidden by code before the next one is shown
    // over the same home view.
    versionup->Hide();
    ui.Seconds(0.5);

    heard.clear();
    privacy->ShowSetting(home, {}, false, false, nullptr);
    ui.Seconds(0.5);
    // The two buttons sit low in the scrolled column: scroll to its end first (once a layout
    // pass has sized the column to its new texts, as drawing does every frame).
    engine::ui::UISystem::UpdateLayout();
    // Vertical position 0 is the end of the column and 1 its top.
    privacy->scrMessage->SetNormalizedPosition({0, 0});
    TapAndWait(PC + "OptOut/btnHalderOptOut");
    TapAndWait(PC + "PolicyLink/btnPrivacyPolicy");
    EXPECT_EQ(heard, (std::vector<std::string>{"optout", "policy"}));
    EXPECT_TRUE(ui.IsVisible("Canvas/PrivacyPolicyPopup"));
}

TEST_F(PopupsTest, TitlePopupTextsFollowTheLanguage) {
    auto* terms = Load<TermsOfUsePopup>(kTerms);
    auto* versionup = Load<VersionupPopup>(kVersionup);
    struct Case { std::string path; Str key; };
    const Case cases[] = {
        {T + "btnPrivacyPolicy/Caption", Str::privacy_policy}, {T + "btnTermsOfUse/Caption", Str::terms_of_use},
        {T + "btnPlay/Caption", Str::next}, {T + "tglAgreeTermsOfUse/txtAgreeTermsOfUse", Str::msg_agree_tou},
        {V + "lblMessage", Str::msg_need_update}, {V + "btnOpenStore/Caption", Str::open_store},
    };
    // Filled in case order during the first pass, so english[i] and cases[i] belong to the same
    // label in the second. English therefore has to stay first in the language list.
    std::vector<std::string> english;
    // Hidden popups take their texts too: the title sets them before anything is shown.
    for (Lang lang : {Lang::English, Lang::Japanese}) {
        SetLanguage(lang);
        terms->OnChangeLanguage(static_cast<int>(lang));
        versionup->OnChangeLanguage(static_cast<int>(lang));
        for (size_t i = 0; i < std::size(cases); ++i) {
            const std::string shown = UITestDriver::Text(cases[i].path);
            EXPECT_EQ(shown, AppRes::ToText(cases[i].key)) << cases[i].path;
            EXPECT_FALSE(shown.empty()) << cases[i].path;
            // Matching AppRes alone would also hold if the language switch had no effect on either
            // side, so the Japanese text must differ from the English one too. A key whose text is
            // the same in both languages cannot be listed here.
            if (lang == Lang::English) english.push_back(shown);
            else EXPECT_NE(shown, english[i]) << cases[i].path << " stayed English";
        }
    }
}

TEST_F(PopupsTest, PrivacyTextsAreSetWhileTheyShowAndFollowALanguageChangeWhileOpen) {
    auto* popup = Load<PrivacyPolicyPopup>(kPrivacy);
    struct Case { std::string path; Str key; };
    const Case cases[] = {
        {PC + "PolicyLink/btnPrivacyPolicy/Caption", Str::privacy_policy},
        {PC + "lblIntroduction", Str::policy_introduction},
        {PC + "lblPersonalizedAdDesc", Str::personalized_ad_desc},
        {PC + "lbFirebaseAnalyticsDesc", Str::firebase_analytics_desc},
        {PC + "lblHalderAnalyticsCaption", Str::halder_analytics_caption},
        {PC + "lblHalderAnalyticsDesc", Str::halder_analytics_desc},
        {PC + "lblNote", Str::about_collected_data},
        {PC + "AdSwitch/tglOptInAd/Caption", Str::personalized_ad_caption},
        {PC + "AnalyticsSwitch/tglOptInAnalytics/Caption", Str::firebase_analytics_caption},
        {PC + "OptOut/btnHalderOptOut/Caption", Str::halder_optout_button},
        {P + "btnPlay/Caption", Str::play},
    };
    popup->OnChangeLanguage(0);
    // The labels are empty in the layout, so an empty text proves that the language change wrote
    // nothing while the popup was hidden.
    for (const Case& c : cases) EXPECT_EQ(UITestDriver::Text(c.path), "") << c.path << ": set while hidden";

    popup->ShowSetting(home, {}, false, false, nullptr);
    std::vector<std::string> english;
    // Read with no time passed since ShowSetting: the texts must be there from the first moment of
    // the showing, not after its transition.
    for (const Case& c : cases) {
        english.push_back(UITestDriver::Text(c.path));
        EXPECT_EQ(english.back(), AppRes::ToText(c.key)) << c.path;
        EXPECT_FALSE(english.back().empty()) << c.path;
    }
    ui.Seconds(0.5);
    SetLanguage(Lang::Japanese);
    popup->OnChangeLanguage(static_cast<int>(Lang::Japanese));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(UITestDriver::Text(cases[i].path), AppRes::ToText(cases[i].key)) << cases[i].path;
        EXPECT_NE(UITestDriver::Text(cases[i].path), english[i]) << cases[i].path;
    }

    // Hidden again, a change waits for the next showing, which also scrolls back to the top.
    engine::ui::UISystem::UpdateLayout();
    popup->scrMessage->SetNormalizedPosition({0, 0});
    // Proves that the column really left its top. Without this the last check of the test could
    // pass although nothing was scrolled back.
    ASSERT_LT(popup->scrMessage->verticalNormalizedPosition(), 0.01f);
    // This showing was given no close callback, so closing must also work with nothing to report
    // to.
    popup->OnClickClose();
    ui.Seconds(0.5);
    SetLanguage(Lang::English);
    popup->OnChangeLanguage(0);
    // The introduction label still holds its Japanese text here, although both the language and
    // the popup were already switched back to English.
    EXPECT_NE(UITestDriver::Text(cases[1].path), english[1]) << "no texts while hidden";
    popup->ShowSetting(home, {}, false, false, nullptr);
    EXPECT_EQ(UITestDriver::Text(cases[1].path), english[1]);
    ui.Seconds(0.5);
    engine::ui::UISystem::UpdateLayout();
    EXPECT_NEAR(popup->scrMessage->verticalNormalizedPosition(), 1.0f, 0.01f) << "the column starts at its top";
}

// One popup object serves all cases, so every showing must also replace what the previous case
// left in its switches and its setting.
TEST_F(PopupsTest, PrivacySwitchesEditTheSettingThatTheCloseCallbackReceives) {
    auto* popup = Load<PrivacyPolicyPopup>(kPrivacy);
    struct Case {
        const char* name;
        PrivacySetting given;
        bool deniedATT, optedOut;
        std::vector<std::string> taps;  // switch rows under the column, then a closing button
        // "shown" is what the switches display on opening, "result" what the callback receives.
        // They differ from "given" in their own ways: with tracking denied, {true, true} is given
        // but {false, false} is shown.
        PrivacySetting shown, result;
    };
    const std::string ad = PC + "AdSwitch/tglOptInAd", analytics = PC + "AnalyticsSwitch/tglOptInAnalytics";
    // Settings read {ad, analytics}. In "flipped twice" the ad switch goes from false to true and
    // back, so the result equals what was given. In "tracking denied" both switches refuse their
    // taps, so the {false, false} shown on opening is also the result.
    const Case cases[] = {
        {"untouched", {true, false}, false, false, {P + "btnPlay"}, {true, false}, {true, false}},
        {"both flipped", {true, false}, false, false, {ad, analytics, P + "btnClose"}, {true, false}, {false, true}},
        {"flipped twice", {false, true}, false, true, {ad, ad, P + "btnPlay"}, {false, true}, {false, true}},
        {"tracking denied", {true, true}, true, false, {ad, analytics, P + "btnClose"}, {false, false}, {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An optional keeps a callback that never ran apart from one that delivered a setting with
        // both switches off.
        std::optional<PrivacySetting> received;
        bool parentFree = false;
        popup->ShowSetting(home, c.given, c.deniedATT, c.optedOut, [&](PrivacySetting s) {
            // The lock is read inside the callback, because after the waits below the home view is
            // free in any case and the order could no longer be seen.
            parentFree = !home->IsLocked();
            received = s;
        });
        ASSERT_TRUE(popup->setting().has_value());
        EXPECT_TRUE(home->IsLocked());
        EXPECT_EQ(popup->tglOptInAd->IsOn(), c.shown.isOptInAd);
        EXPECT_EQ(popup->tglOptInAnalytics->IsOn(), c.shown.isOptInAnalytics);
        EXPECT_EQ(popup->tglOptInAd->IsInteractable(), !c.deniedATT);
        EXPECT_EQ(popup->tglOptInAnalytics->IsInteractable(), !c.deniedATT);
        EXPECT_EQ(popup->btnHalderOptOut->IsInteractable(), !c.optedOut);
        // The knob of a switch that shows off sits its move range left of the "on" place.
        engine::ui::UISystem::UpdateLayout();
        auto knobX = [](const std::string& row) {
            return UITestDriver::Get(row + "/Switch/Knob").transform()->localPosition().x;
        };
        // Read right after ShowSetting, before any time passes, so the knob has to be put in place
        // at once and not slide there from the previous case's position.
        EXPECT_FLOAT_EQ(knobX(ad), c.shown.isOptInAd ? 30.0f : -30.0f);
        EXPECT_FLOAT_EQ(knobX(analytics), c.shown.isOptInAnalytics ? 30.0f : -30.0f);
        ui.Seconds(0.5);
        for (const std::string& tap : c.taps) TapAndWait(tap);
        EXPECT_FALSE(ui.IsVisible("Canvas/PrivacyPolicyPopup"));
        ASSERT_TRUE(received.has_value());
        EXPECT_FALSE(received->IsDiff(c.result))
            << "got " << received->isOptInAd << received->isOptInAnalytics;
        // The popup keeps the edited setting after it has closed, and it must agree with the one
        // handed to the callback.
        EXPECT_FALSE(popup->setting()->IsDiff(c.result));
        EXPECT_TRUE(parentFree) << "the parent is free when the callback runs";
        EXPECT_FALSE(home->IsLocked());
    }
}

TEST_F(PopupsTest, PopupsWithoutTheirWidgetsStillBindShowAndClose) {
    // A scene that leaves every reference empty: nothing is bound or written, nothing breaks.
    ui.Frames(1);
    // Makes an object with nothing but a rect, so the popup component added to it has all its
    // references empty.
    auto bare = [&](const char* name) {
        engine::GameObject* g = engine::GameObject::Create(name, ui.canvas->transform());
        g->AddComponent<engine::ui::RectTransform>();
        return g;
    };
    auto* terms = bare("Terms")->AddComponent<TermsOfUsePopup>();
    auto* versionup = bare("Versionup")->AddComponent<VersionupPopup>();
    auto* privacy = bare("Privacy")->AddComponent<PrivacyPolicyPopup>();
    ui.Frames(2);
    terms->OnChangeLanguage(1);
    versionup->OnChangeLanguage(1);
    privacy->OnChangeLanguage(1);
    std::optional<PrivacySetting> received;
    privacy->ShowSetting(home, {true, true}, false, false, [&](PrivacySetting s) { received = s; });
    ui.Seconds(0.5);
    // Called directly, since there is no close button to tap.
    privacy->OnClickClose();
    ui.Seconds(0.5);
    ASSERT_TRUE(received.has_value());
    EXPECT_FALSE(received->IsDiff({true, true})) << "without switches the given setting comes back";
    privacy->ShowSetting(home, {true, true}, true, false, [&](PrivacySetting s) { received = s; });
    privacy->OnClickClose();
    ui.Seconds(0.5);
    // "received" still held {true, true} from the first showing, so a denied setting here also
    // proves that the second callback ran. This close comes in the same frame as its showing.
    EXPECT_TRUE(received->IsDeniedSetting()) << "denied tracking gives no consent";
    EXPECT_FALSE(home->IsLocked());
}

// Needs no fixture: the setting is a plain value and no canvas or text is involved.
TEST(PrivacySetting, DeniedAndDifferenceFollowBothFields) {
    struct Case { PrivacySetting a, b; bool aDenied, differ; };
    // The rows cover no difference, a difference in one field and one in both. In the third,
    // {false, true} against {false, false}, analytics alone makes them differ and keeps the first
    // from counting as denied.
    const Case cases[] = {
        {{false, false}, {false, false}, true, false},
        {{true, false}, {true, false}, false, false},
        {{false, true}, {false, false}, false, true},
        {{true, false}, {false, false}, false, true},
        {{true, true}, {false, true}, false, true},
        {{true, false}, {false, true}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.isOptInAd << c.a.isOptInAnalytics << " vs " << c.b.isOptInAd
                                        << c.b.isOptInAnalytics);
        EXPECT_EQ(c.a.IsDeniedSetting(), c.aDenied);
        EXPECT_EQ(c.a.IsDiff(c.b), c.differ);
        // Asked both ways round, as the difference must not depend on which side is asked.
        EXPECT_EQ(c.b.IsDiff(c.a), c.differ);
        PrivacySetting denied = c.a;
        denied.SetDenied();
        EXPECT_TRUE(denied.IsDeniedSetting());
        // A default setting has both consents off, so a denied one must equal it whatever it held
        // before.
        EXPECT_FALSE(denied.IsDiff(PrivacySetting{}));
    }
}
