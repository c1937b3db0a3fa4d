/*
 * Works out when time bonuses fall due, picks their rewards and records claims. A bonus's master
 * record supplies its delay and daily limit, and the player's row supplies the last claim and the
 * day's count; GetNextTimeSpan turns the two into a wait in seconds, on which the selection
 * methods sort. The home bonuses are read once in OnInit and held in members together with the
 * time of the last home claim, so CountupBonus has to update both the row cache and those members.
 */
#include "models/time_bonus_model.h"

#include <algorithm>

#include "datastore/data_platform.h"
#include "datastore/db_model.h"
#include "engine/crypto/secure_random.h"
#include "models/app_model.h"
#include "models/inventory_model.h"
#include "shell/app_time.h"
#include "shell/time_util.h"

namespace {

constexpr int32_t InHome = static_cast<int32_t>(DBMTimeBonus::TimeBonusKind::InHome);
constexpr int32_t InPlay = static_cast<int32_t>(DBMTimeBonus::TimeBonusKind::InPlay);

// 00:00:00 local time of the local day after the day of `ut`.
int64_t StartOfNextLocalDay(int64_t ut) {
    // For 15:20 the steps give 00:00 of the same day, then 06:00 of the next, then 00:00 of that
    // next day.
    DateTime dt = TimeUtil::UtToDt(ut);
    dt.hour = dt.minute = dt.second = dt.ms = 0;
    // Past the next midnight by a margin wider than any clock shift, then back to its start.
    DateTime next = TimeUtil::UtToDt(TimeUtil::DtToUt(dt) + TimeUtil::DaySecond + 6 * TimeUtil::HourSecond);
    next.hour = next.minute = next.second = next.ms = 0;
    return TimeUtil::DtToUt(next);
}

// A uniform index in [0, n) from the engine's random source.
int32_t EngineRandomIndex(size_t n) { return engine::SecureRandom::UniformInt(static_cast<int>(n)); }

}  // namespace

int64_t TimeBonusInfo::GetNextTimeSpan(const DBMTimeBonus& timeBonus, const DBTTimeBonus& row, int64_t nowTime) {
    // The delay is in minutes: a claim at second 1000 with a delay of 5 is due at 1300, so at 1100
    // the span is 200. A negative span tells how long the bonus has been due.
    int64_t next = row.last_ut + int64_t{timeBonus.delay_min} * 60;
    // Once the day's limit is used up, the bonus waits for the next local midnight, or for its
    // delay if that ends later. A limit below 1 sets no limit, and a count left from an earlier
    // day does not block.
    if (timeBonus.daily_limit >= 1 && row.daily_count >= timeBonus.daily_limit &&
        DataPlatform::IsSameDay(row.last_ut, nowTime)) {
        next = std::max(next, StartOfNextLocalDay(nowTime));
    }
    return next - nowTime;
}

int64_t TimeBonusInfo::RestTime() const {
    const int64_t now = AppTime::UnixTime();
    // A bonus without a player row has not been claimed and has no wait of its own, though the
    // shared home gap below can still hold it back.
    int64_t rest = t_time_bonus ? GetNextTimeSpan(m_time_bonus, *t_time_bonus, now) : 0;
    if (m_time_bonus.time_bonus_kind == InHome) rest = std::max(rest, lastTimeInHome + MinTimeSpanInHome - now);
    return rest;
}

DBTTimeBonusCache& TimeBonusModel::m_DBTTimeBonusCache() const { return DBModel::Instance().dbTTimeBonusCache(); }
DBMTimeBonusCache& TimeBonusModel::m_DBMTimeBonusCache() const { return DBModel::Instance().dbMTimeBonusCache(); }
DBMTimeBonusRewardCache& TimeBonusModel::m_DBMTimeBonusRewardCache() const {
    return DBModel::Instance().dbMTimeBonusRewardCache();
}

void TimeBonusModel::OnInit() {
    SingletonBase::OnInit();
    // The list must be loaded before the map, which is built from its ids, and the last home claim
    // is then the latest stamp among those rows. Restoring it from stored rows keeps the gap
    // between home claims across a restart.
    m_InHomeTimeBonusList = m_DBMTimeBonusCache().FindByKind(InHome);
    m_InHomeTimeBonusDict = GetTimeBonusKeyValue(m_InHomeTimeBonusList);
    m_InHomeLastUt = 0;
    for (const auto& [id, row] : m_InHomeTimeBonusDict) m_InHomeLastUt = std::max(m_InHomeLastUt, row.last_ut);
}

