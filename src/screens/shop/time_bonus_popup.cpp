/*
 * Two popups for a time bonus: one shows the reward with twinkling stars, the other asks whether
 * to watch an advertisement for it. Both fill their reward panels through ShowReward before
 * opening modally, and both wrap the caller's callback to run on close. The first starts its star
 * tweens once the show transition has ended and kills them on close. The second records the
 * pressed button in doneAction and passes it to the callback.
 */
#include "screens/shop/time_bonus_popup.h"

#include "screens/popups/common/popup_looks.h"

namespace {
// Shared by both popups. A panel that is not present is skipped, so the popup still opens without
// it.
void ShowReward(RewardPanel* panel, const DBMTimeBonusReward& reward) {
    if (!panel) return;
    panel->SetReward(reward.ToRewardInfo(), false, false);
}
}  // namespace

// ---- TimeBonusPopup ----

void TimeBonusPopup::DeclareFields(engine::FieldList& f) {
    UIBasePopup::DeclareFields(f);
    f.Add("btnClose", &TimeBonusPopup::btnClose);
    f.Add("pnlReward", &TimeBonusPopup::pnlReward);
    f.Add("txtMessage", &TimeBonusPopup::txtMessage);
    f.Add("imgStars", &TimeBonusPopup::imgStars);
}

void TimeBonusPopup::Start() { Bind(); }

// Runs from Start or from ShowTimeBonus, whichever comes first; the flag stops a second listener
// from being added to the close button.
void TimeBonusPopup::Bind() {
    if (m_Bound) return;
    m_Bound = true;
    if (UISoundButton* b = btnClose.get()) b->onClick.AddListener([this](UIReactor*) { Hide(); });
}

void TimeBonusPopup::ShowTimeBonus(UIView* parent, const DBMTimeBonusReward& bonusReward, std::function<void()> onClose) {
    Bind();
    ShowReward(pnlReward.get(), bonusReward);
    ShowModal(parent, [this, onClose = std::move(onClose)](UIView*) {
        // The twinkles loop forever, so they are ended here, before the caller's callback runs.
        // Killing comes before clearing, because the list holds the handles needed to stop them.
        for (engine::Tween& t : m_Twinkles) t.Kill();
        m_Twinkles.clear();
        if (onClose) onClose();
    });
}

void TimeBonusPopup::OnEndShowTransition() {
    // Each star grows and shrinks back on real time, one after the other, until the popup hides.
    for (engine::Tween& t : m_Twinkles) t.Kill();
    m_Twinkles.clear();
    engine::TweenManager& tm = engine::TweenManager::Instance();
    const engine::Handle<TimeBonusPopup> self(this);
    for (size_t i = 0; i < imgStars.size(); ++i) {
        engine::ui::Image* star = imgStars[i].get();
        if (!star) continue;
        engine::Transform* t = star->transform();
        // The tween callbacks use the plain pointer t, so the link below also watches the star
        // itself: the popup may still exist when one of its stars has gone.
        const engine::Handle<engine::ui::Image> alive(star);
        // A killed tween can leave a star partly grown. Starting again from 1 keeps the swing
        // between 1 and 1.35.
        t->SetLocalScale({1, 1, 1});
        // Growing takes half of TimeTwinkle and the yoyo loop shrinks the star back in the other
        // half. The delay follows the list index, so star 0 starts at once and star 3 after 0.6
        // seconds; an empty entry still uses up its 0.2 second slot.
        engine::Tween tw = tm.To([t] { return engine::TweenVec3{t->localScale().x, t->localScale().y, 1}; },
                                 [t](engine::TweenVec3 v) { t->SetLocalScale({v.x, v.y, 1}); },
                                 engine::TweenVec3{1.35f, 1.35f, 1}, TimeTwinkle / 2)
                               .SetEase(engine::Ease::InOutSine)
                               .SetLoops(-1, engine::LoopType::Yoyo)
                               .SetDelay(0.2f * static_cast<float>(i))
                               .SetUpdate(true)
                               .SetLink([self, alive] { return static_cast<bool>(self) && static_cast<bool>(alive); });
        m_Twinkles.push_back(tw);
    }
}

void TimeBonusPopup::OnChangeLanguage(int) { popup_looks::SetLabel(txtMessage.get(), AppRes::Str::msg_get_time_bonus); }

// ---- TimeBonusAdConfirmPopup ----

void TimeBonusAdConfirmPopup::DeclareFields(engine::FieldList& f) {
    UIBasePopup::DeclareFields(f);
    f.Add("btnClose", &TimeBonusAdConfirmPopup::btnClose);
    f.Add("btnAdPlay", &TimeBonusAdConfirmPopup::btnAdPlay);
    f.Add("pnlReward", &TimeBonusAdConfirmPopup::pnlReward);
    f.Add("lblMsgAdUse", &TimeBonusAdConfirmPopup::lblMsgAdUse);
    f.Add("lblMsgObtained", &TimeBonusAdConfirmPopup::lblMsgObtained);
    f.Add("pnlRewardPlus", &TimeBonusAdConfirmPopup::pnlRewardPlus);
}

void TimeBonusAdConfirmPopup::Start() { Bind(); }

void TimeBonusAdConfirmPopup::Bind() {
    if (m_Bound) return;
    m_Bound = true;
    if (UISoundButton* b = btnClose.get())
        b->onClick.AddListener([this](UIReactor*) {
            doneAction = DoneAction::None;
            Hide();
        });
    if (UISoundButton* b = btnAdPlay.get())
        b->onClick.AddListener([this](UIReactor*) {
            // Set before Hide, since the close callback passes on whatever doneAction holds by
            // then.
            doneAction = DoneAction::Decide;
            Hide();
        });
}

void TimeBonusAdConfirmPopup::ShowAdReward(UIView* parent, const DBMTimeBonusReward& bonusReward, OnClose onClose) {
    Bind();
    // The popup can be shown repeatedly; without this reset, a closing that sets no action would
    // report the earlier Decide.
    doneAction = DoneAction::None;
    ShowReward(pnlReward.get(), bonusReward);
    // Both panels receive the same reward, so the popup shows it twice.
    ShowReward(pnlRewardPlus.get(), bonusReward);
    ShowModal(parent, [this, onClose = std::move(onClose)](UIView*) {
        // Reads doneAction at closing time, not when the popup opens, so the callback gets the
        // button that was pressed.
        if (onClose) onClose(this, doneAction);
    });
}

// Rewrites only the fixed labels and the button caption; the reward panels are not refilled here.
void TimeBonusAdConfirmPopup::OnChangeLanguage(int) {
    popup_looks::SetLabel(lblMsgAdUse.get(), AppRes::Str::msg_ad_use_time_bonus);
    popup_looks::SetLabel(lblMsgObtained.get(), AppRes::Str::msg_get_time_bonus);
    popup_looks::SetCaption(btnAdPlay.get(), AppRes::Str::view_ad);
}

ENGINE_REGISTER_COMPONENT(TimeBonusPopup);
ENGINE_REGISTER_COMPONENT(TimeBonusAdConfirmPopup);
