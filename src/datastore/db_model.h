#pragma once
// The single owner of every table cache: the 25 master tables read from the
// enciphered resources and the 14 user tables kept in the local save file.
// Models keep references to these caches for the whole process; loading fills
// them in place and never replaces the cache objects.
#include <cstddef>
#include <cstdint>
#include <string>

#include "datastore/db_local_storage.h"

#include "datastore/dbm_area.h"
#include "datastore/dbm_craft.h"
#include "datastore/dbm_enemy.h"
#include "datastore/dbm_equipment.h"
#include "datastore/dbm_item.h"
#include "datastore/dbm_login_bonus.h"
#include "datastore/dbm_loot_box.h"
#include "datastore/dbm_player_lv.h"
#include "datastore/dbm_present.h"
#include "datastore/dbm_purchase_item.h"
#include "datastore/dbm_quest.h"
#include "datastore/dbm_skill.h"
#include "datastore/dbm_time_bonus.h"
#include "datastore/dbt_ad_time.h"
#include "datastore/dbt_area.h"
#include "datastore/dbt_avatar.h"
#include "datastore/dbt_craft.h"
#include "datastore/dbt_equipment.h"
#include "datastore/dbt_item.h"
#include "datastore/dbt_login_bonus.h"
#include "datastore/dbt_loot_box.h"
#include "datastore/dbt_present.h"
#include "datastore/dbt_purchase.h"
#include "datastore/dbt_quest.h"
#include "datastore/dbt_skill.h"
#include "datastore/dbt_time_bonus.h"
#include "datastore/dbt_user.h"
#include "engine/core/routine.h"
#include "shell/singleton_base.h"

class DBModel : public SingletonBase<DBModel> {
public:
    // Built and destroyed in db_model.cpp only: the caches are many, and a constructor written
    // inline would have every user of the store compile all of them again.
    DBModel();
    ~DBModel() override;

    static constexpr const char* LocalDBName = "localdb.sav";
    static constexpr int32_t DBVersion = 538972422;  // 0x20201106
    // Suffix of the name an unreadable save file is moved to, followed by the
    // local date and time ("localdb.sav.bad-20261226-103000").
    static constexpr const char* BadFileSuffix = ".bad-";
    // A save file longer than this is taken for damage and not read.
    static constexpr std::size_t MaxSaveFileBytes = 64u << 20;

    // The records of the save file (see db_local_storage.h).
    using CryptDB = ::CryptDB;
    using DBLocalStorage = ::DBLocalStorage;

    // The master load cut into frame steps: step 0 reads the application key and
    // imports two tables, each of steps 1 to 12 imports the next two (step 12
    // only the last one), step 13 marks the masters loaded. MoveNext performs one
    // step and gives true when the load yields a frame after it, false once the
    // load has ended (at once when the masters were already loaded). A table
    // whose resource is missing stays empty; any other import error is thrown
    // from MoveNext and ends the load with IsLoadMasters still false.
    class MasterLoading {
    public:
        static constexpr int YieldCount = 13;

        bool MoveNext();
        bool IsEnded() const { return m_Ended; }
        // The resource path of the table whose import ended the load ("Database/encmaster/
        // dbm_enemy"); empty while no import has failed.
        const std::string& FailedResource() const { return m_FailedResource; }

    private:
        friend class DBModel;
        explicit MasterLoading(DBModel& owner) : m_Owner(&owner) {}

        DBModel* m_Owner;
        int m_Step = 0;
        bool m_Ended = false;
        std::string m_Key;
        std::string m_FailedResource;
    };

