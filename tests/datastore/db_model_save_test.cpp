// The local save file: its format, the round trip of a filled database, the
// load and save failures and what each leaves behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>

#include "db_model_test_support.h"
#include "record_fill.h"

using namespace dbtest;
using testfill::Filled;

namespace {

// The stored form of every user table and the equipment counter.
struct Snapshot {
    // The position in this list is the order used in Take, from 0 for the user table to 13 for the
    // skill table. NullOrAbsentTableMemberLeavesThatTableAsItWas relies on these positions.
    std::vector<std::vector<uint8_t>> tables;
    int64_t counter = 0;
    // Tables are compared as exported bytes, so the same rows in another order count as a
    // difference.
    bool operator==(const Snapshot&) const = default;
};

// Failure messages show each table's stored form and the counter.
void PrintTo(const Snapshot& s, std::ostream* os) {
    *os << "counter " << s.counter;
    // The cut at 160 characters keeps a failure message with 14 tables readable.
    for (size_t i = 0; i < s.tables.size(); ++i)
        *os << "\n    table " << i << ": " << std::string(s.tables[i].begin(), s.tables[i].end()).substr(0, 160);
}

// nowKey gives the last issued equipment id without issuing a new one, so taking a snapshot does
// not disturb the database. A new user table has to be added here, or no test that compares
// snapshots will notice its loss.
Snapshot Take(DBModel& db) {
    return Snapshot{{db.dbTUserCache().Export(), db.dbTLoginBonusCache().Export(), db.dbTEquipmentCache().Export(),
                     db.dbTItemCache().Export(), db.dbTAvatarCache().Export(), db.dbTAreaCache().Export(),
                     db.dbTQuestCache().Export(), db.dbTAdTimeCache().Export(), db.dbTTimeBonusCache().Export(),
                     db.dbTPurchaseCache().Export(), db.dbTPresentCache().Export(), db.dbTLootBoxCache().Export(),
                     db.dbTCraftCache().Export(), db.dbTSkillCache().Export()},
                    db.dbTEquipmentCache().nowKey()};
}

// Every table gets `rows` records whose every field differs from its default
// and from the other rows (texts with quotes, escapes and non-ASCII; 64-bit
// numbers beyond a double's exact range). `seed` makes two fillings differ.
void Fill(DBModel& db, int rows, int seed) {
    for (int i = 0; i < rows; ++i) {
        // With seed 7 and three rows, s is 7, 107 and 207. Two fillings that are to be told apart
        // need seeds that do not lead to the same values of s.
        int s = seed + i * 100;
        db.dbTUserCache().Upsert(Filled<DBTUser>(s));
        db.dbTLoginBonusCache().Upsert(Filled<DBTLoginBonus>(s));
        DBTEquipment e = Filled<DBTEquipment>(s);
        // The filled id is replaced by one from the counter, so on a new database the pieces get
        // 1, 2, 3 and so on, and counter and rows agree as they would in play.
        e.equipment_uid = db.dbTEquipmentCache().nextKey();
        db.dbTEquipmentCache().Upsert(e);
        db.dbTItemCache().Upsert(Filled<DBTItem>(s));
        db.dbTAvatarCache().Upsert(Filled<DBTAvatar>(s));
        db.dbTAreaCache().Upsert(Filled<DBTArea>(s));
        db.dbTQuestCache().Upsert(Filled<DBTQuest>(s));
        db.dbTAdTimeCache().Upsert(Filled<DBTAdTime>(s));
        db.dbTTimeBonusCache().Upsert(Filled<DBTTimeBonus>(s));
        db.dbTPurchaseCache().Upsert(Filled<DBTPurchase>(s));
        db.dbTPresentCache().Upsert(Filled<DBTPresent>(s));
        db.dbTLootBoxCache().Upsert(Filled<DBTLootBox>(s));
        db.dbTCraftCache().Upsert(Filled<DBTCraft>(s));
        db.dbTSkillCache().Upsert(Filled<DBTSkill>(s));
    }
}

// The bytes are taken over by length, so padding zeros at the end stay in the string. A caller
// that wants them gone has to cut them off.
std::string Text(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }

class SaveFile : public DBModelFixture {};

}  // namespace

