/*
 * Stores a number at once and lets the screen catch up: the text by an integer tween, the gauge by
 * a separate float tween. SetValueMax goes through the virtual SetValue, so a GaugePanel moves its
 * gauge as well. The tween closures hold handles and copied values but not the panel, and the link
 * conditions end them once their text or image is gone.
 */
#include "shell/ui/counting_panel.h"

#include <algorithm>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/format/format.h"
#include "engine/tween/tween_manager.h"

void CountingPanel::DeclareFields(engine::FieldList& f) {
    UIAlphaPanel::DeclareFields(f);
    f.Add("txtValue", &CountingPanel::txtValue);
    f.Add("m_GaugeNow", &CountingPanel::m_GaugeNow);
    f.Add("m_GaugeMax", &CountingPanel::m_GaugeMax);
}

std::string CountingPanel::FormatCount(int32_t value, int32_t max) {
    if (max <= 0) return engine::fmt::Format("{0:#,0}", value);
    return engine::fmt::Format("{0:#,0} / {1:#,0}", value, max);
}

void CountingPanel::SetValueMax(int32_t value, int32_t max, bool isQuick) {
    // The maximum goes first because SetValue clamps against it: value 150 with maximum 100 is
    // stored as 100.
    m_GaugeMax = max;
    SetValue(value, isQuick);
}

void CountingPanel::SetValue(int32_t value, bool isQuick) {
    // Read before the member is overwritten, as the count starts here. This is the last stored
    // value, even if an earlier count is still on its way to it.
    const int32_t old = m_GaugeNow;
    const int32_t max = m_GaugeMax;
    // Without a maximum the value is kept as given, negative numbers included.
    if (max > 0) value = std::clamp<int32_t>(value, 0, max);
    m_GaugeNow = value;

    engine::ui::Text* text = txtValue.get();
    if (!text) return;
    if (isQuick) {
        text->SetText(FormatCount(value, max));
        return;
    }
    // The count keeps its own current number; it writes the text at every step and ends when
    // the text is destroyed. The maximum is the one of this call.
    auto shown = std::make_shared<int>(old);
    engine::Handle<engine::ui::Text> target = txtValue;
    engine::TweenManager::Instance()
        .To<int>([shown] { return *shown; },
                 [shown, target, max](int v) {
                     *shown = v;
                     if (engine::ui::Text* t = target.get()) t->SetText(FormatCount(v, max));
                 },
                 value, TimeCountDisp)
        .SetLink([target] { return target.get() != nullptr; });
}

bool CountingPanel::IsVisibleText() const {
    engine::ui::Text* text = txtValue.get();
    return text && text->gameObject()->activeSelf();
}

void CountingPanel::IsVisibleText(bool visible) {
    if (engine::ui::Text* text = txtValue.get()) text->gameObject()->SetActive(visible);
}

void GaugePanel::DeclareFields(engine::FieldList& f) {
    CountingPanel::DeclareFields(f);
    f.Add("imgGauge", &GaugePanel::imgGauge);
}

void GaugePanel::SetValue(int32_t value, bool isQuick) {
    // Runs first because it stores the clamped value that the fraction below is made from.
    CountingPanel::SetValue(value, isQuick);
    engine::ui::Image* gauge = imgGauge.get();
    // A maximum below 1 leaves the gauge as it is and keeps the division from meeting zero.
    if (m_GaugeMax < 1 || !gauge) return;
    // With 30 stored and a maximum of 120 the target is 0.25.
    const float target = static_cast<float>(m_GaugeNow) / static_cast<float>(m_GaugeMax);
    if (isQuick) {
        gauge->SetFillAmount(target);
        return;
    }
    engine::Handle<engine::ui::Image> img = imgGauge;
    // The getter reads the fill the image has now, so the glide does not depend on the previous
    // value.
    engine::TweenManager::Instance()
        .To<float>([img] { return img.get() ? img.get()->fillAmount() : 0.0f; },
                   [img](float v) {
                       if (engine::ui::Image* i = img.get()) i->SetFillAmount(v);
                   },
                   target, TimeCountDisp)
        .SetEase(engine::Ease::OutExpo)
        .SetUpdate(true)
        .SetLink([img] { return img.get() != nullptr; });
}
