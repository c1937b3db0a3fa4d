#pragma once
// Login-bonus campaigns: open between two dates, they grant the rewards of one
// campaign day at each first home start of a local day. A campaign may wait for
// another to finish first, and one that names itself as its successor repeats.
#include <cstdint>
#include <vector>

#include "datastore/dbm_login_bonus.h"
#include "datastore/dbt_login_bonus.h"
#include "shell/singleton_base.h"

class InventoryModel;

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
    // Grants each listed campaign's rewards for its day and advances its row.
    void ObtainBonus(InventoryModel& inventory, const std::vector<LoginBonusInfo>& bonuses);

protected:
    void OnInit() override;

private:
    friend class SingletonBase<LoginBonusModel>;
    LoginBonusModel() = default;

    DBTLoginBonusCache* m_DBTLoginBonusCache = nullptr;
};
