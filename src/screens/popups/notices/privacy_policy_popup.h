#pragma once
// Privacy settings: consent switches for personalised advertising and for analytics, the
// analytics opt-out button and the privacy-policy link. Shown by ShowSetting; its play and close
// buttons hide it, and the close callback receives the setting the switches show then.
#include <functional>
#include <optional>

#include "engine/core/component_registry.h"
#include "engine/ui/text.h"
#include "shell/ui/ui_base_popup.h"
#include "shell/ui/ui_button.h"
#include "shell/ui/ui_lockable_widgets.h"
#include "shell/ui/ui_toggle_button.h"

class PrivacyPolicyPopup : public UIBasePopup {
public:
    struct PrivacySetting {
        bool isOptInAd = false;
        bool isOptInAnalytics = false;

        bool IsDeniedSetting() const { return !isOptInAd && !isOptInAnalytics; }
        void SetDenied() { isOptInAd = isOptInAnalytics = false; }
        bool IsDiff(const PrivacySetting& other) const {
            return isOptInAd != other.isOptInAd || isOptInAnalytics != other.isOptInAnalytics;
        }
    };
    using OnClose = std::function<void(PrivacySetting)>;

    engine::Handle<UIScrollRect> scrMessage;
    engine::Handle<UIToggleButton> tglOptInAd;
    engine::Handle<UIToggleButton> tglOptInAnalytics;
    engine::Handle<engine::ui::Text> lblIntroduction;
    engine::Handle<engine::ui::Text> lblPersonalizedAdDesc;
    engine::Handle<engine::ui::Text> lbFirebaseAnalyticsDesc;
    engine::Handle<engine::ui::Text> lblHalderAnalyticsCaption;
    engine::Handle<engine::ui::Text> lblHalderAnalyticsDesc;
    engine::Handle<engine::ui::Text> lblNote;
    engine::Handle<UIButton> btnPrivacyPolicy;
    engine::Handle<UIButton> btnHalderOptOut;
    engine::Handle<UIButton> btnPlay;
    engine::Handle<UIButton> btnClose;

    OnViewEvent onSelectOptoutHalder;
    OnViewEvent onClickPrivacyPolicy;

    static void DeclareFields(engine::FieldList& f);

    void Start() override;
    void OnChangeLanguage(int lang) override;

    // Shows the popup modally over `parent` with `setting`; `close` receives the edited setting.
    void ShowSetting(UIView* parent, PrivacySetting setting, bool isDeniedATT, bool optedOut, OnClose close);
    void OnClickClose();

    const std::optional<PrivacySetting>& setting() const { return m_Setting; }

protected:
    void OnPrepare() override;

private:
    // Texts of every label and caption in the current language.
    void SetTexts();
    // Puts the stored setting on the switches: off and fixed while tracking is denied; the
    // opt-out button usable only before the player has opted out.
    void SetPrivacyPolicySetting(bool isDeniedATT, bool optedOut);
    // The setting the switches show now.
    PrivacySetting ReadSwitches() const;
    // Takes the edited setting from the switches once the popup has hidden.
    void ApplyPrivacyPolicySetting();

    std::optional<PrivacySetting> m_Setting;
    bool m_IsDeniedATT = false;
    bool m_Bound = false;
};
