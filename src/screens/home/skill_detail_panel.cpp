/*
 * Draws one skill row from a held copy of its SkillInfo and turns button presses into callbacks.
 * SetSkillInfo stores the skill and draws it, Refresh redraws the same copy with other counts, and
 * OnAcquired replaces only the user's part of it before drawing. All of these end in Draw, which
 * picks one of four blocks and sets prices and button states. Presses never change the held skill
 * themselves; a new state has to come back through SetSkillInfo or the acquire reply.
 */
#include "screens/home/skill_detail_panel.h"

#include <algorithm>

#include "engine/format/format.h"
#include "screens/popups/common/popup_looks.h"
#include "shell/app_res.h"
#include "shell/app_text.h"
#include "shell/res_manager.h"

namespace {

// Breaks are removed, not replaced by a space, so "Fire\nBall" becomes "FireBall".
std::string WithoutLineBreaks(std::string text) {
    std::erase_if(text, [](char c) { return c == '\n' || c == '\r'; });
    return text;
}

void SetText(engine::ui::Text* label, const std::string& text) {
    if (label) label->SetText(text);
}

void SetCaptionText(UIButton* button, const std::string& text) {
    if (!button) return;
    if (engine::ui::Text* caption = button->caption()) caption->SetText(text);
}

}  // namespace

void SkillDetailPanel::DeclareFields(engine::FieldList& f) {
    UIAlphaPanel::DeclareFields(f);
    f.Add("imgSkill", &SkillDetailPanel::imgSkill);
    f.Add("lblSkillName", &SkillDetailPanel::lblSkillName);
    f.Add("btnHint", &SkillDetailPanel::btnHint);
    f.Add("pnlLock", &SkillDetailPanel::pnlLock);
    f.Add("lblLockHint", &SkillDetailPanel::lblLockHint);
    f.Add("pnlUnlock", &SkillDetailPanel::pnlUnlock);
    f.Add("btnUnlock", &SkillDetailPanel::btnUnlock);
    f.Add("lblUnlockCost", &SkillDetailPanel::lblUnlockCost);
    f.Add("effUnlock", &SkillDetailPanel::effUnlock);
    f.Add("pnlUnlocked", &SkillDetailPanel::pnlUnlocked);
    f.Add("lblUnlockHint", &SkillDetailPanel::lblUnlockHint);
    f.Add("pnlAcquire", &SkillDetailPanel::pnlAcquire);
    f.Add("lblAcquireCaption", &SkillDetailPanel::lblAcquireCaption);
    f.Add("lblAcquireLv", &SkillDetailPanel::lblAcquireLv);
    f.Add("btnAcquireOn", &SkillDetailPanel::btnAcquireOn);
    f.Add("btnAcquireOff", &SkillDetailPanel::btnAcquireOff);
}

// The three parts of the format serve positive, negative and zero values: 1250 gives "+ 1,250",
// -80 gives "- 80", and 0 gives a single space.
std::string SkillDetailPanel::SignedGems(int64_t gems) { return engine::fmt::Format("{0:+ #,0;- #,0; }", gems); }

void SkillDetailPanel::Start() { Bind(); }

void SkillDetailPanel::Bind() {
    // SetSkillInfo may run before Start, so both bind and the flag keeps each listener single.
    if (m_Bound) return;
    m_Bound = true;
    if (engine::ParticleSystem* eff = effUnlock.get()) eff->gameObject()->SetActive(false);
    if (UISoundButton* b = btnHint.get()) b->onClick.AddListener([this](UIReactor*) {
        if (!m_SkillInfo || !onShowHint) return;
        onShowHint(AppText::GetStr(m_SkillInfo->m_skill.info_key.value_or("")), popup_looks::CanvasCentre(btnHint.get()));
    });
    // Shared by both acquire buttons, which differ only in the step. The skill is read at press
    // time, so a row given another skill reports the current one.
    auto acquire = [this](int32_t step) {
        if (!m_SkillInfo || !onDoneAcquire) return;
        // The reply may arrive after this row has been destroyed, for example by a rebuild of the
        // list. The handle then tests false and the reply is dropped, where a captured this would
        // dangle.
        engine::Handle<SkillDetailPanel> self(this);
        onDoneAcquire(m_SkillInfo->m_skill.skill_id, step, [self](const DBTSkill& row, int64_t gems) {
            if (self) self->OnAcquired(row, gems);
        });
    };
    // The lambda is captured by value because the local one is gone once Bind returns.
    if (UISoundButton* b = btnAcquireOn.get()) b->onClick.AddListener([acquire](UIReactor*) { acquire(+1); });
    if (UISoundButton* b = btnAcquireOff.get()) b->onClick.AddListener([acquire](UIReactor*) { acquire(-1); });
    if (UISoundButton* b = btnUnlock.get()) b->onClick.AddListener([this](UIReactor*) {
        if (!m_SkillInfo) return;
        // The effect starts on the press itself, before the owner is told and without waiting for
        // an answer.
        if (engine::ParticleSystem* eff = effUnlock.get()) {
            eff->gameObject()->SetActive(true);
            eff->Play();
        }
        if (onDoneUnlock) onDoneUnlock(m_SkillInfo->m_skill.skill_id);
    });
}

void SkillDetailPanel::SetSkillInfo(const SkillInfo& skillInfo, int64_t coins, int64_t gems, OnShowHint onHint,
                                    OnDoneUnlock onUnlock, OnDoneAcquire onAcquire) {
    // Callbacks are replaced before drawing; the shorter overload leaves them as they are, so it
    // suits a new state of the same row.
    onShowHint = std::move(onHint);
    onDoneUnlock = std::move(onUnlock);
    onDoneAcquire = std::move(onAcquire);
    SetSkillInfo(skillInfo, coins, gems);
}