    // Master caches, in creation order.
    DBMQuestCache& dbMQuestCache() { return m_DBMQuestCache; }
    DBMLoginBonusCache& dbMLoginBonusCache() { return m_DBMLoginBonusCache; }
    DBMLoginBonusDetailCache& dbMLoginBonusDetailCache() { return m_DBMLoginBonusDetailCache; }
    DBMEquipmentCache& dbMEquipmentCache() { return m_DBMEquipmentCache; }
    DBMEquipCostCache& dbMEquipCostCache() { return m_DBMEquipCostCache; }
    DBMEnchantCache& dbMEnchantCache() { return m_DBMEnchantCache; }
    DBMItemCache& dbMItemCache() { return m_DBMItemCache; }
    DBMMaterialCache& dbMMaterialCache() { return m_DBMMaterialCache; }
    DBMAreaCache& dbMAreaCache() { return m_DBMAreaCache; }
    DBMAreaEnemyCache& dbMAreaEnemyCache() { return m_DBMAreaEnemyCache; }
    DBMAreaDropCache& dbMAreaDropCache() { return m_DBMAreaDropCache; }
    DBMEnemyCache& dbMEnemyCache() { return m_DBMEnemyCache; }
    DBMEnemyDropCache& dbMEnemyDropCache() { return m_DBMEnemyDropCache; }
    DBMSkillCache& dbMSkillCache() { return m_DBMSkillCache; }
    DBMTimeBonusCache& dbMTimeBonusCache() { return m_DBMTimeBonusCache; }
    DBMTimeBonusRewardCache& dbMTimeBonusRewardCache() { return m_DBMTimeBonusRewardCache; }
    DBMLootBoxCache& dbMLootBoxCache() { return m_DBMLootBoxCache; }
    DBMLootBoxDetailCache& dbMLootBoxDetailCache() { return m_DBMLootBoxDetailCache; }
    DBMPlayerLvCache& dbMPlayerLvCache() { return m_DBMPlayerLvCache; }
    DBMPurchaseItemCache& dbMPurchaseItemCache() { return m_DBMPurchaseItemCache; }
    DBMPresentCache& dbMPresentCache() { return m_DBMPresentCache; }
    DBMPresentDetailCache& dbMPresentDetailCache() { return m_DBMPresentDetailCache; }
    DBMCraftCache& dbMCraftCache() { return m_DBMCraftCache; }
    DBMCraftMaterialCache& dbMCraftMaterialCache() { return m_DBMCraftMaterialCache; }
    DBMCostTierCache& dbMCostTierCache() { return m_DBMCostTierCache; }

    // User caches, in creation order (also the order of the save file's tables).
    DBTUserCache& dbTUserCache() { return m_DBTUserCache; }
    DBTLoginBonusCache& dbTLoginBonusCache() { return m_DBTLoginBonusCache; }
    DBTEquipmentCache& dbTEquipmentCache() { return m_DBTEquipmentCache; }
    DBTItemCache& dbTItemCache() { return m_DBTItemCache; }
    DBTAvatarCache& dbTAvatarCache() { return m_DBTAvatarCache; }
    DBTAreaCache& dbTAreaCache() { return m_DBTAreaCache; }
    DBTQuestCache& dbTQuestCache() { return m_DBTQuestCache; }
    DBTAdTimeCache& dbTAdTimeCache() { return m_DBTAdTimeCache; }
    DBTTimeBonusCache& dbTTimeBonusCache() { return m_DBTTimeBonusCache; }
    DBTPurchaseCache& dbTPurchaseCache() { return m_DBTPurchaseCache; }
    DBTPresentCache& dbTPresentCache() { return m_DBTPresentCache; }
    DBTLootBoxCache& dbTLootBoxCache() { return m_DBTLootBoxCache; }
    DBTCraftCache& dbTCraftCache() { return m_DBTCraftCache; }
    DBTSkillCache& dbTSkillCache() { return m_DBTSkillCache; }

    bool IsLoadMasters() const { return m_IsLoadMasters; }
    bool IsLoadData() const { return m_IsLoadData; }

    // The master load as a frame routine: one step per frame, two tables per
    // step, 13 yields (see MasterLoading). An import error ends the routine with
    // that error, which a routine awaiting it receives from its co_await; when
    // given, `failedResource` (which must outlive the routine) receives the
    // table's resource path first.
    //   component->StartRoutine(DBModel::Instance().WaitForMasterLoading());
    //   try { co_await db.WaitForMasterLoading(&name); } catch (const std::exception& e) { ... }
    engine::Routine WaitForMasterLoading(std::string* failedResource = nullptr);
    // The same load as a step machine, for a caller that drives it itself.
    MasterLoading CreateMasterLoading() { return MasterLoading(*this); }
    // Runs the master load to its end within the calling frame (a scene started
    // on its own, without the title). Import errors are thrown as by MoveNext.
    void StepMasterLoadingToEnd();

