// The skill page's list and rows: the four row states with their prices and buttons, the
// reports of the row buttons and the acquire reply, rebuilds, texts in four languages and the
// look of the page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/home/skill_unlock_panel.h"
#include "screens/popups/common/popup_looks.h"
#include "shell/res_manager.h"
#include "guild_test_support.h"

using namespace outgame;
using namespace guild;
using Str = AppRes::Str;

namespace {

constexpr const char* kLayout = "Layouts/Home/SkillUnlockPanel";

// A skill of the game's table with the player's row: unlocked or not at level `lv`, and whether
// its prerequisite skill is unlocked.
SkillInfo Info(int32_t id, bool unlocked = false, int32_t lv = 0, bool condUnlocked = true) {
    SkillInfo info;
    // An id missing from the master table makes value() throw here, so a mistyped id stops the
    // test before a half-filled record reaches the panel.
    info.m_skill = SkillModel::Instance().GetMasterSkill(id).value();
    // The player's row is set only for an unlock or a level above 0: Info(1) leaves t_skill
    // untouched, as for a skill the player has not bought, while Info(1, true, 2) stores {1, 1,
    // 2}.
    if (unlocked || lv > 0) info.t_skill = DBTSkill{id, unlocked ? 1 : 0, lv};
    // For a skill without a prerequisite neither condition field is set, so condUnlocked has no
    // effect on it.
    if (info.m_skill.cond_skill_id > 0) {
        info.m_unlock_cond = SkillModel::Instance().GetMasterSkill(info.m_skill.cond_skill_id);
        info.t_unlock_cond = DBTSkill{info.m_skill.cond_skill_id, condUnlocked ? 1 : 0, 0};
    }
    return info;
}

// The placeholder keeps a button without a caption from being dereferenced as null and shows up
// readably in the failed comparison.
std::string Caption(UIButton* b) { return b->caption() ? b->caption()->text() : std::string("(no caption)"); }

struct SkillPanelsTest : OutgameFixture {
    SkillUnlockPanel* panel = nullptr;
    void SetUp() override {
        OutgameFixture::SetUp();
        ImportGuildMasters();
        panel = Load<SkillUnlockPanel>(kLayout);
        ASSERT_NE(panel, nullptr);
        ui.Frames(1);
    }
    // Rebuilds the whole list with this one skill and lets a frame pass. The returned pointer
    // lasts only until the next SetUnlockSkills call, which destroys the row, so callers fetch it
    // again for each case.
    SkillDetailPanel* Row(const SkillInfo& info, int64_t coins, int64_t gems) {
        panel->SetUnlockSkills({info}, coins, gems, nullptr, nullptr, nullptr);
        ui.Frames(1);
        return panel->detailPanels().at(0).get();
    }
};

}  // namespace

TEST_F(SkillPanelsTest, LayoutBindsEveryFieldAndKeepsTheTemplateHidden) {
    ExpectFieldsNamed(panel);
    ExpectFieldsNamed(panel->pnlSkillDetailBase.get(), {"effUnlock"});
    EXPECT_FALSE(panel->pnlSkillDetailBase->gameObject()->activeSelf());
    // An empty list leaves only the hidden template.
    panel->SetUnlockSkills({}, 0, 0, nullptr, nullptr, nullptr);
    EXPECT_TRUE(panel->detailPanels().empty());
    // The template is the one child left under the list's parent; a row left over from building
    // would raise the count.
    EXPECT_EQ(panel->pnlSkillDetailBase->transform()->parent()->childCount(), 1);
}

