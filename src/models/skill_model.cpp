/*
 * Joins master skill records with the player's stored rows, and keeps the skills of the current
 * run apart from both. The home operations load a row or create a fresh one, change it and upsert
 * it, so their effect lives in the player's skill cache. The run state is just two members, the
 * counted map and the list of ids, which ClearSkill empties and AddSkill fills. AddSkill also
 * pushes the effect into the PlayerStatus it is handed, and GetAreaSkills reads the counts back to
 * leave out skills that are already full. GetAcquiredSkills links the two levels by turning stored
 * acquire levels into a list of skills.
 */
#include "models/skill_model.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "datastore/db_model.h"
#include "engine/debug_log.h"

namespace {

// Gives an empty list when the cache reports that it is not a master, so callers can loop over the
// result without a test of their own. The trailing return type follows whatever the cache's
// GetAllRecords returns.
template <class Cache>
auto MasterRows(const Cache& cache) -> decltype(cache.GetAllRecords()) {
    if (!cache.IsMaster()) return {};
    return cache.GetAllRecords();
}

// A tier below 1 and a tier without a record both cost 0, so a sum over tiers skips gaps instead
// of failing.
int32_t TierGem(int32_t tier) {
    if (tier < 1) return 0;
    auto rec = DBModel::Instance().dbMCostTierCache().Find(tier);
    return rec ? rec->gem : 0;
}

}  // namespace

bool SkillInfo::IsLocked() const {
    // An id of 0 or below means there is no condition. With a condition, a missing player row
    // counts as not unlocked.
    if (m_skill.cond_skill_id <= 0) return false;
    return !(t_unlock_cond && t_unlock_cond->unlocked > 0);
}

bool SkillInfo::IsUnlocked() const {
    // A skill without an unlock cost counts as unlocked even when the player has no row for it.
    if (m_skill.unlock_cost <= 0) return true;
    return t_skill && t_skill->unlocked > 0;
}

int32_t SkillInfo::GetAcquireGem(int32_t targetLv) const {
    if (targetLv < 1 || targetLv > m_skill.acquire_max) return 0;
    // Level 1 costs the base tier and each further level the next tier up: with acquire_gem_tier
    // 5, level 3 is priced by tier 5 + 3 - 1 = 7. The sum is made in 64 bits so that a large base
    // tier cannot overflow before the range test.
    const int64_t tier = int64_t{m_skill.acquire_gem_tier} + targetLv - 1;
    if (tier < 1 || tier > INT32_MAX) return 0;
    return TierGem(static_cast<int32_t>(tier));
}

DBTSkillCache& SkillModel::m_DBTSkillCache() const { return DBModel::Instance().dbTSkillCache(); }

void SkillModel::OnInit() {
    SingletonBase::OnInit();
}

std::optional<DBMSkill> SkillModel::GetMasterSkill(int32_t skillId) const {
    return DBModel::Instance().dbMSkillCache().Find(skillId);
}

std::optional<DBMCostTier> SkillModel::GetMasterTier(int32_t tier) const {
    return DBModel::Instance().dbMCostTierCache().Find(tier);
}

std::vector<DBMSkill> SkillModel::GetSkillsForHelp() const {
    return DBModel::Instance().dbMSkillCache().FindAreaAvailable(SkillAreaLimit);
}

std::vector<SkillInfo> SkillModel::GetUnlockSkills() const {
    std::vector<DBMSkill> selected;
    for (const auto& s : MasterRows(DBModel::Instance().dbMSkillCache()))
        if (s.unlock_cost > 0 || s.acquire_gem_tier > 0) selected.push_back(s);
    // The id breaks ties, so skills that share an unlock_sort_no still come out in a fixed order.
    std::stable_sort(selected.begin(), selected.end(), [](const DBMSkill& a, const DBMSkill& b) {
        if (a.unlock_sort_no != b.unlock_sort_no) return a.unlock_sort_no < b.unlock_sort_no;
        return a.skill_id < b.skill_id;
    });

    // Both maps are built once, so the loop below needs no cache lookup per skill.
    std::unordered_map<int32_t, DBTSkill> rows;
    for (const auto& r : m_DBTSkillCache().GetAllRecords()) rows.emplace(r.skill_id, r);
    // The map holds pointers into selected, so selected must not grow, shrink or be reordered from
    // here on. It covers just the selected skills: a condition skill with neither an unlock cost
    // nor a gem tier leaves m_unlock_cond empty here, while GetSkillInfo looks it up among all
    // master records.
    std::unordered_map<int32_t, const DBMSkill*> masters;
    for (const auto& s : selected) masters.emplace(s.skill_id, &s);

    std::vector<SkillInfo> list;
    list.reserve(selected.size());
    for (const auto& s : selected) {
        SkillInfo info;
        info.m_skill = s;
        if (auto it = rows.find(s.skill_id); it != rows.end()) info.t_skill = it->second;
        if (s.cond_skill_id >= 1) {
            if (auto it = rows.find(s.cond_skill_id); it != rows.end()) info.t_unlock_cond = it->second;
            if (auto it = masters.find(s.cond_skill_id); it != masters.end()) info.m_unlock_cond = *it->second;
        }
        list.push_back(std::move(info));
    }
    return list;
}

