#include "datastore/db_model.h"

#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "datastore/data_platform.h"
#include "datastore/json_parser.h"
#include "engine/debug_log.h"
#include "engine/storage/disk_file.h"
#include "models/app_model.h"
#include "shell/crypt_util.h"
#include "shell/file_util.h"
#include "shell/log.h"

namespace {

// "20261226-103000": the local date and time of a unix time.
std::string LocalStamp(int64_t unixTime) {
    std::time_t t = static_cast<std::time_t>(unixTime);
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return "unknown";
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

std::string_view AsText(const std::vector<uint8_t>& bytes) {
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace

DBModel::DBModel() = default;
DBModel::~DBModel() = default;

void DBModel::OnInit() {
    // The 39 caches are members, built empty in accessor order with the object.
    SingletonBase<DBModel>::OnInit();
}

// ---- save file ----------------------------------------------------------------------

bool DBModel::Save() {
    if (!Save(AppModel::DataPath(), AppModel::EncryptKey())) return false;
    m_IsLoadData = true;
    return true;
}

bool DBModel::Load(bool forceLoad) {
    if (m_IsLoadData && !forceLoad) return true;
    m_IsLoadData = Load(AppModel::DataPath(), AppModel::EncryptKey());
    return m_IsLoadData;
}

bool DBModel::Save(const std::string& path, const std::string& encryptKey) {
    const std::string file = path + LocalDBName;
    // Every step is guarded: the file is only replaced once the whole new
    // content exists, so any failure keeps the previous save.
    try {
        DBLocalStorage doc;
        doc.version = DBVersion;
        doc.inc_t_equipment = m_DBTEquipmentCache.nowKey();
        doc.t_user = m_DBTUserCache.Export();
        doc.t_login_bonus = m_DBTLoginBonusCache.Export();
        doc.t_equipment = m_DBTEquipmentCache.Export();
        doc.t_item = m_DBTItemCache.Export();
        doc.t_avatar = m_DBTAvatarCache.Export();
        doc.t_area = m_DBTAreaCache.Export();
        doc.t_quest = m_DBTQuestCache.Export();
        doc.t_ad_time = m_DBTAdTimeCache.Export();
        doc.t_time_bonus = m_DBTTimeBonusCache.Export();
        doc.t_purchase = m_DBTPurchaseCache.Export();
        doc.t_present = m_DBTPresentCache.Export();
        doc.t_lootbox = m_DBTLootBoxCache.Export();
        doc.t_craft = m_DBTCraftCache.Export();
        doc.t_skill = m_DBTSkillCache.Export();
        const std::vector<uint8_t> plain = doc.ToBytes();

        std::string iv;
        std::vector<uint8_t> cipher;
        CryptUtil::EncryptAES(encryptKey, plain, iv, cipher);
        CryptDB envelope;
        envelope.iv = std::move(iv);
        envelope.encrypt = std::move(cipher);

        FileUtil::Write(file, envelope.ToBytes());
        m_LastSaveError.clear();
        return true;
    } catch (const engine::FileError& ex) {
        // The file system's own message names the file and the reason.
        m_LastSaveError = ex.what();
    } catch (const std::exception& ex) {
        m_LastSaveError = ex.what();
    }
    Log::Error(m_LastSaveError);
    engine::DebugLogError("Cannot save local db " + file + ": " + m_LastSaveError);
    return false;
}

namespace {

// A save that cannot be used, with a cause fit for the log: it quotes nothing of
// the file (decoders' messages may quote the bytes they stopped at).
class UnusableSave : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

constexpr const char* kWrongKeyOrDamaged = "wrong key or damaged data";

// Decodes one table member of the document; any failure names only the table.
template <class Cache>
auto DecodeTableOf(const Cache& cache, const std::optional<std::vector<uint8_t>>& member, const char* name) {
    try {
        return cache.DecodeTable(member);
    } catch (const std::exception&) {
        throw UnusableSave(std::string("damaged data (the table ") + name + " does not decode)");
    }
}

}  // namespace

bool DBModel::Load(const std::string& path, const std::string& encryptKey) {
    const std::string file = path + LocalDBName;
    // A save killed between writing its temporary file and renaming it leaves
    // that file behind; the save itself is whole (old or new), so the rest goes.
    for (const std::string& stale : engine::DiskFile::RemoveStaleTemporaries(file))
        engine::DebugLog("Removed the unfinished save " + stale);
    if (!FileUtil::IxExistFile(file)) return false;
    try {
        std::vector<uint8_t> bytes;
        try {
            // Only a regular file of sane size: a pipe would block the start, a
            // device would be read until memory runs out.
            bytes = engine::DiskFile::ReadAll(file, MaxSaveFileBytes);
        } catch (const engine::FileError& ex) {
            // The file system's message: what failed, the file and the reason.
            throw UnusableSave(ex.what());
        }
        if (bytes.empty()) throw UnusableSave("the file is empty");

        CryptDB envelope;
        try {
            envelope = CryptDB::FromBytes(AsText(bytes));
        } catch (const std::exception&) {
            throw UnusableSave("damaged data (not a save file)");
        }
        if (!envelope.iv || !envelope.encrypt) throw UnusableSave("damaged data (no \"iv\" or \"encrypt\")");

        // The plain document followed by the 1 to 16 zero bytes of the padding,
        // which the reader takes for white space. A wrong key mostly fails the
        // padding check; when its garbage happens to end in valid padding, the
        // document does not decode. Neither can tell a wrong key from damage.
        std::vector<uint8_t> plain;
        DBLocalStorage doc;
        try {
            CryptUtil::DecryptAES(encryptKey, *envelope.encrypt, *envelope.iv, plain);
            doc = DBLocalStorage::FromBytes(AsText(plain));
        } catch (const std::exception&) {
            throw UnusableSave(kWrongKeyOrDamaged);
        }
        if (doc.version != DBVersion) {
            engine::DebugLog("Invalid Database version:" + std::to_string(doc.version));
            throw UnusableSave("another version (" + std::to_string(doc.version) + ")");
        }

        // Decode every table first: one that fails throws here, before any
        // table in memory has changed.
        auto user = DecodeTableOf(m_DBTUserCache, doc.t_user, "t_user");
        auto loginBonus = DecodeTableOf(m_DBTLoginBonusCache, doc.t_login_bonus, "t_login_bonus");
        auto equipment = DecodeTableOf(m_DBTEquipmentCache, doc.t_equipment, "t_equipment");
        auto item = DecodeTableOf(m_DBTItemCache, doc.t_item, "t_item");
        auto avatar = DecodeTableOf(m_DBTAvatarCache, doc.t_avatar, "t_avatar");
        auto area = DecodeTableOf(m_DBTAreaCache, doc.t_area, "t_area");
        auto quest = DecodeTableOf(m_DBTQuestCache, doc.t_quest, "t_quest");
        auto adTime = DecodeTableOf(m_DBTAdTimeCache, doc.t_ad_time, "t_ad_time");
        auto timeBonus = DecodeTableOf(m_DBTTimeBonusCache, doc.t_time_bonus, "t_time_bonus");
        auto purchase = DecodeTableOf(m_DBTPurchaseCache, doc.t_purchase, "t_purchase");
        auto present = DecodeTableOf(m_DBTPresentCache, doc.t_present, "t_present");
        auto lootBox = DecodeTableOf(m_DBTLootBoxCache, doc.t_lootbox, "t_lootbox");
        auto craft = DecodeTableOf(m_DBTCraftCache, doc.t_craft, "t_craft");
        auto skill = DecodeTableOf(m_DBTSkillCache, doc.t_skill, "t_skill");
        // Every save holds the player's user record; without it nothing of the
        // game can run, so such a file is as unusable as a damaged one.
        if (!user || user->Count() == 0) throw UnusableSave("no user record (the table t_user is empty or missing)");

        m_DBTUserCache.ApplyTable(std::move(user));
        m_DBTLoginBonusCache.ApplyTable(std::move(loginBonus));
        // The counter never stays below the largest stored id (see DBTEquipmentCache).
        m_DBTEquipmentCache.ApplyTable(doc.inc_t_equipment, std::move(equipment));
        m_DBTItemCache.ApplyTable(std::move(item));
        m_DBTAvatarCache.ApplyTable(std::move(avatar));
        m_DBTAreaCache.ApplyTable(std::move(area));
        m_DBTQuestCache.ApplyTable(std::move(quest));
        m_DBTAdTimeCache.ApplyTable(std::move(adTime));
        m_DBTTimeBonusCache.ApplyTable(std::move(timeBonus));
        m_DBTPurchaseCache.ApplyTable(std::move(purchase));
        m_DBTPresentCache.ApplyTable(std::move(present));
        m_DBTLootBoxCache.ApplyTable(std::move(lootBox));
        m_DBTCraftCache.ApplyTable(std::move(craft));
        m_DBTSkillCache.ApplyTable(std::move(skill));
        return true;
    } catch (const UnusableSave& ex) {
        Log::Error(ex.what());
        MoveAside(file, ex.what());
        return false;
    } catch (const std::exception& ex) {
        // Not expected past the guarded steps above; its message is not logged,
        // as it may quote the file.
        Log::Error(ex.what());
        MoveAside(file, kWrongKeyOrDamaged);
        return false;
    }
}

void DBModel::MoveAside(const std::string& file, const std::string& cause) {
    namespace fs = std::filesystem;
    const std::string base = file + BadFileSuffix + LocalStamp(DataPlatform::UnixTime());
    std::string target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec) || fs::is_symlink(target, ec); ++n) target = base + "-" + std::to_string(n);
    fs::rename(file, target, ec);
    if (ec) {
        engine::DebugLogError("Cannot load local db " + file + ": " + cause + "; it could not be moved aside (" +
                              ec.message() + ")");
        return;
    }
    engine::DebugLogError("Cannot load local db " + file + ": " + cause + "; moved to " + target);
}
