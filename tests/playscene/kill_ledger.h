#pragma once
// What a player owns, as counters read from a decoded save, and the rules an action's change of
// them must keep. The kill tests' children write, around each home action, the rule its change
// must keep before they start it ("begin") and the change they saw once it is saved ("done");
// the parent checks every change against its rule and, after each kill, that the save holds
// exactly the state after the last completed action or, when an action was under way, the state
// that action may leave.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "datastore/reward_info.h"
#include "playscene/play_driver.h"

namespace killledger {

// Counters by name: "coin", "gem", "stamina", "item:<id>", "piece:<equipment id>" (how many),
// "lv:<equipment id>" and "rar:<equipment id>" (their levels and rarities summed),
// "login:<campaign>" (days granted), "claimed:<quest>", "skill:<id>" (unlocked plus level),
// "tb:<time bonus>" (taken today), "present:<id>" (received), "checkday" (the local day of
// the last daily grant). Zero counters are left out.
using Holdings = std::map<std::string, int64_t>;
Holdings HoldingsOf(const playdriver::SaveTables& save);
// b - a, zero entries left out.
Holdings Diff(const Holdings& a, const Holdings& b);
Holdings Sum(const Holdings& a, const Holdings& b);
std::string Format(const Holdings& h);
Holdings ParseHoldings(const std::string& text);
// The counters a reward adds (a piece adds one of its id; its level and rarity are free).
Holdings RewardDelta(const RewardInfo& reward, int32_t times = 1);

// The change an action may make: `exact` counters change by exactly these amounts; counters
// starting with one of `free` may change in any way; when `rewards` > 0 the rest must be that
// many single rewards (each one counter rising: coin, gem, an item, or one piece), and, when
// `oneOf` lists any, exactly one of those (a loot box's prizes); everything else stays.
struct Rule {
    Holdings exact;
    std::set<std::string> free;
    int rewards = 0;
    std::vector<Holdings> oneOf;
    std::string Format() const;
    static Rule Parse(const std::string& text);
    // Empty when `change` keeps the rule, else what breaks it.
    std::string Check(const Holdings& change) const;
};

}  // namespace killledger