TEST_F(SaveFile, FirstRunHasNoFileAndTheFirstSaveMakesLoadAnswerWithoutReading) {
    ::testing::internal::CaptureStderr();
    // False with an empty error output is how a first run differs from an unusable file, which
    // also gives false but writes to the log.
    EXPECT_FALSE(db->Load(false));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(db->IsLoadData());
    EXPECT_TRUE(AllFiles().empty()) << "a missing file is a first run: nothing is made or moved";

    Fill(*db, 1, 0);
    ASSERT_TRUE(db->Save());
    EXPECT_TRUE(db->IsLoadData());
    EXPECT_EQ(AllFiles(), (std::vector<std::string>{"localdb.sav"})) << "no temporary file is left behind";

    // Without forcing, a loaded database is not read again: a file that would
    // fail to load is not even looked at.
    WriteRaw("damaged");
    // Had the file been read, Load would have returned false and moved it aside.
    EXPECT_TRUE(db->Load(false));
    EXPECT_TRUE(db->IsLoadData());
}

TEST_F(SaveFile, FilledDatabaseComesBackWithTheSameRecordsOrderAndCounter) {
    Fill(*db, 3, 7);
    // Three pieces took ids 1 to 3, so this call raises the counter to 4 with no row behind it. A
    // load that worked the counter out from the rows alone would give 3 and issue id 4 a second
    // time.
    db->dbTEquipmentCache().nextKey();  // an id issued for a piece since sold
    // Removing and re-adding changes the map order, which the file must keep.
    DBTItem first = db->dbTItemCache().GetAllRecords().front();
    // The first item goes to the back, so the rows no longer stand in the order of their first
    // insertion. A load that sorted them would give different bytes in the snapshot.
    db->dbTItemCache().Delete(first);
    db->dbTItemCache().Upsert(first);
    const Snapshot before = Take(*db);
    ASSERT_EQ(before.counter, 4);
    ASSERT_TRUE(db->Save());

    DBModel other;
    // This filling has two rows under other keys, so a load that merged instead of replacing would
    // leave five rows in a table.
    Fill(other, 2, 555);  // whatever a table held before is replaced as a whole
    ASSERT_TRUE(other.Load(true));
    EXPECT_TRUE(other.IsLoadData());
    EXPECT_EQ(Take(other), before);
}

TEST_F(SaveFile, FileIsTheEnvelopeAroundTheVersionedDocumentOfAllTables) {
    Fill(*db, 2, 3);
    db->dbTEquipmentCache().nextKey();
    ASSERT_TRUE(db->Save());

    const std::string file = Text(FileBytes());
    ASSERT_EQ(file.rfind("{\"iv\":\"", 0), 0u) << file.substr(0, 40);
    // The ordered JSON type keeps members as they stand in the file. The default type sorts them
    // by name, and the order checks here and on the inner document would then prove nothing.
    auto env = nlohmann::ordered_json::parse(file);
    ASSERT_EQ(env.size(), 2u);
    EXPECT_EQ(env.begin().key(), "iv");
    EXPECT_EQ(std::next(env.begin()).key(), "encrypt");
    EXPECT_EQ(file.find_first_of(" \n\r\t"), std::string::npos) << "compact JSON";
    const std::string iv = env["iv"];
    // The IV is stored as 16 plain characters, one AES block, and is not Base64 like the encrypt
    // member.
    ASSERT_EQ(iv.size(), 16u);

    std::vector<uint8_t> plain;
    CryptUtil::DecryptAES(kKey, Base64::Decode(env["encrypt"].get<std::string>()), iv, plain);
    // DecryptAES leaves the padding on. A text whose length is already a multiple of 16 gets a
    // whole block of zeros, hence the range 1 to 16 and never 0. JSON text does not end in a zero
    // byte, so counting from the end cannot eat into the document.
    size_t zeros = 0;
    while (zeros < plain.size() && plain[plain.size() - 1 - zeros] == 0) ++zeros;
    EXPECT_GE(zeros, 1u);
    EXPECT_LE(zeros, 16u);
    plain.resize(plain.size() - zeros);

    auto doc = nlohmann::ordered_json::parse(plain);
    std::vector<std::string> keys;
    for (auto it = doc.begin(); it != doc.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"version", "inc_t_equipment", "t_user", "t_login_bonus", "t_equipment",
                                              "t_item", "t_avatar", "t_area", "t_quest", "t_ad_time", "t_time_bonus",
                                              "t_purchase", "t_present", "t_lootbox", "t_craft", "t_skill"}));
    // The number is written out instead of using DBModel::DBVersion, so a change of the constant,
    // which makes existing saves unloadable, shows up here.
    EXPECT_EQ(doc["version"], 538972422);
    // Two pieces plus the one id drawn after filling give 3.
    EXPECT_EQ(doc["inc_t_equipment"], 3);
    // Each table member is the Base64 of the table's stored form.
    EXPECT_EQ(Base64::Decode(doc["t_item"].get<std::string>()), db->dbTItemCache().Export());
    EXPECT_EQ(Base64::Decode(doc["t_equipment"].get<std::string>()), db->dbTEquipmentCache().Export());
}