std::optional<SkillInfo> SkillModel::GetSkillInfo(int32_t skillId) const {
    auto master = GetMasterSkill(skillId);
    if (!master) return std::nullopt;
    SkillInfo info;
    info.m_skill = *master;
    info.t_skill = GetSkill(skillId);
    if (master->cond_skill_id >= 1) {
        info.m_unlock_cond = GetMasterSkill(master->cond_skill_id);
        info.t_unlock_cond = GetSkill(master->cond_skill_id);
    }
    return info;
}

std::optional<DBTSkill> SkillModel::GetSkill(int32_t skillId) const { return m_DBTSkillCache().Find(skillId); }

// A created row exists just in the returned copy until the caller upserts it, so asking for a
// skill stores nothing.
DBTSkill SkillModel::GetPreparedSkill(int32_t skillId) const {
    if (auto row = GetSkill(skillId)) return *row;
    return DBTSkill::CreateById(skillId);
}

bool SkillModel::UnlockSkill(int32_t skillId) {
    DBTSkill row = GetPreparedSkill(skillId);
    row.unlocked = 1;
    m_DBTSkillCache().Upsert(row);
    return true;
}

// Raises the level by one without comparing it with acquire_max; that limit is the caller's to
// check. The returned row is the one just stored.
std::optional<DBTSkill> SkillModel::AcquireOnSkill(int32_t skillId) {
    DBTSkill row = GetPreparedSkill(skillId);
    if (row.acquire_lv < INT32_MAX) row.acquire_lv += 1;
    m_DBTSkillCache().Upsert(row);
    return row;
}

std::optional<DBTSkill> SkillModel::AcquireOffSkill(int32_t skillId) {
    DBTSkill row = GetPreparedSkill(skillId);
    // The level stops at 0, yet the row is still written, so a skill without a row gets one at
    // this point.
    if (row.acquire_lv > 0) row.acquire_lv -= 1;
    m_DBTSkillCache().Upsert(row);
    return row;
}

int32_t SkillModel::AcquireAllOffByGroup(int32_t exclusiveSkillId, int32_t groupNo) {
    // Group numbers of 0 or below mean no group; without this test, all ungrouped skills would be
    // cleared together.
    if (groupNo <= 0) return 0;
    int64_t refund = 0;
    for (const auto& s : MasterRows(DBModel::Instance().dbMSkillCache())) {
        if (s.acquire_group != groupNo || s.skill_id == exclusiveSkillId) continue;
        auto row = GetSkill(s.skill_id);
        if (!row || row->acquire_lv <= 0) continue;
        // Adds up what each held level cost, not just the top one: base tier 5 at level 3 refunds
        // tiers 5, 6 and 7. The pricing must match GetAcquireGem, or a refund would differ from
        // the price. The 64-bit counter lets the loop end even at a level of INT32_MAX.
        for (int64_t lv = 1; lv <= row->acquire_lv; ++lv) {
            const int64_t tier = int64_t{s.acquire_gem_tier} + lv - 1;
            if (tier >= 1 && tier <= INT32_MAX) refund += TierGem(static_cast<int32_t>(tier));
        }
        // The refund loop reads acquire_lv, so the level may be cleared only after it. The row is
        // a copy, and the upsert is what makes the change last.
        row->acquire_lv = 0;
        m_DBTSkillCache().Upsert(*row);
    }
    const int32_t result = static_cast<int32_t>(std::clamp<int64_t>(refund, INT32_MIN, INT32_MAX));
    engine::DebugLog("groupNo:" + std::to_string(groupNo) + " / refound:" + std::to_string(result));
    return result;
}

// Forgets the run's skills but does not undo their effects: a PlayerStatus that already received
// buffs keeps them, so a new run needs a fresh one too.
void SkillModel::ClearSkill() {
    m_Skills.clear();
    m_SkillIds.clear();
}

std::vector<DBMSkill> SkillModel::GetAcquiredSkills() const {
    std::vector<DBMSkill> list;
    for (const auto& row : m_DBTSkillCache().GetAllRecords()) {
        if (row.acquire_lv <= 0) continue;
        auto master = GetMasterSkill(row.skill_id);
        if (!master) continue;
        // A skill at level 3 appears three times in a row, so passing each entry's id to AddSkill
        // stacks it three times.
        list.insert(list.end(), static_cast<size_t>(row.acquire_lv), *master);
    }
    return list;
}