    // Writes every user table to AppModel::DataPath() + LocalDBName, enciphered
    // with the application key. The file is replaced atomically: a save that
    // fails at any step gives false, leaves the previous file as it was, and logs
    // one error line with the file and the reason (LastSaveError keeps the
    // reason). On success IsLoadData becomes true.
    bool Save();
    // Loads the user tables from the save file unless they are loaded already
    // (forceLoad reads the file again). Unfinished writes a kill left behind
    // ("localdb.sav.tmp-XXXXXX") are removed first. False for a missing file (a
    // first run) and for a file that cannot be used: not a regular file, longer
    // than MaxSaveFileBytes, unreadable, another version, damaged, enciphered
    // with another key, empty, or without a user record; such a file is first
    // moved aside to LocalDBName + BadFileSuffix + the local date and time, and
    // one error line names the file, the cause and the backup, quoting nothing of
    // the file. Every table is decoded before any replaces what is in memory, so
    // a failed load leaves all tables as they were. Sets IsLoadData to the result.
    bool Load(bool forceLoad);

    // Why the last save failed; empty after a successful one.
    const std::string& LastSaveError() const { return m_LastSaveError; }

protected:
    void OnInit() override;

private:
    friend struct DBModelTestAccess;

    // `path` is a folder name ending with "/".
    bool Save(const std::string& path, const std::string& encryptKey);
    bool Load(const std::string& path, const std::string& encryptKey);
    // Imports the master table at `index` of the load order (the accessor order).
    void ImportMaster(int index, const std::string& key);
    // The resource path of the master table at `index` of the load order.
    std::string MasterResourceName(int index);
    // Calls `visit` with the master cache at `index` of the load order.
    template <class Visit>
    void VisitMaster(int index, Visit&& visit);
    // The imports, split over three files so that their decoders build in parallel:
    // tables 0-8, 9-16 and 17-24 of the load order.
    void ImportMasterFirst(int index, const std::string& key);
    void ImportMasterSecond(int index, const std::string& key);
    void ImportMasterThird(int index, const std::string& key);
    // Moves an unreadable save file to a dated name beside it and logs one line
    // with the file, `cause` and where it went.
    static void MoveAside(const std::string& file, const std::string& cause);

    DBMQuestCache m_DBMQuestCache;
    DBMLoginBonusCache m_DBMLoginBonusCache;
    DBMLoginBonusDetailCache m_DBMLoginBonusDetailCache;
    DBMEquipmentCache m_DBMEquipmentCache;
    DBMEquipCostCache m_DBMEquipCostCache;
    DBMEnchantCache m_DBMEnchantCache;
    DBMItemCache m_DBMItemCache;
    DBMMaterialCache m_DBMMaterialCache;
    DBMAreaCache m_DBMAreaCache;
    DBMAreaEnemyCache m_DBMAreaEnemyCache;
    DBMAreaDropCache m_DBMAreaDropCache;
    DBMEnemyCache m_DBMEnemyCache;
    DBMEnemyDropCache m_DBMEnemyDropCache;
    DBMSkillCache m_DBMSkillCache;
    DBMTimeBonusCache m_DBMTimeBonusCache;
    DBMTimeBonusRewardCache m_DBMTimeBonusRewardCache;
    DBMLootBoxCache m_DBMLootBoxCache;
    DBMLootBoxDetailCache m_DBMLootBoxDetailCache;
    DBMPlayerLvCache m_DBMPlayerLvCache;
    DBMPurchaseItemCache m_DBMPurchaseItemCache;
    DBMPresentCache m_DBMPresentCache;
    DBMPresentDetailCache m_DBMPresentDetailCache;
    DBMCraftCache m_DBMCraftCache;
    DBMCraftMaterialCache m_DBMCraftMaterialCache;
    DBMCostTierCache m_DBMCostTierCache;

    DBTUserCache m_DBTUserCache;
    DBTLoginBonusCache m_DBTLoginBonusCache;
    DBTEquipmentCache m_DBTEquipmentCache;
    DBTItemCache m_DBTItemCache;
    DBTAvatarCache m_DBTAvatarCache;
    DBTAreaCache m_DBTAreaCache;
    DBTQuestCache m_DBTQuestCache;
    DBTAdTimeCache m_DBTAdTimeCache;
    DBTTimeBonusCache m_DBTTimeBonusCache;
    DBTPurchaseCache m_DBTPurchaseCache;
    DBTPresentCache m_DBTPresentCache;
    DBTLootBoxCache m_DBTLootBoxCache;
    DBTCraftCache m_DBTCraftCache;
    DBTSkillCache m_DBTSkillCache;

    bool m_IsLoadMasters = false;
    bool m_IsLoadData = false;
    std::string m_LastSaveError;
};