TEST_F(SaveFile, EveryPaddingLengthLoads) {
    // Documents of growing length end, deciphered, in every count of zero bytes
    // from 1 to 16. The tables are Base64 in the document, so a longer nickname
    // grows it by 4s; the counter's digits fill the steps in between.
    std::set<size_t> zeroCounts;
    // Base64 turns 3 bytes into 4 characters, so twelve nickname lengths move the document through
    // at least four neighbouring multiples of 4. The counters 1 to 1000 add 0 to 3 characters.
    // Together, modulo the block size of 16, each length from 0 to 15 turns up.
    for (int extra = 0; extra < 12; ++extra) {
        for (int64_t counter : {1, 10, 100, 1000}) {
            DBTUser u;
            u.user_id = 1;
            u.nickname = std::string(static_cast<size_t>(extra), 'n');
            // The user id is the same in each round, so the row is replaced and the table does not
            // grow.
            db->dbTUserCache().Upsert(u);
            // Without table data this sets the counter alone. No piece is stored, so nothing lifts
            // the counter above the given value, and its digits are exactly what the document
            // holds.
            db->dbTEquipmentCache().Load(counter, std::nullopt);
            ASSERT_TRUE(db->Save());

            auto env = JsonParser::Decode<DBModel::CryptDB>(FileBytes());
            std::vector<uint8_t> plain;
            CryptUtil::DecryptAES(kKey, *env.encrypt, *env.iv, plain);
            size_t zeros = 0;
            while (zeros < plain.size() && plain[plain.size() - 1 - zeros] == 0) ++zeros;
            zeroCounts.insert(zeros);

            DBModel other;
            ASSERT_TRUE(other.Load(true)) << "nickname of " << extra << " characters, counter " << counter;
            EXPECT_EQ(other.dbTUserCache().Find(1)->nickname, u.nickname);
            EXPECT_EQ(other.dbTEquipmentCache().nowKey(), counter);
        }
    }
    // Sixteen different counts with 1 as the smallest and 16 as the largest leave no gap in
    // between.
    EXPECT_EQ(zeroCounts.size(), 16u);
    EXPECT_EQ(*zeroCounts.begin(), 1u);
    EXPECT_EQ(*zeroCounts.rbegin(), 16u);
}

TEST_F(SaveFile, NullOrAbsentTableMemberLeavesThatTableAsItWas) {
    Fill(*db, 2, 1);
    ASSERT_TRUE(db->Save());
    const Snapshot saved = Take(*db);

    DBModel other;
    // One row from seed 900 against two rows from seed 1 makes a kept table differ from a loaded
    // one in every position, so neither outcome can pass for the other.
    Fill(other, 1, 900);
    const Snapshot mine = Take(other);

    // The same file, its present member null, its skill member left out.
    auto env = JsonParser::Decode<DBModel::CryptDB>(FileBytes());
    std::vector<uint8_t> plain;
    CryptUtil::DecryptAES(kKey, *env.encrypt, *env.iv, plain);
    // Passing a C string ends the text at its first zero byte, which strips the padding before
    // parsing.
    auto doc = nlohmann::ordered_json::parse(Text(plain).c_str());
    doc["t_present"] = nullptr;
    doc.erase("t_skill");
    WritePlain(doc.dump());

    ASSERT_TRUE(other.Load(true));
    Snapshot got = Take(other);
    for (size_t i = 0; i < got.tables.size(); ++i) {
        // The numbers are positions in the list built by Take. A table inserted before the present
        // or skill table there shifts them.
        const bool kept = i == 10 || i == 13;  // present, skill
        EXPECT_EQ(Text(got.tables[i]), Text(kept ? mine.tables[i] : saved.tables[i])) << "table " << i;
    }
}

