#pragma once
// Counters that roll to their new number: CountingPanel shows a number, or a number over a
// maximum, and counts to each new value over half a second of game time; GaugePanel adds a fill
// gauge that glides to the new fraction on unscaled time, so it moves even while the game is paused.
#include <cstdint>

#include "engine/core/component_registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "shell/ui/ui_panel.h"

class CountingPanel : public UIAlphaPanel {
public:
    // Seconds a count takes.
    static constexpr float TimeCountDisp = 0.5f;

    engine::Handle<engine::ui::Text> txtValue;
    int32_t m_GaugeNow = 0;
    int32_t m_GaugeMax = 0;  // 0 or less: no maximum

    static void DeclareFields(engine::FieldList& f);

    // Stores the maximum, then sets the value.
    virtual void SetValueMax(int32_t value, int32_t max, bool isQuick);
    // Stores the value (clamped to 0..max when there is a maximum) and shows it: at once when
    // isQuick, otherwise counting from the previous value. A running count is not stopped.
    virtual void SetValue(int32_t value, bool isQuick);

    int32_t gaugeValue() const { return m_GaugeNow; }
    // Only the stored value; the screen is left as it is.
    void gaugeValue(int32_t value) { m_GaugeNow = value; }
    int32_t gaugeMax() const { return m_GaugeMax; }

    bool IsVisibleText() const;
    void IsVisibleText(bool visible);

    // The text of a value ("1,234") or of a value over a maximum ("1,234 / 2,000").
    static std::string FormatCount(int32_t value, int32_t max);
};

class GaugePanel : public CountingPanel {
public:
    engine::Handle<engine::ui::Image> imgGauge;  // drawn in fill mode

    static void DeclareFields(engine::FieldList& f);

    // The number as in CountingPanel; with a maximum of at least 1 the gauge fills to value/max.
    void SetValue(int32_t value, bool isQuick) override;
};
