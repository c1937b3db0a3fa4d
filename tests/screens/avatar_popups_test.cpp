// The avatar popup (colour tabs, swatches, channel sliders, reset, hair-style button) and the
// hair selector: the working record each edit reports, the selected hair, the clamp of a stored
// hair past the icons, texts in four languages and their look.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/popups/avatar/avatar_hair_popup.h"
#include "screens/popups/avatar/avatar_popup.h"
#include "shell/res_manager.h"
#include "guild_test_support.h"

using namespace outgame;
using namespace guild;
using Str = AppRes::Str;

namespace {

// Drives both popups through taps and direct calls on their loaded layouts, and compares what
// their callbacks report with one fixed avatar record. SetUp loads the popups and collects the
// colour popup's reports in vectors; Open then shows that popup over home and lets half a second
// pass, so that a test looks at a settled popup. Reports pile up from the opening on, so a test
// that measures one edit clears the vector first. The hair selector is shown by the tests
// themselves, over the colour popup or over home.
DBTAvatar Avatar() {
    DBTAvatar a;
    a.avatar_id = 1;
    a.head_id = 3;
    // No two of the four colours share a value in the same channel, so a slider fed from the wrong
    // colour gives a different label text.
    a.color_hair = {200, 80, 40};
    a.color_skin_l = {250, 200, 160};
    a.color_skin_d = {120, 60, 20};
    a.color_eye = {30, 90, 210};
    return a;
}

struct AvatarPopupsTest : OutgameFixture {
    AvatarPopup* popup = nullptr;
    AvatarHairPopup* hair = nullptr;
    std::vector<DBTAvatar> reports;
    std::vector<int> hairReports;
    void SetUp() override {
        OutgameFixture::SetUp();
        popup = Load<AvatarPopup>("Layouts/Popups/AvatarPopup");
        hair = Load<AvatarHairPopup>("Layouts/Popups/AvatarHairPopup");
        // A failure here leaves SetUp before the callbacks are attached to a null popup, and gtest
        // then skips the test body.
        ASSERT_TRUE(popup && hair);
        popup->OnChangeLanguage(0);
        popup->onChangeSetting = [this](UIView* v, DBTAvatar a) {
            EXPECT_EQ(v, popup);
            reports.push_back(a);
        };
        // Collects the head id the hair button asks with. Nothing here opens the selector in
        // answer, so a test that needs it shows it itself.
        popup->onShowHairChange = [this](UIView*, int head) { hairReports.push_back(head); };
    }
    void Open(const DBTAvatar& a) {
        popup->ShowModal(home, a, nullptr);
        ui.Seconds(0.5);
    }
    // The order is 0 hair, 1 skin, 2 eye. An index past the tabs throws from at() instead of
    // reading beyond the list.
    UITabButton* Tab(int i) { return popup->tabAvatar->TabButtons().at(i).get(); }
    // Joins the three labels in channel order, so one comparison catches a wrong value as well as
    // swapped channels: {200, 80, 40} reads "200 80 40".
    std::string Labels() {
        return popup->lblRValue->text() + " " + popup->lblGValue->text() + " " + popup->lblBValue->text();
    }
};

}  // namespace

TEST_F(AvatarPopupsTest, LayoutsBindEveryFieldToTheObjectOfItsName) {
    ExpectFieldsNamed(popup);
    ExpectFieldsNamed(hair);
    ExpectFieldsNamed(hair->btnHairBase.get());
    // Loading alone must not show anything; a popup becomes active when it is shown.
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_FALSE(hair->gameObject()->activeSelf());
    EXPECT_EQ(popup->tabAvatar->TabButtons().size(), 3u);
}

TEST_F(AvatarPopupsTest, OpensOnTheHairTabWithTheMainSwatchOnTheSliders) {
    Open(Avatar());
    EXPECT_EQ(popup->colorPart, AvatarPopup::ColorPart::Hair);
    EXPECT_TRUE(popup->IsMainColorSelected());
    EXPECT_TRUE(popup->pnlMainColor->IsSelected());
    EXPECT_FALSE(popup->pnlSubColor->gameObject()->activeSelf());
    EXPECT_TRUE(popup->btnAvatarHead->gameObject()->activeSelf());
    EXPECT_EQ(Labels(), "200 80 40");
    // The sliders run from 0 to 1 while the record holds 0 to 255, so red 200 puts its slider at
    // about 0.784.
    EXPECT_FLOAT_EQ(popup->sliderRed->value(), 200 / 255.0f);
    EXPECT_EQ(popup->pnlMainColor->color(), engine::Color(200 / 255.0f, 80 / 255.0f, 40 / 255.0f, 1));
    // How many reports an opening makes is left open. What must hold is that setting the sliders
    // from the record does not write a changed hair colour back.
    for (const DBTAvatar& r : reports) EXPECT_EQ(r.color_hair, Avatar().color_hair) << "opening changes no colour";

    // Another value than a record leaves the working copy.
    popup->Hide();
    ui.Seconds(0.5);
    // The argument has the wrong type here, a string instead of a record, so the popup opens with
    // the eye colour it held before.
    popup->ShowModal(home, std::string("not an avatar"), nullptr);
    ui.Seconds(0.5);
    EXPECT_EQ(popup->avatar().color_eye, Avatar().color_eye);
}

