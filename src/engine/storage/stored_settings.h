#pragma once
// The stored settings: a key-value store of texts that survives restarts, kept
// as one JSON object of strings in a file of the data directory.
//
// Every change (SetString, DeleteKey, DeleteAll) is written to the file at once,
// atomically (temporary file, flush, rename), so a crash never loses a change
// that returned and never leaves a half-written file. A failed write throws
// engine::FileError; the change stays in memory and the next write retries it.
// Save() writes the current content again and reports the outcome as a bool.
//
// A file that is not a JSON object of strings is moved aside to
// "<file>.corrupt-<unix seconds>", one that cannot be read (permissions, an I/O
// error, not a regular file, longer than MaxFileBytes) to
// "<file>.unreadable-<unix seconds>"; either way the store starts empty and the
// debug log names the file and the cause. When the move itself fails the file
// stays and the store never writes over it. A missing file is an empty store.
#include <cstddef>
#include <map>
#include <string>

namespace engine {

class StoredSettings {
public:
    // Loads the store kept at `filePath`. An empty path keeps the values in memory
    // only: nothing is read or written and Save() gives false.
    explicit StoredSettings(std::string filePath);

    // A settings file longer than this is taken for damage, not read.
    static constexpr std::size_t MaxFileBytes = 16u << 20;

    std::string GetString(const std::string& key, const std::string& def = "") const;
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes the whole store to its file; false on failure (logged) or without a file.
    bool Save();

    const std::string& FilePath() const { return m_FilePath; }

    // The process-wide store the game uses. Until SetSharedPath is called it is
    // memory-only (and says so once on the debug log at its first change).
    static StoredSettings& Shared();
    // Points the shared store at a file and loads it, dropping what it held.
    static void SetSharedPath(std::string filePath);

private:
    void Load();
    void WriteFile() const;  // throws FileError
    void Changed();

    std::string m_FilePath;
    std::map<std::string, std::string> m_Values;
    bool m_Dirty = false;  // the last write failed; the file lags behind memory
    bool m_Blocked = false;  // the file could not be read nor moved aside: never replaced
    bool m_WarnedMemoryOnly = false;
};

}  // namespace engine