TEST_F(SaveFile, EquipmentCounterNeverFallsBelowTheLargestStoredId) {
    struct Case {
        int64_t stored;
        // The expected value is the larger of the stored counter and the highest id in the table,
        // which is 50. A stored 1 therefore becomes 50, while a stored 80 stays, since ids up to
        // 80 may have been given out to pieces that no longer exist.
        int64_t expected;
    } cases[] = {{1, 50}, {0, 50}, {-7, 50}, {50, 50}, {80, 80}};
    for (const Case& c : cases) {
        DBModel::DBLocalStorage doc;
        doc.version = DBModel::DBVersion;
        doc.inc_t_equipment = c.stored;
        DBTEquipmentCache table;
        // The highest id stands in the middle, so a load that looked at just the first or the last
        // row would get 3 or 12 and fail.
        for (int64_t uid : {3, 50, 12}) {
            DBTEquipment e;
            e.equipment_uid = uid;
            e.equipment_id = 1301;
            table.Upsert(e);
        }
        doc.t_equipment = table.Export();
        // A document without a user row is refused as a whole, so the counter check needs one even
        // though it is about equipment.
        DBTUserCache users;
        users.Upsert(Filled<DBTUser>(1));
        doc.t_user = users.Export();
        WriteDoc(doc);

        DBModel other;
        ASSERT_TRUE(other.Load(true));
        EXPECT_EQ(other.dbTEquipmentCache().nowKey(), c.expected) << "stored counter " << c.stored;
        // nextKey moves the counter on, so this comes after the nowKey check. With a counter of 50
        // it gives 51.
        EXPECT_FALSE(other.dbTEquipmentCache().HasRecord(other.dbTEquipmentCache().nextKey()))
            << "the next id is free, stored counter " << c.stored;
    }
}

// ---- load failures ------------------------------------------------------------------

namespace {

struct BadFile {
    const char* name;
    std::function<void(SaveFile&)> write;
    // An empty text means that no particular line is required. The test still demands the general
    // line with the path and the backup's name for such a case.
    const char* debugLine;  // a line the platform's debug log must show, or empty
};

}  // namespace

class SaveFileBad : public SaveFile {
public:
    // A document that is sound but for what `change` does to it.
    static DBModel::DBLocalStorage GoodDoc() {
        DBModel source;
        // Seed 40 differs from the seed 70 that the test loads into memory, so even a single table
        // taken over from a bad file changes the snapshot.
        Fill(source, 2, 40);
        DBModel::DBLocalStorage doc;
        doc.version = DBModel::DBVersion;
        // Filling two rows issued the ids 1 and 2, so the counter matches the equipment rows.
        doc.inc_t_equipment = 2;
        doc.t_user = source.dbTUserCache().Export();
        doc.t_login_bonus = source.dbTLoginBonusCache().Export();
        doc.t_equipment = source.dbTEquipmentCache().Export();
        doc.t_item = source.dbTItemCache().Export();
        doc.t_avatar = source.dbTAvatarCache().Export();
        doc.t_area = source.dbTAreaCache().Export();
        doc.t_quest = source.dbTQuestCache().Export();
        doc.t_ad_time = source.dbTAdTimeCache().Export();
        doc.t_time_bonus = source.dbTTimeBonusCache().Export();
        doc.t_purchase = source.dbTPurchaseCache().Export();
        doc.t_present = source.dbTPresentCache().Export();
        doc.t_lootbox = source.dbTLootBoxCache().Export();
        doc.t_craft = source.dbTCraftCache().Export();
        doc.t_skill = source.dbTSkillCache().Export();
        return doc;
    }
    static std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }
};