TEST_F(SkillPanelsTest, EachRowShowsExactlyTheBlockOfItsStateWithItsPrices) {
    // Skill 1: unlock 300 coins, three levels at tiers 1..3 (10, 15, 20 gems).
    // Skill 6: needs skill 1; skill 3 is free without levels; skill 5 is free with two levels.
    enum Block { Lock, Unlock, Unlocked, Acquire };
    // The expectations for a block are read only when that block is the visible one, so
    // unlockUsable matters in the Unlock cases and the two captions and flags in the Acquire
    // cases. Elsewhere they are filler.
    struct Case {
        const char* name;
        SkillInfo info;
        int64_t coins, gems;
        Block block;
        bool unlockUsable, onUsable, offUsable;
        std::string onCaption, offCaption;
    };
    // Prices are tested on both sides of their limit: 300 coins pay for the 300 coin unlock and
    // 299 do not. At level 1 the next step costs the second tier, so 15 gems suffice and 14 do
    // not, while stepping back returns the first tier, "+ 10". At level 3 there is no further
    // tier, so the On button is blank and disabled even with 1000 gems, and stepping back returns
    // 20.
    const std::vector<Case> cases = {
        {"locked behind skill 1", Info(6, false, 0, false), 9999, 9999, Lock, true, true, true, "", ""},
        {"unlockable, enough coins", Info(1), 300, 0, Unlock, true, true, true, "", ""},
        {"unlockable, short of coins", Info(1), 299, 0, Unlock, false, true, true, "", ""},
        {"free skill without levels", Info(3), 0, 0, Unlocked, true, true, true, "", ""},
        {"free skill with levels, level 0", Info(5), 0, 1000, Acquire, true, true, false, "- 15", " "},
        {"level 1, exactly the price", Info(1, true, 1), 0, 15, Acquire, true, true, true, "- 15", "+ 10"},
        {"level 1, one gem short", Info(1, true, 1), 0, 14, Acquire, true, false, true, "- 15", "+ 10"},
        {"top level", Info(1, true, 3), 0, 1000, Acquire, true, false, true, " ", "+ 20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkillDetailPanel* row = Row(c.info, c.coins, c.gems);
        EXPECT_EQ(row->pnlLock->IsVisible(), c.block == Lock);
        EXPECT_EQ(row->pnlUnlock->IsVisible(), c.block == Unlock);
        EXPECT_EQ(row->pnlUnlocked->IsVisible(), c.block == Unlocked);
        EXPECT_EQ(row->pnlAcquire->IsVisible(), c.block == Acquire);
        EXPECT_EQ(row->lblSkillName->text(), AppText::GetStr(*c.info.m_skill.name_key));
        EXPECT_EQ(SpriteOf(row->imgSkill.get()), *c.info.m_skill.icon_key);
        if (c.block == Unlock) {
            EXPECT_EQ(row->lblUnlockCost->text(), "300");
            EXPECT_EQ(row->btnUnlock->IsInteractable(), c.unlockUsable);
        }
        if (c.block == Acquire) {
            EXPECT_EQ(Caption(row->btnAcquireOn.get()), c.onCaption);
            EXPECT_EQ(Caption(row->btnAcquireOff.get()), c.offCaption);
            EXPECT_EQ(row->btnAcquireOn->IsInteractable(), c.onUsable);
            EXPECT_EQ(row->btnAcquireOff->IsInteractable(), c.offUsable);
            EXPECT_EQ(row->lblAcquireLv->text(),
                      std::to_string(c.info.NowAcqireLv()) + " / " + std::to_string(c.info.m_skill.acquire_max));
        }
        if (c.block == Lock) {
            // The hint names the skill that must be unlocked first: the row of skill 6 shows the
            // name of skill 1.
            EXPECT_EQ(row->lblLockHint->text(),
                      AppRes::ToFormat(Str::msg_skill_unlock_hint, AppText::GetStr(*c.info.m_unlock_cond->name_key)));
        }
    }
    // The number is the change in the player's gems, so a price is negative. Zero gives one space
    // rather than "0", which is the blank caption expected above for a step that does not exist.
    EXPECT_EQ(SkillDetailPanel::SignedGems(1234), "+ 1,234");
    EXPECT_EQ(SkillDetailPanel::SignedGems(-80), "- 80");
    EXPECT_EQ(SkillDetailPanel::SignedGems(0), " ");
}

TEST_F(SkillPanelsTest, ALockedSkillWithoutItsPrerequisiteRecordKeepsTheHintItHad) {
    SkillInfo info = Info(6, false, 0, false);
    SkillDetailPanel* row = Row(info, 0, 0);
    const std::string hint = row->lblLockHint->text();
    // An empty hint would make the comparison at the end pass without showing anything.
    ASSERT_FALSE(hint.empty());
    // Only the master record of the prerequisite goes. Its player row still says locked, so the
    // row stays in the Lock state but has no name to build a new hint from.
    info.m_unlock_cond.reset();
    row->SetSkillInfo(info, 0, 0);
    EXPECT_TRUE(row->pnlLock->IsVisible());
    EXPECT_EQ(row->lblLockHint->text(), hint);
}

TEST_F(SkillPanelsTest, RowButtonsReportThroughTheListAndTheAcquireReplyRedrawsTheRow) {
    std::vector<std::string> log;
    SkillDetailPanel::AcquireReply reply;
    engine::Vector3 hintAt;
    // The three rows stand for an unlockable skill, one at level 1 and a free one. 1000 coins and
    // 100 gems cover the prices, so no button tapped below is disabled for lack of money.
    panel->SetUnlockSkills(
        {Info(1), Info(1, true, 1), Info(3)}, 1000, 100,
        [&](const std::string& text, engine::Vector3 p) {
            log.push_back("hint " + text);
            hintAt = p;
        },
        [&](int32_t id) { log.push_back("unlock " + std::to_string(id)); },
        [&](int32_t id, int32_t step, SkillDetailPanel::AcquireReply r) {
            log.push_back("acquire " + std::to_string(id) + " " + std::to_string(step));
            // The reply is kept, not called, so the row stays at level 1 through both taps. The
            // second tap overwrites the first reply, and the one used later belongs to the step of
            // -1.
            reply = std::move(r);
        });
    ui.Seconds(0.3);
    // This is a copy of the handles on purpose: after the rebuild below they must still refer to
    // the old rows, to show that those were destroyed.
    const auto rows = panel->detailPanels();
    ASSERT_EQ(rows.size(), 3u);
    TapObjectAndWait(rows[0]->btnUnlock->gameObject());
    TapObjectAndWait(rows[1]->btnAcquireOn->gameObject());
    TapObjectAndWait(rows[1]->btnAcquireOff->gameObject());
    TapObjectAndWait(rows[2]->btnHint->gameObject());
    const std::string info3 = AppText::GetStr(*SkillModel::Instance().GetMasterSkill(3)->info_key);
    EXPECT_EQ(log, (std::vector<std::string>{"unlock 1", "acquire 1 1", "acquire 1 -1", "hint " + info3}));
    auto* hintButton = rows[2]->btnHint->GetComponent<engine::ui::RectTransform>();
    EXPECT_EQ(hintAt, popup_looks::CanvasCentre(rows[2]->btnHint.get())) << "the button's centre in canvas space";
    // Converting the reported point back to screen space must land inside the button, which would
    // fail if the point were given in another space.
    EXPECT_TRUE(hintButton->ContainsScreenPoint(hintButton->rootCanvas()->CanvasToScreen({hintAt.x, hintAt.y})));

    // The reply (as the presenter gives it after a successful step) redraws that row.
    ASSERT_TRUE(reply);
    // Level 2 with 20 gems left: the third tier costs exactly 20, so the On button stays usable,
    // and stepping back now returns the second tier, 15.
    reply(DBTSkill{1, 1, 2}, 20);
    EXPECT_EQ(rows[1]->skillInfo()->NowAcqireLv(), 2);
    EXPECT_EQ(rows[1]->lblAcquireLv->text(), "2 / 3");
    EXPECT_EQ(Caption(rows[1]->btnAcquireOn.get()), "- 20");
    EXPECT_TRUE(rows[1]->btnAcquireOn->IsInteractable());
    EXPECT_EQ(Caption(rows[1]->btnAcquireOff.get()), "+ 15");

    // New coin and gem counts redraw every row from what it holds.
    panel->RefreshUnlockSkills(10, 0);
    // 10 coins are below the unlock price of 300 and 0 gems below the 20 for level 3, so both
    // buttons go dead although the skills were not passed again.
    EXPECT_FALSE(rows[0]->btnUnlock->IsInteractable());
    EXPECT_FALSE(rows[1]->btnAcquireOn->IsInteractable());

    // A rebuild replaces the rows; a reply to a destroyed row is harmless.
    panel->SetUnlockSkills({Info(5)}, 0, 0, nullptr, nullptr, nullptr);
    ui.Frames(1);
    for (const auto& r : rows) EXPECT_FALSE(r);
    reply(DBTSkill{1, 1, 3}, 0);
    ASSERT_EQ(panel->detailPanels().size(), 1u);
    TapObjectAndWait(panel->detailPanels()[0]->btnHint->gameObject());  // no callbacks: nothing happens
}

TEST_F(SkillPanelsTest, TextsFollowTheLanguageFitAndThePageIsDrawnForALookOver) {
    // The checks below rely on this order: row 0 is unlockable, row 1 locked, row 2 free and row 3
    // at level 2.
    std::vector<SkillInfo> skills = {Info(1), Info(6, false, 0, false), Info(3), Info(1, true, 2), Info(12, false, 0, false)};
    panel->SetUnlockSkills(skills, 500, 40, nullptr, nullptr, nullptr);
    ui.Seconds(0.3);
    for (Lang lang : kLanguages) {
        SetLanguage(lang);
        // The list is not set again after the switch, so the existing rows have to look up their
        // texts anew when the panel is told of the language.
        panel->OnChangeLanguage(static_cast<int>(lang));
        const std::string name = AppRes::LanguageName(lang);
        SCOPED_TRACE(name);
        EXPECT_EQ(panel->lblFeatureHint->text(), AppRes::ToText(Str::msg_skill_acquire_feature));
        const auto& rows = panel->detailPanels();
        EXPECT_EQ(Caption(rows[0]->btnUnlock.get()), AppRes::ToTextNoBreak(Str::unlock_skill));
        EXPECT_EQ(rows[3]->lblAcquireCaption->text(), AppRes::ToTextNoBreak(Str::caption_get_skill));
        EXPECT_EQ(rows[2]->lblUnlockHint->text(), AppRes::ToText(Str::msg_skill_unlocked));
        EXPECT_EQ(rows[1]->lblSkillName->text(), AppText::GetStr(*skills[1].m_skill.name_key));
        ExpectTextsFit(panel->gameObject(), "skill page " + name, {"lblUnlockCost", "lblLockHint", "Caption"});
        Shot("skill_page_" + name);
    }
}
