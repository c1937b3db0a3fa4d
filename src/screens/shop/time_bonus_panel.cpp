/*
 * Shows a countdown to the next time bonus and turns it into a shaking, pressable button when the
 * time is up. Setup builds one endless shake sequence and leaves it paused; SetShake plays or
 * pauses it. SetTimeBonusInfo stores the bonus and updates the button and visibility, and
 * RefreshTimeBonus runs the same path again with the stored bonus as time passes.
 */
#include "screens/shop/time_bonus_panel.h"

#include "screens/popups/common/popup_looks.h"
#include "shell/time_util.h"

void TimeBonusPanel::DeclareFields(engine::FieldList& f) {
    f.Add("txtTimeBonus", &TimeBonusPanel::txtTimeBonus);
    f.Add("btnTimeBonus", &TimeBonusPanel::btnTimeBonus);
}

void TimeBonusPanel::Start() { Setup(); }

// The shake loops without end and its callbacks hold a plain Transform pointer, so it must not
// outlive the panel.
void TimeBonusPanel::OnDestroy() { m_SeqBtnTimeBonus.Kill(); }

void TimeBonusPanel::Setup() {
    if (m_Started) return;
    m_Started = true;
    if (UISoundButton* b = btnTimeBonus.get()) {
        b->onClick.AddListener([this](UIReactor*) {
            if (m_TimeBonusInfo && onSelectTimeBonus) onSelectTimeBonus(*m_TimeBonusInfo);
        });
        engine::Transform* t = b->transform();
        const engine::Handle<TimeBonusPanel> self(this);
        engine::TweenManager& tm = engine::TweenManager::Instance();
        engine::Tween shake = tm.Shake([t] { const auto e = t->localEulerAngles(); return engine::TweenVec3{e.x, e.y, e.z}; },
                                       [t](engine::TweenVec3 v) { t->SetLocalEulerAngles({v.x, v.y, v.z}); },
                                       TweenDuration, TweenStrength, TweenVibrato, 90, true);
        m_SeqBtnTimeBonus = tm.NewSequence();
        // One cycle is 0.5 seconds of shaking and 0.5 seconds of rest. The strength is set on z
        // alone, so the button swings in the plane of the screen.
        m_SeqBtnTimeBonus.Append(shake)
            .AppendInterval(TweenDuration)
            .SetEase(engine::Ease::OutCubic)
            .SetLoops(-1, engine::LoopType::Restart)
            .SetAutoKill(false)
            .SetLink([self] { return static_cast<bool>(self); });
        m_SeqBtnTimeBonus.Pause();
    }
    // A bonus that was set before Start is kept; the panel is hidden here only when there is none.
    if (!m_TimeBonusInfo) SetTimeBonusInfo(std::nullopt, false);
}

void TimeBonusPanel::SetTimeBonusInfo(const std::optional<TimeBonusInfo>& info, bool isReadyAd) {
    m_TimeBonusInfo = info;
    m_IsReadyAd = isReadyAd;
    if (!m_TimeBonusInfo) {
        SetShake(false);
        IsVisible(false);
        return;
    }
    SetupButton();
    IsVisible(m_TimeBonusInfo->IsAppear(isReadyAd));
}

void TimeBonusPanel::RefreshTimeBonus(bool isReadyAd) {
    if (!m_TimeBonusInfo) return;
    // Passes the stored member to a function that assigns to it, so SetTimeBonusInfo must not
    // clear the member before reading its argument.
    SetTimeBonusInfo(m_TimeBonusInfo, isReadyAd);
}

// Needs a stored bonus, which both callers check before calling.
void TimeBonusPanel::SetupButton() {
    const int64_t rest = m_TimeBonusInfo->RestTime();
    bool usable = false;
    // At 61 seconds the remaining time is shown. From 60 down to 1 the caption replaces it but the
    // button stays disabled; at 0 or below it becomes usable and shakes.
    if (rest > 60) {
        const auto hms = TimeUtil::SeparateSecond(static_cast<int>(rest));
        if (engine::ui::Text* t = txtTimeBonus.get()) t->SetText(AppRes::ToFormat(AppRes::Str::time_bonus_ad_rest, hms[0], hms[1]));
    } else {
        popup_looks::SetLabel(txtTimeBonus.get(), AppRes::Str::caption_time_bonus);
        usable = rest <= 0;
    }
    if (UISoundButton* b = btnTimeBonus.get()) b->IsInteractable(usable);
    SetShake(usable);
}

void TimeBonusPanel::SetShake(bool on) {
    // Refreshes repeat the same state, and this return keeps them from touching a shake that is
    // already running.
    if (on == m_IsShaking) return;
    m_IsShaking = on;
    if (on) {
        m_SeqBtnTimeBonus.Play();
    } else {
        m_SeqBtnTimeBonus.Pause();
        // A pause can stop the swing halfway, so the button is set upright again.
        if (UISoundButton* b = btnTimeBonus.get()) b->transform()->SetLocalEulerAngles({0, 0, 0});
    }
}

void TimeBonusPanel::OnChangeLanguage(int) {
    if (m_TimeBonusInfo)
        SetupButton();
    else
        popup_looks::SetLabel(txtTimeBonus.get(), AppRes::Str::caption_time_bonus);
}

ENGINE_REGISTER_COMPONENT(TimeBonusPanel);
