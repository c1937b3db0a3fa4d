#pragma once
// Time bonuses: small rewards that come back some time after their last claim.
// Home bonuses wait for their delay (and at least 180 s after any home claim);
// stage pick-ups take a random in-play bonus's reward.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "datastore/dbm_time_bonus.h"
#include "datastore/dbt_time_bonus.h"
#include "datastore/reward_info.h"
#include "shell/singleton_base.h"

// The next home bonus as the home screen shows it.
struct TimeBonusInfo {
    // Seconds that must pass after any home claim before the next home bonus.
    static constexpr int64_t MinTimeSpanInHome = 180;

    DBMTimeBonus m_time_bonus;  // delay already replaced from the tunable settings
    std::optional<DBTTimeBonus> t_time_bonus;
    int64_t lastTimeInHome = 0;

    // Seconds until the bonus is available; 0 or less means now.
    int64_t RestTime() const;
    bool IsAppear(bool isReadyAd) const { return !m_time_bonus.UseAd() || isReadyAd; }

    // Seconds from nowTime until the bonus's delay and daily limit allow the next claim.
    static int64_t GetNextTimeSpan(const DBMTimeBonus& timeBonus, const DBTTimeBonus& dbTTimeBonus, int64_t nowTime);
};

class TimeBonusModel : public SingletonBase<TimeBonusModel> {
public:
    using BonusMap = std::map<int32_t, DBTTimeBonus>;

    std::optional<TimeBonusInfo> GetNextBonusInHome() const;
    // The bonus due first; absent when an argument is absent or the list is empty.
    std::optional<TimeBonusInfo> GetNextBonus(const std::vector<DBMTimeBonus>* timeBonuses, const BonusMap* kvTimeBonus) const;
    // The record with delay_min replaced from the tunable settings where they list it.
    static DBMTimeBonus OverWriteTimeBonus(const DBMTimeBonus& timeBonus);

    std::optional<DBMTimeBonusReward> GetTimeBonusReward(int32_t timeBonusId) const;
    std::optional<DBMTimeBonusReward> GetTimeBonusRewardInHome(int32_t timeBonusId) const;
    std::optional<DBMTimeBonusReward> GetTimeBonusRewardInPlay() const;

    // Grants the reward and, with isCountUp, counts the claim (false, with nothing
    // granted, for an unknown bonus). A grant that raises counts nothing.
    bool ObtainReward(int32_t timeBonusId, const RewardInfo& reward, bool isCountUp);
    bool ObtainRewardInHome(int32_t timeBonusId, const RewardInfo& reward, bool isCountUp) {
        return ObtainReward(timeBonusId, reward, isCountUp);
    }
    bool ObtainRewardInPlay(int32_t timeBonusId, const RewardInfo& reward) { return ObtainReward(timeBonusId, reward, true); }
    bool CountupBonus(int32_t timeBonusId);

    DBTTimeBonus GetPreparedTimeBonus(int32_t timeBonusId) const;
    BonusMap GetTimeBonusKeyValue(const std::vector<DBMTimeBonus>& bonues) const;

    // The availability test of stage pick-ups (nothing calls it in this build).
    bool CanAppearBonusInPlay() const;
    std::optional<DBMTimeBonus> GetAppearBonus(const std::vector<DBMTimeBonus>* timeBonuses, const BonusMap* kvTimeBonus) const;
    static bool IsValidAppear(const DBMTimeBonus& timeBonus, const DBTTimeBonus& dbTTimeBonus, int64_t nowTime);

    int64_t InHomeLastUt() const { return m_InHomeLastUt; }
    const BonusMap& InHomeTimeBonusDict() const { return m_InHomeTimeBonusDict; }

protected:
    void OnInit() override;

private:
    friend class SingletonBase<TimeBonusModel>;
    TimeBonusModel() = default;

    std::optional<DBMTimeBonusReward> PickReward(const DBMTimeBonus& bonus) const;

    DBTTimeBonusCache& m_DBTTimeBonusCache() const;
    DBMTimeBonusCache& m_DBMTimeBonusCache() const;
    DBMTimeBonusRewardCache& m_DBMTimeBonusRewardCache() const;
    std::vector<DBMTimeBonus> m_InHomeTimeBonusList;
    BonusMap m_InHomeTimeBonusDict;
    int64_t m_InHomeLastUt = 0;
};
