/*
 * Runs the packer as a child process on small tables in a temporary folder, then checks its exit
 * status, its messages and the files it leaves. The fixture gives each test its own source and
 * output paths, RunPacker starts the tool through the shell, and Decipher opens a resource without
 * going through the tool's own --unpack. Table contents are compared as parsed JSON, so spacing
 * and key order don't matter, while the check that nothing was rewritten compares raw text.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/crypto/base64.h"
#include "engine/resources/resource_store.h"
#include "models/app_model.h"
#include "shell/crypt_util.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// The packer is built next to the game, under tools/master_packer/.
std::string PackerPath() {
    return (fs::path(BLOCKRUN_EXE).parent_path() / "tools" / "master_packer" / "master_packer").string();
}

struct RunResult {
    int status;
    std::string output;  // standard output and standard error together
};

// The key variable is first removed from the inherited environment, so a key set in the
// developer's shell can't change results; an assignment passed in env comes after the removal and
// takes effect. The shell splits args, so callers put single quotes around their paths.
RunResult RunPacker(const std::string& args, const std::string& env = "") {
    const std::string command = "env -u " + std::string(AppModel::AppKeyEnv) + " " + env + " '" + PackerPath() +
                                "' " + args + " 2>&1";
    // The status stays -1 when the pipe can't be opened, which no test accepts as a result.
    RunResult r{-1, {}};
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return r;
    char buf[4096];
    // Read to end of file before pclose, because a child still writing to a closed pipe could be
    // killed by SIGPIPE and lose its real exit status.
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) r.output.append(buf, n);
    const int raw = ::pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

// A file that can't be opened reads as an empty string, so a missing table shows up as a mismatch.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Reads a resource the way the game's master load does: Base64 of the envelope,
// "encrypt" deciphered with the key and the envelope's iv.
Json Decipher(const std::string& resource, const std::string& key) {
    const std::vector<uint8_t> bytes = engine::Base64::Decode(resource);
    const std::string envelopeText(bytes.begin(), bytes.end());
    const Json envelope = Json::parse(envelopeText);
    const std::string plain =
        CryptUtil::DecryptAESBase64(envelope.at("encrypt").get<std::string>(), key, envelope.at("iv").get<std::string>());
    // Parsing is also a check: text deciphered with the wrong key that isn't JSON throws here,
    // which the wrong-key tests accept.
    return Json::parse(plain);
}

class MasterPackerTest : public ::testing::Test {
protected:
    std::string base, src, out;
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so it needs a writable string.
        std::string tmpl = (fs::temp_directory_path() / "blockrun-packer-XXXXXX").string();
        base = ::mkdtemp(tmpl.data());
        src = base + "/src";
        out = base + "/out";
        fs::create_directories(src);
        ASSERT_TRUE(fs::exists(PackerPath())) << PackerPath();
    }
    // The error_code overload keeps a failed cleanup from throwing out of the fixture.
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(base, ec);
    }
    // The temporary stream closes at the end of the statement, so the text is on file before the
    // packer starts.
    void Source(const std::string& name, const std::string& text) { std::ofstream(src + "/" + name) << text; }
    std::string Table(const std::string& name) const { return out + "/Database/encmaster/" + name; }
};

// Covers a fraction, an exponent, booleans, null, a nested array and non-ASCII text.
const char* AreaTable = R"([
  {"area_id": 1, "name": "Mossy Grotto", "rate": 0.25, "boss": true, "drops": [3, 4]},
  {"area_id": 2, "name": "Île de Glace — 氷", "rate": 1e-3, "boss": false, "note": null}
])";

}  // namespace

TEST_F(MasterPackerTest, PackedTablesDecipherBackToTheirSource) {
    Source("dbm_area.json", AreaTable);
    Source("dbm_empty.json", "[]");
    Source("notes.txt", "not a table");
    const RunResult r = RunPacker("'" + src + "' '" + out + "'");
    ASSERT_EQ(r.status, 0) << r.output;

    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(out + "/Database/encmaster")) names.push_back(e.path().filename());
    // Directory iteration has no fixed order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"dbm_area", "dbm_empty"}));

    const std::string resource = ReadFile(Table("dbm_area"));
    EXPECT_EQ(Decipher(resource, AppModel::EncryptKey()), Json::parse(AreaTable));
    EXPECT_EQ(Decipher(ReadFile(Table("dbm_empty")), AppModel::EncryptKey()), Json::array());

    // The envelope is {"iv", "encrypt"} in that order, with a 16-character iv.
    const std::vector<uint8_t> bytes = engine::Base64::Decode(resource);
    const std::string envelope(bytes.begin(), bytes.end());
    // Checked on the raw text because this Json type sorts its keys, so parsing would lose the
    // written order.
    EXPECT_EQ(envelope.rfind("{\"iv\":\"", 0), 0u) << envelope;
    EXPECT_LT(envelope.find("\"iv\""), envelope.find("\"encrypt\""));
    EXPECT_EQ(Json::parse(envelope).at("iv").get<std::string>().size(), 16u);

    // The resource store finds the table through its generated root.
    engine::ResourceStore store(base + "/no-assets", out);
    EXPECT_EQ(store.LoadText("Database/encmaster/dbm_area"), resource);

    // A wrong key does not give the table back.
    EXPECT_ANY_THROW(Decipher(resource, AppModel::GetEncryptKey(AppModel::NetKeyCode)));
}

TEST_F(MasterPackerTest, UnpackPrintsTheTable) {
    Source("dbm_area.json", AreaTable);
    ASSERT_EQ(RunPacker("'" + src + "' '" + out + "'").status, 0);
    const RunResult r = RunPacker("--unpack '" + Table("dbm_area") + "'");
    ASSERT_EQ(r.status, 0) << r.output;
    // Output includes standard error, so this parses only if the tool prints nothing besides the
    // table.
    EXPECT_EQ(Json::parse(r.output), Json::parse(AreaTable));

    std::ofstream(base + "/damaged") << "bm90IGFuIGVudmVsb3Bl";  // Base64 of "not an envelope"
    const RunResult bad = RunPacker("--unpack '" + base + "/damaged'");
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.output.find("damaged"), std::string::npos) << bad.output;
}

TEST_F(MasterPackerTest, RepackDropsTablesWhoseSourceIsGone) {
    Source("dbm_area.json", AreaTable);
    Source("dbm_old.json", "[{\"id\": 1}]");
    ASSERT_EQ(RunPacker("'" + src + "' '" + out + "'").status, 0);
    ASSERT_TRUE(fs::exists(Table("dbm_old")));
    // The second run uses the same output folder, where the first left dbm_old.
    fs::remove(src + "/dbm_old.json");
    ASSERT_EQ(RunPacker("'" + src + "' '" + out + "'").status, 0);
    EXPECT_FALSE(fs::exists(Table("dbm_old")));
    EXPECT_TRUE(fs::exists(Table("dbm_area")));
}

TEST_F(MasterPackerTest, BadSourceFailsWithItsNameAndWritesNothing) {
    Source("dbm_area.json", AreaTable);
    ASSERT_EQ(RunPacker("'" + src + "' '" + out + "'").status, 0);
    const std::string before = ReadFile(Table("dbm_area"));

    struct Case {
        std::string file, text, says;
    };
    // Record numbers start at 0, so the 7 in the second place is record 1.
    const Case cases[] = {
        {"dbm_object.json", R"({"area_id": 1})", "must be a JSON array of record objects, not an object"},
        {"dbm_mixed.json", R"([{"area_id": 1}, 7])", "record 1 is a number, not an object"},
        {"dbm_broken.json", R"([{"area_id": 1},)", "not valid JSON"},
        {"dbm bad name.json", "[]", "a table name uses letters, digits"},
    };
    for (const Case& c : cases) {
        Source(c.file, c.text);
        const RunResult r = RunPacker("'" + src + "' '" + out + "'");
        EXPECT_EQ(r.status, 1) << c.file;
        EXPECT_NE(r.output.find(src + "/" + c.file), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        EXPECT_EQ(ReadFile(Table("dbm_area")), before) << "nothing is rewritten when a source is bad";
        // Removed so that the next case fails on its own file.
        fs::remove(src + "/" + c.file);
    }
    EXPECT_EQ(RunPacker("'" + base + "/missing' '" + out + "'").status, 1);
    EXPECT_EQ(RunPacker("").status, 2) << "no arguments: usage";
}

TEST_F(MasterPackerTest, KeyFromTheEnvironmentIsUsed) {
    // 26 letters and 6 digits make the required 32 characters.
    const std::string key = "abcdefghijklmnopqrstuvwxyz012345";
    Source("dbm_area.json", AreaTable);
    const std::string env = std::string(AppModel::AppKeyEnv) + "=" + key;
    ASSERT_EQ(RunPacker("'" + src + "' '" + out + "'", env).status, 0);
    const std::string resource = ReadFile(Table("dbm_area"));
    // The override lives only in the child process, so the key is passed explicitly here.
    EXPECT_EQ(Decipher(resource, key), Json::parse(AreaTable));
    EXPECT_ANY_THROW(Decipher(resource, AppModel::GetEncryptKey(AppModel::KeyCode)));

    const RunResult bad = RunPacker("'" + src + "' '" + out + "'", std::string(AppModel::AppKeyEnv) + "=short");
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.output.find("application key must be 32 characters"), std::string::npos) << bad.output;
}