TEST_F(SaveFileBad, UnusableFileLoadsNothingAndIsMovedAsideBeforeAnyReplacement) {
    const std::vector<BadFile> cases = {
        {"another version", [](SaveFile& f) { auto d = SaveFileBad::GoodDoc(); d.version = 538972421;
             f.WriteDoc(d); }, "Invalid Database version:538972421"},
        {"no version member", [](SaveFile& f) {
             // Going through JSON is necessary here because the struct always has a version field.
             // With the member erased it keeps its default, which is why the log reports version
             // 0.
             auto j = nlohmann::ordered_json::parse(JsonParser::Encode(SaveFileBad::GoodDoc()));
             j.erase("version");
             f.WritePlain(j.dump()); }, "Invalid Database version:0"},
        {"not JSON", [](SaveFile& f) { f.WriteRaw("\x01garbage{"); }, ""},
        {"empty file", [](SaveFile& f) { f.WriteRaw(""); }, ""},
        {"envelope without encrypt", [](SaveFile& f) {
             f.WriteRaw(R"({"iv":"0123456789abcdef"})"); }, ""},
        {"envelope that is an array", [](SaveFile& f) { f.WriteRaw("[1,2]"); }, ""},
        {"another key", [](SaveFile& f) { f.WriteDoc(SaveFileBad::GoodDoc(), kOtherKey); },
         ""},
        {"damaged cipher text", [](SaveFile& f) {
             auto& self = f;
             self.WriteDoc(SaveFileBad::GoodDoc());
             auto env = JsonParser::Decode<DBModel::CryptDB>(FileUtil::Read(self.SavePath()).value());
             // The change hits the end of the cipher text, where the padding lies, while the
             // envelope itself stays valid JSON and valid Base64.
             env.encrypt->back() ^= 0x5a;
             FileUtil::Write(self.SavePath(), JsonParser::EncodeToBytes(env)); }, ""},
        {"document that is not an object", [](SaveFile& f) { f.WritePlain("[]"); }, ""},
        {"quest table half way is not JSON", [](SaveFile& f) { auto d = SaveFileBad::GoodDoc();
             // The quest table comes seventh. The six tables before it decode without trouble, so
             // a load that wrote straight into the live tables would leave those six changed.
             d.t_quest = SaveFileBad::Bytes("[{\"quest_id\":1},");
             f.WriteDoc(d); }, ""},
        {"last table repeats a key", [](SaveFile& f) { auto d = SaveFileBad::GoodDoc();
             // This fails at the last possible table, when all the others have been decoded. It is
             // the strictest check that nothing is put in place until everything has been read.
             d.t_skill = SaveFileBad::Bytes(R"([{"skill_id":4},{"skill_id":4}])");
             f.WriteDoc(d); }, ""},
        {"equipment table is not an array", [](SaveFile& f) { auto d = SaveFileBad::GoodDoc();
             d.t_equipment = SaveFileBad::Bytes(R"({"equipment_uid":9})");
             // The high counter would show in the snapshot if it were applied although the table
             // it belongs to is refused.
             d.inc_t_equipment = 1000;
             f.WriteDoc(d); }, ""},
        // Without the player's user record nothing can start ("No user registration").
        {"user table empty", [](SaveFile& f) { auto d = SaveFileBad::GoodDoc();
             d.t_user = SaveFileBad::Bytes("[]");
             f.WriteDoc(d); }, ""},
        {"user table null", [](SaveFile& f) {
             auto j = nlohmann::ordered_json::parse(JsonParser::Encode(SaveFileBad::GoodDoc()));
             j["t_user"] = nullptr;
             f.WritePlain(j.dump()); }, ""},
        {"user table absent", [](SaveFile& f) {
             auto j = nlohmann::ordered_json::parse(JsonParser::Encode(SaveFileBad::GoodDoc()));
             j.erase("t_user");
             f.WritePlain(j.dump()); }, ""},
    };
    // The backup's name is the save's name followed by eight digits and six digits, in the form of
    // a date and a time. A plain backup without a suffix is expected here, since the folder is
    // emptied before each case.
    const std::regex backupName(R"(localdb\.sav\.bad-\d{8}-\d{6})");
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& name : AllFiles()) fs::remove(fs::path(DataPath()) / name);
        // A database already in memory (loaded from a good file earlier).
        db = std::make_unique<DBModel>();
        Fill(*db, 2, 70);
        const Snapshot before = Take(*db);

        c.write(*this);
        // The bytes have to be read now, because the load moves the file away from this path.
        const std::vector<uint8_t> badBytes = FileBytes();
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(db->Load(true));
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(db->IsLoadData());
        EXPECT_EQ(Take(*db), before) << "no table (nor the counter) may change";
        if (*c.debugLine) {
            // The line break is part of the search, so the version has to end there: a log that
            // said version 05 would not pass for version 0.
            EXPECT_NE(err.find(std::string(c.debugLine) + "\n"), std::string::npos) << err;
        }

        // The unusable file was moved aside, byte for byte, so the new game the
        // caller saves next cannot destroy it.
        auto names = AllFiles();
        // This has to be an assertion that stops the test, as the lines below use the first name.
        ASSERT_EQ(names.size(), 1u);
        EXPECT_TRUE(std::regex_match(names[0], backupName)) << names[0];
        EXPECT_EQ(FileUtil::Read(DataPath() + names[0]).value_or(std::vector<uint8_t>{}), badBytes);
        EXPECT_NE(err.find(names[0]), std::string::npos) << "the debug log says where it went: " << err;
        EXPECT_NE(err.find("Cannot load local db " + SavePath() + ": "), std::string::npos)
            << "the debug log names the file: " << err;

        // After a refused load the database is still usable: saving writes a new file next to the
        // backup, and the successful save is what turns IsLoadData back on.
        ASSERT_TRUE(db->Save());
        EXPECT_EQ(FilesStartingWith("localdb.sav.bad-").size(), 1u);
        EXPECT_TRUE(db->IsLoadData());
    }
}