void SkillDetailPanel::SetSkillInfo(const SkillInfo& skillInfo, int64_t coins, int64_t gems) {
    Bind();
    m_SkillInfo = skillInfo;
    Draw(coins, gems);
}

void SkillDetailPanel::Refresh(int64_t coins, int64_t gems) {
    if (m_SkillInfo) Draw(coins, gems);
}

void SkillDetailPanel::OnAcquired(const DBTSkill& t_skill, int64_t gems) {
    if (!m_SkillInfo) return;
    // Only the user row changes; level, refund and price are worked out again from it in Draw.
    m_SkillInfo->t_skill = t_skill;
    // Coins only matter to the unlock button, which an acquirable skill no longer shows.
    Draw(0, gems);
}

// Holds the texts that depend on the skill but not on coins or gems, so a language change can
// repeat it without knowing the counts.
void SkillDetailPanel::SetTexts() {
    if (!m_SkillInfo) return;
    const SkillInfo& info = *m_SkillInfo;
    SetText(lblSkillName.get(), WithoutLineBreaks(AppText::GetStr(info.m_skill.name_key.value_or(""))));
    // The lock hint is written only while the skill is locked, which is when Draw shows its block.
    if (info.IsLocked() && info.m_unlock_cond) {
        const std::string cond = WithoutLineBreaks(AppText::GetStr(info.m_unlock_cond->name_key.value_or("")));
        SetText(lblLockHint.get(), AppRes::ToFormat(AppRes::Str::msg_skill_unlock_hint, cond));
    }
    SetText(lblAcquireLv.get(), engine::fmt::Format("{0:#,0} / {1:#,0}", info.NowAcqireLv(), info.m_skill.acquire_max));
}

// Needs a held skill, as the optional is dereferenced without a test here. SetSkillInfo fills it
// first; Refresh and OnAcquired return early when it is empty.
void SkillDetailPanel::Draw(int64_t coins, int64_t gems) {
    m_Coins = coins;
    m_Gems = gems;
    const SkillInfo& info = *m_SkillInfo;
    SetTexts();
    if (engine::ui::Image* img = imgSkill.get()) {
        // Clearing the image when no icon is found keeps a row from showing the icon of the skill
        // it held before.
        if (ResManager::Sprite icon = ResManager::Instance().GetSkillIcon(info.m_skill.icon_key.value_or("")))
            img->SetSprite(*icon);
        else
            img->ClearSprite();
    }
    // Every button starts usable, so a state left by the previous draw cannot linger; the branches
    // below then switch off what cannot be afforded or given back.
    for (UISoundButton* b : {btnHint.get(), btnUnlock.get(), btnAcquireOn.get(), btnAcquireOff.get()})
        popup_looks::SetUsable(b, true);

    const bool locked = info.IsLocked();
    auto show = [](const engine::Handle<UIPanel>& panel, bool visible) {
        if (UIPanel* p = panel.get()) p->IsVisible(visible);
    };
    show(pnlLock, locked);
    // The order of the tests matters: a lock hides everything else, then comes the purchase with
    // coins, and only an unlocked skill is asked whether it has levels.
    if (locked) {
        show(pnlUnlock, false);
        show(pnlUnlocked, false);
        show(pnlAcquire, false);
    } else if (!info.IsUnlocked()) {
        show(pnlUnlock, true);
        show(pnlUnlocked, false);
        show(pnlAcquire, false);
        SetText(lblUnlockCost.get(), engine::fmt::Format("{0:#,0}", info.m_skill.unlock_cost));
        // Having exactly the cost is enough: 300 coins for a cost of 300 keep the button usable.
        popup_looks::SetUsable(btnUnlock.get(), coins >= info.m_skill.unlock_cost);
    } else if (info.m_skill.acquire_max > 0) {
        show(pnlAcquire, true);
        show(pnlUnlock, false);
        show(pnlUnlocked, false);
        // Giving back returns the gems of the current level, buying costs those of the next. At
        // level 2, with 80 gems for level 2 and 120 for level 3, the captions read "+ 80" and "-
        // 120", and 100 gems leave only the give-back button usable.
        const int32_t level = info.NowAcqireLv();
        const int64_t refund = info.GetAcquireGem(level);
        const int64_t price = info.GetAcquireGem(level + 1);
        SetCaptionText(btnAcquireOff.get(), SignedGems(refund));
        popup_looks::SetUsable(btnAcquireOff.get(), refund > 0);
        SetCaptionText(btnAcquireOn.get(), SignedGems(-price));
        // The second test is needed because a price of 0 would pass the first one with any gem
        // count from 0 up.
        popup_looks::SetUsable(btnAcquireOn.get(), gems >= price && price > 0);
    } else {
        show(pnlUnlocked, true);
        show(pnlUnlock, false);
        show(pnlAcquire, false);
    }
}

void SkillDetailPanel::OnChangeLanguage(int) {
    // Does nothing without a skill, yet the fixed captions below are still set; that lets
    // SkillUnlockPanel translate its template row, which may hold none.
    SetTexts();
    if (UISoundButton* b = btnUnlock.get()) SetCaptionText(b, AppRes::ToTextNoBreak(AppRes::Str::unlock_skill));
    SetText(lblAcquireCaption.get(), AppRes::ToTextNoBreak(AppRes::Str::caption_get_skill));
    SetText(lblUnlockHint.get(), AppRes::ToText(AppRes::Str::msg_skill_unlocked));
}

ENGINE_REGISTER_COMPONENT(SkillDetailPanel);
