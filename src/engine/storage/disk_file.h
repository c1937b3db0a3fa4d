#pragma once
// Whole-file reads and crash-safe whole-file writes on POSIX.
#include <cstdint>
#include <span>
#include <string>
#include <system_error>
#include <vector>

namespace engine {

// Raised for every file-system failure; carries the errno-based code.
class FileError : public std::system_error {
public:
    FileError(int err, const std::string& what) : std::system_error(err, std::generic_category(), what) {}
};

class DiskFile {
public:
    // Whether a non-directory entry exists at `path` (symbolic links followed).
    static bool Exists(const std::string& path);

    // Replaces the file at `path` with `bytes` so that a crash or a failure never
    // leaves a half-written file: the bytes go to a temporary file in the same
    // folder, which is flushed to disk and then renamed over the old one. On any
    // failure the temporary file is removed, the old file is left as it was, and
    // FileError is thrown. A replaced file keeps its permission bits; a new one
    // gets 0644.
    static void WriteAtomic(const std::string& path, std::span<const uint8_t> bytes);

    // The whole content of an existing file, read until its end. Throws FileError
    // when it cannot be opened or read.
    static std::vector<uint8_t> ReadAll(const std::string& path);

    // Removes the file; false when there was none. Other failures throw FileError.
    static bool Remove(const std::string& path);
};

}  // namespace engine
