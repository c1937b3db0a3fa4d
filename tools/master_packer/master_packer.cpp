// master_packer: turns the plain master-table sources (<table>.json, each a JSON
// array of record objects) into the enciphered resources the game reads, and
// back for debugging.
//
//   master_packer <src_dir> <out_dir>   writes <out_dir>/Database/encmaster/<table>
//   master_packer --unpack <resource>   prints the table held in a resource
//
// A resource is the standard Base64 text of the UTF-8 JSON envelope
// {"iv": <16-character iv>, "encrypt": <Base64 of the AES-256-CBC cipher bytes>}
// whose deciphered content is the table's JSON array. The key is the
// application key (AppModel::EncryptKey), or BLOCKRUN_APP_KEY when that is set,
// so that the tables match a game run with the same override.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/crypto/base64.h"
#include "models/app_model.h"
#include "shell/crypt_util.h"
#include "shell/file_util.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

constexpr const char* EncMasterFolder = "Database/encmaster";

struct Table {
    std::string name;
    std::string source;
    std::string json;  // the array, compact
};

// Any failure of the tool: the message is printed and the exit status is 1.
struct PackError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

bool IsTableName(const std::string& name) {
    if (name.empty()) return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

// The kind of a JSON value, with its article, for error messages.
const char* KindOf(const Json& v) {
    if (v.is_null()) return "null";
    if (v.is_boolean()) return "a boolean";
    if (v.is_number()) return "a number";
    if (v.is_string()) return "a string";
    if (v.is_array()) return "an array";
    return "an object";
}

Table ReadTable(const fs::path& file) {
    Table table;
    table.source = file.string();
    table.name = file.stem().string();
    if (!IsTableName(table.name))
        throw PackError(table.source + ": a table name uses letters, digits, '_' and '-' only");
    Json doc;
    try {
        doc = Json::parse(FileUtil::ReadText(table.source));
    } catch (const Json::exception& e) {
        throw PackError(table.source + ": not valid JSON: " + e.what());
    } catch (const std::exception& e) {
        throw PackError(table.source + ": cannot be read: " + e.what());
    }
    if (!doc.is_array())
        throw PackError(table.source + ": must be a JSON array of record objects, not " + KindOf(doc));
    for (std::size_t i = 0; i < doc.size(); ++i) {
        if (!doc[i].is_object())
            throw PackError(table.source + ": record " + std::to_string(i) + " is " + KindOf(doc[i]) +
                            ", not an object");
    }
    table.json = doc.dump(-1, ' ', false, Json::error_handler_t::strict);
    return table;
}

std::string Encipher(const std::string& json, const std::string& key) {
    std::string iv;
    const std::string encrypt = CryptUtil::EncryptAESBase64(key, json, iv);
    Json envelope = Json::object();
    envelope["iv"] = iv;
    envelope["encrypt"] = encrypt;
    return engine::Base64::Encode(envelope.dump());
}

std::string Decipher(const std::string& resource, const std::string& key) {
    const std::vector<uint8_t> bytes = engine::Base64::Decode(resource);
    const Json envelope = Json::parse(bytes.begin(), bytes.end());
    if (!envelope.is_object() || !envelope.contains("iv") || !envelope.contains("encrypt") ||
        !envelope["iv"].is_string() || !envelope["encrypt"].is_string())
        throw PackError("not a cipher envelope with \"iv\" and \"encrypt\" texts");
    return CryptUtil::DecryptAESBase64(envelope["encrypt"].get<std::string>(), key, envelope["iv"].get<std::string>());
}

const std::string& PackKey() {
    if (const char* env = std::getenv(AppModel::AppKeyEnv); env != nullptr && *env != '\0') {
        AppModel::SetKeyOverrides(std::string(env), std::nullopt);
        std::cerr << "master_packer: using the application key from " << AppModel::AppKeyEnv << "\n";
    }
    return AppModel::EncryptKey();
}

int Pack(const fs::path& srcDir, const fs::path& outDir) {
    if (!fs::is_directory(srcDir)) throw PackError(srcDir.string() + ": not a folder");
    std::vector<fs::path> sources;
    for (const auto& entry : fs::directory_iterator(srcDir)) {
        if (entry.path().extension() == ".json" && entry.is_regular_file()) sources.push_back(entry.path());
    }
    std::sort(sources.begin(), sources.end());

    // Every source is checked before anything is written, so a bad table leaves
    // the previous output as it was.
    std::vector<Table> tables;
    for (const auto& file : sources) tables.push_back(ReadTable(file));

    const std::string& key = PackKey();
    const fs::path dest = outDir / EncMasterFolder;
    fs::create_directories(dest);
    std::set<std::string> names;
    for (const Table& t : tables) {
        FileUtil::WriteText((dest / t.name).string(), Encipher(t.json, key));
        names.insert(t.name);
    }
    // Tables whose source is gone must not linger in the output.
    for (const auto& entry : fs::directory_iterator(dest)) {
        if (entry.is_regular_file() && !names.count(entry.path().filename().string())) fs::remove(entry.path());
    }
    std::cout << "master_packer: " << tables.size() << " table(s) written to " << dest.string() << "\n";
    return 0;
}

int Unpack(const fs::path& resource) {
    const std::string text = FileUtil::ReadText(resource.string());
    std::string plain;
    try {
        plain = Decipher(text, PackKey());
    } catch (const PackError& e) {
        throw PackError(resource.string() + ": " + e.what());
    } catch (const std::exception& e) {
        throw PackError(resource.string() + ": cannot be deciphered (wrong key or damaged resource): " + e.what());
    }
    Json doc;
    try {
        doc = Json::parse(plain);
    } catch (const Json::exception&) {
        throw PackError(resource.string() + ": deciphered content is not JSON");
    }
    std::cout << doc.dump(2) << "\n";
    return 0;
}

void Usage() {
    std::cerr << "usage: master_packer <src_dir> <out_dir>\n"
                 "       master_packer --unpack <resource>\n";
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 2 && args[0] == "--unpack") return Unpack(args[1]);
        if (args.size() == 2 && args[0].rfind("--", 0) != 0) return Pack(args[0], args[1]);
    } catch (const std::exception& e) {
        std::cerr << "master_packer: " << e.what() << "\n";
        return 1;
    }
    Usage();
    return 2;
}