TEST_F(AvatarPopupsTest, TheSubSwatchOnTheSkinTabTakesOnlyTheDarkSkinChannelThatMoved) {
    Open(Avatar());
    TapObjectAndWait(Tab(1)->gameObject());
    EXPECT_EQ(popup->colorPart, AvatarPopup::ColorPart::Skin);
    EXPECT_TRUE(popup->pnlSubColor->gameObject()->activeSelf());
    EXPECT_FALSE(popup->btnAvatarHead->gameObject()->activeSelf());
    EXPECT_EQ(Labels(), "250 200 160");
    TapObjectAndWait(popup->pnlSubColor->gameObject());
    EXPECT_FALSE(popup->IsMainColorSelected());
    EXPECT_TRUE(popup->pnlSubColor->IsSelected());
    EXPECT_FALSE(popup->pnlMainColor->IsSelected());
    EXPECT_EQ(Labels(), "120 60 20");

    reports.clear();
    // 0.5 × 255 is 127.5, cut to 127, so the dark skin goes from {120, 60, 20} to {120, 127, 20}.
    popup->sliderGreen->SetValue(0.5f);
    EXPECT_EQ(popup->lblGValue->text(), "127") << "0.5 × 255, truncated";
    ASSERT_FALSE(reports.empty());
    // Red and blue must stay exactly 120 and 20. Recomputing them from their sliders could lose
    // one to the same truncation.
    for (const DBTAvatar& r : reports) EXPECT_EQ(r.color_skin_d, DBTAvatarColor(120, 127, 20)) << "every report carries the same record";
    EXPECT_EQ(reports.back().color_skin_l, Avatar().color_skin_l);
    EXPECT_EQ(reports.back().color_hair, Avatar().color_hair);
    EXPECT_EQ(popup->pnlSubColor->color(), engine::Color(120 / 255.0f, 127 / 255.0f, 20 / 255.0f, 1));

    // Reset on the skin tab restores both skin colours, and leaves the hair.
    popup->OnClickReset();
    EXPECT_EQ(reports.back().color_skin_l, DBTAvatarColor::ColorDefSkinLight);
    EXPECT_EQ(reports.back().color_skin_d, DBTAvatarColor::ColorDefSkinDark);
    EXPECT_EQ(reports.back().color_hair, Avatar().color_hair);
    EXPECT_EQ(Labels(), "100 40 0") << "the sub swatch stays on the sliders";

    // Skin to eye: the sub swatch goes, the main one is selected with the eye colour.
    TapObjectAndWait(Tab(2)->gameObject());
    // Hair and eye have a single colour, so the selection has to move back to the main swatch when
    // the sub swatch disappears.
    EXPECT_FALSE(popup->pnlSubColor->gameObject()->activeSelf());
    EXPECT_TRUE(popup->IsMainColorSelected());
    EXPECT_EQ(Labels(), "30 90 210");
    popup->sliderRed->SetValue(1.0f);
    EXPECT_EQ(reports.back().color_eye, DBTAvatarColor(255, 90, 210));

    // Reset on the hair tab restores only the hair colour.
    TapObjectAndWait(Tab(0)->gameObject());
    TapAndWait("Canvas/AvatarPopup/Panel/btnReset");
    // The eye still holds the edited red of 255, which shows that the reset went no further than
    // the open tab.
    EXPECT_EQ(reports.back().color_hair, DBTAvatarColor::ColorDefHair);
    EXPECT_EQ(reports.back().color_eye, DBTAvatarColor(255, 90, 210));
    EXPECT_EQ(reports.back().color_skin_l, DBTAvatarColor::ColorDefSkinLight);
}

TEST_F(AvatarPopupsTest, HairButtonAsksForTheSelectorAndCloseReportsTheRecord) {
    Open(Avatar());
    TapAndWait("Canvas/AvatarPopup/Panel/btnAvatarHead");
    EXPECT_EQ(hairReports, std::vector<int>{3});
    reports.clear();
    popup->SetAvatarHeadId(7);
    // Setting the head reports once by itself, and the close below adds the second report with the
    // same head.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].head_id, 7);
    TapAndWait("Canvas/AvatarPopup/Panel/btnClose");
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports.back().head_id, 7);
    EXPECT_FALSE(popup->IsVisible());
    EXPECT_FALSE(home->IsLocked());
}

