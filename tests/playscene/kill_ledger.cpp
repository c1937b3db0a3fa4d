/*
 * Reduces a decoded save to a flat map of named counters and judges the change between two such
 * maps against a rule. HoldingsOf builds the map, Diff gives the change, and Rule::Check takes the
 * exact part of the rule off that change and judges what is left. Maps and rules also travel as
 * one line of text, split on blanks, '=', '|' and ';', so a counter's name must hold none of
 * these. HoldingsOf, Diff and Sum drop zero entries, which lets two maps be compared with ==.
 */
#include "playscene/kill_ledger.h"

#include <sstream>

namespace killledger {

namespace {

// A field that is missing or not a number reads as 0, so such a row adds nothing to its counter.
int64_t Num(const nlohmann::json& row, const char* key) {
    return row.contains(key) && row[key].is_number() ? row[key].get<int64_t>() : 0;
}

bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// A missing or null table yields a shared empty array, so callers can loop without a test.
// Otherwise the reference points into `save`, which must outlive it.
const nlohmann::json& Rows(const playdriver::SaveTables& save, const std::string& table) {
    static const nlohmann::json none = nlohmann::json::array();
    auto it = save.tables.find(table);
    return it != save.tables.end() && it->second.is_array() ? it->second : none;
}

}  // namespace

Holdings HoldingsOf(const playdriver::SaveTables& save) {
    Holdings h;
    for (const auto& u : Rows(save, "t_user")) {
        h["coin"] += Num(u, "coin");
        h["gem"] += Num(u, "free_gem");
        h["stamina"] += Num(u, "stamina_now");
        // Assigned, not added, because it is a day number. check_ut 53999 gives day 0 and 54000
        // (15:00 UTC) gives day 1.
        h["checkday"] = (Num(u, "check_ut") + 9 * 3600) / 86400;  // the children's clock runs in Tokyo
    }
    for (const auto& i : Rows(save, "t_item")) h["item:" + std::to_string(Num(i, "item_id"))] += Num(i, "count");
    for (const auto& e : Rows(save, "t_equipment")) {
        // Rows of the same id are merged: two rows of id 7 at levels 3 and 5 give piece:7=2 and
        // lv:7=8.
        const std::string id = std::to_string(Num(e, "equipment_id"));
        h["piece:" + id] += 1;
        h["lv:" + id] += Num(e, "lv");
        h["rar:" + id] += Num(e, "rarity");
    }
    for (const auto& l : Rows(save, "t_login_bonus"))
        h["login:" + std::to_string(Num(l, "login_bonus_id"))] += Num(l, "bonus_count");
    // Only rows in state 2 count, so a quest that leaves that state shows up in a later Diff as
    // -1.
    for (const auto& q : Rows(save, "t_quest"))
        if (Num(q, "state") == 2) h["claimed:" + std::to_string(Num(q, "quest_id"))] += 1;
    for (const auto& s : Rows(save, "t_skill"))
        h["skill:" + std::to_string(Num(s, "skill_id"))] += Num(s, "unlocked") + Num(s, "acquire_lv");
    for (const auto& t : Rows(save, "t_time_bonus"))
        h["tb:" + std::to_string(Num(t, "time_bonus_id"))] += Num(t, "daily_count");
    for (const auto& p : Rows(save, "t_present")) h["present:" + std::to_string(Num(p, "present_id"))] += 1;
    for (auto it = h.begin(); it != h.end();) it = it->second == 0 ? h.erase(it) : std::next(it);
    return h;
}

// The earlier state goes first. A counter found only in `a` starts from 0 and comes out negative:
// 50 coins all spent give coin=-50.
Holdings Diff(const Holdings& a, const Holdings& b) {
    Holdings d;
    for (const auto& [k, v] : b) d[k] += v;
    for (const auto& [k, v] : a) d[k] -= v;
    for (auto it = d.begin(); it != d.end();) it = it->second == 0 ? d.erase(it) : std::next(it);
    return d;
}

Holdings Sum(const Holdings& a, const Holdings& b) {
    Holdings s = a;
    for (const auto& [k, v] : b) s[k] += v;
    for (auto it = s.begin(); it != s.end();) it = it->second == 0 ? s.erase(it) : std::next(it);
    return s;
}

std::string Format(const Holdings& h) {
    std::string out;
    // Only a rise needs its sign added, as in "coin=+500 gem=-30"; stoll accepts the plus when the
    // text is read back.
    for (const auto& [k, v] : h) out += (out.empty() ? "" : " ") + k + "=" + (v > 0 ? "+" : "") + std::to_string(v);
    return out;
}

// Words without '=' are skipped and repeated names add up, but a value that does not start with a
// number makes stoll throw.
Holdings ParseHoldings(const std::string& text) {
    Holdings h;
    std::istringstream words(text);
    for (std::string w; words >> w;) {
        const size_t eq = w.find('=');
        if (eq == std::string::npos) continue;
        h[w.substr(0, eq)] += std::stoll(w.substr(eq + 1));
    }
    return h;
}

Holdings RewardDelta(const RewardInfo& r, int32_t times) {
    Holdings h;
    if (r.vmoney > 0) h["gem"] += int64_t{r.vmoney} * times;
    if (r.coin > 0) h["coin"] += int64_t{r.coin} * times;
    if (r.item_id > 0 && r.item_count > 0) h["item:" + std::to_string(r.item_id)] += int64_t{r.item_count} * times;
    if (r.equip_id > 0) h["piece:" + std::to_string(r.equip_id)] += times;
    return h;
}

// A loot box rule comes out as "gem=-30 | tb: | 1 | coin=+500 ; item:101=+3". Without prizes the
// last bar is left out too.
std::string Rule::Format() const {
    std::string out = killledger::Format(exact) + " |";
    for (const std::string& f : free) out += " " + f;
    out += " | " + std::to_string(rewards);
    for (size_t i = 0; i < oneOf.size(); ++i) out += (i == 0 ? " | " : " ; ") + killledger::Format(oneOf[i]);
    return out;
}

Rule Rule::Parse(const std::string& text) {
    Rule r;
    const size_t a = text.find('|');
    const size_t b = a == std::string::npos ? a : text.find('|', a + 1);
    r.exact = ParseHoldings(text.substr(0, a));
    if (a != std::string::npos) {
        std::istringstream words(text.substr(a + 1, b == std::string::npos ? b : b - a - 1));
        for (std::string w; words >> w;) r.free.insert(w);
    }
    if (b == std::string::npos) return r;
    const size_t c = text.find('|', b + 1);
    r.rewards = std::stoi(text.substr(b + 1, c == std::string::npos ? c : c - b - 1));
    // `from` stands on the separator before each prize, first the third bar and then each ';'.
    // Without a third bar the loop never runs and oneOf stays empty.
    for (size_t from = c; from != std::string::npos;) {
        const size_t next = text.find(';', from + 1);
        r.oneOf.push_back(ParseHoldings(text.substr(from + 1, next == std::string::npos ? next : next - from - 1)));
        from = next;
    }
    return r;
}

std::string Rule::Check(const Holdings& change) const {
    Holdings rest = Diff(exact, change);  // change - exact
    for (auto it = rest.begin(); it != rest.end();) {
        // Stamina refills with the clock and is saved with any action; a daily quest's claim
        // goes once its day is over and its progress is counted again.
        bool isFree = it->first == "stamina" || (StartsWith(it->first, "claimed:") && it->second < 0);
        // These are plain prefixes: "tb:" frees every time bonus, and "item:1" would free item:101
        // as well.
        for (const std::string& f : free) isFree = isFree || StartsWith(it->first, f);
        // A piece's level and rarity come with it unless the rule counts them.
        if (!exact.count(it->first) && (StartsWith(it->first, "lv:") || StartsWith(it->first, "rar:"))) {
            // The piece is looked up in the whole change, since it may already be gone from
            // `rest`. A level that rises with no change in the piece count is not excused.
            const std::string id = it->first.substr(it->first.find(':') + 1);
            isFree = isFree || change.count("piece:" + id);
        }
        it = isFree ? rest.erase(it) : std::next(it);
    }
    // With prizes listed, `rewards` is not consulted: what is left must equal one prize in full,
    // amounts included.
    if (!oneOf.empty()) {
        for (const Holdings& prize : oneOf)
            if (rest == prize) return {};
        return "the change is none of the prizes (change " + killledger::Format(change) + ", rule " + Format() + ")";
    }
    int64_t granted = 0;
    for (const auto& [k, v] : rest) {
        if (v < 0 || rewards == 0) return "unexpected " + k + "=" + std::to_string(v) + " (change " + killledger::Format(change) + ", rule " + Format() + ")";
        // Pieces count one by one and any other counter once, whatever its amount: piece:7=+2 is
        // two rewards, coin=+500 is one.
        granted += StartsWith(k, "piece:") ? v : 1;
    }
    if (granted > rewards)
        return std::to_string(granted) + " rewards where " + std::to_string(rewards) + " were due (change " +
               killledger::Format(change) + ", rule " + Format() + ")";
    return {};
}

}  // namespace killledger
