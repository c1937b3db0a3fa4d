#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <nlohmann/json.hpp>

#include "engine/debug_log.h"
#include "models/app_model.h"
#include "shell/file_util.h"
#include "shell/xo_random.h"

namespace fs = std::filesystem;

// Digits and letters in an order of this game's own; KeyCode leaves out the
// lower-case "l".
const std::string AppModel::KeyCode = "MU9LcaguOYNCJ5GQqWvejEw8x24phSnsFZAf1zT0ydkiVXRIbDB73PmtKrH6o";
const std::string AppModel::NetKeyCode = "UshifBavE2VpGo4w8yurAODY6xdFtTz0kcXKb5LRmq37ZjHIe1WSMJn9PglNQC";

std::string AppModel::s_EncryptKey;
std::string AppModel::s_NetEncryptKey;
std::string AppModel::s_DataDirectory;

namespace {

// Refuses anything that is not 32 printable ASCII characters. `what` names the
// key in the message; the key's text is never part of it.
void CheckKey(const std::string& key, const std::string& what) {
    if (key.size() != static_cast<std::size_t>(AppModel::EncryptKeyLength))
        throw AppKeyError(what + " must be 32 characters");
    for (unsigned char c : key) {
        if (c < 0x20 || c > 0x7E) throw AppKeyError(what + " must be 32 characters of printable ASCII");
    }
}

std::optional<std::string> EnvValue(const char* name) {
    const char* v = std::getenv(name);
    if (v == nullptr || *v == '\0') return std::nullopt;
    return std::string(v);
}

std::string HomeDirectory() {
    if (auto home = EnvValue("HOME")) return *home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) return pw->pw_dir;
    return ".";
}

}  // namespace

int32_t AppModel::HashCode(const std::string& text) {
    uint32_t h = 2166136261u;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int32_t>(h);
}

std::string AppModel::GetEncryptKey(const std::string& keyCode) {
    if (keyCode.empty()) throw AppKeyError("key alphabet must not be empty");
    XORandom rand(static_cast<uint32_t>(HashCode(PackageIdentifier)));
    const int32_t n = static_cast<int32_t>(KeyCode.size());
    std::string key;
    key.reserve(EncryptKeyLength);
    for (int i = 0; i < EncryptKeyLength; ++i) {
        const int32_t index = rand.Range(0, n);
        // Both alphabets are at least as long as KeyCode; a shorter one passed by a
        // caller wraps rather than reading past its end.
        key.push_back(keyCode[static_cast<std::size_t>(index) % keyCode.size()]);
    }
    return key;
}

const std::string& AppModel::EncryptKey() {
    if (s_EncryptKey.empty()) s_EncryptKey = GetEncryptKey(KeyCode);
    return s_EncryptKey;
}

const std::string& AppModel::NetEncryptKey() {
    if (s_NetEncryptKey.empty()) s_NetEncryptKey = GetEncryptKey(NetKeyCode);
    return s_NetEncryptKey;
}

void AppModel::SetKeyOverrides(std::optional<std::string> appKey, std::optional<std::string> netKey) {
    // Both are checked before either changes, so a refused pair leaves the keys as they were.
    if (appKey) CheckKey(*appKey, "application key");
    if (netKey) CheckKey(*netKey, "network key");
    s_EncryptKey = appKey ? std::move(*appKey) : std::string();
    s_NetEncryptKey = netKey ? std::move(*netKey) : std::string();
}

void AppModel::LoadKeyOverrides() {
    std::optional<std::string> appKey;
    std::optional<std::string> netKey;

    const std::string file = DataPath() + KeysFileName;
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0) {
        // A folder, a pipe or a device in its place is a mistake to report, not a
        // missing file to pass over: the keys it was meant to hold would be lost.
        if (!S_ISREG(st.st_mode))
            throw AppKeyError(std::string(KeysFileName) + " is not a regular file: " + file);
        if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0)
            engine::DebugLogError(std::string(KeysFileName) + " can be read by other users; restrict it to its owner");
        std::string text;
        try {
            text = FileUtil::ReadText(file);
        } catch (const std::system_error& e) {
            throw AppKeyError(std::string(KeysFileName) + " cannot be read: " + file + ": " + e.code().message());
        }
        nlohmann::json doc;
        try {
            doc = nlohmann::json::parse(text);
        } catch (const std::exception&) {
            // The parser's message may quote the file's content, so only the kind of failure is given.
            throw AppKeyError(std::string(KeysFileName) + " cannot be read as JSON: " + file);
        }
        if (!doc.is_object()) throw AppKeyError(std::string(KeysFileName) + " must hold a JSON object: " + file);
        auto member = [&](const char* name) -> std::optional<std::string> {
            auto it = doc.find(name);
            if (it == doc.end() || it->is_null()) return std::nullopt;
            if (!it->is_string())
                throw AppKeyError(std::string(KeysFileName) + ": \"" + name + "\" must be a string");
            return it->get<std::string>();
        };
        appKey = member("app_key");
        netKey = member("net_key");
    }
    if (auto v = EnvValue(AppKeyEnv)) appKey = std::move(v);
    if (auto v = EnvValue(NetKeyEnv)) netKey = std::move(v);
    SetKeyOverrides(std::move(appKey), std::move(netKey));
}

std::string AppModel::DefaultDataDirectory() {
    auto xdg = EnvValue("XDG_DATA_HOME");
    // Relative values of XDG_DATA_HOME are to be ignored.
    if (xdg && xdg->front() == '/') return (fs::path(*xdg) / DataFolderName).string();
    return (fs::path(HomeDirectory()) / ".local" / "share" / DataFolderName).string();
}

void AppModel::SetDataDirectory(const std::string& path) {
    const std::string wanted = path.empty() ? DefaultDataDirectory() : path;
    std::error_code ec;
    fs::path dir = fs::absolute(wanted, ec);
    if (ec) throw std::runtime_error("data directory not usable: " + wanted + ": " + ec.message());
    if (!fs::exists(dir, ec)) {
        fs::create_directories(dir, ec);
        if (ec) throw std::runtime_error("cannot create the data directory " + dir.string() + ": " + ec.message());
        // The folder holds the save file and possibly the keys file: its owner only.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
    }
    if (!fs::is_directory(dir, ec)) throw std::runtime_error("data directory is not a folder: " + dir.string());
    s_DataDirectory = dir.string();
}

std::string AppModel::DataPath() {
    std::string dir = s_DataDirectory.empty() ? DefaultDataDirectory() : s_DataDirectory;
    if (dir.empty() || dir.back() != '/') dir.push_back('/');
    return dir;
}
