/*
 * Creates a uniquely named directory, points AppModel at it for as long as the object lives, then
 * resets the setting and deletes the tree.
 */
#pragma once
// A fresh data directory for one test, removed afterwards.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "models/app_model.h"

class TempDataDir {
public:
    TempDataDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "blockrun-services-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so the pattern must be a writable
        // string.
        m_Path = mkdtemp(pattern.data());
        AppModel::SetDataDirectory(m_Path);
    }
    ~TempDataDir() {
        AppModel::SetDataDirectory("");
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_Path, ec);
    }
    const std::string& path() const { return m_Path; }

private:
    std::string m_Path;
};
