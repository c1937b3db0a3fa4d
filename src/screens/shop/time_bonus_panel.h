#pragma once
// The home screen's time-bonus button: the time left until the next bonus, then a caption and a
// shake once it can be taken. Hidden without a bonus, and for an advertisement bonus while no
// advertisement is ready.
#include <functional>
#include <optional>

#include "engine/tween/tween_manager.h"
#include "engine/ui/text.h"
#include "models/time_bonus_model.h"
#include "shell/ui/i_locale.h"
#include "shell/ui/ui_panel.h"
#include "shell/ui/ui_sound_button.h"

class TimeBonusPanel : public UIPanel, public ILocale {
public:
    static constexpr float TweenDuration = 0.5f;
    static constexpr int TweenVibrato = 50;
    static constexpr engine::TweenVec3 TweenStrength{0, 0, 45};

    engine::Handle<engine::ui::Text> txtTimeBonus;
    engine::Handle<UISoundButton> btnTimeBonus;
    std::function<void(const TimeBonusInfo&)> onSelectTimeBonus;

    static void DeclareFields(engine::FieldList& f);

    void SetTimeBonusInfo(const std::optional<TimeBonusInfo>& info, bool isReadyAd);
    // Re-reads the rest time of the stored bonus (callers check ExistTimeBonus first).
    void RefreshTimeBonus(bool isReadyAd);
    bool ExistTimeBonus() const { return m_TimeBonusInfo.has_value(); }
    const std::optional<TimeBonusInfo>& timeBonusInfo() const { return m_TimeBonusInfo; }
    bool IsShaking() const { return m_IsShaking; }

    void Start() override;
    void OnDestroy() override;
    void OnChangeLanguage(int lang) override;

private:
    void Setup();
    void SetupButton();
    void SetShake(bool on);

    std::optional<TimeBonusInfo> m_TimeBonusInfo;
    bool m_IsReadyAd = false;
    bool m_Started = false;
    bool m_IsShaking = false;
    engine::Sequence m_SeqBtnTimeBonus;
};