TEST_F(SaveFileBad, SecondUnusableFileInTheSameSecondKeepsTheFirstBackup) {
    // With the clock standing still both backups would get the same time in their name, so the
    // second move has to find another name instead of overwriting the first.
    DataPlatform::UnixTime = [] { return int64_t{1798280000}; };
    WriteRaw("first bad file");
    EXPECT_FALSE(db->Load(true));
    WriteRaw("second bad file");
    EXPECT_FALSE(db->Load(true));

    auto names = FilesStartingWith("localdb.sav.bad-");
    ASSERT_EQ(names.size(), 2u);
    // The contents are compared as a set because it does not matter which of the two names holds
    // which file.
    std::set<std::string> contents;
    for (const auto& n : names) contents.insert(Text(FileUtil::Read(DataPath() + n).value()));
    EXPECT_EQ(contents, (std::set<std::string>{"first bad file", "second bad file"}));
    EXPECT_FALSE(FileUtil::IxExistFile(SavePath()));
}

// ---- save failures ------------------------------------------------------------------

TEST_F(SaveFile, FailedSaveGivesFalseAndKeepsThePreviousFile) {
    Fill(*db, 2, 11);
    ASSERT_TRUE(db->Save());
    const std::vector<uint8_t> previous = FileBytes();
    // The file is more than twice as long as the 256 bytes that the write limit below allows.
    ASSERT_GT(previous.size(), 512u);
    db->dbTItemCache().Upsert(Filled<DBTItem>(4242));

    struct Case {
        const char* name;
        std::function<bool(DBModel&, const std::string&)> save;
    };
    const std::vector<Case> cases = {
        {"export fails (a derived flag of a quest row throws)",
         [](DBModel& d, const std::string&) {
             // The quest row put into the fresh database is what makes the export reach this hook,
             // since a derived flag of the row needs the calendar. Without such a row the save
             // would succeed.
             DataPlatform::IsSameDay = [](int64_t, int64_t) -> bool { throw std::runtime_error("no calendar"); };
             bool ok = d.Save();
             // The hook is put back before returning, so the next cases fail for their own reason
             // and not because of the calendar.
             DataPlatform::Reset();
             return ok;
         }},
        {"ciphering fails (unusable key)",
         [](DBModel& d, const std::string& path) { return DBModelTestAccess::Save(d, path, "short key"); }},
        {"writing fails (file size limit reached)",
         [](DBModel& d, const std::string&) {
             struct rlimit old {};
             getrlimit(RLIMIT_FSIZE, &old);
             // By default this signal ends the process when a write passes the size limit.
             // Ignored, it lets the write return an error, which is what the save has to handle.
             auto oldHandler = signal(SIGXFSZ, SIG_IGN);
             struct rlimit small = old;
             // Just the soft limit is lowered. The hard limit stays, so an ordinary process may
             // raise the soft one again afterwards.
             small.rlim_cur = 256;
             setrlimit(RLIMIT_FSIZE, &small);
             bool ok = d.Save();
             // The limit holds for the whole process, including files the test framework writes,
             // so it is lifted as soon as the save returns.
             setrlimit(RLIMIT_FSIZE, &old);
             signal(SIGXFSZ, oldHandler);
             return ok;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DBModel fresh;  // IsLoadData false: a failed save must not set it
        fresh.dbTUserCache().Upsert(Filled<DBTUser>(1));
        fresh.dbTQuestCache().Upsert(Filled<DBTQuest>(1));
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(c.save(fresh, DataPath()));
        EXPECT_NE(::testing::internal::GetCapturedStderr(), "") << "a failed save leaves a trace";
        EXPECT_FALSE(fresh.IsLoadData());
        // The old file is still there byte for byte, so a save must not touch it until the new
        // content has been written completely.
        EXPECT_EQ(FileBytes(), previous);
        EXPECT_EQ(AllFiles(), (std::vector<std::string>{"localdb.sav"})) << "no temporary file is left behind";
    }
    // The file still loads.
    DBModel other;
    EXPECT_TRUE(other.Load(true));
}

TEST_F(SaveFile, SaveIntoAFolderThatIsGoneFails) {
    Fill(*db, 1, 0);
    // The save does not create the folder, and the empty listing shows that it does not fall back
    // to the parent folder either.
    EXPECT_FALSE(DBModelTestAccess::Save(*db, DataPath() + "missing/", kKey));
    EXPECT_TRUE(AllFiles().empty());
}

// ---- what is at the save's path ----------------------------------------------------

TEST_F(SaveFileBad, AnythingButARegularFileOfSaneSizeIsUnusableAndMovedAside) {
    struct Case {
        const char* name;
        std::function<void(SaveFileBad&)> make;
        // The type is read from the backup's name through any link, so the link to a device counts
        // as a character device and not as a link.
        fs::file_type kept;
    };
    const std::vector<Case> cases = {
        // Read, it would block the start for ever.
        {"a named pipe", [](SaveFileBad& f) { ASSERT_EQ(::mkfifo(f.SavePath().c_str(), 0600), 0); },
         fs::file_type::fifo},
        // Read, a device like /dev/zero never ends (this one reads as empty).
        {"a link to a device", [](SaveFileBad& f) { fs::create_symlink("/dev/null", f.SavePath()); },
         fs::file_type::character},
        {"longer than any save", [](SaveFileBad& f) {
             f.WriteRaw("x");
             // Growing the file to one byte over the limit tests the boundary itself without
             // writing real content of that size.
             fs::resize_file(f.SavePath(), DBModel::MaxSaveFileBytes + 1);
         }, fs::file_type::regular},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& name : AllFiles()) fs::remove(fs::path(DataPath()) / name);
        db = std::make_unique<DBModel>();
        Fill(*db, 1, 7);
        c.make(*this);
        // The load runs in another thread so that a blocking read of the pipe becomes a failure
        // after five seconds instead of a hanging test run.
        auto pending = std::async(std::launch::async, [this] {
            ::testing::internal::CaptureStderr();
            const bool ok = db->Load(true);
            return std::make_pair(ok, ::testing::internal::GetCapturedStderr());
        });
        if (pending.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            // Opening the pipe for writing releases a reader that waits for a partner, and closing
            // it gives that reader an end of file. O_NONBLOCK makes the open fail at once when
            // nobody is reading, so the test cannot get stuck here itself.
            const int w = ::open(SavePath().c_str(), O_WRONLY | O_NONBLOCK);  // let the read end
            if (w >= 0) ::close(w);
            // The worker uses db and the captured error output, so the next case must not start
            // before it has finished.
            pending.wait();
            ADD_FAILURE() << "the load blocked";
            continue;
        }
        const auto [ok, err] = pending.get();
        EXPECT_FALSE(ok);
        const auto names = FilesStartingWith("localdb.sav.bad-");
        ASSERT_EQ(names.size(), 1u) << err;
        EXPECT_EQ(fs::status(DataPath() + names[0]).type(), c.kept);
        EXPECT_NE(err.find("Cannot load local db " + SavePath() + ": "), std::string::npos) << err;
        EXPECT_NE(err.find(names[0]), std::string::npos) << err;

        ASSERT_TRUE(db->Save());
        // A second database loads the new save, which shows that it was written as a regular file
        // at the path and did not go into the pipe or the device.
        EXPECT_TRUE(DBModel().Load(true));
    }
}

TEST_F(SaveFile, UnfinishedSavesAreRemovedAtLoad) {
    Fill(*db, 1, 5);
    // A good save comes first, so the load below succeeds and the clean-up is seen on the normal
    // path as well as on the first run further down.
    ASSERT_TRUE(db->Save());
    // What a kill in the middle of two saves leaves, and names that are not ours.
    WriteRawAt("localdb.sav.tmp-Q1w2E3", "half a save");
    WriteRawAt("localdb.sav.tmp-a0a0a0", "");
    WriteRawAt("localdb.sav.bad-20260101-000000", "a backup");
    WriteRawAt("prefs.json.tmp-Q1w2E3", "settings are not the save's");

    ::testing::internal::CaptureStderr();
    DBModel other;
    EXPECT_TRUE(other.Load(true));
    const std::string err = ::testing::internal::GetCapturedStderr();
    // Names are matched by the save's own temporary prefix. The backup and the temporary file of
    // prefs.json do not start with it and stay.
    EXPECT_EQ(AllFiles(), (std::vector<std::string>{"localdb.sav", "localdb.sav.bad-20260101-000000",
                                                    "prefs.json.tmp-Q1w2E3"}));
    EXPECT_NE(err.find("localdb.sav.tmp-Q1w2E3"), std::string::npos) << err;

    // Also on a first run, before the first save.
    fs::remove(SavePath());
    WriteRawAt("localdb.sav.tmp-Z9z9z9", "half a save");
    // The load still answers false, as there is no save to read, but the clean-up has to happen
    // before that answer is given.
    EXPECT_FALSE(DBModel().Load(true));
    EXPECT_FALSE(fs::exists(DataPath() + "localdb.sav.tmp-Z9z9z9"));
}

TEST_F(SaveFileBad, LoadErrorsNameTheFileAndTheCauseAndQuoteNothing) {
    // The word stands without quotation marks in the damaged JSON, because a parser's own error
    // message tends to repeat the text it stopped at. If such a message were passed on to the log,
    // this word would appear in it.
    const std::string marker = "QUOTED";
    struct Case {
        const char* name;
        std::function<void(SaveFileBad&)> write;
        const char* cause;
    };
    const std::vector<Case> cases = {
        {"damaged envelope", [&](SaveFileBad& f) { f.WriteRaw("{\"iv\": " + marker + marker + "}"); },
         "damaged data"},
        {"another key", [](SaveFileBad& f) { f.WriteDoc(GoodDoc(), kOtherKey); }, "wrong key or damaged data"},
        // What a wrong key gives when its garbage happens to end in valid padding:
        // a document that is not JSON (here starting like a byte-order mark).
        {"garbage that deciphers", [&](SaveFileBad& f) { f.WritePlain("\xEF\x01" + marker + "\x02"); },
         "wrong key or damaged data"},
        {"damaged document", [&](SaveFileBad& f) { f.WritePlain("{\"version\": " + marker + "}"); },
         "wrong key or damaged data"},
        {"damaged table", [&](SaveFileBad& f) {
             auto d = GoodDoc();
             d.t_item = Bytes("[{\"item_id\": " + marker + "}]");
             // The cause names the table but not the reason the decoder gave, which could contain
             // text from the row.
             f.WriteDoc(d); }, "damaged data (the table t_item does not decode)"},
        {"no user", [](SaveFileBad& f) {
             auto d = GoodDoc();
             d.t_user = Bytes("[]");
             f.WriteDoc(d); }, "no user record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& name : AllFiles()) fs::remove(fs::path(DataPath()) / name);
        c.write(*this);
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(DBModel().Load(true));
        const std::string err = ::testing::internal::GetCapturedStderr();
        // The path and the cause are searched for as one piece, so both have to be in the same
        // line and in this order. What follows the cause is left open.
        const std::string line = "Cannot load local db " + SavePath() + ": " + c.cause;
        EXPECT_NE(err.find(line), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line: " << err;
        EXPECT_EQ(err.find(marker), std::string::npos) << "the file's bytes are quoted: " << err;
        // A JSON parser that meets the byte EF at the start may complain about a byte-order mark,
        // which would lead a reader away from the real cause, a wrong key or damage.
        EXPECT_EQ(err.find("BOM"), std::string::npos) << err;
    }
}

TEST_F(SaveFile, FailedSaveNamesTheFileAndTheReason) {
    Fill(*db, 1, 3);
    // A finished file cannot be moved over a folder, so the save fails at its destination although
    // the content was produced without error.
    fs::create_directory(SavePath());  // a folder where the save goes
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(db->Save());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Cannot save local db " + SavePath() + ": "), std::string::npos) << err;
    EXPECT_NE(err.find("folder"), std::string::npos) << err;
    EXPECT_FALSE(db->LastSaveError().empty());
    EXPECT_FALSE(db->IsLoadData());
    // The folder is still empty, otherwise this removal would throw. With the path free again, the
    // same database can save, and that success clears the stored error text.
    fs::remove(SavePath());
    EXPECT_TRUE(db->Save());
    EXPECT_TRUE(db->LastSaveError().empty());
}
