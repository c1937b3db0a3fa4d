/*
 * Lets the player edit two consent switches and hands the result to the caller on close.
 * ShowSetting stores the given setting, opens the popup and puts the setting on the switches;
 * flips and the closing step read the switches back into the same stored setting. The
 * tracking-denied flag is stored as well, because reading back needs it when a switch is absent.
 * Links and the opt-out are passed on to handlers set from outside.
 */
#include "screens/popups/notices/privacy_policy_popup.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "screens/popups/common/popup_looks.h"
#include "shell/ui/common_panels.h"

void PrivacyPolicyPopup::DeclareFields(engine::FieldList& f) {
    UIBasePopup::DeclareFields(f);
    f.Add("scrMessage", &PrivacyPolicyPopup::scrMessage);
    f.Add("tglOptInAd", &PrivacyPolicyPopup::tglOptInAd);
    f.Add("tglOptInAnalytics", &PrivacyPolicyPopup::tglOptInAnalytics);
    f.Add("lblIntroduction", &PrivacyPolicyPopup::lblIntroduction);
    f.Add("lblPersonalizedAdDesc", &PrivacyPolicyPopup::lblPersonalizedAdDesc);
    f.Add("lbFirebaseAnalyticsDesc", &PrivacyPolicyPopup::lbFirebaseAnalyticsDesc);
    f.Add("lblHalderAnalyticsCaption", &PrivacyPolicyPopup::lblHalderAnalyticsCaption);
    f.Add("lblHalderAnalyticsDesc", &PrivacyPolicyPopup::lblHalderAnalyticsDesc);
    f.Add("lblNote", &PrivacyPolicyPopup::lblNote);
    f.Add("btnPrivacyPolicy", &PrivacyPolicyPopup::btnPrivacyPolicy);
    f.Add("btnHalderOptOut", &PrivacyPolicyPopup::btnHalderOptOut);
    f.Add("btnPlay", &PrivacyPolicyPopup::btnPlay);
    f.Add("btnClose", &PrivacyPolicyPopup::btnClose);
}

// The flag keeps a repeated call from adding the listeners twice, which would run the outside
// handlers twice per click.
void PrivacyPolicyPopup::Start() {
    if (m_Bound) return;
    m_Bound = true;
    if (UIButton* b = btnPrivacyPolicy.get()) b->onClick.AddListener([this](UIReactor*) {
        // Looked up at click time, so the handler may be assigned or replaced after the listeners
        // are bound; an empty one makes the click do nothing.
        if (onClickPrivacyPolicy) onClickPrivacyPolicy(this);
    });
    if (UIButton* b = btnHalderOptOut.get()) b->onClick.AddListener([this](UIReactor*) {
        if (onSelectOptoutHalder) onSelectOptoutHalder(this);
    });
    if (UIButton* b = btnPlay.get()) b->onClick.AddListener([this](UIReactor*) { OnClickClose(); });
    if (UIButton* b = btnClose.get()) b->onClick.AddListener([this](UIReactor*) { OnClickClose(); });
    // The edited setting follows the switches as they are flipped; it is taken from them once
    // more when the popup has hidden.
    for (UIToggleButton* t : {tglOptInAd.get(), tglOptInAnalytics.get()})
        if (t) t->onClick.AddListener([this](UIReactor*) { m_Setting = ReadSwitches(); });
}

void PrivacyPolicyPopup::OnChangeLanguage(int) {
    // Only an open popup shows texts; the preparation of the next showing sets them.
    if (IsVisible()) SetTexts();
}

void PrivacyPolicyPopup::ShowSetting(UIView* parent, PrivacySetting setting, bool isDeniedATT, bool optedOut,
                                     OnClose close) {
    // Both members are stored before ShowModal, since the close step falls back on them through
    // ReadSwitches.
    m_Setting = setting;
    m_IsDeniedATT = isDeniedATT;
    ShowModal(parent, [this, close = std::move(close)](UIView*) {
        // Must run before the callback: it takes the final switch state and guarantees that
        // m_Setting holds a value when it is dereferenced.
        ApplyPrivacyPolicySetting();
        if (close) close(*m_Setting);
    });
    SetPrivacyPolicySetting(isDeniedATT, optedOut);
}