TEST_F(AvatarPopupsTest, HairSelectorMarksTheHairPressedAndClosesWithIt) {
    const int count = ResManager::Instance().CountHairIcon();
    // The test works with hairs 1 and 3, so the icon set has to be large enough to hold both.
    ASSERT_GE(count, 5);
    Open(Avatar());
    std::vector<int> picked, closed;
    // Two channels are kept apart: this one hears a pick as it is made, the callback given to
    // ShowHairSelector hears the final hair on closing.
    hair->onSelectedHair = [&](UIView*, int h) { picked.push_back(h); };
    hair->ShowHairSelector(popup, 3, [&](int h) { closed.push_back(h); });
    ui.Seconds(0.5);
    const auto& buttons = hair->hairButtons();
    ASSERT_EQ(static_cast<int>(buttons.size()), count);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(buttons[i]->TagIndex, i);
        EXPECT_EQ(buttons[i]->IsSelected(), i == 3) << i;
        EXPECT_EQ(SpriteOf(buttons[i]->icon()), ResManager::Instance().GetHairIcon(i)->name);
    }
    TapObjectAndWait(buttons[1]->gameObject());
    EXPECT_EQ(picked, std::vector<int>{1});
    EXPECT_TRUE(buttons[1]->IsSelected());
    EXPECT_FALSE(buttons[3]->IsSelected());
    TapAndWait("Canvas/AvatarHairPopup/Panel/btnClose");
    EXPECT_EQ(closed, std::vector<int>{1});
    // The selector was opened over the colour popup, so closing it has to give that popup its
    // input back.
    EXPECT_FALSE(popup->IsLocked());
}

TEST_F(AvatarPopupsTest, AStoredHairPastTheIconsIsClampedToOneThatExists) {
    const int count = ResManager::Instance().CountHairIcon();
    struct Case { int stored, selected; };
    // The last valid index is count - 1, so count itself is the first value too high. With 10
    // icons, 15 and 10 both become 9, and -2 becomes 0.
    for (const Case c : {Case{count + 5, count - 1}, Case{count, count - 1}, Case{-2, 0}}) {
        SCOPED_TRACE(c.stored);
        // Starts at a value no case expects, so a close callback that does not run fails the
        // comparison below.
        int closed = -100;
        hair->ShowHairSelector(home, c.stored, [&](int h) { closed = h; });
        ui.Seconds(0.5);
        EXPECT_EQ(hair->selectedHair, c.selected);
        ASSERT_EQ(static_cast<int>(hair->hairButtons().size()), count);
        EXPECT_TRUE(hair->hairButtons()[c.selected]->IsSelected());
        TapAndWait("Canvas/AvatarHairPopup/Panel/btnClose");
        EXPECT_EQ(closed, c.selected) << "the close hands back a hair that exists";
    }
}

TEST_F(AvatarPopupsTest, CaptionsFollowTheLanguageFitAndArePicturedInFourLanguages) {
    for (Lang lang : kLanguages) {
        SetLanguage(lang);
        const std::string name = AppRes::LanguageName(lang);
        SCOPED_TRACE(name);
        popup->OnChangeLanguage(static_cast<int>(lang));
        Open(Avatar());
        EXPECT_EQ(popup->btnAvatarHead->caption()->text(), AppRes::ToText(Str::avatar_hair));
        EXPECT_EQ(popup->btnReset->caption()->text(), AppRes::ToText(Str::do_reset));
        EXPECT_EQ(popup->btnHair->caption()->text(), AppRes::ToText(Str::avatar_cl_hair));
        EXPECT_EQ(popup->btnSkin->caption()->text(), AppRes::ToText(Str::avatar_cl_skin));
        EXPECT_EQ(popup->btnEye->caption()->text(), AppRes::ToText(Str::avatar_cl_eye));
        ExpectTextsFit(popup->gameObject(), "avatar hair tab " + name);
        Shot("avatar_hair_tab_" + name);
        TapObjectAndWait(Tab(1)->gameObject());
        ExpectTextsFit(popup->gameObject(), "avatar skin tab " + name);
        Shot("avatar_skin_tab_" + name);
        hair->ShowHairSelector(popup, 2, nullptr);
        ui.Seconds(0.5);
        ExpectTextsFit(hair->gameObject(), "hair selector " + name);
        Shot("avatar_hair_selector_" + name);
        // Both popups are hidden before the next language, so the next Open starts from a closed
        // popup and its hair tab.
        hair->Hide();
        popup->Hide();
        ui.Seconds(0.5);
    }
}