// Works on a copy, so the master record keeps its own delay. Bonuses that the settings do not list
// pass through unchanged.
DBMTimeBonus TimeBonusModel::OverWriteTimeBonus(const DBMTimeBonus& timeBonus) {
    DBMTimeBonus rec = timeBonus;
    const auto& spans = AppModel::Instance().TimeBonusSpans();
    if (spans) {
        if (auto it = spans->find(rec.time_bonus_id); it != spans->end()) rec.delay_min = it->second.ts;
    }
    return rec;
}

std::optional<TimeBonusInfo> TimeBonusModel::GetNextBonusInHome() const {
    return GetNextBonus(&m_InHomeTimeBonusList, &m_InHomeTimeBonusDict);
}

std::optional<TimeBonusInfo> TimeBonusModel::GetNextBonus(const std::vector<DBMTimeBonus>* timeBonuses,
                                                          const BonusMap* kvTimeBonus) const {
    if (!timeBonuses || !kvTimeBonus || timeBonuses->empty()) return std::nullopt;
    const int64_t now = AppTime::UnixTime();
    std::vector<std::pair<int64_t, DBMTimeBonus>> waits;
    for (const auto& bonus : *timeBonuses) {
        DBMTimeBonus rec = OverWriteTimeBonus(bonus);
        auto it = kvTimeBonus->find(rec.time_bonus_id);
        // An unclaimed bonus waits 0 seconds. One that has been due for 50 seconds has -50 and
        // therefore sorts ahead of it.
        const int64_t wait = it != kvTimeBonus->end() ? TimeBonusInfo::GetNextTimeSpan(rec, it->second, now) : 0;
        waits.emplace_back(wait, rec);
    }
    // A stable sort keeps the list order among equal waits, so the choice does not change between
    // calls at the same moment.
    std::stable_sort(waits.begin(), waits.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    TimeBonusInfo info;
    info.m_time_bonus = waits.front().second;
    if (auto it = kvTimeBonus->find(info.m_time_bonus.time_bonus_id); it != kvTimeBonus->end()) info.t_time_bonus = it->second;
    // Filled in for any list passed, but RestTime uses it for home bonuses alone. The choice above
    // ignores this gap, since it delays all home bonuses alike.
    info.lastTimeInHome = m_InHomeLastUt;
    return info;
}

std::optional<DBMTimeBonusReward> TimeBonusModel::PickReward(const DBMTimeBonus& bonus) const {
    auto rows = m_DBMTimeBonusRewardCache().FindByBonusId(bonus.time_bonus_id);
    // The random index below needs at least one row, so an empty list has to leave here.
    if (!rows || rows->empty()) return std::nullopt;
    // An advertisement bonus gives its first reward row, so the same reward comes out on repeated
    // calls and can be shown before the claim. Other bonuses draw anew on each call, so a caller
    // must hold on to the result it means to grant.
    if (bonus.UseAd()) return rows->front();
    return (*rows)[static_cast<size_t>(EngineRandomIndex(rows->size()))];
}

std::optional<DBMTimeBonusReward> TimeBonusModel::GetTimeBonusReward(int32_t timeBonusId) const {
    auto bonus = m_DBMTimeBonusCache().Find(timeBonusId);
    if (!bonus) return std::nullopt;
    return PickReward(*bonus);
}

std::optional<DBMTimeBonusReward> TimeBonusModel::GetTimeBonusRewardInHome(int32_t timeBonusId) const {
    auto bonus = m_DBMTimeBonusCache().Find(timeBonusId);
    // An id of another kind is refused, so a stage bonus cannot be paid out through the home path.
    if (!bonus || bonus->time_bonus_kind != InHome) return std::nullopt;
    return PickReward(*bonus);
}

std::optional<DBMTimeBonusReward> TimeBonusModel::GetTimeBonusRewardInPlay() const {
    const auto bonuses = m_DBMTimeBonusCache().FindByKind(InPlay);
    if (bonuses.empty()) return std::nullopt;
    // Two draws in turn: first a bonus, each equally likely, then a reward within it. A reward's
    // chance therefore depends on how many rows its bonus has: with two bonuses, a row among four
    // of a bonus without an advertisement has 1/2 × 1/4 = 1/8.
    return GetTimeBonusReward(bonuses[static_cast<size_t>(EngineRandomIndex(bonuses.size()))].time_bonus_id);
}

bool TimeBonusModel::ObtainReward(int32_t timeBonusId, const RewardInfo& reward, bool isCountUp) {
    // Tested before the grant, because CountupBonus would notice an unknown id only after the
    // reward had been handed out. Without isCountUp the id is not looked at.
    if (isCountUp && !m_DBMTimeBonusCache().Find(timeBonusId)) return false;
    // The reward first: a grant that raises leaves the claim uncounted, so a failed
    // claim changes nothing.
    InventoryModel::Instance().ObtainReward(reward, {}, 1);
    if (isCountUp) CountupBonus(timeBonusId);
    return true;
}

bool TimeBonusModel::CountupBonus(int32_t timeBonusId) {
    auto bonus = m_DBMTimeBonusCache().Find(timeBonusId);
    if (!bonus) return false;
    DBTTimeBonus row = GetPreparedTimeBonus(timeBonusId);
    // The old day's count has to go before the increment; clearing afterwards would drop the new
    // claim as well.
    if (!row.IsToday()) row.ClearCount();
    if (row.daily_count < INT32_MAX) row.daily_count += 1;
    const int64_t now = AppTime::UnixTime();
    row.last_ut = now;
    m_DBTTimeBonusCache().Upsert(row);
    // Keeps the home copies in step with the stored row. Without this, GetNextBonusInHome would go
    // on using the old stamp and offer the bonus just claimed.
    if (bonus->time_bonus_kind == InHome) {
        m_InHomeTimeBonusDict[timeBonusId] = row;
        m_InHomeLastUt = now;
    }
    return true;
}

DBTTimeBonus TimeBonusModel::GetPreparedTimeBonus(int32_t timeBonusId) const {
    if (auto row = m_DBTTimeBonusCache().Find(timeBonusId)) return *row;
    return DBTTimeBonus::CreateById(timeBonusId);
}

TimeBonusModel::BonusMap TimeBonusModel::GetTimeBonusKeyValue(const std::vector<DBMTimeBonus>& bonues) const {
    BonusMap kv;
    // Each listed bonus gets an entry, with a fresh row standing in where the player has none;
    // nothing is stored.
    for (const auto& b : bonues) kv[b.time_bonus_id] = GetPreparedTimeBonus(b.time_bonus_id);
    return kv;
}

bool TimeBonusModel::IsValidAppear(const DBMTimeBonus& timeBonus, const DBTTimeBonus& row, int64_t nowTime) {
    const int64_t span = TimeBonusInfo::GetNextTimeSpan(timeBonus, row, nowTime);
    // A row from another day carries an outdated count, so just the delay decides.
    if (!row.IsToday()) return span <= 0;
    if (span > 0) return false;
    return timeBonus.daily_limit == 0 || row.daily_count < timeBonus.daily_limit;
}

std::optional<DBMTimeBonus> TimeBonusModel::GetAppearBonus(const std::vector<DBMTimeBonus>* timeBonuses,
                                                           const BonusMap* kvTimeBonus) const {
    if (!timeBonuses || !kvTimeBonus) return std::nullopt;
    const int64_t now = AppTime::UnixTime();
    std::vector<std::pair<int64_t, DBMTimeBonus>> kept;
    for (const auto& bonus : *timeBonuses) {
        auto it = kvTimeBonus->find(bonus.time_bonus_id);
        if (it == kvTimeBonus->end()) {
            kept.emplace_back(0, bonus);
        } else if (IsValidAppear(bonus, it->second, now)) {
            // Kept spans are 0 or below, so the sort puts the bonus that has been due longest
            // first, and bonuses without a row come last.
            kept.emplace_back(TimeBonusInfo::GetNextTimeSpan(bonus, it->second, now), bonus);
        }
    }
    if (kept.empty()) return std::nullopt;
    std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return kept.front().second;
}

bool TimeBonusModel::CanAppearBonusInPlay() const {
    const auto bonuses = m_DBMTimeBonusCache().FindByKind(InPlay);
    if (bonuses.empty()) return false;
    const auto kv = GetTimeBonusKeyValue(bonuses);
    return GetAppearBonus(&bonuses, &kv).has_value();
}