void PrivacyPolicyPopup::OnClickClose() { Hide(); }

void PrivacyPolicyPopup::OnPrepare() {
    // Texts are set at preparation because OnChangeLanguage skips a hidden popup; a language
    // changed in the meantime is picked up here.
    SetTexts();
    if (UIScrollRect* scroll = scrMessage.get()) ScrollRectExtensions::ToScrollTop(scroll);
}

void PrivacyPolicyPopup::SetTexts() {
    using Str = AppRes::Str;
    popup_looks::SetCaption(btnPrivacyPolicy.get(), Str::privacy_policy);
    popup_looks::SetLabel(lblIntroduction.get(), Str::policy_introduction);
    popup_looks::SetLabel(lblPersonalizedAdDesc.get(), Str::personalized_ad_desc);
    popup_looks::SetLabel(lbFirebaseAnalyticsDesc.get(), Str::firebase_analytics_desc);
    popup_looks::SetLabel(lblHalderAnalyticsCaption.get(), Str::halder_analytics_caption);
    popup_looks::SetLabel(lblHalderAnalyticsDesc.get(), Str::halder_analytics_desc);
    popup_looks::SetLabel(lblNote.get(), Str::about_collected_data);
    popup_looks::SetCaption(tglOptInAd.get(), Str::personalized_ad_caption);
    popup_looks::SetCaption(tglOptInAnalytics.get(), Str::firebase_analytics_caption);
    popup_looks::SetCaption(btnHalderOptOut.get(), Str::halder_optout_button);
    popup_looks::SetCaption(btnPlay.get(), Str::play);
}

// Changes the switches but not m_Setting. With both consents on and tracking denied, both switches
// show off and cannot be used, so closing then reports both as off. The opt-out button depends on
// optedOut alone, whatever the tracking state.
void PrivacyPolicyPopup::SetPrivacyPolicySetting(bool isDeniedATT, bool optedOut) {
    const PrivacySetting s = m_Setting.value_or(PrivacySetting{});
    if (UIToggleButton* t = tglOptInAd.get()) t->IsOn(s.isOptInAd && !isDeniedATT);
    if (UIToggleButton* t = tglOptInAnalytics.get()) t->IsOn(s.isOptInAnalytics && !isDeniedATT);
    popup_looks::SetUsable(tglOptInAd.get(), !isDeniedATT);
    popup_looks::SetUsable(tglOptInAnalytics.get(), !isDeniedATT);
    popup_looks::SetUsable(btnHalderOptOut.get(), !optedOut);
}

PrivacyPolicyPopup::PrivacySetting PrivacyPolicyPopup::ReadSwitches() const {
    // A switch the layout left out keeps the shown value; with tracking denied that is off.
    const PrivacySetting shown = m_Setting.value_or(PrivacySetting{});
    PrivacySetting s;
    const UIToggleButton* ad = tglOptInAd.get();
    const UIToggleButton* analytics = tglOptInAnalytics.get();
    // The conditional binds more loosely than &&, so the denied test applies to the fallback
    // alone; an existing switch is taken as it stands. For example, with no ad switch, a stored
    // true gives true normally and false when tracking is denied.
    s.isOptInAd = ad ? ad->IsOn() : shown.isOptInAd && !m_IsDeniedATT;
    s.isOptInAnalytics = analytics ? analytics->IsOn() : shown.isOptInAnalytics && !m_IsDeniedATT;
    return s;
}

// Reading again is harmless: with both switches present the result depends on them alone, and with
// one absent its fallback value is carried over unchanged.
void PrivacyPolicyPopup::ApplyPrivacyPolicySetting() { m_Setting = ReadSwitches(); }

ENGINE_REGISTER_COMPONENT(PrivacyPolicyPopup);
