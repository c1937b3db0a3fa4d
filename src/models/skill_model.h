#pragma once
// Skills on two levels: at home they are unlocked with coins and acquired in
// levels bought with gems (one skill per acquire group holds levels); in a run
// they are collected, counted against their stack limit and applied to the run's
// player status.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "datastore/dbm_player_lv.h"
#include "datastore/dbm_skill.h"
#include "datastore/dbt_skill.h"
#include "models/player_status.h"
#include "shell/singleton_base.h"

// One skill with the player's row and its unlock condition.
struct SkillInfo {
    int32_t count = 0;
    DBMSkill m_skill;
    std::optional<DBTSkill> t_skill;
    std::optional<DBMSkill> m_unlock_cond;
    std::optional<DBTSkill> t_unlock_cond;

    // The condition skill (if any) is not unlocked yet.
    bool IsLocked() const;
    bool IsUnlocked() const;
    bool IsAcquireableSkill() const { return m_skill.acquire_max > 0; }
    int32_t NowAcqireLv() const { return t_skill ? t_skill->acquire_lv : 0; }
    // Gems of acquire level targetLv; 0 outside 1..acquire_max or for a missing tier.
    int32_t GetAcquireGem(int32_t targetLv) const;
};

class SkillModel : public SingletonBase<SkillModel> {
public:
    // The highest area whose skills the help list shows.
    static constexpr int32_t SkillAreaLimit = 9;

    std::optional<DBMSkill> GetMasterSkill(int32_t skillId) const;
    std::optional<DBMCostTier> GetMasterTier(int32_t tier) const;
    std::vector<DBMSkill> GetSkillsForHelp() const;
    // The skills of the home skill page, by unlock_sort_no then skill_id.
    std::vector<SkillInfo> GetUnlockSkills() const;
    std::optional<SkillInfo> GetSkillInfo(int32_t skillId) const;
    // The skill ids taken in the current run, one per AddSkill call, in call order.
    std::vector<int32_t> GetSkillIdInPlay() const { return m_SkillIds; }

    // Home operations; the caller checks prices, charges them and saves.
    bool UnlockSkill(int32_t skillId);
    std::optional<DBTSkill> AcquireOnSkill(int32_t skillId);
    std::optional<DBTSkill> AcquireOffSkill(int32_t skillId);
    // Gives up every level of the group's other skills; returns the gems to refund.
    int32_t AcquireAllOffByGroup(int32_t exclusiveSkillId, int32_t groupNo);

    // Run operations.
    void ClearSkill();
    // The acquired skills a new run starts with, each once per acquired level.
    std::vector<DBMSkill> GetAcquiredSkills() const;
    // Takes a skill in play and applies its effect to playerStatus.
    void AddSkill(int32_t skillId, PlayerStatus& playerStatus);
    // The level-up pool of an area; extendableWeapon is how many weapon slots can still open.
    std::vector<DBMSkill> GetAreaSkills(int32_t area_id, int32_t extendableWeapon) const;

    // The skills taken in this run, by id.
    const std::map<int32_t, SkillInfo>& SkillsInPlay() const { return m_Skills; }

protected:
    void OnInit() override;

private:
    friend class SingletonBase<SkillModel>;
    SkillModel() = default;

    std::optional<DBTSkill> GetSkill(int32_t skillId) const;
    DBTSkill GetPreparedSkill(int32_t skillId) const;
    bool UsableSkill(const DBMSkill& skill, int32_t extendableWeapon) const;
    static void SetSkillBuff(const DBMSkill& skill, PlayerStatus& playerStatus);

    DBTSkillCache& m_DBTSkillCache() const;
    std::map<int32_t, SkillInfo> m_Skills;
    std::vector<int32_t> m_SkillIds;
};
