#pragma once
// The shop's loot boxes: which boxes exist and how each can be opened, the
// weighted draw of a box's content, and the per-box cool-down of opening for a
// rewarded advertisement.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "datastore/dbm_item.h"
#include "datastore/dbm_loot_box.h"
#include "datastore/dbt_item.h"
#include "datastore/dbt_loot_box.h"
#include "shell/singleton_base.h"

// One box as the shop page shows it.
struct LootBoxInfo {
    DBMLootBox lootBox;
    std::optional<DBMItem> keyItem;
    std::optional<DBTItem> userItem;
    std::optional<DBTLootBox> t_lootbox;
    int32_t adInterval = 0;  // seconds

    // Seconds until the box may be opened for an advertisement again; 0 when it may now.
    int32_t RestAdTime() const;
    bool CanAdUse() const { return lootBox.UseAd() && RestAdTime() == 0; }
};

class LootBoxModel : public SingletonBase<LootBoxModel> {
public:
    // The factor applied to every content weight in the draw.
    static constexpr int32_t RateScale = 100;

    std::optional<DBMLootBox> GetMasterLootBox(int32_t boxId) const;
    // One entry per master box, by loot_box_id. Throws when two key items name the same box.
    std::vector<LootBoxInfo> GetLootBoxInfos() const;
    // The drawn content (shared random stream); absent when the box has no content rows.
    std::optional<DBMLootBoxDetail> DrawLootBox(int32_t lootBoxId) const;
    // Stamps an opening for an advertisement now.
    void UpsertAdTime(int32_t lootBoxId);

protected:
    void OnInit() override;

private:
    friend class SingletonBase<LootBoxModel>;
    LootBoxModel() = default;

    std::vector<DBMLootBox> GetMasterLootBoxes() const;
    std::map<int32_t, DBTLootBox> GetLootBoxKeyValue() const;
    DBTLootBox GetPreparedLootBox(int32_t lootBoxId) const;

    DBTLootBoxCache& m_DBTLootBoxCache() const;
    DBMLootBoxDetailCache& m_DBMLootBoxDetaiCache() const;
};
