#pragma once
// Presents on offer in the tunable settings: each is given once, with all its
// content rows, while its deadline has not passed.
#include <cstdint>
#include <map>
#include <vector>

#include "datastore/dbm_present.h"
#include "datastore/dbt_present.h"
#include "shell/singleton_base.h"

class InventoryModel;

// One granted present.
struct PresentInfo {
    DBMPresent present;
    std::vector<DBMPresentDetail> details;  // the granted rows, by detail_no
};

class PresentModel : public SingletonBase<PresentModel> {
public:
    using PresentMap = std::map<int32_t, DBTPresent>;

    // Grants every due present once; what was granted, in the settings' order.
    // When a reward cannot be granted the error passes on and nothing of the call stays.
    std::vector<PresentInfo> DistributePresent(InventoryModel& inventory);
    // Grants one present's rows and records the receipt (when some row was granted);
    // all or nothing, like DistributePresent.
    // kv_t_present may be null: the receipt is then looked up in the table.
    std::vector<DBMPresentDetail> GiftPresent(InventoryModel& inventory, int32_t presentId, const PresentMap* kv_t_present);
    static DBTPresent GetPreparedPresent(const PresentMap& kv_t_present, int32_t presentId);
    DBTPresent GetPreparedPresent(int32_t presentId) const;
    // Stores the receipt stamped now.
    void UpsertPresent(DBTPresent present);

protected:
    void OnInit() override;

private:
    friend class SingletonBase<PresentModel>;
    PresentModel() = default;
    std::vector<PresentInfo> DistributePresentUnguarded(InventoryModel& inventory);
    std::vector<DBMPresentDetail> GiftPresentUnguarded(InventoryModel& inventory, int32_t presentId,
                                                       const PresentMap* kv_t_present);

    DBTPresentCache& m_DBTPresentCache() const;
};
