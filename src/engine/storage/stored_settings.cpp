#include "engine/storage/stored_settings.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "engine/debug_log.h"
#include "engine/storage/disk_file.h"

namespace engine {

namespace {

int64_t NowSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// Renames `file` to "<file><suffix><unix seconds>[-n]"; the name taken, or empty
// when the rename failed (errno kept in `err`).
std::string MoveAside(const std::string& file, const char* suffix, int& err) {
    // Keep every copy: a second one in the same second gets a number.
    const std::string stem = file + suffix + std::to_string(NowSeconds());
    std::string aside = stem;
    for (int n = 1; DiskFile::Exists(aside) && n < 1000; ++n) aside = stem + "-" + std::to_string(n);
    if (std::rename(file.c_str(), aside.c_str()) == 0) return aside;
    err = errno;
    return {};
}

}  // namespace

StoredSettings::StoredSettings(std::string filePath) : m_FilePath(std::move(filePath)) { Load(); }

void StoredSettings::Load() {
    m_Values.clear();
    m_Blocked = false;
    if (m_FilePath.empty()) return;
    // Left behind by a write that a kill cut short; the file itself is intact.
    for (const std::string& stale : DiskFile::RemoveStaleTemporaries(m_FilePath))
        DebugLog("stored settings: removed the unfinished write " + stale);
    if (!DiskFile::Exists(m_FilePath)) return;

    std::vector<uint8_t> bytes;
    try {
        bytes = DiskFile::ReadAll(m_FilePath, MaxFileBytes);
    } catch (const std::exception& e) {
        // Unreadable (permissions, an I/O error, not a regular file, too long) but
        // maybe intact: the first change would replace it and drop every key, so it
        // is moved aside first and kept for the player or a maintainer.
        int err = 0;
        const std::string aside = MoveAside(m_FilePath, ".unreadable-", err);
        if (!aside.empty()) {
            DebugLogError(std::string("stored settings: ") + e.what() + "; the file was moved to " + aside +
                          " and the settings start empty");
        } else {
            // It stays in place, and the store will not write over it.
            m_Blocked = true;
            DebugLogError(std::string("stored settings: ") + e.what() + "; it could not be moved aside (" +
                          std::strerror(err) + "), so the settings start empty and are not written to it");
        }
        return;
    }
    if (bytes.empty()) return;

    std::map<std::string, std::string> values;
    bool ok = false;
    try {
        nlohmann::json doc = nlohmann::json::parse(bytes.begin(), bytes.end());
        if (doc.is_object()) {
            ok = true;
            for (auto it = doc.begin(); it != doc.end(); ++it) {
                if (!it.value().is_string()) {
                    ok = false;
                    break;
                }
                values.emplace(it.key(), it.value().get<std::string>());
            }
        }
    } catch (const nlohmann::json::exception&) {
        ok = false;
    }
    if (ok) {
        m_Values = std::move(values);
        return;
    }

    int err = 0;
    const std::string aside = MoveAside(m_FilePath, ".corrupt-", err);
    if (!aside.empty()) {
        DebugLogError("stored settings: " + m_FilePath + " is not a JSON object of texts; moved to " + aside +
                      "; starting empty");
    } else {
        m_Blocked = true;
        DebugLogError("stored settings: " + m_FilePath + " is not a JSON object of texts and could not be moved aside (" +
                      std::strerror(err) + "); starting empty, not writing to it");
    }
}

void StoredSettings::WriteFile() const {
    if (m_Blocked)
        throw FileError(EEXIST, "stored settings: not replacing \"" + m_FilePath +
                                    "\", which could not be read nor moved aside");
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [k, v] : m_Values) doc[k] = v;
    // Texts that are not valid UTF-8 are written with replacement characters
    // rather than failing the whole store.
    std::string text = doc.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
    text.push_back('\n');
    DiskFile::WriteAtomic(m_FilePath,
                          std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

void StoredSettings::Changed() {
    if (m_FilePath.empty()) {
        if (!m_WarnedMemoryOnly) {
            DebugLog("stored settings: no file set; values are kept in memory only");
            m_WarnedMemoryOnly = true;
        }
        return;
    }
    m_Dirty = true;
    WriteFile();
    m_Dirty = false;
}

std::string StoredSettings::GetString(const std::string& key, const std::string& def) const {
    auto it = m_Values.find(key);
    return it == m_Values.end() ? def : it->second;
}

void StoredSettings::SetString(const std::string& key, const std::string& value) {
    auto it = m_Values.find(key);
    if (it != m_Values.end() && it->second == value && !m_Dirty) return;
    m_Values[key] = value;
    Changed();
}

bool StoredSettings::HasKey(const std::string& key) const { return m_Values.count(key) != 0; }

void StoredSettings::DeleteKey(const std::string& key) {
    if (m_Values.erase(key) == 0) return;
    Changed();
}

void StoredSettings::DeleteAll() {
    if (m_Values.empty()) return;
    m_Values.clear();
    Changed();
}

bool StoredSettings::Save() {
    if (m_FilePath.empty()) return false;
    try {
        WriteFile();
        m_Dirty = false;
        return true;
    } catch (const std::exception& e) {
        DebugLogError(std::string("stored settings: ") + e.what());
        return false;
    }
}

StoredSettings& StoredSettings::Shared() {
    static StoredSettings shared{std::string()};
    return shared;
}

void StoredSettings::SetSharedPath(std::string filePath) {
    // The shared object stays the same, so references to it stay valid.
    StoredSettings& s = Shared();
    s.m_FilePath = std::move(filePath);
    s.m_Dirty = false;
    s.m_Blocked = false;
    s.m_WarnedMemoryOnly = false;
    s.Load();
}

}  // namespace engine
