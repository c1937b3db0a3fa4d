/*
 * Hands out the presents listed in the settings and keeps a receipt row for each one granted. The
 * public calls wrap the Unguarded versions in GrantAllOrNothing, and DistributePresentUnguarded
 * calls GiftPresentUnguarded directly, so a whole distribution stands under a single guard. A
 * receipt found in the present table is what stops a later distribution from granting the same
 * present again.
 */
#include "models/present_model.h"

#include "datastore/db_model.h"
#include "models/app_model.h"
#include "models/inventory_model.h"
#include "models/login_bonus_model.h"
#include "models/quest_model.h"
#include "shell/app_time.h"
#include "shell/time_util.h"

DBTPresentCache& PresentModel::m_DBTPresentCache() const { return DBModel::Instance().dbTPresentCache(); }

void PresentModel::OnInit() {
    SingletonBase::OnInit();
}

namespace {

// Reads a deadline written exactly as "yyyy/MM/dd HH:mm:ss".
bool ParseDeadline(const std::string& text, DateTime& out) {
    // The length test makes the fixed positions below valid: 4 and 7 hold '/', 10 a space, 13 and
    // 16 ':', and the rest digits. This checks only the shape; TryParse still decides whether the
    // digits form a date.
    if (text.size() != 19) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool sep = i == 4 || i == 7 || i == 10 || i == 13 || i == 16;
        if (sep) {
            const char want = i == 10 ? ' ' : (i < 10 ? '/' : ':');
            if (c != want) return false;
        } else if (c < '0' || c > '9') {
            return false;
        }
    }
    return TimeUtil::TryParse(text, out);
}

}  // namespace

std::vector<PresentInfo> PresentModel::DistributePresent(InventoryModel& inventory) {
    return GrantAllOrNothing([&] { return DistributePresentUnguarded(inventory); });
}

std::vector<DBMPresentDetail> PresentModel::GiftPresent(InventoryModel& inventory, int32_t presentId,
                                                        const PresentMap* kv_t_present) {
    return GrantAllOrNothing([&] { return GiftPresentUnguarded(inventory, presentId, kv_t_present); });
}

std::vector<PresentInfo> PresentModel::DistributePresentUnguarded(InventoryModel& inventory) {
    std::vector<PresentInfo> result;
    const auto& presents = AppModel::Instance().Presents();
    if (!presents || presents->empty()) return result;
    PresentMap kv;
    // Receipts are read once before the loop, and the same map later serves GiftPresentUnguarded,
    // which saves a table lookup per present.
    for (const auto& r : m_DBTPresentCache().GetAllRecords()) kv.emplace(r.present_id, r);
    const DateTime localNow = TimeUtil::UtToDt(AppTime::UnixTime());
    for (const auto& entry : *presents) {
        if (kv.count(entry.pid)) continue;
        DateTime deadline;
        // A deadline that does not read as a date-time offers nothing.
        if (!entry.d || !ParseDeadline(*entry.d, deadline)) continue;
        // The deadline itself still counts: a present due until 12:00:00 is granted at 12:00:00
        // and skipped one second later.
        if (!(localNow <= deadline)) continue;
        auto master = DBModel::Instance().dbMPresentCache().Find(entry.pid);
        // Presents of another kind are passed over even when the settings list them.
        if (!master || master->presentKind() != DBMPresent::PresentKind::Distributing) continue;
        PresentInfo info;
        info.present = *master;
        info.details = GiftPresentUnguarded(inventory, master->present_id, &kv);
        result.push_back(std::move(info));
    }
    return result;
}

std::vector<DBMPresentDetail> PresentModel::GiftPresentUnguarded(InventoryModel& inventory, int32_t presentId,
                                                                 const PresentMap* kv_t_present) {
    std::vector<DBMPresentDetail> granted;
    auto rows = DBModel::Instance().dbMPresentDetailCache().FindByPresentId(presentId);
    if (rows) {
        auto& quests = QuestModel::Instance();
        for (const auto& row : *rows) {
            const RewardInfo reward = row.ToRewardInfo();
            // The grant comes before the quest counting, so a reward that throws is never counted.
            inventory.ObtainReward(reward, {}, 1);
            granted.push_back(row);
            quests.CountupRewardAchieve(reward);
        }
    }
    // With no content rows nothing was given, so no receipt is written. An existing receipt is not
    // checked in this method; DistributePresentUnguarded does that before calling.
    if (granted.empty()) return granted;
    UpsertPresent(kv_t_present ? GetPreparedPresent(*kv_t_present, presentId) : GetPreparedPresent(presentId));
    return granted;
}

DBTPresent PresentModel::GetPreparedPresent(const PresentMap& kv_t_present, int32_t presentId) {
    auto it = kv_t_present.find(presentId);
    return it != kv_t_present.end() ? it->second : DBTPresent(presentId);
}

DBTPresent PresentModel::GetPreparedPresent(int32_t presentId) const {
    if (auto row = m_DBTPresentCache().Find(presentId)) return *row;
    return DBTPresent(presentId);
}

void PresentModel::UpsertPresent(DBTPresent present) {
    // The parameter is a copy, so the stamp reaches the table but not the caller's object.
    present.last_ut = AppTime::UnixTime();
    m_DBTPresentCache().Upsert(present);
}
