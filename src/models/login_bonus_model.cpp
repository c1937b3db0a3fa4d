/*
 * Decides which login campaigns to show, grants the day's rewards, and can put the user tables
 * back when a grant fails. GetTodayBonus prepares progress rows and works out each campaign's day;
 * its list is then given to ObtainBonus, which grants the matching rewards and advances the rows.
 * The shared state is the progress row: its bonus_count links the two calls, and a call with
 * isTodayFirst set expects the day not to have been granted yet.
 */
#include "models/login_bonus_model.h"

#include "datastore/db_model.h"
#include "models/inventory_model.h"
#include "models/quest_model.h"
#include "shell/app_time.h"

namespace {

template <class Cache>
auto MasterRows(const Cache& cache) -> decltype(cache.GetAllRecords()) {
    if (!cache.IsMaster()) return {};
    return cache.GetAllRecords();
}

}  // namespace

RewardGrantRollback::RewardGrantRollback() {
    DBModel& db = DBModel::Instance();
    m_Items = db.dbTItemCache().Export();
    m_Equipments = db.dbTEquipmentCache().Export();
    // The id counter is saved beside the rows, because exporting the rows alone would not bring it
    // back after AddEquip has advanced it.
    m_EquipmentKey = db.dbTEquipmentCache().nowKey();
    m_Users = db.dbTUserCache().Export();
    m_Quests = db.dbTQuestCache().Export();
    m_LoginBonuses = db.dbTLoginBonusCache().Export();
    m_Presents = db.dbTPresentCache().Export();
}

void RewardGrantRollback::Restore() const {
    DBModel& db = DBModel::Instance();
    // Each table is decoded before any is replaced: the copies came from these tables, so
    // decoding does not fail, and if it did no table would be half restored.
    auto items = db.dbTItemCache().DecodeTable(m_Items);
    auto equipments = db.dbTEquipmentCache().DecodeTable(m_Equipments);
    auto users = db.dbTUserCache().DecodeTable(m_Users);
    auto quests = db.dbTQuestCache().DecodeTable(m_Quests);
    auto loginBonuses = db.dbTLoginBonusCache().DecodeTable(m_LoginBonuses);
    auto presents = db.dbTPresentCache().DecodeTable(m_Presents);
    db.dbTItemCache().ApplyTable(std::move(items));
    // Rows and counter go back together, so ids given to pieces of the undone grant do not stay
    // used up.
    db.dbTEquipmentCache().ApplyTable(m_EquipmentKey, std::move(equipments));
    db.dbTUserCache().ApplyTable(std::move(users));
    db.dbTQuestCache().ApplyTable(std::move(quests));
    db.dbTLoginBonusCache().ApplyTable(std::move(loginBonuses));
    db.dbTPresentCache().ApplyTable(std::move(presents));
}

DBTLoginBonusCache& LoginBonusModel::m_DBTLoginBonusCache() const { return DBModel::Instance().dbTLoginBonusCache(); }

void LoginBonusModel::OnInit() {
    SingletonBase::OnInit();
}

bool LoginBonusModel::CanUnlock(const DBMLoginBonus& rec) const {
    if (rec.prev_login_bonus_id == 0) return true;
    auto prev = m_DBTLoginBonusCache().Find(rec.prev_login_bonus_id);
    return prev && prev->IsFinised();
}

std::vector<LoginBonusInfo> LoginBonusModel::GetTodayBonus(bool isTodayFirst) {
    DBModel& db = DBModel::Instance();
    const int64_t now = AppTime::UnixTime();
    std::vector<LoginBonusInfo> list;
    for (const auto& rec : MasterRows(db.dbMLoginBonusCache())) {
        // An unreadable date text counts as outside the period.
        if (!AppTime::IsInPeriod(now, rec.open_dt, rec.close_dt)) continue;
        auto details = db.dbMLoginBonusDetailCache().FindByBonusId(rec.login_bonus_id);
        auto row = m_DBTLoginBonusCache().Find(rec.login_bonus_id);
        if (!row) {
            // New rows appear only on the day's first start; on later starts a campaign without a
            // row is left out.
            if (!isTodayFirst || !CanUnlock(rec)) continue;
            // A campaign without day rows cannot be run: it gets no row and is not offered.
            if (details.empty()) continue;
            // Details are ordered by day, so the last one carries the campaign's final day: 7 for
            // days 1 to 7.
            row = DBTLoginBonus(rec.login_bonus_id, details.back().login_day);
            m_DBTLoginBonusCache().Upsert(*row);
        }
        // A campaign naming itself as successor restarts once finished. This has to come before
        // the finished test below, which would otherwise drop it from the list for good.
        if (isTodayFirst && rec.next_login_bonus_id == rec.login_bonus_id && row->IsFinised()) {
            row->Refresh();
            m_DBTLoginBonusCache().Upsert(*row);
        }
        if (row->IsFinised()) continue;
        LoginBonusInfo info;
        info.rec = rec;
        info.details = std::move(details);
        // On the first start bonus_count still holds the days already granted, so 2 means today is
        // day 3. After ObtainBonus it is 3, and later starts read that same day directly.
        info.today = isTodayFirst ? row->bonus_count + 1 : row->bonus_count;
        list.push_back(std::move(info));
    }
    return list;
}

void LoginBonusModel::ObtainBonus(InventoryModel& inventory, const std::vector<LoginBonusInfo>& bonuses) {
    // The snapshot covers the whole list, so a failure in the second campaign also undoes the
    // rewards and progress of the first.
    GrantAllOrNothing([&] { ObtainBonusUnguarded(inventory, bonuses); });
}

void LoginBonusModel::ObtainBonusUnguarded(InventoryModel& inventory, const std::vector<LoginBonusInfo>& bonuses) {
    const int64_t now = AppTime::UnixTime();
    auto& quests = QuestModel::Instance();
    for (const auto& bonus : bonuses) {
        for (const auto& detail : bonus.details) {
            // A day may have several detail rows, and each of them is granted.
            if (detail.login_day != bonus.today) continue;
            const RewardInfo reward = detail.ToRewardInfo();
            inventory.ObtainReward(reward, {}, 1);
            quests.CountupRewardAchieve(reward);
        }
        // The row advances even when no detail matched the day, so a day without rewards does not
        // hold the campaign up.
        if (auto row = m_DBTLoginBonusCache().Find(bonus.rec.login_bonus_id)) {
            // Stops at the largest 32-bit value, as a signed overflow would be undefined.
            if (row->bonus_count < INT32_MAX) row->bonus_count += 1;
            row->last_ut = now;
            m_DBTLoginBonusCache().Upsert(*row);
        }
    }
}