void SkillModel::AddSkill(int32_t skillId, PlayerStatus& playerStatus) {
    // Recorded before the tests below, so an id stays in the list even if its stack is full or it
    // has no master record, and the list can be longer than the sum of the counts.
    m_SkillIds.push_back(skillId);
    DBMSkill skill;
    if (auto it = m_Skills.find(skillId); it != m_Skills.end()) {
        SkillInfo& info = it->second;
        // A limit of 0 or below never stops the count here. At a full stack the return also skips
        // the buff, which keeps counts and applied effects in step.
        if (info.m_skill.skill_stack > 0 && info.count >= info.m_skill.skill_stack) return;
        info.count += 1;
        skill = info.m_skill;
    } else {
        auto master = GetMasterSkill(skillId);
        if (!master) return;
        SkillInfo info;
        info.count = 1;
        info.m_skill = *master;
        m_Skills.emplace(skillId, info);
        skill = *master;
    }
    SetSkillBuff(skill, playerStatus);
}

// Applies one pick-up. Most kinds add to a running total, so repeated picks build up: two AttackUp
// picks of 10 give 20 percent. The switches and plain assignments below do not accumulate.
void SkillModel::SetSkillBuff(const DBMSkill& skill, PlayerStatus& ps) {
    using K = DBMSkill::SkillKind;
    const int32_t v = skill.value1;
    switch (skill.skillKind()) {
        case K::AttackUp: ps.skill_weapon_attack_percent += v; break;
        case K::ExtraDamage:
            // The entry is made on the first pick alone; taking the same skill again leaves its
            // damage, time and interval as they were.
            if (ps.skill_extra_attacks.find(skill.skill_id) == ps.skill_extra_attacks.end()) {
                ExtraAttackInfo extra;
                extra.skill = skill;
                extra.skill_damage_percent = skill.value1;
                extra.damage_time = static_cast<float>(skill.value2);
                extra.damage_interval = static_cast<float>(skill.value3);
                ps.skill_extra_attacks.emplace(skill.skill_id, extra);
            }
            break;
        case K::ComboUp: ps.skill_weapon_combo += v; break;
        case K::ReduceCoolTime: ps.skill_weapon_speed_percent += v; break;
        case K::CriticalUp: ps.skill_critical_percent += v; break;
        case K::DeathAttack: ps.skill_weapon_death_attack_percent += v; break;
        // Each pick extends by one, whatever value1 holds.
        case K::ExtendWeapon: ps.skill_weapon_extend += 1; break;
        case K::FullAttack: ps.skill_full_attack_percent += v; break;
        case K::GutsAttack:
            ps.skill_guts_attack_percent += v;
            // The attack bonus adds up, but the life threshold is replaced by that of the latest
            // pick.
            ps.skill_guts_life_percent = skill.value2;
            break;
        case K::StampAttackUp: ps.skill_player_attack_percent += v; break;
        case K::MoveSpeedUp: ps.skill_move_speed_percent += v; break;
        case K::RollingAttack: ps.skill_rolling_attack_percent += v; break;
        // Air jump and air dive exclude each other, so each turns the other off and the one taken
        // last wins.
        case K::AirJump:
            ps.skill_use_air_jump = true;
            ps.skill_use_air_dive = false;
            break;
        case K::StampWave: ps.skill_stamp_wave += v; break;
        case K::RollingMoveUP: ps.skill_rolling_extend_percent += v; break;
        case K::AirDive:
            ps.skill_use_air_dive = true;
            ps.skill_use_air_jump = false;
            break;
        case K::CureInClear: ps.skill_cure_in_clear_percent += v; break;
        case K::LifeMaxUp: ps.skill_life_percent += v; break;
        case K::IgnoreTrap: ps.skill_use_ignore_trap = true; break;
        case K::GutsLife: ps.skill_use_guts_life = true; break;
        case K::CureLife: ps.skill_temp_cure_life = v; break;
        case K::ExpPlus: ps.skill_exp_plus_percent += v; break;
        default: break;
    }
}

std::vector<DBMSkill> SkillModel::GetAreaSkills(int32_t area_id, int32_t extendableWeapon) const {
    std::vector<DBMSkill> pool;
    for (const auto& s : DBModel::Instance().dbMSkillCache().FindAreaAvailable(area_id))
        if (UsableSkill(s, extendableWeapon)) pool.push_back(s);
    return pool;
}

bool SkillModel::UsableSkill(const DBMSkill& skill, int32_t extendableWeapon) const {
    // A stack limit of 0 means the skill can be offered again and again, and it passes before the
    // slot and count tests.
    if (skill.skill_stack == 0) return true;
    if (skill.skillKind() == DBMSkill::SkillKind::ExtendWeapon && extendableWeapon <= 0) return false;
    auto it = m_Skills.find(skill.skill_id);
    if (it != m_Skills.end()) return it->second.count < skill.skill_stack;
    return true;
}
