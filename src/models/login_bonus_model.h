#pragma once
// Login-bonus campaigns: open between two dates, they grant the rewards of one
// campaign day at each first home start of a local day. A campaign may wait for
// another to finish first, and one that names itself as its successor repeats.
#include <cstdint>
#include <optional>
#include <vector>

#include "datastore/dbm_login_bonus.h"
#include "datastore/dbt_login_bonus.h"
#include "shell/singleton_base.h"

class InventoryModel;

// A copy of the user tables that granting rewards can change (items, equipment
// with its id counter, the user, quests, login bonuses, presents). A grant of
// several rewards that fails part way puts them back, so the caches never keep a
// half-granted batch for the next save.
class RewardGrantRollback {
public:
    RewardGrantRollback();
    void Restore() const;

private:
    std::optional<std::vector<uint8_t>> m_Items, m_Equipments, m_Users, m_Quests, m_LoginBonuses, m_Presents;
    int64_t m_EquipmentKey = 0;
};

// Runs `grant`; when it throws, the user tables go back to how they were and the error passes on.
template <class F>
auto GrantAllOrNothing(F&& grant) -> decltype(grant()) {
    const RewardGrantRollback rollback;
    try {
        return grant();
    } catch (...) {
        rollback.Restore();
        throw;
    }
}

// One campaign as the home screen shows it.
struct LoginBonusInfo {
    DBMLoginBonus rec;
    std::vector<DBMLoginBonusDetail> details;  // by login_day, then detail_no
    int32_t today = 0;                          // the campaign day of this start
};

class LoginBonusModel : public SingletonBase<LoginBonusModel> {
public:
    // The campaigns to show, in table order; on the day's first start it also
    // creates and restarts progress rows (it grants nothing).
    std::vector<LoginBonusInfo> GetTodayBonus(bool isTodayFirst);
    // The campaign's predecessor (if any) has a finished row.
    bool CanUnlock(const DBMLoginBonus& rec) const;
    // Grants each listed campaign's rewards for its day and advances its row. When
    // a reward cannot be granted the error passes on and nothing of the call stays.
    void ObtainBonus(InventoryModel& inventory, const std::vector<LoginBonusInfo>& bonuses);

protected:
    void OnInit() override;

private:
    friend class SingletonBase<LoginBonusModel>;
    LoginBonusModel() = default;
    void ObtainBonusUnguarded(InventoryModel& inventory, const std::vector<LoginBonusInfo>& bonuses);

    DBTLoginBonusCache& m_DBTLoginBonusCache() const;
};
