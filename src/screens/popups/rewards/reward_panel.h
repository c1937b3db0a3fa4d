#pragma once
// One reward shown as an icon with its count: gems, an item, a piece of equipment (on its
// rarity's background with its badge) or coins. Every screen that grants rewards shows them
// through this panel. BadgeRewardPanel adds a mark for items that an extra reward rate multiplies.
#include <cstdint>
#include <string>

#include "datastore/reward_info.h"
#include "engine/ui/text.h"
#include "shell/ui/icon_panel.h"

class RewardPanel : public IconPanel {
public:
    engine::Handle<engine::ui::Text> txtCount;

    static void DeclareFields(engine::FieldList& f);

    // Shows the first kind the reward holds (gems, item, equipment, coins); a reward with
    // nothing hides the panel, and one whose item or equipment is unknown leaves the icon and
    // count as they were. It never shows the panel: callers do.
    void SetReward(const RewardInfo& reward, bool isNativeSize, bool showBadge);
    // The extra-rate mark; a plain reward panel has none.
    virtual void SetBadge(bool /*visible*/) {}

    // Empty for counts of 1 or less, else the "x_num" text with the count.
    static std::string CountToLabel(int32_t count);

private:
    void SetCount(const std::string& text);
    void FitIcon(bool isNativeSize);
};

class BadgeRewardPanel : public RewardPanel {
public:
    engine::Handle<engine::ui::Image> m_BadgeIcon;

    static void DeclareFields(engine::FieldList& f);

    // Switches the badge icon's object (nothing without a badge icon).
    void SetBadge(bool visible) override;
};
